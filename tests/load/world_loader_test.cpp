/*
 * Checks LoadWorld against real files on disk. The fixture writes a complete test world before
 * each test; a test then loads it as it is, or first replaces, removes or resizes single files.
 * Successful loads are compared with the same TestCity and SpriteColour that produced the files,
 * failed ones by the exact text of the FileError. Together the failure cases pin down the load
 * order: list file, map, junction sprites, road graph, car sprites and last the fleet.
 */
#include <gtest/gtest.h>

#include "load/file_error.hpp"
#include "load/file_reader.hpp"
#include "load/world_loader.hpp"
#include "test_world.hpp"

namespace velmora {

namespace {

class WorldLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override { WriteTestWorld(Dir()); }
    const std::filesystem::path& Dir() const { return m_dir.Path(); }
    // The message of the FileError that loading the folder raises.
    std::string LoadFailure() {
        // Only a FileError is turned into text. Any other exception leaves the function and fails
        // the test, so a wrong exception type cannot pass for a refusal.
        try {
            LoadWorld(m_world, Dir());
        } catch (const FileError& error) {
            return error.what();
        }
        return "loaded";
    }

    TempDir m_dir;
    CWorld m_world;
};

TEST_F(WorldLoaderTest, LoadsMapRoadGraphAndInitialFleet) {
    LoadWorld(m_world, Dir());
    EXPECT_EQ(m_world.m_background.width, 3);
    EXPECT_EQ(m_world.m_background.height, 2);
    // Pixels come back top row first, although the file holds the bottom row first. Black becomes
    // 0, while other colours get 0xFF in the top byte: 0x102030 loads as 0xFF102030.
    EXPECT_EQ(
        m_world.m_background.pixels,
        (std::vector<uint32_t>{0xFF102030, 0, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFD0E0F0}));
    const std::vector<Junction> city = TestCity();
    ASSERT_EQ(m_world.m_junctions.size(), city.size());
    for (std::size_t i = 0; i < city.size(); ++i) {
        EXPECT_EQ(m_world.m_junctions[i].x, city[i].x);
        EXPECT_EQ(m_world.m_junctions[i].y, city[i].y);
        EXPECT_EQ(m_world.m_junctions[i].next, city[i].next);
        // The road graph file holds no kind, so this compares what the loader derived from the
        // neighbours with what the city builder set.
        EXPECT_EQ(m_world.m_junctions[i].kind, city[i].kind);
    }
    // One car starts at each of the nine junctions, in junction order. The size is asserted first
    // because the loop below indexes without a check.
    ASSERT_EQ(m_world.m_cars.size(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(m_world.m_cars[i].m_from, i);
        EXPECT_EQ(m_world.m_cars[i].m_distance, 60);
    }
}

TEST_F(WorldLoaderTest, FillsTheJunctionSpriteSlotsOfKinds023) {
    LoadWorld(m_world, Dir());
    struct Table {
        const std::array<Picture, 5>& pictures;
        const char* names[5];
    };
    // The position in each list is the junction kind: 0 takes the X files, 2 the "T w" files and 3
    // the "T s" files. An empty name means that the slot must stay empty, as for kinds 1 and 4.
    const Table tables[] = {
        {m_world.m_junctionSprites,
         {"Junc X bg.bmp", "", "Junc T w bg.bmp", "Junc T s bg.bmp", ""}},
        {m_world.m_redLightSprites,
         {"Junc X tl r.bmp", "", "Junc T w tl r.bmp", "Junc T s tl r.bmp", ""}},
        {m_world.m_greenLightSprites,
         {"Junc X tl g.bmp", "", "Junc T w tl g.bmp", "Junc T s tl g.bmp", ""}},
        {m_world.m_yellowLightSprites,
         {"Junc X tl y.bmp", "", "Junc T w tl y.bmp", "Junc T s tl y.bmp", ""}},
    };
    for (const Table& table : tables) {
        for (int kind = 0; kind < 5; ++kind) {
            const std::string name = table.names[kind];
            SCOPED_TRACE(name + " kind " + std::to_string(kind));
            if (name.empty()) {
                EXPECT_TRUE(table.pictures[kind].empty());
            } else {
                ASSERT_EQ(table.pictures[kind].pixels.size(), 4u);
                EXPECT_EQ(table.pictures[kind].pixels[0], 0xFF000000 | SpriteColour(name));
            }
        }
    }
}

TEST_F(WorldLoaderTest, FillsTwentyEightCarSpriteSlots) {
    LoadWorld(m_world, Dir());
    // Slots come in four blocks of nine: sn from 0, we from 9, ns from 18 and ew from 27. Within a
    // block "r" adds 3 and "l" adds 6, then "rr" adds 1 and "ll" adds 2. So "ew l ll" is 27 + 6 +
    // 2 = 35.
    const std::pair<const char*, int> files[] = {
        {"sn", 0},       {"sn r", 3},     {"sn l", 6},     {"sn rr", 1},    {"sn ll", 2},
        {"sn r rr", 4},  {"sn l ll", 8},  {"ew", 27},      {"ew r", 30},    {"ew l", 33},
        {"ew rr", 28},   {"ew ll", 29},   {"ew r rr", 31}, {"ew l ll", 35}, {"ns", 18},
        {"ns r", 21},    {"ns l", 24},    {"ns rr", 19},   {"ns ll", 20},   {"ns r rr", 22},
        {"ns l ll", 26}, {"we", 9},       {"we r", 12},    {"we l", 15},    {"we rr", 10},
        {"we ll", 11},   {"we r rr", 13}, {"we l ll", 17},
    };
    std::array<bool, 36> filled{};
    for (const auto& [parts, slot] : files) {
        const std::string name = std::string("Car1 ") + parts + ".bmp";
        SCOPED_TRACE(name);
        ASSERT_FALSE(m_world.m_carSprites[slot].empty());
        const uint32_t colour = 0xFF000000 | SpriteColour(name);
        EXPECT_EQ(m_world.m_carSprites[slot].pixels,
                  (std::vector<uint32_t>{colour, colour, 0, colour}));
        filled[slot] = true;
    }
    for (int slot = 0; slot < 36; ++slot) {
        // The first check catches a picture loaded into a slot that no file belongs to. The second
        // checks the table above: offsets 5 and 7, which would be "r ll" and "l rr", have no file,
        // leaving 4 × 7 = 28 slots.
        EXPECT_EQ(m_world.m_carSprites[slot].empty(), !filled[slot]) << "slot " << slot;
        EXPECT_EQ(filled[slot], slot % 9 != 5 && slot % 9 != 7) << "slot " << slot;
    }
}

TEST_F(WorldLoaderTest, ReadsTheListFileLikeAnyTextFile) {
    // World.txt still names Roads.txt, which is gone after this, so the load can succeed only
    // through List.txt. The new list also covers "\r\n" line ends, a space inside a name and a
    // surplus line.
    std::filesystem::rename(Dir() / "Roads.txt", Dir() / "Other roads.txt");
    WriteFile(Dir() / "List.txt", "Map.bmp\r\nOther roads.txt\r\nignored third line\r\n");
    LoadWorld(m_world, Dir(), "List.txt");
    EXPECT_EQ(m_world.m_junctions.size(), 9u);
}

TEST_F(WorldLoaderTest, AcceptsACityOfFewerThanNineJunctions) {
    // Junctions a and b name each other in opposite slots, 1 and 3. The fleet shrinks with the
    // city, to one car per junction, instead of expecting nine.
    WriteFile(Dir() / "Roads.txt", "2\na 0 0 # 1 # #\nb 10 10 # # # 0\n");
    LoadWorld(m_world, Dir());
    EXPECT_EQ(m_world.m_cars.size(), 2);
}

struct FailureCase {
    const char* name;
    std::vector<std::pair<const char*, std::string>> files; // empty content: removed
    const char* message;
};

// Each case breaks one or more files; the first of them in load order names
// the failure.
const FailureCase kFailures[] = {
    {"no list", {{"World.txt", ""}}, "World.txt: cannot open: No such file or directory"},
    {"empty list", {{"World.txt", "\n"}}, "World.txt: line 1: no file name"},
    {"one line", {{"World.txt", "Map.bmp\n"}}, "World.txt: line 2: no file name"},
    {"untrimmed name",
     {{"World.txt", "Map.bmp \nRoads.txt\n"}},
     "Map.bmp : cannot open: No such file or directory"},
    {"map before sprites",
     {{"Map.bmp", ""}, {"Junc X bg.bmp", ""}},
     "Map.bmp: cannot open: No such file or directory"},
    {"junction sprites before the graph",
     {{"Junc T w tl y.bmp", ""}, {"Roads.txt", ""}},
     "Junc T w tl y.bmp: cannot open: No such file or directory"},
    {"graph before car sprites",
     {{"Roads.txt", ""}, {"Car1 sn.bmp", ""}},
     "Roads.txt: cannot open: No such file or directory"},
    {"graph checked before car sprites",
     {{"Roads.txt", "1\na 0 0 # 3 # #\n"}, {"Car1 sn.bmp", ""}},
     "Roads.txt: line 2: neighbour 3 does not exist (1 junction)"},
    {"graph of zero junctions",
     {{"Roads.txt", "0\na 0 0 # # # #\n"}},
     "Roads.txt: line 1: no junctions: a city needs at least one"},
    {"short graph",
     {{"Roads.txt", "9\n0 320 96 4\n"}},
     "Roads.txt: line 2: expected 7 fields, found 4"},
    {"last car sprite",
     {{"Car1 we l ll.bmp", ""}},
     "Car1 we l ll.bmp: cannot open: No such file or directory"},
    {"broken sprite", {{"Car1 we.bmp", "BM"}}, "Car1 we.bmp: file ends after 2 of 54 header bytes"},
};

// Cases that break two files show which is read first, since only the earlier one may be named.
// The graph with neighbour 3 also shows that its content is checked before any car sprite is
// opened.
TEST_F(WorldLoaderTest, StopsAtTheFirstBrokenFileInLoadOrder) {
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        // Each case needs its own folder and world, because files removed for one case would
        // otherwise be missing in the next. The fixture's own pair is not used here.
        TempDir dir;
        WriteTestWorld(dir.Path());
        for (const auto& [file, content] : c.files) {
            if (content.empty()) {
                std::filesystem::remove(dir.Path() / file);
            } else {
                WriteFile(dir.Path() / file, content);
            }
        }
        CWorld world;
        try {
            LoadWorld(world, dir.Path());
            ADD_FAILURE() << "loaded";
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
        // The fleet comes last of all.
        EXPECT_TRUE(world.m_cars.empty());
    }
}

// Empty content in a FailureCase means that the file is removed, so a file that exists with zero
// bytes needs a test of its own.
TEST_F(WorldLoaderTest, RejectsAnEmptyRoadGraphFile) {
    WriteFile(Dir() / "Roads.txt", "");
    EXPECT_EQ(LoadFailure(), "Roads.txt: line 1: no junctions: a city needs at least one");
}

TEST_F(WorldLoaderTest, NamesAFolderThatStandsWhereAFileShould) {
    // The file has to go first, as a folder cannot be created under a name in use. On some systems
    // a folder opens like a file and fails only when read, hence the separate message.
    std::filesystem::remove(Dir() / "Map.bmp");
    std::filesystem::create_directory(Dir() / "Map.bmp");
    EXPECT_EQ(LoadFailure(), "Map.bmp: cannot open: it is a folder");
}

} // namespace

// Files far larger than what they hold for the world: each is refused, or
// read only as far as its header needs, before memory or time run out. The
// files are sparse, so they take no disk space.
TEST_F(WorldLoaderTest, ReadsNoMoreOfAFileThanItsHeaderNeeds) {
    constexpr uint64_t kTwoGiB = uint64_t{2} << 30;
    // The wide map has a consistent header: 536,870,912 × 3 = 1,610,612,736 bytes with no padding,
    // and the file is 54 bytes longer. Only the width is left to refuse. Its rawRows of one byte
    // spares BmpBytes from building those rows in memory, and resize_file supplies the length.
    const struct {
        const char* name;
        const char* file;
        std::string start; // the first bytes, the rest is zeros
        uint64_t size;
        const char* message; // empty: loads
    } cases[] = {
        {"junk map", "Map.bmp", "junk", kTwoGiB, "Map.bmp: not a BMP file (no \"BM\" signature)"},
        {"map with trailing bytes", "Map.bmp", BmpBytes({.pixels = {0x010203}}), kTwoGiB, ""},
        {"map too wide to draw", "Map.bmp",
         BmpBytes(
             {.width = 536'870'912, .height = 1, .pixelDataSize = 1'610'612'736, .rawRows = "x"}),
         54 + 1'610'612'736,
         "Map.bmp: width 536,870,912 is too large: rows of more than 536,870,911 pixels do "
         "not fit"},
        {"road graph beyond the limit", "Roads.txt", "9\n", kMaxTextFileBytes + 1,
         "Roads.txt: is 1,073,741,825 bytes long, more than the 1,073,741,824 that a text file "
         "may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing the whole world again puts back the small file that the previous case had
        // replaced and enlarged.
        WriteTestWorld(Dir());
        WriteFile(Dir() / c.file, c.start);
        // Growing the file comes after writing it, since WriteFile would cut it back to the length
        // of its content. The added bytes read as zeros.
        std::filesystem::resize_file(Dir() / c.file, c.size);
        EXPECT_EQ(LoadFailure(), *c.message != '\0' ? c.message : "loaded");
    }
}
} // namespace velmora
