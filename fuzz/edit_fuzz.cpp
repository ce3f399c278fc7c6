// Any sequence of road-graph edits, made live on a running city with cars,
// keeps the world consistent (CWorld::Validate) after every edit and every
// step, and undoing the edits that were made gives back the road graph
// exactly, with every light's controller. Edits that the graph's rules
// refuse change nothing.
//
// Input: one edit per 7 bytes: its kind, two junction bytes and two
// coordinate pairs of one byte each (a point on a 40-pixel raster over the
// city, so that edits meet junctions, roads and one another often), then
// how many steps the city runs after it; a kind byte with the top bit set
// undoes the last edit instead.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "edit/edit_command.hpp"
#include "edit/road_edit.hpp"
#include "sim/grid_city.hpp"
#include "sim/simulation.hpp"

namespace velmora::edit {
namespace {

constexpr std::size_t kEditBytes = 7;
constexpr int kRaster = 40;

std::string GraphText(const std::vector<Junction>& junctions) {
    std::string text;
    for (const Junction& j : junctions) {
        text += std::to_string(j.x) + " " + std::to_string(j.y) + " " + std::to_string(j.kind);
        for (int n : j.next) {
            text += " " + std::to_string(n);
        }
        text += "\n";
    }
    return text;
}

// Each junction's controller settings, by number.
std::vector<SignalSettings> ControllerSettings(const CWorld& world) {
    std::vector<SignalSettings> settings;
    for (std::size_t j = 0; j < world.m_junctions.size(); ++j) {
        settings.push_back(world.Signals().At(static_cast<int>(j)).settings);
    }
    return settings;
}

// Every kind of controller among the lights, so that edits take and give
// back each.
void GiveControllers(CSimulation& simulation) {
    for (std::size_t j = 0; j < simulation.World().m_junctions.size(); ++j) {
        SignalSettings settings;
        settings.kind = static_cast<SignalKind>(j % kSignalKinds);
        settings.minGreen = 3 + static_cast<int32_t>(j);
        simulation.SetSignal(static_cast<int>(j), settings);
    }
}

void Check(const CSimulation& simulation, const char* when) {
    if (const std::string problem = simulation.World().Validate(); !problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", when, problem.c_str());
        std::abort();
    }
}

class CFuzzedEdits {
  public:
    explicit CFuzzedEdits(const uint8_t* bytes) : m_bytes(bytes) {}

    RoadEdit Edit(const std::vector<Junction>& graph) const {
        const int junctions = static_cast<int>(graph.size());
        const int a = PickJunction(1, junctions);
        const int b = PickJunction(2, junctions);
        const MapPoint p{m_bytes[3] * kRaster / 4, m_bytes[4] * kRaster / 4};
        const MapPoint q{m_bytes[5] * kRaster / 4, m_bytes[6] * kRaster / 4};
        switch (m_bytes[0] % 8) {
        case 0:
            return AddJunction{p};
        case 1:
            return AddRoad{{-1, p}, {-1, q}};
        case 2:
            return AddRoad{{a, {}}, {m_bytes[3] % 2 == 0 ? b : -1, q}};
        case 3:
            return MoveJunction{a, q};
        case 4:
            return DeleteJunction{a};
        case 5:
            return SplitRoad{a, b, q};
        case 6:
            // From a road of `a`'s (or from `a` to `b`, which may be none),
            // split where it starts.
            return AddRoad{{-1, p, a, a < junctions ? graph[a].next[m_bytes[2] % 4] : b},
                           {m_bytes[3] % 2 == 0 ? b : -1, q}};
        default:
            return DeleteRoad{a, b};
        }
    }
    bool Undo() const { return (m_bytes[0] & 0x80) != 0; }
    int Steps() const { return m_bytes[6] % 16; }

  private:
    // A junction byte picks among the junctions, and past them one that is not.
    int PickJunction(int at, int junctions) const { return m_bytes[at] % (junctions + 1); }

    const uint8_t* m_bytes;
};

void Run(const uint8_t* data, std::size_t size) {
    CSimulation simulation;
    simulation.Load([](CWorld& world) {
        world.m_junctions = GridCity{4, 4}.Build();
        world.CreateInitialFleet();
    });
    simulation.SpawnNow(20);
    GiveControllers(simulation);
    const std::string start = GraphText(simulation.World().m_junctions);
    const std::vector<SignalSettings> controllers = ControllerSettings(simulation.World());
    std::vector<std::unique_ptr<CRoadEditCommand>> undo;
    for (std::size_t at = 0; at + kEditBytes <= size; at += kEditBytes) {
        const CFuzzedEdits bytes(data + at);
        if (bytes.Undo() && !undo.empty()) {
            if (!ApplyEdit(simulation, std::move(undo.back())).applied) {
                std::fprintf(stderr, "an undo did not apply\n");
                std::abort();
            }
            undo.pop_back();
            Check(simulation, "after an undo");
        } else {
            const std::vector<Junction>& graph = simulation.World().m_junctions;
            EditPlan plan = Plan(graph, bytes.Edit(graph));
            if (plan.command == nullptr) {
                continue;
            }
            const CRoadEditCommand made = *plan.command;
            EditOutcome outcome = ApplyEdit(simulation, std::move(plan.command));
            if (!outcome.applied) {
                std::fprintf(stderr, "a planned edit did not apply\n");
                std::abort();
            }
            undo.push_back(made.Inverse(std::move(outcome.lost)));
            Check(simulation, "after an edit");
        }
        for (int step = 0; step < bytes.Steps(); ++step) {
            simulation.Step();
            Check(simulation, "after a step");
        }
    }
    while (!undo.empty()) {
        ApplyEdit(simulation, std::move(undo.back()));
        undo.pop_back();
        Check(simulation, "undoing to the start");
    }
    if (GraphText(simulation.World().m_junctions) != start) {
        std::fprintf(stderr, "undoing every edit did not give the graph back\n");
        std::abort();
    }
    if (ControllerSettings(simulation.World()) != controllers) {
        std::fprintf(stderr, "undoing every edit did not give the controllers back\n");
        std::abort();
    }
}

} // namespace
} // namespace velmora::edit

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    velmora::edit::Run(data, size);
    return 0;
}
