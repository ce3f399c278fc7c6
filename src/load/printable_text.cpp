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

// The length of the well-formed UTF-8 character at the start of `text`, or 0
// when it is not one: a stray or missing continuation byte, an overlong
// form, a surrogate, beyond U+10FFFF, or a C1 control (U+0080..U+009F),
// which some terminals obey as they obey ESC.
std::size_t CharacterLength(std::string_view text) {
    const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char low = 0x80; // the range of the second byte
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        low = lead == 0xC2 ? 0xA0 : 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (length == 0 || text.size() < length || at(1) < low || at(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!IsContinuation(at(i))) {
            return 0;
        }
    }
    return length;
}

void AppendEscaped(std::string& escaped, unsigned char byte) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
    escaped += hex;
}

} // namespace

std::string EscapeControlBytes(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if (IsControl(byte)) {
                AppendEscaped(escaped, byte);
            } else {
                escaped += text[i];
            }
            ++i;
        } else if (const std::size_t length = CharacterLength(text.substr(i)); length > 0) {
            escaped += text.substr(i, length);
            i += length;
        } else {
            AppendEscaped(escaped, byte);
            ++i;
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
