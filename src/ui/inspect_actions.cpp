/*
 * Builds the actions for examining a car and wires them into a main window. InstallInspector first
 * has CreateInspectActions make the QActions, then adds them to the frame, creates the hidden dock
 * and hands both to the inspector object. Only then does it place the same actions in a menu and a
 * tool bar, so a check mark or enabled state changed in one place shows in the other. The frame is
 * the parent of what is built here, directly or through the menu, and deletes it.
 */
#include "ui/inspect_actions.hpp"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "ui/car_inspector.hpp"
#include "ui/inspector_dock.hpp"

namespace velmora {
namespace {

// The action belongs to `owner`; menus and tool bars it is added to later merely refer to it.
// `text` may carry a mnemonic and an ellipsis, which suit a menu but not a tool tip.
QAction* MakeAction(QObject* owner, const QString& text, const QKeySequence& key,
                    const QString& prompt, bool checkable) {
    auto* action = new QAction(text, owner);
    action->setShortcut(key);
    action->setStatusTip(prompt);
    // The tip is the bare name with the key as the platform writes it: "Go to car…" with Ctrl+G
    // becomes "Go to car (Ctrl+G)" where keys are spelled that way.
    action->setToolTip(QStringLiteral("%1 (%2)").arg(
        QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("…")),
        key.toString(QKeySequence::NativeText)));
    action->setCheckable(checkable);
    return action;
}

} // namespace

// Makes the actions without connecting them to anything; whoever receives the struct has to do
// that. The struct holds plain pointers, valid as long as `owner` lives.
InspectActions CreateInspectActions(QObject* owner) {
    InspectActions a;
    a.selectCar = MakeAction(
        owner, QStringLiteral("Select car"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        QStringLiteral("Click a car to see why it does what it does; click empty ground to clear"),
        true);
    a.showInspector =
        MakeAction(owner, QStringLiteral("Car inspector"), QKeySequence(Qt::CTRL | Qt::Key_I),
                   QStringLiteral("Show or hide the panel that explains the selected car"), true);
    a.follow = MakeAction(
        owner, QStringLiteral("Follow"), QKeySequence(Qt::CTRL | Qt::Key_F),
        QStringLiteral("Keep the selected car in the middle of the view as it drives"), true);
    a.showRules =
        MakeAction(owner, QStringLiteral("Show the rules"), QKeySequence(Qt::CTRL | Qt::Key_R),
                   QStringLiteral("Draw the distances the selected car's inputs test: approach "
                                  "zone, stop line, gap, held junction"),
                   true);
    a.carNumbers = MakeAction(owner, QStringLiteral("Car numbers"),
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N),
                              QStringLiteral("Show every car's number on the map"), true);
    a.colourByReason = MakeAction(
        owner, QStringLiteral("Colour by reason"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
        QStringLiteral("Mark every car with a badge in the colour of its reason, with a legend"),
        true);
    a.goToCar = MakeAction(owner, QStringLiteral("Go to car…"), QKeySequence(Qt::CTRL | Qt::Key_G),
                           QStringLiteral("Select a car by its number and scroll to it"), false);
    a.russianLog =
        MakeAction(owner, QStringLiteral("Russian"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
                   QStringLiteral("Show the logs in Russian, as the cars write them"), true);
    a.englishLog =
        MakeAction(owner, QStringLiteral("English"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E),
                   QStringLiteral("Show the logs in English"), true);
    a.exportLog = MakeAction(
        owner, QStringLiteral("Export log…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
        QStringLiteral("Save the selected car's log, grouped by step, as a UTF-8 text file"),
        false);
    // A QActionGroup is exclusive by default, so checking one language unchecks the other and a
    // click on the checked one leaves it checked.
    auto* languages = new QActionGroup(owner);
    languages->addAction(a.russianLog);
    languages->addAction(a.englishLog);
    // Matches the map view's initial log language, kRussian. Nothing is connected yet, so this
    // change of the check mark goes unheard; code that connects later must not count on a signal
    // for the starting language.
    a.russianLog->setChecked(true);
    return a;
}

// Call it once per frame: a second call would register the same shortcuts again, and Qt treats a
// key held by two actions in one window as ambiguous and triggers neither.
CCarInspector* InstallInspector(QMainWindow& frame, const CWorld& world, CVelmoraView& view) {
    const InspectActions actions = CreateInspectActions(&frame);
    // Added to the frame, so that their keys work with the menu closed and the
    // tool bar hidden.
    frame.addActions({actions.selectCar, actions.showInspector, actions.follow, actions.showRules,
                      actions.carNumbers, actions.colourByReason, actions.goToCar,
                      actions.russianLog, actions.englishLog, actions.exportLog});
    auto* dock = new CInspectorDock(&frame);
    frame.addDockWidget(Qt::RightDockWidgetArea, dock);
    // The panel starts closed, whatever addDockWidget did with it.
    dock->hide();
    // The dock has to exist by now, for it is passed by reference. `actions` is local to this
    // function, but the QActions it points to live on with the frame.
    auto* inspector = new CCarInspector(world, view, *dock, actions, &frame);

    // QMenuBar::addMenu does not take ownership of a menu, hence the frame as parent.
    auto* menu = new QMenu(QStringLiteral("&Inspect"), &frame);
    menu->addAction(actions.selectCar);
    menu->addAction(actions.showInspector);
    menu->addAction(actions.goToCar);
    menu->addSeparator();
    menu->addAction(actions.follow);
    menu->addAction(actions.showRules);
    menu->addAction(actions.carNumbers);
    menu->addAction(actions.colourByReason);
    menu->addSeparator();
    QMenu* language = menu->addMenu(QStringLiteral("Log &language"));
    language->addAction(actions.russianLog);
    language->addAction(actions.englishLog);
    menu->addAction(actions.exportLog);
    frame.menuBar()->addMenu(menu);

    auto* bar = new QToolBar(QStringLiteral("Inspect"), &frame);
    // QMainWindow::saveState and restoreState recognise a tool bar by its object name, so changing
    // it makes a saved layout lose track of this bar.
    bar->setObjectName(QStringLiteral("inspectToolBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    bar->setFloatable(false);
    // Just the toggles go on the bar. Go to car, the log languages and the export stay in the menu
    // and on their keys.
    for (QAction* action : {actions.selectCar, actions.showInspector, actions.follow,
                            actions.showRules, actions.carNumbers, actions.colourByReason}) {
        bar->addAction(action);
    }
    // A row of its own: beside the others it would not fit a 1280-pixel
    // window, and its last toggles would hide behind the extension arrow.
    frame.addToolBarBreak(Qt::TopToolBarArea);
    frame.addToolBar(Qt::TopToolBarArea, bar);
    return inspector;
}

} // namespace velmora
