/*
 * Drives CSimulation from outside and checks what it adds to a bare world: loading, queued and
 * immediate spawning, monitoring, and notices to observers. A load fills a world through a
 * callback, and later steps place pending cars, move the world and then tell the observers. The
 * tests compare this with a world stepped by hand, with a recorded list of notices, or with exact
 * counts of cars and steps. Observers are held by pointer, so each recorder here outlives its use.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "sim/grid_city.hpp"
#include "sim/simulation.hpp"
#include "world_fixture.hpp"

namespace velmora {
namespace {

// The initial fleet is one car for each junction, so the default 3 by 2 grid starts with cars 0 to
// 5 and the first spawned car is number 6.
void LoadGrid(CSimulation& simulation, int columns = 3, int rows = 2) {
    simulation.Load([=](CWorld& world) {
        BuildGrid(world, columns, rows);
        world.CreateInitialFleet();
    });
}

// Writes down what the observers hear, one word a notification.
class CRecorder : public CSimulationObserver {
  public:
    void OnStepped(const CSimulation& simulation) override {
        heard.push_back("step " + std::to_string(simulation.StepNumber()));
        if (simulation.StepNumber() == stopAt) {
            // The observer gets a const reference, but asking for a stop changes the simulation.
            // The cast is well defined because the simulations in these tests are themselves not
            // const.
            const_cast<CSimulation&>(simulation).RequestStop();
        }
    }
    void OnCarAdded(const CSimulation&, int car) override {
        heard.push_back("add " + std::to_string(car));
    }
    void OnCarRemoved(const CSimulation&, int car) override {
        heard.push_back("remove " + std::to_string(car));
    }
    void OnWorldReplaced(const CSimulation&) override { heard.push_back("replaced"); }

    std::vector<std::string> heard;
    // Step numbers count up from 0, so -1 matches no step and the recorder then only listens.
    int64_t stopAt = -1;
};

// The simulation's spawned run equals the world stepped by hand with a spawner
// and a monitor told of every car: the loop the runner and the Python module
// used to write themselves.
TEST(Simulation, StepsLikeASpawnerAndAMonitorDrivenByHand) {
    CSimulation simulation;
    LoadGrid(simulation);
    simulation.SetMonitoring(true);
    simulation.Spawn(40);

    CWorld byHand;
    BuildGrid(byHand, 3, 2);
    byHand.CreateInitialFleet();
    CSpawner spawner(40);
    CTrafficMonitor monitor(byHand);
    TrafficSample sample;
    for (int step = 0; step < 120; ++step) {
        // New cars are appended, so those placed by the spawner are exactly the indices from the
        // old size to the new one. The monitor must hear of them before the step that first moves
        // them.
        const int before = byHand.m_cars.size();
        spawner.BeforeStep(byHand, step);
        for (int car = before; car < byHand.m_cars.size(); ++car) {
            monitor.CarAdded(byHand, car, step);
        }
        byHand.Step();
        // The spawner takes the number of steps already done, the monitor the number of the step
        // just finished: the first round passes 0 and then 1.
        sample = monitor.CountStep(byHand, step + 1);
    }

    EXPECT_EQ(simulation.Step(120), 120);
    const CWorld& world = simulation.World();
    ASSERT_EQ(world.m_cars.size(), byHand.m_cars.size());
    for (int i = 0; i < world.m_cars.size(); ++i) {
        // Equal logs compare the recorded course of each car, which says more than equal end
        // positions would.
        EXPECT_EQ(world.m_cars[i].LogText(), byHand.m_cars[i].LogText()) << "car " << i;
    }
    EXPECT_EQ(simulation.LastSample().meanWait, sample.meanWait);
    EXPECT_EQ(simulation.LastSample().byReason, sample.byReason);
    EXPECT_EQ(simulation.Monitor()->CarSteps(), monitor.CarSteps());
    EXPECT_EQ(simulation.PendingSpawn(), 0);
}

TEST(Simulation, ObserversHearEveryChangeInOrder) {
    CSimulation simulation;
    CRecorder recorder;
    simulation.AddObserver(&recorder);
    LoadGrid(simulation);
    // All six cars find a place before the first step, one for each junction, which is why their
    // notices come ahead of "step 1".
    simulation.Spawn(6);
    simulation.Step(2);
    EXPECT_TRUE(simulation.AddCar(4));
    simulation.RemoveCar(0);
    simulation.RemoveCar(99); // no such car: nothing happens
    EXPECT_EQ(recorder.heard,
              (std::vector<std::string>{"replaced", "add 6", "add 7", "add 8", "add 9", "add 10",
                                        "add 11", "step 1", "step 2", "add 12", "remove 0"}));
    simulation.RemoveObserver(&recorder);
    simulation.Step();
    // The list held 11 entries: one load, seven additions, two steps and one removal. The step
    // after the observer left adds none.
    EXPECT_EQ(recorder.heard.size(), 11u);
}

TEST(Simulation, AnObserverStopsTheLoopAfterTheStepItHeard) {
    CSimulation simulation;
    LoadGrid(simulation);
    CRecorder recorder;
    recorder.stopAt = 3;
    simulation.AddObserver(&recorder);
    // Step returns the steps really taken, so a stop asked for during step 3 gives 3 and not 10.
    EXPECT_EQ(simulation.Step(10), 3);
    EXPECT_EQ(simulation.StepNumber(), 3);
    EXPECT_EQ(simulation.Step(2), 2) << "a new call runs again";
}

TEST(Simulation, AFailedLoadLeavesTheRunningSimulation) {
    CSimulation simulation;
    LoadGrid(simulation);
    simulation.Step(5);
    // The callback has already built a 2 by 2 grid when it throws. The six junctions found
    // afterwards show that it filled a separate world, which is dropped on failure.
    EXPECT_THROW(simulation.Load([](CWorld& world) {
        BuildGrid(world, 2, 2);
        throw std::runtime_error("unreadable");
    }),
                 std::runtime_error);
    EXPECT_EQ(simulation.StepNumber(), 5);
    EXPECT_EQ(simulation.World().m_junctions.size(), 6u);
    EXPECT_EQ(simulation.World().Validate(), "");
}

TEST(Simulation, ANewWorldForgetsPendingCarsAndRestartsTheMonitor) {
    CSimulation simulation;
    LoadGrid(simulation);
    simulation.SetMonitoring(true);
    simulation.Spawn(100);
    simulation.Step(30);
    LoadGrid(simulation, 2, 2);
    EXPECT_EQ(simulation.PendingSpawn(), 0);
    EXPECT_EQ(simulation.Monitor()->CarSteps(), 0);
    // A car still queued from the old world would be placed before this step and lift the sample
    // above the four cars of the new fleet.
    simulation.Step();
    EXPECT_EQ(simulation.LastSample().cars, 4);
}

TEST(Simulation, SpawnNowReportsEachRoundAndStopsWhenAsked) {
    CSimulation simulation;
    LoadGrid(simulation);
    std::vector<int> placed;
    // The callback gets the running total, not the size of the round, and returning false ends the
    // spawning: 6 < 12 goes on, 12 < 12 stops with 8 of the 20 cars unplaced.
    simulation.SpawnNow(20, [&placed](int n) {
        placed.push_back(n);
        return n < 12;
    });
    EXPECT_EQ(placed, (std::vector<int>{6, 12}));
    EXPECT_EQ(simulation.World().m_cars.size(), 6 + 12);
}

TEST(Simulation, SpawnNowStepsOnlyUntilTheLastRound) {
    CSimulation simulation;
    simulation.Load([](CWorld& world) { BuildGrid(world, 3, 2); });
    // Six junctions take 14 cars in rounds of 6, 6 and 2. The world steps only to make room
    // between rounds, so the 28 steps all lie before the third.
    simulation.SpawnNow(14);
    const CWorld& world = simulation.World();
    EXPECT_EQ(world.m_cars.size(), 14);
    EXPECT_EQ(simulation.StepNumber(), 28);
    EXPECT_EQ(world.m_cars[13].m_distance, 60) << "the last round has not driven yet";
    EXPECT_FALSE(world.m_cars[0].LogText().empty());
    CSimulation empty;
    // Junctions without roads offer no place for a car, so the call must give up and return, not
    // step on forever.
    empty.Load([](CWorld& world) { BuildIsolated(world, 3); });
    empty.SpawnNow(5);
    EXPECT_TRUE(empty.World().m_cars.empty());
}

} // namespace
} // namespace velmora
