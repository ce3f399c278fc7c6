#include <gtest/gtest.h>

#include "edit/edit_record.hpp"
#include "edit_fixture.hpp"

namespace velmora::edit {
namespace {

// The running grid city, with the record of its edits kept as the window
// keeps it, and a second city loaded as the first was.
class EditRecordTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        m_record.Start(Graph());
        m_again.Load([](CWorld& world) {
            world.m_junctions = GridCity{5, 5}.Build();
            world.CreateInitialFleet();
        });
    }

    // Makes `command` on the running city and records it.
    void Record(std::unique_ptr<CRoadEditCommand> command) {
        const int edits = m_record.EditsLeadingTo(Graph());
        const CRoadEditCommand made = *command;
        Make(std::move(command));
        m_record.Add(edits, made);
    }
    // The recorded edits made on the second city: its graph then.
    std::string ReplayedGraph() {
        std::unique_ptr<CRoadEditCommand> replay = m_record.Replay(Graph());
        EXPECT_NE(replay, nullptr);
        EXPECT_TRUE(ApplyEdit(m_again, std::move(replay)).applied);
        EXPECT_EQ(m_again.World().Validate(), "");
        return RoadGraphText(m_again.World().m_junctions);
    }

    CEditRecord m_record;
    CSimulation m_again;
};

TEST_F(EditRecordTest, NoEditsNothingToReplay) {
    EXPECT_EQ(m_record.Replay(Graph()), nullptr);
}

// The city loaded again and edited with the replay has the very graph.
TEST_F(EditRecordTest, TheReplayMakesTheGraphAgain) {
    Record(Planned(DeleteRoad{12, 13}));
    m_simulation.Step(20);
    Record(Planned(SplitRoad{6, 7, {690, 360}}));
    Record(Planned(AddRoad{{-1, {540, 260}}, {-1, {620, 40}}}));
    Record(Planned(DeleteJunction{0}));
    EXPECT_EQ(ReplayedGraph(), GraphText());
}

// An edit undone is left out of the replay, which takes only what is needed.
TEST_F(EditRecordTest, UndoneEditsAreLeftOut) {
    std::unique_ptr<CRoadEditCommand> first = Planned(DeleteRoad{12, 13});
    const std::size_t steps = first->Steps().size();
    Record(std::move(first));
    std::unique_ptr<CRoadEditCommand> second = Planned(DeleteJunction{0});
    std::unique_ptr<CRoadEditCommand> undo = second->Inverse();
    Record(std::move(second));
    Record(std::move(undo));
    EXPECT_EQ(m_record.EditsLeadingTo(Graph()), 3);
    EXPECT_EQ(m_record.Replay(Graph())->Steps().size(), steps);
    EXPECT_EQ(ReplayedGraph(), GraphText());
}

// Going back in time past an edit takes it off; an edit made there starts
// a new course from the edits before.
TEST_F(EditRecordTest, TheTimelineGoingBackTakesEditsOff) {
    m_simulation.SetHistory(true);
    Record(Planned(DeleteRoad{12, 13}));
    m_simulation.Step(10);
    const int64_t between = m_simulation.StepNumber();
    m_simulation.Step(10);
    Record(Planned(DeleteJunction{0}));
    ASSERT_TRUE(m_simulation.Seek(between));
    EXPECT_EQ(m_record.EditsLeadingTo(Graph()), 1);
    Record(Planned(SplitRoad{6, 7, {690, 360}}));
    EXPECT_EQ(ReplayedGraph(), GraphText());
}

} // namespace
} // namespace velmora::edit
