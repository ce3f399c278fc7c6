// Writes a city built with the road editor's core while its cars drive, and
// saved as Save City As saves it, for the Python module's tests:
//   edited_city FOLDER painted|graph-only
#include <cstdio>
#include <cstring>
#include <exception>

#include "edit/edit_command.hpp"
#include "edit/road_edit.hpp"
#include "paint/city_save.hpp"
#include "sim/grid_city.hpp"
#include "sim/simulation.hpp"

namespace velmora {
namespace {

// A 4 × 4 grid city (junction (c, r) is number 4r + c), with a junction
// deleted (those after it move down one), a road drawn across another, a
// road drawn from the middle of one, and a road split.
const edit::RoadEdit kEdits[] = {
    edit::DeleteJunction{5},
    edit::AddRoad{{-1, {450, 260}}, {-1, {530, 40}}},
    edit::AddRoad{{-1, {710, 570}, 9, 10}, {-1, {665, 720}}},
    edit::SplitRoad{2, 3, {890, 270}},
};

int Write(const char* folder, paint::MapPicture map) {
    CSimulation simulation;
    simulation.Load([](CWorld& world) {
        world.m_junctions = GridCity{4, 4}.Build();
        world.CreateInitialFleet();
    });
    simulation.SpawnNow(20);
    for (const edit::RoadEdit& e : kEdits) {
        edit::EditPlan plan = edit::Plan(simulation.World().m_junctions, e);
        if (plan.command == nullptr) {
            std::fprintf(stderr, "edited_city: refused: %s\n", plan.refusal.c_str());
            return 1;
        }
        edit::ApplyEdit(simulation, std::move(plan.command));
        if (const std::string problem = simulation.World().Validate(); !problem.empty()) {
            std::fprintf(stderr, "edited_city: after an edit: %s\n", problem.c_str());
            return 1;
        }
        simulation.Step(50);
    }
    paint::SaveCity(simulation.World(), folder, map);
    return 0;
}

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[2], "painted") != 0 && std::strcmp(argv[2], "graph-only") != 0)) {
        std::fprintf(stderr, "usage: edited_city FOLDER painted|graph-only\n");
        return 2;
    }
    try {
        return velmora::Write(argv[1], std::strcmp(argv[2], "painted") == 0
                                           ? velmora::paint::MapPicture::Painted
                                           : velmora::paint::MapPicture::GraphOnly);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "edited_city: %s\n", failure.what());
        return 1;
    }
}
