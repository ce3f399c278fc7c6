#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Reads a decimal integer at `pos` as the C library's atoi does: white space
// skipped, an optional sign, then digits up to the first non-digit. Text
// without digits reads as 0 and whatever follows the digits is ignored.
// Values beyond the 32-bit range saturate instead of overflowing.
int32_t ReadDecimal(std::string_view text, std::size_t pos = 0);

// 30000 as "30,000": byte counts in messages stay readable.
std::string GroupedNumber(uint64_t value);

// "1 junction", "9 junctions": counts in messages read as plain English.
std::string CountOf(uint64_t count, const std::string& noun);

} // namespace velmora
