/*
 * Turns text into bounded integers and counts into message text, without using the locale.
 */
#include "load/number_text.hpp"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsCSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

int32_t ReadDecimal(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsCSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Magnitudes are gathered in 64 bits and capped just past the 32-bit range,
    // so a line of a million digits costs no more than its reading.
    constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        // Capping after each digit keeps the next multiplication by ten far inside 64 bits.
        magnitude = std::min(kCap, magnitude * 10 + (text[pos] - '0'));
    }
    const int64_t value = negative ? -magnitude : magnitude;
    // The cap is 2147483648: negated it is exactly the lowest 32-bit value, while without a sign
    // it is clamped to 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

std::string GroupedNumber(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: in 30000 at i = 2, with
        // three left. The test on i keeps 300 from becoming ",300".
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

std::string CountOf(uint64_t count, const std::string& noun) {
    // Only an "s" is added, so the noun must form its plural that way; 0 takes the plural.
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace velmora
