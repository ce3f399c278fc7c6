/*
 * Declares the reader that checks JSON values as it hands them out. It keeps nothing but the
 * file's name and its methods are const, so one reader serves a whole snapshot, while callers pass
 * the path along as they descend.
 */
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

// Both limits are held in 64 bits, the type of the min and max parameters they are passed to.
inline constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
inline constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Reads a snapshot's fields, naming each by its path ("cars[3].state") in the
// FileError that a missing or out-of-range field raises.
class CSnapshotFields {
  public:
    using json = nlohmann::json;
    // The largest std::size_t, a length no real list reaches, so it can mean that the length is
    // not checked.
    static constexpr std::size_t kAnySize = static_cast<std::size_t>(-1);

    explicit CSnapshotFields(std::string fileName) : m_fileName(std::move(fileName)) {}

    const std::string& FileName() const { return m_fileName; }

    [[noreturn]] void Refuse(const std::string& where, const std::string& reason) const;

    // The reference points into the given object, which must outlive it.
    const json& Member(const json& object, const std::string& where, const char* name) const;
    const json& Object(const json& object, const std::string& where, const char* name) const;
    // Here and in Integer, the path is that of the value itself; the methods that take a name
    // expect the path of the enclosing object.
    const json& Array(const json& value, const std::string& where, std::size_t size) const;
    int64_t Integer(const json& value, const std::string& where, int64_t min, int64_t max) const;
    int32_t Field(const json& object, const std::string& where, const char* name, int64_t min,
                  int64_t max) const;
    std::array<int32_t, 4> Four(const json& object, const std::string& where, const char* name,
                                int64_t min, int64_t max) const;
    bool Boolean(const json& object, const std::string& where, const char* name) const;
    std::string Text(const json& object, const std::string& where, const char* name) const;

    static std::string Path(const std::string& where, const char* name) {
        // The root has an empty path, so its fields get no leading dot: "world", then
        // "world.list".
        return where.empty() ? name : where + "." + name;
    }
    static std::string Index(const std::string& where, std::size_t i) {
        return where + "[" + std::to_string(i) + "]";
    }

  private:
    std::string m_fileName;
};

} // namespace velmora
