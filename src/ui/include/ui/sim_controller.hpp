#pragma once

#include <QBasicTimer>
#include <QObject>
#include <cstdint>

#include "sim/simulation.hpp"
#include "ui/sim_speed.hpp"

namespace velmora {

// The window's clock: runs the simulation on a timer at the chosen speed,
// steps it once, runs it on to a chosen step, pauses it and takes it back in
// time, and is the one way the window changes the world. It keeps the
// session's history on, so that any step of the recent past can be had again. It hears every change
// from the session and passes it on as signals, from which every widget repaints; nobody polls.
class CSimulationController : public QObject, private CSimulationObserver {
    Q_OBJECT

  public:
    static constexpr int kTimerPeriodMs = 50;

    explicit CSimulationController(CSimulation& simulation, QObject* parent = nullptr);
    ~CSimulationController() override;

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

    // Adds a car at junction `junction`; false when it has no road to start on.
    bool AddCar(int junction);
    void RemoveCar(int car);

  signals:
    void RunningChanged(bool running);
    void SpeedChanged(int speed);
    // One step was taken; emitted after every step, however many a tick runs.
    void Stepped();
    // The world changed and is worth showing: after a tick's steps, a single
    // step, a car added or removed, another world.
    void WorldChanged();
    // Car `car`, the last, joined the fleet (the Add car tool, a spawn round).
    void CarAdded(int car);
    // Car `car` left; the cars behind it moved down one number.
    void CarRemoved(int car);
    // Another world took the place of the one shown (opened, restarted).
    void WorldReplaced();
    // The same city went to another step of its history (Step Back, the
    // timeline); it stood at step `from` before. Cars keep their numbers
    // only as far as the history says: CSimulation's History()->FollowCar.
    void TimeMoved(int64_t from);

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    void StartTimer(int speed);
    void RunTick();
    // Steps once; false when the run must stop after this step.
    bool Advance();

    void OnStepped(const CSimulation& simulation) override;
    void OnCarAdded(const CSimulation& simulation, int car) override;
    void OnCarRemoved(const CSimulation& simulation, int car) override;
    void OnWorldReplaced(const CSimulation& simulation) override;
    void OnTimeMoved(const CSimulation& simulation, int64_t from) override;

    CSimulation& m_simulation;
    bool m_running = false;
    int m_speed = kRealTimeSpeed;
    int64_t m_runTarget = -1; // the step that RunToStep stops at, or -1
    bool m_pauseRequested = false;
    // Stops itself when the controller is destroyed.
    QBasicTimer m_timer;
};

} // namespace velmora
