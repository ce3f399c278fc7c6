#pragma once

#include <QDialog>
#include <QString>

#include "sim/event_log.hpp"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class CSimulation;
class CWorld;

// The modal window in which the user reads one car's event log, each step
// headed by its number. The owner sets m_carNumber and m_logText before
// showing it; typing another number (or Enter in the number field) shows
// that car's log at once, corrected to a car that exists. Given the
// session, it can show instead the car's whole history, re-run from the
// session's timeline; the view opens it on the last 100 lines every time.
class CLogDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CLogDialog(const CWorld& world, QWidget* parent = nullptr);

    // The language of the title, the label and a newly chosen car's log.
    void SetLanguage(LogLanguage language);
    LogLanguage Language() const { return m_language; }
    // The session whose timeline the whole history is re-run from; without
    // one the Whole history box is hidden, without a history it is disabled.
    void SetSimulation(const CSimulation* simulation);
    // Shows the whole history (true) or the car's last 100 lines.
    void SetWholeHistory(bool on);
    bool WholeHistory() const;
    // The log of car `car` as the dialog shows it. For a whole history that
    // the user cancels, the box is cleared and the last 100 lines are given.
    QString LogTextOf(int car);

    // Moves both members into the controls (false) or reads them back (true).
    // Reading fails, with a message and the number left as it was, when the
    // number field holds no integer.
    bool UpdateData(bool saveAndValidate);

    void setVisible(bool visible) override;
    void accept() override;

    QPushButton* OkButton() const { return m_okButton; }
    QPlainTextEdit* LogEdit() const { return m_logEdit; }
    QLineEdit* NumberEdit() const { return m_numberEdit; }
    QCheckBox* WholeHistoryBox() const { return m_wholeBox; }
    QLabel* RangeLabel() const { return m_rangeLabel; }

    QString m_logText; // lines end in "\r\n", as the car writes them
    int m_carNumber = 0;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void OnCarNumberChanged();
    void CreateControls();
    void OnWholeHistoryToggled();
    void ShowRange();

    const CWorld& m_world;
    const CSimulation* m_simulation = nullptr;
    LogLanguage m_language = LogLanguage::kRussian;
    QLabel* m_label = nullptr;
    QPushButton* m_okButton = nullptr;
    QPlainTextEdit* m_logEdit = nullptr;
    QLineEdit* m_numberEdit = nullptr;
    QCheckBox* m_wholeBox = nullptr;
    QLabel* m_rangeLabel = nullptr;
    bool m_exchanging = false;
};

} // namespace velmora
