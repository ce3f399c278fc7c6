#include "sim/event_log.hpp"

#include <array>

#include "check.hpp"

namespace velmora {

namespace {

// A line is a byte below kFirstCopy (its kind is at most 5, in the top three
// bits). A byte kFirstCopy + d - 1 copies the lines d slots back, as many as
// the byte after it says; kEscape takes the next byte as a line whatever it is.
constexpr uint8_t kFirstCopy = 0xC0;
constexpr int kFarthestCopy = 32;
constexpr uint8_t kEscape = 0xFF;
constexpr int kShortestCopy = 3;

static_assert(CEventLog::kLines <= 127, "slots are kept in int8_t");

// Each slot's nearest earlier slot holding the same line (-1 for none), so
// that the search for a copy tries only the distances where one can start.
std::array<int8_t, CEventLog::kLines>
EarlierSame(const std::array<uint8_t, CEventLog::kLines>& log) {
    std::array<int8_t, 256> last;
    last.fill(-1);
    std::array<int8_t, CEventLog::kLines> earlier{};
    for (int slot = 0; slot < CEventLog::kLines; ++slot) {
        earlier[slot] = last[log[slot]];
        last[log[slot]] = static_cast<int8_t>(slot);
    }
    return earlier;
}

} // namespace

void CEventLog::Pack(std::vector<uint8_t>& out) const {
    out.push_back(static_cast<uint8_t>(m_logIndex));
    const std::array<int8_t, kLines> earlier = EarlierSame(m_log);
    int slot = 0;
    while (slot < kLines) {
        int bestLength = 0;
        int bestDistance = 0;
        // Nearest first, as the longest copy at the shortest distance wins.
        for (int from = earlier[slot]; from >= 0 && slot - from <= kFarthestCopy;
             from = earlier[from]) {
            const int distance = slot - from;
            int length = 0;
            while (slot + length < kLines &&
                   m_log[slot + length] == m_log[slot + length - distance]) {
                ++length;
            }
            if (length > bestLength) {
                bestLength = length;
                bestDistance = distance;
                if (slot + length == kLines) {
                    break;
                }
            }
        }
        if (bestLength >= kShortestCopy) {
            out.push_back(static_cast<uint8_t>(kFirstCopy + bestDistance - 1));
            out.push_back(static_cast<uint8_t>(bestLength));
            slot += bestLength;
            continue;
        }
        if (m_log[slot] >= kFirstCopy) {
            out.push_back(kEscape);
        }
        out.push_back(m_log[slot]);
        ++slot;
    }
}

std::size_t CEventLog::Unpack(std::span<const uint8_t> in) {
    std::size_t read = 0;
    auto next = [&in, &read] {
        VELMORA_CHECK(read < in.size(), "a packed log ring ends early");
        return in[read++];
    };
    m_logIndex = next();
    VELMORA_CHECK(m_logIndex < kLines, "a packed log ring names no slot");
    int slot = 0;
    while (slot < kLines) {
        const uint8_t token = next();
        if (token < kFirstCopy || token == kEscape) {
            m_log[slot++] = token == kEscape ? next() : token;
            continue;
        }
        const int distance = token - kFirstCopy + 1;
        const int length = next();
        VELMORA_CHECK(distance <= slot && slot + length <= kLines,
                      "a packed log ring copies outside");
        for (int i = 0; i < length; ++i, ++slot) {
            m_log[slot] = m_log[slot - distance];
        }
    }
    return read;
}

} // namespace velmora
