/*
 * Turns option text into checked numbers and builds ready-made rows for the option table. Text
 * that does not parse, or a whole number outside its range, ends in a UsageError that names the
 * option and quotes the text. The row builders put their limits and defaults into the help from
 * the same constants that the code uses, so the two cannot drift apart.
 */
#include "cmdline/option_rows.hpp"

#include <charconv>
#include <cmath>

#include "load/printable_text.hpp"
#include "sim/spawner.hpp"
#include "sim/world.hpp"

namespace velmora {

int64_t ParseWholeNumber(std::string_view option, std::string_view text, int64_t min, int64_t max) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end is compared as well: "12x"
    // parses as 12 but is refused. Empty text and numbers too large for int64_t come back as an
    // error.
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        throw UsageError(std::string(option) + ": expected a whole number from " +
                         std::to_string(min) + " to " + std::to_string(max) + ", found " +
                         QuotedText(text));
    }
    return value;
}

std::optional<double> ReadDecimal(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also accepts "inf" and "nan", which the last test turns away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

double ParseDecimal(std::string_view option, std::string_view text) {
    if (const std::optional<double> value = ReadDecimal(text)) {
        return *value;
    }
    throw UsageError(std::string(option) + ": expected a number, found " + QuotedText(text));
}

OptionRow FlagRow(std::string name, std::string help, bool& target) {
    // The row keeps a reference, so `target` must outlive every use of the row.
    return {std::move(name), "", std::move(help), [&target](std::string_view) { target = true; }};
}

std::string SeedHelp(std::string_view seeded, uint32_t byDefault) {
    return "seed " + std::string(seeded) + " with S, from 0 to " + std::to_string(kMaxSeed) +
           " (default: " + std::to_string(byDefault) + ")";
}

OptionRow TurnSeedRow(uint32_t& seed) {
    return SeedRow(seed, "the turn generator", CWorld::kDefaultSeed);
}

OptionRow SpawnRow(int& spawn) {
    const std::string help = "put N more cars on the road, from 0 to " +
                             std::to_string(CSpawner::kMaxTotal) +
                             ": a round of one car on every junction every " +
                             std::to_string(CSpawner::kInterval) + " steps, until all have joined";
    return NumberRow("--spawn", "N", help, spawn, 0, CSpawner::kMaxTotal);
}

} // namespace velmora
