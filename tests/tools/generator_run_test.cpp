#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "load/world_loader.hpp"
#include "scratch_directory.hpp"

namespace velmora::worldgen {

namespace fs = std::filesystem;

namespace {

int RunGenerator(const std::string& arguments) {
    const std::string command =
        std::string("\"") + VELMORA_WORLDGEN + "\" " + arguments + " > /dev/null 2>&1";
    return std::system(command.c_str());
}

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(GeneratorRun, SameArgumentsGiveTheSameFiles) {
    const fs::path a = ScratchDirectory("same-a");
    const fs::path b = ScratchDirectory("same-b");
    for (const fs::path& dir : {a, b}) {
        ASSERT_EQ(RunGenerator("--columns 4 --rows 3 --seed 7 --out " + Quoted(dir / "world") +
                               " --art " + Quoted(dir / "art")),
                  0);
    }
    for (const char* part : {"world", "art"}) {
        const auto first = Contents(a / part);
        EXPECT_EQ(first.size(), std::string(part) == "world" ? 43u : 5u);
        EXPECT_TRUE(first == Contents(b / part)) << part;
    }
}

TEST(GeneratorRun, SeedChangesTheSceneryButNotTheRoads) {
    const fs::path a = ScratchDirectory("seed-a");
    const fs::path b = ScratchDirectory("seed-b");
    ASSERT_EQ(RunGenerator("--columns 4 --rows 3 --seed 1 --out " + Quoted(a)), 0);
    ASSERT_EQ(RunGenerator("--columns 4 --rows 3 --seed 2 --out " + Quoted(b)), 0);
    const auto first = Contents(a);
    const auto second = Contents(b);
    EXPECT_EQ(first.at("Roads.txt"), second.at("Roads.txt"));
    EXPECT_NE(first.at("Map.bmp"), second.at("Map.bmp"));
}

// A benchmark city's world: no painted map, only a small plain tile, so that
// cities of any size are written and loaded in moments.
TEST(GeneratorRun, GraphOnlyWorldLoads) {
    const fs::path dir = ScratchDirectory("graph-only");
    ASSERT_EQ(RunGenerator("--columns 12 --rows 9 --graph-only --out " + Quoted(dir)), 0);
    CWorld world;
    ASSERT_NO_THROW(LoadWorld(world, dir));
    EXPECT_EQ(world.m_junctions.size(), 12u * 9 - 1);
    const Picture& map = world.m_background;
    EXPECT_EQ(map.width, 64);
    EXPECT_EQ(map.height, 64);
    EXPECT_TRUE(std::all_of(map.pixels.begin(), map.pixels.end(),
                            [&](uint32_t p) { return p == map.pixels.front(); }));
}

// A road graph of the user's own, painted with its roads at their angles
// and its plates in the map.
TEST(GeneratorRun, PaintsTheRoadGraphOfAFile) {
    const fs::path dir = ScratchDirectory("roads");
    std::ofstream(dir / "Roads.txt") << "4\na 300 200 # 1 2 #\nb 520 260 # # 3 0\n"
                                        "c 180 430 0 3 # #\nd 430 520 1 # # 2\n";
    ASSERT_EQ(
        RunGenerator("--roads " + Quoted(dir / "Roads.txt") + " --out " + Quoted(dir / "world")),
        0);
    CWorld world;
    ASSERT_NO_THROW(LoadWorld(world, dir / "world"));
    ASSERT_EQ(world.m_junctions.size(), 4u);
    EXPECT_EQ(world.m_junctions[3].next, (std::array<int32_t, 4>{1, -1, -1, 2}));
    EXPECT_EQ(world.m_background.width, 520 + 120);
    const Picture& plate = world.m_junctionSprites[0];
    EXPECT_TRUE(std::all_of(plate.pixels.begin(), plate.pixels.end(),
                            [](uint32_t p) { return p >> 24 == 0; }));
    // A graph the loader would refuse is refused, naming the file and line.
    std::ofstream(dir / "Bad.txt") << "2\na 300 200 # 1 # #\nb 100 100 # # # #\n";
    const int status =
        RunGenerator("--roads " + Quoted(dir / "Bad.txt") + " --out " + Quoted(dir / "bad"));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_FALSE(fs::exists(dir / "bad"));
}

TEST(GeneratorRun, RefusesBadArguments) {
    const fs::path refused = ScratchDirectory("refused");
    const std::string out = " --out " + Quoted(refused);
    const std::string art = " --art " + Quoted(refused);
    // A value that looks like an option is a forgotten value, and an empty
    // one is no folder; either would otherwise make a folder of that name.
    for (const std::string& arguments :
         {std::string(), "--columns" + out, "--columns x" + out, "--rows 3 --frobnicate" + out,
          "--columns 3 --rows 2" + out, "--columns 200 --rows 200" + out, "--columns -3" + out,
          "--out --graph-only" + art, "--out=" + art, "--out ''" + art, "--graph-only=yes" + out,
          "--seed" + out, "stray" + out, "--roads Roads.txt --columns 4" + out}) {
        SCOPED_TRACE(arguments);
        const int status = RunGenerator(arguments);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
        EXPECT_TRUE(fs::is_empty(refused));
    }
}

// Joined to its option, a value may start with a dash.
TEST(GeneratorRun, TakesAJoinedValueThatLooksLikeAnOption) {
    const fs::path dir = ScratchDirectory("joined");
    const std::string command = "cd " + Quoted(dir) + " && \"" + VELMORA_WORLDGEN +
                                "\" --icons=--graph-only > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::is_regular_file(dir / "--graph-only" / "48x48" / "apps" / "velmora.png"));
}

// The files under `dir`, by their path in it, with their content.
std::map<std::string, std::string> Tree(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), dir).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

// A write that fails half-way, to a full disk say, leaves the target folder
// as it was: no half-written world, art or icon tree, and no temporary folder
// beside it. A file size limit stands in for the full disk; the map picture
// and the largest icons are far above it.
TEST(GeneratorRun, AFailedWriteLeavesTheTargetAsItWas) {
    const fs::path dir = ScratchDirectory("failed");
    fs::create_directories(dir / "old");
    std::ofstream(dir / "old" / "World.txt") << "old\n";
    fs::create_directories(dir / "old-icons" / "48x48" / "apps");
    std::ofstream(dir / "old-icons" / "48x48" / "apps" / "velmora.png") << "old icon";
    const std::map<std::string, std::string> before = Tree(dir);
    const std::pair<const char*, const char*> cases[] = {
        {"old", "--out"},     {"new", "--out"},         {"art", "--art"},
        {"icons", "--icons"}, {"old-icons", "--icons"},
    };
    for (const auto& [target, option] : cases) {
        SCOPED_TRACE(target);
        const std::string command = "trap '' XFSZ; ulimit -f 8; \"" +
                                    std::string(VELMORA_WORLDGEN) + "\" " + option + " " +
                                    Quoted(dir / target) + " > /dev/null 2>&1";
        EXPECT_NE(std::system(command.c_str()), 0);
        EXPECT_EQ(Tree(dir), before);
    }
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"old", "old-icons"}));
}

// Icons written into an existing tree replace their namesakes and keep the
// tree's other files.
TEST(GeneratorRun, IconsMergeIntoAnExistingTree) {
    const fs::path dir = ScratchDirectory("icons");
    fs::create_directories(dir / "48x48" / "apps");
    std::ofstream(dir / "48x48" / "apps" / "velmora.png") << "old icon";
    std::ofstream(dir / "48x48" / "apps" / "other.png") << "other";
    ASSERT_EQ(RunGenerator("--icons " + Quoted(dir)), 0);
    const std::map<std::string, std::string> tree = Tree(dir);
    EXPECT_EQ(tree.size(), 8u);
    EXPECT_EQ(tree.at("48x48/apps/other.png"), "other");
    EXPECT_NE(tree.at("48x48/apps/velmora.png"), "old icon");
    EXPECT_TRUE(tree.contains("256x256/apps/velmora.png"));
}

} // namespace

} // namespace velmora::worldgen
