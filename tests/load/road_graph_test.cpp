/*
 * Pins down how road graph text is read, from single numbers up to whole files. ParseJunctionLine
 * splits one line into a label, x, y and four neighbour slots and reports how many fields it
 * found. ParseRoadGraph reads the count on the first line, then that many junction lines, and
 * throws a FileError with a line number where one is absent or short. The oddities of the format,
 * such as double spaces and trailing words, are fixed here as expected results.
 */
#include <gtest/gtest.h>

#include <climits>

#include "load/file_error.hpp"
#include "load/number_text.hpp"
#include "load/road_graph.hpp"

namespace velmora {

namespace {

using Slots = std::array<int32_t, 4>;

// One line and what must be stored for it. In `next`, -1 stands for a slot without a neighbour.
struct LineCase {
    const char* line;
    int x;
    int y;
    Slots next;
};

// Lines of the documented format, each with what it stores.
const LineCase kLineCases[] = {
    {"0 320 96 4 1 7 #", 320, 96, {4, 1, 7, -1}},
    {"1 384 128 5 2 6 0", 384, 128, {5, 2, 6, 0}},
    {"a 1 2 # #7 -1 3", 1, 2, {-1, -1, -1, 3}},
    {"a 1 2 12ab 3x 4 5", 1, 2, {12, 3, 4, 5}},
    {"a 1 2 3 4 5 6 and some words after", 1, 2, {3, 4, 5, 6}},
    {"long-label-without-spaces 1 2 3 4 5 6", 1, 2, {3, 4, 5, 6}},
    // A leading space is an empty label: x is the text right after it.
    {" 320 96 4 1 7 #", 320, 96, {4, 1, 7, -1}},
    // Two spaces: y is still read, but every later field is taken one late.
    {"0 320  96 4 1 7 #", 320, 96, {96, 4, 1, 7}},
    // A "#" right after two spaces is read as a number, 0.
    {"0 320 96  # 1 7 2", 320, 96, {0, -1, 1, 7}},
    // The seventh field may be empty when a space ends the line.
    {"0 320 96 4 1 7 ", 320, 96, {4, 1, 7, 0}},
    {"0 -5 +7 -2 +3 0 2147483648", -5, 7, {-2, 3, 0, INT_MAX}},
};

// All these lines count as seven fields, however odd they look. A field that starts with "#" gives
// -1 whatever follows, as "#7" does, and a number too large for an int is held at INT_MAX.
TEST(ParseJunctionLine, StoresTheFieldsAsTheCursorFindsThem) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.line);
        const JunctionLine parsed = ParseJunctionLine(c.line);
        EXPECT_EQ(parsed.fields, 7);
        EXPECT_EQ(parsed.junction.x, c.x);
        EXPECT_EQ(parsed.junction.y, c.y);
        EXPECT_EQ(parsed.junction.next, c.next);
        // The line has no field for these two, so they have to start at zero.
        EXPECT_EQ(parsed.junction.phase, 0);
        EXPECT_EQ(parsed.junction.straightCount, (Slots{0, 0, 0, 0}));
    }
}

// Each space starts a new field, even an empty one. That is why a single space counts as two
// fields, and the double space in the last row makes six out of five visible ones.
TEST(ParseJunctionLine, CountsTheFieldsOfShortLines) {
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"label", 1},
        {" ", 2},
        {"0 320", 2},
        {"0 320 96 4", 4},
        {"0 320 96 4 1 7", 6},
        {"0 320  96 4 1", 6},
    };
    for (const auto& [line, fields] : cases) {
        EXPECT_EQ(ParseJunctionLine(line).fields, fields) << '"' << line << '"';
    }
}

// One empty slot decides the kind: slot 0 gives 3, slot 1 gives 4, slot 2 gives 1 and slot 3 gives
// 2. With no slot empty the kind is 0, with two or four it is -1.
TEST(ParseJunctionLine, DerivesTheKindFromTheEmptySlots) {
    const std::pair<Slots, int> cases[] = {
        {{4, 1, 7, 2}, 0},      {{4, 1, 7, -1}, 2}, {{-1, 1, 7, 4}, 3},
        {{4, -1, 7, 2}, 4},     {{4, 1, -1, 2}, 1}, {{4, -1, -1, 2}, -1},
        {{-1, -1, -1, -1}, -1}, {{-5, 1, 7, 2}, 0}, // only -1 means "no neighbour"
    };
    for (const auto& [next, kind] : cases) {
        // An empty slot is written here as the number -1, which is read the same as "#".
        std::string line = "j 0 0";
        for (int32_t n : next) {
            line += " " + std::to_string(n);
        }
        EXPECT_EQ(ParseJunctionLine(line).junction.kind, kind) << line;
    }
}

