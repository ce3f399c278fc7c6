#include <algorithm>
#include <cstdint>
#include <istream>
#include <limits>
#include <nlohmann/json.hpp>

#include "input_stream_buf.hpp"
#include "load/file_error.hpp"
#include "load/input_file.hpp"
#include "load/printable_text.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "signals_json.hpp"
#include "sim/spawner.hpp"
#include "snapshot_fields.hpp"
#include "snapshot_parse.hpp"

namespace velmora {

namespace {

using nlohmann::json;

void CheckFormat(const json& root, const CSnapshotFields& fields) {
    if (!root.is_object() || root.value("format", json()) != kSnapshotFormat) {
        fields.Refuse("", "not a saved Velmora simulation (no \"format\": \"" +
                              std::string(kSnapshotFormat) + "\")");
    }
    const int version = fields.Field(root, "", "version", 1, kInt32Max);
    if (version > kSnapshotVersion) {
        fields.Refuse("version", "version " + std::to_string(version) +
                                     " is not supported; this program reads versions 1 to " +
                                     std::to_string(kSnapshotVersion));
    }
}

// The list file must be one of the world folder's own files: a name with a
// folder in it would make any file on the machine the world's list, and its
// lines would come back in the messages about the files they name.
void CheckListName(const std::string& list, const CSnapshotFields& fields) {
    const bool plain = list != "." && list != ".." && list.find('/') == std::string::npos &&
                       EscapeControlBytes(list) == list;
    if (!plain) {
        fields.Refuse("world.list",
                      QuotedText(list) + " is not the name of a file in the world folder");
    }
}

// A file that the world's list names is named by its line there: the world
// of a snapshot is checked only once it has been read, so that the list may
// be any file of that folder, and no line of it may reach a message.
std::string LoadFailure(const FileError& error, const std::filesystem::path& folder,
                        const std::string& list) {
    std::string file = error.File();
    try {
        const std::vector<std::string> names = WorldFileNames(folder, list);
        for (std::size_t line = 1; line <= 2; ++line) {
            if (names[line] == error.File() && names[line] != list) {
                file = "the file on line " + std::to_string(line) + " of " + list;
            }
        }
    } catch (const FileError&) {
        // The list itself failed: the error names it already.
    }
    return FormatFileError(file, error.Line(), error.Reason());
}

// Loads the world folder that the snapshot names into `world`.
void LoadSnapshotWorld(CWorld& world, const json& root, const std::filesystem::path& path,
                       const CSnapshotFields& fields) {
    const json& source = fields.Object(root, "", "world");
    const std::string folderName = fields.Text(source, "world", "folder");
    const std::string list = fields.Text(source, "world", "list");
    if (folderName.empty() || list.empty()) {
        fields.Refuse("world", "the world folder and its list file must be named");
    }
    if (folderName.find('\0') != std::string::npos) {
        fields.Refuse("world.folder", "the folder's name holds a NUL byte");
    }
    CheckListName(list, fields);
    std::filesystem::path folder = folderName;
    if (folder.is_relative()) {
        folder = path.parent_path() / folder;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        fields.Refuse("world.folder", "the world folder " + folder.string() + " does not exist");
    }
    try {
        LoadWorld(world, folder, list);
    } catch (const FileError& loadError) {
        fields.Refuse("world", "the world in " + folder.string() +
                                   " cannot be loaded: " + LoadFailure(loadError, folder, list));
    }
}

void RefuseOutside(const CSnapshotFields& fields, const std::string& where, int64_t value,
                   int64_t min, int64_t max) {
    if (value < min || value > max) {
        fields.Refuse(where, std::to_string(value) + " is outside " + std::to_string(min) + ".." +
                                 std::to_string(max));
    }
}

// The junctions must be those of the loaded road graph; their lights and
// counters are then taken from the snapshot.
void RestoreJunctions(CWorld& world, const std::vector<Junction>& saved,
                      const CSnapshotFields& fields) {
    if (saved.size() != world.m_junctions.size()) {
        fields.Refuse("junctions", "the snapshot has " + std::to_string(saved.size()) +
                                       " junctions, the world " +
                                       std::to_string(world.m_junctions.size()) +
                                       ": not the same road graph");
    }
    for (std::size_t i = 0; i < saved.size(); ++i) {
        Junction& junction = world.m_junctions[i];
        const Junction& item = saved[i];
        if (item.x != junction.x || item.y != junction.y || item.next != junction.next) {
            fields.Refuse(CSnapshotFields::Index("junctions", i),
                          "differs from junction " + std::to_string(i) +
                              " of the world's road graph: not the same road graph");
        }
        junction.phase = item.phase;
        junction.leftCount = item.leftCount;
        junction.rightCount = item.rightCount;
        junction.straightCount = item.straightCount;
    }
}

// The controllers of the lights that do not cycle, with their clocks; a
// snapshot without them is of a city whose lights all cycle. Whether each
// fits its junction's light is left to CWorld::Validate.
void RestoreControllers(CWorld& world, const json& root, const CSnapshotFields& fields) {
    std::vector<SignalController> controllers;
    if (root.contains("signals")) {
        const json& list = fields.Array(root["signals"], "signals", CSnapshotFields::kAnySize);
        controllers.resize(world.m_junctions.size());
        std::vector<bool> named(world.m_junctions.size(), false);
        const int last = static_cast<int>(world.m_junctions.size()) - 1;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = CSnapshotFields::Index("signals", i);
            if (!list[i].is_object()) {
                fields.Refuse(where, "expected an object");
            }
            const auto j =
                static_cast<std::size_t>(fields.Field(list[i], where, "junction", 0, last));
            if (named[j]) {
                fields.Refuse(where, "junction " + std::to_string(j) + " is named twice");
            }
            named[j] = true;
            SignalController& controller = controllers[j];
            controller.settings =
                ReadSignalSettings(list[i], where, fields, {"junction", "in_phase", "since_car"});
            controller.clock.inPhase = fields.Field(list[i], where, "in_phase", 0, kMaxSignalSteps);
            controller.clock.sinceCar =
                fields.Field(list[i], where, "since_car", 0, kMaxSignalSteps);
        }
    }
    world.RestoreSignals(controllers);
}

// Every junction that car `i` names exists, and it stands on a road.
void CheckCarJunctions(const CWorld& world, const CCar& car, std::size_t i,
                       const CSnapshotFields& fields) {
    const std::string where = CSnapshotFields::Index("cars", i);
    const int64_t last = static_cast<int64_t>(world.m_junctions.size()) - 1;
    RefuseOutside(fields, CSnapshotFields::Path(where, "from"), car.m_from, 0, last);
    RefuseOutside(fields, CSnapshotFields::Path(where, "to"), car.m_to, 0, last);
    const auto& next = world.m_junctions[car.m_from].next;
    if (std::find(next.begin(), next.end(), car.m_to) == next.end()) {
        fields.Refuse(CSnapshotFields::Path(where, "to"), "junction " + std::to_string(car.m_to) +
                                                              " is not a neighbour of junction " +
                                                              std::to_string(car.m_from));
    }
    RefuseOutside(fields, CSnapshotFields::Path(where, "heldJunction"), car.m_heldJunction, -1,
                  last);
}

// The cars' ids, all given with the next one, or none (cars numbered before
// ids were saved, or with ids that are their numbers, take their numbers).
void RestoreCars(CWorld& world, const SnapshotContent& content, const CSnapshotFields& fields) {
    const json& root = content.root;
    const auto withoutId = std::find(content.carIds.begin(), content.carIds.end(), -1);
    const bool anyId = withoutId != content.carIds.begin() || root.contains("nextCarId");
    if (!anyId) {
        world.RestoreFleet(content.cars);
        return;
    }
    if (withoutId != content.carIds.end()) {
        fields.Refuse(CSnapshotFields::Path(
                          CSnapshotFields::Index("cars", withoutId - content.carIds.begin()), "id"),
                      "\"id\" is missing; in a snapshot with car ids every car has one");
    }
    const int64_t nextId =
        fields.Integer(fields.Member(root, "", "nextCarId"), "nextCarId", 0, kMaxCarId);
    if (const std::string fault = CFleet::CheckIds(content.carIds, content.cars.size(), nextId);
        !fault.empty()) {
        fields.Refuse("", fault);
    }
    world.RestoreFleet(content.cars, content.carIds, nextId);
}

SnapshotSession RestoreSimulation(CWorld& world, const SnapshotContent& content,
                                  const CSnapshotFields& fields) {
    const json& root = content.root;
    const int64_t step =
        fields.Integer(fields.Member(root, "", "step"), "step", 0, CWorld::kLastStep);
    const int lightCounter = fields.Field(root, "", "lightCounter", 0, CWorld::kLightInterval - 1);
    const auto random = static_cast<uint32_t>(fields.Integer(
        fields.Member(root, "", "random"), "random", 0, std::numeric_limits<uint32_t>::max()));
    // Their entries were taken out as they were read.
    fields.Array(fields.Member(root, "", "junctions"), "junctions", CSnapshotFields::kAnySize);
    fields.Array(fields.Member(root, "", "cars"), "cars", CSnapshotFields::kAnySize);
    RestoreJunctions(world, content.junctions, fields);
    RestoreControllers(world, root, fields);
    for (std::size_t i = 0; i < content.cars.size(); ++i) {
        CheckCarJunctions(world, content.cars[i], i, fields);
    }
    RestoreCars(world, content, fields);
    // The seed that the run started from; snapshots written before it was
    // saved ran from the default one.
    if (root.contains("seed")) {
        world.SetSeed(static_cast<uint32_t>(
            fields.Integer(root["seed"], "seed", 0, std::numeric_limits<uint32_t>::max())));
    }
    SnapshotSession session;
    if (root.contains("pendingSpawn")) {
        session.pendingSpawn = static_cast<int>(
            fields.Integer(root["pendingSpawn"], "pendingSpawn", 0, CSpawner::kMaxTotal));
    }
    world.RestoreCounters(step, lightCounter, random);
    // What the automaton relies on, which no single field shows: each car's
    // hold against its state and road, and the counters against the cars.
    if (const std::string fault = world.Validate(); !fault.empty()) {
        fields.Refuse("", fault);
    }
    return session;
}

// Reads the root's "format" and no further.
class CFormatProbe final : public nlohmann::json_sax<json> {
  public:
    bool IsSnapshot() const { return m_isSnapshot; }

