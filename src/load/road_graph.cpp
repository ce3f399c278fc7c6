/*
 * Turns the text of a road graph into junctions: a count on the first line, then one junction per
 * line, its fields parted by spaces. ParseRoadGraph walks the lines and hands each to
 * ParseJunctionLine, which moves one cursor along the line and reports how many fields it met.
 * Only ParseRoadGraph refuses a short line, and links and coordinates pass through unchecked.
 */
#include "load/road_graph.hpp"

#include <cstddef>

#include "load/file_error.hpp"
#include "load/line_reader.hpp"
#include "load/number_text.hpp"

namespace velmora {

namespace {

constexpr char kSpace = ' ';
constexpr char kNoNeighbour = '#';

// Moves the cursor to the start of the next field: onto the next space unless
// it already stands on one, then one past it. False when no space is left.
bool StepToNextField(std::string_view line, std::size_t& cursor) {
    if (cursor >= line.size()) {
        return false;
    }
    if (line[cursor] != kSpace) {
        cursor = line.find(kSpace, cursor);
        if (cursor == std::string_view::npos) {
            return false;
        }
    }
    ++cursor;
    return true;
}

int32_t ReadNeighbour(std::string_view line, std::size_t cursor) {
    // After a trailing space the cursor equals the line's length, so the bound is tested before
    // the character is read.
    if (cursor < line.size() && line[cursor] == kNoNeighbour) {
        return -1;
    }
    return ReadDecimal(line, cursor);
}

} // namespace

JunctionLine ParseJunctionLine(std::string_view line) {
    JunctionLine parsed;
    if (line.empty()) {
        return parsed;
    }
    // The first field is counted but its text is never read; a junction's number is its position
    // in the list. "7 10 20 # 3 # #" gives 7 fields, x 10, y 20 and next {-1, 3, -1, -1}.
    parsed.fields = 1;
    std::size_t cursor = 0;
    int32_t* const numbers[] = {&parsed.junction.x,       &parsed.junction.y,
                                &parsed.junction.next[0], &parsed.junction.next[1],
                                &parsed.junction.next[2], &parsed.junction.next[3]};
    for (int field = 0; field < 6; ++field) {
        if (!StepToNextField(line, cursor)) {
            break;
        }
        ++parsed.fields;
        *numbers[field] = field < 2 ? ReadDecimal(line, cursor) : ReadNeighbour(line, cursor);
    }
    parsed.junction.kind = DeriveJunctionKind(parsed.junction.next);
    return parsed;
}

std::vector<Junction> ParseRoadGraph(std::string_view text, const std::string& fileName) {
    CLineReader lines(text);
    // A count of zero or less skips the loop and gives an empty graph.
    const int32_t count = ReadDecimal(lines.Next());
    std::vector<Junction> junctions;
    // No reserve(count): the count is only a claim until the lines are there.
    for (int32_t i = 0; i < count; ++i) {
        if (lines.AtEnd()) {
            // The missing line is the one after the last line read, hence the + 1.
            throw FileError(fileName, lines.LineNumber() + 1,
                            "file ends after " + std::to_string(i) + " of " +
                                CountOf(static_cast<uint64_t>(count), "junction line"));
        }
        const JunctionLine parsed = ParseJunctionLine(lines.Next());
        if (parsed.fields < JunctionLine::kFields) {
            throw FileError(fileName, lines.LineNumber(),
                            "expected 7 fields, found " + std::to_string(parsed.fields));
        }
        junctions.push_back(parsed.junction);
    }
    return junctions;
}

} // namespace velmora
