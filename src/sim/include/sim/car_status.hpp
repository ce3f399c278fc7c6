#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/directions.hpp"
#include "sim/explanation.hpp"
#include "sim/names.hpp"

namespace velmora {

// How every part of the program names and colours what a car does (its
// automaton state) and why (its reason): the one table behind the inspector,
// the map's marks and legends, the charts, the summaries and the Python
// module, so that a colour or a word means the same thing everywhere.
struct StatusEntry {
    // The name as a value ("car-ahead"); as a CSV column or a JSON key the
    // hyphens become underscores (KeyOf).
    std::string_view name;
    // A few words for a legend.
    std::string_view label;
    // A sentence for people.
    std::string_view sentence;
    // 0xAARRGGBB.
    uint32_t colour;
};

// By automaton state. Label and sentence are the state's words in the cars'
// English log; the colours agree with the reasons below: green drives, orange
// waits behind a car, light blue drives up to a junction, red stands at the
// stop line, blue crosses.
constexpr StatusEntry StateRow(std::string_view name, int state, uint32_t colour) {
    const char* words = kStateNamesEnglish[state].description;
    return {name, words, words, colour};
}

inline constexpr std::array<StatusEntry, CarState::Count> kStateTable = {{
    StateRow("driving", 0, 0xFF2F9E44),
    StateRow("waiting-behind-car", 1, 0xFFF58700),
    StateRow("approaching", 2, 0xFF74C0FC),
    StateRow("waiting-before-junction", 3, 0xFFB35A00),
    StateRow("at-stop-line", 4, 0xFFE03131),
    StateRow("turning-left", 5, 0xFF1C4FD6),
    StateRow("turning-right", 6, 0xFF4C8DF5),
    StateRow("crossing-straight", 7, 0xFF0B2E8A),
}};

// By Reason; the last entry is for a car in no known state.
inline constexpr std::array<StatusEntry, kReasonCount> kReasonTable = {{
    {"driving", "Driving", "Driving: nothing in its way", 0xFF2F9E44},
    {"car-ahead", "Waiting behind a car", "Waiting behind a car", 0xFFF58700},
    {"approaching", "Driving up to the junction", "Driving up to the junction", 0xFF74C0FC},
    {"dead-end", "At a dead end", "At a dead end: the road ends, so it turns back", 0xFF343A40},
    {"red-light", "Red light", "Waiting for a green light", 0xFFE03131},
    {"yielding", "Giving way", "Giving way to traffic coming the other way", 0xFFBE4BDB},
    {"ready", "Ready to go", "Ready to go: the light is green and the way is clear", 0xFFFCC419},
    {"turning", "Crossing the junction", "Crossing the junction", 0xFF1C4FD6},
    {"unknown", "Unknown state", "In a state the automaton does not know", 0xFFADB5BD},
}};

// The measures of each junction and of the whole city, in the order every
// output gives them (JunctionMeasure:: numbers them): a car counts at the junction
// its road leads to. The colours tell the four arms apart in plots.
namespace JunctionMeasure {
constexpr int Queue = 0;
constexpr int QueueNorthbound = 1; // then eastbound, southbound, westbound: by heading
constexpr int QueueWait = 5;
constexpr int Stops = 6;
constexpr int Crossings = 7;
constexpr int Count = 8;
} // namespace JunctionMeasure

inline constexpr std::array<StatusEntry, JunctionMeasure::Count> kMeasureTable = {{
    {"queue", "Queue",
     "Cars queued for the junction: behind a car, driving up, waiting or at the stop line",
     0xFF343A40},
    {"queue-northbound", "Queue northbound", "Queued cars arriving northbound", 0xFF2F9E44},
    {"queue-eastbound", "Queue eastbound", "Queued cars arriving eastbound", 0xFF1C4FD6},
    {"queue-southbound", "Queue southbound", "Queued cars arriving southbound", 0xFFF58700},
    {"queue-westbound", "Queue westbound", "Queued cars arriving westbound", 0xFFBE4BDB},
    {"queue-wait", "Mean wait", "Steps a queued car has stood still so far, on average",
     0xFFE03131},
    {"stops", "Stops", "Cars that stood still after moving", 0xFFB35A00},
    {"crossings", "Crossings", "Cars that passed through the junction", 0xFF74C0FC},
}};

// The entry of state `state`; nullptr for a state outside the automaton's.
inline const StatusEntry* StateEntry(int state) {
    return state >= 0 && state < CarState::Count ? &kStateTable[static_cast<std::size_t>(state)]
                                                 : nullptr;
}

inline const StatusEntry& ReasonEntry(Reason reason) {
    return kReasonTable[static_cast<std::size_t>(reason)];
}

// A name as a CSV column or JSON key: "car-ahead" becomes "car_ahead".
std::string KeyOf(std::string_view name);

} // namespace velmora
