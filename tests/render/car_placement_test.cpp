/*
 * Pins down where PlacementOf draws a car and which picture slot it chooses, to the exact pixel
 * and number. The tests for an edge set up a CCar by hand, while those for a crossing let Animate
 * step one car through m_turnSteps and compare the run with ExpectFrames. Slots come in groups of
 * nine per heading, in the order North, East, South, West. The expected values depend on integer
 * truncation, so a change of rounding shows up here.
 */
#include <gtest/gtest.h>

#include "render/car_placement.hpp"
#include "sim/directions.hpp"

namespace velmora {

namespace {

struct Frame {
    MapPoint centre;
    int slot;
};

// Junction 0 at (300, 200) with a neighbour 1 in heading `h`; a car in
// `state` on the edge 0 -> 1, as if it had just entered that edge.
std::vector<Junction> CentreWithNeighbour(int h) {
    // Indexed by heading from North clockwise; each point lies off the axes, for example North at
    // 90 right and 150 up.
    const MapPoint neighbour[4] = {{390, 50}, {500, 260}, {210, 350}, {100, 140}};
    std::vector<Junction> junctions(2);
    junctions[0].x = 300;
    junctions[0].y = 200;
    junctions[1].x = neighbour[h].x;
    junctions[1].y = neighbour[h].y;
    return junctions;
}

std::vector<Frame> Animate(int state, int h, int turn, bool lampOn, int steps) {
    const std::vector<Junction> junctions = CentreWithNeighbour(h);
    CCar car;
    car.m_state = state;
    car.m_from = 0;
    car.m_to = 1;
    car.m_turn = turn;
    car.m_lampOn = lampOn;
    std::vector<Frame> frames;
    for (int n = 0; n < steps; ++n) {
        // The one car is reused and only its step changes, so the frames differ by nothing else.
        car.m_turnSteps = n;
        const CarPlacement p = PlacementOf(car, junctions);
        frames.push_back({{p.cx, p.cy}, p.slot});
    }
    return frames;
}

void ExpectFrames(const std::vector<Frame>& got, const std::vector<MapPoint>& centres,
                  const std::vector<int>& slots) {
    // The loop indexes by the size of `got`, so a wrong count must stop here. The caller gives as
    // many slots as centres.
    ASSERT_EQ(got.size(), centres.size());
    for (std::size_t n = 0; n < got.size(); ++n) {
        EXPECT_EQ(got[n].centre, centres[n]) << "n = " << n;
        EXPECT_EQ(got[n].slot, slots[n]) << "n = " << n;
    }
}

} // namespace

// The edge is 60 right and 80 up, so 100 long. At 37 along, x is 100 + 2220 / 100 = 122 and y is
// 300 - 29 = 271; the lane of a North heading adds 5 to both, giving (127, 276).
TEST(PlacementOf, OnAnEdgeTruncatesTowardZeroAndKeepsToItsLane) {
    std::vector<Junction> junctions(2);
    junctions[0].x = 100;
    junctions[0].y = 300;
    junctions[1].x = 160;
    junctions[1].y = 220;
    CCar car;
    car.m_from = 0;
    car.m_to = 1;
    car.m_distance = 37;
    car.m_lampOn = true;
    car.m_turn = TurnDirection::Left;
    // States 0 and 1 ignore the lit lamp; from 2 to 4 a left turn shows picture 2 of the group.
    const int slotByState[] = {0, 0, 2, 2, 2};
    for (int state = 0; state <= 4; ++state) {
        car.m_state = state;
        const CarPlacement p = PlacementOf(car, junctions);
        EXPECT_EQ(p.cx, 127);
        EXPECT_EQ(p.cy, 276) << "py is 300 + (-2960) / 100 = 271, not 270";
        EXPECT_EQ(p.slot, slotByState[state]) << "state " << state;
    }
}

TEST(PlacementOf, LaneOffsetsByHeading) {
    // The junction is at (300, 200), so the lane offsets are (5, 5), (-5, 5), (-5, -5) and (5,
    // -5).
    const MapPoint expected[4] = {{305, 205}, {295, 205}, {295, 195}, {305, 195}};
    for (int h = 0; h < 4; ++h) {
        const std::vector<Junction> junctions = CentreWithNeighbour(h);
        CCar car;
        car.m_from = 0;
        car.m_to = 1;
        const CarPlacement p = PlacementOf(car, junctions);
        EXPECT_EQ((MapPoint{p.cx, p.cy}), expected[h]) << h;
        EXPECT_EQ(p.slot, 9 * h) << h;
    }
}

// With no length to divide by, the distance of 60 has no effect. The result is (50, 70) moved by
// the lane offset of an East heading.
TEST(PlacementOf, AnEdgeOfLengthZeroDrawsAtItsStart) {
    std::vector<Junction> junctions(2);
    junctions[0].x = junctions[1].x = 50;
    junctions[0].y = junctions[1].y = 70;
    CCar car;
    car.m_from = 0;
    car.m_to = 1;
    car.m_distance = 60;
    const CarPlacement p = PlacementOf(car, junctions);
    EXPECT_EQ((MapPoint{p.cx, p.cy}), (MapPoint{45, 75}));
}

TEST(PlacementOf, ATurnBackNeverLeavesItsPictureGroup) {
    const std::vector<Junction> junctions = CentreWithNeighbour(Heading::North);
    CCar car;
    car.m_from = 0;
    car.m_to = 1;
    car.m_state = 4;
    car.m_turn = TurnDirection::Back;
    car.m_lampOn = true;
    EXPECT_EQ(PlacementOf(car, junctions).slot, 0);
}

// Leaving East after a right turn means the car came in heading North, so its pictures start in
// group 0 and change to the East group, from 9, at step 5. The lit lamp adds 1 to each slot.
TEST(PlacementOf, RightTurnLeavingEast) {
    // The lamp changes the picture, never the path.
    const std::vector<MapPoint> centres = {{293, 225}, {295, 221}, {297, 217}, {301, 214},
                                           {305, 212}, {311, 209}, {315, 211}, {319, 212}};
    ExpectFrames(Animate(6, Heading::East, TurnDirection::Right, true, 8), centres,
                 {1, 1, 4, 4, 4, 10, 10, 10});
    ExpectFrames(Animate(6, Heading::East, TurnDirection::Right, false, 8), centres,
                 {0, 0, 3, 3, 3, 9, 9, 9});
}

// The car again came in heading North, so the first three points equal those of the right turn;
// the West group starts at 27.
TEST(PlacementOf, LeftTurnLeavingWest) {
    ExpectFrames(Animate(5, Heading::West, TurnDirection::Left, false, 12),
                 {{293, 225},
                  {295, 221},
                  {297, 217},
                  {294, 213},
                  {292, 209},
                  {289, 205},
                  {287, 201},
                  {285, 197},
                  {282, 193},
                  {289, 190},
                  {285, 189},
                  {281, 187}},
                 {0, 0, 6, 6, 6, 6, 6, 6, 6, 27, 27, 27});
}

TEST(PlacementOf, StraightOnSouthIgnoresTheLamp) {
    ExpectFrames(Animate(7, Heading::South, TurnDirection::Straight, true, 12),
                 {{307, 175},
                  {304, 179},
                  {302, 183},
                  {299, 187},
                  {297, 191},
                  {295, 195},
                  {292, 199},
                  {290, 203},
                  {287, 207},
                  {285, 211},
                  {283, 215},
                  {280, 219}},
                 std::vector<int>(12, 18));
}

TEST(CrossingPoint, UsesTheStoredFactors) {
    EXPECT_EQ(CrossingPoint(Heading::East, 5, 300, 200), (MapPoint{295, 205}));
    // (2 - 7) + 4.800000000000001 is -0.19999999999999907, which becomes 0.
    EXPECT_EQ(CrossingPoint(Heading::North, 2, 2, 100).x, 0);
}

// Headings count clockwise, so coming in North (0) and turning right leaves East (1), and turning
// left leaves West (3).
TEST(EntryHeading, InvertsTheTurn) {
    for (int h = 0; h < 4; ++h) {
        EXPECT_EQ(EntryHeading(h, TurnDirection::Straight), h);
        EXPECT_EQ(EntryHeading((h + 1) % 4, TurnDirection::Right), h);
        EXPECT_EQ(EntryHeading((h + 3) % 4, TurnDirection::Left), h);
    }
}

} // namespace velmora
