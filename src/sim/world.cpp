#include "sim/world.hpp"

#include <algorithm>

namespace {

constexpr uint32_t kRandomSeed = 32767;
constexpr int kStartDistance = 60;
constexpr int kCarSpeed = 3;

bool HasNeighbour(const Junction& junction) {
    return std::any_of(junction.next.begin(), junction.next.end(), [](int n) { return n != -1; });
}

} // namespace

CWorld::CWorld() {
    m_random.Seed(kRandomSeed);
}

int LightVisitsPerStep(int junctions) {
    int visits = junctions;
    while (visits > 0 && (visits % 2 == 0 || visits % 3 == 0 || visits % 5 == 0)) {
        ++visits;
    }
    return visits;
}

void CWorld::Step() {
    RunCars();
    SwitchLights();
}

void CWorld::RunCars() {
    if (!m_cars.IndexFitsJunctions()) {
        m_cars.Reindex();
    }
    for (int i = 0; i < m_cars.size(); ++i) {
        CCar& car = m_cars[i];
        const int from = car.m_from;
        const int to = car.m_to;
        car.A0(0);
        // A car that moved onto its next edge is seen there by the cars after it.
        if (car.m_from != from || car.m_to != to) {
            m_cars.Relink(i, from, to);
        }
    }
}

// The counter is shared by all junctions and carries over between steps; every
// 30th visit cycles the light of the junction visited. Visits past the last
// junction land on none, so that every junction's turn comes round.
void CWorld::SwitchLights() {
    const int junctions = static_cast<int>(m_junctions.size());
    const int visits = LightVisitsPerStep(junctions);
    for (int v = 0; v < visits; ++v) {
        if (++m_lightCounter == kLightInterval) {
            m_lightCounter = 0;
            if (v < junctions) {
                CyclePhase(m_junctions[v], 0);
            }
        }
    }
}

CCar CWorld::MakeCar(int junction) {
    CCar car;
    car.m_model = 0;
    car.m_dx = kCarSpeed;
    car.m_distance = kStartDistance;
    car.m_from = junction;
    for (int n : m_junctions[junction].next) {
        if (n != -1) {
            car.m_to = n;
        }
    }
    car.m_pJunctions = &m_junctions;
    car.m_pCars = &m_cars;
    car.m_pRandom = &m_random;
    car.m_state = 0;
    return car;
}

bool CWorld::AddCar(int junction) {
    if (junction < 0 || junction >= static_cast<int>(m_junctions.size()) ||
        !HasNeighbour(m_junctions[junction])) {
        return false;
    }
    m_cars.Append(MakeCar(junction));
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
    if (m_cars[car].HoldsJunction()) {
        m_cars[car].ReleaseJunction();
    }
    m_cars.Remove(car);
}
