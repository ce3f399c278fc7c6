#pragma once

class QAction;
class QActionGroup;
class QDockWidget;
class QMainWindow;
class QObject;
class QToolBar;

namespace velmora {

class CVelmoraView;
class CWorld;
class CCarInspector;

// The commands of the Inspect menu; the tool and the toggles also sit on the
// second tool bar. Each has a key and a status-bar prompt.
struct InspectActions {
    QAction* selectCar = nullptr;
    QAction* showInspector = nullptr;
    QAction* follow = nullptr;
    QAction* showRules = nullptr;
    QAction* carNumbers = nullptr;
    QAction* colourByReason = nullptr;
    QAction* goToCar = nullptr;
    QAction* russianLog = nullptr;
    QAction* englishLog = nullptr;
    QAction* exportLog = nullptr;
};

InspectActions CreateInspectActions(QObject* owner);

// Adds the Inspect menu (after the others), the inspect tool bar beside the first,
// and the car inspector dock to `frame`, and wires them to `view` and
// `world`. Returns the inspector, owned by the frame.
CCarInspector* InstallInspector(QMainWindow& frame, const CWorld& world, CVelmoraView& view);

} // namespace velmora
