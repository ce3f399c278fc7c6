#include "load/printable_text.hpp"

#include <gtest/gtest.h>

#include "load/file_error.hpp"

namespace velmora {

namespace {

using velmora::PrintableText;

TEST(PrintableText, EscapesControlBytesAndCutsLongTextInTheMiddle) {
    const std::string longName = "a" + std::string(200, 'b') + "c";
    const std::pair<std::string, std::string> cases[] = {
        {"Roads.txt", "Roads.txt"},
        {"Map\x1b[2J.bmp", "Map\\x1B[2J.bmp"},
        {std::string("a\0b\r\n\x7f", 6), "a\\x00b\\x0D\\x0A\\x7F"},
        {"Straße ü.bmp", "Straße ü.bmp"},
        {"€ \xF0\x9F\x9A\x97.bmp", "€ \xF0\x9F\x9A\x97.bmp"}, // three and four bytes
        // Bytes that are not UTF-8 are escaped as control bytes are.
        {"Stra\xDF"
         "e.bmp",
         "Stra\\xDFe.bmp"},                           // Latin-1 ß
        {"a\xE2\x82", "a\\xE2\\x82"},                 // cut short
        {"\xC0\xAF", "\\xC0\\xAF"},                   // overlong "/"
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}, // beyond U+10FFFF
        {"\x80x", "\\x80x"},                          // a stray continuation
        {"\xC2\x9B"
         "2J",
         "\\xC2\\x9B2J"}, // C1 control CSI
        {longName, "a" + std::string(77, 'b') + "..." + std::string(78, 'b') + "c"},
        // A cut never splits a character: "ü" is two bytes.
        {std::string(77, 'x') + "üü" + std::string(200, 'z'),
         std::string(77, 'x') + "..." + std::string(79, 'z')},
    };
    for (const auto& [text, printable] : cases) {
        EXPECT_EQ(PrintableText(text), printable);
        EXPECT_LE(PrintableText(text).size(), 4 * velmora::kMaxEchoBytes);
    }
}

TEST(PrintableText, KeepsFileErrorsToOneLineOfPlainText) {
    const FileError error(std::string(300, 'n') + "\r", 2, "unknown \x1b[31m");
    EXPECT_EQ(std::string(error.what()), std::string(78, 'n') + "..." + std::string(78, 'n') +
                                             "\\x0D: line 2: unknown \\x1B[31m");
    EXPECT_EQ(error.File().size(), 301u);
}

} // namespace

} // namespace velmora
