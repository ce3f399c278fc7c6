#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "render/inspect_overlay.hpp"
#include "sim/event_log.hpp"
#include "sim/explanation.hpp"
#include "ui/car_history.hpp"
#include "ui/inspect_actions.hpp"
#include "ui/velmora_view.hpp"

class QPainter;
class QRect;

namespace velmora {

class CInspectorDock;

// Explains the selected car, live: keeps its explanation, its step history
// and the inspector panel up to date after every step, draws the selection,
// the rules, the car numbers and the reason badges over the map, and follows
// the car. When no car is selected and no badges are shown it does nothing
// on a step, so the simulation runs as fast as without it.
class CCarInspector : public QObject {
    Q_OBJECT
  public:
    CCarInspector(const CWorld& world, CVelmoraView& view, CInspectorDock& dock,
                  const InspectActions& actions, QObject* parent);

    // Selects car `car` (-1: none), opens the panel and shows the car.
    void Select(int car);
    int Selected() const { return m_selected; }
    const Explanation& SelectedExplanation() const { return m_explanation; }
    const CCarHistory& History() const { return m_history; }
    LogLanguage Language() const { return m_language; }
    // The cars per reason as the badges show them; all zero while the badges
    // are off.
    const ReasonCounts& Counts() const { return m_counts; }
    const InspectActions& Actions() const { return m_actions; }
    CInspectorDock& Dock() const { return m_dock; }

    // Writes the selected car's history as UTF-8 text to `path`; on failure
    // `error` says why.
    bool ExportLog(const QString& path, QString& error) const;

  private:
    void OnStepped();
    void OnWorldChanged();
    void OnCarClicked(int car);
    void OnCarRemoved(int car);
    void SetLanguage(LogLanguage language);
    void SetColourByReason(bool on);
    void Refresh();
    void ExplainEveryCar();
    void CentreOnSelected();
    void GoToCar();
    void ChooseExportFile();
    void DrawOverlay(QPainter& painter, const QRect& area);
    void Repaint();

    const CWorld& m_world;
    CVelmoraView& m_view;
    CInspectorDock& m_dock;
    InspectActions m_actions;
    int m_selected = -1;
    Explanation m_explanation;
    CCarHistory m_history;
    LogLanguage m_language = LogLanguage::kRussian;
    std::vector<Explanation> m_everyCar; // filled only while the badges are on
    ReasonCounts m_counts{};
};

} // namespace velmora
