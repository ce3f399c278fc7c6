#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QRect>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "edit/edit_command.hpp"
#include "edit/edit_record.hpp"
#include "edit/graph_queries.hpp"
#include "sim/simulation.hpp"
#include "ui/sim_speed.hpp"
#include "ui/step_worker.hpp"

namespace velmora {

// The window's clock: runs the simulation on a timer at the chosen speed,
// steps it once, runs it on to a chosen step, pauses it and takes it back in
// time, and is the one way the window changes the world. It keeps the
// session's history on, so that any step of the recent past can be had
// again. It hears every change from the session and passes it on as signals:
// Stepped after every step, for what must be noted of each (cheaply), and
// WorldChanged at screen rate, from which every widget repaints; nobody polls.
//
// A run keeps to its speed by the clock, not by counting ticks: a tick takes
// the steps of every frame due since the last one, so a late tick skips
// frames, not steps. A tick steps for at most kFastTickBudgetMs; what it
// cannot take then is let go, and the run counts as behind, with the rate
// it really achieves.
//
// A run of a city of many cars steps on a worker thread, one step at a time,
// while the window goes on zooming, scrolling and drawing the step shown
// last. While a step is being taken (IsStepping) nothing but the worker
// touches the world; what the session tells of it is held back and
// passed on once it is done, so every signal, every widget and every
// command sees a whole step. Input that may act on the world (clicks, keys)
// first waits for the step being taken (Settle), and so does every command
// here: pausing, stepping, editing and saving happen between steps.
class CSimulationController : public QObject, private CSimulationObserver {
    Q_OBJECT

  public:
    static constexpr int kTimerPeriodMs = 50;
    // The span over which the real rate is measured.
    static constexpr int kRateWindowMs = 1000;
    // A run of this many cars or more steps on the worker: a step of fewer
    // (a millisecond or so) costs less on the window's thread than the
    // hand-over would.
    static constexpr int kWorkerCars = 20000;
    // Milliseconds on a steady clock.
    using Clock = std::function<int64_t()>;

    explicit CSimulationController(CSimulation& simulation, QObject* parent = nullptr);
    ~CSimulationController() override;

    // Puts in another clock, for tests that run the timer by hand.
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    const CWorld& World() const { return m_simulation.World(); }
    CSimulation& Simulation() const { return m_simulation; }

    void Play();
    void Stop();
    // Space: plays when stopped, stops when running.
    void TogglePlay();
    // One step; only while stopped.
    void StepOnce();
    // Runs as fast as it goes, whatever the speed, and stops at `step`.
    void RunToStep(int64_t step);
    // One step back; only while stopped and while the history reaches back.
    void StepBack();
    bool CanStepBack() const;
    // Stops, then puts the world at step `step` of the history (clamped to
    // the steps it covers, and stepping on past its end).
    void Seek(int64_t step);
    // Stops after the step being taken, however many more the tick would
    // have run; for watches that act on the Stepped signal.
    void PauseAfterThisStep() { m_pauseRequested = true; }
    // The speed, an index into kSimSpeeds; clamped to the speeds there are.
    void SetSpeed(int speed);
    // Whether a step is being taken on the worker: the world must not be
    // read until it is done.
    bool IsStepping() const { return m_stepping; }
    // Waits for the step being taken on the worker and passes on what it
    // did; a run goes on from the next tick.
    void Settle();
    // A run steps a world of `cars` cars or more on the worker.
    void SetWorkerCars(int cars) { m_workerCars = cars; }

    bool IsRunning() const { return m_running; }
    int Speed() const { return m_speed; }
    int TimerId() const { return m_timer.timerId(); }
    // Whether the run falls behind its speed: a tick within the last
    // kRateWindowMs could not take all its steps.
    bool IsBehind() const { return m_behind; }
    // The steps per second the run achieved over the last kRateWindowMs.
    double RealRate() const;

    // Adds a car at junction `junction`; false when it has no road to start on.
    bool AddCar(int junction);
    void RemoveCar(int car);
    // Gives each junction of `controllers` its controller, at the step shown;
    // the settings are checked by the caller (SignalSettingsFault).
    void SetSignals(const std::vector<std::pair<int, SignalSettings>>& controllers);
    // Gives lights back as they were, clocks and phases too.
    void RestoreLights(std::vector<KeptLight> lights);
    // Sets the phase of a light that is set by hand (CWorld::LightIsManual).
    void SetPhase(int junction, int phase);
    // Applies an edit of the road graph at the step shown, whether the
    // simulation runs or stands. Cars on a road it takes away leave with it
    // (CarRemoved for each); the outcome counts them.
    edit::EditOutcome Edit(std::unique_ptr<const edit::CRoadEditCommand> edit);
    // The edits that made the road graph shown out of the one the world was
    // loaded with (those undone left out), as one command to make them again
    // on the world loaded anew; null when the graph is as loaded.
    std::unique_ptr<edit::CRoadEditCommand> EditsSinceLoad() const {
        return m_edits.Replay(World().m_junctions);
    }
    // The road graph the world was loaded with.
    const std::vector<Junction>& RoadsLoaded() const { return m_edits.Loaded(); }
    // Whether the road graph shown is the one the world was loaded with.
    bool RoadsAsLoaded() const { return edit::SameRoads(World().m_junctions, RoadsLoaded()); }

