// --save-state is an output like every other: never over an input, never
// onto another output, never over what is no regular file, and a failed save
// keeps the old snapshot.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "cli_run_fixture.hpp"
#include "full_disk.hpp"

namespace velmora::cli {

namespace {

namespace fs = std::filesystem;

// A saved run in the scratch folder, and the bytes of every file that a case
// could destroy.
class CliSaveStateTest : public CliRunTest {
  protected:
    // The order matters: the world must exist before the run that saves half.velmora at step 30,
    // and every guarded file must be in place before its bytes are recorded.
    void SetUp() override {
        CliRunTest::SetUp();
        ASSERT_EQ(Run(WorldArg() + " --steps 30 --save-state half.velmora").status, 0);
        WriteFile(Scratch("run.txt"), "40 log 0\n");
        WriteFile(Scratch("out.jsonl"), "earlier dump\n");
        for (const fs::path& file : Guarded()) {
            m_before.push_back(ReadText(file));
        }
    }
    // Builds the same list in the same order on each call; m_before is matched to it by index, so
    // a file added here is recorded and checked without further changes.
    std::vector<fs::path> Guarded() const {
        return {World() / "World.txt",   World() / "Map.bmp", World() / "Roads.txt",
                World() / "Car1 ew.bmp", Scratch("run.txt"),  Scratch("half.velmora"),
                Scratch("out.jsonl")};
    }
    void ExpectUntouched() const {
        for (std::size_t i = 0; i < Guarded().size(); ++i) {
            EXPECT_EQ(ReadText(Guarded()[i]), m_before[i]) << Guarded()[i];
        }
    }

