#include <gtest/gtest.h>

#include "results/dump.hpp"
#include "sim/world.hpp"

namespace velmora::cli {

namespace {

// The car's x, y and slot are where and with which picture the window would
// draw it: 60 pixels along an edge of length 22 heading East, in its lane.
TEST(AppendDumpLine, WritesTheExactShapeInKeyOrder) {
    CWorld world;
    world.m_junctions.resize(2);
    world.m_junctions[0].x = 0;
    world.m_junctions[0].y = 0;
    world.m_junctions[0].next = {-1, 1, -1, -1};
    world.m_junctions[1].x = 10;
    world.m_junctions[1].y = 20;
    world.m_junctions[1].next = {-1, -1, -1, 0};
    world.m_junctions[1].phase = 2;
    world.AddCar(0);
    // Counters that no car explains, to show that the dump writes them as they are.
    world.m_junctions[1].straightCount = {0, 1, 0, 0};
    world.m_cars[0].m_lampOn = true;
    std::string line;
    AppendDumpLine(line, world, 12);
    EXPECT_EQ(line, "{\"step\":12,\"counter\":0,\"cars\":[{\"state\":0,\"from\":0,\"to\":1,"
                    "\"distance\":60,\"turn\":0,\"turnSteps\":0,\"lampOn\":true,"
                    "\"heldJunction\":-1,\"heldHeading\":-1,\"x\":22,\"y\":59,\"slot\":9,"
                    "\"reason\":\"driving\",\"blocker\":-1,\"id\":0}],"
                    "\"junctions\":[{\"phase\":0,"
                    "\"x\":0,\"y\":0,\"next\":[-1,1,-1,-1],\"kind\":-1,\"left\":[0,0,0,0],"
                    "\"right\":[0,0,0,0],\"straight\":[0,0,0,0]},{\"phase\":2,\"x\":10,"
                    "\"y\":20,\"next\":[-1,-1,-1,0],\"kind\":-1,\"left\":[0,0,0,0],"
                    "\"right\":[0,0,0,0],\"straight\":[0,1,0,0]}]}\n");
}

TEST(AppendDumpLine, WritesEmptyArraysForAnEmptyWorld) {
    CWorld world;
    std::string line;
    AppendDumpLine(line, world, 0);
    EXPECT_EQ(line, "{\"step\":0,\"counter\":0,\"cars\":[],\"junctions\":[]}\n");
}

} // namespace

} // namespace velmora::cli
