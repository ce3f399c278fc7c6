#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "load/file_error.hpp"
#include "load/file_reader.hpp"
#include "load/road_graph_check.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"

namespace velmora {

namespace {

using nlohmann::json;

constexpr int kLastState = 7;
constexpr int kLastHeading = 3;
constexpr int kLastPhase = 3;
// Cars of the program's one model, driving at most this many pixels a step,
// never more than a long edge away from the junction they left: bounds that
// keep every sum the car logic forms far inside 32 bits.
constexpr int kMaxSpeed = 100;
constexpr int kMaxDistance = 4 * kCoordinateLimit;
constexpr int kMaxTurnSteps = 1000;
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Reads the snapshot's fields, naming each by its path ("cars[3].state") in
// the FileError that a missing or out-of-range field raises.
class CSnapshotReader {
  public:
    explicit CSnapshotReader(std::string fileName) : m_fileName(std::move(fileName)) {}

    [[noreturn]] void Refuse(const std::string& where, const std::string& reason) const {
        throw FileError(m_fileName, 0, where.empty() ? reason : where + ": " + reason);
    }

    const json& Member(const json& object, const std::string& where, const char* name) const {
        const auto found = object.find(name);
        if (found == object.end()) {
            Refuse(where, std::string("\"") + name + "\" is missing");
        }
        return *found;
    }

    const json& Object(const json& object, const std::string& where, const char* name) const {
        const json& value = Member(object, where, name);
        if (!value.is_object()) {
            Refuse(Path(where, name), "expected an object");
        }
        return value;
    }

    const json& Array(const json& value, const std::string& where, std::size_t size) const {
        if (!value.is_array()) {
            Refuse(where, "expected a list");
        }
        if (size != kAnySize && value.size() != size) {
            Refuse(where, "expected " + std::to_string(size) + " entries, found " +
                              std::to_string(value.size()));
        }
        return value;
    }

    int64_t Integer(const json& value, const std::string& where, int64_t min, int64_t max) const {
        const bool whole = value.is_number_integer();
        const bool tooLarge =
            value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(max);
        if (!whole) {
            Refuse(where, "expected a whole number, found " + value.dump());
        }
        const int64_t number = tooLarge ? max : value.get<int64_t>();
        if (tooLarge || number < min || number > max) {
            Refuse(where, value.dump() + " is outside " + std::to_string(min) + ".." +
                              std::to_string(max));
        }
        return number;
    }

    int32_t Field(const json& object, const std::string& where, const char* name, int64_t min,
                  int64_t max) const {
        return static_cast<int32_t>(
            Integer(Member(object, where, name), Path(where, name), min, max));
    }

    std::array<int32_t, 4> Four(const json& object, const std::string& where, const char* name,
                                int64_t min, int64_t max) const {
        const std::string path = Path(where, name);
        const json& list = Array(Member(object, where, name), path, 4);
        std::array<int32_t, 4> values{};
        for (std::size_t k = 0; k < 4; ++k) {
            values[k] = static_cast<int32_t>(Integer(list[k], Index(path, k), min, max));
        }
        return values;
    }

    bool Boolean(const json& object, const std::string& where, const char* name) const {
        const json& value = Member(object, where, name);
        if (!value.is_boolean()) {
            Refuse(Path(where, name), "expected true or false, found " + value.dump());
        }
        return value.get<bool>();
    }

    std::string Text(const json& object, const std::string& where, const char* name) const {
        const json& value = Member(object, where, name);
        if (!value.is_string()) {
            Refuse(Path(where, name), "expected a text, found " + value.dump());
        }
        return value.get<std::string>();
    }

    static std::string Path(const std::string& where, const char* name) {
        return where.empty() ? name : where + "." + name;
    }
    static std::string Index(const std::string& where, std::size_t i) {
        return where + "[" + std::to_string(i) + "]";
    }

    static constexpr std::size_t kAnySize = static_cast<std::size_t>(-1);

