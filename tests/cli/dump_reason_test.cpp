/*
 * Checks the reason and blocker that a dump gives for each car by working them out a second time
 * from the other dumped fields. The test drives a crowded grid city, dumps it at intervals, parses
 * each line and hands it to a reader that repeats the rules on the JSON. The reader shares the
 * heading and edge length helpers with the simulation, but the rules themselves are written out
 * here, so a change to them has to be made here as well.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "results/dump.hpp"
#include "sim/directions.hpp"
#include "sim/edge_length.hpp"
#include "sim/grid_city.hpp"
#include "sim/spawner.hpp"
#include "sim/world.hpp"

namespace velmora::cli {
namespace {

using nlohmann::json;

// Works out a car's reason and blocker again from nothing but the dumped
// fields, the way a reader of the dump would, and compares.
class DumpReader {
  public:
    // Keeps references into the parsed line, which must outlive the reader. Cars are grouped by
    // the pair (from, to), so the two directions of a road are separate lists, each in rising car
    // number.
    explicit DumpReader(const json& line) : m_cars(line["cars"]), m_junctions(line["junctions"]) {
        for (std::size_t i = 0; i < m_cars.size(); ++i) {
            m_onEdge[{m_cars[i]["from"], m_cars[i]["to"]}].push_back(static_cast<int>(i));
        }
    }

    std::pair<std::string, int> Expected(int i) const {
        const json& car = m_cars[i];
        const int state = car["state"];
        if (state == 0) {
            return {"driving", -1};
        }
        if (state == 1 || state == 3) {
            return {"car-ahead", NearestAhead(i)};
        }
        if (state == 2) {
            // A car counts as at the stop line with 25 or less to go: on an edge of length 100
            // that is from distance 75 on, while at 74 it is still approaching. Without a turn to
            // take (-1) it is then at a dead end.
            const bool atStopLine = Length(car) - car["distance"].get<int>() <= 25;
            return {car["turn"] == -1 && atStopLine ? "dead-end" : "approaching", -1};
        }
        if (state == 4) {
            return AtJunction(car);
        }
        // States 0 to 4 have returned above, so this covers 5 to 7. A higher state gives
        // "unknown", which the test does not expect to see.
        return {state <= 7 ? "turning" : "unknown", -1};
    }

  private:
    int Heading(const json& car) const {
        const json& from = m_junctions[car["from"].get<int>()];
        const json& to = m_junctions[car["to"].get<int>()];
        return HeadingOfDelta(to["x"].get<int>() - from["x"].get<int>(),
                              to["y"].get<int>() - from["y"].get<int>());
    }
    int Length(const json& car) const {
        const json& from = m_junctions[car["from"].get<int>()];
        const json& to = m_junctions[car["to"].get<int>()];
        return EdgeLength(to["x"].get<int>() - from["x"].get<int>(),
                          to["y"].get<int>() - from["y"].get<int>());
    }

    int NearestAhead(int i) const {
        const json& car = m_cars[i];
        int best = -1;
        // Starting at 40 limits the search to gaps of 1 to 39. For a car at 100 with others at
        // 100, 120 and 140 the gaps are 0, 20 and 40, and the one at 120 is chosen. With equal
        // gaps the lower car number stays, as the comparison is strict; -1 means that nobody is in
        // range.
        int bestAhead = 40;
        for (int other : m_onEdge.at({car["from"], car["to"]})) {
            const int ahead = m_cars[other]["distance"].get<int>() - car["distance"].get<int>();
            if (other != i && ahead >= 1 && ahead < bestAhead) {
                best = other;
                bestAhead = ahead;
            }
        }
        return best;
    }

    std::pair<std::string, int> AtJunction(const json& car) const {
        const json& junction = m_junctions[car["heldJunction"].get<int>()];
        const int h = Heading(car);
        const int phase = junction["phase"];
        const bool northSouth = h == 0 || h == 2;
        // Kind -1 is green for everyone. Otherwise phase 0 lets headings 0 and 2 go, phase 2 the
        // other two, and any other phase nobody. Red is tested first, so a car at a red light is
        // never reported as yielding.
        const bool green =
            junction["kind"] == -1 || (phase == 0 && northSouth) || (phase == 2 && !northSouth);
        if (!green) {
            return {"red-light", -1};
        }
        const int opposite = OppositeHeading(h);
        // A car with turn 2 yields as long as the junction counts cars from the opposite heading
        // that go straight or right; the counters decide this, not the cars found below.
        if (car["turn"] == 2 &&
            (junction["straight"][opposite] != 0 || junction["right"][opposite] != 0)) {
            // The blocker is the lowest-numbered car that holds the same junction from the
            // opposite heading with turn 0 or 1. If the counters are set but no such car is found,
            // the reason stays "yielding" with blocker -1.
            for (std::size_t k = 0; k < m_cars.size(); ++k) {
                const json& other = m_cars[k];
                const int state = other["state"];
                if (state >= 2 && state <= 7 && other["heldJunction"] == car["heldJunction"] &&
                    other["heldHeading"] == opposite &&
                    (other["turn"] == 0 || other["turn"] == 1)) {
                    return {"yielding", static_cast<int>(k)};
                }
            }
            return {"yielding", -1};
        }
        return {car["turn"] == -1 ? "dead-end" : "ready", -1};
    }

    const json& m_cars;
    const json& m_junctions;
    std::map<std::pair<int, int>, std::vector<int>> m_onEdge;
};

// A busy grid city for 1,500 steps: every dumped car's reason and blocker
// agree with what its own fields and its neighbours' fields say, and the
// reasons of a city's traffic all turn up, blockers included.
TEST(DumpReasons, AgreeWithTheDumpedFieldsOnALongRun) {
    CWorld world;
    world.m_junctions = GridCity{.columns = 5, .rows = 4}.Build();
    CSpawner spawner(400);
    std::set<std::string> seen;
    std::set<std::string> seenWithBlocker;
    for (int step = 0; step < 1500; ++step) {
        spawner.BeforeStep(world, step);
        world.Step();
        // Dumps after the steps numbered 0, 5, 10 and so on up to 1495, which makes 300 lines to
        // parse and check.
        if (step % 5 != 0) {
            continue;
        }
        std::string line;
        AppendDumpLine(line, world, step);
        const json parsed = json::parse(line);
        const DumpReader reader(parsed);
        for (std::size_t i = 0; i < parsed["cars"].size(); ++i) {
            const json& car = parsed["cars"][i];
            const auto [reason, blocker] = reader.Expected(static_cast<int>(i));
            ASSERT_EQ(car["reason"], reason) << "step " << step << " car " << i;
            ASSERT_EQ(car["blocker"], blocker) << "step " << step << " car " << i;
            seen.insert(reason);
            if (blocker != -1) {
                seenWithBlocker.insert(reason);
            }
        }
    }
    // Comparing the exact set guards against a run too quiet to test some rule. It also fails if
    // "dead-end" or "unknown" turns up.
    EXPECT_EQ(seen, (std::set<std::string>{"driving", "car-ahead", "approaching", "red-light",
                                           "yielding", "ready", "turning"}));
    EXPECT_EQ(seenWithBlocker, (std::set<std::string>{"car-ahead", "yielding"}));
}

} // namespace
} // namespace velmora::cli
