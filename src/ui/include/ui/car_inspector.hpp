#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "render/inspect_overlay.hpp"
#include "sim/event_log.hpp"
#include "sim/explanation.hpp"
#include "ui/car_history.hpp"
#include "ui/map_overlay.hpp"
#include "ui/whole_history.hpp"

class QAction;
class QWidget;

namespace velmora {

class CActionRegistry;
class CInspectorDock;
class CSelection;
class CSimulationController;
class CVelmoraView;

// Explains the selected car, live: notes its every step in its history, and
// keeps its explanation and the inspector panel up to date at screen rate
// (on the controller's WorldChanged), and draws over the map
// the selection's ring and the line to the car in its way, the rules, the car
// numbers and the reason badges. It makes the Inspect commands and the
// inspector dock. When no car is selected and no badges are shown it does
// nothing on a step, so the simulation runs as fast as without it.
class CCarInspector : public CMapOverlay {
    Q_OBJECT
  public:
    CCarInspector(CSimulationController& controller, CSelection& selection, CVelmoraView& view,
                  CActionRegistry& actions, QWidget& window);

    const Explanation& SelectedExplanation() const { return m_explanation; }
    const CCarHistory& History() const { return m_history; }
    LogLanguage Language() const { return m_language; }
    // Shows the panel, the log dialog and exports in `language` and checks
    // its command in the Log language menu.
    void SetLanguage(LogLanguage language);
    // The cars per reason as the badges show them; all zero while the badges
    // are off.
    const ReasonCounts& Counts() const { return m_counts; }
    CInspectorDock& Dock() const { return *m_dock; }

    // Writes the selected car's history as UTF-8 text to `path`: the steps
    // the inspector keeps, or (`whole`) every step the timeline covers,
    // re-run. False on failure, with `error` saying why, and when the user
    // cancelled the re-run, with `error` empty.
    bool ExportLog(const QString& path, QString& error, bool whole = false);
    // Stops the run and shows the selected car's whole history in the panel.
    void ShowWholeHistory();

    void DrawOverlay(QPainter& painter, const QRect& area, const CVelmoraView& view) override;
    void DrawOnScreen(QPainter& painter, const CVelmoraView& view) override;

  private:
    // The rules' tags lie within this many map pixels of their car.
    static constexpr int kTagReach = 200;

    void CreateActions(CActionRegistry& actions);
    void OnSelectionChanged();
    void OnStepped();
    void OnWorldChanged();
    void RestartHistory();
    void SetColourByReason(bool on);
    // Explains what is on show again; repaints the map when the car in the
    // selected car's way is another.
    void Refresh();
    void ExplainEveryCar();
    void GoToCar();
    void ChooseExportFile(bool whole);
    // The selected car's whole history, after stopping the run; nothing
    // when the user cancelled it.
    std::optional<std::vector<CarStepLines>> CollectSelectedHistory();

    CSimulationController& m_controller;
    const CWorld& m_world;
    CSelection& m_selection;
    CVelmoraView& m_view;
    QWidget& m_window;
    CInspectorDock* m_dock = nullptr;
    QAction* m_showInspector = nullptr;
    QAction* m_showRules = nullptr;
    QAction* m_carNumbers = nullptr;
    QAction* m_colourByReason = nullptr;
    QAction* m_russian = nullptr;
    QAction* m_english = nullptr;
    Explanation m_explanation;
    CCarHistory m_history;
    LogLanguage m_language = LogLanguage::kRussian;
    std::vector<Explanation> m_everyCar; // filled only while the badges are on
    ReasonCounts m_counts{};
};

} // namespace velmora
