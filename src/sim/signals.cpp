/*
 * Runs the traffic lights of junctions that have a controller of their own. Each call of Switch
 * counts the arm queues if some controller reads them, takes the clocks of the timed controllers
 * one step further, and moves a light on through CyclePhase once GreenEnds or the length of the
 * yellow says so. The controller list may be shorter than the city: At answers for junctions past
 * its end with a default controller. Set, Assign and Renumber keep the list trimmed and
 * m_queueReaders in agreement with it.
 */
#include "sim/signals.hpp"

#include <algorithm>

#include "sim/directions.hpp"
#include "sim/fleet.hpp"
#include "sim/junction_measures.hpp"

namespace velmora {

namespace {

// The order must be that of SignalKind's values: SignalKindName indexes with the kind, and
// SignalKindOf casts the index back to one.
constexpr std::array<std::string_view, kSignalKinds> kKindNames = {
    "cycle", "fixed", "actuated", "max-pressure", "none", "manual"};

bool IsYellow(int phase) {
    return phase == LightPhase::YellowNorthSouth || phase == LightPhase::YellowEastWest;
}

// The two headings that green phase `green` lets in.
std::array<int, 2> GreenHeadings(int green) {
    if (green == LightPhase::GreenNorthSouth) {
        return {Heading::North, Heading::South};
    }
    return {Heading::East, Heading::West};
}

int OtherGreen(int green) {
    return green == LightPhase::GreenNorthSouth ? LightPhase::GreenEastWest
                                                : LightPhase::GreenNorthSouth;
}

bool CarsOnGreen(const ArmQueues& queues, int green) {
    const auto [a, b] = GreenHeadings(green);
    return queues[a] > 0 || queues[b] > 0;
}

// Whether the light of junction `j` leaves its green now; it has just shown
// it one more step.
bool GreenEnds(SignalController& controller, const std::vector<Junction>& junctions,
               const std::vector<ArmQueues>& queues, int j) {
    const SignalSettings& s = controller.settings;
    SignalClock& clock = controller.clock;
    const int green = junctions[j].phase;
    switch (s.kind) {
    case SignalKind::kFixed:
        return clock.inPhase >= s.phaseSteps[green];
    case SignalKind::kActuated:
        // A queue on the green restarts the gap. With minGreen 5, gap 3 and maxGreen 20, a queue
        // last seen at step 4 ends the green at step 7; one that never clears ends it at step 20.
        // The cap keeps a long empty green from counting without end.
        clock.sinceCar =
            CarsOnGreen(queues[j], green) ? 0 : std::min(clock.sinceCar + 1, kMaxSignalSteps);
        return clock.inPhase >= s.maxGreen ||
               (clock.inPhase >= s.minGreen && clock.sinceCar >= s.gap);
    case SignalKind::kMaxPressure:
        // The comparison is strict, so equal pressures keep the present green and do not swap the
        // light back and forth.
        return clock.inPhase >= s.minGreen && PressureOf(junctions, queues, j, OtherGreen(green)) >
                                                  PressureOf(junctions, queues, j, green);
    default:
        return false;
    }
}

// Set and Assign count the controllers for which this holds, and Switch counts queues only if
// there are some. A new kind that looks at queues in GreenEnds has to be added here, or it would
// index an empty list.
bool ReadsQueues(const SignalController& controller) {
    return controller.settings.kind == SignalKind::kActuated ||
           controller.settings.kind == SignalKind::kMaxPressure;
}

// A fixed plan has a length for each phase, its yellows included; the other kinds share one yellow
// length.
int YellowSteps(const SignalSettings& settings, int phase) {
    return settings.kind == SignalKind::kFixed ? settings.phaseSteps[phase] : settings.yellow;
}

} // namespace

std::string_view SignalKindName(SignalKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<SignalKind> SignalKindOf(std::string_view name) {
    for (std::size_t k = 0; k < kKindNames.size(); ++k) {
        if (kKindNames[k] == name) {
            return static_cast<SignalKind>(k);
        }
    }
    return std::nullopt;
}

// An empty string means that the settings can be used. Only the fields that the kind reads are
// checked.
std::string SignalSettingsFault(const SignalSettings& settings) {
    const auto outside = [](int32_t steps) { return steps < 1 || steps > kMaxSignalSteps; };
    const std::string range = " must be 1.." + std::to_string(kMaxSignalSteps) + " steps";
    switch (settings.kind) {
    case SignalKind::kFixed:
        if (std::any_of(settings.phaseSteps.begin(), settings.phaseSteps.end(), outside)) {
            return "every phase" + range;
        }
        return {};
    case SignalKind::kActuated:
        if (outside(settings.maxGreen) || outside(settings.gap)) {
            return "the longest green and the gap" + range;
        }
        if (settings.maxGreen < settings.minGreen) {
            return "the longest green (" + std::to_string(settings.maxGreen) +
                   ") is shorter than the shortest (" + std::to_string(settings.minGreen) + ")";
        }
        // An actuated light also uses the shortest green and the yellow, so it goes through the
        // same check as max-pressure.
        [[fallthrough]];
    case SignalKind::kMaxPressure:
        if (outside(settings.minGreen) || outside(settings.yellow)) {
            return "the shortest green and the yellow" + range;
        }
        return {};
    default:
        return {};
    }
}

// The controllers see the queues that the junction measures count.
std::vector<ArmQueues> CountArmQueues(const CFleet& cars, std::size_t junctions) {
    return QueuesNow(cars, junctions);
}

// Cars waiting on the arms that the green lets in, less those already queued on the same heading
// at the junctions they would reach. With 4 and 3 cars waiting, 2 queued ahead of the first arm
// and no neighbour on the second, the pressure is 4 - 2 + 3 = 5. It turns negative when the road
// ahead is fuller.
int PressureOf(const std::vector<Junction>& junctions, const std::vector<ArmQueues>& queues, int j,
               int green) {
    int pressure = 0;
    for (const int heading : GreenHeadings(green)) {
        pressure += queues[j][heading];
        // Leaving on `heading`, a car arrives at the neighbour on it.
        if (const int next = junctions[j].next[heading]; next != -1) {
            pressure -= queues[next][heading];
        }
    }
    return pressure;
}

// The reference points into the list or to a shared default, so it should not be held across Set,
// Assign or Renumber, which may move or drop the entries.
const SignalController& CSignals::At(int junction) const {
    static const SignalController cycle;
    if (junction < 0 || static_cast<std::size_t>(junction) >= m_controllers.size()) {
        return cycle;
    }
    return m_controllers[static_cast<std::size_t>(junction)];
}

void CSignals::Set(int junction, const SignalController& controller) {
    if (junction < 0) {
        return;
    }
    const auto j = static_cast<std::size_t>(junction);
    if (j >= m_controllers.size()) {
        if (controller.settings.kind == SignalKind::kCycle) {
            return;
        }
        // Junctions between the old end and this one get default controllers.
        m_controllers.resize(j + 1);
    }
    // The difference is -1, 0 or 1, and has to be taken before the old controller is overwritten
    // in the next statement. Replacing a fixed controller with an actuated one adds 1.
    m_queueReaders += ReadsQueues(controller) - ReadsQueues(m_controllers[j]);
    m_controllers[j] = controller;
    Trim();
}

void CSignals::Assign(std::vector<SignalController> controllers) {
    m_controllers = std::move(controllers);
    m_queueReaders =
        static_cast<int>(std::count_if(m_controllers.begin(), m_controllers.end(), ReadsQueues));
    Trim();
}

// Here numbers[j] is the new number of junction j, and a negative one drops its controller. With
// {0, -1, 1} the controller of junction 2 moves to 1 and that of junction 1 goes. Clocks move
// along with their controllers, so a running phase is not restarted.
void CSignals::Renumber(const std::vector<int>& numbers) {
    std::vector<SignalController> moved;
    for (std::size_t j = 0; j < m_controllers.size() && j < numbers.size(); ++j) {
        const int n = numbers[j];
        if (n < 0 || m_controllers[j].settings.kind == SignalKind::kCycle) {
            continue;
        }
        if (moved.size() <= static_cast<std::size_t>(n)) {
            moved.resize(static_cast<std::size_t>(n) + 1);
        }
        moved[static_cast<std::size_t>(n)] = m_controllers[j];
    }
    Assign(std::move(moved));
}

// Cycle controllers at the end are the same as none listed; an empty list
// keeps the step of a city that only cycles as it always was.
void CSignals::Trim() {
    while (!m_controllers.empty() && m_controllers.back().settings.kind == SignalKind::kCycle) {
        m_controllers.pop_back();
    }
}

void CSignals::Switch(std::vector<Junction>& junctions, const CFleet& cars) {
    if (m_controllers.empty()) {
        return;
    }
    // Counted once before the loop, so that all controllers decide on the same queues whatever
    // their order.
    const std::vector<ArmQueues> queues =
        m_queueReaders > 0 ? CountArmQueues(cars, junctions.size()) : std::vector<ArmQueues>{};
    const std::size_t count = std::min(m_controllers.size(), junctions.size());
    for (std::size_t j = 0; j < count; ++j) {
        SignalController& controller = m_controllers[j];
        const SignalKind kind = controller.settings.kind;
        // The remaining kinds are not timed here: their clocks stand still and their phases are
        // left alone.
        if (kind != SignalKind::kFixed && kind != SignalKind::kActuated &&
            kind != SignalKind::kMaxPressure) {
            continue;
        }
        Junction& junction = junctions[j];
        // A green that nothing ends counts no further than any setting reads.
        controller.clock.inPhase = std::min(controller.clock.inPhase + 1, kMaxSignalSteps);
        const bool change =
            IsYellow(junction.phase)
                ? controller.clock.inPhase >= YellowSteps(controller.settings, junction.phase)
                : GreenEnds(controller, junctions, queues, static_cast<int>(j));
        if (change) {
            // Event 0 is the one on which CyclePhase advances. The clock is cleared with it, so
            // that the new phase counts its steps, and its steps without cars, from zero.
            CyclePhase(junction, 0);
            controller.clock = {};
        }
    }
}

} // namespace velmora