    bool null() override { return Scalar(); }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t) override { return Scalar(); }
    bool number_unsigned(number_unsigned_t) override { return Scalar(); }
    bool number_float(number_float_t, const string_t&) override { return Scalar(); }
    bool binary(binary_t&) override { return Scalar(); }
    bool string(string_t& value) override {
        m_isSnapshot = AtFormat() && value == kSnapshotFormat;
        return Scalar();
    }
    bool start_object(std::size_t) override { return Open(); }
    bool start_array(std::size_t) override { return m_depth > 0 && Open(); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        m_formatNext = m_depth == 1 && name == "format";
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool AtFormat() const { return m_formatNext && m_depth == 1; }
    // False stops the parse: the value of "format" decides.
    bool Scalar() { return !AtFormat(); }
    bool Open() {
        if (AtFormat()) {
            return false;
        }
        ++m_depth;
        return true;
    }
    bool Close() {
        --m_depth;
        m_formatNext = false;
        return true;
    }

    int m_depth = 0;
    bool m_formatNext = false;
    bool m_isSnapshot = false;
};

// Whether the file's first byte that is not white space is "{", read no
// further than that byte's block.
bool BeginsLikeJson(const std::filesystem::path& path) {
    constexpr std::size_t kBlock = 4096;
    CInputFile file(path, path.string());
    for (std::string bytes;; bytes.clear()) {
        file.ReadInto(bytes, kBlock);
        if (const std::size_t first = bytes.find_first_not_of(" \t\r\n");
            first != std::string::npos) {
            return bytes[first] == '{';
        }
        if (bytes.size() < kBlock) {
            return false;
        }
    }
}

} // namespace