  signals:
    void RunningChanged(bool running);
    void SpeedChanged(int speed);
    // One step was taken; emitted after every step, however many a tick runs.
    // Receivers note what they need of it and show it on WorldChanged.
    void Stepped();
    // The world changed and is worth showing, at most once a tick (every
    // kTimerPeriodMs or slower): after a tick's steps and when a run stops,
    // a single step, a car added or removed, another world.
    void WorldChanged();
    // Car `car`, the last, joined the fleet (the Add car tool, a spawn round).
    void CarAdded(int car);
    // Car `car` left; the cars behind it moved down one number.
    void CarRemoved(int car);
    // Another world took the place of the one shown (opened, restarted).
    void WorldReplaced();
    // An edit changed the road graph within `area` (map pixels);
    // WorldChanged follows.
    void RoadsEdited(const QRect& area);
    // An edit gave the junctions new numbers: junction j is now `numbers[j]`,
    // or left when that is -1. Emitted before RoadsEdited.
    void JunctionsRenumbered(const std::vector<int>& numbers);
    // The same city went to another step of its history (Step Back, the
    // timeline); it stood at step `from` before. Cars keep their numbers
    // only as far as the history says: CSimulation's History()->FollowCar.
    void TimeMoved(int64_t from);

  protected:
    void timerEvent(QTimerEvent* event) override;
    // Settles before input that may act on the world reaches its widget.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void StartTimer(int speed);
    void RunTick();
    // Steps for one tick of the run at the chosen speed; false when it must stop.
    bool RunPacedTick(int64_t start);
    // Steps for one tick as fast as it goes; false when it must stop.
    bool RunFastTick(int64_t start);
    void MeasureRate(int64_t now);
    // Steps once, on the worker for a run of many cars; false when the run
    // must stop after this step.
    bool Advance();
    // Whether the run goes on after the step just taken.
    bool AfterStep();
    void StartWorkerStep();
    // The step on the worker, numbered `flight`, is done: passes on what it
    // did and, unless `goOn` is false, carries the run on.
    void FinishWorkerStep(int64_t flight, bool goOn);
    // Takes the next step of a run when one is due, after a step on the worker.
    void ContinueRun();
    // What the session told during a step on the worker, in order.
    struct Note {
        enum Kind { kStepped, kCarAdded, kCarRemoved } kind;
        int car;
    };
    bool OnWorker() const { return std::this_thread::get_id() != m_windowThread; }
    void PassOnNotes();

    void OnStepped(const CSimulation& simulation) override;
    void OnCarAdded(const CSimulation& simulation, int car) override;
    void OnCarRemoved(const CSimulation& simulation, int car) override;
    void OnWorldReplaced(const CSimulation& simulation) override;
    void OnTimeMoved(const CSimulation& simulation, int64_t from) override;

    CSimulation& m_simulation;
    edit::CEditRecord m_edits;
    bool m_running = false;
    int m_speed = kRealTimeSpeed;
    int64_t m_runTarget = -1; // the step that RunToStep stops at, or -1
    bool m_pauseRequested = false;
    Clock m_clock;
    // The run at the chosen speed: when it started, the steps it took, and
    // the steps let go when it fell behind.
    int64_t m_runStart = 0;
    int64_t m_runSteps = 0;
    int64_t m_stepsLetGo = 0;
    // The run's (time, steps taken) after each tick, over the last kRateWindowMs.
    std::deque<std::pair<int64_t, int64_t>> m_rateSamples;
    int64_t m_lastBehindAt = 0;
    int64_t m_lastTickEnd = -1; // when the last tick's steps ended, or -1
    bool m_behind = false;
    int64_t m_lastShownAt = 0; // when WorldChanged was last emitted for a run's step
    int m_workerCars = kWorkerCars;
    bool m_stepping = false;
    int64_t m_flight = 0; // the number of the last step started on the worker
    std::vector<Note> m_notes;
    std::thread::id m_windowThread = std::this_thread::get_id();
    // Stops itself when the controller is destroyed.
    QBasicTimer m_timer;
    CStepWorker m_worker;
};

} // namespace velmora