  private:
    std::string m_fileName;
};

json ParseJson(std::string_view text, const CSnapshotReader& reader) {
    try {
        return json::parse(text);
    } catch (const json::exception& error) {
        // The library's text says where ("at line 3, column 5") and what.
        std::string reason = error.what();
        if (const std::size_t end = reason.find("] "); end != std::string::npos) {
            reason.erase(0, end + 2);
        }
        reader.Refuse("", reason);
    }
}

void CheckFormat(const json& root, const CSnapshotReader& reader) {
    if (!root.is_object() || root.value("format", json()) != kSnapshotFormat) {
        reader.Refuse("", "not a saved Velmora simulation (no \"format\": \"" +
                              std::string(kSnapshotFormat) + "\")");
    }
    const int version = reader.Field(root, "", "version", 1, kInt32Max);
    if (version != kSnapshotVersion) {
        reader.Refuse("version", "version " + std::to_string(version) +
                                     " is not supported; this program reads version " +
                                     std::to_string(kSnapshotVersion));
    }
}

// Loads the world folder that the snapshot names into `world`.
void LoadSnapshotWorld(CWorld& world, const json& root, const std::filesystem::path& path,
                       const CSnapshotReader& reader) {
    const json& source = reader.Object(root, "", "world");
    std::filesystem::path folder = reader.Text(source, "world", "folder");
    const std::string list = reader.Text(source, "world", "list");
    if (folder.empty() || list.empty()) {
        reader.Refuse("world", "the world folder and its list file must be named");
    }
    if (folder.is_relative()) {
        folder = path.parent_path() / folder;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        reader.Refuse("world.folder", "the world folder " + folder.string() + " does not exist");
    }
    try {
        LoadWorld(world, folder, list);
    } catch (const FileError& loadError) {
        reader.Refuse("world",
                      "the world in " + folder.string() + " cannot be loaded: " + loadError.what());
    }
}

// The junctions must be those of the loaded road graph; their lights and
// counters are then taken from the snapshot.
void RestoreJunctions(CWorld& world, const json& root, std::size_t cars,
                      const CSnapshotReader& reader) {
    const json& list = reader.Member(root, "", "junctions");
    reader.Array(list, "junctions", CSnapshotReader::kAnySize);
    if (list.size() != world.m_junctions.size()) {
        reader.Refuse("junctions",
                      "the snapshot has " + std::to_string(list.size()) + " junctions, the world " +
                          std::to_string(world.m_junctions.size()) + ": not the same road graph");
    }
    const int64_t maxCount = static_cast<int64_t>(cars);
    std::vector<Junction> junctions = world.m_junctions;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = CSnapshotReader::Index("junctions", i);
        const json& item = list[i];
        if (!item.is_object()) {
            reader.Refuse(where, "expected an object");
        }
        Junction& junction = junctions[i];
        const int x = reader.Field(item, where, "x", kInt32Min, kInt32Max);
        const int y = reader.Field(item, where, "y", kInt32Min, kInt32Max);
        const auto next = reader.Four(item, where, "next", kInt32Min, kInt32Max);
        if (x != junction.x || y != junction.y || next != junction.next) {
            reader.Refuse(where, "differs from junction " + std::to_string(i) +
                                     " of the world's road graph: not the same road graph");
        }
        junction.phase = reader.Field(item, where, "phase", 0, kLastPhase);
        junction.leftCount = reader.Four(item, where, "left", 0, maxCount);
        junction.rightCount = reader.Four(item, where, "right", 0, maxCount);
        junction.straightCount = reader.Four(item, where, "straight", 0, maxCount);
    }
    world.m_junctions = std::move(junctions);
}

void RestoreLog(CCar& car, const json& item, const std::string& where,
                const CSnapshotReader& reader) {
    const json& log = reader.Object(item, where, "log");
    const std::string path = CSnapshotReader::Path(where, "log");
    const int newest = reader.Field(log, path, "newest", 0, CEventLog::kLines - 1);
    const std::string linesPath = CSnapshotReader::Path(path, "lines");
    const json& lines =
        reader.Array(reader.Member(log, path, "lines"), linesPath, CEventLog::kLines);
    std::vector<std::string> codes;
    for (std::size_t slot = 0; slot < lines.size(); ++slot) {
        const std::string where = CSnapshotReader::Index(linesPath, slot);
        if (!lines[slot].is_string()) {
            reader.Refuse(where, "expected a text, found " + lines[slot].dump());
        }
        codes.push_back(lines[slot].get<std::string>());
        if (!CEventLog::IsLineCode(codes.back())) {
            reader.Refuse(where, lines[slot].dump() + " is not a log line");
        }
    }
    car.m_log.Restore(codes, newest);
}

CCar ReadCar(const json& item, const std::string& where, const CWorld& world,
             const CSnapshotReader& reader) {
    if (!item.is_object()) {
        reader.Refuse(where, "expected an object");
    }
    const int64_t lastJunction = static_cast<int64_t>(world.m_junctions.size()) - 1;
    CCar car;
    car.m_state = reader.Field(item, where, "state", 0, kLastState);
    car.m_model = reader.Field(item, where, "model", 0, 0);
    car.m_dx = reader.Field(item, where, "dx", 0, kMaxSpeed);
    car.m_from = reader.Field(item, where, "from", 0, lastJunction);
    car.m_to = reader.Field(item, where, "to", 0, lastJunction);
    const auto& next = world.m_junctions[car.m_from].next;
    if (std::find(next.begin(), next.end(), car.m_to) == next.end()) {
        reader.Refuse(CSnapshotReader::Path(where, "to"), "junction " + std::to_string(car.m_to) +
                                                              " is not a neighbour of junction " +
                                                              std::to_string(car.m_from));
    }
    car.m_distance = reader.Field(item, where, "distance", -kMaxDistance, kMaxDistance);
    car.m_heldHeading = reader.Field(item, where, "heldHeading", -1, kLastHeading);
    car.m_heldJunction = reader.Field(item, where, "heldJunction", -1, lastJunction);
    car.m_turn = reader.Field(item, where, "turn", -1, 2);
    car.m_turnSteps = reader.Field(item, where, "turnSteps", 0, kMaxTurnSteps);
    car.m_lampOn = reader.Boolean(item, where, "lampOn");
    car.m_drawX = reader.Field(item, where, "drawX", kInt32Min, kInt32Max);
    car.m_drawY = reader.Field(item, where, "drawY", kInt32Min, kInt32Max);
    RestoreLog(car, item, where, reader);
    return car;
}

void RestoreSimulation(CWorld& world, const json& root, const CSnapshotReader& reader) {
    const int64_t step = reader.Integer(reader.Member(root, "", "step"), "step", 0,
                                        std::numeric_limits<int64_t>::max());
    const int lightCounter = reader.Field(root, "", "lightCounter", 0, CWorld::kLightInterval - 1);
    const auto random = static_cast<uint32_t>(reader.Integer(
        reader.Member(root, "", "random"), "random", 0, std::numeric_limits<uint32_t>::max()));
    const json& list = reader.Member(root, "", "cars");
    reader.Array(list, "cars", CSnapshotReader::kAnySize);
    RestoreJunctions(world, root, list.size(), reader);
    std::vector<CCar> cars;
    cars.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        cars.push_back(ReadCar(list[i], CSnapshotReader::Index("cars", i), world, reader));
    }
    world.RestoreFleet(cars);
    // The seed that the run started from; snapshots written before it was
    // saved ran from the default one.
    if (root.contains("seed")) {
        world.SetSeed(static_cast<uint32_t>(
            reader.Integer(root["seed"], "seed", 0, std::numeric_limits<uint32_t>::max())));
    }
    world.RestoreCounters(step, lightCounter, random);
}

