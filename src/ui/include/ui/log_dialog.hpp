#pragma once

#include <QDialog>
#include <QString>

#include "sim/event_log.hpp"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

class CWorld;

// The modal window in which the user reads one car's event log, each step
// headed by its number. The owner sets m_carNumber and m_logText before
// showing it; typing another number (or Enter in the number field) shows
// that car's log at once, corrected to a car that exists.
class CLogDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CLogDialog(const CWorld& world, QWidget* parent = nullptr);

    // The language of the title, the label and a newly chosen car's log.
    void SetLanguage(LogLanguage language);
    LogLanguage Language() const { return m_language; }
    // The log of car `car` as the dialog shows it.
    QString LogTextOf(int car) const;

    // Moves both members into the controls (false) or reads them back (true).
    // Reading fails, with a message and the number left as it was, when the
    // number field holds no integer.
    bool UpdateData(bool saveAndValidate);

    void setVisible(bool visible) override;
    void accept() override;

    QPushButton* OkButton() const { return m_okButton; }
    QPlainTextEdit* LogEdit() const { return m_logEdit; }
    QLineEdit* NumberEdit() const { return m_numberEdit; }

    QString m_logText; // lines end in "\r\n", as the car writes them
    int m_carNumber = 0;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void OnCarNumberChanged();
    void CreateControls();

    const CWorld& m_world;
    LogLanguage m_language = LogLanguage::kRussian;
    QLabel* m_label = nullptr;
    QPushButton* m_okButton = nullptr;
    QPlainTextEdit* m_logEdit = nullptr;
    QLineEdit* m_numberEdit = nullptr;
    bool m_exchanging = false;
};

} // namespace velmora
