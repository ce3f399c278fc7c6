/*
 * Writes a traffic time series as comma-separated text, appended to a string the caller owns.
 * AppendSeriesHeader names the columns and AppendSeriesRow fills them for one sample; no column
 * count is passed between them, so both must walk the same groups in the same order. The optional
 * measure columns match if the header is given the junction count that the rows' JunctionCounts
 * report.
 */
#include "results/series.hpp"

#include <charconv>

#include "results/column_names.hpp"
#include "sim/car_status.hpp"

namespace velmora {
namespace {

void AppendNumber(std::string& out, int64_t value) {
    // The longest int64_t, the minimum with its sign, takes 20 characters, so the conversion
    // always fits.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// Three decimals: a mean of whole steps needs no more to be compared.
void AppendDecimal(std::string& out, double value) {
    char digits[40];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
    out.append(digits, result.ptr);
}

void AppendMeasureNames(std::string& out, const std::string& prefix) {
    // The comma comes before each name, so callers add no separator of their own. Names follow the
    // order of kMeasureTable, which must agree with the measure numbers that AppendMeasureValues
    // counts through.
    for (const StatusEntry& measure : kMeasureTable) {
        out += ',';
        out += prefix;
        out += KeyOf(measure.name);
    }
}

void AppendMeasureValues(std::string& out, const MeasureValues& values, int64_t steps) {
    for (int m = 0; m < JunctionMeasure::Count; ++m) {
        out += ',';
        const double value = values[static_cast<std::size_t>(m)];
        // Whole measures are written without decimals, others with three: 7 becomes "7" in the
        // first case and "7.000" in the second.
        if (IsWholeMeasure(m, steps)) {
            AppendNumber(out, static_cast<int64_t>(value));
        } else {
            AppendDecimal(out, value);
        }
    }
}

} // namespace

void AppendSeriesHeader(std::string& out, std::optional<std::size_t> measuredJunctions) {
    out += "step,cars";
    for (int state = 0; state < CarState::Count; ++state) {
        out += ",state_";
        out += StateKey(state);
    }
    for (int reason = 0; reason < kReasonCount; ++reason) {
        out += ",reason_" + ReasonKey(static_cast<Reason>(reason));
    }
    out += ",mean_wait,longest_wait,crossings";
    // An empty optional leaves the measure columns out, while a count of 0 still writes the city
    // group. With 2 junctions the groups are city_, j0_ and j1_.
    if (measuredJunctions) {
        AppendMeasureNames(out, "city_");
        for (std::size_t j = 0; j < *measuredJunctions; ++j) {
            AppendMeasureNames(out, "j" + std::to_string(j) + "_");
        }
    }
    out += '\n';
}

void AppendSeriesRow(std::string& out, const TrafficSample& sample,
                     const JunctionCounts* measures) {
    AppendNumber(out, sample.step);
    out += ',';
    AppendNumber(out, sample.cars);
    for (int64_t count : sample.byState) {
        out += ',';
        AppendNumber(out, count);
    }
    for (int64_t count : sample.byReason) {
        out += ',';
        AppendNumber(out, count);
    }
    out += ',';
    AppendDecimal(out, sample.meanWait);
    out += ',';
    AppendNumber(out, sample.longestWait);
    out += ',';
    AppendNumber(out, sample.crossings);
    if (measures != nullptr) {
        AppendMeasureValues(out, CityValues(*measures), measures->steps);
        for (std::size_t j = 0; j < measures->Junctions(); ++j) {
            AppendMeasureValues(out, JunctionValues(*measures, j), measures->steps);
        }
    }
    out += '\n';
}

} // namespace velmora
