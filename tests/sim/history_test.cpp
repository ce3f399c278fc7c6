#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "sim/commands.hpp"
#include "sim/simulation.hpp"
#include "sim/step_trace.hpp"
#include "state_text.hpp"
#include "world_fixture.hpp"

namespace velmora {
namespace {

void LoadGrid(CSimulation& simulation, int columns = 4, int rows = 3) {
    simulation.Load([=](CWorld& world) {
        BuildGrid(world, columns, rows);
        world.CreateInitialFleet();
    });
}

// One thing a front end does to a simulation, at the step it stands at.
struct Action {
    enum Kind { kAdd, kRemove, kSpawn, kSpawnNow, kManual, kPhase };
    int64_t step;
    Kind kind;
    int a = 0;
    int b = 0;
};

void Apply(CSimulation& simulation, const Action& action) {
    switch (action.kind) {
    case Action::kAdd:
        simulation.AddCar(action.a);
        break;
    case Action::kRemove:
        simulation.RemoveCar(action.a);
        break;
    case Action::kSpawn:
        simulation.Spawn(action.a);
        break;
    case Action::kSpawnNow:
        simulation.SpawnNow(action.a);
        break;
    case Action::kManual:
        simulation.SetManualLights(action.a != 0);
        break;
    case Action::kPhase:
        simulation.SetPhase(action.a, action.b);
        break;
    }
}

// Runs `actions` up to step `end` and keeps the state of every step it stood
// at, after the actions of that step.
std::map<int64_t, std::string> Drive(CSimulation& simulation, const std::vector<Action>& actions,
                                     int64_t end) {
    std::map<int64_t, std::string> states;
    while (true) {
        const int64_t step = simulation.StepNumber();
        for (const Action& action : actions) {
            if (action.step == step) {
                Apply(simulation, action);
            }
        }
        states[simulation.StepNumber()] = StateText(simulation);
        if (simulation.StepNumber() >= end) {
            return states;
        }
        simulation.Step();
    }
}

struct RewindCase {
    const char* name;
    std::vector<Action> actions;
    int64_t steps;
    std::vector<int64_t> probes; // steps to go back to, in this order
    bool monitoring = false;
};

class Rewind : public testing::TestWithParam<RewindCase> {};

// Going back to a step gives the world the session had there, byte for byte;
// going forward again, by seeking or by stepping through the recorded future,
// gives it again, and past the recorded end the session steps on as one
// without a history does.
TEST_P(Rewind, GoesBackAndForwardExactly) {
    const RewindCase& c = GetParam();
    constexpr int64_t kBeyond = 37;
    CSimulation reference;
    LoadGrid(reference);
    reference.SetMonitoring(c.monitoring);
    std::map<int64_t, std::string> expected = Drive(reference, c.actions, c.steps + kBeyond);

    CSimulation simulation;
    LoadGrid(simulation);
    simulation.SetMonitoring(c.monitoring);
    simulation.SetHistory(true);
    for (const auto& [step, state] : Drive(simulation, c.actions, c.steps)) {
        ASSERT_EQ(state, expected[step]) << "a history changed step " << step;
    }
    for (int64_t probe : c.probes) {
        ASSERT_TRUE(simulation.Seek(probe)) << probe;
        EXPECT_EQ(StateText(simulation), expected[probe]) << "back to step " << probe;
    }
    ASSERT_TRUE(simulation.Seek(c.steps));
    EXPECT_EQ(StateText(simulation), expected[c.steps]) << "forward to the end";
    ASSERT_TRUE(simulation.StepBack());
    EXPECT_EQ(StateText(simulation), expected[c.steps - 1]) << "one step back";
    const int64_t probe = c.probes.back();
    ASSERT_TRUE(simulation.Seek(probe));
    EXPECT_EQ(simulation.Step(c.steps - probe), c.steps - probe);
    EXPECT_EQ(StateText(simulation), expected[c.steps]) << "stepped through the recorded future";
    ASSERT_TRUE(simulation.Seek(c.steps + kBeyond));
    EXPECT_EQ(StateText(simulation), expected[c.steps + kBeyond]) << "past the recorded end";
    EXPECT_EQ(simulation.History()->End(), c.steps + kBeyond);
}

INSTANTIATE_TEST_SUITE_P(
    Simulation, Rewind,
    testing::Values(
        RewindCase{"PlainSteps", {}, 260, {259, 200, 151, 150, 149, 100, 1, 0}},
        RewindCase{"AddsAndRemoves",
                   {{0, Action::kAdd, 2},
                    {30, Action::kAdd, 4},
                    {60, Action::kRemove, 3},
                    {60, Action::kAdd, 1},
                    {120, Action::kRemove, 0},
                    {199, Action::kRemove, 5},
                    {199, Action::kRemove, 99}},
                   210,
                   {209, 199, 198, 120, 119, 61, 60, 59, 30, 5}},
        RewindCase{"SpawnInProgress",
                   {{0, Action::kSpawn, 40}, {50, Action::kSpawn, 10}, {77, Action::kRemove, 20}},
                   120,
                   {100, 84, 77, 57, 56, 50, 42, 29, 14, 13, 1}},
        RewindCase{"SpawnNow",
                   {{0, Action::kSpawnNow, 30}, {40, Action::kAdd, 7}, {41, Action::kRemove, 2}},
                   90,
                   {89, 41, 40, 39, 28}},
        RewindCase{"ManualPhases",
                   {{0, Action::kManual, 1},
                    {10, Action::kPhase, 0, 2},
                    {40, Action::kPhase, 3, 1},
                    {40, Action::kPhase, 5, 2},
                    {90, Action::kPhase, 0, 0},
                    {130, Action::kManual, 0}},
                   180,
                   {170, 130, 129, 90, 89, 41, 40, 39, 10, 9}},
        RewindCase{"SeveralKeyframesCounted",
                   {{0, Action::kSpawn, 60}, {333, Action::kRemove, 8}, {480, Action::kAdd, 0}},
                   700,
                   {699, 650, 600, 599, 481, 480, 479, 333, 250, 101, 49, 0},
                   true}),
    [](const testing::TestParamInfo<RewindCase>& info) { return std::string(info.param.name); });

// Records every notification as a word, as the window would act on them.
class CListener : public CSimulationObserver {
  public:
    void OnStepped(const CSimulation&) override { heard.push_back("step"); }
    void OnWorldReplaced(const CSimulation&) override { heard.push_back("replaced"); }
    std::vector<std::string> heard;
};

class CTimeListener : public CListener {
  public:
    void OnTimeMoved(const CSimulation& simulation, int64_t from) override {
        heard.push_back("moved " + std::to_string(from) + " to " +
                        std::to_string(simulation.StepNumber()));
    }
};

// Observers hear a jump once, not the steps replayed on the way; one that
// does not listen for jumps takes them for a new world.
TEST(History, ObserversHearAJumpOnce) {
    CSimulation simulation;
    LoadGrid(simulation);
    simulation.SetHistory(true);
    simulation.Step(120);
    CTimeListener listener;
    CListener plain;
    simulation.AddObserver(&listener);
    simulation.AddObserver(&plain);
    simulation.Seek(30);
    simulation.Seek(110);
    simulation.Seek(110);
    simulation.Step();
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"moved 120 to 30", "moved 30 to 110", "step"}));
    EXPECT_EQ(plain.heard, (std::vector<std::string>{"replaced", "replaced", "step"}));
    simulation.RemoveObserver(&listener);
    simulation.RemoveObserver(&plain);
}

