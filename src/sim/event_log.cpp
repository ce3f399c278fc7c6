/*
 * Keeps the trace of a car as a ring of one-byte records and turns them into text. The top three
 * bits of a record give its kind, the low five its payload. Text and LineText spell records out in
 * a chosen language, while LineCode gives a short code that does not depend on language.
 * ParseLineCode turns such a code back into a byte, and Restore refills the whole ring from a list
 * of codes, so the two code formats must change together.
 */
#include "sim/event_log.hpp"

#include <charconv>

#include "sim/names.hpp"

namespace velmora {

namespace {

// The fixed pieces of the trace lines in one language.
struct LogTexts {
    const NamePair* states;
    const NamePair* inputs;
    const NamePair* outputs;
    const char* entryHead;
    const char* entryTail;
    const char* exitHead;
    const char* returned;
    const char* error;
    const char* unknownStateDescription;
};

constexpr LogTexts kRussianTexts = {
    kStateNames,
    kInputNames,
    kOutputNames,
    "Автомобиль: в состоянии ",
    " запущен с событием e0 (Прошло время dt)\r\n",
    "Автомобиль: завершил обработку события e0 (Прошло время dt) в состоянии ",
    " - вернул ",
    kErrorText,
    "неизвестное состояние",
};

constexpr LogTexts kEnglishTexts = {
    velmora::kStateNamesEnglish,
    velmora::kInputNamesEnglish,
    velmora::kOutputNamesEnglish,
    "Car: in state ",
    " started with event e0 (time dt has passed)\r\n",
    "Car: finished handling event e0 (time dt has passed) in state ",
    " - returned ",
    velmora::kErrorTextEnglish,
    "unknown state",
};

const LogTexts& TextsFor(LogLanguage language) {
    return language == LogLanguage::kEnglish ? kEnglishTexts : kRussianTexts;
}

constexpr const char* kUnknownStateName = "?";

void AppendState(std::string& out, int code, const LogTexts& texts) {
    // A five-bit payload can reach 31, but only states 0 to 7 are looked up by name; a higher code
    // is shown as "?" instead of indexing the table.
    if (code < 8) {
        out += texts.states[code].name;
        out += " (";
        out += texts.states[code].description;
    } else {
        out += kUnknownStateName;
        out += " (";
        out += texts.unknownStateDescription;
    }
    out += ")";
}

} // namespace

CEventLog::Record CEventLog::RecordAt(int slot) const {
    const uint8_t record = m_log[slot];
    const Kind kind = static_cast<Kind>(record >> 5);
    const int payload = record & 31;
    if (kind == kInput) {
        // An input packs its number above two bits that hold the value plus one, which makes room
        // for -1 to 2. Payload 15 is binary 01111: input 3, value 3 - 1 = 2.
        return {kind, payload >> 2, (payload & 3) - 1};
    }
    return {kind, payload, 0};
}

void CEventLog::AppendRecord(std::string& out, const Record& record, LogLanguage language) {
    const LogTexts& texts = TextsFor(language);
    switch (record.kind) {
    case kEntry:
        out += texts.entryHead;
        AppendState(out, record.code, texts);
        out += texts.entryTail;
        break;
    case kExit:
        out += texts.exitHead;
        AppendState(out, record.code, texts);
        out += "\r\n";
        break;
    case kInput: {
        const NamePair& input = texts.inputs[record.code];
        out += "    ";
        out += input.name;
        out += " - ";
        out += input.description;
        out += texts.returned;
        // 48 is the ASCII code of '0', so the values 0 to 2 print as their digit.
        out += static_cast<char>(static_cast<uint8_t>(48 + record.value));
        out += "\r\n";
        break;
    }
    case kAction:
        out += "        ";
        out += texts.outputs[record.code].name;
        out += " - ";
        out += texts.outputs[record.code].description;
        out += "\r\n";
        break;
    case kError:
        out += "! ";
        out += texts.error;
        out += "\r\n";
        break;
    default:
        break;
    }
}

std::string CEventLog::LineText(int slot, LogLanguage language) const {
    std::string line;
    AppendRecord(line, RecordAt(slot), language);
    return line;
}

std::string CEventLog::Text(LogLanguage language) const {
    std::string text;
    text.reserve(kLines * 64);
    // The slot after the newest holds the oldest record. The loop stops on reaching the newest,
    // which is therefore appended separately below. In a ring of 3 with the newest in slot 1 the
    // order is 2, 0, 1.
    for (int j = (m_logIndex + 1) % kLines; j != m_logIndex; j = (j + 1) % kLines) {
        AppendRecord(text, RecordAt(j), language);
    }
    AppendRecord(text, RecordAt(m_logIndex), language);
    return text;
}

std::string CEventLog::LineCode(int slot) const {
    const uint8_t record = m_log[slot];
    const int payload = record & 31;
    switch (record >> 5) {
    case kEntry:
    case kExit: {
        std::string code = (record >> 5) == kEntry ? "enter " : "exit ";
        return code + (payload == kUnknownState ? "?" : std::to_string(payload));
    }
    case kInput:
        return "x" + std::to_string(payload >> 2) + "=" + std::to_string((payload & 3) - 1);
    case kAction:
        return "z" + std::to_string(payload);
    case kError:
        return "error";
    default:
        return "";
    }
}

namespace {

// The whole of `text` as a number in min..max.
bool ParseSmallNumber(std::string_view text, int min, int max, int& value) {
    // The number must use up the whole text, so "7a" fails, and so does an empty text. `value` may
    // already be overwritten when the range test fails, so callers use it only after a true
    // result.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= min && value <= max;
}

} // namespace

bool CEventLog::ParseLineCode(std::string_view code, uint8_t& record) {
    // Reads what LineCode writes. `record` is assigned only once the code has been accepted; a
    // refused code leaves it alone.
    int number = 0;
    int value = 0;
    if (code.empty()) {
        record = 0;
    } else if (code == "error") {
        record = kError << 5;
    } else if (code.starts_with("enter ") || code.starts_with("exit ")) {
        const Kind kind = code.starts_with("enter ") ? kEntry : kExit;
        const std::string_view state = code.substr(code.find(' ') + 1);
        if (state == "?") {
            number = kUnknownState;
        } else if (!ParseSmallNumber(state, 0, 7, number)) {
            return false;
        }
        record = static_cast<uint8_t>(kind << 5 | number);
    } else if (code.starts_with('x') && code.size() >= 4 && code[2] == '=') {
        // The length test before this makes sure that there is a character after the '='. The
        // input number is exactly one digit.
        if (!ParseSmallNumber(code.substr(1, 1), 0, 6, number) ||
            !ParseSmallNumber(code.substr(3), -1, 2, value)) {
            return false;
        }
        // For "x3=2" the payload is 3 << 2 | (2 + 1) = 15, which RecordAt and LineCode take apart
        // again.
        record = static_cast<uint8_t>(kInput << 5 | number << 2 | (value + 1));
    } else if (code.starts_with('z')) {
        if (!ParseSmallNumber(code.substr(1), 0, 6, number)) {
            return false;
        }
        record = static_cast<uint8_t>(kAction << 5 | number);
    } else {
        return false;
    }
    return true;
}

bool CEventLog::Restore(const std::vector<std::string>& codes, int newest) {
    // All codes are parsed into a local array first, so one bad code leaves the present log and
    // its newest slot as they were. The list must hold one code for each slot, in slot order and
    // not in order of age.
    std::array<uint8_t, kLines> records{};
    if (codes.size() != records.size() || newest < 0 || newest >= kLines) {
        return false;
    }
    for (int slot = 0; slot < kLines; ++slot) {
        if (!ParseLineCode(codes[slot], records[slot])) {
            return false;
        }
    }
    m_log = records;
    m_logIndex = newest;
    return true;
}

} // namespace velmora