bool IsSnapshotText(std::string_view bytes) {
    CFormatProbe probe;
    json::sax_parse(bytes.begin(), bytes.end(), &probe);
    return probe.IsSnapshot();
}

SnapshotSession RestoreSnapshot(CWorld& world, const std::filesystem::path& path) {
    const CSnapshotFields fields(path.string());
    CInputFile file(path, path.string());
    CInputStreamBuf buffer(file);
    std::istream in(&buffer);
    const SnapshotContent content = ParseSnapshot(in, fields);
    CheckFormat(content.root, fields);
    if (content.firstFault) {
        throw *content.firstFault;
    }
    LoadSnapshotWorld(world, content.root, path, fields);
    return RestoreSimulation(world, content, fields);
}

void RestoreSnapshot(CSimulation& simulation, const std::filesystem::path& path) {
    SnapshotSession session;
    simulation.Load([&](CWorld& world) { session = RestoreSnapshot(world, path); });
    simulation.Spawn(session.pendingSpawn);
}

WorldFileKind OpenWorldFile(CSimulation& simulation, const std::filesystem::path& path) {
    if (BeginsLikeJson(path)) {
        RestoreSnapshot(simulation, path);
        return WorldFileKind::Snapshot;
    }
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    simulation.Load([&](CWorld& world) {
        try {
            LoadWorld(world, folder, path.filename().string());
        } catch (const FileError& error) {
            // The world's files are named relative to its folder; the user
            // wants to find them.
            throw FileError((folder / error.File()).string(), error.Line(), error.Reason());
        }
    });
    return WorldFileKind::WorldList;
}

} // namespace velmora
