#include "ui/sim_controller.hpp"

#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <utility>

#include "edit/edit_command.hpp"

namespace velmora {

namespace {

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

CSimulationController::CSimulationController(CSimulation& simulation, QObject* parent)
    : QObject(parent), m_simulation(simulation), m_clock(SteadyMs) {
    m_simulation.SetHistory(true);
    m_simulation.AddObserver(this);
    m_edits.Start(World().m_junctions);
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

edit::EditOutcome CSimulationController::Edit(std::unique_ptr<const edit::CRoadEditCommand> edit) {
    const edit::CRoadEditCommand::Box box = edit->Bounds();
    const int edits = m_edits.EditsLeadingTo(World().m_junctions);
    const edit::CRoadEditCommand made = *edit;
    const edit::EditOutcome outcome = edit::ApplyEdit(m_simulation, std::move(edit));
    if (outcome.applied) {
        m_edits.Add(edits, made);
        emit RoadsEdited(QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)));
        emit WorldChanged();
    }
    return outcome;
}

double CSimulationController::RealRate() const {
    if (m_rateSamples.size() < 2) {
        return 0;
    }
    const auto& [firstTime, firstSteps] = m_rateSamples.front();
    const auto& [lastTime, lastSteps] = m_rateSamples.back();
    return lastTime > firstTime ? 1000.0 * static_cast<double>(lastSteps - firstSteps) /
                                      static_cast<double>(lastTime - firstTime)
                                : 0;
}

// A run starts its pacing afresh, at the new speed too.
void CSimulationController::StartTimer(int speed) {
    m_timer.start(kSimSpeeds[speed].periodMs, Qt::PreciseTimer, this);
    m_runStart = m_clock();
    m_runSteps = 0;
    m_stepsLetGo = 0;
    m_rateSamples.assign(1, {m_runStart, 0});
    m_behind = false;
    m_lastTickEnd = -1;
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
    const int64_t start = m_clock();
    const bool fast = m_runTarget >= 0 || kSimSpeeds[m_speed].stepsPerTick == 0;
    const bool goOn = fast ? RunFastTick(start) : RunPacedTick(start);
    m_lastTickEnd = m_clock();
    MeasureRate(m_lastTickEnd);
    if (!goOn) {
        Stop();
    }
    emit WorldChanged();
}

// Stepping keeps the share of the time it has when painting fits into the
// rest of a period, however long the window took since the last tick.
bool CSimulationController::RunFastTick(int64_t start) {
    const int64_t elsewhere = m_lastTickEnd >= 0 ? start - m_lastTickEnd : 0;
    const int64_t budget =
        std::clamp<int64_t>(elsewhere * kFastTickBudgetMs / (kTimerPeriodMs - kFastTickBudgetMs),
                            kFastTickBudgetMs, kFastTickLongestMs);
    bool goOn = true;
    do {
        goOn = Advance();
        ++m_runSteps;
    } while (goOn && m_clock() - start < budget);
    return goOn;
}

// The steps of every frame due by now; a frame counts from the middle of its
// period, so a timer that fires a little early still takes its frame's steps.
bool CSimulationController::RunPacedTick(int64_t start) {
    const SimSpeed& speed = kSimSpeeds[m_speed];
    const int64_t frames = (start - m_runStart + speed.periodMs / 2) / speed.periodMs;
    const int64_t due = frames * speed.stepsPerTick - m_stepsLetGo;
    bool goOn = true;
    while (goOn && m_runSteps < due && m_clock() - start < kFastTickBudgetMs) {
        goOn = Advance();
        ++m_runSteps;
    }
    // Steps owed any longer would come all at once when the load lifts.
    if (goOn && m_runSteps < due) {
        m_stepsLetGo += due - m_runSteps;
        m_lastBehindAt = start;
    }
    return goOn;
}

void CSimulationController::MeasureRate(int64_t now) {
    m_rateSamples.emplace_back(now, m_runSteps);
    while (m_rateSamples.size() > 2 && now - m_rateSamples[1].first >= kRateWindowMs) {
        m_rateSamples.pop_front();
    }
    m_behind = m_stepsLetGo > 0 && now - m_lastBehindAt < kRateWindowMs;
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
    m_edits.Start(World().m_junctions);
    emit WorldReplaced();
    emit WorldChanged();
}

void CSimulationController::OnTimeMoved(const CSimulation& /*simulation*/, int64_t from) {
    emit TimeMoved(from);
    emit WorldChanged();
}

} // namespace velmora
