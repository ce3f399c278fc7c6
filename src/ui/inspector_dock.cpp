/*
 * Builds a dock panel that explains one car in words and keeps its log in view. The widgets are
 * made once, in the constructor; after that ShowCar or ShowNoCar rewrites the upper groups from
 * the world, while the log is filled by calls of its own. Those log calls share a record of what
 * the text view holds: the lines of each step, the newest step number and whether a full history
 * is shown. ShowNewSteps reads that record to choose between appending and rebuilding, so it must
 * change together with the text. Clicks on car links and buttons leave as signals.
 */
#include "ui/inspector_dock.hpp"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "sim/automaton_table.hpp"
#include "sim/car_status.hpp"
#include "sim/directions.hpp"
#include "sim/names.hpp"
#include "sim/step_trace.hpp"
#include "sim/world.hpp"
#include "ui/automaton_diagram.hpp"
#include "ui/automaton_key.hpp"

namespace velmora {
namespace {

const QString kLiveLogTitle = QStringLiteral("Log, by step (newest at the bottom)");

// The length is passed along because a string_view need not end in a null character.
QString Words(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Both %1 markers take the number, so car 17 gives the target "car:17". The link handler in
// CreateContents parses this form, so the two must change together.
QString CarLink(int car) {
    return QStringLiteral("<a href=\"car:%1\">car %1</a>").arg(car);
}

// Each phrase completes "it will ..." or "it chose to ..." in TurnSentence, hence the bare verb at
// its start.
QString TurnWords(int turn) {
    switch (turn) {
    case TurnDirection::Straight:
        return QStringLiteral("go straight on");
    case TurnDirection::Right:
        return QStringLiteral("turn right");
    case TurnDirection::Left:
        return QStringLiteral("turn left");
    case TurnDirection::Back:
        return QStringLiteral("turn back, for the road ends there");
    default:
        return QStringLiteral("do something unknown (%1)").arg(turn);
    }
}

// The table is indexed directly by the input's number, with no range check.
const NamePair* InputNames(LogLanguage language) {
    return language == LogLanguage::kEnglish ? kInputNamesEnglish : kInputNames;
}

const NamePair* ActionNames(LogLanguage language) {
    return language == LogLanguage::kEnglish ? kOutputNamesEnglish : kOutputNames;
}

// Input 3 is shown as a number, with −1 marked as back. For the other inputs, a value other than 0
// reads as "1 (yes)".
QString InputValue(int input, int value) {
    if (input == 3) {
        return value == -1 ? QStringLiteral("−1 (back)") : QString::number(value);
    }
    return value ? QStringLiteral("1 (yes)") : QStringLiteral("0 (no)");
}

// The step's inputs in the order first read, each (input, value) once with
// how many times it was read.
std::vector<std::pair<StepTrace::Input, int>> CountedInputs(const StepTrace& trace) {
    // A linear search keeps the order of first reading, which a map sorted by key would lose.
    // Reads of (2, 1), (4, 0), (2, 1) give (2, 1) twice, then (4, 0) once; a later (2, 0) would
    // get an entry of its own, since the value differs.
    std::vector<std::pair<StepTrace::Input, int>> counted;
    for (const StepTrace::Input& in : trace.inputs) {
        const auto same = std::find_if(counted.begin(), counted.end(), [&in](const auto& c) {
            return c.first.input == in.input && c.first.value == in.value;
        });
        if (same == counted.end()) {
            counted.emplace_back(in, 1);
        } else {
            ++same->second;
        }
    }
    return counted;
}

// The inputs with their values and the actions of the car's last step, as an
// HTML table in the order the automaton evaluated and performed them; an
// input read more than once with one value is listed once, with its count.
QString LastStepHtml(const CCar& car, LogLanguage language) {
    const StepTrace trace = LastStep(car.m_log);
    // A trace without ring slots means that the log holds no step, so there is no table to build.
    if (trace.ringSlots.empty()) {
        return QStringLiteral("<i>No step yet.</i>");
    }
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    html += QStringLiteral("<tr><td colspan=\"3\"><b>Inputs</b></td></tr>");
    for (const auto& [in, count] : CountedInputs(trace)) {
        const NamePair& name = InputNames(language)[in.input];
        const QString times = count > 1 ? QStringLiteral(" &times;%1").arg(count) : QString();
        // The four-string form of arg() fills the markers in one pass, so a percent sign inside a
        // name or description is not taken for a marker.
        html +=
            QStringLiteral("<tr><td><b>%1</b>&nbsp;</td><td>%2&nbsp;&nbsp;</td><td>%3%4</td></tr>")
                .arg(QString::fromUtf8(name.name), QString::fromUtf8(name.description),
                     InputValue(in.input, in.value), times);
    }
    html += QStringLiteral("<tr><td colspan=\"3\"><b>Actions</b></td></tr>");
    if (trace.actions.empty()) {
        html += QStringLiteral("<tr><td colspan=\"3\"><i>none</i></td></tr>");
    }
    // Unlike the inputs, actions are not merged: one performed twice gets two rows, in the order
    // performed.
    for (int action : trace.actions) {
        const NamePair& name = ActionNames(language)[action];
        html += QStringLiteral("<tr><td><b>%1</b></td><td colspan=\"2\">%2</td></tr>")
                    .arg(QString::fromUtf8(name.name), QString::fromUtf8(name.description));
    }
    return html + QStringLiteral("</table>");
}

// The box is returned without a parent; the caller's layout takes it over, just as the layout here
// makes the box the parent of `content`.
QGroupBox* Group(const QString& title, QWidget* content) {
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(content);
    return box;
}

} // namespace

QString StateDescription(int state) {
    const StatusEntry* entry = StateEntry(state);
    return entry != nullptr ? Words(entry->sentence) : QStringLiteral("Unknown state");
}

// The reason's sentence, with the car or junction it is about.
QString ReasonSentence(const CWorld& world, int car, const Explanation& explanation) {
    const CCar& c = world.m_cars[car];
    // The junction named is the one the car holds, or, while it holds none, the one it is heading
    // for.
    const int junction = c.HoldsJunction() ? c.m_heldJunction : c.m_to;
    const QString sentence = Words(ReasonEntry(explanation.reason).sentence);
    // There is no default case, so a compiler that warns about unhandled enumerators can point
    // here when a reason is added. Reasons that break out use the plain sentence.
    switch (explanation.reason) {
    case Reason::kCarAhead:
        // A negative blocker means that no car can be named, so the text says the car ahead has
        // moved on instead of linking to one.
        return explanation.blocker >= 0
                   ? QStringLiteral("%1: %2").arg(sentence, CarLink(explanation.blocker))
                   : QStringLiteral("%1 that has just moved on").arg(sentence);
    case Reason::kYielding:
        return explanation.blocker >= 0
                   ? QStringLiteral("%1: %2").arg(sentence, CarLink(explanation.blocker))
                   : sentence;
    case Reason::kApproaching:
    case Reason::kRedLight:
    case Reason::kTurning:
        return QStringLiteral("%1 (junction %2)").arg(sentence).arg(junction);
    case Reason::kUnknown:
        return QStringLiteral("%1 (state %2)").arg(sentence).arg(c.m_state);
    case Reason::kDriving:
    case Reason::kDeadEnd:
    case Reason::kReady:
        break;
    }
    return sentence;
}

QString TurnSentence(const CWorld& world, int car) {
    const CCar& c = world.m_cars[car];
    // The comparison relies on the state numbers from Approaching to AtStopLine being consecutive
    // and meaning that the turn is chosen but not yet begun. A state inserted between them would
    // get this sentence too.
    if (c.m_state >= CarState::Approaching && c.m_state <= CarState::AtStopLine) {
        return QStringLiteral("At junction %1 it will %2.")
            .arg(c.m_heldJunction)
            .arg(TurnWords(c.m_turn));
    }
    // On the junction the choice is already being carried out, hence the past tense.
    if (IsCrossingIn(c.m_state)) {
        return QStringLiteral("At junction %1 it chose to %2.")
            .arg(c.m_heldJunction)
            .arg(TurnWords(c.m_turn));
    }
    // The 60 px is part of the text, not read from the world, so it has to be kept in step with
    // the simulation by hand.
    return QStringLiteral("It chooses its next turn 60 px before junction %1.").arg(c.m_to);
}

CInspectorDock::CInspectorDock(QWidget* parent)
    : QDockWidget(QStringLiteral("Car inspector"), parent) {
    // QMainWindow saves and restores a dock's place by its object name, so changing the name would
    // lose saved layouts.
    setObjectName(QStringLiteral("carInspector"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // The contents come first, since ShowNoCar writes to the widgets created there.
    CreateContents();
    ShowNoCar();
}

// Widgets are created without a parent and get one as they are put into layouts, groups and the
// scroll area; setWidget at the end hands the whole tree to the dock.
void CInspectorDock::CreateContents() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    m_title = new QLabel;
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    // The number is the car's place in the fleet, which a car before it
    // leaving changes; the id stays with the car.
    m_id = new QLabel;
    m_id->setToolTip(QStringLiteral("The car's id: counted from 0 as cars join, never given to "
                                    "another car, and kept when cars before it leave and its "
                                    "number goes down"));
    m_state = new QLabel;
    m_reason = new QLabel;
    m_reason->setTextFormat(Qt::RichText);
    QFont reasonFont = m_reason->font();
    reasonFont.setPointSizeF(reasonFont.pointSizeF() * 1.2);
    m_reason->setFont(reasonFont);
    m_reason->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // The four characters of "car:" are cut off, so "car:17" emits 17. The dock does not switch
    // cars itself; whoever receives the signal does.
    connect(m_reason, &QLabel::linkActivated, this, [this](const QString& link) {
        if (link.startsWith(QLatin1String("car:"))) {
            emit CarLinkActivated(link.mid(4).toInt());
        }
    });
    m_turn = new QLabel;
    m_turn->setWordWrap(true);
    for (QLabel* label : {m_state, m_reason}) {
        label->setWordWrap(true);
    }
    auto* heading = new QHBoxLayout;
    heading->addWidget(m_title);
    heading->addStretch();
    heading->addWidget(m_id, 0, Qt::AlignBottom);
    layout->addLayout(heading);
    auto* now = new QWidget;
    auto* nowLayout = new QVBoxLayout(now);
    nowLayout->setContentsMargins(0, 0, 0, 0);
    nowLayout->addWidget(m_state);
    nowLayout->addWidget(m_reason);
    nowLayout->addWidget(m_turn);
    m_nowGroup = Group(QStringLiteral("Now"), now);
    layout->addWidget(m_nowGroup);

    m_diagram = new CAutomatonDiagram;
    m_key = new CAutomatonKey;
    auto* automaton = new QWidget;
    auto* automatonLayout = new QVBoxLayout(automaton);
    automatonLayout->setContentsMargins(0, 0, 0, 0);
    automatonLayout->addWidget(m_diagram);
    automatonLayout->addWidget(m_key);
    layout->addWidget(Group(QStringLiteral("Automaton A0"), automaton));
    m_lastStep = new QLabel;
    m_lastStep->setTextFormat(Qt::RichText);
    m_lastStepGroup = Group(QStringLiteral("Last step"), m_lastStep);
    layout->addWidget(m_lastStepGroup);

    m_log = new QPlainTextEdit;
    m_log->setReadOnly(true);
    m_log->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log is rewritten at every refresh; an undo history of that would
    // only cost time and memory.
    m_log->setUndoRedoEnabled(false);
    m_log->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_log->setMinimumHeight(200);
    // The newest line stays in sight until the reader scrolls up, and again
    // once they scroll back to the bottom.
    QScrollBar* bar = m_log->verticalScrollBar();
    // Text added below raises the maximum without moving the value, so this flag still tells where
    // the reader was when rangeChanged arrives. At 80 of 80 it is true, and growth to 95 scrolls
    // to 95; at 40 of 80 it is false and the view stays put.
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { m_logAtBottom = value == bar->maximum(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int maximum) {
        if (m_logAtBottom) {
            bar->setValue(maximum);
        }
    });
    m_export = new QPushButton(QStringLiteral("Export log…"));
    connect(m_export, &QPushButton::clicked, this, &CInspectorDock::ExportRequested);
    m_whole = new QPushButton(QStringLiteral("Whole history"));
    m_whole->setToolTip(QStringLiteral(
        "Show this car's steps that the timeline still covers (the newest 20,000 at most), "
        "re-run exactly"));
    connect(m_whole, &QPushButton::clicked, this, &CInspectorDock::WholeHistoryRequested);
    auto* logPage = new QWidget;
    auto* logLayout = new QVBoxLayout(logPage);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(m_log);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_whole);
    buttons->addWidget(m_export);
    logLayout->addLayout(buttons);
    m_logGroup = Group(kLiveLogTitle, logPage);
    // The stretch of 1 gives the log the height left over by the other groups.
    layout->addWidget(m_logGroup, 1);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    setWidget(scroll);
}

// `car` must be a valid index into the world's cars. The log is left alone here, so after a change
// of car the caller has to fill it as well.
void CInspectorDock::ShowCar(const CWorld& world, int car, const Explanation& explanation,
                             LogLanguage language) {
    const CCar& c = world.m_cars[car];
    m_title->setText(QStringLiteral("Car %1").arg(car));
    m_id->setText(QStringLiteral("id %1").arg(world.m_cars.IdOf(car)));
    m_state->setText(
        QStringLiteral("State %1: %2").arg(c.m_state).arg(StateDescription(c.m_state)));
    m_reason->setText(ReasonSentence(world, car, explanation));
    m_turn->setText(TurnSentence(world, car));
    const StepTrace last = LastStep(c.m_log);
    // With no step in the log there is no transition to mark, and -1 says so; the current state is
    // still marked.
    m_diagram->SetCurrent(
        c.m_state, last.ringSlots.empty() ? -1 : FindTransition(last.fromState, last.toState));
    m_lastStep->setText(LastStepHtml(c, language));
    m_nowGroup->setTitle(QStringLiteral("Now, after step %1").arg(world.StepNumber()));
    m_lastStepGroup->setTitle(
        QStringLiteral("Last step (%1): what the car read and did").arg(world.StepNumber()));
    m_export->setEnabled(true);
    m_whole->setEnabled(true);
}

void CInspectorDock::ShowNoCar() {
    m_title->setText(QStringLiteral("No car selected"));
    m_id->clear();
    m_state->setText(QStringLiteral("Choose Select car and click a car on the map."));
    m_reason->clear();
    m_turn->clear();
    m_diagram->SetCurrent(-1, -1);
    m_lastStep->clear();
    m_nowGroup->setTitle(QStringLiteral("Now"));
    m_lastStepGroup->setTitle(QStringLiteral("Last step"));
    m_log->clear();
    m_linesPerStep.clear();
    // The record of the log is emptied with its text. -1 lies below the step numbers, so
    // ShowNewSteps would count whatever a history holds as new.
    m_newestShown = -1;
    m_export->setEnabled(false);
    m_whole->setEnabled(false);
    ShowLiveTitle();
}

void CInspectorDock::AppendText(const std::string& text) {
    // The log's lines end in "\r\n"; the text view breaks lines at "\n".
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // appendPlainText starts a new paragraph by itself, so a final line break would leave a blank
    // line between batches: "a\r\nb\r\n" goes in as "a\nb".
    if (shown.endsWith(QLatin1Char('\n'))) {
        shown.chop(1);
    }
    m_log->appendPlainText(shown);
}

void CInspectorDock::ShowHistory(const CCarHistory& history, LogLanguage language) {
    ShowSteps(history, language, history.Steps().size());
}

// Rebuilds the log from the newest `newest` steps, or from all of them if there are fewer.
void CInspectorDock::ShowSteps(const CCarHistory& history, LogLanguage language,
                               std::size_t newest) {
    const std::deque<CCarHistory::Step>& steps = history.Steps();
    m_log->clear();
    m_linesPerStep.clear();
    m_newestShown = -1;
    // True when nothing was left out. ShowNewSteps uses it to tell whether a stopped run still
    // needs the older steps filled in, and how many steps to keep.
    m_wholeHistoryShown = newest >= steps.size();
    ShowLiveTitle();
    std::string text;
    // The min() keeps the unsigned subtraction from wrapping: 50 steps with `newest` 20 start at
    // index 30, and 10 steps with `newest` 20 start at 0.
    for (std::size_t i = steps.size() - std::min(newest, steps.size()); i < steps.size(); ++i) {
        text += CCarHistory::StepText(steps[i], language);
        // A step takes one line for its heading and one for each record. The count must match what
        // StepText writes, or later trimming would cut through a step.
        m_linesPerStep.push_back(static_cast<int>(steps[i].records.size()) + 1);
        m_newestShown = steps[i].number;
    }
    if (!text.empty()) {
        AppendText(text);
    }
}

// Brings the log up to date at the least cost: append the new steps where possible, rebuild where
// that is less work or where the run has stopped with only part of the history shown.
void CInspectorDock::ShowNewSteps(const CCarHistory& history, LogLanguage language, bool running) {
    const std::deque<CCarHistory::Step>& steps = history.Steps();
    if (!running && !m_wholeHistoryShown) {
        ShowHistory(history, language);
        return;
    }
    // The binary search needs steps in ascending order of number. With 40 as the newest shown and
    // steps 10 to 45 held, `fresh` points at step 41 and five steps are new.
    const auto fresh = std::upper_bound(
        steps.begin(), steps.end(), m_newestShown,
        [](int64_t shown, const CCarHistory::Step& step) { return shown < step.number; });
    const auto freshCount = static_cast<std::size_t>(steps.end() - fresh);
    // Returning before the title is touched lets a whole history stay on show, under its own
    // title, until a new step arrives.
    if (freshCount == 0) {
        return;
    }
    // None of the shown steps is still held, so the text would be replaced completely; during a
    // run only the newest kRunningSteps are written, to keep each refresh short.
    if (running && freshCount >= steps.size() && steps.size() > kRunningSteps) {
        ShowSteps(history, language, kRunningSteps);
        return;
    }
    // When more than half the steps are new, a rebuild replaces appending and trimming. Of 100
    // steps, 51 new ones rebuild the log and 50 are appended.
    if (2 * freshCount > steps.size()) {
        ShowHistory(history, language);
        return;
    }
    // Steps added below a whole history turn it back into the live log, so its title must go.
    ShowLiveTitle();
    std::string text;
    for (auto step = fresh; step != steps.end(); ++step) {
        text += CCarHistory::StepText(*step, language);
        m_linesPerStep.push_back(static_cast<int>(step->records.size()) + 1);
    }
    m_newestShown = steps.back().number;
    AppendText(text);
    int dropped = 0;
    // A fully shown log is held to the history's own length, so it loses old steps as the history
    // does; a shortened one is held to kRunningSteps. With 200 steps shown, 3 appended and 200
    // held, the oldest 3 go.
    const std::size_t kept = m_wholeHistoryShown ? steps.size() : kRunningSteps;
    // Lines are added up first so that the text is edited once: dropping steps of 4 and 6 lines
    // removes 10 lines together.
    while (m_linesPerStep.size() > kept) {
        dropped += m_linesPerStep.front();
        m_linesPerStep.pop_front();
    }
    if (dropped > 0) {
        QTextCursor cursor(m_log->document()->firstBlock());
        // Selecting from the start of the first line down `dropped` lines takes their line breaks
        // too, and ends at the start of the first step kept. At least one step is kept, so there
        // is a line to end on.
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, dropped);
        cursor.removeSelectedText();
    }
}

// Replaces the live log with steps that were re-run, which may reach further back than the car's
// history.
void CInspectorDock::ShowWholeHistory(const std::vector<CarStepLines>& steps, const QString& range,
                                      LogLanguage language) {
    m_log->clear();
    m_linesPerStep.clear();
    // Marks the log as complete, so that ShowNewSteps does not replace it with the shorter history
    // when called while the simulation is stopped.
    m_wholeHistoryShown = true;
    // Later steps are appended after this one, without repeating those already shown.
    m_newestShown = steps.empty() ? -1 : steps.back().step;
    for (const CarStepLines& step : steps) {
        // As in ShowSteps, the extra line is the step's heading; the counts let ShowNewSteps trim
        // this text too.
        m_linesPerStep.push_back(static_cast<int>(step.lines.size()) + 1);
    }
    m_logGroup->setTitle(QStringLiteral("Whole history: %1 (newest at the bottom)").arg(range));
    const std::string text = StepLinesText(steps, language);
    if (!text.empty()) {
        AppendText(text);
    }
}

void CInspectorDock::ShowLiveTitle() {
    m_logGroup->setTitle(kLiveLogTitle);
}

} // namespace velmora