TEST(History, IsOffUntilTurnedOnAndCoversOnlyWhatItRecorded) {
    CSimulation simulation;
    LoadGrid(simulation);
    simulation.Step(40);
    EXPECT_EQ(simulation.History(), nullptr);
    EXPECT_FALSE(simulation.StepBack());
    EXPECT_TRUE(simulation.CarHistory(0, 1, 40).empty());
    simulation.SetHistory(true);
    simulation.Step(10);
    EXPECT_EQ(simulation.History()->First(), 40);
    EXPECT_FALSE(simulation.Seek(39)) << "before the history began";
    EXPECT_EQ(simulation.StepNumber(), 50);
    EXPECT_TRUE(simulation.Seek(40));
    LoadGrid(simulation);
    EXPECT_EQ(simulation.History()->First(), 0) << "a new world starts a new timeline";
    EXPECT_EQ(simulation.History()->End(), 0);
}

// A command given in the past replaces the recorded future, as an editor's
// undo history does: going forward again steps on from the new command.
TEST(History, ACommandInThePastCutsOffTheRecordedFuture) {
    CSimulation reference;
    LoadGrid(reference);
    const std::map<int64_t, std::string> expected =
        Drive(reference, {{40, Action::kAdd, 6}, {100, Action::kRemove, 0}}, 300);

    CSimulation simulation;
    LoadGrid(simulation);
    simulation.SetHistory(true);
    Drive(simulation, {{40, Action::kAdd, 6}, {150, Action::kRemove, 1}, {220, Action::kAdd, 2}},
          260);
    ASSERT_TRUE(simulation.Seek(100));
    EXPECT_FALSE(simulation.AddCar(-1)) << "a command that changes nothing";
    EXPECT_EQ(simulation.History()->End(), 260) << "keeps the future";
    simulation.RemoveCar(0);
    const CTimeline& timeline = *simulation.History();
    EXPECT_EQ(timeline.End(), 100);
    ASSERT_EQ(timeline.Commands().size(), 2u);
    EXPECT_EQ(timeline.Commands().back().command->Describe(), "remove car 0");
    for (int64_t step : timeline.KeyframeSteps()) {
        EXPECT_LE(step, 100);
    }
    ASSERT_TRUE(simulation.Seek(300));
    EXPECT_EQ(StateText(simulation), expected.at(300));
    ASSERT_TRUE(simulation.Seek(99));
    EXPECT_EQ(StateText(simulation), expected.at(99));
}

