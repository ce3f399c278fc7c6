#pragma once

#include <pybind11/pybind11.h>

namespace velmora {

// velmora.import_osm(path, out, **options): a world folder from an
// OpenStreetMap file, as velmora-import writes it; returns the report.
void AddImportOsm(pybind11::module_& module);

} // namespace velmora
