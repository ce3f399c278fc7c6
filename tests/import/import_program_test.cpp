// velmora-import as a user runs it: the world folder it writes loads in the
// loader and the runner, twice the same, and a failed import leaves the
// target as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sys/wait.h>

#include "import_fixture.hpp"
#include "load/world_loader.hpp"

namespace velmora::osm::test {

namespace {

namespace fs = std::filesystem;

// The command goes through a shell, where the quotes keep a path with spaces as one argument.
std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// Runs a program with `arguments`; its output and errors go to `log`.
int RunProgram(const char* program, const std::string& arguments, const fs::path& log) {
    // The order of the redirections matters: output goes to the log first, then errors follow it
    // there. Each run replaces the log's earlier contents.
    const std::string command = Quoted(program) + " " + arguments + " > " + Quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself. The -1 for an abnormal end
    // cannot be confused with an exit code, which lies between 0 and 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps every byte as it is on disk. A file that cannot be opened reads as an empty
// text, so a missing file shows up in the caller's comparison.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> Contents(const fs::path& dir) {
    // Sorted by file name, so two folders compare equal whatever order the directory lists its
    // entries in.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] = Read(entry.path());
    }
    return files;
}

TEST(ImportProgram, ImportingTwiceGivesIdenticalFolders) {
    const fs::path dir = ScratchFolder("twice");
    for (const char* out : {"a", "b"}) {
        ASSERT_EQ(RunProgram(VELMORA_IMPORT_PROGRAM,
                             Quoted(DataFile("neighbourhood.osm")) + " --out " + Quoted(dir / out),
                             dir / "log.txt"),
                  0)
            << Read(dir / "log.txt");
    }
    const auto first = Contents(dir / "a");
    // World, Map, Roads, sprites, the marked signals, controllers, report, credit
    EXPECT_EQ(first.size(), 3u + 40 + 4);
    // Compared as a plain condition, so a mismatch does not print the contents of both folders,
    // pictures included.
    EXPECT_TRUE(first == Contents(dir / "b"));
    EXPECT_EQ(first.at("ATTRIBUTION.txt").rfind("\xC2\xA9 OpenStreetMap contributors, ODbL\n", 0),
              0u);
}

// The size of a 24-bit BMP picture and how many of its pixels show each
// colour (0xRRGGBB).
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::map<uint32_t, int64_t> colours;
};

int32_t Int32At(const std::string& bytes, std::size_t at) {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        // Builds the number from its highest byte down, as BMP stores the lowest first: the bytes
        // 40 00 00 00 (hex) give 64. The cast to unsigned char stops bytes from 0x80 up being
        // extended as negative numbers, and at() throws if the file is too short.
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    }
    return static_cast<int32_t>(value);
}

Picture ReadBmp(const fs::path& file) {
    const std::string bytes = Read(file);
    // The BMP header holds the width at byte 18, the height at byte 22 and the start of the pixels
    // at byte 10.
    Picture picture{Int32At(bytes, 18), Int32At(bytes, 22), {}};
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16,
    // while a width of 64 needs 192 and takes no padding.
    const std::size_t stride = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
    const auto pixels = static_cast<std::size_t>(Int32At(bytes, 10));
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            const std::size_t at = pixels + y * stride + x * 3;
            const auto byte = [&](int i) { return static_cast<unsigned char>(bytes.at(at + i)); };
            // A pixel is stored as blue, green, red, so the bytes 68 60 5c (hex) count towards
            // 0x5c6068. The order of the rows does not matter to a count.
            ++picture.colours[uint32_t(byte(2)) << 16 | uint32_t(byte(1)) << 8 | byte(0)];
        }
    }
    return picture;
}

int32_t ReportNumber(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\": ");
    EXPECT_NE(at, std::string::npos) << key;
    // Skips the key, its two quotes, the colon and the space: 8 + 4 = 12 characters for mapWidth.
    // A missing key fails the test and yields 0 instead of throwing.
    return at == std::string::npos ? 0 : std::stoi(json.substr(at + key.size() + 4));
}

// The map shows the city as OpenStreetMap has it: the streets, the park and
// the wood as ground of their kinds, on a map as large as the report says.
TEST(ImportProgram, TheMapShowsTheStreetsAndTheGround) {
    const fs::path dir = ScratchFolder("map");
    ASSERT_EQ(RunProgram(VELMORA_IMPORT_PROGRAM,
                         Quoted(DataFile("map_features.osm")) + " --out " + Quoted(dir / "world"),
                         dir / "log.txt"),
              0)
        << Read(dir / "log.txt");
    const std::string report = Read(dir / "world" / "ImportReport.json");
    const Picture map = ReadBmp(dir / "world" / "Map.bmp");
    EXPECT_EQ(map.width, ReportNumber(report, "mapWidth"));
    EXPECT_EQ(map.height, ReportNumber(report, "mapHeight"));
    // Counts pixels of exactly this colour; one that does not occur gives 0, without adding an
    // entry to the constant picture.
    const auto shown = [&](uint32_t colour) {
        const auto found = map.colours.find(colour);
        return found == map.colours.end() ? 0 : found->second;
    };
    EXPECT_GT(shown(0x5c6068), 10000); // asphalt
    EXPECT_GT(shown(0x7ca660), 10000); // park
    EXPECT_GT(shown(0x7a9c5c), 10000); // the wood's floor
}

