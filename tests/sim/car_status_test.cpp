#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "sim/car_status.hpp"

namespace velmora {
namespace {

std::string Hex(uint32_t colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", colour & 0xFFFFFFu);
    return text;
}

// The README's row of `entry` as the table writes it.
template <typename Entry> std::string Row(std::size_t index, const Entry& entry) {
    return "| " + std::to_string(index) + " | `" + std::string(entry.name) + "` | " +
           std::string(entry.sentence) + " | `" + Hex(entry.colour) + "` |";
}

// The README shows the states, reasons and measures as the program names and colours
// them, so it cannot drift from the table behind the window and the outputs.
TEST(CarStatus, TheReadmeShowsTheTable) {
    std::ifstream file(VELMORA_SOURCE_DIR "/README.md");
    std::stringstream text;
    text << file.rdbuf();
    const std::string readme = text.str();
    ASSERT_FALSE(readme.empty());
    for (std::size_t i = 0; i < kStateTable.size(); ++i) {
        EXPECT_NE(readme.find(Row(i, kStateTable[i])), std::string::npos) << Row(i, kStateTable[i]);
    }
    for (std::size_t i = 0; i < kReasonTable.size(); ++i) {
        EXPECT_NE(readme.find(Row(i, kReasonTable[i])), std::string::npos)
            << Row(i, kReasonTable[i]);
    }
    for (std::size_t i = 0; i < kMeasureTable.size(); ++i) {
        EXPECT_NE(readme.find(Row(i, kMeasureTable[i])), std::string::npos)
            << Row(i, kMeasureTable[i]);
    }
}

TEST(CarStatus, NamesAreValuesAndKeysAreTheirUnderscoredForm) {
    EXPECT_EQ(std::string(ReasonName(Reason::kRedLight)), "red-light");
    EXPECT_EQ(KeyOf(ReasonEntry(Reason::kRedLight).name), "red_light");
    EXPECT_EQ(KeyOf(kStateTable[CarState::AtStopLine].name), "at_stop_line");
    EXPECT_EQ(StateEntry(CarState::Count), nullptr);
    EXPECT_EQ(StateEntry(-1), nullptr);
    // The state where a car waits at a red light wears the red light's colour.
    EXPECT_EQ(kStateTable[CarState::AtStopLine].colour, ReasonEntry(Reason::kRedLight).colour);
}

} // namespace
} // namespace velmora
