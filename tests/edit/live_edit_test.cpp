#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "edit/graph_queries.hpp"
#include "edit_fixture.hpp"
#include "sim/directions.hpp"
#include "sim/road_rules.hpp"

namespace velmora::edit {
namespace {

// junctionsAdded is the net change in the number of junctions, negative for a deletion.
struct EditCase {
    const char* name;
    RoadEdit edit;
    int junctionsAdded;
};

const EditCase kEdits[] = {
    {"AddJunction", AddJunction{{2000, 2000}}, 1},
    // Beside the middle of the road from 12 to 13, which it splits.
    {"AddJunctionOnARoad", AddJunction{{798, 576}}, 1},
    {"AddRoadBetweenNewPoints", AddRoad{{-1, {2000, 2000}}, {-1, {2100, 1800}}}, 2},
    {"AddRoadAcrossARoad", AddRoad{{-1, {540, 260}}, {-1, {620, 40}}}, 3},
    {"AddRoadAcrossTwoRoads", AddRoad{{-1, {334, 560}}, {-1, {556, 190}}}, 4},
    {"AddRoadFromAJunction", AddRoad{{4, {}}, {-1, {1400, 300}}}, 1},
    // From the middle of the road from 12 to 13; to that of 17 to 18.
    {"AddRoadFromARoad", AddRoad{{-1, {800, 570}, 12, 13}, {-1, {755, 720}}}, 2},
    {"AddRoadBetweenRoads", AddRoad{{-1, {800, 570}, 12, 13}, {-1, {710, 720}, 17, 18}}, 2},
    {"MoveJunction", MoveJunction{12, {710, 545}}, 0},
    {"DeleteJunction", DeleteJunction{12}, -1},
    {"DeleteCornerJunction", DeleteJunction{0}, -1},
    {"DeleteRoad", DeleteRoad{12, 13}, 0},
    {"SplitRoad", SplitRoad{12, 13, {800, 570}}, 1},
};

class LiveEdit : public EditTest, public testing::WithParamInterface<EditCase> {};

// Every edit keeps the world valid with the cars driving on, and its inverse
// gives back the road graph byte for byte.
TEST_P(LiveEdit, KeepsTheWorldValidAndUndoesExactly) {
    const std::string before = GraphText();
    const std::size_t junctions = Graph().size();
    std::unique_ptr<CRoadEditCommand> command = Planned(GetParam().edit);
    ASSERT_NE(command, nullptr);
    // Taken now because the next line moves the command away.
    std::unique_ptr<CRoadEditCommand> undo = command->Inverse();
    Make(std::move(command));
    // The int is converted to size_t for the sum. For -1 this wraps around and still gives the
    // right count: 25 junctions become 24.
    EXPECT_EQ(Graph().size(), junctions + GetParam().junctionsAdded);
    EXPECT_NE(GraphText(), before);
    // Lets the cars drive on the changed roads, so that damage which appears only later is found
    // as well.
    m_simulation.Step(200);
    EXPECT_EQ(m_simulation.World().Validate(), "");

    // The undo meets cars that have moved on since the edit. Only the road graph has to return to
    // its old state; the cars are not compared.
    Make(std::move(undo));
    EXPECT_EQ(GraphText(), before);
    m_simulation.Step(200);
    EXPECT_EQ(m_simulation.World().Validate(), "");
}

INSTANTIATE_TEST_SUITE_P(Edits, LiveEdit, testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

// The lights' controllers keep to their junctions as numbers move, and a
// junction that loses its light goes back to the cycle.
TEST_F(EditTest, ControllersFollowTheirJunctionsThroughEveryEdit) {
    SignalSettings actuated;
    actuated.kind = SignalKind::kActuated;
    SignalSettings dark;
    dark.kind = SignalKind::kNone;
    m_simulation.SetSignal(-1, actuated);
    m_simulation.SetSignal(12, dark);
    Make(Planned(DeleteJunction{0}));
    const CWorld& world = m_simulation.World();
    EXPECT_EQ(world.Signals().KindAt(11), SignalKind::kNone);
    EXPECT_EQ(world.m_junctions[11].phase, kDarkPhase);
    EXPECT_EQ(world.Signals().KindAt(12), SignalKind::kActuated);
    // Junction 1, now 0, kept two roads and no light.
    EXPECT_EQ(world.m_junctions[0].kind, -1);
    EXPECT_EQ(world.Signals().KindAt(0), SignalKind::kCycle);
    int made = 0;
    for (const EditCase& edit : kEdits) {
        EditPlan plan = Plan(Graph(), edit.edit);
        if (plan.command == nullptr) {
            continue; // the graph has changed under this case
        }
        ++made;
        std::unique_ptr<CRoadEditCommand> undo = plan.command->Inverse();
        Make(std::move(plan.command));
        m_simulation.Step(50);
        ASSERT_EQ(world.Validate(), "") << edit.name;
        Make(std::move(undo));
        m_simulation.Step(50);
        ASSERT_EQ(world.Validate(), "") << edit.name;
    }
    EXPECT_GE(made, 7);
}

TEST_F(EditTest, ARoadDrawnAcrossARoadMakesACrossingThere) {
    // The new road runs from (540, 260) to (620, 40) and meets the road from (480, 120) to (680,
    // 180) halfway, at (580, 150).
    Make(Planned(AddRoad{{-1, {540, 260}}, {-1, {620, 40}}}));
    // Ends 25 and 26, the crossing 27 on the road from 0 to 1.
    const Junction& crossing = Graph()[27];
    EXPECT_EQ(crossing.x, 580);
    EXPECT_EQ(crossing.y, 150);
    // The arms are in the order North, East, South, West, and y grows downwards. The end at y = 40
    // is therefore North and the one at y = 260 South. Junctions 0 and 1 are now joined through
    // the crossing.
    EXPECT_EQ(crossing.next, (std::array<int32_t, 4>{26, 1, 25, 0}));
    EXPECT_EQ(crossing.kind, 0);
}

// The road with the most cars on it.
Road BusiestRoad(const CWorld& world) {
    Road road;
    for (const Road& r : Roads(world.m_junctions)) {
        if (CarsOnRoad(world, r.a, r.b) > CarsOnRoad(world, road.a, road.b)) {
            road = r;
        }
    }
    return road;
}

TEST_F(EditTest, CarsOnADeletedRoadAreRemovedAndCounted) {
    const Road road = BusiestRoad(m_simulation.World());
    const int onRoad = CarsOnRoad(m_simulation.World(), road.a, road.b);
    ASSERT_GT(onRoad, 1);
    const int cars = m_simulation.World().m_cars.size();
    const EditOutcome outcome = Make(Planned(DeleteRoad{road.a, road.b}));
    EXPECT_EQ(outcome.carsRemoved, onRoad);
    EXPECT_EQ(m_simulation.World().m_cars.size(), cars - onRoad);
    EXPECT_EQ(outcome.StatusText(),
              std::to_string(onRoad) + (onRoad == 1 ? " car" : " cars") + " removed with the road");
    EXPECT_EQ(CarsOnRoad(m_simulation.World(), road.a, road.b), 0);
}

// How far a car on one of the pieces that junction `n` cut a road from
// `from` into stands from `from`.
double AlongSplitRoad(const std::vector<Junction>& graph, const CCar& car, int from, int n) {
    const double first = std::hypot(graph[n].x - graph[from].x, graph[n].y - graph[from].y);
    return car.m_from == from ? car.m_distance : first + car.m_distance;
}

struct SplitCase {
    const char* name;
    // The edit that puts a junction on the road from `a` to `b`, half-way.
    RoadEdit (*edit)(const Junction& a, const Junction& b, Road road);
};

const SplitCase kSplits[] = {
    {"SplitRoad",
     [](const Junction& a, const Junction& b, Road road) -> RoadEdit {
         return SplitRoad{road.a, road.b, {(a.x + b.x) / 2, (a.y + b.y) / 2}};
     }},
    // A few pixels beside the road's middle.
    {"AddJunction",
     [](const Junction& a, const Junction& b, Road) -> RoadEdit {
         return AddJunction{{(a.x + b.x) / 2 + 3, (a.y + b.y) / 2 - 4}};
     }},
    // Across the road, at right angles through its middle.
    {"RoadAcross",
     [](const Junction& a, const Junction& b, Road) -> RoadEdit {
         const MapPoint middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
         const double length = std::hypot(b.x - a.x, b.y - a.y);
         const int across = static_cast<int>(std::lround(120 * (b.y - a.y) / length));
         const int down = static_cast<int>(std::lround(120 * (a.x - b.x) / length));
         return AddRoad{{-1, {middle.x - across, middle.y - down}},
                        {-1, {middle.x + across, middle.y + down}}};
     }},
};

class SplitWithCars : public EditTest, public testing::WithParamInterface<SplitCase> {};

// A car on a road that a new junction cuts goes onto the piece where it
// stands, in its direction, as far along the road as it was (a car held
// back before the new junction's stop line stands at that line).
TEST_P(SplitWithCars, CarsGoOntoThePieces) {
    const Road road = BusiestRoad(m_simulation.World());
    ASSERT_GT(CarsOnRoad(m_simulation.World(), road.a, road.b), 1);
    const std::vector<CCar> before(m_simulation.World().m_cars.begin(),
                                   m_simulation.World().m_cars.end());
    const int n = static_cast<int>(Graph().size());
    const EditOutcome outcome =
        Make(Planned(GetParam().edit(Graph()[road.a], Graph()[road.b], road)));
    EXPECT_EQ(outcome.carsRemoved, 0);
    // The junction on the road is the last one made.
    const int split = static_cast<int>(Graph().size()) - 1;
    ASSERT_GE(split, n);
    const CFleet& cars = m_simulation.World().m_cars;
    ASSERT_EQ(cars.size(), static_cast<int>(before.size()));
    int moved = 0;
    for (int i = 0; i < cars.size(); ++i) {
        const CCar& was = before[i];
        if (std::minmax(was.m_from, was.m_to) != std::minmax(road.a, road.b)) {
            continue;
        }
        ++moved;
        const CCar& car = cars[i];
        const bool first = car.m_from == was.m_from && car.m_to == split;
        const bool second = car.m_from == split && car.m_to == was.m_to;
        ASSERT_TRUE(first || second) << "car " << i << " from " << car.m_from << " to " << car.m_to;
        EXPECT_NEAR(AlongSplitRoad(Graph(), car, was.m_from, split), was.m_distance, kStopLine + 2)
            << "car " << i;
    }
    EXPECT_GT(moved, 1);
    for (int step = 0; step < 300; ++step) {
        m_simulation.Step();
        ASSERT_EQ(m_simulation.World().Validate(), "") << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, SplitWithCars, testing::ValuesIn(kSplits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditOutcomeText, SaysHowManyCarsWentWithTheRoad) {
    EXPECT_EQ((EditOutcome{true, 0, {}, {}}).StatusText(), "");
    EXPECT_EQ((EditOutcome{true, 1, {}, {}}).StatusText(), "1 car removed with the road");
    EXPECT_EQ((EditOutcome{true, 3, {}, {}}).StatusText(), "3 cars removed with the road");
}

// A car standing at the stop line of a junction that moves lets go of it:
// the junction's counters fall back, and the car drives on.
TEST(LiveEditCars, ACarHoldingAJunctionThatChangesLetsGo) {
    CSimulation simulation;
    // No initial fleet here, so the car added below is the only one and has index 0.
    simulation.Load([](CWorld& world) { world.m_junctions = GridCity{3, 3}.Build(); });
    // Junction 4 is the centre; junction 3 lies West of it.
    simulation.AddCar(3);
    const CWorld& world = simulation.World();
    // Relies on the order of the CarState values: the loop ends at Approaching or any state after
    // it.
    while (world.m_cars[0].m_state < CarState::Approaching) {
        simulation.Step();
    }
    const int held = world.m_cars[0].m_heldJunction;
    // Has to name a junction before it is used as an index.
    ASSERT_GE(held, 0);
    const Junction& junction = world.m_junctions[held];
    // A small move of 4 and 2 is enough to count as a change. The reference to the junction is
    // used only for planning, before the edit alters the list.
    EditPlan plan = Plan(world.m_junctions, MoveJunction{held, {junction.x + 4, junction.y + 2}});
    ASSERT_EQ(plan.refusal, "");
    EXPECT_TRUE(ApplyEdit(simulation, std::move(plan.command)).applied);
    const CCar& car = simulation.World().m_cars[0];
    // The junction still exists, but a car that held it must go back to plain driving and approach
    // it anew.
    EXPECT_EQ(car.m_state, CarState::Driving);
    EXPECT_EQ(simulation.World().Validate(), "");
    simulation.Step(500);
    EXPECT_EQ(simulation.World().Validate(), "");
}

TEST_F(EditTest, JunctionKindsFollowTheirArms) {
    // Junction 12 is a crossing; without its East road it is a T missing East.
    ASSERT_EQ(Graph()[12].kind, 0);
    Make(Planned(DeleteRoad{12, 13}));
    // The arms are given as North 7, East none (-1), South 17 and West 11. The next line fixes the
    // number itself, so a change in DeriveJunctionKind cannot pass by changing both sides at once.
    EXPECT_EQ(Graph()[12].kind, DeriveJunctionKind({7, -1, 17, 11}));
    EXPECT_EQ(Graph()[12].kind, 4);
}

// A road drawn from a point on a road splits that road there and starts at
// the new junction.
TEST_F(EditTest, ARoadDrawnFromARoadJoinsIt) {
    std::unique_ptr<CRoadEditCommand> command =
        Planned(AddRoad{{-1, {801, 566}, 12, 13}, {-1, {755, 720}}});
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->Describe(),
              "add a road from the new junction at (800, 570) to the new junction at (755, 720), "
              "joining the road between junctions 12 and 13");
    Make(std::move(command));
    // 25 on the road, 26 the far end.
    const Junction& joint = Graph()[25];
    EXPECT_EQ((MapPoint{joint.x, joint.y}), (MapPoint{800, 570}));
    std::array<int32_t, 4> arms = joint.next;
    std::sort(arms.begin(), arms.end());
    EXPECT_EQ(arms, (std::array<int32_t, 4>{-1, 12, 13, 26}));
    EXPECT_EQ(CarsOnRoad(m_simulation.World(), 12, 13), 0);
}

TEST_F(EditTest, DeadEndsAreListed) {
    EXPECT_TRUE(DeadEnds(Graph()).empty());
    Make(Planned(AddRoad{{4, {}}, {-1, {1400, 300}}}));
    // The 25 junctions are numbered 0 to 24, so the new end is 25, and it has one road only.
    // Junction 4 already had others.
    EXPECT_EQ(DeadEnds(Graph()), std::vector<int>{25});
}

// Going back in time past an edit shows the city as it was; forward again,
// the timeline makes the edit again.
TEST_F(EditTest, TheTimelineReplaysAnEdit) {
    // Switched on before the edit, so that the steps and the edit after this point are recorded.
    m_simulation.SetHistory(true);
    const int64_t start = m_simulation.StepNumber();
    const std::string before = GraphText();
    m_simulation.Step(50);
    Make(Planned(DeleteJunction{12}));
    const std::string after = GraphText();
    m_simulation.Step(50);
    // The edit was made at start + 50. Step start + 10 lies before it and start + 100 after it, so
    // the second seek must bring the edit back without the test applying it again.
    ASSERT_TRUE(m_simulation.Seek(start + 10));
    EXPECT_EQ(GraphText(), before);
    EXPECT_EQ(m_simulation.World().Validate(), "");
    ASSERT_TRUE(m_simulation.Seek(start + 100));
    EXPECT_EQ(GraphText(), after);
    EXPECT_EQ(m_simulation.World().Validate(), "");
}

TEST_F(EditTest, UndoingManyEditsGivesTheGraphBack) {
    const std::string before = GraphText();
    const RoadEdit edits[] = {
        DeleteRoad{12, 13},
        SplitRoad{6, 7, {690, 360}},
        AddRoad{{-1, {540, 260}}, {-1, {620, 40}}},
        MoveJunction{18, {815, 752}},
        DeleteJunction{0},
    };
    std::vector<std::unique_ptr<CRoadEditCommand>> undo;
    // Each edit is planned on the graph the previous ones left, because a command fits only the
    // graph it was planned for.
    for (const RoadEdit& edit : edits) {
        std::unique_ptr<CRoadEditCommand> command = Planned(edit);
        ASSERT_NE(command, nullptr);
        undo.push_back(command->Inverse());
        Make(std::move(command));
        m_simulation.Step(20);
    }
    // Goes from the last edit to the first: each inverse expects the graph as it was right after
    // its own edit.
    for (auto command = undo.rbegin(); command != undo.rend(); ++command) {
        Make(std::move(*command));
        m_simulation.Step(20);
    }
    EXPECT_EQ(GraphText(), before);
}

TEST(EditCommand, RefusesToApplyToAnotherGraph) {
    CSimulation simulation;
    simulation.Load([](CWorld& world) { world.m_junctions = GridCity{3, 3}.Build(); });
    // Planned for a 5 × 5 city but applied to one of 3 × 3, where junctions 12 and 13 do not
    // exist. ApplyEdit must report that it did nothing and leave the nine junctions in place.
    EditPlan plan = Plan(GridCity{5, 5}.Build(), DeleteRoad{12, 13});
    ASSERT_NE(plan.command, nullptr);
    EXPECT_FALSE(ApplyEdit(simulation, std::move(plan.command)).applied);
    EXPECT_EQ(simulation.World().m_junctions.size(), 9u);
}

TEST(EditCommand, DescribesWhatItDoes) {
    // Describing needs no simulation; a plan on a plain graph is enough. An inverse keeps the text
    // of its edit and puts "undo: " in front.
    const std::vector<Junction> graph = GridCity{5, 5}.Build();
    EXPECT_EQ(Plan(graph, DeleteRoad{12, 13}).command->Describe(),
              "delete the road between junctions 12 and 13");
    EXPECT_EQ(Plan(graph, AddRoad{{-1, {540, 260}}, {-1, {620, 40}}}).command->Describe(),
              "add a road from the new junction at (540, 260) to the new junction at (620, 40), "
              "with a junction where it crosses a road");
    EXPECT_EQ(Plan(graph, DeleteRoad{12, 13}).command->Inverse()->Describe(),
              "undo: delete the road between junctions 12 and 13");
}

} // namespace
} // namespace velmora::edit
