#include <gtest/gtest.h>

#include "edit_fixture.hpp"

namespace velmora::edit {
namespace {

SignalSettings Settings(SignalKind kind, int32_t minGreen) {
    SignalSettings settings;
    settings.kind = kind;
    settings.phaseSteps = {minGreen + 3, 4, minGreen + 7, 6};
    settings.minGreen = minGreen;
    settings.maxGreen = minGreen * 4;
    return settings;
}

// Every light of the city as it stands: its controller with its clock, and
// its phase.
struct Lights {
    std::vector<SignalController> controllers;
    std::vector<int32_t> phases;
    bool operator==(const Lights&) const = default;
};

class EditLightsTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        // 1 and 5 lose their light when 0 goes or a road of theirs does; 12
        // is deleted; 18 is dark; 6 and 7 keep theirs.
        m_simulation.SetSignal(1, Settings(SignalKind::kFixed, 11));
        m_simulation.SetSignal(5, Settings(SignalKind::kMaxPressure, 8));
        m_simulation.SetSignal(6, Settings(SignalKind::kFixed, 20));
        m_simulation.SetSignal(7, Settings(SignalKind::kActuated, 9));
        m_simulation.SetSignal(12, Settings(SignalKind::kActuated, 12));
        m_simulation.SetSignal(18, Settings(SignalKind::kNone, 10));
        // The clocks stand somewhere along their phases.
        m_simulation.Step(37);
    }

    Lights Now() const {
        Lights lights{m_simulation.World().Signals().List(), {}};
        for (const Junction& junction : Graph()) {
            lights.phases.push_back(junction.phase);
        }
        return lights;
    }

    // Makes `edit` and keeps the command that undoes it, lights and all.
    std::unique_ptr<CRoadEditCommand> MakeUndoable(const RoadEdit& edit) {
        std::unique_ptr<CRoadEditCommand> command = Planned(edit);
        const CRoadEditCommand made = *command;
        return made.Inverse(Make(std::move(command)).lost);
    }
};

// Numbers as the graph has them when each edit is made: a light goes with a
// road, one with its junction, then every number moves down one and two more
// lights go, then new junctions come in.
const RoadEdit kEditsThatTakeLights[] = {
    DeleteRoad{1, 6},
    DeleteJunction{12},
    DeleteJunction{0},
    AddRoad{{-1, {334, 560}}, {-1, {556, 190}}},
};

TEST_F(EditLightsTest, UndoingEditsGivesBackTheControllersAsTheyWere) {
    const std::string graph = GraphText();
    const Lights lights = Now();
    std::vector<std::unique_ptr<CRoadEditCommand>> undo;
    std::vector<CRoadEditCommand> made;
    for (const RoadEdit& edit : kEditsThatTakeLights) {
        made.push_back(*Planned(edit));
        undo.push_back(MakeUndoable(edit));
    }
    ASSERT_NE(Now(), lights);
    const std::string editedGraph = GraphText();
    const Lights edited = Now();

    // Undone, newest first: each undo gives back what its edit took away.
    std::vector<CRoadEditCommand> redo;
    for (std::size_t i = undo.size(); i-- > 0;) {
        EditOutcome outcome = Make(std::move(undo[i]));
        redo.insert(redo.begin(), made[i].GivingBack(std::move(outcome.lost)));
    }
    EXPECT_EQ(GraphText(), graph);
    EXPECT_EQ(Now(), lights);
    EXPECT_EQ(m_simulation.World().Signals().KindAt(1), SignalKind::kFixed);
    EXPECT_EQ(m_simulation.World().m_junctions[18].phase, kDarkPhase);

    // Made again, the edits leave the city as they first did.
    for (CRoadEditCommand& command : redo) {
        Make(std::make_unique<CRoadEditCommand>(command));
    }
    EXPECT_EQ(GraphText(), editedGraph);
    EXPECT_EQ(Now(), edited);
}

// A light given back stands where it stood when the edit took it, however
// long the junction was without it.
TEST_F(EditLightsTest, ALightComesBackOnTheClockItHadWhenTaken) {
    const SignalController taken = m_simulation.World().Signals().At(1);
    const int32_t phase = Graph()[1].phase;
    std::unique_ptr<CRoadEditCommand> undo = MakeUndoable(DeleteRoad{1, 6});
    ASSERT_EQ(undo->Lights().size(), 1u);
    m_simulation.Step(45);
    Make(std::move(undo));
    EXPECT_EQ(m_simulation.World().Signals().At(1), taken);
    EXPECT_EQ(Graph()[1].phase, phase);
    m_simulation.Step(100);
    EXPECT_EQ(m_simulation.World().Validate(), "");
}

// An edit that leaves every light its controller has nothing to give back.
TEST_F(EditLightsTest, AnEditThatKeepsEveryLightLosesNone) {
    EXPECT_TRUE(Make(Planned(MoveJunction{12, {710, 545}})).lost.empty());
    EXPECT_TRUE(Make(Planned(DeleteRoad{12, 13})).lost.empty());
}

} // namespace
} // namespace velmora::edit