// The map leaves out a building that a street crosses there, and the
// report says which; a map too large to paint says that it shows the streets
// alone.
TEST(ImportProgram, TheReportSaysWhatTheMapLeavesOut) {
    const fs::path dir = ScratchFolder("left-out");
    std::string osm = Read(DataFile("map_features.osm"));
    // Adds a building around the files' origin, latitude 52 and longitude 13, just before the
    // closing tag. Its corners lie 0.0001 degrees to each side, which makes it about 22 m by 14 m,
    // and node 40 is repeated at the end to close the outline.
    osm.insert(osm.rfind("</osm>"), R"(  <node id="40" lat="51.9999" lon="12.9999"/>
  <node id="41" lat="51.9999" lon="13.0001"/>
  <node id="42" lat="52.0001" lon="13.0001"/>
  <node id="43" lat="52.0001" lon="12.9999"/>
  <way id="300">
    <nd ref="40"/><nd ref="41"/><nd ref="42"/><nd ref="43"/><nd ref="40"/>
    <tag k="building" v="yes"/>
  </way>
)");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the importer opens it.
    std::ofstream(dir / "crossing.osm", std::ios::binary) << osm;
    ASSERT_EQ(RunProgram(VELMORA_IMPORT_PROGRAM,
                         Quoted(dir / "crossing.osm") + " --out " + Quoted(dir / "world"),
                         dir / "log.txt"),
              0)
        << Read(dir / "log.txt");
    EXPECT_NE(Read(dir / "log.txt")
                  .find("building-on-street: 1 building where the map draws a street, left off "
                        "the map: way 300\n"),
              std::string::npos)
        << Read(dir / "log.txt");
    EXPECT_NE(Read(dir / "world" / "ImportReport.json").find("\"building-on-street\""),
              std::string::npos);

    ASSERT_EQ(
        RunProgram(VELMORA_IMPORT_PROGRAM,
                   Quoted(dir / "crossing.osm") + " --scale 40 --out " + Quoted(dir / "large"),
                   dir / "large.txt"),
        0)
        << Read(dir / "large.txt");
    // Matches the start of the message alone, since the size that follows depends on the input and
    // the scale.
    EXPECT_NE(Read(dir / "large.txt").find("map-graph-only: the map of "), std::string::npos)
        << Read(dir / "large.txt");
    // A map picture is still written at this scale, but a small one 64 pixels wide.
    EXPECT_EQ(ReadBmp(dir / "large" / "Map.bmp").width, 64);
}

TEST(ImportProgram, TheWorldLoadsAndRuns) {
    const fs::path dir = ScratchFolder("runs");
    ASSERT_EQ(RunProgram(VELMORA_IMPORT_PROGRAM,
                         Quoted(DataFile("neighbourhood.osm")) + " --out " + Quoted(dir / "world"),
                         dir / "import.txt"),
              0);
    const std::string report = Read(dir / "import.txt");
    EXPECT_NE(report.find("Imported neighbourhood.osm: "), std::string::npos) << report;
    EXPECT_NE(report.find("World written to "), std::string::npos);
    CWorld world;
    // Stops the test if loading throws, as everything below reads the loaded world.
    ASSERT_NO_THROW(LoadWorld(world, dir / "world"));
    EXPECT_GT(world.m_junctions.size(), 50u);
    // The lights cycle where OpenStreetMap marks signals and are dark elsewhere.
    std::set<int> marked;
    const nlohmann::json sites = nlohmann::json::parse(Read(dir / "world" / "Signals.osm.json"));
    for (const auto& site : sites["junctions"]) {
        marked.insert(site["junction"].get<int>());
    }
    int cycling = 0;
    for (int j = 0; j < static_cast<int>(world.m_junctions.size()); ++j) {
        const SignalKind kind = world.Signals().KindAt(j);
        // Junctions of kind -1 are expected to cycle whether they are marked or not; the others
        // cycle exactly when Signals.osm.json lists them.
        if (world.m_junctions[j].kind == -1 || marked.contains(j)) {
            EXPECT_EQ(kind, SignalKind::kCycle) << j;
            // Adds 1 for a marked junction of another kind and 0 for kind -1, so the count shows
            // that the marks themselves had an effect.
            cycling += world.m_junctions[j].kind != -1;
        } else {
            EXPECT_EQ(kind, SignalKind::kNone) << j;
        }
    }
    // Without this the loop would also pass on a world where no marked junction was found.
    EXPECT_GT(cycling, 0);
    // Runs the same folder through the separate runner program, which has to load it, add cars and
    // finish its steps with exit code 0.
    EXPECT_EQ(RunProgram(VELMORA_CLI,
                         "--dir " + Quoted(dir / "world") + " --spawn 60 --steps 300 --stats",
                         dir / "run.txt"),
              0)
        << Read(dir / "run.txt");
}

TEST(ImportProgram, AFailedImportLeavesTheTargetAsItWas) {
    const fs::path dir = ScratchFolder("failed");
    fs::create_directories(dir / "world");
    // Stands in for a world already there; the stream is closed at once, so the text is on disk
    // before the import starts.
    std::ofstream(dir / "world" / "World.txt") << "kept\n";
    EXPECT_EQ(RunProgram(VELMORA_IMPORT_PROGRAM,
                         Quoted(dir / "missing.osm") + " --out " + Quoted(dir / "world"),
                         dir / "log.txt"),
              1);
    EXPECT_EQ(Read(dir / "log.txt"), "velmora-import: " + (dir / "missing.osm").string() +
                                         ": cannot open: No such file or directory\n");
    // Comparing the whole folder catches stray new files as well as a changed World.txt. The log
    // lies outside this folder so that it does not count as one.
    EXPECT_EQ(Contents(dir / "world"),
              (std::map<std::string, std::string>{{"World.txt", "kept\n"}}));
}

} // namespace

} // namespace velmora::osm::test
