#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QRect>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "edit/edit_command.hpp"
#include "edit/edit_record.hpp"
#include "sim/simulation.hpp"
#include "ui/sim_speed.hpp"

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
class CSimulationController : public QObject, private CSimulationObserver {
    Q_OBJECT

  public:
    static constexpr int kTimerPeriodMs = 50;
    // The span over which the real rate is measured.
    static constexpr int kRateWindowMs = 1000;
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
    // The same city went to another step of its history (Step Back, the
    // timeline); it stood at step `from` before. Cars keep their numbers
    // only as far as the history says: CSimulation's History()->FollowCar.
    void TimeMoved(int64_t from);

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    void StartTimer(int speed);
    void RunTick();
    // Steps for one tick of the run at the chosen speed; false when it must stop.
    bool RunPacedTick(int64_t start);
    // Steps for one tick as fast as it goes; false when it must stop.
    bool RunFastTick(int64_t start);
    void MeasureRate(int64_t now);
    // Steps once; false when the run must stop after this step.
    bool Advance();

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
    // Stops itself when the controller is destroyed.
    QBasicTimer m_timer;
};

} // namespace velmora
