/*
 * Cities are saved into scratch folders and loaded back, and the loaded world is compared with the
 * one that was saved: its road graph as text, its lights' settings junction by junction. The round
 * trips start from a helper that edits a grid city while it runs, so the saved graph is no longer
 * a plain grid. Other tests cover the refusal of an empty world and the choice between a painted
 * map and a bare one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "edit/edit_command.hpp"
#include "edit/road_edit.hpp"
#include "load/world_loader.hpp"
#include "paint/city_graph.hpp"
#include "paint/city_save.hpp"
#include "scratch_directory.hpp"
#include "sim/grid_city.hpp"
#include "sim/simulation.hpp"

namespace velmora::paint {

namespace {

// A 4 × 4 grid city, edited while its cars drive: a junction deleted, a road
// drawn across another (a crossing made), a dead end added.
void BuildEditedCity(CSimulation& simulation) {
    // The junctions are set before the fleet is created, because the initial cars start on them.
    simulation.Load([](CWorld& world) {
        world.m_junctions = GridCity{4, 4}.Build();
        world.CreateInitialFleet();
    });
    simulation.Step(100);
    const edit::RoadEdit edits[] = {
        edit::DeleteJunction{5},
        edit::AddRoad{{-1, {450, 260}}, {-1, {530, 40}}},
        edit::AddRoad{{3, {}}, {-1, {1200, 250}}},
    };
    // Each edit is planned against the junctions as the edit before left them, so the plans cannot
    // be made up front. The ASSERT macros return from this function on failure, which is why it
    // returns void and fills the caller's simulation. With 50 steps after each edit, the city has
    // run 100 + 3 * 50 = 250 steps at the end.
    for (const edit::RoadEdit& e : edits) {
        edit::EditPlan plan = edit::Plan(simulation.World().m_junctions, e);
        ASSERT_EQ(plan.refusal, "");
        ASSERT_TRUE(edit::ApplyEdit(simulation, std::move(plan.command)).applied);
        simulation.Step(50);
    }
}

class SavedCity : public testing::TestWithParam<MapPicture> {};

// The saved folder loads as the same road graph, and cars run on it.
TEST_P(SavedCity, LoadsAsTheSameGraphAndRuns) {
    CSimulation edited;
    BuildEditedCity(edited);
    const std::filesystem::path folder = ScratchDirectory("saved-city") / "City";
    SaveCity(edited.World(), folder, GetParam());

    CSimulation loaded;
    loaded.Load([&](CWorld& world) { LoadWorldAt(world, folder); });
    EXPECT_EQ(
        RoadGraphText(DescribeRoadGraph(loaded.World().m_junctions), loaded.World().m_junctions),
        RoadGraphText(DescribeRoadGraph(edited.World().m_junctions), edited.World().m_junctions));
    loaded.SpawnNow(40);
    // Exactly 40 cars at the end would fail the check below, so the spawned cars alone do not
    // satisfy it.
    loaded.Step(10'000);
    EXPECT_EQ(loaded.World().Validate(), "");
    EXPECT_GT(loaded.World().m_cars.size(), 40);
}

INSTANTIATE_TEST_SUITE_P(Maps, SavedCity,
                         testing::Values(MapPicture::Painted, MapPicture::GraphOnly),
                         [](const auto& info) {
                             return info.param == MapPicture::Painted ? "Painted" : "GraphOnly";
                         });

// The lights' controllers are saved with the roads, in Signals.json, only
// when some light does not cycle.
TEST(SaveCity, KeepsTheLightsControllers) {
    CSimulation edited;
    BuildEditedCity(edited);
    const std::filesystem::path plain = ScratchDirectory("saved-cycle") / "City";
    SaveCity(edited.World(), plain, MapPicture::GraphOnly);
    EXPECT_FALSE(std::filesystem::exists(plain / "Signals.json"));

    SignalSettings actuated;
    actuated.kind = SignalKind::kActuated;
    actuated.gap = 3;
    edited.SetSignal(-1, actuated);
    SignalSettings dark;
    dark.kind = SignalKind::kNone;
    // The light is searched for after the edits, since they change the junctions.
    const int lit = static_cast<int>(std::find_if(edited.World().m_junctions.begin(),
                                                  edited.World().m_junctions.end(),
                                                  [](const Junction& j) { return j.kind != -1; }) -
                                     edited.World().m_junctions.begin());
    // This must follow the setting made under index -1: the last check expects this one junction
    // to have kept kNone.
    edited.SetSignal(lit, dark);
    const std::filesystem::path folder = ScratchDirectory("saved-signals") / "City";
    SaveCity(edited.World(), folder, MapPicture::GraphOnly);
    CWorld loaded;
    LoadWorldAt(loaded, folder);
    // Comparing by index also requires that saving and loading keep the junctions' order.
    for (int j = 0; j < static_cast<int>(loaded.m_junctions.size()); ++j) {
        EXPECT_EQ(loaded.Signals().At(j).settings, edited.World().Signals().At(j).settings) << j;
    }
    EXPECT_EQ(loaded.Signals().KindAt(lit), SignalKind::kNone);
}

TEST(SaveCity, RefusesACityWithoutJunctionsAndWritesNothing) {
    CWorld world;
    // "City" is a subfolder that only a save would create, so its absence shows that nothing was
    // written.
    const std::filesystem::path folder = ScratchDirectory("empty-city") / "City";
    EXPECT_THROW(SaveCity(world, folder, MapPicture::GraphOnly), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(SaveCity, PaintsTheMapOfASmallCityAndNotOfAHugeOne) {
    CWorld world;
    world.m_junctions = GridCity{4, 4}.Build();
    EXPECT_EQ(DefaultMapPicture(world), MapPicture::Painted);
    world.m_junctions = GridCity{100, 100}.Build();
    EXPECT_EQ(DefaultMapPicture(world), MapPicture::GraphOnly);
}

} // namespace

} // namespace velmora::paint
