/*
 * Tests the script that adds, removes and logs cars at given steps. ParseScript turns the text
 * into commands sorted by step, each with the number of its source line, and ApplyCommand carries
 * out one of them on a simulation. Both report trouble as a FileError that starts with the file
 * name and the line, which is why the line number travels with the command. The tests of
 * ApplyCommand build their commands directly, without parsing a script.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/script.hpp"
#include "load/file_error.hpp"
#include "sim/simulation.hpp"
#include "test_world.hpp"

namespace velmora::cli {

namespace {

TEST(ParseScript, OrdersCommandsByStepAndSkipsBlankAndCommentLines) {
    // The pieces join into one text of eight lines. It mixes tabs, double spaces, a "\r\n" ending
    // and a last line without a line break, and all of these must be accepted.
    const std::vector<ScriptCommand> commands = ParseScript("# setup\n"
                                                            "5 log 2\r\n"
                                                            "\n"
                                                            "  \t\n"
                                                            "0 add 4\n"
                                                            "5\tremove  0\n"
                                                            "#7 remove 1\n"
                                                            "2 add 1",
                                                            "s.txt");
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(commands.size(), 4u);
    const struct {
        int64_t step;
        ScriptCommand::Action action;
        int32_t target;
        int line;
    } expected[] = {{0, ScriptCommand::kAdd, 4, 5},
                    {2, ScriptCommand::kAdd, 1, 8},
                    {5, ScriptCommand::kLog, 2, 2},
                    {5, ScriptCommand::kRemove, 0, 6}};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].step, expected[i].step) << i;
        EXPECT_EQ(commands[i].action, expected[i].action) << i;
        EXPECT_EQ(commands[i].target, expected[i].target) << i;
        EXPECT_EQ(commands[i].line, expected[i].line) << i;
    }
}

TEST(ParseScript, NamesTheLineOfAMalformedCommand) {
    // Covers a wrong number of words, an unknown command, and steps or targets that are not whole
    // numbers. 3000000000 is refused because a target is an int32_t, which ends at 2147483647.
    const std::pair<const char*, const char*> cases[] = {
        {"1 add 2\n3 add\n",
         "s.txt: line 2: expected \"S add J\", \"S remove K\" or \"S log K\", found 2 words"},
        {"1 add 2 3", "s.txt: line 1: expected \"S add J\", \"S remove K\" or \"S log K\", found "
                      "4 words"},
        {"1 jump 2", "s.txt: line 1: unknown command \"jump\"; expected \"S add J\", \"S remove "
                     "K\" or \"S log K\""},
        {"-1 add 2", "s.txt: line 1: step \"-1\" is not a whole number from 0"},
        {"x add 2", "s.txt: line 1: step \"x\" is not a whole number from 0"},
        {"1 log 2b", "s.txt: line 1: \"2b\" is not a whole number from 0"},
        {"1 log 3000000000", "s.txt: line 1: \"3000000000\" is not a whole number from 0"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseScript(text, "s.txt");
            ADD_FAILURE() << "accepted " << text;
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), message);
        }
    }
}

// Gives each test a simulation with nine cars and ten junctions: 0 to 8 from TestCity, and 9
// without any road.
class ApplyCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_simulation.Load([](CWorld& world) {
            world.m_junctions = TestCity();
            // Junction 9 exists but offers no start, so adding a car there must fail with another
            // message than junction 10, which does not exist.
            world.m_junctions.push_back(Junction{}); // an isolated junction, 9
            world.CreateInitialFleet();
        });
    }
    // Applies a command that should be refused and returns the error text. If nothing is thrown it
    // returns "applied", so the comparison in the test fails with a readable value. The step and
    // line in the messages come from the command built here: they say "after step 3" although the
    // simulation was not stepped.
    std::string Failure(ScriptCommand::Action action, int32_t target) {
        std::ostringstream out;
        try {
            ApplyCommand(m_simulation, {.step = 3, .action = action, .target = target, .line = 4},
                         "s.txt", out);
        } catch (const FileError& error) {
            return error.what();
        }
        return "applied";
    }

    CSimulation m_simulation;
    // Declared after m_simulation because members are initialized in that order. The reference is
    // bound before SetUp loads the city, so it relies on World() giving the same object after
    // Load.
    const CWorld& m_world = m_simulation.World();
};

TEST_F(ApplyCommandTest, AddsRemovesAndLogsCars) {
    std::ostringstream out;
    ApplyCommand(m_simulation, {.action = ScriptCommand::kAdd, .target = 4}, "s.txt", out);
    // A new car goes to the end of the list, so with nine cars before it, it gets index 9.
    ASSERT_EQ(m_world.m_cars.size(), 10);
    EXPECT_EQ(m_world.m_cars[9].m_from, 4);
    m_simulation.Step();
    ApplyCommand(m_simulation, {.action = ScriptCommand::kLog, .target = 9}, "s.txt", out);
    EXPECT_EQ(out.str(), m_world.m_cars[9].LogText());
    ApplyCommand(m_simulation, {.action = ScriptCommand::kRemove, .target = 0}, "s.txt", out);
    ASSERT_EQ(m_world.m_cars.size(), 9);
    // Expects the car from junction 1 in first place, not the last car, which was added at
    // junction 4: the cars behind a removed one move up and their numbers drop by one.
    EXPECT_EQ(m_world.m_cars[0].m_from, 1);
}

TEST_F(ApplyCommandTest, RefusesJunctionsAndCarsThatDoNotExist) {
    // Ten junctions are numbered 0 to 9, so 10 is the first number out of range.
    EXPECT_EQ(Failure(ScriptCommand::kAdd, 10),
              "s.txt: line 4: junction 10 does not exist (10 junctions) after step 3");
    EXPECT_EQ(Failure(ScriptCommand::kAdd, 9),
              "s.txt: line 4: junction 9 has no road to start on after step 3");
    // Still nine cars: the two refused additions above must have left the fleet alone.
    EXPECT_EQ(Failure(ScriptCommand::kRemove, 9),
              "s.txt: line 4: car 9 does not exist (9 cars) after step 3");
    EXPECT_EQ(Failure(ScriptCommand::kLog, 12),
              "s.txt: line 4: car 12 does not exist (9 cars) after step 3");
}

} // namespace

} // namespace velmora::cli
