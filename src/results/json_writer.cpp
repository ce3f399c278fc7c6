/*
 * Builds JSON text with one flag, m_first, in place of a stack of open containers: Item writes the
 * comma and key, Begin sets the flag and End clears it.
 */
#include "json_writer.hpp"

#include <charconv>

namespace velmora {

void CJsonWriter::Item(std::string_view key) {
    if (!m_first) {
        m_out += ',';
    }
    m_first = false;
    if (!key.empty()) {
        m_out += '"';
        m_out += key;
        m_out += "\":";
    }
}

void CJsonWriter::Begin(std::string_view key, char bracket) {
    Item(key);
    m_out += bracket;
    m_first = true;
}

void CJsonWriter::End(char bracket) {
    m_out += bracket;
    // The closed container, even an empty one, was itself an item, so whatever follows needs a
    // comma.
    m_first = false;
}

void CJsonWriter::Number(int64_t value) {
    // An int64_t takes at most 20 characters with its sign.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    m_out.append(digits, result.ptr);
}

void CJsonWriter::Field(std::string_view key, int64_t value) {
    Item(key);
    Number(value);
}

void CJsonWriter::Field(std::string_view key, bool value) {
    Item(key);
    m_out += value ? "true" : "false";
}

void CJsonWriter::Field(std::string_view key, const std::array<int32_t, 4>& values) {
    BeginArray(key);
    for (int32_t value : values) {
        Field({}, int64_t{value});
    }
    EndArray();
}

void CJsonWriter::StringField(std::string_view key, std::string_view value) {
    Item(key);
    m_out += '"';
    m_out += value;
    m_out += '"';
}

} // namespace velmora
