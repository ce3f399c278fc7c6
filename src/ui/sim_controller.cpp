#include "ui/sim_controller.hpp"

#include <QElapsedTimer>
#include <QTimerEvent>
#include <algorithm>
#include <utility>

namespace velmora {

CSimulationController::CSimulationController(CSimulation& simulation, QObject* parent)
    : QObject(parent), m_simulation(simulation) {
    m_simulation.SetHistory(true);
    m_simulation.AddObserver(this);
}

CSimulationController::~CSimulationController() {
    m_simulation.RemoveObserver(this);
}

void CSimulationController::Play() {
    if (!m_running) {
        StartTimer(m_speed);
    }
}

void CSimulationController::Stop() {
    m_runTarget = -1;
    if (m_running) {
        m_timer.stop();
        m_running = false;
        emit RunningChanged(false);
    }
}

void CSimulationController::TogglePlay() {
    m_running ? Stop() : Play();
}

void CSimulationController::StepOnce() {
    if (!m_running) {
        Advance();
        emit WorldChanged();
    }
}

void CSimulationController::RunToStep(int64_t step) {
    if (step <= World().StepNumber()) {
        return;
    }
    m_runTarget = step;
    StartTimer(kFastestSpeed);
}

void CSimulationController::StepBack() {
    if (CanStepBack()) {
        m_simulation.StepBack();
    }
}

bool CSimulationController::CanStepBack() const {
    const CTimeline* history = m_simulation.History();
    return !m_running && history != nullptr && World().StepNumber() > history->First();
}

void CSimulationController::Seek(int64_t step) {
    Stop();
    if (const CTimeline* history = m_simulation.History()) {
        m_simulation.Seek(std::max(step, history->First()));
    }
}

void CSimulationController::SetSpeed(int speed) {
    speed = std::clamp(speed, 0, kSpeedCount - 1);
    if (speed == m_speed) {
        return;
    }
    m_speed = speed;
    if (m_running && m_runTarget < 0) {
        StartTimer(m_speed);
    }
    emit SpeedChanged(m_speed);
}

bool CSimulationController::AddCar(int junction) {
    if (!m_simulation.AddCar(junction)) {
        return false;
    }
    emit WorldChanged();
    return true;
}

void CSimulationController::RemoveCar(int car) {
    m_simulation.RemoveCar(car);
    emit WorldChanged();
}

void CSimulationController::StartTimer(int speed) {
    m_timer.start(kSimSpeeds[speed].periodMs, Qt::PreciseTimer, this);
    if (!m_running) {
        m_running = true;
        emit RunningChanged(true);
    }
}

bool CSimulationController::Advance() {
    m_simulation.Step(1);
    const bool paused = std::exchange(m_pauseRequested, false);
    return !paused && (m_runTarget < 0 || World().StepNumber() < m_runTarget);
}

void CSimulationController::RunTick() {
    const int steps = m_runTarget >= 0 ? 0 : kSimSpeeds[m_speed].stepsPerTick;
    bool goOn = true;
    if (steps > 0) {
        for (int i = 0; i < steps && goOn; ++i) {
            goOn = Advance();
        }
    } else {
        QElapsedTimer clock;
        clock.start();
        do {
            goOn = Advance();
        } while (goOn && clock.elapsed() < kFastTickBudgetMs);
    }
    if (!goOn) {
        Stop();
    }
    emit WorldChanged();
}

void CSimulationController::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    RunTick();
}

void CSimulationController::OnStepped(const CSimulation& /*simulation*/) {
    emit Stepped();
}

void CSimulationController::OnCarAdded(const CSimulation& /*simulation*/, int car) {
    emit CarAdded(car);
}

void CSimulationController::OnCarRemoved(const CSimulation& /*simulation*/, int car) {
    emit CarRemoved(car);
}

void CSimulationController::OnWorldReplaced(const CSimulation& /*simulation*/) {
    emit WorldReplaced();
    emit WorldChanged();
}

void CSimulationController::OnTimeMoved(const CSimulation& /*simulation*/, int64_t from) {
    emit TimeMoved(from);
    emit WorldChanged();
}

} // namespace velmora
