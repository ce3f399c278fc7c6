#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/junction.hpp"

namespace velmora {

class CFleet;

// How the light of one junction decides its phases. Every controller but
// `cycle` runs on its own junction's clock and never draws a random number.
enum class SignalKind : int32_t {
    // The city's shared light counter: every 30th junction visit cycles the
    // light visited.
    kCycle,
    // Each phase shows for its own number of steps.
    kFixed,
    // Green holds from its minimum for as long as cars keep coming within the
    // gap, up to its maximum.
    kActuated,
    // Once green has shown its minimum, it goes to the direction whose roads
    // press more: cars queued in, less those queued on the way out.
    kMaxPressure,
    // No light: the junction is dark and everybody sees green, as at a
    // junction that has none.
    kNone,
    // The phase is set from outside (CSimulation::SetPhase) and stays.
    kManual,
};

inline constexpr int kSignalKinds = 6;
// The longest phase or gap a controller takes, in steps.
inline constexpr int32_t kMaxSignalSteps = 1'000'000;

// "cycle", "fixed", "actuated", "max-pressure", "none", "manual".
std::string_view SignalKindName(SignalKind kind);
std::optional<SignalKind> SignalKindOf(std::string_view name);

// A controller's parameters, in steps; each kind reads only its own.
struct SignalSettings {
    SignalKind kind = SignalKind::kCycle;
    // fixed: how long each phase shows, by LightPhase (green north-south,
    // yellow north-south, green east-west, yellow east-west).
    std::array<int32_t, 4> phaseSteps{30, 5, 30, 5};
    // actuated and max-pressure: the shortest green and the yellow after it.
    int32_t minGreen = 10;
    int32_t yellow = 5;
    // actuated: the longest green, and the steps without a car on the green
    // roads after which green ends.
    int32_t maxGreen = 60;
    int32_t gap = 5;

    bool operator==(const SignalSettings&) const = default;
};

// What is wrong with `settings` (a length out of 1..kMaxSignalSteps, a
// maximum green below the minimum), empty when nothing is.
std::string SignalSettingsFault(const SignalSettings& settings);

// A controller's clock: steps its junction has shown the phase, and steps
// since a car was last seen on the roads that have green (actuated).
struct SignalClock {
    int32_t inPhase = 0;
    int32_t sinceCar = 0;

    bool operator==(const SignalClock&) const = default;
};

struct SignalController {
    SignalSettings settings;
    SignalClock clock;

    bool operator==(const SignalController&) const = default;
};

// A junction's light as a change found it: its controller, clock and all,
// and its phase; what undoing the change gives back.
struct KeptLight {
    int32_t junction = 0;
    SignalController controller;
    int32_t phase = 0;
    bool operator==(const KeptLight&) const = default;
};

// The cars queued on each road into a junction, by the heading they arrive
// on: cars in states 1 to 4 whose next junction it is.
using ArmQueues = std::array<int32_t, 4>;
std::vector<ArmQueues> CountArmQueues(const CFleet& cars, std::size_t junctions);

// The pressure of the direction that green phase `green` serves at junction
// `j`: the cars queued on its two roads in, less those queued on the two
// roads out along it (where its straight-on traffic goes).
int PressureOf(const std::vector<Junction>& junctions, const std::vector<ArmQueues>& queues, int j,
               int green);

// The controllers of a city's junctions, by junction number. Junctions past
// the end of the list run the cycle, so a city where every light cycles
// holds an empty list and pays nothing.
class CSignals {
  public:
    const SignalController& At(int junction) const;
    SignalKind KindAt(int junction) const { return At(junction).settings.kind; }
    // Whether every light runs the cycle.
    bool AllCycle() const { return m_controllers.empty(); }
    // Controllers of every junction, cycle ones among them, when some is not.
    const std::vector<SignalController>& List() const { return m_controllers; }

    // Gives `junction` `controller` (its settings and clock).
    void Set(int junction, const SignalController& controller);
    // Every junction's controller at once, by junction number.
    void Assign(std::vector<SignalController> controllers);
    // Junction numbers moved by the road editor: junction j becomes
    // `numbers[j]`, or leaves with its controller when that is -1. New
    // junctions start with the cycle.
    void Renumber(const std::vector<int>& numbers);

    // The step of every light that does not cycle, after the cars moved.
    void Switch(std::vector<Junction>& junctions, const CFleet& cars);

  private:
    void Trim();

    std::vector<SignalController> m_controllers;
    // Controllers that read the queues, which are only counted for them.
    int m_queueReaders = 0;
};

} // namespace velmora