// Gives a command when it hears of a step, as the runner's script does.
class CCommandGiver : public CSimulationObserver {
  public:
    void OnStepped(const CSimulation& simulation) override {
        if (simulation.StepNumber() == 50) {
            const_cast<CSimulation&>(simulation).AddCar(7);
        }
    }
};

// Stepping through the recorded future, an observer sees each step with its
// recorded commands applied; a command it gives comes after them, once, and
// replaces what was recorded after that step.
TEST(History, ACommandHeardWithAStepFollowsTheRecordedOnes) {
    CSimulation reference;
    LoadGrid(reference);
    const std::map<int64_t, std::string> expected =
        Drive(reference, {{50, Action::kAdd, 3}, {50, Action::kAdd, 7}}, 100);

    CSimulation simulation;
    LoadGrid(simulation);
    simulation.SetHistory(true);
    Drive(simulation, {{50, Action::kAdd, 3}, {80, Action::kAdd, 4}}, 100);
    ASSERT_TRUE(simulation.Seek(20));
    CCommandGiver giver;
    simulation.AddObserver(&giver);
    simulation.Step(80);
    simulation.RemoveObserver(&giver);
    EXPECT_EQ(StateText(simulation), expected.at(100));
}

// A bigger city takes its keyframes further apart, and the memory the
// history holds never passes its budget: the old past is thinned out, and
// its oldest part is dropped once no gap may grow, while every gap stays
// within the thinning rule, so that the recent past is a short re-run away.
TEST(History, StaysWithinItsBudget) {
    constexpr std::size_t kBudget = std::size_t{1} << 20;
    CSimulation small;
    LoadGrid(small);
    small.SetHistory(true, kBudget);
    small.Step(1);
    EXPECT_EQ(small.History()->Interval(), CTimeline::kMinInterval);

    CSimulation big;
    big.Load([](CWorld& world) { BuildGrid(world, 20, 20); });
    big.SpawnNow(1000);
    big.SetHistory(true, kBudget);
    const int64_t start = big.StepNumber();
    const int64_t interval = big.History()->Interval();
    EXPECT_GT(interval, CTimeline::kMinInterval) << "keyframes of 1,000 cars";
    // A keyframe's size follows what the cars' log rings hold, and so does
    // the interval: the gaps keep to the longest it was.
    int64_t longest = interval;
    for (int i = 0; i < 8000; ++i) {
        big.Step();
        ASSERT_LE(big.History()->Bytes(), kBudget) << "step " << big.StepNumber();
        longest = std::max(longest, big.History()->Interval());
    }
    const CTimeline& timeline = *big.History();
    const std::vector<int64_t> steps = timeline.KeyframeSteps();
    const int64_t now = big.StepNumber();
    EXPECT_GT(timeline.First(), start) << "the oldest past was dropped";
    EXPECT_LT(steps.size(), static_cast<std::size_t>((now - start) / interval));
    EXPECT_GT(now - timeline.First(), (static_cast<int64_t>(steps.size()) - 1) * interval)
        << "thinned, the keyframes cover more than at full density";
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_LE(steps[i] - steps[i - 1],
                  std::clamp(now - steps[i], longest, CTimeline::kThinningLimit * longest))
            << "the gap before step " << steps[i];
    }
    EXPECT_LE(now - steps.back(), interval);
    EXPECT_TRUE(big.Seek(timeline.First()));

    big.SetHistory(true, kBudget / 2);
    ASSERT_TRUE(big.Seek(timeline.End()));
    big.Step(timeline.Interval());
    EXPECT_LE(timeline.Bytes(), kBudget / 2) << "a smaller budget holds from the next keyframe";
    EXPECT_TRUE(big.StepBack());
}

