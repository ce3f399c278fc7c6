/*
 * Hands the road editor one edit at a time on a fixed 5 × 5 grid city and expects each to be
 * turned down with an exact reason. A table pairs an edit with its expected text, and a
 * parameterised test runs once per row. Plan has to give that text and no command, and Check has
 * to give the same text for the same graph and edit, so the two cannot drift apart unnoticed. The
 * rows rely on the grid's junction numbers and coordinates, so a change to the grid's layout means
 * working the rows out again.
 */
#include <gtest/gtest.h>

#include "edit/road_edit.hpp"
#include "sim/grid_city.hpp"

namespace velmora::edit {
namespace {

struct RefusedCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // A road's end is either an existing junction's number with an empty point, or -1 with the
    // point of a new junction. Two further numbers name the road that the new end joins, in either
    // order: BothEndsOnOneRoad gives 0, 1 and then 1, 0.
    RoadEdit edit;
    // Compared whole, so its numbers must follow the edit. For TooShort the ends lie 50 and 40
    // pixels apart, √4100 = 64.03, shown as 64; the minimum of 100 is 37 + 3 + 60. In
    // JunctionOnARoadTooNearAnEnd the point (492, 120) is first moved onto the road, to (491,
    // 123), which is 11 pixels from junction 0.
    const char* message;
};

// On the 5 × 5 grid city: junction 0 at (480, 120), 1 at (680, 180), 12 at
// (700, 540), 13 at (900, 600), 7 at (790, 390).
const RefusedCase kRefused[] = {
    {"SlotTakenAtTheStart", AddRoad{{0, {}}, {-1, {600, 125}}},
     "the road from junction 0 to the new junction at (600, 125) would take the East slot of "
     "junction 0 (its start), which the road to junction 1 holds: a junction has one road per "
     "heading"},
    {"SlotTakenAtTheEnd", AddRoad{{-1, {560, 260}}, {1, {}}},
     "the road from the new junction at (560, 260) to junction 1 would take the South slot of "
     "junction 1 (its end), which the road to junction 6 holds: a junction has one road per "
     "heading"},
    {"SlotTakenWhenAJunctionMoves", MoveJunction{12, {720, 700}},
     "the road from junction 12 to junction 13 would take the North slot of junction 12 (its "
     "start), which the road to junction 7 holds: a junction has one road per heading"},
    {"AlongTheVerticalAxis", AddRoad{{-1, {2000, 2000}}, {-1, {2000, 2300}}},
     "the road from the new junction at (2000, 2000) to the new junction at (2000, 2300) runs "
     "exactly along the screen's vertical axis, where its two directions (East and North) are "
     "not opposite headings: move an end a pixel aside"},
    {"AlongTheHorizontalAxis", AddRoad{{-1, {2300, 2000}}, {-1, {2000, 2000}}},
     "the road from the new junction at (2300, 2000) to the new junction at (2000, 2000) runs "
     "exactly along the screen's horizontal axis, where its two directions (South and East) are "
     "not opposite headings: move an end a pixel aside"},
    {"TooShort", AddRoad{{-1, {2000, 2000}}, {-1, {2050, 2040}}},
     "the road from the new junction at (2000, 2000) to the new junction at (2050, 2040) would "
     "be 64 pixels long, shorter than the 100 a car needs to stop before the junction: it "
     "enters a road 37 pixels past the junction it leaves and holds the one ahead from 60 "
     "pixels before its centre, with at least one step (3 pixels) between"},
    {"SplitTooNearAnEnd", SplitRoad{0, 1, {490, 123}},
     "the road from junction 0 to the new junction at (490, 123) would be 10 pixels long, "
     "shorter than the 100 a car needs to stop before the junction: it enters a road 37 pixels "
     "past the junction it leaves and holds the one ahead from 60 pixels before its centre, "
     "with at least one step (3 pixels) between"},
    {"JunctionOnARoadTooNearAnEnd", AddJunction{{492, 120}},
     "the road from junction 0 to the new junction at (491, 123) would be 11 pixels long, "
     "shorter than the 100 a car needs to stop before the junction: it enters a road 37 pixels "
     "past the junction it leaves and holds the one ahead from 60 pixels before its centre, "
     "with at least one step (3 pixels) between"},
    {"AlreadyJoined", AddRoad{{0, {}}, {1, {}}},
     "junction 0 and junction 1 are already joined by a road"},
    {"RoadToItself", AddRoad{{0, {}}, {0, {}}}, "a road needs two junctions, not junction 0 twice"},
    {"AlongARoad", AddRoad{{-1, {380, 90}}, {-1, {580, 150}}},
     "the road would run along the road between junction 0 and junction 1"},
    {"BothEndsOnOneRoad", AddRoad{{-1, {560, 144}, 0, 1}, {-1, {640, 168}, 1, 0}},
     "the road would run along the road between junction 0 and junction 1"},
    {"JoiningNoRoad", AddRoad{{-1, {500, 130}, 0, 6}, {-1, {2000, 2000}}},
     "there is no road between junction 0 and junction 6"},
    {"OnAJunction", AddJunction{{480, 120}}, "junction 0 already stands at (480, 120)"},
    {"BeyondReach", AddJunction{{2000000, 5}},
     "(2000000, 5) is beyond the map's reach (-1000000 to 1000000 pixels)"},
    {"NoSuchRoad", DeleteRoad{0, 6}, "there is no road between junction 0 and junction 6"},
    {"NoSuchJunction", DeleteJunction{99}, "junction 99 does not exist"},
    {"MoveNoSuchJunction", MoveJunction{-1, {0, 0}}, "junction -1 does not exist"},
};

class RefusedEdit : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedEdit, IsRefusedWithItsReasonAndNoCommand) {
    // Five junctions to a row make 6 the neighbour of 1 but not of 0, which the rows about missing
    // roads and taken slots need.
    const std::vector<Junction> graph = GridCity{5, 5}.Build();
    const EditPlan plan = Plan(graph, GetParam().edit);
    EXPECT_EQ(plan.refusal, GetParam().message);
    // A refusal has to come without a command, so that there is nothing to apply by mistake.
    EXPECT_EQ(plan.command, nullptr);
    EXPECT_EQ(Check(graph, GetParam().edit), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Edits, RefusedEdit, testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmora::edit