bool StartsLikeJson(std::string_view bytes) {
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '{';
}

void RestoreSnapshotText(CWorld& world, std::string_view text, const std::filesystem::path& path) {
    const CSnapshotReader reader(path.string());
    const json root = ParseJson(text, reader);
    CheckFormat(root, reader);
    LoadSnapshotWorld(world, root, path, reader);
    RestoreSimulation(world, root, reader);
}

} // namespace

bool IsSnapshotText(std::string_view bytes) {
    if (!StartsLikeJson(bytes)) {
        return false;
    }
    const json root = json::parse(bytes, nullptr, false);
    return root.is_object() && root.value("format", json()) == kSnapshotFormat;
}

void RestoreSnapshot(CWorld& world, const std::filesystem::path& path) {
    RestoreSnapshotText(world, ReadFileBytes(path, path.string()), path);
}

WorldFileKind OpenWorldFile(CWorld& world, const std::filesystem::path& path) {
    const std::string bytes = ReadFileBytes(path, path.string());
    if (StartsLikeJson(bytes)) {
        RestoreSnapshotText(world, bytes, path);
        return WorldFileKind::Snapshot;
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    try {
        LoadWorld(world, folder, path.filename().string());
    } catch (const FileError& error) {
        // The world's files are named relative to its folder; the user wants
        // to find them.
        throw FileError((folder / error.File()).string(), error.Line(), error.Reason());
    }
    return WorldFileKind::WorldList;
}

} // namespace velmora
