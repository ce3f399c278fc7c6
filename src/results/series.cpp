/*
 * Appends traffic samples to a string as comma-separated text, a header line first and then one
 * line for each sample. The header and the rows set out their columns separately, so a column
 * added, moved or dropped in one must change in the other, or the values end up under the wrong
 * names.
 */
#include "results/series.hpp"

#include <charconv>

#include "results/column_names.hpp"

namespace velmora {
namespace {

void AppendNumber(std::string& out, int64_t value) {
    // An int64_t takes at most 20 characters with its sign, so to_chars cannot run out of room and
    // its error code needs no look.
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

} // namespace

void AppendSeriesHeader(std::string& out) {
    out += "step,cars";
    for (int state = 0; state < CarState::Count; ++state) {
        out += ",state_";
        out += StateKey(state);
    }
    for (int reason = 0; reason < kReasonCount; ++reason) {
        out += ",reason_" + ReasonKey(static_cast<Reason>(reason));
    }
    out += ",mean_wait,longest_wait,crossings\n";
}

void AppendSeriesRow(std::string& out, const TrafficSample& sample) {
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
    out += '\n';
}

} // namespace velmora
