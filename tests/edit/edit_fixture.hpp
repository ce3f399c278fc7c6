#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "edit/edit_command.hpp"
#include "edit/road_edit.hpp"
#include "sim/grid_city.hpp"
#include "sim/simulation.hpp"
#include "test_world.hpp"

namespace velmora::edit {

// A running grid city of 5 × 5 junctions: junction (column c, row r) is
// number 5r + c, at (480 + 200c - 90r, 120 + 60c + 150r).
class EditTest : public testing::Test {
  protected:
    void SetUp() override {
        m_simulation.Load([](CWorld& world) {
            world.m_junctions = GridCity{5, 5}.Build();
            world.CreateInitialFleet();
        });
        m_simulation.SpawnNow(60);
        m_simulation.Step(300);
    }

    const std::vector<Junction>& Graph() const { return m_simulation.World().m_junctions; }
    std::string GraphText() const { return RoadGraphText(Graph()); }

    // Plans `edit` on the running city, which must allow it.
    std::unique_ptr<CRoadEditCommand> Planned(const RoadEdit& edit) const {
        EditPlan plan = Plan(Graph(), edit);
        EXPECT_EQ(plan.refusal, "");
        return std::move(plan.command);
    }

    // Makes `edit` and checks the world after it.
    EditOutcome Make(std::unique_ptr<CRoadEditCommand> command) {
        EditOutcome outcome = ApplyEdit(m_simulation, std::move(command));
        EXPECT_TRUE(outcome.applied);
        EXPECT_EQ(m_simulation.World().Validate(), "");
        return outcome;
    }

    CSimulation m_simulation;
};

} // namespace velmora::edit
