#pragma once

#include <QObject>

class QComboBox;
class QWidget;

namespace velmora {

class CActionRegistry;
class CSimulationController;

// Commands over time: Play and Stop, Play/Pause on Space, one step forward
// or back, run to a step, the timeline over the history, and the speed (a
// menu of speeds, slower and faster, and a box for the tool bar). They drive the simulation
// controller and follow what it says.
class CTimeControls : public QObject {
    Q_OBJECT

  public:
    // Registers the actions in `actions`, the speed box as "time.speedBox"
    // and the timeline slider as "time.timeline".
    CTimeControls(CSimulationController& controller, CActionRegistry& actions, QWidget& window);

    QComboBox* SpeedBox() const { return m_speedBox; }

  private:
    void CreateActions();
    void OnRunToStep();
    void ShowSpeed(int speed);

    CSimulationController& m_controller;
    CActionRegistry& m_actions;
    QWidget& m_window;
    QComboBox* m_speedBox = nullptr;
};

} // namespace velmora
