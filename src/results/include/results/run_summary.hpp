#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "sim/directions.hpp"
#include "sim/explanation.hpp"
#include "sim/junction_measures.hpp"

namespace velmora {

class CTrafficMonitor;
class CWorld;

// What a run did: the summary of the runner's --stats and --stats-json and of
// the Python module's stats().
struct RunSummary {
    std::string world; // the folder the world was loaded from
    uint32_t seed = 0;
    int64_t steps = 0;
    int64_t cars = 0;
    std::array<int64_t, CarState::Count> byState{};
    int64_t otherStates = 0;
    std::array<int64_t, kReasonCount> byReason{}; // indexed by Reason
    std::array<int64_t, 4> byPhase{};
    int64_t otherPhases = 0;
    int64_t stalledCars = 0;
    int64_t carSteps = 0;
    double seconds = 0; // wall time of the steps alone
    std::size_t bytesPerCar = 0;
    // The junctions' counts over the run, when the monitor measured them.
    std::optional<JunctionCounts> measures;
};

// The summary of `world` after a run of `steps` steps that took `seconds`,
// with what `monitor` followed during the run (numbered as the world numbers
// its steps).
RunSummary Summarize(const CWorld& world, const CTrafficMonitor& monitor, int64_t steps,
                     double seconds);

// The prose of --stats, one fact a line; the seed only when it is not the
// default one, so that the summary of a run without a seed stays as it was,
// and the city's measures only when the junctions were measured.
void WriteSummaryText(std::ostream& out, const RunSummary& summary);

// The summary as one line of JSON without its "\n": {"version":...,
// "world":...,"seed":...,...,"timing":{...}}, the figures that vary from run
// to run (the seconds, the rates, null when no time was measured, and the
// bytes per car) all in "timing". Measured junctions add, before "timing",
// "measures": {"steps":N,"city":{...},"junctions":[{...},...]}, each object
// keyed by the measures' table: queues as means per step, the queue's wait
// as the mean over every queued car in every step, stops and crossings in all.
std::string SummaryJson(const RunSummary& summary);

// The "measures" object of SummaryJson for `counts`, as JSON text.
std::string MeasuresJson(const JunctionCounts& counts);

} // namespace velmora
