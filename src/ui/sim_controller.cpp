#include "ui/sim_controller.hpp"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <algorithm>
#include <chrono>
#include <utility>

#include "edit/edit_command.hpp"

namespace velmora {

namespace {

// A steady clock never jumps when the system time is set, which would upset the count of frames
// due.
int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Input that may act on the world: presses, keys, drags, closing, and the
// end of a modal dialog, after which its command goes on. The wheel
// (zooming, scrolling) and the scroll bars only move the picture.
bool ActsOnTheWorld(const QObject* watched, const QEvent& event) {
    if (qobject_cast<const QScrollBar*>(watched) != nullptr) {
        return false;
    }
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::Drop:
    case QEvent::WindowUnblocked:
        return true;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton;
    default:
        return false;
    }
}

} // namespace

CSimulationController::CSimulationController(CSimulation& simulation, QObject* parent)
    : QObject(parent), m_simulation(simulation), m_clock(SteadyMs) {
    m_simulation.SetHistory(true);
    m_simulation.AddObserver(this);
    m_edits.Start(World().m_junctions);
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

// The step being taken ends before the session it steps can go; nobody is
// left to hear of it.
CSimulationController::~CSimulationController() {
    if (m_stepping) {
        m_worker.Wait();
    }
    m_simulation.RemoveObserver(this);
}

void CSimulationController::Play() {
    if (!m_running) {
        StartTimer(m_speed);
    }
}

void CSimulationController::Stop() {
    Settle();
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
        Settle();
        Advance();
        emit WorldChanged();
    }
}

void CSimulationController::RunToStep(int64_t step) {
    Settle();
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
    return !m_running && !m_stepping && history != nullptr &&
           World().StepNumber() > history->First();
}

void CSimulationController::Seek(int64_t step) {
    Stop();
    if (const CTimeline* history = m_simulation.History()) {
        // Steps before the start of the history are raised to its first one; the upper end is not
        // limited here.
        m_simulation.Seek(std::max(step, history->First()));
    }
}

void CSimulationController::SetSpeed(int speed) {
    speed = std::clamp(speed, 0, kSpeedCount - 1);
    if (speed == m_speed) {
        return;
    }
    m_speed = speed;
    // A run to a target keeps its fastest pace; the new speed is stored and used by the next Play.
    if (m_running && m_runTarget < 0) {
        StartTimer(m_speed);
    }
    emit SpeedChanged(m_speed);
}

bool CSimulationController::AddCar(int junction) {
    Settle();
    if (!m_simulation.AddCar(junction)) {
        return false;
    }
    emit WorldChanged();
    return true;
}

void CSimulationController::RemoveCar(int car) {
    Settle();
    m_simulation.RemoveCar(car);
    emit WorldChanged();
}

void CSimulationController::SetSignals(
    const std::vector<std::pair<int, SignalSettings>>& controllers) {
    for (const auto& [junction, settings] : controllers) {
        m_simulation.SetSignal(junction, settings);
    }
    emit WorldChanged();
}

void CSimulationController::RestoreLights(std::vector<KeptLight> lights) {
    Settle();
    m_simulation.RestoreLights(std::move(lights));
    emit WorldChanged();
}

void CSimulationController::SetPhase(int junction, int phase) {
    m_simulation.SetPhase(junction, phase);
    emit WorldChanged();
}

