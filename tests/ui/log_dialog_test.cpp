/*
 * Drives the car log dialog with simulated keys and clicks and compares what it shows with log
 * text computed directly from the cars. One city is built and stepped once for the whole run and
 * shared by the cases, while each case gets a new dialog and a new modal script. A case normally
 * sets the dialog's members, shows it, retypes the car number and then looks at the fields, the
 * members and the dialog result. The script records message boxes, so a case can demand one or
 * demand none.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app_base/dialog_units.hpp"
#include "modal_script.hpp"
#include "sim/step_trace.hpp"
#include "test_city.hpp"
#include "ui/car_history.hpp"
#include "ui/log_dialog.hpp"

namespace velmora {

namespace {

QString LogOf(const CWorld& world, int car, LogLanguage language = LogLanguage::kRussian) {
    return QString::fromStdString(MarkedLogText(world.m_cars[car], world.StepNumber(), language));
}

// The text the log field shows, with the log's own line ends.
QString Shown(const CLogDialog& dialog) {
    // toPlainText() separates lines with a bare \n, while the log uses \r\n, so without the
    // replacement no log of several lines could match.
    return dialog.LogEdit()->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

class LogDialogTest : public QObject {
    Q_OBJECT

    CWorld m_world;
    std::unique_ptr<CLogDialog> m_dialog;
    std::unique_ptr<ModalScript> m_script;

    // Valid only between init() and cleanup(), which create and destroy the dialog for each case.
    CLogDialog& Dialog() { return *m_dialog; }

    // Opens the dialog on car `car` the way the view does.
    void Open(int car) {
        // The members must be set before show(), because the dialog fills its fields from them
        // when it opens.
        Dialog().m_carNumber = car;
        Dialog().m_logText = LogOf(m_world, car);
        Dialog().show();
        // On failure QVERIFY returns from Open() only; the case is marked failed but its next
        // lines still run.
        QVERIFY(QTest::qWaitForWindowExposed(&Dialog()));
    }
    void Retype(const QString& text) {
        // Selecting everything makes the first key replace the old number. Keys arrive one at a
        // time, so typing 42 over 3 first gives 4.
        Dialog().NumberEdit()->selectAll();
        QTest::keyClicks(Dialog().NumberEdit(), text);
    }

  private slots:
    void initTestCase() {
        BuildTestCity(m_world);
        // Enough steps that every car's log differs from the others'.
        for (int i = 0; i < 150; ++i) {
            m_world.Step();
        }
        // If the two logs were equal, a dialog that kept showing the old car could still pass.
        QVERIFY(LogOf(m_world, 3) != LogOf(m_world, 5));
    }
    void init() {
        m_script = std::make_unique<ModalScript>();
        m_dialog = std::make_unique<CLogDialog>(m_world);
    }
    void cleanup() {
        // The dialog goes before the count is read, so a message raised while it is destroyed is
        // counted too.
        m_dialog.reset();
        QCOMPARE(m_script->Unexpected(), 0);
        m_script.reset();
    }

    void layout() {
        const CDialogUnits units(Dialog().font());
        QCOMPARE(Dialog().windowTitle(), QStringLiteral("Журнал автомобиля"));
        QCOMPARE(Dialog().size(), units.Size(522, 326));
        QCOMPARE(Dialog().LogEdit()->geometry(), units.Rect(7, 31, 450, 288));
        QCOMPARE(Dialog().NumberEdit()->geometry(), units.Rect(63, 11, 40, 14));
        QCOMPARE(Dialog().OkButton()->geometry(), units.Rect(465, 305, 50, 14));
        QCOMPARE(Dialog().findChild<QLabel*>()->text(), QStringLiteral("Автомобиль"));
        QCOMPARE(Dialog().LogEdit()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(!Dialog().LogEdit()->isReadOnly());
        QVERIFY(Dialog().OkButton()->isDefault());
    }

    void dialogUnitsFollowTheFont() {
        QFont small = Dialog().font();
        small.setPointSize(8);
        QFont large = small;
        large.setPointSize(16);
        QVERIFY(CDialogUnits(large).X(522) > CDialogUnits(small).X(522));
        const CDialogUnits units(small);
        // Four horizontal units make one base width and eight vertical units one base height, as
        // in Windows dialog templates.
        QCOMPARE(units.X(4), units.BaseX());
        QCOMPARE(units.Y(8), units.BaseY());
    }

    // Opening shows the members as the view set them, without rebuilding.
    void opensOnTheCarGiven() {
        Open(3);
        QCOMPARE(Dialog().NumberEdit()->text(), QStringLiteral("3"));
        QCOMPARE(Shown(Dialog()), LogOf(m_world, 3));
        QVERIFY(Shown(Dialog()).endsWith(QStringLiteral("\r\n")));
        QVERIFY(m_script->Messages().isEmpty());
        QCOMPARE(QApplication::focusWidget(), Dialog().OkButton());
    }

    // The fleet has cars 0 to 8, so 42 becomes 8, and 99999999999, too large for a 32-bit int,
    // must also end at 8 instead of wrapping.
    void numberIsClampedToTheFleet_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("car");
        QTest::newRow("5") << "5" << 5;
        QTest::newRow("42 is past the last car") << "42" << 8;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("8") << "8" << 8;
        QTest::newRow("99999999999 saturates") << "99999999999" << 8;
    }
    void numberIsClampedToTheFleet() {
        QFETCH(QString, typed);
        QFETCH(int, car);
        Open(3);
        Retype(typed);
        QCOMPARE(Dialog().NumberEdit()->text(), QString::number(car));
        QCOMPARE(Dialog().m_carNumber, car);
        QCOMPARE(Shown(Dialog()), LogOf(m_world, car));
        QVERIFY(m_script->Messages().isEmpty());
    }

    // The ring's lines as the car wrote them, each complete step headed by
    // its number: the newest is the world's step, the others count back.
    void stepsAreHeadedByTheirNumbers() {
        const CCar& car = m_world.m_cars[3];
        const std::string marked = MarkedLogText(car, m_world.StepNumber(), LogLanguage::kRussian);
        std::string lines;
        std::vector<int64_t> numbers;
        std::size_t start = 0;
        while (start < marked.size()) {
            // The + 2 steps past the \r\n to the start of the next line, so each line keeps its
            // line end. This relies on the log's last line ending in \r\n as well.
            const std::size_t end = marked.find("\r\n", start) + 2;
            const std::string line = marked.substr(start, end - start);
            if (line.starts_with("--- шаг ")) {
                // size() counts bytes, which is what substr() needs, as Cyrillic letters take more
                // than one each. stoll() stops at the first character after the digits.
                numbers.push_back(std::stoll(line.substr(std::string("--- шаг ").size())));
            } else {
                lines += line;
            }
            start = end;
        }
        QCOMPARE(lines, car.LogText());
        QCOMPARE(numbers.size(), StepsInRing(car.m_log).size());
        QVERIFY(!numbers.empty());
        QCOMPARE(numbers.back(), m_world.StepNumber());
        for (std::size_t i = 1; i < numbers.size(); ++i) {
            QCOMPARE(numbers[i], numbers[i - 1] + 1);
        }
    }

    // Enter in the number field shows the car typed, clamped, and leaves the
    // dialog open; Enter elsewhere is OK.
    void enterInTheNumberFieldShowsTheCar() {
        Open(3);
        QTest::mouseClick(Dialog().NumberEdit(), Qt::LeftButton);
        Retype(QStringLiteral("42"));
        QTest::keyClick(Dialog().NumberEdit(), Qt::Key_Return);
        QVERIFY(Dialog().isVisible());
        QCOMPARE(Dialog().NumberEdit()->text(), QStringLiteral("8"));
        QCOMPARE(Dialog().NumberEdit()->selectedText(), QStringLiteral("8"));
        QCOMPARE(Shown(Dialog()), LogOf(m_world, 8));
        Dialog().OkButton()->setFocus();
        QTest::keyClick(Dialog().OkButton(), Qt::Key_Return);
        QVERIFY(!Dialog().isVisible());
        QCOMPARE(Dialog().result(), int(QDialog::Accepted));
    }

    void titleLabelAndLogFollowTheLanguage() {
        Dialog().SetLanguage(LogLanguage::kEnglish);
        Open(3);
        // Open() set a Russian log, so only the text that the dialog builds itself for car 5 can
        // be English.
        Retype(QStringLiteral("5"));
        QCOMPARE(Dialog().windowTitle(), QStringLiteral("Car log"));
        QCOMPARE(Dialog().findChild<QLabel*>()->text(), QStringLiteral("Car"));
        QCOMPARE(Shown(Dialog()), LogOf(m_world, 5, LogLanguage::kEnglish));
        QVERIFY(Shown(Dialog()).contains(QStringLiteral("--- step ")));
    }

    void acceptsDigitsOnly() {
        Open(0);
        Dialog().NumberEdit()->selectAll();
        QTest::keyClicks(Dialog().NumberEdit(), QStringLiteral("a-+ 7x"));
        QCOMPARE(Dialog().NumberEdit()->text(), QStringLiteral("7"));
    }

    void emptyFieldBringsThePreviousNumberBack() {
        Open(3);
        // Typing 6 first shows that the number brought back is the last valid one, not the 3 the
        // dialog opened with.
        Retype(QStringLiteral("6"));
        Dialog().NumberEdit()->selectAll();
        QTest::keyClick(Dialog().NumberEdit(), Qt::Key_Delete);
        QCOMPARE(m_script->Messages(), QStringList({"Please enter an integer."}));
        QCOMPARE(Dialog().NumberEdit()->text(), QStringLiteral("6"));
        QCOMPARE(Shown(Dialog()), LogOf(m_world, 6));
    }

    void okKeepsAnInvalidDialogOpen() {
        Open(2);
        {
            // With its signals blocked the field empties unnoticed, so OK is the first to meet the
            // missing number. The block ends before the click.
            const QSignalBlocker quiet(Dialog().NumberEdit());
            Dialog().NumberEdit()->clear();
        }
        QTest::mouseClick(Dialog().OkButton(), Qt::LeftButton);
        QCOMPARE(m_script->Messages(), QStringList({"Please enter an integer."}));
        QVERIFY(Dialog().isVisible());
        QCOMPARE(Dialog().m_carNumber, 2);
    }

    void okReadsBothFieldsBack() {
        Open(2);
        Retype(QStringLiteral("7"));
        QTest::mouseClick(Dialog().OkButton(), Qt::LeftButton);
        QVERIFY(!Dialog().isVisible());
        QCOMPARE(Dialog().result(), int(QDialog::Accepted));
        QCOMPARE(Dialog().m_carNumber, 7);
        // The member has \r\n line ends again, unlike the field's plain text, so it is compared
        // without Shown().
        QCOMPARE(Dialog().m_logText, LogOf(m_world, 7));
    }

    void escapeClosesWithoutReading() {
        Open(2);
        Retype(QStringLiteral("7"));
        // Typing has already stored 7, so the member is put back to 2; if Escape read the field,
        // it would become 7 again.
        Dialog().m_carNumber = 2;
        QTest::keyClick(&Dialog(), Qt::Key_Escape);
        QVERIFY(!Dialog().isVisible());
        QCOMPARE(Dialog().result(), int(QDialog::Rejected));
        QCOMPARE(Dialog().m_carNumber, 2);
    }

    void editsAreDiscardedWhenTheNumberChanges() {
        Open(3);
        Dialog().LogEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(Dialog().LogEdit(), QStringLiteral("my note"));
        QVERIFY(Shown(Dialog()).endsWith(QStringLiteral("my note")));
        Retype(QStringLiteral("4"));
        QCOMPARE(Shown(Dialog()), LogOf(m_world, 4));
    }

    void noCarsShowsAnEmptyLog() {
        // Removing the cars needs a world of its own, since m_world is shared by the other cases.
        CWorld empty;
        BuildTestCity(empty);
        RemoveAllCars(empty);
        CLogDialog dialog(empty);
        dialog.show();
        dialog.NumberEdit()->selectAll();
        QTest::keyClicks(dialog.NumberEdit(), QStringLiteral("4"));
        QCOMPARE(dialog.NumberEdit()->text(), QStringLiteral("0"));
        QCOMPARE(dialog.m_carNumber, 0);
        QCOMPARE(dialog.LogEdit()->toPlainText(), QString());
    }
};

} // namespace velmora

QTEST_MAIN(velmora::LogDialogTest)
#include "log_dialog_test.moc"
