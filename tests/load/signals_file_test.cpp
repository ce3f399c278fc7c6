/*
 * Checks that the JSON text of a signals file becomes one SignalSettings per junction, that the
 * text written from such a list reads back equal, and that bad input is refused with a message
 * naming the entry. The first three tests work on text alone, against the junctions of TestCity().
 * The last two write Signals.json into a temporary world folder, load a world from it, and carry
 * the controllers on through a snapshot.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "load/file_error.hpp"
#include "load/signals_file.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "test_world.hpp"

namespace velmora {
namespace {

// In the test city the corners (0, 2, 6, 8) have no light; 4 is four-way.
constexpr int kCorner = 0;
constexpr int kCentre = 4;

std::vector<SignalSettings> Parse(const std::string& text) {
    // The name given here is what the expected messages begin with; the text itself comes straight
    // from the test.
    return ParseSignals(text, "Signals.json", TestCity());
}

// The message that refuses `text`, empty when it is taken.
std::string Refusal(const std::string& text) {
    try {
        Parse(text);
    } catch (const FileError& error) {
        // Only a FileError counts as a refusal. Another exception leaves the helper and fails the
        // test that called it.
        return error.what();
    }
    return {};
}

} // namespace

TEST(SignalsFile, AllGivesEveryLightAControllerAndJunctionsOverrideIt) {
    const std::vector<SignalSettings> settings =
        Parse(R"({"all": {"controller": "actuated", "gap": 7},
                  "junctions": [{"junction": 4, "controller": "fixed", "green_east_west": 12}]})");
    // The lines below index the list, so a wrong size has to end the test here.
    ASSERT_EQ(settings.size(), 9u);
    // The corner keeps the cycle although "all" names another controller, because a junction
    // without a light takes none.
    EXPECT_EQ(settings[kCorner].kind, SignalKind::kCycle);
    EXPECT_EQ(settings[1].kind, SignalKind::kActuated);
    EXPECT_EQ(settings[1].gap, 7);
    // A setting that the entry leaves out keeps the default of SignalSettings.
    EXPECT_EQ(settings[1].minGreen, SignalSettings{}.minGreen);
    EXPECT_EQ(settings[kCentre].kind, SignalKind::kFixed);
    // Only the third number comes from the text (green_east_west 12); 30, 5 and 5 are the defaults
    // of the phases that it does not name.
    EXPECT_EQ(settings[kCentre].phaseSteps, (std::array<int32_t, 4>{30, 5, 12, 5}));
    EXPECT_EQ(Parse("{}"), std::vector<SignalSettings>(9));
}

TEST(SignalsFile, TheWrittenTextReadsBack) {
    std::vector<SignalSettings> settings(9);
    settings[1].kind = SignalKind::kNone;
    settings[3].kind = SignalKind::kMaxPressure;
    settings[3].minGreen = 4;
    settings[kCentre].kind = SignalKind::kFixed;
    settings[kCentre].phaseSteps = {9, 2, 8, 3};
    settings[5].kind = SignalKind::kManual;
    const std::string text = SignalsText(settings, TestCity());
    // "yellow" is written with its default 5 although the test never set it, so the text does not
    // depend on the reader's defaults for this controller.
    EXPECT_NE(text.find(R"({"junction":3,"controller":"max-pressure","min_green":4,"yellow":5})"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("\"junction\":0"), std::string::npos) << "a corner has no light";
    // The corners are not in the text, so they come back as default settings. The lists are equal
    // only because the test left the corners at their defaults.
    EXPECT_EQ(Parse(text), settings);
}

TEST(SignalsFile, RefusesWhatItCannotRunNamingTheEntry) {
    // Each row holds a text and a part of the message that must refuse it. Some rows leave out the
    // file name, so the message is searched for and not compared whole.
    const std::pair<const char*, const char*> cases[] = {
        {"{", "Signals.json: parse error at line 1, column 2"},
        {"[]", "Signals.json: expected an object"},
        {R"({"al": {}})", "Signals.json: unknown key \"al\""},
        {R"({"all": {"controller": "smart"}})",
         "Signals.json: all.controller: unknown controller \"smart\"; the controllers are cycle, "
         "fixed, actuated, max-pressure, none, manual"},
        {R"({"all": {"gap": 3}})", "Signals.json: all: \"controller\" is missing"},
        {R"({"all": {"controller": "actuated", "min_gren": 3}})",
         "Signals.json: all: unknown key \"min_gren\" for the actuated controller (it takes "
         "min_green, max_green, gap, yellow)"},
        {R"({"all": {"controller": "none", "gap": 3}})",
         "unknown key \"gap\" for the none controller (it takes no settings)"},
        {R"({"junctions": [{"junction": 0, "controller": "none"}]})",
         "Signals.json: junctions[0]: junction 0 has no traffic light, so it takes no controller"},
        {R"({"junctions": [{"junction": 9, "controller": "none"}]})",
         "Signals.json: junctions[0].junction: 9 is outside 0..8"},
        {R"({"junctions": [{"junction": 4, "controller": "none"},
                           {"junction": 4, "controller": "cycle"}]})",
         "Signals.json: junctions[1] (junction 4): the junction is named twice"},
        {R"({"junctions": [{"junction": 4, "controller": "max-pressure", "min_green": 0}]})",
         "Signals.json: junctions[0] (junction 4).min_green: 0 is outside 1..1000000"},
        {R"({"junctions": [{"junction": 4, "controller": "fixed", "yellow_east_west": 2.5}]})",
         "junctions[0] (junction 4).yellow_east_west: expected a whole number, found 2.5"},
        {R"({"all": {"controller": "actuated", "gap": "3"}})",
         "all.gap: expected a whole number, found \"3\""},
        {R"({"all": {"controller": "actuated", "min_green": 20, "max_green": 10}})",
         "Signals.json: all: the longest green (10) is shorter than the shortest (20)"},
        {R"({"all": {"controller": "fixed", "controller": "none"}})",
         "Signals.json: \"controller\" is given twice in one object"},
        {R"({"junctions": {"junction": 4}})", "Signals.json: junctions: expected a list"},
    };
    for (const auto& [text, message] : cases) {
        const std::string refusal = Refusal(text);
        // A text that was taken gives an empty refusal, in which no message is found, so the row
        // fails as well.
        EXPECT_NE(refusal.find(message), std::string::npos) << text << "\n" << refusal;
    }
}

TEST(SignalsFile, AWorldTakesTheFileBesideItsList) {
    TempDir dir;
    WriteTestWorld(dir.Path());
    WriteFile(dir.Path() / "Signals.json", R"({"all": {"controller": "none"}})");
    CWorld world;
    LoadWorld(world, dir.Path());
    EXPECT_EQ(world.Signals().KindAt(kCentre), SignalKind::kNone);
    EXPECT_EQ(world.m_junctions[kCentre].phase, kDarkPhase);
    // "all" skips the corner when a world is loaded too, and Validate() then accepts dark and
    // cycling junctions side by side.
    EXPECT_EQ(world.Signals().KindAt(kCorner), SignalKind::kCycle);
    EXPECT_EQ(world.Validate(), "");

    WriteFile(dir.Path() / "Signals.json", R"({"all": {"controller": "nope"}})");
    CWorld broken;
    try {
        LoadWorldAt(broken, dir.Path());
        FAIL() << "a broken signals file was taken";
    } catch (const FileError& error) {
        // The error carries the path of the signals file, not that of the folder or of the world
        // list that led to it.
        EXPECT_EQ(error.File(), (dir.Path() / "Signals.json").string());
    }
}

TEST(SignalsFile, ASnapshotKeepsTheControllersWithTheirClocks) {
    TempDir dir;
    WriteTestWorld(dir.Path());
    WriteFile(dir.Path() / "Signals.json",
              R"({"all": {"controller": "actuated", "min_green": 3, "gap": 2},
                  "junctions": [{"junction": 4, "controller": "max-pressure"},
                                {"junction": 1, "controller": "none"}]})");
    CWorld world;
    LoadWorld(world, dir.Path());
    // The steps move the controllers' clocks away from their starting values, so that a snapshot
    // which lost them would show below.
    for (int step = 0; step < 137; ++step) {
        world.Step();
    }
    const std::string text = SnapshotText(world);
    // Controllers other than the cycle raise the version to 4.
    EXPECT_EQ(nlohmann::json::parse(text)["version"], 4);
    TempDir files;
    WriteFile(files.Path() / "city.velmora", text);
    // The snapshot's controllers count, not those of the folder's file now.
    WriteFile(dir.Path() / "Signals.json", "{}");
    CWorld restored;
    RestoreSnapshot(restored, files.Path() / "city.velmora");
    EXPECT_EQ(restored.Signals().List(), world.Signals().List());
    for (int step = 0; step < 300; ++step) {
        world.Step();
        restored.Step();
    }
    // Equal lists do not prove equal clocks. A clock restored wrongly would change a light at
    // another step, and 300 more steps give that time to show in the text.
    EXPECT_EQ(SnapshotText(restored), SnapshotText(world));

    // A snapshot of lights that all cycle is one that every reader takes,
    // and restoring it puts the cycle back wherever the folder says otherwise.
    CWorld cycling;
    // The folder's file is "{}" by now, so this world has nothing but cycling lights.
    LoadWorld(cycling, dir.Path());
    const std::string plain = SnapshotText(cycling);
    EXPECT_EQ(nlohmann::json::parse(plain)["version"], 1);
    WriteFile(files.Path() / "plain.velmora", plain);
    WriteFile(dir.Path() / "Signals.json", R"({"all": {"controller": "none"}})");
    CWorld back;
    RestoreSnapshot(back, files.Path() / "plain.velmora");
    // The folder turns every light off by now, so a restore that kept the folder's controllers
    // would fail here.
    EXPECT_TRUE(back.Signals().AllCycle());
    EXPECT_EQ(SnapshotText(back), plain);
}

} // namespace velmora
