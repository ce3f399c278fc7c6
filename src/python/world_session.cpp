#include "world_session.hpp"

#include <stdexcept>

#include "load/world_loader.hpp"
#include "results/dump.hpp"

namespace velmora {

CWorldSession::CWorldSession(const Options& options)
    : m_world(std::make_unique<CWorld>()), m_spawner(options.spawn) {
    m_world->SetSeed(options.seed);
    m_world->SetManualLights(options.manualLights);
    LoadWorldAt(*m_world, options.folder);
    m_monitor = std::make_unique<CTrafficMonitor>(*m_world);
}

void CWorldSession::Step(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        const int64_t step = m_world->StepNumber();
        const int before = m_world->m_cars.size();
        m_spawner.BeforeStep(*m_world, static_cast<int>(step));
        for (int car = before; car < m_world->m_cars.size(); ++car) {
            m_monitor->CarAdded(*m_world, car, step);
        }
        const auto start = std::chrono::steady_clock::now();
        m_world->Step();
        m_stepping += std::chrono::steady_clock::now() - start;
        m_monitor->CountStep(*m_world, step + 1);
    }
}

void CWorldSession::AddCar(int junction) {
    CheckJunction(junction);
    if (!m_world->AddCar(junction)) {
        throw std::invalid_argument("junction " + std::to_string(junction) +
                                    " has no road to start on");
    }
    m_monitor->CarAdded(*m_world, m_world->m_cars.size() - 1, m_world->StepNumber());
}

void CWorldSession::RemoveCar(int car) {
    CheckCar(car);
    m_world->RemoveCar(car);
    m_monitor->CarRemoved(car);
}

void CWorldSession::SetPhase(int junction, int phase) {
    CheckManualLights();
    CheckJunction(junction);
    CheckPhase(phase);
    m_world->m_junctions[static_cast<std::size_t>(junction)].phase = phase;
}

void CWorldSession::SetPhases(const int32_t* phases, std::size_t count) {
    CheckManualLights();
    if (count != m_world->m_junctions.size()) {
        throw std::invalid_argument("expected " + std::to_string(m_world->m_junctions.size()) +
                                    " phases, found " + std::to_string(count));
    }
    // All or nothing: a bad phase leaves every light as it was.
    for (std::size_t j = 0; j < count; ++j) {
        CheckPhase(phases[j]);
    }
    for (std::size_t j = 0; j < count; ++j) {
        m_world->m_junctions[j].phase = phases[j];
    }
}

void CWorldSession::CheckManualLights() const {
    if (!m_world->ManualLights()) {
        throw std::logic_error("the lights follow their schedule: load the world with "
                               "manual_lights=True to set phases");
    }
}

void CWorldSession::CheckPhase(int phase) {
    if (phase < 0 || phase > 3) {
        throw std::invalid_argument("phase " + std::to_string(phase) + " is not one of 0..3");
    }
}

void CWorldSession::CheckJunction(int junction) const {
    if (junction < 0 || junction >= static_cast<int>(m_world->m_junctions.size())) {
        throw std::out_of_range("junction " + std::to_string(junction) + " does not exist");
    }
}

void CWorldSession::CheckCar(int car) const {
    if (car < 0 || car >= m_world->m_cars.size()) {
        throw std::out_of_range("car " + std::to_string(car) + " does not exist");
    }
}

std::string CWorldSession::LogText(int car, LogLanguage language) const {
    CheckCar(car);
    return m_world->m_cars[car].LogText(language);
}

std::vector<Explanation> CWorldSession::Explanations() const {
    std::vector<Explanation> explanations;
    ExplainAll(*m_world, explanations);
    return explanations;
}

std::string CWorldSession::Dump() const {
    std::string line;
    AppendDumpLine(line, *m_world, Steps());
    line.pop_back();
    return line;
}

RunSummary CWorldSession::Summary() const {
    return Summarize(*m_world, *m_monitor, Steps(), m_stepping.count());
}

} // namespace velmora