// The count is the number that the first line starts with, so the word after it does no harm. The
// x values are unsorted to show that file order is kept.
TEST(ParseRoadGraph, ReadsTheCountedLinesInOrder) {
    const std::vector<Junction> junctions =
        ParseRoadGraph("3 junctions\nz 30 1 # # # #\na 10 2 # # # #\nm 20 3 # # # #\n"
                       "this line is never read",
                       "Roads.txt");
    ASSERT_EQ(junctions.size(), 3u);
    EXPECT_EQ(junctions[0].x, 30);
    EXPECT_EQ(junctions[1].x, 10);
    EXPECT_EQ(junctions[2].x, 20);
}

TEST(ParseRoadGraph, TreatsCarriageReturnsAndAMissingLastLineFeedAsPlainLines) {
    const std::vector<Junction> lf = ParseRoadGraph("2\na 1 2 # 1 # #\nb 3 4 # # # 0\n", "R");
    const std::vector<Junction> crlf = ParseRoadGraph("2\r\na 1 2 # 1 # #\r\nb 3 4 # # # 0", "R");
    ASSERT_EQ(crlf.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(crlf[i].x, lf[i].x);
        EXPECT_EQ(crlf[i].next, lf[i].next);
    }
    // The last field of a line without a line feed is still read: 0 is a neighbour, -1 would be
    // none.
    EXPECT_EQ(crlf[1].next[3], 0);
}

// A first line that does not start with a number counts as 0, and so does an empty one. What
// follows is then not looked at.
TEST(ParseRoadGraph, GivesAnEmptyTableForACountOfZeroOrLess) {
    for (const char* text : {"0\nnot a junction", "-4\n", "nine\na 1 2 # # # #", "", "\n"}) {
        EXPECT_TRUE(ParseRoadGraph(text, "Roads.txt").empty()) << text;
    }
}

TEST(ParseRoadGraph, RejectsMissingAndShortJunctionLines) {
    const std::pair<const char*, const char*> cases[] = {
        {"3\na 1 2 # # # #\nb 1 2 # # # #\n",
         "Roads.txt: line 4: file ends after 2 of 3 junction lines"},
        {"1\n", "Roads.txt: line 2: file ends after 0 of 1 junction line"},
        {"2000000000\na 1 2 # # # #",
         "Roads.txt: line 3: file ends after 1 of 2000000000 junction lines"},
        {"9\na 1 2 # # # #\n0 320 96 4\n", "Roads.txt: line 3: expected 7 fields, found 4"},
        {"2\n\na 1 2 # # # #\n", "Roads.txt: line 2: expected 7 fields, found 0"},
        {"1\r\n0 320  96 4 1\r\n", "Roads.txt: line 2: expected 7 fields, found 6"},
    };
    for (const auto& [text, message] : cases) {
        try {
            ParseRoadGraph(text, "Roads.txt");
            ADD_FAILURE() << "accepted " << text;
        } catch (const FileError& error) {
            EXPECT_STREQ(error.what(), message);
            EXPECT_EQ(error.File(), "Roads.txt");
        }
    }
}

// Blanks and one sign may come first, reading stops at the first character that is no digit, and
// no digits at all give 0. Values out of range stop at the nearest limit.
TEST(ReadDecimal, ReadsAsTheCLibraryDoesWithoutOverflow) {
    const std::pair<const char*, int32_t> cases[] = {
        {"12ab", 12},
        {" \t-7 8", -7},
        {"+5", 5},
        {"abc", 0},
        {"-", 0},
        {"", 0},
        {"2147483647", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ReadDecimal(text), value) << text;
    }
}

TEST(GroupedNumber, PutsACommaBetweenGroupsOfThree) {
    EXPECT_EQ(GroupedNumber(0), "0");
    EXPECT_EQ(GroupedNumber(999), "999");
    EXPECT_EQ(GroupedNumber(1024), "1,024");
    EXPECT_EQ(GroupedNumber(30000), "30,000");
    // The last two values are the largest that 32 and 64 bits can hold, so neither may be narrowed
    // on the way.
    EXPECT_EQ(GroupedNumber(4294967295), "4,294,967,295");
    EXPECT_EQ(GroupedNumber(18446744073709551615u), "18,446,744,073,709,551,615");
}

} // namespace

} // namespace velmora
