#include <gtest/gtest.h>

#include <queue>
#include <stdexcept>

#include "load/road_graph_check.hpp"
#include "paint/city_plan.hpp"

namespace velmora::paint {

namespace {

int Links(const Junction& junction) {
    int links = 0;
    for (int n : junction.next) {
        links += n != -1 ? 1 : 0;
    }
    return links;
}

bool Connected(const std::vector<Junction>& junctions) {
    std::vector<bool> seen(junctions.size(), false);
    std::queue<int> open;
    open.push(0);
    seen[0] = true;
    std::size_t reached = 1;
    while (!open.empty()) {
        for (int n : junctions[open.front()].next) {
            if (n != -1 && !seen[n]) {
                seen[n] = true;
                ++reached;
                open.push(n);
            }
        }
        open.pop();
    }
    return reached == junctions.size();
}

// Every size either gives a city that cars can drive for ever in, with a
// picture for every junction, or is refused: only a 2-wide grid with an odd
// length would leave a dead end.
TEST(CityPlan, EverySizeIsPlayableOrRefused) {
    for (int columns = 2; columns <= 13; ++columns) {
        for (int rows = 2; rows <= 13; ++rows) {
            SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
            const bool refused = (columns == 2 && rows % 2 == 1) || (rows == 2 && columns % 2 == 1);
            if (refused) {
                EXPECT_THROW(PlanCity(columns, rows), std::invalid_argument);
                continue;
            }
            const CityPlan plan = PlanCity(columns, rows);
            const std::size_t dropped = columns % 2 + rows % 2;
            ASSERT_EQ(plan.junctions.size(), std::size_t(columns) * rows - dropped);
            EXPECT_NO_THROW(CheckRoadGraph(plan.junctions, "Roads.txt"));
            EXPECT_TRUE(Connected(plan.junctions));
            for (const Junction& junction : plan.junctions) {
                EXPECT_GE(Links(junction), 2);
                EXPECT_TRUE(junction.kind == 0 || junction.kind == 2 || junction.kind == 3 ||
                            junction.kind == -1)
                    << "kind " << junction.kind;
                EXPECT_GE(junction.x, 0);
                EXPECT_LT(junction.x, plan.grid.MapWidth());
                EXPECT_GE(junction.y, 0);
                EXPECT_LT(junction.y, plan.grid.MapHeight());
            }
        }
    }
}

TEST(CityPlan, TooSmallGridsAreRefused) {
    EXPECT_THROW(PlanCity(1, 5), std::invalid_argument);
    EXPECT_THROW(PlanCity(5, 0), std::invalid_argument);
}

// The initial cars start on junctions 0 to 8; they come from all over the
// city rather than from its northern rows.
TEST(CityPlan, FirstNineJunctionsSpreadOverTheCity) {
    const CityPlan plan = PlanCity(5, 4);
    int lastRow = 0;
    for (int j = 0; j < 9; ++j) {
        EXPECT_EQ((plan.column[j] + plan.row[j]) % 2, 0);
        lastRow = std::max(lastRow, plan.row[j]);
    }
    EXPECT_EQ(lastRow, 3);
}

} // namespace

} // namespace velmora::paint
