#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/junction.hpp"

namespace velmora {

// One junction line taken apart: the junction with its kind derived, and how
// many of the seven fields the line holds (the label counts as one).
struct JunctionLine {
    static constexpr int kFields = 7;

    Junction junction;
    int fields = 0;
};

// Reads "label x y n0 n1 n2 n3" with a cursor that steps over exactly one
// space per field. A neighbour field starting with "#" stores -1. The quirks of
// the stepping are kept on purpose, since world files rely on them: a line
// that begins with a space has an empty label, and two spaces in a row make
// every later field be taken one place late.
JunctionLine ParseJunctionLine(std::string_view line);

// The junction table of a road-graph file: a count line, then that many
// junction lines; anything after them is never read. A count of 0 or less
// (or no number) gives an empty table. Missing or short junction lines raise
// a FileError naming `fileName` and the line. The graph itself is not checked
// here: see CheckRoadGraph.
std::vector<Junction> ParseRoadGraph(std::string_view text, const std::string& fileName);

} // namespace velmora
