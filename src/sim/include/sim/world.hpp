#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sim/car.hpp"
#include "sim/fleet.hpp"
#include "sim/junction.hpp"
#include "sim/picture.hpp"
#include "sim/random.hpp"
#include "sim/signals.hpp"

namespace velmora {

class CTrafficMonitor;

// The simulated city: the map picture, the road graph, the cars and the
// pictures they are drawn with. Readers (the renderer, the window, the
// headless runner) use the members directly; the world is never copied.
class CWorld {
  public:
    static constexpr int kInitialFleet = 9;
    static constexpr int kLightInterval = 30;
    // The turn generator's seed of every new world, so that a city runs the
    // same way each time unless a run asks for another seed.
    static constexpr uint32_t kDefaultSeed = 32767;
    // The last step a world counts to: no run comes near it, and every sum
    // of a step number and a step count that a front end forms stays far
    // inside 64 bits.
    static constexpr int64_t kLastStep = int64_t{1} << 62;

    CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    // Advances the world by one time step: every car runs A0 once, in fleet
    // order, then the traffic lights are switched.
    void Step();
    // Nine cars on junctions 0..8; on a smaller graph one car on each
    // junction that has a neighbour.
    void CreateInitialFleet();
    // Appends a new car starting at junction i; a junction without any
    // neighbour gets none. Returns whether a car was added.
    bool AddCar(int junction);
    // Removes car k, letting go of the junction it holds.
    void RemoveCar(int car);
    // The light-switching counter: junction visits since it was last 30.
    int LightCounter() const { return m_lightCounter; }
    // Steps taken since the world was loaded.
    int64_t StepNumber() const { return m_stepNumber; }

    // Restoring a saved simulation into a freshly loaded world: the fleet is
    // replaced by `cars` (linked to this world), with their ids and the next
    // one (see CFleet::Assign), and the counters and the random generator
    // continue from where they were saved.
    void RestoreFleet(const std::vector<CCar>& cars);
    void RestoreFleet(const std::vector<CCar>& cars, const std::vector<int64_t>& ids,
                      int64_t nextId);
    void RestoreCounters(int64_t stepNumber, int32_t lightCounter, uint32_t randomState);
    // Exchanges everything two worlds hold, so that a world loaded aside can
    // take the place of a running one in a single step that cannot fail.
    void Swap(CWorld& other) noexcept;
    // Restarts the turn generator from `seed`.
    void SetSeed(uint32_t seed);
    uint32_t Seed() const { return m_seed; }
    // With manual lights the step switches no light and leaves the counter
    // alone: every light acts as a `manual` controller, and the phases stay
    // as whoever controls them sets them.
    void SetManualLights(bool manual) { m_manualLights = manual; }
    bool ManualLights() const { return m_manualLights; }

    // The controller of each junction's light. Giving a junction a controller
    // starts its clock afresh: `none` darkens the light, any other lights a
    // dark one in phase 0 and keeps the phase of one that is lit.
    const CSignals& Signals() const { return m_signals; }
    void SetSignal(int junction, const SignalSettings& settings);
    // Puts back controllers with their clocks, as a saved state holds them.
    void RestoreSignals(const std::vector<SignalController>& controllers);
    // Gives a lit junction back a light as it was: its controller, clock and
    // all, and its phase. A junction without a light keeps none.
    void RestoreLight(int junction, const SignalController& controller, int32_t phase);
    // Whether the phase of `junction` is set from outside: under manual
    // lights, or by its `manual` controller. A dark junction never is.
    bool LightIsManual(int junction) const;
    // The steps that the light of `junction` has shown its phase since it
    // last changed, as its controller counts them (for the cycle, from the
    // shared counter, no further back than the world's first step); -1 for a
    // light whose phase is set by hand or that is dark.
    int StepsInPhase(int junction) const;
    // After the road editor changed the graph: the controllers follow their
    // junctions to their new numbers (`numbers`, as CSignals::Renumber takes
    // them), and a junction left without a light goes back to the cycle, lit
    // again if it was dark.
    void RenumberSignals(const std::vector<int>& numbers);

    // A description of the first inconsistency found, empty when there is
    // none: the counters are in range, every car stands on an edge of the
    // road graph, the fleet's edge table and index agree with the junctions
    // and the cars, every car holds what the automaton leaves in its state
    // (the junction, the heading, a turn onto a road that exists), and every
    // junction counter equals the number of cars that hold it that way. It
    // names the car or junction and the field.
    std::string Validate() const;
    // The monitor told of each car as a step runs it, or none. It stays with
    // this world through Swap.
    void SetListener(CTrafficMonitor* monitor) { m_listener = monitor; }

    Picture m_background;
    std::vector<Junction> m_junctions;
    CRandom m_random;
    CFleet m_cars{m_junctions, m_random};
    std::array<Picture, 5> m_junctionSprites;
    std::array<Picture, 5> m_greenLightSprites;
    std::array<Picture, 5> m_redLightSprites;
    std::array<Picture, 5> m_yellowLightSprites;
    std::array<Picture, 36> m_carSprites;
    // Where the world was loaded from: its folder (absolute) and list file;
    // both empty for a world built in memory.
    std::filesystem::path m_sourceFolder;
    std::string m_sourceList;

  private:
    void RunCars();
    void SwitchLights();
    CCar MakeCar(int junction) const;

    CSignals m_signals;
    int32_t m_lightCounter = 0;
    int64_t m_stepNumber = 0;
    uint32_t m_seed = kDefaultSeed;
    bool m_manualLights = false;
    CTrafficMonitor* m_listener = nullptr;
};

// The number of junction visits per step: the smallest count at or above
// `junctions` that shares no factor with 30, so that every light cycles.
int LightVisitsPerStep(int junctions);

} // namespace velmora
