/*
 * Checks that a run can be stopped, saved and continued without a trace in its dumps and logs, and
 * that a snapshot which cannot be loaded or written ends the run with status 1. The first test
 * compares two halves of a run with the same run in one go; the second edits a good snapshot into
 * a bad one and looks at the message and the file.
 */
#include <gtest/gtest.h>

#include "cli_run_fixture.hpp"

namespace velmora::cli {

namespace {

// A run saved after 500 steps and continued for 500 more gives the same dumps
// and logs as 1,000 steps in one go; the script's steps count on across the
// two runs.
TEST_F(CliRunTest, ARunContinuedFromItsSavedStateEndsAsTheUninterruptedOne) {
    // Both halves get the whole script. The continued run must not repeat the commands of steps
    // 120 and 480, and the one at step 500, right on the seam, must take effect once.
    WriteFile(Scratch("run.txt"), "120 add 4\n480 remove 2\n500 add 7\n730 remove 0\n");
    const std::string common = " --script run.txt --dump-every 10 --log 3";
    const RunResult straight = Run(WorldArg() + " --steps 1000 --dump whole.jsonl" + common);
    ASSERT_EQ(straight.status, 0) << straight.err;
    const RunResult first =
        Run(WorldArg() + " --steps 500 --dump first.jsonl --save-state half.velmora" + common);
    ASSERT_EQ(first.status, 0) << first.err;
    const RunResult second =
        Run("--load-state half.velmora --steps 500 --dump second.jsonl" + common);
    ASSERT_EQ(second.status, 0) << second.err;

    const auto whole = TerminatedLines(ReadText(Scratch("whole.jsonl")));
    const auto firstHalf = TerminatedLines(ReadText(Scratch("first.jsonl")));
    const auto secondHalf = TerminatedLines(ReadText(Scratch("second.jsonl")));
    // One line for step 0 and one for every tenth step: 1,000 steps give 101 lines and each half
    // gives 51. Joined without the repeated step 500 that is 51 + 50 = 101.
    ASSERT_EQ(whole.size(), 101u);
    ASSERT_EQ(firstHalf.size(), 51u);
    ASSERT_EQ(secondHalf.size(), 51u);
    // Both halves dump step 500: the first after its last step, the second
    // before its first.
    EXPECT_EQ(secondHalf.front(), firstHalf.back());
    std::vector<std::string> joined = firstHalf;
    joined.insert(joined.end(), secondHalf.begin() + 1, secondHalf.end());
    EXPECT_EQ(joined, whole);
    EXPECT_NE(secondHalf.front().find("\"step\":500"), std::string::npos);
    EXPECT_EQ(second.out, straight.out);
    EXPECT_NE(straight.out.find("\r\n"), std::string::npos);
}

TEST_F(CliRunTest, RefusesABrokenStateAndLeavesItAsItWas) {
    ASSERT_EQ(Run(WorldArg() + " --steps 30 --save-state good.velmora").status, 0);
    std::string text = ReadText(Scratch("good.velmora"));
    const std::size_t at = text.find("\"lightCounter\": ");
    ASSERT_NE(at, std::string::npos);
    // Replaces everything from the key up to the next comma, so the edit works whatever value the
    // counter had. 31 lies outside the accepted 0..29 while the file stays valid JSON.
    text.replace(at, text.find(',', at) - at, "\"lightCounter\": 31");
    WriteFile(Scratch("bad.velmora"), text);
    const RunResult result = Run("--load-state bad.velmora --save-state bad.velmora");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velmora-cli: bad.velmora: lightCounter: 31 is outside 0..29\n");
    // The same file is named for loading and saving, so a failed load must end the run before
    // anything is saved.
    EXPECT_EQ(ReadText(Scratch("bad.velmora")), text);

    const RunResult unwritable = Run("--load-state good.velmora --save-state no/such/x.velmora");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "velmora-cli: no/such/x.velmora: cannot be written: cannot create a "
                              "file beside it: No such file or directory\n");
}

} // namespace

} // namespace velmora::cli
