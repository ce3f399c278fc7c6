#include "load/printable_text.hpp"

#include <cstdio>

namespace velmora {

namespace {

constexpr std::string_view kCut = "...";

bool IsControl(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

// A UTF-8 continuation byte: a cut before it would split a character.
bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::string EscapeControlBytes(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsControl(byte)) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            escaped += hex;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string PrintableText(std::string_view text) {
    if (text.size() <= kMaxEchoBytes) {
        return EscapeControlBytes(text);
    }
    std::size_t headEnd = (kMaxEchoBytes - kCut.size()) / 2;
    std::size_t tailStart = text.size() - (kMaxEchoBytes - kCut.size() - headEnd);
    while (headEnd > 0 && IsContinuation(static_cast<unsigned char>(text[headEnd]))) {
        --headEnd;
    }
    while (tailStart < text.size() && IsContinuation(static_cast<unsigned char>(text[tailStart]))) {
        ++tailStart;
    }
    std::string shortened(text.substr(0, headEnd));
    shortened += kCut;
    shortened += text.substr(tailStart);
    return EscapeControlBytes(shortened);
}

std::string QuotedText(std::string_view text) {
    return "\"" + PrintableText(text) + "\"";
}

} // namespace velmora
