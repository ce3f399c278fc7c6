#pragma once

// Rows for option tables (cmdline/option_table.hpp): the number parsers,
// flags, texts, and the options that every program starting a simulation
// shares, so that --seed and --spawn read and read out the same everywhere.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "cmdline/option_table.hpp"

namespace velmora {

inline constexpr int64_t kMaxSeed = std::numeric_limits<uint32_t>::max();

// `text` as a whole number from `min` to `max`; anything else is a
// UsageError naming `option` and the bounds.
int64_t ParseWholeNumber(std::string_view option, std::string_view text, int64_t min, int64_t max);
// `text` as a finite decimal number ("2.5", "-1e3"), or nothing.
std::optional<double> ReadDecimal(std::string_view text);
// ReadDecimal, or a UsageError naming `option`; what range makes sense is the
// caller's check.
double ParseDecimal(std::string_view option, std::string_view text);

OptionRow FlagRow(std::string name, std::string help, bool& target);

// A value taken as it is written: a file, a folder.
template <typename Target>
OptionRow TextRow(std::string name, std::string value, std::string help, Target& target) {
    return {std::move(name), std::move(value), std::move(help),
            [&target](std::string_view text) { target = Target(std::string(text)); }};
}

template <typename Target>
OptionRow NumberRow(std::string name, std::string value, std::string help, Target& target,
                    int64_t min, int64_t max) {
    ApplyValue apply = [&target, name, min, max](std::string_view text) {
        target = static_cast<Target>(ParseWholeNumber(name, text, min, max));
    };
    return {std::move(name), std::move(value), std::move(help), std::move(apply)};
}

// The help of "--seed S": `seeded` says what the seed varies.
std::string SeedHelp(std::string_view seeded, uint32_t byDefault);
// "--seed S", from 0 to kMaxSeed, in every program that takes a seed.
template <typename Target>
OptionRow SeedRow(Target& seed, std::string_view seeded, uint32_t byDefault) {
    return NumberRow("--seed", "S", SeedHelp(seeded, byDefault), seed, 0, kMaxSeed);
}
// The simulation's seed: the turn generator's, as every front end takes it.
OptionRow TurnSeedRow(uint32_t& seed);
// "--spawn N": cars put on the road in the spawner's rounds.
OptionRow SpawnRow(int& spawn);

} // namespace velmora
