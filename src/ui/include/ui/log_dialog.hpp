#pragma once

#include <QDialog>
#include <QString>

#include "sim/fleet.hpp"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace velmora {

// The modal window in which the user reads one car's event log. The owner
// sets m_carNumber and m_logText before showing it; typing another number
// shows that car's log at once, corrected to a car that exists.
class CLogDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CLogDialog(const CFleet& cars, QWidget* parent = nullptr);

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
    // The language in which a newly chosen car's log is shown.
    velmora::LogLanguage m_language = velmora::LogLanguage::kRussian;

  private:
    void OnCarNumberChanged();
    void CreateControls();

    const CFleet& m_cars;
    QPushButton* m_okButton = nullptr;
    QPlainTextEdit* m_logEdit = nullptr;
    QLineEdit* m_numberEdit = nullptr;
    bool m_exchanging = false;
};

} // namespace velmora
