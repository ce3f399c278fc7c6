#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace velmora {
class CCar;
class CWorld;
} // namespace velmora

namespace velmora::cli {

// What a run did, for the summary of --stats. It follows every car from step
// to step to find the ones that stand still, so it must hear of every car
// added or removed between steps.
class CRunStats {
  public:
    // A car that has not moved for this many steps counts as standing.
    static constexpr int64_t kStandingSteps = 200;

    explicit CRunStats(const CWorld& world);

    // After step `step` (counted from 1).
    void CountStep(const CWorld& world, int64_t step);
    // Car number `car` joined after step `step`.
    void CarAdded(const CWorld& world, int car, int64_t step);
    void CarRemoved(int car);

    // The summary after `steps` steps that took `seconds` of wall time.
    void Write(std::ostream& out, const CWorld& world, int64_t steps, double seconds) const;

  private:
    struct Track {
        int32_t from;
        int32_t to;
        int32_t distance;
        int32_t turnSteps;
        int64_t lastMove; // the step after which the car was last seen to move
    };
    static Track TrackOf(const CCar& car, int64_t step);

    std::vector<Track> m_tracks;
    int64_t m_carSteps = 0;
};

} // namespace velmora::cli
