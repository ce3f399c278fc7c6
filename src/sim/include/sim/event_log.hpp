#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// The language in which the trace is read; the records themselves hold none.
enum class LogLanguage : uint8_t { kRussian, kEnglish };

// The ring of a car's last 100 trace lines. A line is stored as one byte (its
// kind and what it names) and becomes text only in Text(), so writing a line
// during a simulation step never allocates.
class CEventLog {
  public:
    static constexpr int kLines = 100;

    void WriteEntry(int state) { Write(kEntry, StateCode(state)); }
    void WriteExit(int state) { Write(kExit, StateCode(state)); }
    // `value` is 0 or 1 for the yes/no inputs and -1..2 for the turn of x3.
    void WriteInput(int input, int value) { Write(kInput, input << 2 | ((value + 1) & 3)); }
    void WriteAction(int action) { Write(kAction, action); }
    void WriteError() { Write(kError, 0); }

    enum Kind : uint8_t { kEmpty, kEntry, kExit, kInput, kAction, kError };
    // One line as written: `code` is the state, input or action it names;
    // `value` is an input's value.
    struct Record {
        Kind kind = kEmpty;
        int code = 0;
        int value = 0;
    };

    int NewestSlot() const { return m_logIndex; }
    Record RecordAt(int slot) const;
    // The text of the line in ring slot `slot`, empty for a slot never written.
    std::string LineText(int slot,
                         velmora::LogLanguage language = velmora::LogLanguage::kRussian) const;
    // Appends the line of `record`, ending in "\r\n"; nothing for an empty one.
    static void AppendRecord(std::string& out, const Record& record, velmora::LogLanguage language);
    // All lines from the oldest to the newest, each ending in "\r\n".
    std::string Text(velmora::LogLanguage language = velmora::LogLanguage::kRussian) const;

    // A line in a short form that outlives changes of the ring's encoding,
    // for saving: "" for a slot never written, "enter S" and "exit S" (S a
    // state 0..7, or "?" for an unknown one), "xI=V" for input I with value V,
    // "zN" for action N, "error".
    std::string LineCode(int slot) const;
    // Puts back a saved ring: kLines codes in slot order and the newest slot.
    // False, changing nothing, when a code is not one that LineCode gives or
    // `newest` is no slot.
    bool Restore(const std::vector<std::string>& codes, int newest);
    static bool IsLineCode(std::string_view code) {
        uint8_t record = 0;
        return ParseLineCode(code, record);
    }

    // Appends the ring in a compressed form to `out`: the newest slot, then
    // the slots in order as lines and as copies of the lines a few slots
    // before (a car repeats the same lines step after step).
    void Pack(std::vector<uint8_t>& out) const;
    // Puts back a ring that Pack wrote at the start of `in`; returns the
    // bytes it took.
    std::size_t Unpack(std::span<const uint8_t> in);

  private:
    static constexpr int kUnknownState = 31;

    static int StateCode(int state) { return state >= 0 && state <= 7 ? state : kUnknownState; }
    void Write(Kind kind, int payload) {
        // A compare instead of a division: m_logIndex always lies in 0..kLines-1.
        m_logIndex = m_logIndex + 1 == kLines ? 0 : m_logIndex + 1;
        m_log[m_logIndex] = static_cast<uint8_t>(kind << 5 | payload);
    }
    static bool ParseLineCode(std::string_view code, uint8_t& record);

    std::array<uint8_t, kLines> m_log{};
    int32_t m_logIndex = 0;
};

} // namespace velmora