edit::EditOutcome CSimulationController::Edit(std::unique_ptr<const edit::CRoadEditCommand> edit) {
    Settle();
    const edit::CRoadEditCommand::Box box = edit->Bounds();
    const int edits = m_edits.EditsLeadingTo(World().m_junctions);
    const edit::CRoadEditCommand made = *edit;
    const edit::EditOutcome outcome = edit::ApplyEdit(m_simulation, std::move(edit));
    if (outcome.applied) {
        m_edits.Add(edits, made);
        emit JunctionsRenumbered(outcome.numbers);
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
    // Times are in milliseconds: 30 steps over 500 ms give 60 steps per second.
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
    // The starting point for the rate, which needs two samples and so is 0 until the first tick
    // has ended.
    m_rateSamples.assign(1, {m_runStart, 0});
    m_behind = false;
    m_lastTickEnd = -1;
    if (!m_running) {
        m_running = true;
        emit RunningChanged(true);
    }
}

bool CSimulationController::Advance() {
    if (m_running && World().m_cars.size() >= m_workerCars) {
        StartWorkerStep();
        return true;
    }
    m_simulation.Step(1);
    return AfterStep();
}

bool CSimulationController::AfterStep() {
    const bool paused = std::exchange(m_pauseRequested, false);
    return !paused && (m_runTarget < 0 || World().StepNumber() < m_runTarget);
}

void CSimulationController::StartWorkerStep() {
    m_stepping = true;
    const int64_t flight = ++m_flight;
    m_worker.Start([this, flight] {
        m_simulation.Step(1);
        QMetaObject::invokeMethod(
            this, [this, flight] { FinishWorkerStep(flight, true); }, Qt::QueuedConnection);
    });
}

void CSimulationController::Settle() {
    if (m_stepping) {
        FinishWorkerStep(m_flight, false);
    }
}

// Shown at most once a timer period while the run goes on; the tick shows
// the rest.
void CSimulationController::FinishWorkerStep(int64_t flight, bool goOn) {
    if (!m_stepping || flight != m_flight) {
        return;
    }
    m_worker.Wait();
    m_stepping = false;
    PassOnNotes();
    const bool more = AfterStep();
    if (!m_running) {
        emit WorldChanged();
        return;
    }
    const int64_t now = m_clock();
    m_lastTickEnd = now;
    MeasureRate(now);
    if (!more) {
        Stop();
        emit WorldChanged();
        return;
    }
    if (now - m_lastShownAt >= kTimerPeriodMs) {
        m_lastShownAt = now;
        emit WorldChanged();
        // Painted now, while nothing steps, so that the overlays show too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    }
    if (goOn) {
        ContinueRun();
    }
}

// As fast as it goes, the next step at once; at a speed, when its frame is
// due, letting go of steps owed for more than a frame.
void CSimulationController::ContinueRun() {
    if (m_runTarget < 0 && kSimSpeeds[m_speed].stepsPerTick > 0) {
        const SimSpeed& speed = kSimSpeeds[m_speed];
        const int64_t now = m_clock();
        const int64_t frames = (now - m_runStart + speed.periodMs / 2) / speed.periodMs;
        const int64_t due = frames * speed.stepsPerTick - m_stepsLetGo;
        if (m_runSteps >= due) {
            return;
        }
        if (due - m_runSteps > speed.stepsPerTick) {
            m_stepsLetGo += due - m_runSteps - speed.stepsPerTick;
            m_lastBehindAt = now;
        }
    }
    ++m_runSteps;
    if (!Advance()) {
        Stop();
        emit WorldChanged();
    }
}

void CSimulationController::PassOnNotes() {
    for (const Note& note : std::exchange(m_notes, {})) {
        switch (note.kind) {
        case Note::kStepped:
            emit Stepped();
            break;
        case Note::kCarAdded:
            emit CarAdded(note.car);
            break;
        case Note::kCarRemoved:
            emit CarRemoved(note.car);
            break;
        }
    }
}

// A step being taken on the worker carries the run on when it is done; the
// steps a tick took before it are shown then.
void CSimulationController::RunTick() {
    if (m_stepping) {
        return;
    }
    const int64_t start = m_clock();
    const bool fast = m_runTarget >= 0 || kSimSpeeds[m_speed].stepsPerTick == 0;
    const bool goOn = fast ? RunFastTick(start) : RunPacedTick(start);
    if (m_stepping) {
        return;
    }
    m_lastTickEnd = m_clock();
    MeasureRate(m_lastTickEnd);
    if (!goOn) {
        Stop();
    }
    m_lastShownAt = m_lastTickEnd;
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
    } while (goOn && !m_stepping && m_clock() - start < budget);
    return goOn;
}

// The steps of every frame due by now; a frame counts from the middle of its
// period, so a timer that fires a little early still takes its frame's steps.
bool CSimulationController::RunPacedTick(int64_t start) {
    const SimSpeed& speed = kSimSpeeds[m_speed];
    const int64_t frames = (start - m_runStart + speed.periodMs / 2) / speed.periodMs;
    const int64_t due = frames * speed.stepsPerTick - m_stepsLetGo;
    bool goOn = true;
    while (goOn && !m_stepping && m_runSteps < due && m_clock() - start < kFastTickBudgetMs) {
        goOn = Advance();
        ++m_runSteps;
    }
    // Steps owed any longer would come all at once when the load lifts.
    if (goOn && !m_stepping && m_runSteps < due) {
        m_stepsLetGo += due - m_runSteps;
        m_lastBehindAt = start;
    }
    return goOn;
}

void CSimulationController::MeasureRate(int64_t now) {
    m_rateSamples.emplace_back(now, m_runSteps);
    // Drops the oldest sample only while the next one is a full window old, so the rate still
    // spans a whole window once the run has lasted that long.
    while (m_rateSamples.size() > 2 && now - m_rateSamples[1].first >= kRateWindowMs) {
        m_rateSamples.pop_front();
    }
    // Stays true for a window after the last dropped steps, so the display does not flicker. The
    // count is tested as well because m_lastBehindAt may date from an earlier run.
    m_behind = m_stepsLetGo > 0 && now - m_lastBehindAt < kRateWindowMs;
}

void CSimulationController::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    RunTick();
}

bool CSimulationController::eventFilter(QObject* watched, QEvent* event) {
    if (m_stepping && ActsOnTheWorld(watched, *event)) {
        Settle();
    }
    return QObject::eventFilter(watched, event);
}

// Heard on the worker during its step, they wait until it is done.
void CSimulationController::OnStepped(const CSimulation& /*simulation*/) {
    if (OnWorker()) {
        m_notes.push_back({Note::kStepped, -1});
        return;
    }
    emit Stepped();
}

void CSimulationController::OnCarAdded(const CSimulation& /*simulation*/, int car) {
    if (OnWorker()) {
        m_notes.push_back({Note::kCarAdded, car});
        return;
    }
    emit CarAdded(car);
}

void CSimulationController::OnCarRemoved(const CSimulation& /*simulation*/, int car) {
    if (OnWorker()) {
        m_notes.push_back({Note::kCarRemoved, car});
        return;
    }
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
