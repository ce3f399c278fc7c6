/*
 * Checks which road graphs CheckRoadGraph accepts and the exact message for each that it refuses.
 * Each graph is written as file text and goes through ParseRoadGraph first, so that the checker
 * sees what a real file would give it and its line numbers can be compared with the text.
 */
#include <gtest/gtest.h>

#include "load/file_error.hpp"
#include "load/road_graph.hpp"
#include "load/road_graph_check.hpp"
#include "test_world.hpp"

namespace velmora {

namespace {

// A FileError from either step comes out of here. The texts below all parse, so the messages are
// those of the checker.
void ParseAndCheck(const std::string& text) {
    CheckRoadGraph(ParseRoadGraph(text, "Roads.txt"), "Roads.txt");
}

TEST(CheckRoadGraph, AcceptsGraphsThatCarsCanDriveOn) {
    // The last graph puts its junctions on the limits of the coordinate range, which are
    // themselves allowed. A graph without junctions and a junction without roads are accepted as
    // well.
    const std::string accepted[] = {
        RoadGraphText(TestCity()),
        "0\n",
        "1\nlonely 5 5 # # # #\n",
        "2\na 0 0 # 1 # #\nb 10 10 # # # 0\n", // two dead ends
        "2\na -1000000 1000000 1 # # #\nb 1000000 -1000000 # # 0 #\n",
    };
    for (const std::string& text : accepted) {
        EXPECT_NO_THROW(ParseAndCheck(text)) << text;
    }
}

TEST(CheckRoadGraph, RejectsWhatWouldSendACarOffTheGraph) {
    std::vector<Junction> city = TestCity();
    city[1].next[2] = 12;
    const std::pair<std::string, const char*> cases[] = {
        {RoadGraphText(city), "Roads.txt: line 3: neighbour 12 does not exist (9 junctions)"},
        {"2\na 0 0 # -5 # #\nb 10 10 # # # 0\n",
         "Roads.txt: line 2: neighbour -5 does not exist (2 junctions)"},
        {"2\na 5 5 # 1 # #\nb 5 5 # # # 0\n",
         "Roads.txt: line 2: neighbour 1 lies at the same point (5, 5)"},
        {"1\nself 5 5 # 0 # #\n", "Roads.txt: line 2: neighbour 0 lies at the same point (5, 5)"},
        {"2\na 0 0 1 # # #\nb 10 10 # # # 0\n",
         "Roads.txt: line 2: neighbour 1 in slot 0 (North) lies East of junction 0"},
        // Straight down is East, straight up North: the two ends disagree.
        {"2\na 0 0 # 1 # #\nb 0 5 # # # 0\n",
         "Roads.txt: line 3: neighbour 0 in slot 3 (West) lies North of junction 1"},
        {"2\na 0 0 # 1 # #\nb 10 10 # # # #\n",
         "Roads.txt: line 2: neighbour 1 in slot 1 (East) does not list junction 0 back in slot "
         "3 (West)"},
        {"2\na 0 0 # 1 # #\nb 10 10 0 # # #\n",
         "Roads.txt: line 2: neighbour 1 in slot 1 (East) does not list junction 0 back in slot "
         "3 (West)"},
        {"2\na 0 0 # # # #\nb 2000000 0 # # # #\n",
         "Roads.txt: line 3: x 2000000 is out of range (-1000000 to 1000000)"},
        {"1\na 0 -1000001 # # # #\n",
         "Roads.txt: line 2: y -1000001 is out of range (-1000000 to 1000000)"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseAndCheck(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const FileError& error) {
            // EXPECT_STREQ compares the characters; EXPECT_EQ on two char pointers would compare
            // addresses.
            EXPECT_STREQ(error.what(), message);
        }
    }
}

} // namespace

} // namespace velmora
