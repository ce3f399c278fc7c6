/*
 * Condenses a run into a plain RunSummary and renders that as prose or as JSON. Summarize reads
 * the world and the monitor; the renderers then need only the struct and some fixed names and
 * constants, so they can run later. The prose shows rounded figures, while the JSON keeps the full
 * values. SummaryJson and MeasuresJson build their measures through the same MeasuresObject, so
 * the two cannot drift apart.
 */
#include "results/run_summary.hpp"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "load/number_text.hpp"
#include "results/column_names.hpp"
#include "sim/car_status.hpp"
#include "sim/traffic_monitor.hpp"
#include "sim/world.hpp"
#include "velmora/version.hpp"

namespace velmora {
namespace {

// "0: 4, 1: 0, ..." for the values 0..N-1, then any others as "other: n".
template <std::size_t N>
std::string Histogram(const std::array<int64_t, N>& counts, int64_t other) {
    std::string text;
    for (std::size_t value = 0; value < N; ++value) {
        text +=
            (value == 0 ? "" : ", ") + std::to_string(value) + ": " + std::to_string(counts[value]);
    }
    // Shown only when something fell outside the range: counts {3, 0, 1, 0} with 2 others give "0:
    // 3, 1: 0, 2: 1, 3: 0, other: 2".
    if (other != 0) {
        text += ", other: " + std::to_string(other);
    }
    return text;
}

// "driving 4, car-ahead 0, ...": the counts under the names of `table`.
template <std::size_t N>
std::string NamedCounts(const std::array<StatusEntry, N>& table,
                        const std::array<int64_t, N>& counts, int64_t other = 0) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        // Table and counts are matched by position alone. The shared N makes the compiler reject
        // different lengths, but not a different order.
        text += (i == 0 ? "" : ", ") + std::string(table[i].name) + " " + std::to_string(counts[i]);
    }
    if (other != 0) {
        text += ", other " + std::to_string(other);
    }
    return text;
}

// Counts a value in its own slot, or in `other` when it has none, so no value is lost or written
// out of bounds. With N = 4, the value 3 goes to counts[3], while 4 and -1 go to `other`.
template <std::size_t N> void Tally(std::array<int64_t, N>& counts, int64_t& other, int value) {
    if (value >= 0 && static_cast<std::size_t>(value) < N) {
        ++counts[static_cast<std::size_t>(value)];
    } else {
        ++other;
    }
}

// Two decimals: enough for a mean of cars or of steps in a summary.
std::string FixedText(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Rounds to a whole number, so 10 steps in 4 s (2.5) become 3. The count must not be negative, as
// the result is cast to unsigned. Without a measured time there is a dash instead of a division by
// zero.
std::string PerSecond(int64_t count, double seconds) {
    if (seconds <= 0) {
        return "-";
    }
    return GroupedNumber(static_cast<uint64_t>(std::llround(static_cast<double>(count) / seconds)));
}

// The JSON twin of PerSecond, unrounded: 10 steps in 4 s stay 2.5, and a missing time becomes
// null.
nlohmann::ordered_json Rate(int64_t count, double seconds) {
    if (seconds <= 0) {
        return nullptr;
    }
    return static_cast<double>(count) / seconds;
}

nlohmann::ordered_json MeasuresObject(const MeasureValues& values, int64_t steps) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (int m = 0; m < JunctionMeasure::Count; ++m) {
        const std::string key = KeyOf(kMeasureTable[static_cast<std::size_t>(m)].name);
        const double value = values[static_cast<std::size_t>(m)];
        // A whole measure goes in as an integer, since a double of 12 would be printed as 12.0.
        // The cast truncates, so it relies on IsWholeMeasure being right for this number of steps.
        if (IsWholeMeasure(m, steps)) {
            object[key] = static_cast<int64_t>(value);
        } else {
            object[key] = value;
        }
    }
    return object;
}

nlohmann::ordered_json MeasuresObject(const JunctionCounts& counts) {
    nlohmann::ordered_json json;
    json["steps"] = counts.steps;
    json["city"] = MeasuresObject(CityValues(counts), counts.steps);
    // Assigned as an array at once, so that no junctions give [] and not null.
    nlohmann::ordered_json& junctions = json["junctions"] = nlohmann::ordered_json::array();
    for (std::size_t j = 0; j < counts.Junctions(); ++j) {
        junctions.push_back(MeasuresObject(JunctionValues(counts, j), counts.steps));
    }
    return json;
}

} // namespace

