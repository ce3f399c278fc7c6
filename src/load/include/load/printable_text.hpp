#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// The longest piece of outside text that a message echoes whole.
constexpr std::size_t kMaxEchoBytes = 160;

// `text` with every control byte (ESC, CR, NUL, ...) and every byte that is
// not part of well-formed UTF-8 written as \xHH, so that a message can never
// move the cursor or clear the terminal it is shown on, nor garble it.
std::string EscapeControlBytes(std::string_view text);

// A file name or a piece of input fit to be echoed in a message: control
// bytes escaped, and text longer than kMaxEchoBytes cut in the middle to
// "...", keeping its start and its end.
std::string PrintableText(std::string_view text);

// PrintableText in double quotes.
std::string QuotedText(std::string_view text);

} // namespace velmora
