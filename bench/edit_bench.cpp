// The road editor's core on a 100 x 100 city with 100,000 cars: checking an
// edit (what a tool does at every mouse move while dragging) and making it
// live and undoing it again (what Edit and Undo do), in the core alone; the
// window's repaint comes on top.
#include <benchmark/benchmark.h>

#include <memory>

#include "edit/edit_command.hpp"
#include "edit/road_edit.hpp"
#include "sim/grid_city.hpp"
#include "sim/simulation.hpp"
#include "sim/spawner.hpp"

namespace velmora::edit {

namespace {

constexpr int kSide = 100;
constexpr int kCars = 100'000;

CSimulation& Running() {
    static std::unique_ptr<CSimulation> simulation;
    if (!simulation) {
        simulation = std::make_unique<CSimulation>();
        simulation->Load([](CWorld& world) { world.m_junctions = GridCity{kSide, kSide}.Build(); });
        simulation->Spawn(kCars);
        simulation->Step(StepsToSpawn(simulation->World(), kCars));
    }
    return *simulation;
}

// Junction (50, 50), in the middle of the city, and its East neighbour.
constexpr int kMiddle = 50 * kSide + 50;
const GridCity kGrid{kSide, kSide};

RoadEdit EditOf(int kind) {
    const MapPoint middle{kGrid.X(50, 50), kGrid.Y(50, 50)};
    switch (kind) {
    case 0:
        return MoveJunction{kMiddle, {middle.x + 7, middle.y + 3}};
    case 1:
        return DeleteRoad{kMiddle, kMiddle + 1};
    case 2:
        return DeleteJunction{kMiddle};
    default:
        // Across the road from the middle junction to its East neighbour.
        return AddRoad{{-1, {middle.x + 60, middle.y + 140}},
                       {-1, {middle.x + 140, middle.y - 80}}};
    }
}

const char* const kNames[] = {"move junction", "delete road", "delete junction",
                              "road across a road"};

void BM_Check(benchmark::State& state) {
    const CSimulation& simulation = Running();
    const RoadEdit edit = EditOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Check(simulation.World().m_junctions, edit));
    }
    state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_Check)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// An edit and its undo, each planned and applied on the running city.
void BM_EditAndUndo(benchmark::State& state) {
    CSimulation& simulation = Running();
    const RoadEdit edit = EditOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        EditPlan plan = Plan(simulation.World().m_junctions, edit);
        std::unique_ptr<CRoadEditCommand> undo = plan.command->Inverse();
        ApplyEdit(simulation, std::move(plan.command));
        ApplyEdit(simulation, std::move(undo));
    }
    state.SetLabel(std::string(kNames[state.range(0)]) + ", cars now " +
                   std::to_string(simulation.World().m_cars.size()));
}
BENCHMARK(BM_EditAndUndo)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace velmora::edit