    std::vector<std::string> m_before;
};

// Each run must be refused with status 1 and one line that names the file as it was typed, the
// clash and the option at fault.
TEST_F(CliSaveStateTest, NeverReplacesAnInputOrAnotherOutput) {
    const std::string w = World().string();
    const std::string input = ": is an input of this run; ";
    // The clash is found by file and not by spelling: out.jsonl and ./out.jsonl count as one. It
    // is also found for new.csv, which does not exist yet. In the last case --save-state may
    // replace the snapshot it was loaded from, so the complaint is about --dump.
    const std::pair<std::string, std::string> cases[] = {
        {WorldArg() + " --save-state '" + w + "/Roads.txt'",
         w + "/Roads.txt" + input + "--save-state does not write over it"},
        {WorldArg() + " --save-state '" + w + "/World.txt'",
         w + "/World.txt" + input + "--save-state does not write over it"},
        {WorldArg() + " --save-state '" + w + "/Map.bmp'",
         w + "/Map.bmp" + input + "--save-state does not write over it"},
        {WorldArg() + " --save-state '" + w + "/Car1 ew.bmp'",
         w + "/Car1 ew.bmp" + input + "--save-state does not write over it"},
        {WorldArg() + " --script run.txt --save-state run.txt",
         "run.txt" + input + "--save-state does not write over it"},
        {WorldArg() + " --dump out.jsonl --save-state out.jsonl",
         "out.jsonl: --dump writes this file too; --save-state needs a file of its own"},
        {WorldArg() + " --dump out.jsonl --series ./out.jsonl",
         "./out.jsonl: --dump writes this file too; --series needs a file of its own"},
        {WorldArg() + " --series new.csv --stats-json new.csv",
         "new.csv: --series writes this file too; --stats-json needs a file of its own"},
        // A continued run reads the world folder that its snapshot names.
        {"--load-state half.velmora --dump '" + w + "/Roads.txt'",
         w + "/Roads.txt" + input + "--dump does not write over it"},
        {"--load-state half.velmora --series '" + w + "/World.txt'",
         w + "/World.txt" + input + "--series does not write over it"},
        {"--load-state half.velmora --stats-json '" + w + "/Map.bmp'",
         w + "/Map.bmp" + input + "--stats-json does not write over it"},
        {"--load-state half.velmora --save-state '" + w + "/Roads.txt'",
         w + "/Roads.txt" + input + "--save-state does not write over it"},
        {"--load-state half.velmora --dump half.velmora --save-state half.velmora",
         "half.velmora" + input + "--dump does not write over it"},
    };
    for (const auto& [args, message] : cases) {
        const RunResult result = Run(args);
        EXPECT_EQ(result.status, 1) << args;
        EXPECT_EQ(result.err, "velmora-cli: " + message + "\n");
    }
    ExpectUntouched();
    // A refused run must not leave an empty output behind either.
    EXPECT_FALSE(fs::exists(Scratch("new.csv")));
}

// Refused before the first step: the runs asked for would take days.
TEST_F(CliSaveStateTest, RefusesATargetThatIsNoRegularFileBeforeTheRun) {
    // Opening a pipe for writing blocks while nobody reads it. A run that tried would be killed by
    // the time limit in Cli() and end with a status other than 1.
    ASSERT_EQ(::mkfifo(Scratch("pipe").c_str(), 0600), 0);
    fs::create_directory(Scratch("folder"));
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/null", "a character device"},
        {"pipe", "a named pipe"},
        {"folder", "a folder"},
    };
    for (const auto& [target, kind] : cases) {
        const RunResult result = Run(WorldArg() + " --steps 100000000000 --save-state " + target);
        EXPECT_EQ(result.status, 1) << target;
        EXPECT_EQ(result.err,
                  "velmora-cli: " + target + ": cannot be replaced: it is " + kind + "\n");
    }
    // The message alone does not prove that the target survived: a run with root's rights could
    // replace even /dev/null by a plain file, so the file types are checked again.
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(fs::status(Scratch("pipe")).type(), fs::file_type::fifo);
    ExpectUntouched();
}

TEST_F(CliSaveStateTest, AContinuedRunMaySaveOverItsOwnSnapshot) {
    const RunResult result = Run("--load-state half.velmora --steps 20 --save-state half.velmora");
    ASSERT_EQ(result.status, 0) << result.err;
    // The snapshot stood at step 30 and --steps counts on from there: 30 + 20 = 50.
    EXPECT_EQ(nlohmann::json::parse(ReadText(Scratch("half.velmora")))["step"], 50);
}

// The old snapshot stays whole when the new one cannot be written: on a
// file system that fills up, and past a file size limit.
TEST_F(CliSaveStateTest, AFailedSaveKeepsTheOldSnapshot) {
    const std::string old = ReadText(Scratch("half.velmora"));
    // Going past a file size limit normally kills the process with SIGXFSZ. With the signal
    // ignored, which the started program inherits, the write fails with "File too large" instead
    // and the program can report it. The parentheses keep the trap and the limit inside a
    // subshell. RunShell adds no redirections, so the line has to name out.txt and err.txt itself.
    const RunResult limited = RunShell("(trap '' XFSZ; ulimit -f 8; " + Cli() +
                                       " --load-state half.velmora --save-state half.velmora) "
                                       "> out.txt 2> err.txt");
    EXPECT_EQ(limited.status, 1);
    EXPECT_EQ(limited.err, "velmora-cli: half.velmora: cannot be written: File too large\n");
    EXPECT_EQ(ReadText(Scratch("half.velmora")), old);

    CFullDisk disk;
    // The skip ends the test here, after the size limit part has already been checked, so that
    // part counts without root too.
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    const fs::path saved = disk.Path() / "city.velmora";
    // The old snapshot has to be on the disk before it is filled up.
    WriteFile(saved, old);
    disk.Fill(4096);
    const RunResult full =
        Run("--load-state '" + saved.string() + "' --save-state '" + saved.string() + "'");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err,
              "velmora-cli: " + saved.string() + ": cannot be written: No space left on device\n");
    EXPECT_EQ(ReadText(saved), old);
}

