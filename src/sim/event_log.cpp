#include "sim/event_log.hpp"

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
