/*
 * Checks that a world saved as a JSON snapshot and restored goes on exactly as the run that was
 * never interrupted, and that a damaged snapshot is refused with a message pointing at the field.
 * The fixture loads a small test world from a temporary folder; a test drives it, saves it, often
 * edits the JSON, and restores it into a fresh world. Whole states are compared as text. The
 * refusals come from a table of edits, and one exhaustive test tries every combination of a car's
 * state, heading, turn and held junction against the rules for holding a junction.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "load/file_error.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "sim/directions.hpp"
#include "test_world.hpp"

namespace velmora {
namespace {

using nlohmann::json;

std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps the line ends as they are, so that the bytes can be compared with those
    // written.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything a step can change, as text, to compare two worlds by.
std::string StateOf(const CWorld& world) {
    // SnapshotText() throws for a world that was not loaded from a folder, so StateOf() serves
    // loaded worlds only.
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
        // Both conditions go by the world's own step number and not by i, so two worlds at the
        // same step get the same cars, however the run is split into calls. Cars are added at
        // steps 13, 110, 207 and so on.
        if (world.StepNumber() % 97 == 13) {
            world.AddCar(static_cast<int>(world.StepNumber() % 9));
        }
        // Cars are removed at steps 70, 201, 332 and so on. The size check makes sure that there
        // is a car 2 to remove, and its removal moves the later cars down by one number while
        // their ids stay.
        if (world.StepNumber() % 131 == 70 && world.m_cars.size() > 3) {
            world.RemoveCar(2);
        }
        world.Step();
    }
}

// Snapshots go into a folder of their own, apart from the world folder that they refer to, so a
// restore finds the world only through the path saved in the snapshot.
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
    // Comparing before the next steps tells a fault in saving or restoring from one that shows
    // only when the run goes on.
    EXPECT_EQ(StateOf(restored), StateOf(m_world));

    // Both worlds are at step 300, so Drive() adds and removes the same cars in each.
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
    // The JSON object is kept, because the second half of the test takes the seed out of this same
    // snapshot.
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
    // The state of the random numbers is a field of its own, so it is restored even where the seed
    // falls back to the default.
    EXPECT_EQ(older.m_random.State(), seeded.m_random.State());
}

TEST_F(SnapshotTest, NamesTheWorldFolderItCameFrom) {
    const json root = json::parse(SnapshotText(m_world));
    EXPECT_EQ(root["format"], "velmora-snapshot");
    EXPECT_EQ(root["version"], 1);
    // The folder is saved in canonical form. The test has to resolve its own path as well, or a
    // temporary folder reached through a symbolic link would not match.
    EXPECT_EQ(root["world"]["folder"], std::filesystem::canonical(m_dir.Path()).string());
    EXPECT_EQ(root["world"]["list"], "World.txt");
    EXPECT_EQ(root["cars"].size(), 9u);
    // The ring is saved at its full length of 100 lines, even though this world has not made a
    // step.
    EXPECT_EQ(root["cars"][0]["log"]["lines"].size(), 100u);
    EXPECT_TRUE(IsSnapshotText(SnapshotText(m_world)));
    // OpenWorldFile() takes list files too, so the text of one must not pass for a snapshot, nor
    // may other JSON with a "format" of its own.
    EXPECT_FALSE(IsSnapshotText("Map.bmp\nRoads.txt\n"));
    EXPECT_FALSE(IsSnapshotText("{\"format\": \"something else\"}"));
}

// The cars that a run has still to spawn are saved with it, so that a run
// continued from its snapshot spawns them as the run in one go does. A
// snapshot without them keeps the first version's form.
TEST_F(SnapshotTest, KeepsTheCarsStillToSpawnSoThatAContinuedRunIsTheSame) {
    const auto load = [this](CWorld& world) { LoadWorld(world, m_dir.Path()); };
    CSimulation whole;
    whole.Load(load);
    whole.Spawn(40);
    whole.Step(300);

    CSimulation first;
    first.Load(load);
    first.Spawn(40);
    first.Step(30);
    // If every car had been spawned within 30 steps, nothing would be pending and the rest would
    // prove nothing, so the test stops here.
    ASSERT_GT(first.PendingSpawn(), 0);
    const json root = json::parse(SnapshotText(first));
    EXPECT_EQ(root["version"], 2);
    EXPECT_EQ(root["pendingSpawn"], first.PendingSpawn());
    WriteFile(File("half.velmora"), SnapshotText(first));
    CSimulation second;
    RestoreSnapshot(second, File("half.velmora"));
    EXPECT_EQ(second.PendingSpawn(), first.PendingSpawn());
    // 30 and 270 steps make the 300 of the uninterrupted run.
    second.Step(270);
    EXPECT_EQ(StateOf(second.World()), StateOf(whole.World()));

    const json done = json::parse(SnapshotText(whole));
    // The whole run has spawned all its cars by step 300 and none has left, so neither pending
    // cars nor ids raise the version above 1.
    EXPECT_EQ(done["version"], 1);
    EXPECT_FALSE(done.contains("pendingSpawn"));
    // With nothing pending, saving the simulation gives the same text as saving its world.
    EXPECT_EQ(SnapshotText(whole), SnapshotText(whole.World()));
}

// Ids that are the cars' numbers go without saying, so that such a snapshot
// keeps its older form; once a car has left, every car carries its id, and a
// snapshot from before ids were saved gives its cars their numbers.
TEST_F(SnapshotTest, KeepsTheCarsIdsOnceTheyAreNotTheirNumbers) {
    // The tenth car gets number 9 and id 9, so its id still goes without saying.
    m_world.AddCar(4);
    EXPECT_FALSE(json::parse(SnapshotText(m_world))["cars"][9].contains("id"));
    m_world.RemoveCar(2);
    m_world.AddCar(5);
    // Steps 0 to 9 lie before the first car that Drive() adds, at step 13, so the ten cars and
    // their ids stay as set up above.
    Drive(m_world, 10);
    const json root = json::parse(SnapshotText(m_world));
    EXPECT_EQ(root["version"], 3);
    // Ids 0 to 8 came with the world, 9 and 10 with the two added cars. Id 2 has left and is not
    // given out again, so the next is 11.
    EXPECT_EQ(root["nextCarId"], 11);
    ASSERT_EQ(root["cars"].size(), 10u);
    EXPECT_EQ(root["cars"][1]["id"], 1);
    // Number 2 now belongs to the car with id 3: the removal shifted the numbers, not the ids.
    EXPECT_EQ(root["cars"][2]["id"], 3);
    EXPECT_EQ(root["cars"][9]["id"], 10);
    WriteFile(File("ids.velmora"), root.dump());
    CWorld restored;
    RestoreSnapshot(restored, File("ids.velmora"));
    EXPECT_EQ(restored.m_cars.Ids(), m_world.m_cars.Ids());
    EXPECT_EQ(restored.m_cars.NextId(), 11);
    restored.AddCar(0);
    // The new car is number 10 but takes id 11, which shows that the saved next id is used and not
    // the number of cars.
    EXPECT_EQ(restored.m_cars.IdOf(10), 11);

    // Taking out the ids and the next id and setting the version back to 1 gives the form of a
    // snapshot without ids.
    json older = root;
    older.erase("nextCarId");
    for (json& car : older["cars"]) {
        car.erase("id");
    }
    older["version"] = 1;
    WriteFile(File("older.velmora"), older.dump());
    CWorld numbered;
    RestoreSnapshot(numbered, File("older.velmora"));
    EXPECT_EQ(numbered.m_cars.IdOf(2), 2);
    EXPECT_TRUE(numbered.m_cars.IdsAreNumbers());
    // The ids name the cars; they change nothing of the run.
    Drive(numbered, 50);
    Drive(m_world, 50);
    // StateOf() cannot compare these two worlds, because the ids are part of the snapshot text.
    // The logs are compared car by car instead, and the sizes must agree before both lists are
    // indexed.
    ASSERT_EQ(numbered.m_cars.size(), m_world.m_cars.size());
    for (int i = 0; i < m_world.m_cars.size(); ++i) {
        EXPECT_TRUE(numbered.m_cars[i].LogText() == m_world.m_cars[i].LogText()) << "car " << i;
    }
}

TEST_F(SnapshotTest, AWorldBuiltInMemoryCannotBeSaved) {
    CWorld memory;
    // The junctions are set directly, without a load, so the world has no folder or list file for
    // a snapshot to name.
    memory.m_junctions = TestCity();
    EXPECT_THROW(SnapshotText(memory), std::runtime_error);
}

TEST_F(SnapshotTest, OpenLoadsTheWorldOfAListFile) {
    CSimulation opened;
    EXPECT_EQ(OpenWorldFile(opened, m_dir.Path() / "World.txt"), WorldFileKind::WorldList);
    // The fixture's world has not made a step either, so both are the same freshly loaded world.
    EXPECT_EQ(StateOf(opened.World()), StateOf(m_world));

    const std::filesystem::path broken = m_dir.Path() / "Broken.txt";
    WriteFile(broken, "Map.bmp\n");
    CSimulation failed;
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
    // Gets the good snapshot and the folder of a second world. It may edit the JSON in place, or
    // replace it with a JSON string, whose content is then written to the file as raw text.
    std::function<void(json&, const std::filesystem::path& otherWorld)> change;
    std::string message;
};

// GoogleTest finds this function by the type of its argument, so it must stay in the namespace of
// Broken. Without it a failing row would be printed as the bytes of the struct.
void PrintTo(const Broken& broken, std::ostream* out) {
    *out << broken.name;
}

// Joins the fixture with the parameter, so that the refusal test has both the loaded world and
// GetParam().
class SnapshotRefusalTest : public SnapshotTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(SnapshotRefusalTest, RefusesWithItsMessageAndLeavesTheFile) {
    // A second world whose road graph has one junction moved.
    TempDir other;
    WriteTestWorld(other.Path());
    std::vector<Junction> moved = TestCity();
    // The other world loads well but differs in junction 4, so only the comparison with the
    // snapshot's junctions can refuse it.
    moved[4].x += 2;
    WriteFile(other.Path() / "Roads.txt", RoadGraphText(moved));

    // 200 steps add cars at steps 13 and 110 and remove car 2 at step 70. The nine cars become ten
    // with the ids 0, 1 and 3 to 10, so cars[3] has id 4, and the snapshot carries ids, which the
    // rows about ids need.
    Drive(m_world, 200);
    json root = json::parse(SnapshotText(m_world));
    GetParam().change(root, other.Path());
    const std::filesystem::path path = File("broken.velmora");
    // A string is written as it is, which allows text that no JSON value could produce, such as a
    // cut-off file or a field given twice.
    const std::string bytes = root.is_string() ? root.get<std::string>() : root.dump(1);
    WriteFile(path, bytes);

    CWorld world;
    try {
        RestoreSnapshot(world, path);
        FAIL() << "the snapshot was restored";
    } catch (const FileError& error) {
        const std::string text = error.what();
        // rfind() from position 0 matches only at the start, so the message must begin with the
        // snapshot's path, even when the trouble lies in the world folder.
        EXPECT_EQ(text.rfind(path.string() + ": ", 0), 0u) << text;
        EXPECT_NE(text.find(GetParam().message), std::string::npos) << text;
        // No line of a file that the snapshot points at reaches the message.
        EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    }
    // Refusing a snapshot must leave its bytes untouched.
    EXPECT_EQ(ReadText(path), bytes);
}

void SetCar(json& root, const char* field, json value) {
    // The junction counters are not adjusted, so this suits edits that are refused before the
    // counters matter. Edits to what a car holds go with RecountJunctions().
    root["cars"][3][field] = std::move(value);
}

// Car 3 put on the road from junction 1 to 2, which heads East into a
// corner: from there only a right turn leads on.
void SetCarOnTheCornerRoad(json& root, int state, int heldHeading, int heldJunction, int turn) {
    json& car = root["cars"][3];
    car["from"] = 1;
    car["to"] = 2;
    // A crossing car has just entered its road, while the others are farther along it.
    car["distance"] = IsCrossingIn(state) ? 37 : 100;
    car["turnSteps"] = 0;
    car["state"] = state;
    car["heldHeading"] = heldHeading;
    car["heldJunction"] = heldJunction;
    car["turn"] = turn;
}

// Sets every junction counter to the cars that hold it, as z4 and z6 keep
// them, so that a snapshot is judged by its cars alone.
void RecountJunctions(json& root) {
    // The order follows the turn numbers: 0 is straight on, 1 right and 2 left, so that
    // kCounters[turn] is the counter of a car's turn.
    constexpr const char* kCounters[3] = {"straight", "right", "left"};
    for (json& junction : root["junctions"]) {
        for (const char* name : kCounters) {
            junction[name] = {0, 0, 0, 0};
        }
    }
    for (const json& car : root["cars"]) {
        const int state = car["state"];
        const int junction = car["heldJunction"];
        const int heading = car["heldHeading"];
        const int turn = car["turn"];
        // A car can carry -1 for junction, heading or turn, which is no index. It is left
        // uncounted, and the reader has to refuse it for its own fields.
        if (HoldsJunctionIn(state) && junction >= 0 && heading >= 0 && turn >= 0) {
            root["junctions"][junction][kCounters[turn]][heading] =
                root["junctions"][junction][kCounters[turn]][heading].get<int>() + 1;
        }
    }
}

// The text with `insert` put in before the first `before`.
void InsertText(json& root, const std::string& before, const std::string& insert) {
    std::string text = root.dump(1);
    // Only the first place is changed, so the marker decides which object is hit: "newest" first
    // stands in the log of car 0. A marker that is not in the text makes insert() throw
    // std::out_of_range.
    text.insert(text.find(before), insert);
    // The root becomes a string, because a JSON object cannot hold the same key twice.
    root = text;
}

// Rows that change what a car holds call RecountJunctions() where the counters would otherwise
// disagree, so that the fault named in the row is the one that refuses the snapshot.
const Broken kBroken[] = {
    {"truncated", [](json& r, auto&) { r = r.dump(1).substr(0, r.dump(1).size() / 2); },
     "parse error at line"},
    {"empty", [](json& r, auto&) { r = std::string(); }, "parse error"},
    {"numberOverflow",
     [](json& r, auto&) {
         // The exponent is far beyond the range of a double, so the parser itself gives up, before
         // the other missing fields can matter.
         r = std::string(R"({"format": "velmora-snapshot", "step": -21e7483648})");
     },
     "number overflow parsing '-21e7483648'"},
    {"notASnapshot", [](json& r, auto&) { r.erase("format"); }, "not a saved Velmora simulation"},
    {"laterVersion", [](json& r, auto&) { r["version"] = 5; },
     "version: version 5 is not supported; this program reads versions 1 to 4"},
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
     "junctions[2].phase: 4 is outside -1..3"},
    {"darkWithoutItsController", [](json& r, auto&) { r["junctions"][4]["phase"] = -1; },
     "junction 4 has phase -1, outside 0..3"},
    {"unknownController",
     [](json& r, auto&) { r["signals"] = json::parse(R"([{"junction": 4, "controller": "x"}])"); },
     "signals[0].controller: unknown controller \"x\""},
    {"controllerWithoutLight",
     [](json& r, auto&) {
         // The clocks are given, so the only thing wrong is the controller at corner 0, which has
         // no light.
         r["signals"] = json::parse(
             R"([{"junction": 0, "controller": "fixed", "in_phase": 0, "since_car": 0}])");
     },
     "junction 0 has no traffic light but the fixed controller"},
    {"controllerClockMissing",
     [](json& r, auto&) {
         r["signals"] = json::parse(R"([{"junction": 4, "controller": "fixed"}])");
     },
     "signals[0]: \"in_phase\" is missing"},
    {"darkAtALitController",
     [](json& r, auto&) {
         // Only the controller is switched to "none". The junction keeps the phase saved by its
         // cycle, which contradicts a dark light.
         r["signals"] = json::parse(
             R"([{"junction": 4, "controller": "none", "in_phase": 0, "since_car": 0}])");
     },
     "junction 4 has no light but shows phase"},
    {"negativeCounter", [](json& r, auto&) { r["junctions"][0]["left"][1] = -1; },
     "junctions[0].left[1]: -1 is outside 0.."},
    {"threeCounters", [](json& r, auto&) { r["junctions"][0]["straight"].erase(3); },
     "junctions[0].straight: expected 4 entries, found 3"},
    {"step", [](json& r, auto&) { r["step"] = -5; }, "step: -5 is outside 0.."},
    {"stepAtTheEndOfTheCount",
     [](json& r, auto&) { r["step"] = std::numeric_limits<int64_t>::max(); },
     "step: 9223372036854775807 is outside 0..4611686018427387904"},
    {"zeroedCounters",
     [](json& r, auto&) {
         SetCarOnTheCornerRoad(r, 4, Heading::East, 2, TurnDirection::Right);
         RecountJunctions(r);
         // After the recount all counters match the cars. Clearing these four then leaves car 3,
         // which waits to turn right from East, as the one car without its count.
         r["junctions"][2]["right"] = {0, 0, 0, 0};
     },
     ": junction 2 counts 0 cars going right from heading East, 1 hold it that way"},
    {"duplicateField", [](json& r, auto&) { InsertText(r, "\"step\"", "\"step\": 0,\n"); },
     ": \"step\" is given twice; a snapshot names each field once"},
    {"duplicateCarField",
     [](json& r, auto&) {
         std::string text = r.dump(1);
         // The first "state" after "cars" belongs to car 0. The next search starts one character
         // further on and so finds that of car 1, the car named in the message.
         const std::size_t car = text.find("\"state\"", text.find("\"cars\""));
         text.insert(text.find("\"state\"", car + 1), "\"state\": 7,\n");
         r = text;
     },
     "cars[1]: \"state\" is given twice; a snapshot names each field once"},
    {"duplicateLogField", [](json& r, auto&) { InsertText(r, "\"newest\"", "\"newest\": 3,\n"); },
     "cars[0].log: \"newest\" is given twice; a snapshot names each field once"},
    {"listWithNul", [](json& r, auto&) { r["world"]["list"] = std::string("World.txt\0x", 11); },
     "world.list: \"World.txt\\x00x\" is not the name of a file in the world folder"},
    {"listElsewhere", [](json& r, auto&) { r["world"]["list"] = "../../etc/passwd"; },
     "world.list: \"../../etc/passwd\" is not the name of a file in the world folder"},
    {"listOfAnotherFile",
     [](json& r, auto& o) {
         // The snapshot names a file that exists but is no world list. Its lines hold the word
         // "secret", which the test looks for in the message: the error may give the number of a
         // line, but not its text.
         WriteFile(o / "notes.txt", "secret: not a file name\nsecret too\n");
         r["world"]["folder"] = o.string();
         r["world"]["list"] = "notes.txt";
     },
     "cannot be loaded: the file on line 1 of notes.txt: cannot open: No such file or directory"},
    {"folderWithNul",
     [](json& r, auto&) { r["world"]["folder"] = r["world"]["folder"].get<std::string>() + '\0'; },
     "world.folder: the folder's name holds a NUL byte"},
    {"pendingSpawn", [](json& r, auto&) { r["pendingSpawn"] = -1; },
     "pendingSpawn: -1 is outside 0..10000000"},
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
         // 0 and 8 are both valid junctions, so the range check passes and only the missing road
         // between them is left to refuse.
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
    {"carAsNumber", [](json& r, auto&) { r["cars"][3] = 5; }, "cars[3]: expected an object"},
    // A crossing car that has lost the heading it came from.
    {"turningLeftWithoutHeading",
     [](json& r, auto&) { SetCarOnTheCornerRoad(r, 5, -1, 1, TurnDirection::Left); },
     ": car 3 holds its junction from heading -1"},
    {"turningRightWithoutHeading",
     [](json& r, auto&) { SetCarOnTheCornerRoad(r, 6, -1, 1, TurnDirection::Right); },
     ": car 3 holds its junction from heading -1"},
    {"crossingStraightWithoutHeading",
     [](json& r, auto&) { SetCarOnTheCornerRoad(r, 7, -1, 1, TurnDirection::Straight); },
     ": car 3 holds its junction from heading -1"},
    // A car holding the junction ahead whose turn leads to no road there.
    {"approachingOntoNoRoad",
     [](json& r, auto&) {
         // East is the heading of the car's road and 2 the junction ahead, so everything about the
         // hold is right except the turn: going straight on from this corner leads nowhere.
         SetCarOnTheCornerRoad(r, 2, Heading::East, 2, TurnDirection::Straight);
         RecountJunctions(r);
     },
     ": car 3 (approaching) has turn 0 (straight on), which leads to no road from junction 2"},
    {"waitingOntoNoRoad",
     [](json& r, auto&) {
         SetCarOnTheCornerRoad(r, 3, Heading::East, 2, TurnDirection::Left);
         RecountJunctions(r);
     },
     ": car 3 (waiting-before-junction) has turn 2 (left), which leads to no road from "
     "junction 2"},
    {"atStopLineOntoNoRoad",
     [](json& r, auto&) {
         SetCarOnTheCornerRoad(r, 4, Heading::East, 2, TurnDirection::Straight);
         RecountJunctions(r);
     },
     ": car 3 (at-stop-line) has turn 0 (straight on), which leads to no road from junction 2"},
    {"holdsAnotherJunction",
     [](json& r, auto&) {
         // Junction 7 exists and the recount gives it the car, so only the comparison with the end
         // of the car's road can refuse it.
         SetCarOnTheCornerRoad(r, 2, Heading::East, 7, TurnDirection::Right);
         RecountJunctions(r);
     },
     ": car 3 (approaching) has heldJunction 7, not junction 2 that it drives up to"},
    {"crossingFromTheWrongHeading",
     [](json& r, auto&) {
         // The held junction 1 is the right one for a crossing car, but a car that turned right
         // onto a road heading East must have come heading North.
         SetCarOnTheCornerRoad(r, 6, Heading::East, 1, TurnDirection::Right);
         RecountJunctions(r);
     },
     ": car 3 (turning-right) has heldHeading 1 (East): turning right from it leads South, not "
     "onto its road, heading 1 (East)"},
    {"fieldMissing", [](json& r, auto&) { r["cars"][3].erase("dx"); },
     "cars[3]: \"dx\" is missing"},
    {"logNewest", [](json& r, auto&) { r["cars"][3]["log"]["newest"] = 100; },
     "cars[3].log.newest: 100 is outside 0..99"},
    {"logLine", [](json& r, auto&) { r["cars"][3]["log"]["lines"][7] = "z9"; },
     "cars[3].log.lines[7]: \"z9\" is not a log line"},
    {"logShort", [](json& r, auto&) { r["cars"][3]["log"]["lines"].erase(0); },
     "cars[3].log.lines: expected 100 entries, found 99"},
    // The driven world has lost a car, so its cars carry ids.
    {"idMissing", [](json& r, auto&) { r["cars"][3].erase("id"); },
     "cars[3].id: \"id\" is missing; in a snapshot with car ids every car has one"},
    {"idNegative", [](json& r, auto&) { SetCar(r, "id", -4); }, "cars[3].id: -4 is outside 0.."},
    {"idRepeated", [](json& r, auto&) { SetCar(r, "id", r["cars"][2]["id"]); },
     "car 3: id 3 does not follow the id before it"},
    {"idNotBelowTheNext", [](json& r, auto&) { r["nextCarId"] = r["cars"].back()["id"]; },
     " is not below the next id"},
    {"nextIdMissing", [](json& r, auto&) { r.erase("nextCarId"); }, "\"nextCarId\" is missing"},
    {"nextIdWithoutIds",
     [](json& r, auto&) {
         // One id left in the list is enough to make this a snapshot with ids, so car 1 is refused
         // for having none.
         for (json& car : r["cars"]) {
             car.erase("id");
         }
         r["cars"][0]["id"] = 0;
     },
     "cars[1].id: \"id\" is missing"},
};

// Car 3 in every state, held heading, turn and held junction, on the road from
// junction 1 to junction 2 (heading East, into a corner where only a right
// turn leads on): the reader takes exactly the cars that the automaton can
// leave, refuses the others naming the car and the field, and a city that it
// takes runs on.
TEST_F(SnapshotTest, EveryHoldOfACarIsTakenOrRefusedByTheAutomatonsRules) {
    Drive(m_world, 200);
    const json good = json::parse(SnapshotText(m_world));
    constexpr int kFrom = 1;
    constexpr int kTo = 2;
    // A valid junction at neither end of the car's road.
    constexpr int kElsewhere = 7;
    int taken = 0;
    // 8 states, 5 headings, 4 turns and 4 junctions make 640 combinations, each tried on a fresh
    // copy of the good snapshot.
    for (int state = 0; state < CarState::Count; ++state) {
        for (int heading = -1; heading < 4; ++heading) {
            for (int turn = -1; turn < 3; ++turn) {
                for (int junction : {-1, kFrom, kTo, kElsewhere}) {
                    SCOPED_TRACE("state " + std::to_string(state) + ", heldHeading " +
                                 std::to_string(heading) + ", turn " + std::to_string(turn) +
                                 ", heldJunction " + std::to_string(junction));
                    // Free cars keep the last junction they held and the
                    // heading they held it from, or neither, and a turn they
                    // crossed with. Holding cars hold the junction ahead from
                    // the road they are on and turn right, the only way on;
                    // crossing cars hold the junction behind, with the turn of
                    // their state, from the heading that this turn leads East.
                    bool allowed = (junction == -1) == (heading == -1) && turn != -1;
                    if (HoldsJunctionIn(state)) {
                        allowed = junction == kTo && heading == Heading::East &&
                                  turn == TurnDirection::Right;
                    }
                    // This comes last so that the rule for crossing cars decides for them, even
                    // where HoldsJunctionIn() is true as well. For a right turn only heading North
                    // fits, since that turn leads East.
                    if (IsCrossingIn(state)) {
                        allowed = junction == kFrom && turn == TurnOfCrossingState(state) &&
                                  HeadingAfterTurn(heading, turn) == Heading::East;
                    }
                    json root = good;
                    SetCarOnTheCornerRoad(root, state, heading, junction, turn);
                    // Without the recount the counters would still describe the car as it was, and
                    // a hold that is allowed would be refused for them.
                    RecountJunctions(root);
                    WriteFile(File("car.velmora"), root.dump());
                    CWorld world;
                    try {
                        RestoreSnapshot(world, File("car.velmora"));
                    } catch (const FileError& error) {
                        EXPECT_FALSE(allowed) << error.what();
                        // The part naming car 3 must start right where the path ends, so a refusal
                        // for another car or for a junction counter does not pass.
                        EXPECT_EQ(std::string(error.what()).find(": car 3 "),
                                  File("car.velmora").string().size())
                            << error.what();
                        // A refused world is not stepped.
                        continue;
                    }
                    EXPECT_TRUE(allowed);
                    // Checking the total guards the rule above as well: 2 free states with 39 ways
                    // each and 6 other states with one way each give 84.
                    ++taken;
                    // A hold that was wrongly taken may break the world only when the car moves
                    // on, so the world is validated after each step.
                    for (int step = 0; step < 60; ++step) {
                        world.Step();
                        ASSERT_EQ(world.Validate(), "");
                    }
                }
            }
        }
    }
    // Free cars: 3 turns without a junction held, 3 x 3 junctions x 4
    // headings with one; one way of holding for each other state.
    EXPECT_EQ(taken, 2 * (3 + 36) + 6);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Broken, SnapshotRefusalTest, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora
