/*
 * Offers the street import to Python as one function that turns its arguments into import options,
 * runs the import and returns the report as a dict. The options are checked first, the import then
 * runs without the interpreter lock, and the lock is held again before the report becomes Python
 * objects.
 */
#include "import_osm.hpp"

#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <array>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "import/import_options.hpp"
#include "import/import_report.hpp"
#include "import_world/world_folder.hpp"

namespace py = pybind11;

namespace velmora {

namespace {

py::dict ImportOsm(const std::filesystem::path& path, const std::filesystem::path& out,
                   const std::optional<std::array<double, 4>>& bbox,
                   const std::optional<std::vector<std::string>>& roadClasses, double scale,
                   double merge, uint64_t seed) {
    osm::ImportOptions options;
    if (bbox) {
        // The numbers are passed by position, so GeoBox must keep the order west, south, east,
        // north.
        options.box = osm::GeoBox{(*bbox)[0], (*bbox)[1], (*bbox)[2], (*bbox)[3]};
    }
    if (roadClasses) {
        // An empty list is not None: it replaces the default classes with none at all.
        options.roadClasses = *roadClasses;
    }
    options.pixelsPerMetre = scale;
    options.mergeMetres = merge;
    options.sceneSeed = seed;
    if (const std::string fault = osm::CheckOptions(options); !fault.empty()) {
        throw py::value_error("cannot import " + path.string() + ": " + fault);
    }
    std::string report;
    {
        // Nothing in this block may touch a Python object; the arguments are already C++ values.
        // If the import throws, leaving the block takes the lock back before pybind11 translates
        // the exception. The report is declared outside so that it outlives the block.
        py::gil_scoped_release release;
        report = osm::ReportJson(osm::ImportWorld(path, options, out));
    }
    return py::module_::import("json").attr("loads")(report);
}

} // namespace

void AddImportOsm(py::module_& module) {
    module.def("import_osm", &ImportOsm, py::arg("path"), py::arg("out"), py::kw_only(),
               py::arg("bbox") = py::none(), py::arg("road_classes") = py::none(),
               py::arg("scale") = osm::kDefaultPixelsPerMetre,
               py::arg("merge") = osm::kDefaultMergeMetres, py::arg("seed") = 1,
               R"(Make a world folder `out` of the streets in the OpenStreetMap file `path`
(.osm, .osm.bz2, .osm.gz or .osm.pbf), as velmora-import does, and return
the import's report (the dict that ImportReport.json holds).

bbox: (west, south, east, north) in degrees; streets outside are cut off.
road_classes: the highway=* classes to keep (default: motorway down to
    residential, unclassified and living streets).
scale: map pixels per metre (5: a car's 40-pixel gap is 8 m).
merge: nodes of one crossing within this many metres become one junction.
seed: varies the scenery.
Raises FileError naming the file when it cannot be read or holds no street
network, ValueError for options out of range. A failed import leaves `out`
as it was.)");
}

} // namespace velmora
