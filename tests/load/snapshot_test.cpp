#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "load/file_error.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "test_world.hpp"

namespace velmora {
namespace {

using nlohmann::json;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything a step can change, as text, to compare two worlds by.
std::string StateOf(const CWorld& world) {
    std::string state = SnapshotText(world);
    for (const CCar& car : world.m_cars) {
        state += car.LogText();
    }
    return state;
}

// Steps the test world, adding and removing cars on the way, so that the
// snapshot holds junctions in use, turning cars and full log rings.
void Drive(CWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) {
        if (world.StepNumber() % 97 == 13) {
            world.AddCar(static_cast<int>(world.StepNumber() % 9));
        }
        if (world.StepNumber() % 131 == 70 && world.m_cars.size() > 3) {
            world.RemoveCar(2);
        }
        world.Step();
    }
}

class SnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteTestWorld(m_dir.Path());
        LoadWorld(m_world, m_dir.Path());
    }
    std::filesystem::path File(const std::string& name) const { return m_files.Path() / name; }

    TempDir m_dir;
    TempDir m_files;
    CWorld m_world;
};

TEST_F(SnapshotTest, RestoredWorldContinuesAsTheUninterruptedOne) {
    Drive(m_world, 300);
    WriteFile(File("city.velmora"), SnapshotText(m_world));
    CWorld restored;
    RestoreSnapshot(restored, File("city.velmora"));
    EXPECT_EQ(restored.StepNumber(), 300);
    EXPECT_EQ(StateOf(restored), StateOf(m_world));

    Drive(m_world, 400);
    Drive(restored, 400);
    EXPECT_EQ(restored.StepNumber(), 700);
    EXPECT_EQ(StateOf(restored), StateOf(m_world));
}

TEST_F(SnapshotTest, KeepsTheSeedOfTheRunAndTakesTheDefaultWhereNoneWasSaved) {
    CWorld seeded;
    seeded.SetSeed(11);
    LoadWorld(seeded, m_dir.Path());
    Drive(seeded, 50);
    json root = json::parse(SnapshotText(seeded));
    WriteFile(File("seeded.velmora"), root.dump());
    CWorld restored;
    RestoreSnapshot(restored, File("seeded.velmora"));
    EXPECT_EQ(restored.Seed(), 11u);
    EXPECT_EQ(StateOf(restored), StateOf(seeded));

    root.erase("seed");
    WriteFile(File("unseeded.velmora"), root.dump());
    CWorld older;
    RestoreSnapshot(older, File("unseeded.velmora"));
    EXPECT_EQ(older.Seed(), CWorld::kDefaultSeed);
    EXPECT_EQ(older.m_random.State(), seeded.m_random.State());
}

TEST_F(SnapshotTest, NamesTheWorldFolderItCameFrom) {
    const json root = json::parse(SnapshotText(m_world));
    EXPECT_EQ(root["format"], "velmora-snapshot");
    EXPECT_EQ(root["version"], 1);
    EXPECT_EQ(root["world"]["folder"], std::filesystem::canonical(m_dir.Path()).string());
    EXPECT_EQ(root["world"]["list"], "World.txt");
    EXPECT_EQ(root["cars"].size(), 9u);
    EXPECT_EQ(root["cars"][0]["log"]["lines"].size(), 100u);
    EXPECT_TRUE(IsSnapshotText(SnapshotText(m_world)));
    EXPECT_FALSE(IsSnapshotText("Map.bmp\nRoads.txt\n"));
    EXPECT_FALSE(IsSnapshotText("{\"format\": \"something else\"}"));
}

TEST_F(SnapshotTest, AWorldBuiltInMemoryCannotBeSaved) {
    CWorld memory;
    memory.m_junctions = TestCity();
    EXPECT_THROW(SnapshotText(memory), std::runtime_error);
}

TEST_F(SnapshotTest, OpenLoadsTheWorldOfAListFile) {
    CWorld opened;
    EXPECT_EQ(OpenWorldFile(opened, m_dir.Path() / "World.txt"), WorldFileKind::WorldList);
    EXPECT_EQ(StateOf(opened), StateOf(m_world));

    const std::filesystem::path broken = m_dir.Path() / "Broken.txt";
    WriteFile(broken, "Map.bmp\n");
    CWorld failed;
    try {
        OpenWorldFile(failed, broken);
        FAIL() << "a list file without a road graph was opened";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), broken.string() + ": line 2: no file name");
    }
}

// One broken snapshot per row: what is changed in a good one, and the message
// that refuses it.
struct Broken {
    const char* name;
    std::function<void(json&, const std::filesystem::path& otherWorld)> change;
    std::string message;
};

void PrintTo(const Broken& broken, std::ostream* out) {
    *out << broken.name;
}

class SnapshotRefusalTest : public SnapshotTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(SnapshotRefusalTest, RefusesWithItsMessageAndLeavesTheFile) {
    // A second world whose road graph has one junction moved.
    TempDir other;
    WriteTestWorld(other.Path());
    std::vector<Junction> moved = TestCity();
    moved[4].x += 2;
    WriteFile(other.Path() / "Roads.txt", RoadGraphText(moved));