RunSummary Summarize(const CWorld& world, const CTrafficMonitor& monitor, int64_t steps,
                     double seconds) {
    RunSummary summary;
    summary.world = world.m_sourceFolder.string();
    summary.seed = world.Seed();
    summary.steps = steps;
    summary.cars = world.m_cars.size();
    for (const CCar& car : world.m_cars) {
        Tally(summary.byState, summary.otherStates, car.m_state);
        // Unlike states and phases, reasons have no slot for others: ReasonOf must return a value
        // below kReasonCount, as nothing checks the index here.
        ++summary.byReason[static_cast<std::size_t>(ReasonOf(world, car))];
    }
    for (const Junction& junction : world.m_junctions) {
        Tally(summary.byPhase, summary.otherPhases, junction.phase);
    }
    // The world's own step number, not `steps`, because the monitor follows the world's numbering
    // and `steps` is just the length of the run.
    summary.stalledCars = monitor.StalledCars(world.StepNumber());
    summary.carSteps = monitor.CarSteps();
    summary.seconds = seconds;
    summary.bytesPerCar = world.m_cars.BytesPerCar();
    // A null pointer means that the junctions were not measured; the optional then stays empty and
    // both renderers leave the measures out. Otherwise the counts are copied, so the summary does
    // not depend on the monitor living on.
    if (const JunctionCounts* measures = monitor.RunMeasures()) {
        summary.measures = *measures;
    }
    return summary;
}

void WriteSummaryText(std::ostream& out, const RunSummary& summary) {
    out << "steps: " << summary.steps << "\n"
        << "cars: " << summary.cars << "\n"
        << "cars by state: " << NamedCounts(kStateTable, summary.byState, summary.otherStates)
        << "\n"
        << "cars by reason: " << NamedCounts(kReasonTable, summary.byReason) << "\n"
        << "cars that have not moved for the last " << CTrafficMonitor::kStalledSteps
        << " steps: " << summary.stalledCars << "\n"
        << "junctions by phase: " << Histogram(summary.byPhase, summary.otherPhases) << "\n"
        << "speed: " << PerSecond(summary.steps, summary.seconds) << " steps/s, "
        << PerSecond(summary.carSteps, summary.seconds) << " car-steps/s\n"
        << "memory: " << summary.bytesPerCar << " bytes per car\n";
    if (summary.seed != CWorld::kDefaultSeed) {
        out << "seed: " << summary.seed << "\n";
    }
    if (summary.measures) {
        const MeasureValues city = CityValues(*summary.measures);
        out << "junction measures of the city:";
        for (int m = 0; m < JunctionMeasure::Count; ++m) {
            const double value = city[static_cast<std::size_t>(m)];
            // Whole measures print as integers and the rest with two decimals, so 7 stays "7" and
            // 1.5 becomes "1.50".
            out << (m == 0 ? " " : ", ") << kMeasureTable[static_cast<std::size_t>(m)].name << " "
                << (IsWholeMeasure(m, summary.measures->steps)
                        ? std::to_string(static_cast<int64_t>(value))
                        : FixedText(value));
        }
        out << "\n";
    }
}

std::string SummaryJson(const RunSummary& summary) {
    nlohmann::ordered_json json;
    json["version"] = std::string(kVersion);
    json["world"] = summary.world;
    json["seed"] = summary.seed;
    json["steps"] = summary.steps;
    json["cars"] = summary.cars;
    // An ordered_json object keeps its members in a vector, so adding a key to `json` can move
    // them and leave this reference dangling. Fill byState before the next key is added; the same
    // holds for byReason and timing below.
    nlohmann::ordered_json& byState = json["cars_by_state"];
    for (int state = 0; state < CarState::Count; ++state) {
        byState[std::string(StateKey(state))] = summary.byState[static_cast<std::size_t>(state)];
    }
    nlohmann::ordered_json& byReason = json["cars_by_reason"];
    for (int reason = 0; reason < kReasonCount; ++reason) {
        byReason[ReasonKey(static_cast<Reason>(reason))] =
            summary.byReason[static_cast<std::size_t>(reason)];
    }
    json["stalled_cars"] = summary.stalledCars;
    // Becomes a plain array in which the position is the phase: [4, 0, 1, 0] means four junctions
    // in phase 0 and one in phase 2.
    json["junctions_by_phase"] = summary.byPhase;
    json["car_steps"] = summary.carSteps;
    if (summary.measures) {
        json["measures"] = MeasuresObject(*summary.measures);
    }
    // What the machine and the build measure, apart and last: everything
    // before it is the same for the same run, byte for byte.
    nlohmann::ordered_json& timing = json["timing"];
    timing["seconds"] = summary.seconds;
    timing["steps_per_second"] = Rate(summary.steps, summary.seconds);
    timing["car_steps_per_second"] = Rate(summary.carSteps, summary.seconds);
    timing["bytes_per_car"] = summary.bytesPerCar;
    // A folder name need not be UTF-8; its stray bytes must not stop the summary.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Just numbers and fixed keys go in, no folder name, so this dump does without the replacing error
// handler that SummaryJson needs.
std::string MeasuresJson(const JunctionCounts& counts) {
    return MeasuresObject(counts).dump();
}

} // namespace velmora
