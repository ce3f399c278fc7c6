/*
 * Writes world folders into scratch directories and checks what ends up on disk, either by loading
 * the folder into a CWorld or by reading its files with Contents. One group of tests looks at good
 * descriptions, including files the caller adds through a callback. The parameterised suite spoils
 * a valid city in one way per case and compares the whole text of the exception. The last test
 * makes the write fail with CFileSizeLimit, which changes the limits of the process while it
 * lives, and expects the old folder untouched.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>

#include "load/junction_sprites.hpp"
#include "load/world_loader.hpp"
#include "paint/world_folder.hpp"
#include "paint_fixture.hpp"
#include "scratch_directory.hpp"

namespace velmora::paint {

namespace fs = std::filesystem;

namespace {

// The files are read in binary and keyed by their bare name, so two folders can be compared byte
// for byte whatever order the directory lists them in. Subfolders are not descended into.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The top byte is alpha. all_of holds for an empty range, so without the first test a picture that
// was not loaded would count as transparent.
bool Transparent(const Picture& picture) {
    return !picture.empty() && std::all_of(picture.pixels.begin(), picture.pixels.end(),
                                           [](uint32_t p) { return (p >> 24) == 0; });
}

// The plates are in the map: the junction pictures drawn over it show
// nothing, the lights do.
TEST(WorldFolder, JunctionPicturesAreTransparentButTheLightsAreNot) {
    const fs::path dir = ScratchDirectory("odd-town");
    WriteWorldFolder(OddTown(4, 3), dir);
    CWorld world;
    ASSERT_NO_THROW(LoadWorldAt(world, dir));
    for (int kind : {0, 2, 3}) {
        EXPECT_TRUE(Transparent(world.m_junctionSprites[kind])) << kind;
        EXPECT_FALSE(Transparent(world.m_greenLightSprites[kind])) << kind;
    }
}

TEST(WorldFolder, GraphOnlyWritesAPlainTileOfGround) {
    const fs::path dir = ScratchDirectory("graph-only");
    WriteWorldFolder(OddTown(3, 3), dir, MapPicture::GraphOnly);
    CWorld world;
    ASSERT_NO_THROW(LoadWorldAt(world, dir));
    EXPECT_EQ(world.m_background.width, 64);
    EXPECT_EQ(world.m_junctions.size(), 9u);
}

TEST(WorldFolder, LabelsTheRoadGraphsLines) {
    const fs::path dir = ScratchDirectory("labels");
    CityDescription city = CityOf({{100, 100}, {300, 160}}, {{0, 1}});
    city.junctions[0].label = "gate";
    WriteWorldFolder(city, dir, MapPicture::GraphOnly);
    // The first line is the number of junctions. Each further line holds a label, x, y and the
    // neighbours to the North, East, South and West, with # for none. Junction 1 lies East of
    // junction 0, so the first has 1 in its second slot and the other has 0 in its fourth; without
    // a label a junction goes by its number.
    EXPECT_EQ(Contents(dir).at("Roads.txt"), "2\ngate 100 100 # 1 # #\n1 300 160 # # # 0\n");
}

// A caller's own files go into the same staged write: they appear with the
// world, and when one fails nothing of the world appears either.
TEST(WorldFolder, TheCallersFilesTakeTheirPlaceWithTheWorld) {
    const fs::path dir = ScratchDirectory("more-files");
    const CityDescription town = OddTown(3, 3);
    WriteWorldFolder(town, dir / "world", MapPicture::GraphOnly,
                     [](const fs::path& files) { std::ofstream(files / "Report.json") << "{}\n"; });
    EXPECT_EQ(Contents(dir / "world").at("Report.json"), "{}\n");
    // The count includes the caller's own Report.json.
    EXPECT_EQ(Contents(dir / "world").size(), 44u);
    EXPECT_THROW(WriteWorldFolder(town, dir / "failed", MapPicture::GraphOnly,
                                  [](const fs::path& files) {
                                      throw std::runtime_error((files / "Report.json").string() +
                                                               ": write failed");
                                  }),
                 std::runtime_error);
    EXPECT_FALSE(fs::exists(dir / "failed"));
}

struct RefusedCase {
    const char* name;
    // Changes the valid city of the test in place, just before it is written.
    std::function<void(CityDescription&)> spoil;
    const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedDescription : public testing::TestWithParam<RefusedCase> {};

// Nothing is written for a description that is no road graph, and the
// reason names what is wrong.
TEST_P(RefusedDescription, IsRefusedWithItsReason) {
    // The scratch directory exists but `world` inside it does not, so finding it afterwards would
    // mean that something was written.
    const fs::path dir = ScratchDirectory("refused") / "world";
    // The valid city has junctions 0 to 2 and roads 0 and 1. A road that a case adds is therefore
    // road 2 in the message, and an added junction is junction 3.
    CityDescription city = CityOf({{100, 100}, {300, 160}, {260, 300}}, {{0, 1}, {1, 2}});
    GetParam().spoil(city);
    try {
        WriteWorldFolder(city, dir);
        // FAIL returns from the test, so an accepted description is reported once, without the
        // check below.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
    EXPECT_FALSE(fs::exists(dir));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDescription,
    testing::Values(
        RefusedCase{"NoJunctions", [](CityDescription& c) { c = CityDescription{}; },
                    "a city needs at least one junction"},
        RefusedCase{"MissingJunction",
                    [](CityDescription& c) {
                        c.roads.push_back({2, 7});
                    },
                    "road 2 ends at junction 7, which does not exist (3 junctions)"},
        RefusedCase{"ToItself",
                    [](CityDescription& c) {
                        c.roads.push_back({2, 2});
                    },
                    "road 2 joins junction 2 to itself"},
        RefusedCase{"SamePoint",
                    [](CityDescription& c) {
                        c.junctions.push_back({260, 300, {}});
                        c.roads.push_back({2, 3});
                    },
                    "road 2 from junction 2 to junction 3: both lie at (260, 300)"},
        RefusedCase{"AlongAnAxis",
                    [](CityDescription& c) {
                        // Junction 0 is at (100, 100), so the new road has the same x at both ends
                        // and runs straight down.
                        c.junctions.push_back({100, 400, {}});
                        c.roads.push_back({0, 3});
                    },
                    "road 2 from junction 0 to junction 3 runs exactly along a screen axis, "
                    "where its two directions would not be opposite headings"},
        RefusedCase{"HeadingTaken",
                    [](CityDescription& c) {
                        // Seen from junction 0 this lies 400 right and 100 down, the road to
                        // junction 1 goes 200 right and 60 down, and both count as East.
                        c.junctions.push_back({500, 200, {}});
                        c.roads.push_back({0, 3});
                    },
                    "road 2 from junction 0 to junction 3 leaves to the East, where junction 0 "
                    "already has a road (to junction 1): one road per heading"},
        RefusedCase{"TwiceTheSameRoad",
                    [](CityDescription& c) {
                        c.roads.push_back({1, 0});
                    },
                    "road 2 from junction 1 to junction 0 leaves to the West, where junction 1 "
                    "already has a road (to junction 0): one road per heading"},
        RefusedCase{"FarAway", [](CityDescription& c) { c.junctions[2].x = 3000000; },
                    "junction 2 at (3000000, 300) lies beyond the loader's limit of 1000000 "
                    "pixels"},
        RefusedCase{"SpaceInLabel", [](CityDescription& c) { c.junctions[1].label = "main st"; },
                    "junction 1's label \"main st\" holds a space or a line break, which would "
                    "split its line"},
        RefusedCase{"FlatBuilding",
                    [](CityDescription& c) {
                        c.buildings.push_back({{{1, 1}, {9, 9}}, 2, 0});
                    },
                    "building 0 has 2 corners; an outline needs at least three"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The process may write files of at most `bytes` while it lives: a full
// disk, for the length of a test.
class CFileSizeLimit {
  public:
    // The limit and the signal handler belong to the whole process, so writes on other threads are
    // held to it too, and nested objects must end in reverse order.
    explicit CFileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default SIGXFSZ ends the process. Ignored, it lets the write that crosses the limit
        // fail with an error, which is what the test needs. It has to be set before the limit
        // drops.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit moves; the hard one stays, so an ordinary process may raise the soft
        // limit again afterwards.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit() {
        // The limit goes back first, so that no write can meet it once the old handler is in place
        // again.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

  private:
    rlimit m_saved{};
    void (*m_handler)(int);
};

// A write that fails half-way leaves the folder as it was, and nothing
// beside it.
TEST(WorldFolder, AFailedWriteLeavesTheTargetIntact) {
    const fs::path parent = ScratchDirectory("failed");
    const fs::path dir = parent / "world";
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the old file is complete on disk
    // before the limit applies.
    std::ofstream(dir / "World.txt") << "old\n";
    {
        const CFileSizeLimit fullDisk(8192);
        EXPECT_THROW(WriteWorldFolder(OddTown(3, 2), dir), std::runtime_error);
    }
    EXPECT_EQ(Contents(dir), (std::map<std::string, std::string>{{"World.txt", "old\n"}}));
    // The one entry is `world` itself; a staging folder left behind would make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(parent), fs::directory_iterator()), 1);
}

} // namespace

} // namespace velmora::paint
