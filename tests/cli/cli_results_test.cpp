/*
 * Checks the results the runner writes, namely the series, the summary and the line ends of its
 * text, by starting the built program and reading back its streams and files. Where exact figures
 * matter, CSeededRun repeats the same run in this process, and its cars, reasons and measures give
 * the expected text. That works only if both sides go through a step in one order: spawn, step,
 * count the row, then apply the script's commands. The traffic monitor does not own the cars, so
 * the tests report every car added or removed to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_run_fixture.hpp"
#include "results/column_names.hpp"
#include "results/series.hpp"
#include "sim/spawner.hpp"
#include "sim/traffic_monitor.hpp"
#include "velmora/version.hpp"

namespace velmora::cli {

namespace {

// Splits one line of the series at its commas. The line must still have its "\n", as
// TerminatedLines leaves it, because a field is stored only when its separator is found: "a,b\n"
// gives "a" and "b", while "a,b" would give only "a". Quotes get no special treatment.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find_first_of(",\n", start)) != std::string::npos;
         start = comma + 1) {
        fields.push_back(line.substr(start, comma - start));
    }
    return fields;
}

// The test city run in this process with a seed and spawned cars, stepped
// the way the runner steps it.
class CSeededRun : public CReferenceRun {
  public:
    // The base class loads the world before the body runs, so the seed is set on a loaded world
    // and before its first step.
    CSeededRun(const std::filesystem::path& directory, uint32_t seed, int spawn)
        : CReferenceRun(directory), m_spawner(spawn) {
        World().SetSeed(seed);
    }
    // Adds the spawned cars due before step `step`; returns how many.
    int Spawn(int64_t step) {
        // Counts by the growth of the car list, since a round may add fewer cars than are still
        // due, or none. BeforeStep takes the number of steps already done, so step 1 passes 0.
        const int before = World().m_cars.size();
        m_spawner.BeforeStep(World(), static_cast<int>(step - 1));
        return World().m_cars.size() - before;
    }

  private:
    CSpawner m_spawner;
};

// Gives the dump line of the world after `steps` steps. The spawner is never asked for cars here,
// so only the seed tells two such runs apart.
std::string DumpAfter(const std::filesystem::path& world, uint32_t seed, int steps) {
    CSeededRun run(world, seed, 0);
    for (int step = 1; step <= steps; ++step) {
        run.World().Step();
    }
    return run.Dump(steps);
}

TEST_F(CliRunTest, TheSeedChoosesTheRunAndTheDefaultIsTheUsualOne) {
    // Seeding after loading gives the same run as before: loading draws nothing.
    const std::string usual = DumpAfter(World(), CWorld::kDefaultSeed, 300);
    const std::string seeded = DumpAfter(World(), 9, 300);
    // If both seeds led to the same dump, the cases below could not show that --seed has an
    // effect.
    ASSERT_NE(usual, seeded);
    // No option and the default seed spelled out must agree, and the option is tried both with a
    // space and with "=" before its value.
    const std::pair<std::string, std::string> cases[] = {
        {"", usual}, {"--seed 32767", usual}, {"--seed=9", seeded}};
    for (const auto& [option, expected] : cases) {
        // With --dump-every 300 the dump has a line for step 0 and one for step 300; back() takes
        // the latter, which is what DumpAfter returns.
        const RunResult result =
            Run(WorldArg() + " --steps 300 --dump - --dump-every 300 " + option);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(TerminatedLines(result.out).back(), expected) << option;
    }
}

TEST_F(CliRunTest, WritesTheSummaryAsOneJsonObject) {
    const RunResult result =
        Run(WorldArg() + " --steps 50 --spawn 20 --seed 4 --stats --stats-json summary.json");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(result.err.ends_with("\nseed: 4\n")) << result.err;
    const std::string text = ReadText(Scratch("summary.json"));
    ASSERT_EQ(TerminatedLines(text).size(), 1u) << text;
    // The ordered variant keeps the keys as they stand in the file, which the checks of the key
    // order below depend on.
    const auto json = nlohmann::ordered_json::parse(text);

    CSeededRun reference(World(), 4, 20);
    for (int step = 1; step <= 50; ++step) {
        // Cars due before a step must be in the world when it is made, or they would miss a step
        // and the counts would drift from the runner's.
        reference.Spawn(step);
        reference.World().Step();
    }
    nlohmann::ordered_json byState;
    nlohmann::ordered_json byReason;
    // Every state, and below every reason, starts at 0 so that those no car is in are expected in
    // the summary too. Filling them in enum order also fixes the order of the keys, which
    // ordered_json takes into account when it compares objects.
    for (int state = 0; state < CarState::Count; ++state) {
        byState[std::string(StateKey(state))] = 0;
    }
    for (int reason = 0; reason < kReasonCount; ++reason) {
        byReason[ReasonKey(static_cast<Reason>(reason))] = 0;
    }
    const CWorld& world = reference.World();
    for (int car = 0; car < world.m_cars.size(); ++car) {
        byState[std::string(StateKey(world.m_cars[car].m_state))] =
            byState[std::string(StateKey(world.m_cars[car].m_state))].get<int>() + 1;
        // The reason is worked out from the world as it stands after step 50, so this loop has to
        // come after the stepping.
        const std::string reason = ReasonKey(ExplainCar(world, car).reason);
        byReason[reason] = byReason[reason].get<int>() + 1;
    }
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "world", "seed", "steps", "cars",
                                              "cars_by_state", "cars_by_reason", "stalled_cars",
                                              "junctions_by_phase", "car_steps", "timing"}));
    EXPECT_EQ(json["version"], std::string(kVersion));
    EXPECT_EQ(json["world"], std::filesystem::weakly_canonical(World()).string());
    EXPECT_EQ(json["seed"], 4);
    EXPECT_EQ(json["steps"], 50);
    // The city's own 9 cars and the 20 spawned ones, all of which have joined by step 29.
    EXPECT_EQ(json["cars"], 29);
    EXPECT_EQ(json["cars_by_state"], byState);
    EXPECT_EQ(json["cars_by_reason"], byReason);
    EXPECT_EQ(json["stalled_cars"], 0);
    // Nine cars and the first round for 14 steps, 27 cars for 14, then 29 for 22.
    EXPECT_EQ(json["car_steps"], 18 * 14 + 27 * 14 + 29 * 22);
    // What varies from run to run stands apart, after the results.
    const auto& timing = json["timing"];
    keys.clear();
    for (const auto& item : timing.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"seconds", "steps_per_second", "car_steps_per_second",
                                              "bytes_per_car"}));
    // This figure does not hang on the clock, so it can be compared exactly, unlike the rest of
    // the timing.
    EXPECT_EQ(timing["bytes_per_car"], world.m_cars.BytesPerCar());
    EXPECT_GE(timing["seconds"].get<double>(), 0.0);
    // A rate over no measurable time has no finite value, and JSON has no way to write infinity,
    // so null is accepted as well.
    EXPECT_TRUE(timing["car_steps_per_second"].is_number() ||
                timing["car_steps_per_second"].is_null());
}

TEST_F(CliRunTest, WritesAHeaderAndARowPerStepToTheSeries) {
    // The commands take effect after the step they name: a car joins at junction 2 after step 5,
    // and car 0 leaves after step 12.
    WriteFile(Scratch("run.txt"), "5 add 2\n12 remove 0\n");
    const RunResult result =
        Run(WorldArg() + " --steps 40 --spawn 12 --script run.txt --series series.csv");
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");

    // The same run followed in this process, cars added and removed as the
    // runner adds and removes them.
    CSeededRun reference(World(), CWorld::kDefaultSeed, 12);
    // Created before the first round, so that round is reported to it like the later ones.
    CTrafficMonitor monitor(reference.World());
    std::string expected;
    AppendSeriesHeader(expected);
    for (int step = 1; step <= 40; ++step) {
        // New cars stand at the end of the list and are reported from the lowest index up. In the
        // first round 9 join the 9 already there, so `added` runs from 9 to 1 and the index from
        // 18 - 9 = 9 to 17. They count as added after step `step - 1`.
        for (int added = reference.Spawn(step); added > 0; --added) {
            monitor.CarAdded(reference.World(), reference.World().m_cars.size() - added, step - 1);
        }
        reference.World().Step();
        // The row is counted before the script's commands for this step, so the car added after
        // step 5 first shows in row 6.
        AppendSeriesRow(expected, monitor.CountStep(reference.World(), step));
        if (step == 5) {
            reference.World().AddCar(2);
            monitor.CarAdded(reference.World(), reference.World().m_cars.size() - 1, step);
        } else if (step == 12) {
            // The world and the monitor are changed as a pair; the next CountStep needs both to
            // hold the same cars.
            reference.World().RemoveCar(0);
            monitor.CarRemoved(0);
        }
    }
    const std::string series = ReadText(Scratch("series.csv"));
    EXPECT_EQ(series, expected);
    const std::vector<std::string> lines = TerminatedLines(series);
    // The header and 40 rows. The header is index 0, so the row of step n is lines[n].
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines.front(),
              "step,cars,state_driving,state_waiting_behind_car,state_approaching,"
              "state_waiting_before_junction,state_at_stop_line,state_turning_left,"
              "state_turning_right,state_crossing_straight,reason_driving,reason_car_ahead,"
              "reason_approaching,reason_dead_end,reason_red_light,reason_yielding,"
              "reason_ready,reason_turning,reason_unknown,mean_wait,longest_wait,crossings\n");
    EXPECT_TRUE(lines[1].starts_with("1,")) << lines[1];
    EXPECT_TRUE(lines[40].starts_with("40,")) << lines[40];
}

// With --measures the series ends each row in the city's and every
// junction's measures of that step, and the summary gives them over the run:
// the mean of the steps' queues and the sum of their stops and crossings.
TEST_F(CliRunTest, MeasuresGoToTheSeriesAndTheSummaryAlike) {
    WriteFile(Scratch("run.txt"), "5 add 2\n12 remove 0\n");
    const RunResult result = Run(WorldArg() + " --steps 200 --spawn 40 --script run.txt --measures "
                                              "--series series.csv --stats-json summary.json");
    ASSERT_EQ(result.status, 0) << result.err;

    CSeededRun reference(World(), CWorld::kDefaultSeed, 40);
    const std::size_t junctions = reference.World().m_junctions.size();
    CTrafficMonitor monitor(reference.World(), 0, true, true);
    std::string expected;
    // The number of junctions sets how many groups of junction columns follow the usual ones, so
    // the header has to be made from the same world as the rows.
    AppendSeriesHeader(expected, junctions);
    for (int step = 1; step <= 200; ++step) {
        for (int added = reference.Spawn(step); added > 0; --added) {
            monitor.CarAdded(reference.World(), reference.World().m_cars.size() - added, step - 1);
        }
        reference.World().Step();
        AppendSeriesRow(expected, monitor.CountStep(reference.World(), step),
                        monitor.StepMeasures());
        if (step == 5) {
            reference.World().AddCar(2);
            monitor.CarAdded(reference.World(), reference.World().m_cars.size() - 1, step);
        } else if (step == 12) {
            reference.World().RemoveCar(0);
            monitor.CarRemoved(0);
        }
    }
    EXPECT_EQ(ReadText(Scratch("series.csv")), expected);

    const auto measures =
        nlohmann::ordered_json::parse(ReadText(Scratch("summary.json")))["measures"];
    EXPECT_EQ(measures["steps"], 200);
    ASSERT_EQ(measures["junctions"].size(), junctions);
    std::vector<std::string> keys;
    for (const auto& item : measures["city"].items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"queue", "queue_northbound", "queue_eastbound",
                                              "queue_southbound", "queue_westbound", "queue_wait",
                                              "stops", "crossings"}));
    // The series' own columns add up to the summary's figures.
    const std::vector<std::string> lines = TerminatedLines(expected);
    const auto header = Fields(lines[0]);
    // Finds a column by its name, so that the sums below do not depend on the column order. The
    // name must be one of the header's.
    const auto column = [&header](const std::string& name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) -
                                        header.begin());
    };
    double queue = 0;
    int64_t stops = 0;
    int64_t crossings = 0;
    int64_t junctionCrossings = 0;
    // Starts at 1 to pass over the header. Reading `expected` is as good as reading the file,
    // whose text was found equal to it above.
    for (std::size_t row = 1; row < lines.size(); ++row) {
        const auto fields = Fields(lines[row]);
        queue += std::stod(fields[column("city_queue")]);
        stops += std::stoll(fields[column("city_stops")]);
        crossings += std::stoll(fields[column("crossings")]);
        junctionCrossings += std::stoll(fields[column("j3_crossings")]);
    }
    // The queue is a mean over the 200 steps, while stops and crossings are plain sums. The rows
    // give it as decimal text, so the comparison leaves room for rounding in the last digits.
    EXPECT_DOUBLE_EQ(measures["city"]["queue"].get<double>(), queue / 200);
    EXPECT_EQ(measures["city"]["stops"], stops);
    EXPECT_EQ(measures["city"]["crossings"], crossings);
    // The columns named j3_ and element 3 of the summary's array stand for the same junction,
    // which ties the two numberings together.
    EXPECT_EQ(measures["junctions"][3]["crossings"], junctionCrossings);
    // Sums of zero would match on both sides without showing anything, so the run must have had
    // stops and crossings.
    EXPECT_GT(stops, 0);
    EXPECT_GT(junctionCrossings, 0);
}

// A continued run's rows carry the step numbers of the whole run, as its dump
// does, and its summary counts the steps of this run.
TEST_F(CliRunTest, AContinuedRunNumbersItsRowsOnFromTheSavedStep) {
    ASSERT_EQ(Run(WorldArg() + " --steps 30 --seed 6 --save-state half.velmora").status, 0);
    // Neither the world folder nor the seed is given again: both have to come from the saved
    // state, which the first run left in the same scratch folder.
    const RunResult result =
        Run("--load-state half.velmora --steps 20 --series - --stats-json summary.json");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = TerminatedLines(result.out);
    // The header and 20 rows, numbered 31 to 50 because the saved run ended at step 30.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_TRUE(lines[1].starts_with("31,")) << lines[1];
    EXPECT_TRUE(lines[20].starts_with("50,")) << lines[20];
    const auto json = nlohmann::json::parse(ReadText(Scratch("summary.json")));
    EXPECT_EQ(json["steps"], 20);
    EXPECT_EQ(json["seed"], 6);
}

// Text the runner writes ends its lines in LF; only a car's log keeps the
// "\r\n" its lines are written with.
TEST_F(CliRunTest, EndsTheLinesOfItsTextWithLineFeeds) {
    // The log takes standard output and --stats standard error, while the rest goes to files, so
    // each text can be checked on its own.
    const RunResult result = Run(WorldArg() + " --steps 30 --log 1 --stats --series s.csv "
                                              "--stats-json s.json --dump d.jsonl");
    ASSERT_EQ(result.status, 0) << result.err;
    // The first pair spells out its type, and the braced ones after it take theirs from it.
    for (const auto& [name, text] : {std::pair<std::string, std::string>("--stats", result.err),
                                     {"--series", ReadText(Scratch("s.csv"))},
                                     {"--stats-json", ReadText(Scratch("s.json"))},
                                     {"--dump", ReadText(Scratch("d.jsonl"))}}) {
        EXPECT_EQ(text.find('\r'), std::string::npos) << name;
        EXPECT_TRUE(text.ends_with('\n')) << name;
    }
    const std::string& log = result.out;
    ASSERT_TRUE(log.ends_with("\r\n"));
    // Looks at the byte before every LF, not just at the end of the text, so that one bare LF in
    // the middle of the log is found too.
    for (std::size_t end = log.find('\n'); end != std::string::npos;
         end = log.find('\n', end + 1)) {
        EXPECT_EQ(log[end - 1], '\r') << "a log line ends in a bare LF at byte " << end;
    }
}

} // namespace

} // namespace velmora::cli
