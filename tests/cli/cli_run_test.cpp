/*
 * Checks the runner's command line from outside: what it dumps, logs and prints, and the status it
 * ends with. For runs that succeed, most tests repeat the same steps on a CReferenceRun in this
 * process and demand the same text, byte for byte. The order in which a test steps the reference,
 * changes its cars and takes its dumps therefore states the order the runner has to keep. Failures
 * are held against their full messages, and text with varying figures against its fixed parts.
 */
#include <gtest/gtest.h>

#include "cli/script.hpp"
#include "cli_run_fixture.hpp"
#include "load/signals_file.hpp"
#include "sim/spawner.hpp"

namespace velmora::cli {

namespace {

TEST_F(CliRunTest, DumpsAfterLoadingAndEveryMthStep) {
    const RunResult result = Run(WorldArg() + " --steps 7 --dump-every 3 --dump dump.jsonl");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    CReferenceRun reference(World());
    // Step 0 is the world as loaded. With --dump-every 3 and 7 steps, lines follow for steps 3 and
    // 6 but none for step 7: the last step gets no dump of its own, which makes three lines.
    std::string expected = reference.Dump(0);
    for (int step = 1; step <= 7; ++step) {
        reference.World().Step();
        if (step % 3 == 0) {
            expected += reference.Dump(step);
        }
    }
    EXPECT_EQ(ReadText(Scratch("dump.jsonl")), expected);
    EXPECT_EQ(TerminatedLines(expected).size(), 3u);
}

// The world folder's Signals.json counts unless --signals or --controller
// set the lights otherwise.
TEST_F(CliRunTest, RunsTheLightsWithTheControllersAsked) {
    // Gives the dump after 40 steps under the given signals text. Each call loads the world
    // afresh, so no plan carries over into the next, and the plan is applied before the first
    // step.
    const auto dumpWith = [this](const std::string& signals) {
        CReferenceRun reference(World());
        ApplySignals(reference.World(),
                     ParseSignals(signals, "Signals.json", reference.World().m_junctions));
        for (int step = 1; step <= 40; ++step) {
            reference.World().Step();
        }
        return reference.Dump(40);
    };
    const std::string actuated = R"({"all": {"controller": "actuated", "min_green": 4}})";
    const std::string dark = R"({"all": {"controller": "none"}})";
    WriteFile(Scratch("plan.json"), actuated);
    // The dump holds steps 0 and 40; back() picks the line of step 40, by which time the
    // controllers have had time to make a difference.
    const std::string options = WorldArg() + " --steps 40 --dump-every 40 --dump - ";
    RunResult result = Run(options + "--signals plan.json");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(TerminatedLines(result.out).back(), dumpWith(actuated));
    result = Run(options + "--controller none");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(TerminatedLines(result.out).back(), dumpWith(dark));
    // Written only now, so that the runs above had no such file in the folder. The next run takes
    // its lights from it without any option, and the one after shows --controller winning over it,
    // with the lights of an empty plan.
    WriteFile(World() / "Signals.json", actuated);
    result = Run(options);
    EXPECT_EQ(TerminatedLines(result.out).back(), dumpWith(actuated));
    result = Run(options + "--controller cycle");
    EXPECT_EQ(TerminatedLines(result.out).back(), dumpWith("{}"));

    // A value out of range is an error in a file, not in the command line, so the status is 1, and
    // the message gives the path of the value within the JSON.
    WriteFile(Scratch("plan.json"), R"({"all": {"controller": "actuated", "gap": 0}})");
    result = Run(WorldArg() + " --signals plan.json");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "velmora-cli: plan.json: all.gap: 0 is outside 1..1000000\n");
}

TEST_F(CliRunTest, AppliesScriptCommandsAfterTheirStepAndBeforeItsDump) {
    // The last line belongs to step 0 although it follows one for step 3: commands run by their
    // step, and those of one step in the order of the file, so junction 4 gets its car before
    // junction 8.
    WriteFile(Scratch("run.txt"), "# two more cars, then one less\n"
                                  "0 add 4\n"
                                  "2 remove 0\n"
                                  "3 log 1\n"
                                  "0 add 8\n");
    const RunResult result = Run(WorldArg() + " --steps 3 --script run.txt --dump -");
    ASSERT_EQ(result.status, 0) << result.err;
    CReferenceRun reference(World());
    CWorld& world = reference.World();
    // Commands for step 0 run before the first step, and the dump of step 0 already shows both
    // cars.
    world.AddCar(4);
    world.AddCar(8);
    std::string expected = reference.Dump(0);
    world.Step();
    expected += reference.Dump(1);
    world.Step();
    // The car goes after step 2 has been made and before it is dumped.
    world.RemoveCar(0);
    expected += reference.Dump(2);
    world.Step();
    // The log comes before the dump of its step in the same output. Index 1 is looked up in the
    // list as it is after car 0 was removed.
    expected += world.m_cars[1].LogText() + reference.Dump(3);
    EXPECT_EQ(result.out, expected);
}

TEST_F(CliRunTest, PrintsTheLogOfACarAfterTheLastStep) {
    const RunResult result = Run(WorldArg() + " --steps 40 --log 2");
    ASSERT_EQ(result.status, 0) << result.err;
    CReferenceRun reference(World());
    for (int step = 0; step < 40; ++step) {
        reference.World().Step();
    }
    // Without --dump, the log is all that standard output holds, so the whole of it can be
    // compared.
    EXPECT_EQ(result.out, reference.World().m_cars[2].LogText());
    EXPECT_NE(result.out.find("\r\n"), std::string::npos);
}

// Both ways of printing a log, the script's and --log, follow --log-language.
TEST_F(CliRunTest, PrintsLogsInTheChosenLanguage) {
    WriteFile(Scratch("run.txt"), "1 log 0\n");
    const RunResult result =
        Run(WorldArg() + " --steps 3 --script run.txt --log 2 --log-language en");
    ASSERT_EQ(result.status, 0) << result.err;
    CReferenceRun reference(World());
    reference.World().Step();
    // The script's log shows car 0 as it was after step 1, so its text has to be taken before the
    // reference steps on; car 2 follows after step 3.
    std::string expected = reference.World().m_cars[0].LogText(velmora::LogLanguage::kEnglish);
    reference.World().Step();
    reference.World().Step();
    expected += reference.World().m_cars[2].LogText(velmora::LogLanguage::kEnglish);
    EXPECT_EQ(result.out, expected);
    // The expected text comes from LogText itself and would match in whatever language it wrote,
    // so the opening words are also checked as a literal. rfind with position 0 matches only at
    // the very start.
    EXPECT_EQ(result.out.rfind("Car: in state 0 (Driving)", 0), 0u);
}

TEST_F(CliRunTest, SummarisesTheRunWithoutAProgressBarWhenNotOnATerminal) {
    const RunResult result = Run(WorldArg() + " --steps 5 --stats");
    ASSERT_EQ(result.status, 0) << result.err;
    // Only the start is compared, since the counts by state that follow depend on the run.
    EXPECT_EQ(result.err.rfind("steps: 5\ncars: 9\ncars by state: driving ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("\ncars that have not moved for the last 200 steps: 0\n"),
              std::string::npos);
    EXPECT_NE(result.err.find("\ncars by reason: driving "), std::string::npos);
    EXPECT_NE(result.err.find("\njunctions by phase: 0: "), std::string::npos);
    // The speed differs from run to run, so only its unit is looked for.
    EXPECT_NE(result.err.find(" steps/s, "), std::string::npos);
    // A bar that redraws itself in place needs a carriage return. The fixture sends standard error
    // to a file, which is no terminal, so there must be none.
    EXPECT_EQ(result.err.find('\r'), std::string::npos);
}

TEST_F(CliRunTest, ExitsWithOneForLoadScriptAndOutputErrors) {
    WriteFile(Scratch("bad.txt"), "1 add 2\n1 fly 2\n");
    WriteFile(Scratch("late.txt"), "2 remove 30\n");
    WriteFile(Scratch("beyond.txt"), "100 log 1\n101 log 1\n");
    WriteFile(Scratch("far.txt"), "3 add 9\n");
    const std::string world = World().string();
    // Several cases use the first number past a bound: with 9 cars or junctions the highest index
    // is 8. For --log 28, the 9 cars and 20 spawned ones less the one removed make 28, so 27 is
    // the highest. That case names --log although late.txt would fail at step 2 with its 18 cars,
    // so the check comes before the steps.
    const std::pair<std::string, std::string> cases[] = {
        {"--dir '" + world + "/none'",
         world + "/none/World.txt: cannot open: No such file or directory"},
        {WorldArg() + " --script bad.txt",
         "bad.txt: line 2: unknown command \"fly\"; expected \"S add J\", \"S remove K\" or "
         "\"S log K\""},
        {WorldArg() + " --script late.txt",
         "late.txt: line 1: car 30 does not exist (9 cars) after step 2"},
        {WorldArg() + " --script beyond.txt",
         "beyond.txt: line 2: step 101 is after the last step, 100"},
        {WorldArg() + " --script far.txt",
         "far.txt: line 1: junction 9 does not exist (9 junctions)"},
        {WorldArg() + " --script gone.txt", "gone.txt: cannot open: No such file or directory"},
        {WorldArg() + " --log 9",
         "--log 9: car 9 will not exist (the run ends with at most 9 cars)"},
        {WorldArg() + " --script late.txt --spawn 20 --log 28",
         "--log 28: car 28 will not exist (the run ends with at most 28 cars)"},
        {WorldArg() + " --dump no/such/folder.jsonl",
         "no/such/folder.jsonl: cannot open for writing: No such file or directory"},
    };
    for (const auto& [args, message] : cases) {
        const RunResult result = Run(args);
        EXPECT_EQ(result.status, 1) << args;
        EXPECT_EQ(result.err, "velmora-cli: " + message + "\n");
    }
    WriteFile(World() / "Roads.txt", "9\n0 320 96 4 1 7 #\n1 384 128\n");
    const RunResult broken = Run(WorldArg());
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err,
              "velmora-cli: " + world + "/Roads.txt: line 3: expected 7 fields, found 3\n");
}

TEST_F(CliRunTest, SpawnsCarsInRoundsBeforeEveryFourteenthStep) {
    const RunResult result = Run(WorldArg() + " --steps 30 --spawn 20 --dump dump.jsonl");
    ASSERT_EQ(result.status, 0) << result.err;
    // The test city's nine junctions all take cars: 9 cars before step 1,
    // 9 more before step 15 and the last 2 before step 29.
    CReferenceRun reference(World());
    CSpawner spawner(20);
    // The dump of step 0 is taken before the first round, so it shows 9 cars, and the spawned ones
    // first appear in the line of step 1.
    std::vector<std::string> expected = {reference.Dump(0)};
    for (int step = 1; step <= 30; ++step) {
        // The spawner is given the number of steps done, so rounds fall at 0, 14 and 28, that is
        // before steps 1, 15 and 29.
        spawner.BeforeStep(reference.World(), step - 1);
        reference.World().Step();
        expected.push_back(reference.Dump(step));
    }
    EXPECT_EQ(reference.World().m_cars.size(), 29);
    EXPECT_EQ(TerminatedLines(ReadText(Scratch("dump.jsonl"))), expected);
}

TEST_F(CliRunTest, WarnsWhenTheSpawnedCarsCannotAllBePlaced) {
    const RunResult result = Run(WorldArg() + " --steps 1 --spawn 100000");
    // Too many cars give warnings only: the run still goes ahead and ends with 0.
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = TerminatedLines(result.err);
    ASSERT_EQ(lines.size(), 2u) << result.err;
    EXPECT_EQ(lines[0].rfind("velmora-cli: warning: --spawn 100000: the roads of this city hold "
                             "about ",
                             0),
              0u);
    // At 9 cars a round, 100000 cars need 11112 rounds. The first comes before step 1 and the
    // others 14 steps apart, so the last comes before step 11111 * 14 + 1 = 155555.
    EXPECT_EQ(lines[1], "velmora-cli: warning: --spawn 100000: the last of them join before step "
                        "155555, after the last step of this run (1)\n");
}

TEST_F(CliRunTest, ExitsWithTwoAndOneLinePointingToTheHelpForUsageErrors) {
    const RunResult result = Run("--steps many");
    // Errors in the command line itself end with 2, apart from the 1 for files and runs that fail,
    // so a calling script can tell them apart.
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "velmora-cli: --steps: expected a whole number from 0 to "
                          "9223372036854775807, found \"many\"\n"
                          "Try 'velmora-cli --help' for more information.\n");
    const RunResult help = Run("--help");
    // Help that was asked for is a result, not an error: it goes to standard output with status 0.
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: velmora-cli [OPTIONS] [FOLDER]\n", 0), 0u);
}

} // namespace

} // namespace velmora::cli
