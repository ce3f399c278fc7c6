// Inputs that could stall or exhaust the runner, and outputs that fail: each
// run must end at once with a message naming the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli_run_fixture.hpp"

namespace velmora::cli {

namespace {

namespace fs = std::filesystem;

// One way to spoil the test world, with the complaint expected for it.
struct InputCase {
    const char* name;
    const char* file;                      // the world file replaced
    void (*replace)(const fs::path& file); // what stands there instead
    // Begins with the file's name, since the test puts only the program's name and the world
    // folder in front of it.
    const char* reason;
};

// An ASSERT inside one of these lambdas leaves only the lambda, not the test: after a failed
// mkfifo the run still takes place and its own checks fail too.
const InputCase kInputs[] = {
    {"named pipe as road graph", "Roads.txt",
     [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
     "Roads.txt: cannot open: it is a named pipe"},
    {"named pipe as sprite", "Car1 ew.bmp",
     [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
     "Car1 ew.bmp: cannot open: it is a named pipe"},
    {"named pipe as list", "World.txt",
     [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
     "World.txt: cannot open: it is a named pipe"},
    {"endless map", "Map.bmp", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
     "Map.bmp: cannot open: it is a character device"},
    {"folder as map", "Map.bmp", [](const fs::path& file) { fs::create_directory(file); },
     "Map.bmp: cannot open: it is a folder"},
};

TEST_F(CliRunTest, RefusesWorldFilesThatAreNotRegularFiles) {
    for (const InputCase& c : kInputs) {
        SCOPED_TRACE(c.name);
        // The name has to be free first, because mkfifo, create_symlink and create_directory do
        // not replace a file that exists.
        fs::remove(World() / c.file);
        c.replace(World() / c.file);
        const RunResult result = Run(WorldArg());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "velmora-cli: " + World().string() + "/" + c.reason + "\n");
        // Removed before the world is written anew: opening a pipe for writing would wait for a
        // reader, and writing through the link would go to the device. Removing a link leaves its
        // target alone.
        fs::remove(World() / c.file);
        WriteTestWorld(World());
    }
    // The list file may name any file at all, a device too, by its full name.
    WriteFile(World() / "World.txt", "/dev/zero\nRoads.txt\n");
    // The message gives the name as the list has it, with no world folder in front.
    EXPECT_EQ(Run(WorldArg()).err,
              "velmora-cli: /dev/zero: cannot open: it is a character device\n");
}

// A map that does not fit in memory is named, with what it would take.
TEST_F(CliRunTest, NamesAMapTooLargeForMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    // Sparse: 1.2 GB of rows that take no room on the disk.
    WriteFile(World() / "Map.bmp",
              BmpBytes({.width = 20'000, .height = 20'000, .pixelDataSize = 0, .rawRows = "x"}));
    // The file is 54 bytes of headers and 20,000 rows of 60,000 bytes, three for each pixel. In
    // memory a pixel takes four bytes, which makes the 1,600,000,000 of the message.
    fs::resize_file(World() / "Map.bmp", 54 + 60'000ULL * 20'000);
    // The limit is in units of 1024 bytes, so 1,536,000,000 bytes: enough to start the runner but
    // less than the pixels need. It holds for that shell and its children, not for the test
    // process.
    const RunResult result =
        RunShell("ulimit -v 1500000; " + Cli() + " " + WorldArg() + " > out.txt 2> err.txt");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velmora-cli: " + World().string() +
                              "/Map.bmp: not enough memory for its 20,000 × 20,000 pixels "
                              "(1,600,000,000 bytes)\n");
}

// Writes to /dev/full fail with "No space left on device". The huge step count makes a runner that
// goes on after a failed write show up as a test that does not end.
TEST_F(CliRunTest, StopsAtTheFirstWriteThatFails) {
    fs::create_symlink("/dev/full", Scratch("full"));
    const std::string endless = WorldArg() + " --steps 100000000";
    const std::string full = "velmora-cli: full: cannot write: No space left on device\n";
    const std::string stdoutFull =
        "velmora-cli: standard output: cannot write: No space left on device\n";
    // The runs take place while this array is filled; the loop below only compares their results.
    // The dump is tried both as a named file, which the message names, and as standard output.
    const std::pair<RunResult, std::string> cases[] = {
        {Run(endless + " --dump full"), full},
        {Run(endless + " --dump -", "> full"), stdoutFull},
        {Run(WorldArg() + " --log 0", "> full"), stdoutFull},
        {Run("--help", "> full"), stdoutFull},
    };
    for (const auto& [result, message] : cases) {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, message);
    }
}

// What goes to standard error is part of the run: the summary, warnings.
TEST_F(CliRunTest, FailsWhenStandardErrorCannotBeWritten) {
    fs::create_symlink("/dev/full", Scratch("full"));
    for (const char* args : {" --steps 10 --stats", " --spawn 5000 --steps 3"}) {
        SCOPED_TRACE(args);
        // A run with a working standard error comes first. It shows that these options succeed and
        // do print something there, so the status of 1 below can only come from the full device.
        const RunResult ok = Run(WorldArg() + args);
        EXPECT_EQ(ok.status, 0);
        EXPECT_NE(ok.err, "");
        EXPECT_EQ(RunShell(Cli() + " " + WorldArg() + args + " > out.txt 2> full").status, 1);
    }
}

TEST_F(CliRunTest, EndsQuietlyWhenTheReaderOfItsOutputGoes) {
    // SIGPIPE ignored, as some shells and services start their children.
    RunShell("(trap '' PIPE; " + Cli() + " " + WorldArg() +
             " --steps 100000000 --dump - 2> err.txt; echo $? > status.txt) | head -c 1 > out.txt");
    // 141 is 128 + 13, the status a shell reports for a program ended by SIGPIPE, expected here
    // although the signal is ignored. It goes through a file because the pipeline's own status is
    // that of head.
    EXPECT_EQ(ReadText(Scratch("status.txt")), "141\n");
    EXPECT_EQ(ReadText(Scratch("err.txt")), "");
}

TEST_F(CliRunTest, NeverWritesOverItsOwnInputs) {
    WriteFile(Scratch("run.txt"), "1 log 0\n");
    // A link has another name than the input, so comparing names is not enough to recognize it.
    // The message then gives the input's own path as well.
    fs::create_symlink(World() / "Roads.txt", Scratch("roads-link"));
    const std::string roads = ReadText(World() / "Roads.txt");
    const std::string world = World().string();
    const std::pair<std::string, std::string> cases[] = {
        {"--dump '" + world + "/Roads.txt'",
         world + "/Roads.txt: is an input of this run; --dump does not write over it"},
        {"--dump roads-link", "roads-link: is an input of this run (\"" + world +
                                  "/Roads.txt\"); --dump does not write over it"},
        {"--script run.txt --dump run.txt",
         "run.txt: is an input of this run; --dump does not write over it"},
        {"--script run.txt --series run.txt",
         "run.txt: is an input of this run; --series does not write over it"},
        {"--stats-json '" + world + "/Roads.txt'",
         world + "/Roads.txt: is an input of this run; --stats-json does not write over it"},
    };
    // The cases share one world and one script, so an input damaged by one case stays damaged
    // until the checks after the loop.
    for (const auto& [args, message] : cases) {
        const RunResult result = Run(WorldArg() + " " + args);
        EXPECT_EQ(result.status, 1) << args;
        EXPECT_EQ(result.err, "velmora-cli: " + message + "\n");
    }
    // The right message alone would not show that the file was left unopened for writing; a runner
    // that truncates first and complains later fails here.
    EXPECT_EQ(ReadText(World() / "Roads.txt"), roads);
    EXPECT_EQ(ReadText(Scratch("run.txt")), "1 log 0\n");
}

TEST_F(CliRunTest, EchoesNamesWithoutControlBytesAndShortensLongOnes) {
    // With the x in front the name has 301 bytes, more than the 255 that common Linux file systems
    // allow, hence the error expected below.
    const std::string tail(300, 'y');
    // The shell's printf makes the real bytes: \033 is escape, shown as \x1B, and \r is shown as
    // \x0D, while the printable "[2J" stays as it is.
    const RunResult escaped = Run("--dir \"$(printf 'a\\033[2J\\rb')\"");
    EXPECT_EQ(escaped.err,
              "velmora-cli: a\\x1B[2J\\x0Db/World.txt: cannot open: No such file or directory\n");
    // \377 is the byte 0xFF, which occurs nowhere in valid UTF-8.
    const RunResult notUtf8 = Run("--dir \"$(printf 'a\\377b')\"");
    EXPECT_EQ(notUtf8.err,
              "velmora-cli: a\\xFFb/World.txt: cannot open: No such file or directory\n");
    // 160 bytes at most: the start and the end of the name, with the file.
    const RunResult shortened = Run("--dir x" + tail);
    // The start is x and 77 y, 78 bytes; the dots take 3; the end is 69 y and the 10 bytes of
    // "/World.txt", 79 in all. Together that is 160.
    EXPECT_EQ(shortened.err, "velmora-cli: x" + std::string(77, 'y') + "..." +
                                 std::string(69, 'y') +
                                 "/World.txt: cannot open: File name too "
                                 "long\n");
}

} // namespace

} // namespace velmora::cli
