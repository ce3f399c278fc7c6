/*
 * Plans a city on a grid of columns and rows and describes it as junctions and roads. PlanCity
 * drops corner points that cannot be paired, links the remaining neighbours by grid index, numbers
 * the points as junctions and then translates the links to those numbers. The finished plan is
 * checked for dead ends and for kinds without a picture before it is returned.
 */
#include "paint/city_plan.hpp"

#include <stdexcept>
#include <string>

#include "paint/ground.hpp"
#include "sim/directions.hpp"

namespace velmora::paint {

namespace {

// Bends pair up the South row from its East end, the East column from its
// South end; the link from column c to c + 1 (row r to r + 1) belongs to a
// pair when the count of points behind it is even.
bool KeepsEastLink(const GridCity& grid, int c, int r) {
    // With 4 columns the South row keeps the links 0-1 and 2-3 and drops 1-2, as 4 - 2 - c gives
    // 2, 1 and 0. Other rows keep their links. The caller ensures c + 1 < columns, so the
    // difference stays at or above zero.
    return r != grid.rows - 1 || (grid.columns - 2 - c) % 2 == 0;
}

bool KeepsSouthLink(const GridCity& grid, int c, int r) {
    return c != grid.columns - 1 || (grid.rows - 2 - r) % 2 == 0;
}

std::vector<bool> PresentPoints(const GridCity& grid) {
    std::vector<bool> present(static_cast<std::size_t>(grid.columns) * grid.rows, true);
    // Pairing from the East end leaves column 0 of the South row without a partner when the
    // columns are odd: with 5 columns the pairs are 3-4 and 1-2. The odd point is dropped, and
    // likewise the North end of the East column when the rows are odd.
    if (grid.columns % 2 == 1) {
        present[grid.Index(0, grid.rows - 1)] = false;
    }
    if (grid.rows % 2 == 1) {
        present[grid.Index(grid.columns - 1, 0)] = false;
    }
    return present;
}

void Link(std::vector<Junction>& byPoint, const std::vector<bool>& present, int a, int b,
          int heading) {
    // Sets both directions at once, so links stay mutual, and leaves dropped points without links.
    if (present[a] && present[b]) {
        byPoint[a].next[heading] = b;
        byPoint[b].next[OppositeHeading(heading)] = a;
    }
}

void CheckPlayable(const CityPlan& plan) {
    for (std::size_t j = 0; j < plan.junctions.size(); ++j) {
        const Junction& junction = plan.junctions[j];
        int links = 0;
        for (int n : junction.next) {
            links += n != -1 ? 1 : 0;
        }
        const std::string where = "junction at column " + std::to_string(plan.column[j]) +
                                  ", row " + std::to_string(plan.row[j]);
        if (links < 2) {
            throw std::invalid_argument("a city of " + std::to_string(plan.grid.columns) + " x " +
                                        std::to_string(plan.grid.rows) + " would leave the " +
                                        where + " a dead end");
        }
        if (junction.kind == 1 || junction.kind == 4) {
            throw std::invalid_argument("the " + where + " would be of kind " +
                                        std::to_string(junction.kind) + ", which has no picture");
        }
    }
}

} // namespace

int CityPlan::JunctionAt(int c, int r) const {
    if (c < 0 || r < 0 || c >= grid.columns || r >= grid.rows) {
        // Gives -1 outside the grid, the same answer that a dropped point gets from junctionAt.
        return -1;
    }
    return junctionAt[grid.Index(c, r)];
}

QPointF CityPlan::World(int c, int r) const {
    // Rows count from the North, so they are turned round here: the South-West grid point is (0,
    // 0) in the world, and Origin gives that same point in the picture.
    return {c * CGround::kEastStep, (grid.rows - 1 - r) * CGround::kNorthStep};
}

QPointF CityPlan::Origin() const {
    return QPointF(grid.X(0, grid.rows - 1), grid.Y(0, grid.rows - 1));
}

CityPlan PlanCity(int columns, int rows) {
    if (columns < 2 || rows < 2) {
        throw std::invalid_argument("a city needs at least 2 columns and 2 rows");
    }
    CityPlan plan;
    plan.grid.columns = columns;
    plan.grid.rows = rows;
    const GridCity& grid = plan.grid;
    const std::vector<bool> present = PresentPoints(grid);

    // Links hold grid indices at this stage; they become junction numbers further down.
    std::vector<Junction> byPoint(present.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int at = grid.Index(c, r);
            byPoint[at].x = grid.X(c, r);
            byPoint[at].y = grid.Y(c, r);
            if (c + 1 < columns && KeepsEastLink(grid, c, r)) {
                Link(byPoint, present, at, grid.Index(c + 1, r), Heading::East);
            }
            if (r + 1 < rows && KeepsSouthLink(grid, c, r)) {
                Link(byPoint, present, at, grid.Index(c, r + 1), Heading::South);
            }
        }
    }

    plan.junctionAt.assign(present.size(), -1);
    // Numbers the points like a chequerboard, those with an even c + r first. In a 2 x 2 city (0,
    // 0) is 0, (1, 1) is 1, (1, 0) is 2 and (0, 1) is 3. Neighbours differ in colour, so a road
    // joins a junction of the first group to one of the second.
    for (int colour = 0; colour < 2; ++colour) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                if ((c + r) % 2 == colour && present[grid.Index(c, r)]) {
                    plan.junctionAt[grid.Index(c, r)] = static_cast<int>(plan.column.size());
                    plan.column.push_back(c);
                    plan.row.push_back(r);
                }
            }
        }
    }
    for (std::size_t j = 0; j < plan.column.size(); ++j) {
        Junction junction = byPoint[grid.Index(plan.column[j], plan.row[j])];
        for (int& n : junction.next) {
            // Link joins present points only, so a linked point has a number by now.
            n = n == -1 ? -1 : plan.junctionAt[n];
        }
        junction.kind = DeriveJunctionKind(junction.next);
        plan.junctions.push_back(junction);
    }
    CheckPlayable(plan);
    return plan;
}

CityDescription DescribeCity(const CityPlan& plan) {
    CityDescription city;
    city.junctions.reserve(plan.junctions.size());
    for (std::size_t j = 0; j < plan.junctions.size(); ++j) {
        const Junction& junction = plan.junctions[j];
        // Labels look like c2r0 and hold no spaces, as RoadGraphOf demands.
        city.junctions.push_back(
            {junction.x, junction.y,
             "c" + std::to_string(plan.column[j]) + "r" + std::to_string(plan.row[j])});
        // A road is listed once, from its southern or western end, since both ends hold it.
        for (int h : {Heading::North, Heading::East}) {
            if (junction.next[h] != -1) {
                city.roads.push_back({static_cast<int>(j), junction.next[h]});
            }
        }
    }
    return city;
}

} // namespace velmora::paint
