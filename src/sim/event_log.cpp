#include "sim/event_log.hpp"

#include <charconv>

#include "sim/names.hpp"

namespace {

constexpr const char* kUnknownStateName = "?";
constexpr const char* kUnknownStateDescription = "неизвестное состояние";

void AppendState(std::string& out, int code) {
    if (code < 8) {
        out += kStateNames[code].name;
        out += " (";
        out += kStateNames[code].description;
    } else {
        out += kUnknownStateName;
        out += " (";
        out += kUnknownStateDescription;
    }
    out += ")";
}

} // namespace

void CEventLog::AppendLine(std::string& out, uint8_t record) const {
    const int kind = record >> 5;
    const int payload = record & 31;
    switch (kind) {
    case kEntry:
        out += "Автомобиль: в состоянии ";
        AppendState(out, payload);
        out += " запущен с событием e0 (Прошло время dt)\r\n";
        break;
    case kExit:
        out += "Автомобиль: завершил обработку события e0 (Прошло время dt) в состоянии ";
        AppendState(out, payload);
        out += "\r\n";
        break;
    case kInput: {
        const NamePair& input = kInputNames[payload >> 2];
        const int value = (payload & 3) - 1;
        out += "    ";
        out += input.name;
        out += " - ";
        out += input.description;
        out += " - вернул ";
        out += static_cast<char>(static_cast<uint8_t>(48 + value));
        out += "\r\n";
        break;
    }
    case kAction:
        out += "        ";
        out += kOutputNames[payload].name;
        out += " - ";
        out += kOutputNames[payload].description;
        out += "\r\n";
        break;
    case kError:
        out += "! ";
        out += kErrorText;
        out += "\r\n";
        break;
    default:
        break;
    }
}

std::string CEventLog::LineText(int slot) const {
    std::string line;
    AppendLine(line, m_log[slot]);
    return line;
}

std::string CEventLog::Text() const {
    std::string text;
    text.reserve(kLines * 64);
    for (int j = (m_logIndex + 1) % kLines; j != m_logIndex; j = (j + 1) % kLines) {
        AppendLine(text, m_log[j]);
    }
    AppendLine(text, m_log[m_logIndex]);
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
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= min && value <= max;
}

} // namespace

bool CEventLog::ParseLineCode(std::string_view code, uint8_t& record) {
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
        if (!ParseSmallNumber(code.substr(1, 1), 0, 6, number) ||
            !ParseSmallNumber(code.substr(3), -1, 2, value)) {
            return false;
        }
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
