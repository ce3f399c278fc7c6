// velmora-import as a user runs it: the world folder it writes loads in the
// loader and the runner, twice the same, and a failed import leaves the
// target as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/wait.h>

#include "import_fixture.hpp"
#include "load/world_loader.hpp"

namespace velmora::osm::test {

namespace {

namespace fs = std::filesystem;

// The quotes keep a path with spaces together as one argument in the shell command.
std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

// Runs a program with `arguments`; its output and errors go to `log`.
int RunProgram(const char* program, const std::string& arguments, const fs::path& log) {
    // The order of the redirections matters: output goes to the log first, then errors follow it
    // there. The other way round, errors would miss the log.
    const std::string command = Quoted(program) + " " + arguments + " > " + Quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself, so the code has to be taken out
    // of it. A program ended by a signal gives -1, which differs from the 0 and 1 the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty text.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keyed by file name, so two folders compare equal whatever order the directory lists its entries
// in.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] = Read(entry.path());
    }
    return files;
}

TEST(ImportProgram, ImportingTwiceGivesIdenticalFolders) {
    const fs::path dir = ScratchFolder("twice");
    for (const char* out : {"a", "b"}) {
        // The log lies beside the folders a and b, which keeps it out of the contents compared
        // below.
        ASSERT_EQ(RunProgram(VELMORA_IMPORT_PROGRAM,
                             Quoted(DataFile("neighbourhood.osm")) + " --out " + Quoted(dir / out),
                             dir / "log.txt"),
                  0)
            << Read(dir / "log.txt");
    }
    const auto first = Contents(dir / "a");
    EXPECT_EQ(first.size(), 3u + 40 + 3); // World, Map, Roads, sprites, signals, report, credit
    // Compared inside EXPECT_TRUE, so a difference does not print the bytes of all the files.
    EXPECT_TRUE(first == Contents(dir / "b"));
    EXPECT_EQ(first.at("ATTRIBUTION.txt").rfind("\xC2\xA9 OpenStreetMap contributors, ODbL\n", 0),
              0u);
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
    // The world is loaded here in the test's own process first, then by the runner as a separate
    // program below.
    ASSERT_NO_THROW(LoadWorld(world, dir / "world"));
    EXPECT_GT(world.m_junctions.size(), 50u);
    EXPECT_EQ(RunProgram(VELMORA_CLI,
                         "--dir " + Quoted(dir / "world") + " --spawn 60 --steps 300 --stats",
                         dir / "run.txt"),
              0)
        << Read(dir / "run.txt");
}

TEST(ImportProgram, AFailedImportLeavesTheTargetAsItWas) {
    const fs::path dir = ScratchFolder("failed");
    fs::create_directories(dir / "world");
    std::ofstream(dir / "world" / "World.txt") << "kept\n";
    EXPECT_EQ(RunProgram(VELMORA_IMPORT_PROGRAM,
                         Quoted(dir / "missing.osm") + " --out " + Quoted(dir / "world"),
                         dir / "log.txt"),
              1);
    // The log must equal this one line, so further output from the failed import would fail the
    // test.
    EXPECT_EQ(Read(dir / "log.txt"), "velmora-import: " + (dir / "missing.osm").string() +
                                         ": cannot open: No such file or directory\n");
    // Comparing the whole folder shows that World.txt kept its text and that no partly written
    // file was left beside it.
    EXPECT_EQ(Contents(dir / "world"),
              (std::map<std::string, std::string>{{"World.txt", "kept\n"}}));
}

} // namespace

} // namespace velmora::osm::test
