#include "sim/world.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "check.hpp"
#include "sim/directions.hpp"
#include "sim/road_rules.hpp"
#include "sim/traffic_monitor.hpp"

namespace velmora {

namespace {

constexpr int kStartDistance = 60;

} // namespace

CWorld::CWorld() {
    SetSeed(kDefaultSeed);
}

void CWorld::SetSeed(uint32_t seed) {
    m_seed = seed;
    m_random.Seed(seed);
}

int LightVisitsPerStep(int junctions) {
    int visits = junctions;
    // With a factor shared with 30, the counter would keep coming round at the same few junctions.
    // Nine junctions give 11 visits, since 9 shares 3 with 30 and 10 shares 10; zero junctions
    // give 0.
    while (visits > 0 && (visits % 2 == 0 || visits % 3 == 0 || visits % 5 == 0)) {
        ++visits;
    }
    return visits;
}

void CWorld::Step() {
    RunCars();
    SwitchLights();
    ++m_stepNumber;
    ValidateAfter(*this, "after a step");
}

void CWorld::RunCars() {
    if (!m_cars.IndexFitsJunctions()) {
        m_cars.Reindex();
    }
    const bool heard = m_listener != nullptr && m_listener->CarsStepping(m_stepNumber + 1);
    // The cars stop telling the monitor once the step is done, whatever way.
    struct Hearing {
        CFleet& cars;
        ~Hearing() { cars.SetHearing(nullptr); }
    } hearing{m_cars};
    m_cars.SetHearing(heard ? m_listener : nullptr);
    // Hints cost time while the fleet still fits the caches.
    const bool prefetch = m_cars.OutgrowsCaches();
    const int count = m_cars.size();
    if (!heard) {
        for (int i = 0; i < count; ++i) {
            if (prefetch) {
                m_cars.Prefetch(i);
            }
            m_cars[i].A0(0);
        }
        return;
    }
    // The cars tell of their moves; their changes of state are seen here.
    for (int i = 0; i < count; ++i) {
        if (prefetch) {
            m_cars.Prefetch(i);
        }
        CCar& car = m_cars[i];
        const int32_t state = car.m_state;
        car.A0(0);
        if (car.m_state != state) {
            m_listener->CarChangedState(i, state, car.m_state);
        }
    }
    m_listener->CarsStepped();
}

// The counter is shared by all junctions and carries over between steps; every
// 30th visit cycles the light of the junction visited. Visits past the last
// junction land on none, so that every junction's turn comes round. The
// counter visits every junction whatever its controller, so that the lights
// that cycle keep their times when another junction's controller changes.
void CWorld::SwitchLights() {
    if (m_manualLights) {
        return;
    }
    const int junctions = static_cast<int>(m_junctions.size());
    const int visits = LightVisitsPerStep(junctions);
    for (int v = 0; v < visits; ++v) {
        if (++m_lightCounter == kLightInterval) {
            m_lightCounter = 0;
            if (v < junctions && m_signals.KindAt(v) == SignalKind::kCycle) {
                CyclePhase(m_junctions[v], 0);
            }
        }
    }
    m_signals.Switch(m_junctions, m_cars);
}

void CWorld::SetSignal(int junction, const SignalSettings& settings) {
    if (junction < 0 || junction >= static_cast<int>(m_junctions.size())) {
        return;
    }
    int32_t& phase = m_junctions[static_cast<std::size_t>(junction)].phase;
    if (settings.kind == SignalKind::kNone) {
        phase = kDarkPhase;
    } else if (phase == kDarkPhase) {
        phase = LightPhase::GreenNorthSouth;
    }
    m_signals.Set(junction, SignalController{.settings = settings, .clock = {}});
}

// The cycle changes junction v in the step whose v-th visit brings the shared
// counter to 30. With the counter at c after the step, the visit v of the step
// d steps back left it at c - (d + 1) * V + v + 1 (mod 30), V visits a step;
// V shares no factor with 30, so one d in 0..29 brings that to 0.
int CWorld::StepsInPhase(int junction) const {
    const SignalKind kind = m_signals.KindAt(junction);
    if (LightIsManual(junction) || kind == SignalKind::kNone) {
        return -1;
    }
    if (kind != SignalKind::kCycle) {
        return m_signals.At(junction).clock.inPhase;
    }
    const int visits = LightVisitsPerStep(static_cast<int>(m_junctions.size()));
    for (int d = 0; d < kLightInterval; ++d) {
        const int64_t counter = m_lightCounter - int64_t{d + 1} * visits + junction + 1;
        if (counter % kLightInterval == 0) {
            return static_cast<int>(std::min<int64_t>(d, m_stepNumber));
        }
    }
    return static_cast<int>(std::min<int64_t>(kLightInterval, m_stepNumber));
}

void CWorld::RenumberSignals(const std::vector<int>& numbers) {
    m_signals.Renumber(numbers);
    for (std::size_t j = 0; j < m_junctions.size(); ++j) {
        const int junction = static_cast<int>(j);
        if (m_junctions[j].kind == -1 && m_signals.KindAt(junction) != SignalKind::kCycle) {
            SetSignal(junction, SignalSettings{});
        }
    }
}

void CWorld::RestoreSignals(const std::vector<SignalController>& controllers) {
    m_signals.Assign(controllers);
}

void CWorld::RestoreLight(int junction, const SignalController& controller, int32_t phase) {
    if (junction < 0 || junction >= static_cast<int>(m_junctions.size()) ||
        m_junctions[static_cast<std::size_t>(junction)].kind == -1) {
        return;
    }
    m_junctions[static_cast<std::size_t>(junction)].phase = phase;
    m_signals.Set(junction, controller);
}

bool CWorld::LightIsManual(int junction) const {
    const SignalKind kind = m_signals.KindAt(junction);
    return kind != SignalKind::kNone && (m_manualLights || kind == SignalKind::kManual);
}

CCar CWorld::MakeCar(int junction) const {
    CCar car;
    car.m_dx = kCarStep;
    car.m_distance = kStartDistance;
    car.m_from = junction;
    for (int n : m_junctions[junction].next) {
        if (n != -1) {
            // The loop runs on after a match, so the last neighbour wins: with next holding -1, 4,
            // -1, 7 the car heads for 7.
            car.m_to = n;
        }
    }
    return car;
}

void CWorld::RestoreFleet(const std::vector<CCar>& cars) {
    m_cars.Assign(cars);
}

void CWorld::RestoreFleet(const std::vector<CCar>& cars, const std::vector<int64_t>& ids,
                          int64_t nextId) {
    m_cars.Assign(cars, ids, nextId);
}

void CWorld::RestoreCounters(int64_t stepNumber, int32_t lightCounter, uint32_t randomState) {
    m_stepNumber = stepNumber;
    m_lightCounter = lightCounter;
    // Only the generator takes this value; m_seed keeps what SetSeed() recorded.
    m_random.Seed(randomState);
}

void CWorld::Swap(CWorld& other) noexcept {
    std::swap(m_background, other.m_background);
    m_junctions.swap(other.m_junctions);
    m_cars.Swap(other.m_cars);
    std::swap(m_junctionSprites, other.m_junctionSprites);
    std::swap(m_greenLightSprites, other.m_greenLightSprites);
    std::swap(m_redLightSprites, other.m_redLightSprites);
    std::swap(m_yellowLightSprites, other.m_yellowLightSprites);
    std::swap(m_carSprites, other.m_carSprites);
    std::swap(m_random, other.m_random);
    std::swap(m_signals, other.m_signals);
    m_sourceFolder.swap(other.m_sourceFolder);
    m_sourceList.swap(other.m_sourceList);
    std::swap(m_lightCounter, other.m_lightCounter);
    std::swap(m_stepNumber, other.m_stepNumber);
    std::swap(m_seed, other.m_seed);
    std::swap(m_manualLights, other.m_manualLights);
}

bool CWorld::AddCar(int junction) {
    // MakeCar() indexes the junction unchecked and finds m_to among its neighbours, so both
    // conditions are settled here.
    if (junction < 0 || junction >= static_cast<int>(m_junctions.size()) ||
        !HasNeighbour(m_junctions[junction])) {
        return false;
    }
    m_cars.Append(MakeCar(junction));
    ValidateAfter(*this, "after adding a car");
    return true;
}

void CWorld::CreateInitialFleet() {
    const int count = std::min<int>(kInitialFleet, static_cast<int>(m_junctions.size()));
    for (int i = 0; i < count; ++i) {
        AddCar(i);
    }
}

void CWorld::RemoveCar(int car) {
    if (car < 0 || car >= m_cars.size()) {
        return;
    }
    // The junction is released while the car still exists, because Validate() compares the
    // junction counters with the cars that hold them.
    if (m_cars[car].HoldsJunction()) {
        m_cars[car].ReleaseJunction();
    }
    m_cars.Remove(car);
    ValidateAfter(*this, "after removing a car");
}

} // namespace velmora
