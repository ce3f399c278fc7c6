/*
 * Gathers figures on a run and writes them as text. A track holds the position last seen for a car
 * and the step at which it last changed; CountStep refreshes the tracks from the world. Tracks and
 * cars are matched by index alone, so each car added to or removed from the world must be reported
 * before the next CountStep. Write joins the tracks with counts taken from the world as it then
 * stands.
 */
#include "cli/run_stats.hpp"

#include <array>
#include <cmath>
#include <string>

#include "load/number_text.hpp"
#include "sim/directions.hpp"
#include "sim/world.hpp"

namespace velmora::cli {

namespace {

// "0: 4, 1: 0, ..." for the values 0..N-1, then any others as "other: n".
template <std::size_t N>
std::string Histogram(const std::array<int64_t, N>& counts, int64_t other) {
    std::string text;
    for (std::size_t value = 0; value < N; ++value) {
        text +=
            (value == 0 ? "" : ", ") + std::to_string(value) + ": " + std::to_string(counts[value]);
    }
    if (other != 0) {
        text += ", other: " + std::to_string(other);
    }
    return text;
}

// With N = 4, the values 0 to 3 have a slot each, while 4 or -1 adds to `other`, so no value
// indexes outside the array.
template <std::size_t N> void Tally(std::array<int64_t, N>& counts, int64_t& other, int value) {
    if (value >= 0 && static_cast<std::size_t>(value) < N) {
        ++counts[static_cast<std::size_t>(value)];
    } else {
        ++other;
    }
}

std::string PerSecond(int64_t count, double seconds) {
    if (seconds <= 0) {
        return "-";
    }
    return GroupedNumber(static_cast<uint64_t>(std::llround(static_cast<double>(count) / seconds)));
}

} // namespace

CRunStats::Track CRunStats::TrackOf(const CCar& car, int64_t step) {
    return {car.m_from, car.m_to, car.m_distance, car.m_turnSteps, step};
}

CRunStats::CRunStats(const CWorld& world) {
    for (const CCar& car : world.m_cars) {
        m_tracks.push_back(TrackOf(car, 0));
    }
}

void CRunStats::CountStep(const CWorld& world, int64_t step) {
    // The number of cars can change, so it is summed per step: 10 steps with 3 cars and 5 with 4
    // give 50.
    m_carSteps += world.m_cars.size();
    for (int i = 0; i < world.m_cars.size(); ++i) {
        const Track now = TrackOf(world.m_cars[i], step);
        Track& track = m_tracks[static_cast<std::size_t>(i)];
        // A change in turn steps alone counts as movement, so a car turning at an unchanged
        // distance is not standing.
        if (now.from != track.from || now.to != track.to || now.distance != track.distance ||
            now.turnSteps != track.turnSteps) {
            track = now;
        }
    }
}

// The track goes to the end, so `car` must be the last index in the world.
void CRunStats::CarAdded(const CWorld& world, int car, int64_t step) {
    m_tracks.push_back(TrackOf(world.m_cars[car], step));
}

// Later tracks move down by one: without car 2, track 3 becomes track 2, as the world's cars must
// too.
void CRunStats::CarRemoved(int car) {
    m_tracks.erase(m_tracks.begin() + car);
}

void CRunStats::Write(std::ostream& out, const CWorld& world, int64_t steps, double seconds) const {
    std::array<int64_t, CarState::Count> states{};
    int64_t otherStates = 0;
    for (const CCar& car : world.m_cars) {
        Tally(states, otherStates, car.m_state);
    }
    int64_t standing = 0;
    for (const Track& track : m_tracks) {
        standing += steps - track.lastMove >= kStandingSteps ? 1 : 0;
    }
    std::array<int64_t, 4> phases{};
    int64_t otherPhases = 0;
    for (const Junction& junction : world.m_junctions) {
        Tally(phases, otherPhases, junction.phase);
    }
    out << "steps: " << steps << "\n"
        << "cars: " << world.m_cars.size() << "\n"
        << "cars by state: " << Histogram(states, otherStates) << "\n"
        << "cars that have not moved for the last " << kStandingSteps << " steps: " << standing
        << "\n"
        << "junctions by phase: " << Histogram(phases, otherPhases) << "\n"
        << "speed: " << PerSecond(steps, seconds) << " steps/s, " << PerSecond(m_carSteps, seconds)
        << " car-steps/s\n"
        << "memory: " << world.m_cars.BytesPerCar() << " bytes per car\n";
}

} // namespace velmora::cli