struct DropCase {
    const char* name;
    std::vector<int64_t> steps;
    int64_t now;
    int64_t interval;
    std::size_t expected;
};

class KeyframeDrop : public testing::TestWithParam<DropCase> {};

TEST_P(KeyframeDrop, ThinsTheOldPastFirst) {
    const DropCase& c = GetParam();
    EXPECT_EQ(KeyframeToDrop(c.steps, c.now, c.interval), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    History, KeyframeDrop,
    testing::Values(
        DropCase{"OnlyTheOldPastMayThin", {0, 50, 100, 150, 200}, 200, 50, 1},
        DropCase{"TheKeyframeLeavingMostRoomGoes", {0, 100, 200, 250, 300, 350, 400}, 420, 50, 3},
        DropCase{"NoGapWiderThanTheLimitSoTheOldestGoes", {0, 100, 200, 300, 400}, 400, 20, 0},
        DropCase{"TwoKeyframesLoseTheOlder", {0, 50}, 60, 50, 0}),
    [](const testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

// The timeline keeps its keyframes ordered for the choice; over a long run
// with a city that grows and a cut-off future, it drops what the rule's
// reference drops, keyframe for keyframe.
TEST(History, DropsAsTheRuleChooses) {
    const std::size_t unit = SimulationState{}.Bytes();
    CTimeline timeline(unit * 24);
    std::vector<int64_t> expected;
    std::vector<std::size_t> sizes;
    int64_t step = 0;
    for (int i = 0; i < 3000; ++i) {
        if (i == 2000) {
            timeline.CutAfter(step - 300);
            while (expected.size() > 1 && expected.back() > step - 300) {
                expected.pop_back();
                sizes.pop_back();
            }
        }
        SimulationState state;
        state.stepNumber = step;
        // Bigger keyframes from the middle of the run on lengthen K.
        state.carIds.resize(i < 1500 ? 0 : unit / sizeof(int64_t));
        sizes.push_back(state.Bytes());
        timeline.AddKeyframe(std::move(state));
        expected.push_back(step);
        while (std::accumulate(sizes.begin(), sizes.end(), std::size_t{0}) > timeline.Budget() &&
               expected.size() > 1) {
            const auto drop = static_cast<std::ptrdiff_t>(
                KeyframeToDrop(expected, timeline.End(), timeline.Interval()));
            expected.erase(expected.begin() + drop);
            sizes.erase(sizes.begin() + drop);
        }
        ASSERT_EQ(timeline.KeyframeSteps(), expected) << "keyframe " << i << " at step " << step;
        step += timeline.Interval() + (i % 7 == 0 ? 13 : 0);
    }
}

// What a car wrote in each step, read from its own ring after the step, by
// an observer that follows every car: the reference for the history's lines.
class CLineRecorder : public CSimulationObserver {
  public:
    explicit CLineRecorder(const CSimulation& simulation) {
        for (int i = 0; i < simulation.World().m_cars.size(); ++i) {
            ids.push_back(i);
            lines.emplace_back();
        }
    }
    void OnStepped(const CSimulation& simulation) override {
        const CWorld& world = simulation.World();
        for (int i = 0; i < world.m_cars.size(); ++i) {
            const CEventLog& log = world.m_cars[i].m_log;
            std::vector<CEventLog::Record> step;
            for (int slot : LastStep(log).ringSlots) {
                step.push_back(log.RecordAt(slot));
            }
            lines[ids[i]].push_back({simulation.StepNumber(), i, step});
        }
    }
    void OnCarAdded(const CSimulation&, int) override {
        ids.push_back(static_cast<int>(lines.size()));
        lines.emplace_back();
    }
    void OnCarRemoved(const CSimulation&, int car) override { ids.erase(ids.begin() + car); }

    std::vector<int> ids;                         // per car number, the car's first number
    std::vector<std::vector<CarStepLines>> lines; // per first number, its steps
};

bool SameLines(const std::vector<CEventLog::Record>& a, const std::vector<CEventLog::Record>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CEventLog::Record& x, const CEventLog::Record& y) {
                          return x.kind == y.kind && x.code == y.code && x.value == y.value;
                      });
}

void ExpectSameSteps(const std::vector<CarStepLines>& actual,
                     const std::vector<CarStepLines>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].step, expected[i].step) << what;
        EXPECT_EQ(actual[i].car, expected[i].car) << what << ", step " << expected[i].step;
        EXPECT_TRUE(SameLines(actual[i].lines, expected[i].lines))
            << what << ", step " << expected[i].step;
    }
}

