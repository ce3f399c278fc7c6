// Small OpenStreetMap files written for one case each (tests/import/data):
// each imports into a world whose every junction the cars can drive, that
// runs 10,000 steps with its cars moving, the same every time; and each case
// shows the change it is about in the graph and in the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "import/importer.hpp"
#include "import/world_texts.hpp"
#include "import_fixture.hpp"
#include "sim/directions.hpp"

namespace velmora::osm::test {

namespace {

constexpr double kLat0 = 52.0;
constexpr double kLon0 = 13.0;
constexpr double kMetresPerDegree = 6371008.8 * 3.14159265358979323846 / 180;

// The degrees of a point given in metres east and north of the files' origin.
double Lon(double metres) {
    return kLon0 + metres / (kMetresPerDegree * std::cos(kLat0 * 3.14159265358979323846 / 180));
}
double Lat(double metres) {
    return kLat0 + metres / kMetresPerDegree;
}

const ReportEntry* FindEntry(const ImportResult& result, const std::string& kind, int64_t way) {
    for (const ReportEntry& entry : result.report.entries) {
        if (entry.kind == kind && (way == 0 || std::find(entry.ways.begin(), entry.ways.end(),
                                                         way) != entry.ways.end())) {
            return &entry;
        }
    }
    return nullptr;
}

std::set<int64_t> WaysInWorld(const ImportResult& result) {
    std::set<int64_t> ways;
    for (const RoadShape& road : result.roads) {
        ways.insert(road.way);
    }
    return ways;
}

int Roads(const Junction& junction) {
    return static_cast<int>(std::count_if(junction.next.begin(), junction.next.end(),
                                          [](int32_t n) { return n >= 0; }));
}

// The crossroads' centre (node 9) reaches the middle of each side of the
// ring in its compass direction: north is the North heading.
void ExpectCompass(const ImportResult& r, const std::string& centre,
                   const std::array<const char*, 4>& sides) {
    const Junction& c = r.junctions[JunctionLabelled(r, centre)];
    for (int heading = 0; heading < 4; ++heading) {
        if (sides[heading] == nullptr) {
            EXPECT_EQ(c.next[heading], -1) << heading;
        } else {
            EXPECT_EQ(c.next[heading], JunctionLabelled(r, sides[heading])) << heading;
        }
    }
}

void CheckCrossroads(const ImportResult& r) {
    EXPECT_EQ(r.junctions.size(), 9u);
    EXPECT_EQ(r.roads.size(), 12u);
    ExpectCompass(r, "n9", {"n5", "n6", "n7", "n8"});
    EXPECT_EQ(r.junctions[JunctionLabelled(r, "n9")].kind, 0);
}

void CheckT(const ImportResult& r) {
    ExpectCompass(r, "n8", {"n5", "n6", nullptr, "n7"});
    EXPECT_EQ(r.junctions[JunctionLabelled(r, "n8")].kind, 1);
}

// Both carriageways cross the street at nodes 11 and 12, 16 m apart: one
// junction with four roads, and one road along the boulevard.
void CheckDualCarriageway(const ImportResult& r) {
    const Junction& centre = r.junctions[JunctionLabelled(r, "n11")];
    EXPECT_EQ(centre.kind, 0);
    int near = 0;
    for (const Junction& j : r.junctions) {
        near += std::hypot(j.x - centre.x, j.y - centre.y) < 150 ? 1 : 0;
    }
    EXPECT_EQ(near, 1);
    EXPECT_EQ(r.junctions.size(), 9u);
    EXPECT_NE(FindEntry(r, "side-by-side", 104), nullptr);
    EXPECT_NE(FindEntry(r, "one-way", 105), nullptr);
    EXPECT_EQ(r.report.nodesMerged, 6);
}

void CheckRoundabout(const ImportResult& r) {
    const Junction& centre = r.junctions[JunctionLabelled(r, "n9")];
    EXPECT_EQ(Roads(centre), 4);
    EXPECT_EQ(r.junctions.size(), 9u);
    EXPECT_NE(FindEntry(r, "link-merged", 104), nullptr);
}

// Five spokes 72 degrees apart: two share the South heading, so one moves
// onto a new junction along the other; every street stays.
void CheckFiveWay(const ImportResult& r) {
    EXPECT_EQ(Roads(r.junctions[JunctionLabelled(r, "n10")]), 4);
    const std::set<int64_t> ways = WaysInWorld(r);
    for (int64_t spoke = 104; spoke <= 108; ++spoke) {
        EXPECT_TRUE(ways.contains(spoke)) << spoke;
    }
    const ReportEntry* moved = FindEntry(r, "arm-moved", 107);
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved->text.find("way 107 (residential)"), std::string::npos) << moved->text;
    EXPECT_EQ(FindEntry(r, "arm-dropped", 0), nullptr);
}

// The crescent keeps bends, and its street never strays further from the
// roads the cars drive than the bend tolerance (4 m, 20 px) and a pixel.
void CheckCurve(const ImportResult& r) {
    EXPECT_GE(r.report.bends, 6);
    for (const RoadShape& road : r.roads) {
        const Junction& a = r.junctions[road.from];
        const Junction& b = r.junctions[road.to];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (const MapPoint& p : road.points) {
            const double away =
                std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
            EXPECT_LE(away, 21) << "way " << road.way;
        }
    }
}

void CheckOneWayPair(const ImportResult& r) {
    const std::set<int64_t> ways = WaysInWorld(r);
    EXPECT_TRUE(ways.contains(104));
    EXPECT_TRUE(ways.contains(105));
    const ReportEntry* oneWay = FindEntry(r, "one-way", 104);
    ASSERT_NE(oneWay, nullptr);
    EXPECT_EQ(oneWay->ways, (std::vector<int64_t>{104, 105}));
    EXPECT_EQ(FindEntry(r, "side-by-side", 0), nullptr);
}

void CheckFootway(const ImportResult& r) {
    CheckCrossroads(r);
    const ReportEntry* ignored = FindEntry(r, "class-ignored", 0);
    ASSERT_NE(ignored, nullptr);
    EXPECT_EQ(ignored->text, "1 way of class footway: not a kept road class");
}

// The box ends 100 m into the east ring: the streets it cuts go back to
// their last crossing, the east street lies outside.
void CheckBoxCut(const ImportResult& r) {
    std::set<std::string> labels(r.labels.begin(), r.labels.end());
    EXPECT_EQ(labels,
              (std::set<std::string>{"n1", "n2", "n5", "n6", "n7", "n8", "n10", "n11", "n12"}));
    const ReportEntry* cut = FindEntry(r, "cut-by-box", 0);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->ways, (std::vector<int64_t>{100, 101, 105}));
    for (int64_t way : {100, 101, 105}) {
        const ReportEntry* pruned = FindEntry(r, "dead-end", way);
        ASSERT_NE(pruned, nullptr) << way;
        EXPECT_NE(pruned->text.find("100 m pruned as a dead end (cut by the box or the file)"),
                  std::string::npos)
            << pruned->text;
    }
    EXPECT_NE(FindEntry(r, "outside-box", 0), nullptr);
}

