/*
 * Tests that parsed junctions form a consistent road graph and throws a FileError at the first
 * breach. One pass covers the coordinates of every junction, a second the used slots of each. For
 * a used slot, CheckLink asks in turn whether the neighbour exists, lies elsewhere, lies in the
 * slot's direction and links back; each test relies on those before it.
 */
#include "load/road_graph_check.hpp"

#include <cstdlib>

#include "load/file_error.hpp"
#include "load/number_text.hpp"
#include "sim/directions.hpp"

namespace velmora {

namespace {

constexpr const char* kHeadingNames[4] = {"North", "East", "South", "West"};

int LineOf(std::size_t junction) {
    return static_cast<int>(junction) + 2;
}

std::string SlotText(int slot) {
    return "slot " + std::to_string(slot) + " (" + kHeadingNames[slot] + ")";
}

void CheckCoordinate(const char* axis, int32_t value, std::size_t junction,
                     const std::string& fileName) {
    // Widened to 64 bits first, because the magnitude of the smallest int32_t does not fit in 32
    // bits. The limit itself is accepted.
    if (std::abs(int64_t{value}) > kCoordinateLimit) {
        throw FileError(fileName, LineOf(junction),
                        std::string(axis) + " " + std::to_string(value) + " is out of range (-" +
                            std::to_string(kCoordinateLimit) + " to " +
                            std::to_string(kCoordinateLimit) + ")");
    }
}

void CheckLink(const std::vector<Junction>& junctions, std::size_t j, int slot,
               const std::string& fileName) {
    const Junction& from = junctions[j];
    const int32_t n = from.next[slot];
    const std::string neighbour = "neighbour " + std::to_string(n);
    // The sign is tested before the cast, which would turn a negative number into a huge index.
    // The caller skips -1, but other negatives such as -2 arrive here.
    if (n < 0 || static_cast<std::size_t>(n) >= junctions.size()) {
        throw FileError(fileName, LineOf(j),
                        neighbour + " does not exist (" + CountOf(junctions.size(), "junction") +
                            ")");
    }
    const Junction& to = junctions[n];
    // Two equal points have no direction between them, so this comes before the heading is
    // computed. It also catches a junction that names itself.
    if (to.x == from.x && to.y == from.y) {
        throw FileError(fileName, LineOf(j),
                        neighbour + " lies at the same point (" + std::to_string(from.x) + ", " +
                            std::to_string(from.y) + ")");
    }
    const int heading = HeadingOfDelta(to.x - from.x, to.y - from.y);
    if (heading != slot) {
        throw FileError(fileName, LineOf(j),
                        neighbour + " in " + SlotText(slot) + " lies " + kHeadingNames[heading] +
                            " of junction " + std::to_string(j));
    }
    // Roads run both ways: if junction 2 lists 5 in slot 1 (East), junction 5 must list 2 in slot
    // 3 (West).
    const int back = OppositeHeading(slot);
    if (to.next[back] != static_cast<int32_t>(j)) {
        throw FileError(fileName, LineOf(j),
                        neighbour + " in " + SlotText(slot) + " does not list junction " +
                            std::to_string(j) + " back in " + SlotText(back));
    }
}

} // namespace

void CheckRoadGraph(const std::vector<Junction>& junctions, const std::string& fileName) {
    // Coordinates first, so that the link checks below compute no difference
    // that could overflow.
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        CheckCoordinate("x", junctions[j].x, j, fileName);
        CheckCoordinate("y", junctions[j].y, j, fileName);
    }
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        for (int slot = 0; slot < 4; ++slot) {
            if (junctions[j].next[slot] != -1) {
                CheckLink(junctions, j, slot, fileName);
            }
        }
    }
}

} // namespace velmora