// Asked for by its number now, a car's history is its own, step by step,
// whatever cars were added and removed before it; the history reaches past
// the ring's 100 lines and ends in exactly the lines the ring holds.
TEST(CarHistory, FollowsTheCarThroughAddsAndRemoves) {
    CSimulation simulation;
    LoadGrid(simulation);
    simulation.SetHistory(true);
    CLineRecorder recorder(simulation);
    simulation.AddObserver(&recorder);
    Drive(simulation,
          {{0, Action::kSpawn, 20},
           {25, Action::kRemove, 2},
           {60, Action::kAdd, 3},
           {61, Action::kRemove, 0},
           {61, Action::kRemove, 4},
           {140, Action::kRemove, 9}},
          200);
    simulation.RemoveObserver(&recorder);
    const std::string before = StateText(simulation);

    for (int car = 0; car < simulation.World().m_cars.size(); ++car) {
        const std::vector<CarStepLines> history = simulation.CarHistory(car, 1, 200);
        const std::string what = "car " + std::to_string(car);
        ExpectSameSteps(history, recorder.lines[recorder.ids[car]], what);

        std::vector<CEventLog::Record> all;
        for (const CarStepLines& step : history) {
            all.insert(all.end(), step.lines.begin(), step.lines.end());
        }
        const CEventLog& ring = simulation.World().m_cars[car].m_log;
        std::vector<CEventLog::Record> inRing;
        for (int i = 1; i <= CEventLog::kLines; ++i) {
            inRing.push_back(ring.RecordAt((ring.NewestSlot() + i) % CEventLog::kLines));
        }
        ASSERT_GT(all.size(), inRing.size()) << what;
        EXPECT_TRUE(SameLines({all.end() - CEventLog::kLines, all.end()}, inRing)) << what;
    }
    EXPECT_EQ(StateText(simulation), before) << "the live simulation was not touched";

    // A range: the car that is 3 now was 5 until car 2 left after step 25,
    // then 4 until cars 0 and 4 left after step 61 (itself staying).
    const std::vector<CarStepLines> range = simulation.CarHistory(3, 20, 70);
    ASSERT_EQ(range.size(), 51u);
    EXPECT_EQ(range.front().step, 20);
    EXPECT_EQ(range[5].car, 5) << "step 25";
    EXPECT_EQ(range[6].car, 4) << "step 26";
    EXPECT_EQ(range[41].car, 4) << "step 61";
    EXPECT_EQ(range[42].car, 3) << "step 62";
}

// Seen from a step in the past, a history reaches into the recorded future,
// and a car that joined later has no lines before it joined.
TEST(CarHistory, ReachesIntoTheRecordedFuture) {
    CSimulation simulation;
    LoadGrid(simulation);
    simulation.SetHistory(true);
    CLineRecorder recorder(simulation);
    simulation.AddObserver(&recorder);
    Drive(simulation, {{30, Action::kAdd, 5}, {90, Action::kRemove, 1}}, 150);
    simulation.RemoveObserver(&recorder);
    ASSERT_TRUE(simulation.Seek(20));
    EXPECT_TRUE(simulation.CarHistory(9, 1, 150).empty()) << "no car 9 is on the road at step 20";
    ASSERT_TRUE(simulation.Seek(60));
    // Car 9 of step 60 is the car added at step 30; car 2 of step 60 is car
    // 1 from step 91 on.
    ExpectSameSteps(simulation.CarHistory(9, 1, 150), recorder.lines[9], "the added car");
    ExpectSameSteps(simulation.CarHistory(2, 1, 150), recorder.lines[2], "car 2");
    EXPECT_TRUE(simulation.CarHistory(1, 91, 150).empty()) << "car 1 left after step 90";
    EXPECT_EQ(simulation.CarHistory(0, 151, 400).size(), 0u) << "past the recorded end";
}

} // namespace
} // namespace velmora