// The cars that --spawn has still to place are saved with the run: saved and
// continued, it gives the same dumps and logs as the run in one go.
TEST_F(CliSaveStateTest, CarsStillToSpawnAreSavedAndSpawnedByTheContinuedRun) {
    const std::string common = " --dump-every 10 --log 3";
    const RunResult straight =
        Run(WorldArg() + " --spawn 40 --steps 300 --dump whole.jsonl" + common);
    ASSERT_EQ(straight.status, 0) << straight.err;
    // Spawning rounds come before steps 1, 15 and 29 here. If each of the nine junctions takes one
    // car a round, 27 of the 40 are placed and 13 are left for the snapshot. The continued run
    // gets no --spawn, so it can know of them from the snapshot alone.
    const RunResult first =
        Run(WorldArg() + " --spawn 40 --steps 30 --dump first.jsonl --dump-every 10 "
                         "--save-state spawn.velmora");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_GT(nlohmann::json::parse(ReadText(Scratch("spawn.velmora")))["pendingSpawn"], 0);
    const RunResult second =
        Run("--load-state spawn.velmora --steps 270 --dump second.jsonl" + common);
    ASSERT_EQ(second.status, 0) << second.err;

    std::vector<std::string> joined = TerminatedLines(ReadText(Scratch("first.jsonl")));
    const auto rest = TerminatedLines(ReadText(Scratch("second.jsonl")));
    // Step 30 is dumped twice, as the last line of the first run and the opening line of the
    // second. The two must agree, and one is dropped before the halves are joined.
    EXPECT_EQ(rest.front(), joined.back());
    joined.insert(joined.end(), rest.begin() + 1, rest.end());
    // EXPECT_TRUE on the comparison keeps a failure from printing both lists of long dump lines.
    EXPECT_TRUE(joined == TerminatedLines(ReadText(Scratch("whole.jsonl"))));
    EXPECT_EQ(second.out, straight.out);
}

// A snapshot may stand at any step up to the last one a world counts to; a
// run from it must still end at a step that is a number.
TEST_F(CliSaveStateTest, RefusesStepsPastTheEndOfTheCount) {
    // The ordered type keeps the keys in the order of the file, where plain json would sort them;
    // just the step differs from a snapshot that loads.
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(ReadText(Scratch("half.velmora")));
    root["step"] = std::numeric_limits<int64_t>::max();
    WriteFile(Scratch("end.velmora"), root.dump());
    const RunResult atTheEnd = Run("--load-state end.velmora --steps 1");
    EXPECT_EQ(atTheEnd.status, 1);
    EXPECT_EQ(atTheEnd.err, "velmora-cli: end.velmora: step: 9223372036854775807 is outside "
                            "0..4611686018427387904\n");

    // 2^62 is the last step allowed. From ten steps before it, 11 steps go one too far and are
    // refused, while 10 end exactly on it and can be saved.
    const int64_t last = int64_t{1} << 62;
    root["step"] = last - 10;
    WriteFile(Scratch("late.velmora"), root.dump());
    const RunResult late = Run("--load-state late.velmora --steps 11");
    EXPECT_EQ(late.status, 1);
    EXPECT_EQ(late.err, "velmora-cli: --steps 11: from step 4611686018427387894 the run would go "
                        "past step 4611686018427387904, the last that a world counts to\n");
    EXPECT_EQ(Run("--load-state late.velmora --steps 10 --save-state late.velmora").status, 0);
    EXPECT_EQ(nlohmann::json::parse(ReadText(Scratch("late.velmora")))["step"], last);
    // The number is within the range that --steps accepts, so it is the check of the final step
    // that refuses it.
    EXPECT_EQ(Run(WorldArg() + " --steps 9223372036854775807").err,
              "velmora-cli: --steps 9223372036854775807: from step 0 the run would go past step "
              "4611686018427387904, the last that a world counts to\n");
}

} // namespace

} // namespace velmora::cli
