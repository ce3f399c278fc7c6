// What the importer reads: the same data as XML and as PBF gives the same
// world, and input it cannot use is refused with the file and the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>

#include "import/importer.hpp"
#include "import/world_texts.hpp"
#include "import_fixture.hpp"
#include "load/file_error.hpp"

namespace velmora::osm::test {

namespace {

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before an import reads it. Empty text still creates a file, of zero bytes.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(ImportInput, PbfGivesTheSameWorldAsXml) {
    const std::filesystem::path pbf = ScratchFolder("pbf") / "neighbourhood.osm.pbf";
    WritePbf(DataFile("neighbourhood.osm"), pbf);
    const ImportResult fromXml = ImportOsm(DataFile("neighbourhood.osm"), {});
    ImportResult fromPbf = ImportOsm(pbf, {});
    EXPECT_EQ(RoadGraphLines(fromPbf), RoadGraphLines(fromXml));
    EXPECT_EQ(SignalsJson(fromPbf), SignalsJson(fromXml));
    EXPECT_EQ(fromPbf.report.source, "neighbourhood.osm.pbf");
    // The source name is the one difference expected between the two reports. With it made equal,
    // the rest can be compared as a single text.
    fromPbf.report.source = fromXml.report.source;
    EXPECT_EQ(ReportJson(fromPbf.report), ReportJson(fromXml.report));
    EXPECT_EQ(fromPbf.features.buildings.size(), fromXml.features.buildings.size());
}

// Buildings and ground areas come on the same map as the junctions, from
// closed ways and from multipolygon relations.
TEST(ImportInput, MapFeaturesLieOnTheMap) {
    const ImportResult r = ImportOsm(DataFile("map_features.osm"), {});
    ASSERT_EQ(r.features.buildings.size(), 2u);
    EXPECT_EQ(r.features.buildings[0].heightMetres, 12.5);
    // A building can have a height without a level count: 12.5 m goes with 0 levels here.
    EXPECT_EQ(r.features.buildings[0].levels, 0);
    EXPECT_EQ(r.features.buildings[1].heightMetres, 12);
    EXPECT_EQ(r.features.buildings[1].levels, 4);
    // Counts the rings of each area, grouped by kind, so the order in which different kinds arrive
    // does not matter. The wood's {2} means one area with two rings; two areas of one ring would
    // give {1, 1}.
    std::map<GroundKind, std::vector<std::size_t>> rings;
    for (const GroundArea& area : r.features.grounds) {
        rings[area.kind].push_back(area.rings.size());
    }
    EXPECT_EQ(rings,
              (std::map<GroundKind, std::vector<std::size_t>>{
                  {GroundKind::Park, {1}}, {GroundKind::Wood, {2}}, {GroundKind::Field, {1}}}));
    EXPECT_EQ(r.report.buildings, 2);
    EXPECT_EQ(r.report.groundAreas, 3);
    // The first building stands north-east of the crossing: up and right.
    const Junction& centre = r.junctions[JunctionLabelled(r, "n9")];
    for (const MapPoint& p : r.features.buildings[0].rings.front().points) {
        EXPECT_GT(p.x, centre.x);
        // Map y grows downwards, so a point north of the crossing has the smaller y.
        EXPECT_LT(p.y, centre.y);
        EXPECT_LT(p.x, r.mapWidth);
        EXPECT_GT(p.y, 0);
    }
}

// `contents` and `data` together decide what the import finds. Null contents in the scratch folder
// leave no file at all, as in Missing, while an empty text leaves an empty file, as in Empty. Rows
// with `data` set keep contents null, since a text there would be written over the shared data
// file.
struct BadInput {
    const char* name;
    const char* file;     // in the scratch folder, or in the data folder when `data`
    const char* contents; // written first unless null
    bool data;
    // Looked for inside the error's reason, so a row can stop where the wording depends on the
    // reader, as NotXml does after the colon.
    const char* reason;
};

// OnlyDeadEnds has a single street between nodes 1 and 2. Both of its ends are dead ends, so
// pruning leaves nothing, although the file is readable and its street is of a kept class.
const BadInput kBadInputs[] = {
    {"Missing", "missing.osm", nullptr, false, "No such file or directory"},
    {"Empty", "empty.osm", "", false, "the file is empty"},
    {"NotXml", "words.osm", "these are words, not OpenStreetMap data\n", false,
     "not readable as OpenStreetMap data: "},
    {"NotPbf", "words.osm.pbf", "these are words, not OpenStreetMap data\n", false,
     "not readable as OpenStreetMap data: "},
    {"UnknownName", "streets.txt", "<osm version=\"0.6\"/>\n", false,
     "not an OpenStreetMap file name: expected .osm, .osm.bz2, .osm.gz or .osm.pbf"},
    {"NoStreets", "no_streets.osm", nullptr, true,
     "no streets of the classes kept (motorway, motorway_link, trunk, trunk_link, primary, "
     "primary_link, secondary, secondary_link, tertiary, tertiary_link, unclassified, "
     "residential, living_street) among its 2 ways"},
    {"OnlyDeadEnds", "one_street.osm",
     "<osm version=\"0.6\">\n"
     "  <node id=\"1\" lat=\"52.0\" lon=\"13.0\"/>\n"
     "  <node id=\"2\" lat=\"52.001\" lon=\"13.0\"/>\n"
     "  <way id=\"9\"><nd ref=\"1\"/><nd ref=\"2\"/><tag k=\"highway\" v=\"residential\"/></way>\n"
     "</osm>\n",
     false,
     "no street network is left once dead ends are pruned: the streets kept form no loop that "
     "a car could drive round"},
};

void PrintTo(const BadInput& bad, std::ostream* out) {
    *out << bad.file;
}

class ImportBadInput : public testing::TestWithParam<BadInput> {};

TEST_P(ImportBadInput, IsRefusedNamingTheFile) {
    const BadInput& bad = GetParam();
    const std::filesystem::path file =
        bad.data ? DataFile(bad.file) : ScratchFolder(bad.name) / bad.file;
    if (bad.contents != nullptr) {
        WriteFile(file, bad.contents);
    }
    try {
        ImportOsm(file, {});
        // Reached when the import did not throw. An exception of another type passes the handler
        // below and fails the test too.
        FAIL() << "imported " << file;
    } catch (const FileError& error) {
        EXPECT_EQ(error.File(), file.string());
        EXPECT_NE(error.Reason().find(bad.reason), std::string::npos) << error.Reason();
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ImportBadInput, testing::ValuesIn(kBadInputs),
                         [](const testing::TestParamInfo<BadInput>& info) {
                             return info.param.name;
                         });

TEST(ImportInput, AFolderIsNoFile) {
    // The folder's name ends in .osm, so the check of file name endings cannot be what refuses it.
    const std::filesystem::path folder = ScratchFolder("folder.osm");
    try {
        ImportOsm(folder, {});
        FAIL();
    } catch (const FileError& error) {
        EXPECT_NE(error.Reason().find("a folder"), std::string::npos) << error.Reason();
    }
}

TEST(ImportInput, ABoxWithoutStreetsSaysSo) {
    ImportOptions options;
    // The order is west, south, east, north. This box starts a full degree east and north of 13,
    // 52, far from the streets in the file.
    options.box = GeoBox{14, 53, 14.01, 53.01};
    try {
        ImportOsm(DataFile("crossroads.osm"), options);
        FAIL();
    } catch (const FileError& error) {
        EXPECT_NE(error.Reason().find("inside the box among its 6 ways"), std::string::npos)
            << error.Reason();
    }
}

TEST(ImportInput, OptionsOutOfRangeAreRefused) {
    ImportOptions scale;
    // A scale of 0 would draw the whole map together into one point.
    scale.pixelsPerMetre = 0;
    EXPECT_THROW(ImportOsm(DataFile("crossroads.osm"), scale), std::invalid_argument);
    ImportOptions box;
    // The west edge, 13.1, lies east of the east edge, 13.0. Faults in the options raise
    // invalid_argument rather than FileError, since no file is to blame.
    box.box = GeoBox{13.1, 52, 13.0, 52.1};
    EXPECT_THROW(ImportOsm(DataFile("crossroads.osm"), box), std::invalid_argument);
}

TEST(ImportInput, ProgressRisesToTheEndAndCanCancel) {
    double last = 0;
    ImportOsm(DataFile("crossroads.osm"), {}, [&](const ImportProgress& progress) {
        // Equal fractions may follow each other, but a fall fails the test.
        EXPECT_GE(progress.fraction, last);
        last = progress.fraction;
        return true;
    });
    EXPECT_EQ(last, 1);
    // Returning false from the callback cancels the import, which the caller sees as an
    // ImportCancelled exception and not as a result.
    EXPECT_THROW(
        ImportOsm(DataFile("crossroads.osm"), {}, [](const ImportProgress&) { return false; }),
        ImportCancelled);
}

} // namespace

} // namespace velmora::osm::test
