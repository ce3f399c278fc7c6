#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Appends compact JSON (no spaces) to a string. Commas come by themselves:
// every value or container after the first in its container gets one. Keys are
// written as given, so they must need no escaping.
class CJsonWriter {
  public:
    explicit CJsonWriter(std::string& out) : m_out(out) {}

    // An empty key stands for an element of an array.
    void BeginObject(std::string_view key = {}) { Begin(key, '{'); }
    void EndObject() { End('}'); }
    void BeginArray(std::string_view key = {}) { Begin(key, '['); }
    void EndArray() { End(']'); }

    void Field(std::string_view key, int value) { Field(key, int64_t{value}); }
    void Field(std::string_view key, int64_t value);
    void Field(std::string_view key, bool value);
    void Field(std::string_view key, const std::array<int32_t, 4>& values);
    // A string value, written as given: it must need no escaping. (A separate
    // name, since a character pointer would otherwise choose the bool overload.)
    void StringField(std::string_view key, std::string_view value);

  private:
    void Item(std::string_view key);
    void Begin(std::string_view key, char bracket);
    void End(char bracket);
    void Number(int64_t value);

    std::string& m_out;
    bool m_first = true;
};

} // namespace velmora
