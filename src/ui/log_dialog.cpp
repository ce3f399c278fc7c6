#include "ui/log_dialog.hpp"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <algorithm>
#include <climits>
#include <optional>

#include "app_base/dialog_units.hpp"
#include "app_base/modal_runner.hpp"
#include "sim/world.hpp"
#include "ui/car_history.hpp"
#include "ui/whole_history.hpp"

namespace velmora {

namespace {

// A decimal integer with optional white space around it and an optional sign;
// values beyond the 32-bit range saturate, since they are clamped to the
// fleet afterwards anyway.
std::optional<int> ParseInteger(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d+)\\s*$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    long long value = 0;
    for (const QChar digit : match.capturedView(2)) {
        value = std::min(value * 10 + digit.digitValue(), 1LL + INT_MAX);
    }
    if (match.capturedView(1) == QLatin1String("-")) {
        value = -value;
    }
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The edit control breaks lines at "\n"; the log's lines end in "\r\n".
QString ToControlText(const QString& text) {
    return QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QString FromControlText(const QString& text) {
    return QString(text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

CLogDialog::CLogDialog(const CWorld& world, QWidget* parent) : QDialog(parent), m_world(world) {
    CreateControls();
    SetLanguage(m_language);
    connect(m_numberEdit, &QLineEdit::textChanged, this, &CLogDialog::OnCarNumberChanged);
    connect(m_wholeBox, &QCheckBox::toggled, this, &CLogDialog::OnWholeHistoryToggled);
}

void CLogDialog::SetSimulation(const CSimulation* simulation) {
    m_simulation = simulation;
    m_wholeBox->setVisible(simulation != nullptr);
    ShowRange();
}

void CLogDialog::SetWholeHistory(bool on) {
    m_wholeBox->setChecked(on);
}

bool CLogDialog::WholeHistory() const {
    return m_wholeBox->isChecked();
}

// The box is enabled only while there is a history to re-run; checked, the
// label beside it says which steps the text covers.
void CLogDialog::ShowRange() {
    const std::optional<StepRange> range =
        m_simulation != nullptr ? WholeHistoryRange(*m_simulation) : std::nullopt;
    m_wholeBox->setEnabled(range.has_value());
    m_rangeLabel->setText(range && WholeHistory() ? WholeHistoryRangeText(*m_simulation, m_language)
                                                  : QString());
}

void CLogDialog::OnWholeHistoryToggled() {
    ShowRange();
    if (m_exchanging || !isVisible()) {
        return;
    }
    // The text follows the box for the car shown, as it follows the number.
    m_logText = LogTextOf(m_carNumber);
    UpdateData(false);
}

void CLogDialog::SetLanguage(LogLanguage language) {
    m_language = language;
    const bool english = language == LogLanguage::kEnglish;
    setWindowTitle(english ? QStringLiteral("Car log") : QStringLiteral("Журнал автомобиля"));
    m_label->setText(english ? QStringLiteral("Car") : QStringLiteral("Автомобиль"));
    m_wholeBox->setText(english ? QStringLiteral("Whole history") : QStringLiteral("Вся история"));
    ShowRange();
}

QString CLogDialog::LogTextOf(int car) {
    if (car < 0 || car >= m_world.m_cars.size()) {
        return {};
    }
    if (m_simulation != nullptr && WholeHistory()) {
        if (const std::optional<std::vector<CarStepLines>> steps =
                CollectWholeHistoryShowingProgress(*m_simulation, car, this)) {
            return QString::fromStdString(StepLinesText(*steps, m_language));
        }
        const QSignalBlocker quiet(m_wholeBox);
        SetWholeHistory(false);
        ShowRange();
    }
    return QString::fromStdString(
        MarkedLogText(m_world.m_cars[car], m_world.StepNumber(), m_language));
}

void CLogDialog::CreateControls() {
    const CDialogUnits units(font());
    setFixedSize(units.Size(522, 326));

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setGeometry(units.Rect(465, 305, 50, 14));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    m_logEdit = new QPlainTextEdit(this);
    m_logEdit->setGeometry(units.Rect(7, 31, 450, 288));
    m_logEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_logEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_logEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_logEdit->setTabChangesFocus(true);

    m_label = new QLabel(QStringLiteral("Автомобиль"), this);
    m_label->setGeometry(units.Rect(15, 14, 42, 8));
    // Cyrillic letters run wider than the Latin average the units are made
    // from; the label may take the gap before the number field rather than
    // lose its last letters.
    m_label->resize(std::clamp(m_label->sizeHint().width(), m_label->width(), units.X(63 - 15) - 1),
                    m_label->height());

    m_numberEdit = new QLineEdit(this);
    m_numberEdit->setGeometry(units.Rect(63, 11, 40, 14));
    m_numberEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), m_numberEdit));

    // Beside the number: the choice between the last 100 lines and the whole
    // history, and the steps the whole history covers.
    m_wholeBox = new QCheckBox(this);
    m_wholeBox->setGeometry(units.Rect(113, 12, 70, 12));
    m_wholeBox->setToolTip(
        QStringLiteral("Show the car's steps that the timeline still covers (the newest 20,000 "
                       "at most), re-run exactly, instead of its last 100 lines"));
    m_wholeBox->hide();
    m_rangeLabel = new QLabel(this);
    m_rangeLabel->setGeometry(units.Rect(187, 14, 265, 8));

    setTabOrder(m_okButton, m_logEdit);
    setTabOrder(m_logEdit, m_numberEdit);
    setTabOrder(m_numberEdit, m_wholeBox);
}

bool CLogDialog::UpdateData(bool saveAndValidate) {
    const QScopedValueRollback exchanging(m_exchanging, true);
    if (!saveAndValidate) {
        // A control whose text is already right is left alone, so its cursor
        // and scroll position stay where the user put them.
        const QString log = ToControlText(m_logText);
        if (m_logEdit->toPlainText() != log) {
            m_logEdit->setPlainText(log);
        }
        const QString number = QString::number(m_carNumber);
        if (m_numberEdit->text() != number) {
            m_numberEdit->setText(number);
        }
        return true;
    }
    m_logText = FromControlText(m_logEdit->toPlainText());
    const std::optional<int> number = ParseInteger(m_numberEdit->text());
    if (!number) {
        ShowMessage(this, QStringLiteral("Please enter an integer."));
        m_numberEdit->setFocus();
        m_numberEdit->selectAll();
        return false;
    }
    m_carNumber = *number;
    return true;
}

void CLogDialog::setVisible(bool visible) {
    if (visible && !isVisible()) {
        UpdateData(false);
        m_okButton->setFocus();
    }
    QDialog::setVisible(visible);
}

// Enter in the number field shows the car typed there instead of closing the
// dialog; everywhere else it presses OK.
void CLogDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_numberEdit->hasFocus()) {
        OnCarNumberChanged();
        m_numberEdit->selectAll();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CLogDialog::accept() {
    if (UpdateData(true)) {
        QDialog::accept();
    }
}

// Whatever the field held, the log shown is that of an existing car, and the
// field ends up showing that car's number. An invalid field leaves the number
// as it was, so the previous number comes back.
void CLogDialog::OnCarNumberChanged() {
    if (m_exchanging) {
        return;
    }
    UpdateData(true);
    const int count = m_world.m_cars.size();
    m_carNumber = std::clamp(m_carNumber, 0, std::max(count - 1, 0));
    m_logText = LogTextOf(m_carNumber);
    UpdateData(false);
}

} // namespace velmora
