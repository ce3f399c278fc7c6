#pragma once

#include <QDockWidget>
#include <deque>

#include "sim/event_log.hpp"
#include "sim/explanation.hpp"
#include "ui/car_history.hpp"
#include "ui/whole_history.hpp"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class CWorld;
class CAutomatonDiagram;
class CAutomatonKey;

// The dockable panel that explains the selected car: who it is, what state
// it is in and why, the automaton with its last transition, the inputs and
// actions of its last step, the turn it chose and its log, grouped by step.
class CInspectorDock : public QDockWidget {
    Q_OBJECT
  public:
    explicit CInspectorDock(QWidget* parent = nullptr);

    // Shows car `car` as it stands now; `explanation` is its reason.
    void ShowCar(const CWorld& world, int car, const Explanation& explanation,
                 LogLanguage language);
    void ShowNoCar();
    // Replaces the log with the whole history.
    void ShowHistory(const CCarHistory& history, LogLanguage language);
    // Adds the steps of `history` not shown yet to the log, in one go, and
    // drops the oldest shown as the history dropped them; starts the log
    // over when most of the history is new. While the simulation `running`
    // goes through more steps a refresh than the history holds, the log
    // shows only the newest kRunningSteps of them, which is all that can be
    // seen go by; it shows the whole history again once the run stops.
    void ShowNewSteps(const CCarHistory& history, LogLanguage language, bool running);
    static constexpr std::size_t kRunningSteps = 100;
    // Replaces the log with the car's whole history, of the steps `range`
    // says in words, until the history is shown again or the next steps push
    // its oldest out.
    void ShowWholeHistory(const std::vector<CarStepLines>& steps, const QString& range,
                          LogLanguage language);

    QLabel* TitleLabel() const { return m_title; }
    QLabel* IdLabel() const { return m_id; }
    QLabel* StateLabel() const { return m_state; }
    QLabel* ReasonText() const { return m_reason; }
    QLabel* TurnLabel() const { return m_turn; }
    QLabel* LastStepLabel() const { return m_lastStep; }
    // "Now, at step N" over the state, reason and turn; "Last step (N)" over
    // the inputs and actions that led there, which may differ from now.
    QGroupBox* NowGroup() const { return m_nowGroup; }
    QGroupBox* LastStepGroup() const { return m_lastStepGroup; }
    CAutomatonDiagram* Diagram() const { return m_diagram; }
    CAutomatonKey* Key() const { return m_key; }
    QPlainTextEdit* LogView() const { return m_log; }
    QPushButton* ExportButton() const { return m_export; }
    QPushButton* WholeHistoryButton() const { return m_whole; }
    QGroupBox* LogGroup() const { return m_logGroup; }

  signals:
    // The blocker link in the reason was clicked.
    void CarLinkActivated(int car);
    void ExportRequested();
    void WholeHistoryRequested();

  private:
    void CreateContents();
    void AppendText(const std::string& text);
    // The log's title says again that it shows the live history.
    void ShowLiveTitle();
    // Replaces the log with the `newest` steps of the history.
    void ShowSteps(const CCarHistory& history, LogLanguage language, std::size_t newest);

    QLabel* m_title = nullptr;
    QLabel* m_id = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_reason = nullptr;
    QLabel* m_turn = nullptr;
    CAutomatonDiagram* m_diagram = nullptr;
    CAutomatonKey* m_key = nullptr;
    QLabel* m_lastStep = nullptr;
    QGroupBox* m_nowGroup = nullptr;
    QGroupBox* m_lastStepGroup = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_whole = nullptr;
    QGroupBox* m_logGroup = nullptr;
    // Lines shown per step, oldest first, so the oldest can be dropped.
    std::deque<int> m_linesPerStep;
    int64_t m_newestShown = -1;
    bool m_wholeHistoryShown = true; // false while only the newest steps are
    bool m_logAtBottom = true;
};

// The car's state in plain words ("Standing at the stop line").
QString StateDescription(int state);
// Why the car does what it does, in plain words; the blocker, if any, as a
// link "car:N".
QString ReasonSentence(const CWorld& world, int car, const Explanation& explanation);
// The turn the car has chosen, in words.
QString TurnSentence(const CWorld& world, int car);

} // namespace velmora
