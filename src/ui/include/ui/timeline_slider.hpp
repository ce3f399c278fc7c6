#pragma once

#include <QSlider>

namespace velmora {

class CSimulationController;

// The steps the history covers, with the step shown as its handle: dragging
// the handle and letting go, or clicking beside it, takes the world to that
// step through the controller. It follows the world as it runs.
class CTimelineSlider : public QSlider {
    Q_OBJECT

  public:
    explicit CTimelineSlider(CSimulationController& controller, QWidget* parent = nullptr);

  private:
    // The covered range and the step shown, without seeking.
    void ShowTime();

    CSimulationController& m_controller;
};

} // namespace velmora