struct Case {
    const char* name;
    const char* file;
    std::function<void(ImportOptions&)> options;
    std::function<void(const ImportResult&)> check;
};

const Case kCases[] = {
    {"Crossroads", "crossroads.osm", {}, CheckCrossroads},
    {"TJunction", "t_junction.osm", {}, CheckT},
    {"DualCarriageway", "dual_carriageway.osm", {}, CheckDualCarriageway},
    {"Roundabout", "roundabout.osm", {}, CheckRoundabout},
    {"FiveWay", "five_way.osm", {}, CheckFiveWay},
    {"CurvedStreet", "curved_street.osm", {}, CheckCurve},
    {"OneWayPair", "one_way_pair.osm", {}, CheckOneWayPair},
    {"Footway", "footway.osm", {}, CheckFootway},
    {"BoxCut", "box_cut.osm",
     [](ImportOptions& o) {
         o.box = GeoBox{Lon(-300), Lat(-300), Lon(400), Lat(300)};
     },
     CheckBoxCut},
    {"Neighbourhood", "neighbourhood.osm", {}, {}},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.file;
}

class ImportCase : public testing::TestWithParam<Case> {
  protected:
    ImportResult Import() const {
        ImportOptions options;
        if (GetParam().options) {
            GetParam().options(options);
        }
        return ImportOsm(DataFile(GetParam().file), options);
    }
};

TEST_P(ImportCase, ShowsItsChange) {
    if (GetParam().check) {
        GetParam().check(Import());
    }
}

TEST_P(ImportCase, EveryJunctionCanBeDriven) {
    EXPECT_EQ(BrokenRule(Import()), "");
}

TEST_P(ImportCase, TheSameFileGivesTheSameWorld) {
    const ImportResult first = Import();
    const ImportResult second = Import();
    EXPECT_EQ(RoadGraphLines(first), RoadGraphLines(second));
    EXPECT_EQ(SignalsJson(first), SignalsJson(second));
    EXPECT_EQ(ReportJson(first.report), ReportJson(second.report));
}

// One car per 100 m of street besides the first nine: after 10,000 steps the
// world is consistent and fewer than one car in ten has stood still for the
// last 200 steps.
TEST_P(ImportCase, CarsKeepMoving) {
    const ImportResult result = Import();
    const TrafficRun run = RunTraffic(result, result.report.carsPer100Metres, 10000);
    EXPECT_EQ(run.invalid, "");
    EXPECT_GT(run.cars, 0);
    EXPECT_LT(run.stalled * 10, run.cars) << run.stalled << " of " << run.cars << " stalled";
}

INSTANTIATE_TEST_SUITE_P(Files, ImportCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace

} // namespace velmora::osm::test
