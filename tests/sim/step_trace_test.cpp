#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "sim/automaton_table.hpp"
#include "sim/grid_city.hpp"
#include "sim/spawner.hpp"
#include "sim/step_trace.hpp"
#include "world_fixture.hpp"

namespace velmora {
namespace {

std::string ActionList(const StepTrace& step) {
    std::string text;
    for (int action : step.actions) {
        text += (text.empty() ? "z" : ", z") + std::to_string(action);
    }
    return text;
}

// Every step that every car of a busy city takes is a row of the table, with
// exactly the actions the table names: the diagram drawn from the table shows
// what the automaton does.
TEST(StepTrace, EveryStepOfALongRunIsARowOfTheTransitionTable) {
    CWorld world;
    world.m_junctions = GridCity{.columns = 4, .rows = 4}.Build();
    CSpawner spawner(200);
    bool seen[std::size(kTransitions)] = {};
    for (int step = 0; step < 1200; ++step) {
        spawner.BeforeStep(world, step);
        world.Step();
        for (const CCar& car : world.m_cars) {
            const StepTrace trace = LastStep(car.m_log);
            ASSERT_FALSE(trace.ringSlots.empty());
            EXPECT_EQ(trace.toState, car.m_state);
            const int row = FindTransition(trace.fromState, trace.toState);
            ASSERT_NE(row, -1) << trace.fromState << " -> " << trace.toState;
            ASSERT_EQ(ActionList(trace), kTransitions[row].actions) << "row " << row;
            seen[row] = true;
        }
    }
    // State 3 never comes up in such a city: a car enters the 60-pixel
    // approach zone only with no car within 40 pixels ahead, and as every car
    // drives 3 pixels a step, the car ahead stops at the stop line (25 pixels
    // before the junction) while this one is still more than 60 pixels out.
    for (std::size_t row = 0; row < std::size(kTransitions); ++row) {
        const bool viaState3 = kTransitions[row].from == 3 || kTransitions[row].to == 3;
        EXPECT_EQ(seen[row], !viaState3)
            << kTransitions[row].from << " -> " << kTransitions[row].to;
    }
}

TEST(StepTrace, ReadsInputsWithValuesAndActionsInOrder) {
    CWorld world;
    BuildCross(world);
    CCar& car = AddCarOnEdge(world, 3, 0, 20);
    car.A0(0);
    const StepTrace trace = LastStep(car.m_log);
    EXPECT_EQ(trace.fromState, 0);
    EXPECT_EQ(trace.toState, 0);
    ASSERT_EQ(trace.inputs.size(), 2u);
    EXPECT_EQ(trace.inputs[0].input, 0);
    EXPECT_EQ(trace.inputs[0].value, 0);
    EXPECT_EQ(trace.inputs[1].input, 1);
    EXPECT_EQ(ActionList(trace), "z1");
    EXPECT_EQ(trace.ringSlots, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The ring holds the last 100 lines; the steps read from it follow one
// another, end with the last step, and leave out the step cut off at the
// start.
TEST(StepTrace, StepsInRingAreTheCompleteStepsInOrder) {
    CWorld world;
    BuildCross(world);
    AddCarOnEdge(world, 3, 0, 20);
    EXPECT_TRUE(StepsInRing(world.m_cars[0].m_log).empty());
    for (int i = 0; i < 30; ++i) {
        world.Step();
    }
    const CEventLog& log = world.m_cars[0].m_log;
    const std::vector<StepTrace> steps = StepsInRing(log);
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(steps.back().ringSlots, LastStep(log).ringSlots);
    std::size_t lines = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        lines += steps[i].ringSlots.size();
        if (i > 0) {
            EXPECT_EQ(steps[i - 1].toState, steps[i].fromState);
            EXPECT_EQ((steps[i - 1].ringSlots.back() + 1) % CEventLog::kLines,
                      steps[i].ringSlots.front());
        }
    }
    EXPECT_LE(lines, 100u);
    EXPECT_GT(lines, 80u);
}

} // namespace
} // namespace velmora
