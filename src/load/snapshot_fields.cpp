/*
 * Takes typed values out of parsed JSON and refuses what is missing, of the wrong type or out of
 * range. A named field is looked up by Member, then its type is tested before it is converted.
 * Field and Four leave the range check to Integer. Every failure ends in Refuse, which throws, so
 * the code after a check can rely on it.
 */
#include "snapshot_fields.hpp"

#include "load/file_error.hpp"

namespace velmora {

void CSnapshotFields::Refuse(const std::string& where, const std::string& reason) const {
    // The line is given as 0 because the path in the message tells the place. An empty path leaves
    // the reason on its own.
    throw FileError(m_fileName, 0, where.empty() ? reason : where + ": " + reason);
}

const CSnapshotFields::json& CSnapshotFields::Member(const json& object, const std::string& where,
                                                     const char* name) const {
    // On a value that is not an object, find returns end(), so the field is reported as missing.
    const auto found = object.find(name);
    if (found == object.end()) {
        Refuse(where, std::string("\"") + name + "\" is missing");
    }
    return *found;
}

const CSnapshotFields::json& CSnapshotFields::Object(const json& object, const std::string& where,
                                                     const char* name) const {
    const json& value = Member(object, where, name);
    if (!value.is_object()) {
        Refuse(Path(where, name), "expected an object");
    }
    return value;
}

const CSnapshotFields::json& CSnapshotFields::Array(const json& value, const std::string& where,
                                                    std::size_t size) const {
    if (!value.is_array()) {
        Refuse(where, "expected a list");
    }
    if (size != kAnySize && value.size() != size) {
        Refuse(where, "expected " + std::to_string(size) + " entries, found " +
                          std::to_string(value.size()));
    }
    return value;
}

int64_t CSnapshotFields::Integer(const json& value, const std::string& where, int64_t min,
                                 int64_t max) const {
    const bool whole = value.is_number_integer();
    // Compared as unsigned, since 18446744073709551615 read as int64_t would become -1 and could
    // pass a range that allows -1. The cast needs a max that is not negative.
    const bool tooLarge =
        value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max);
    // A number written with a fraction, even 1.0, is stored as floating point and refused.
    if (!whole) {
        Refuse(where, "expected a whole number, found " + value.dump());
    }
    // With a value that is too large, max only fills the variable; the refusal below prints the
    // number as it was given.
    const int64_t number = tooLarge ? max : value.get<int64_t>();
    if (tooLarge || number < min || number > max) {
        Refuse(where,
               value.dump() + " is outside " + std::to_string(min) + ".." + std::to_string(max));
    }
    return number;
}

int32_t CSnapshotFields::Field(const json& object, const std::string& where, const char* name,
                               int64_t min, int64_t max) const {
    // The cast loses nothing as long as the caller's min and max both fit in 32 bits.
    return static_cast<int32_t>(Integer(Member(object, where, name), Path(where, name), min, max));
}

std::array<int32_t, 4> CSnapshotFields::Four(const json& object, const std::string& where,
                                             const char* name, int64_t min, int64_t max) const {
    const std::string path = Path(where, name);
    const json& list = Array(Member(object, where, name), path, 4);
    std::array<int32_t, 4> values{};
    for (std::size_t k = 0; k < 4; ++k) {
        // Each entry is checked under its own path, so a bad third one is named like
        // "junctions[3].next[2]".
        values[k] = static_cast<int32_t>(Integer(list[k], Index(path, k), min, max));
    }
    return values;
}

bool CSnapshotFields::Boolean(const json& object, const std::string& where,
                              const char* name) const {
    const json& value = Member(object, where, name);
    if (!value.is_boolean()) {
        Refuse(Path(where, name), "expected true or false, found " + value.dump());
    }
    return value.get<bool>();
}

std::string CSnapshotFields::Text(const json& object, const std::string& where,
                                  const char* name) const {
    const json& value = Member(object, where, name);
    if (!value.is_string()) {
        Refuse(Path(where, name), "expected a text, found " + value.dump());
    }
    return value.get<std::string>();
}

} // namespace velmora