    Drive(m_world, 200);
    json root = json::parse(SnapshotText(m_world));
    GetParam().change(root, other.Path());
    const std::filesystem::path path = File("broken.velmora");
    const std::string bytes = root.is_string() ? root.get<std::string>() : root.dump(1);
    WriteFile(path, bytes);

    CWorld world;
    try {
        RestoreSnapshot(world, path);
        FAIL() << "the snapshot was restored";
    } catch (const FileError& error) {
        const std::string text = error.what();
        EXPECT_EQ(text.rfind(path.string() + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
    }
    EXPECT_EQ(ReadText(path), bytes);
}

void SetCar(json& root, const char* field, json value) {
    root["cars"][3][field] = std::move(value);
}

const Broken kBroken[] = {
    {"truncated", [](json& r, auto&) { r = r.dump(1).substr(0, r.dump(1).size() / 2); },
     "parse error at line"},
    {"empty", [](json& r, auto&) { r = std::string(); }, "parse error"},
    {"numberOverflow",
     [](json& r, auto&) {
         r = std::string(R"({"format": "velmora-snapshot", "step": -21e7483648})");
     },
     "number overflow parsing '-21e7483648'"},
    {"notASnapshot", [](json& r, auto&) { r.erase("format"); }, "not a saved Velmora simulation"},
    {"laterVersion", [](json& r, auto&) { r["version"] = 2; },
     "version: version 2 is not supported; this program reads version 1"},
    {"versionAsText", [](json& r, auto&) { r["version"] = "1"; },
     "version: expected a whole number"},
    {"worldMissing", [](json& r, auto&) { r.erase("world"); }, "\"world\" is missing"},
    {"worldFolderGone", [](json& r, auto&) { r["world"]["folder"] = "/no/such/velmora/world"; },
     "world.folder: the world folder /no/such/velmora/world does not exist"},
    {"worldListGone", [](json& r, auto&) { r["world"]["list"] = "Town.txt"; },
     "cannot be loaded: Town.txt: cannot open"},
    {"otherRoadGraph", [](json& r, auto& o) { r["world"]["folder"] = o.string(); },
     "junctions[4]: differs from junction 4 of the world's road graph"},
    {"junctionMissing", [](json& r, auto&) { r["junctions"].erase(8); },
     "junctions: the snapshot has 8 junctions, the world 9"},
    {"phase", [](json& r, auto&) { r["junctions"][2]["phase"] = 4; },
     "junctions[2].phase: 4 is outside 0..3"},
    {"negativeCounter", [](json& r, auto&) { r["junctions"][0]["left"][1] = -1; },
     "junctions[0].left[1]: -1 is outside 0.."},
    {"threeCounters", [](json& r, auto&) { r["junctions"][0]["straight"].erase(3); },
     "junctions[0].straight: expected 4 entries, found 3"},
    {"step", [](json& r, auto&) { r["step"] = -5; }, "step: -5 is outside 0.."},
    {"lightCounter", [](json& r, auto&) { r["lightCounter"] = 30; },
     "lightCounter: 30 is outside 0..29"},
    {"randomTooLarge", [](json& r, auto&) { r["random"] = 4294967296u; },
     "random: 4294967296 is outside 0..4294967295"},
    {"seedTooLarge", [](json& r, auto&) { r["seed"] = 4294967296u; },
     "seed: 4294967296 is outside 0..4294967295"},
    {"state", [](json& r, auto&) { SetCar(r, "state", 8); }, "cars[3].state: 8 is outside 0..7"},
    {"model", [](json& r, auto&) { SetCar(r, "model", 1); }, "cars[3].model: 1 is outside 0..0"},
    {"from", [](json& r, auto&) { SetCar(r, "from", 9); }, "cars[3].from: 9 is outside 0..8"},
    {"offTheGraph",
     [](json& r, auto&) {
         SetCar(r, "from", 0);
         SetCar(r, "to", 8);
     },
     "cars[3].to: junction 8 is not a neighbour of junction 0"},
    {"heldJunction", [](json& r, auto&) { SetCar(r, "heldJunction", 9); },
     "cars[3].heldJunction: 9 is outside -1..8"},
    {"turn", [](json& r, auto&) { SetCar(r, "turn", 3); }, "cars[3].turn: 3 is outside -1..2"},
    {"distanceAsFraction", [](json& r, auto&) { SetCar(r, "distance", 40.5); },
     "cars[3].distance: expected a whole number, found 40.5"},
    {"lampAsNumber", [](json& r, auto&) { SetCar(r, "lampOn", 1); },
     "cars[3].lampOn: expected true or false, found 1"},
    {"fieldMissing", [](json& r, auto&) { r["cars"][3].erase("dx"); },
     "cars[3]: \"dx\" is missing"},
    {"logNewest", [](json& r, auto&) { r["cars"][3]["log"]["newest"] = 100; },
     "cars[3].log.newest: 100 is outside 0..99"},
    {"logLine", [](json& r, auto&) { r["cars"][3]["log"]["lines"][7] = "z9"; },
     "cars[3].log.lines[7]: \"z9\" is not a log line"},
    {"logShort", [](json& r, auto&) { r["cars"][3]["log"]["lines"].erase(0); },
     "cars[3].log.lines: expected 100 entries, found 99"},
};

INSTANTIATE_TEST_SUITE_P(Broken, SnapshotRefusalTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora
