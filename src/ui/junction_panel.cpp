/*
 * Shows one junction's light, its settings form, its arm counts and a strip of past light colours,
 * and reports the user's edits as signals. ShowJunction() and ShowNoJunction() are the two ways
 * in; data flows from the world into the widgets, and an edit leaves through OnEdited() as a
 * SettingsChosen signal without changing the world here. m_loaded holds the settings last written
 * into the form, and m_stale forces them to be written again. Together they let the panel be
 * refreshed at each step without wiping out an edit that has not been accepted.
 */
#include "ui/junction_panel.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "render/overview_marks.hpp"
#include "sim/directions.hpp"
#include "sim/world.hpp"

namespace velmora {

namespace {

constexpr int kTimelineHeight = 18;

// Indexed by setting number, in the same order as the cases of SettingOf() and the boxes in
// m_settings.
const char* const kSettingLabels[CJunctionPanel::kSettings] = {"Green north-south",
                                                               "Yellow north-south",
                                                               "Green east-west",
                                                               "Yellow east-west",
                                                               "Shortest green",
                                                               "Longest green",
                                                               "Gap",
                                                               "Yellow"};

// The position in this list becomes the combo box index, which FormSettings() casts straight to
// SignalKind, so the order must match the enum.
const char* const kKindLabels[kSignalKinds] = {"Cycle (the city's light counter)",
                                               "Fixed lengths",
                                               "Actuated by the cars",
                                               "Max-pressure",
                                               "None (no light)",
                                               "Manual (set by hand)"};

// Indexed by phase number. The phase box is filled from it too, so the index that PhaseChosen
// sends is the phase itself.
const char* const kPhaseNames[4] = {"green north-south", "yellow after north-south",
                                    "green east-west", "yellow after east-west"};

const char* const kArmNames[4] = {"Northbound", "Eastbound", "Southbound", "Westbound"};

// Maps a row number to its field, so that the same loop shape can read and write the form. The
// first four numbers serve directly as indices into phaseSteps and must stay 0 to 3.
int32_t& SettingOf(SignalSettings& s, int setting) {
    switch (setting) {
    case CJunctionPanel::kGreenNorthSouth:
    case CJunctionPanel::kYellowNorthSouth:
    case CJunctionPanel::kGreenEastWest:
    case CJunctionPanel::kYellowEastWest:
        return s.phaseSteps[static_cast<std::size_t>(setting)];
    case CJunctionPanel::kMinGreen:
        return s.minGreen;
    case CJunctionPanel::kMaxGreen:
        return s.maxGreen;
    case CJunctionPanel::kGap:
        return s.gap;
    default:
        return s.yellow;
    }
}

// Whether `kind` reads setting row `setting`.
bool Reads(SignalKind kind, int setting) {
    switch (kind) {
    case SignalKind::kFixed:
        return setting <= CJunctionPanel::kYellowEastWest;
    case SignalKind::kActuated:
        return setting >= CJunctionPanel::kMinGreen;
    case SignalKind::kMaxPressure:
        return setting == CJunctionPanel::kMinGreen || setting == CJunctionPanel::kYellow;
    default:
        return false;
    }
}

QString LightText(const CWorld& world, int junction) {
    const Junction& j = world.m_junctions[static_cast<std::size_t>(junction)];
    if (j.kind == -1) {
        return CJunctionPanel::tr("No traffic light: the junction free rule alone decides");
    }
    // This must be tested before the phase is masked below, since the mask would give a dark light
    // one of the four ordinary names.
    if (j.phase == kDarkPhase) {
        return CJunctionPanel::tr("Dark: the junction works as one without a light");
    }
    // The mask keeps the index within the four names: phase 5, for example, gives 1, the yellow
    // after north-south.
    const QString phase = CJunctionPanel::tr(kPhaseNames[j.phase & 3]);
    const int steps = world.StepsInPhase(junction);
    // A negative count marks a light without a running time, which is shown as one set by hand.
    if (steps < 0) {
        return CJunctionPanel::tr("Light: %1, set by hand").arg(phase);
    }
    return steps == 1 ? CJunctionPanel::tr("Light: %1 for 1 step").arg(phase)
                      : CJunctionPanel::tr("Light: %1 for %2 steps").arg(phase).arg(steps);
}

QLabel* Wrapped(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

CLightTimeline::CLightTimeline(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(kTimelineHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Keeps the pointer, not a copy, and paintEvent() reads through it later. The deque must therefore
// outlive this widget or be replaced by a call with null, which leaves the strip blank.
void CLightTimeline::Show(const std::deque<QRgb>* colours) {
    m_colours = colours;
    update();
}

QSize CLightTimeline::sizeHint() const {
    return {240, kTimelineHeight};
}

// One column a step at most, the newest on the right edge.
void CLightTimeline::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (m_colours == nullptr || m_colours->empty()) {
        return;
    }
    const int count = static_cast<int>(m_colours->size());
    // A short history is stretched over the width, and a long one keeps a pixel per step and loses
    // its oldest part. At a width of 240, 100 samples get 2.4 pixels each; of 480 samples, the
    // newest 240 are drawn and the loop stops when right reaches 0.
    const double column = std::max(1.0, static_cast<double>(width()) / count);
    for (int age = 0; age < count; ++age) {
        const double right = width() - age * column;
        if (right <= 0) {
            break;
        }
        const QRgb colour = (*m_colours)[static_cast<std::size_t>(count - 1 - age)];
        painter.fillRect(QRectF(right - column, 0, column, height()), QColor::fromRgb(colour));
    }
}

CJunctionPanel::CJunctionPanel(QWidget* parent)
    : QWidget(parent), m_title(new QLabel), m_light(new QLabel), m_kind(new QComboBox),
      m_phase(new QComboBox), m_fault(new QLabel), m_form(new QFormLayout),
      m_arms(new QTableWidget(4, 4)), m_timeline(new CLightTimeline) {
    auto* layout = new QVBoxLayout(this);
    // Wide enough for the arms' four columns with their headers whole.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Southbound")) * 4);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_light->setWordWrap(true);
    layout->addWidget(m_title);
    layout->addWidget(m_light);
    BuildForm(*m_form);
    layout->addLayout(m_form);
    m_fault->setWordWrap(true);
    m_fault->setStyleSheet(QStringLiteral("color: #e03131"));
    layout->addWidget(m_fault);
    layout->addWidget(Wrapped(tr("The cars queued on each arm, and those holding the junction "
                                 "by the arm they came in on and their turn:")));
    m_arms->setHorizontalHeaderLabels({tr("Queued"), tr("Left"), tr("Right"), tr("Straight")});
    QStringList arms;
    for (const char* arm : kArmNames) {
        arms << tr(arm);
    }
    m_arms->setVerticalHeaderLabels(arms);
    m_arms->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_arms->setSelectionMode(QAbstractItemView::NoSelection);
    m_arms->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_arms->horizontalHeader()->setMinimumSectionSize(40);
    m_arms->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_arms->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_arms->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_arms);
    layout->addWidget(Wrapped(tr("The light since the junction was selected, newest on the "
                                 "right:")));
    layout->addWidget(m_timeline);
    layout->addStretch();
    // Comes last because it hides form rows and clears the table, so the boxes made by BuildForm()
    // must exist by now. It also sets m_stale, so the first junction shown fills the form.
    ShowNoJunction();
}

void CJunctionPanel::BuildForm(QFormLayout& form) {
    for (const char* label : kKindLabels) {
        m_kind->addItem(tr(label));
    }
    // The panel follows the dock's width; the list shows the names whole.
    m_kind->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_kind->setMinimumContentsLength(12);
    // The activated signal is sent for a choice by the user, not for setCurrentIndex(), so loading
    // the form does not count as an edit. The phase box below uses it for the same reason.
    connect(m_kind, &QComboBox::activated, this, &CJunctionPanel::OnEdited);
    form.addRow(tr("Controller:"), m_kind);
    for (int s = 0; s < kSettings; ++s) {
        auto* box = new QSpinBox;
        box->setRange(1, kMaxSignalSteps);
        box->setSuffix(tr(" steps"));
        // Without this, typing 25 would report 2 first and push a change for the half-typed
        // number.
        box->setKeyboardTracking(false);
        connect(box, &QSpinBox::valueChanged, this, &CJunctionPanel::OnEdited);
        m_settings[static_cast<std::size_t>(s)] = box;
        form.addRow(tr(kSettingLabels[s]) + QLatin1Char(':'), box);
    }
    for (const char* phase : kPhaseNames) {
        m_phase->addItem(tr(phase));
    }
    connect(m_phase, &QComboBox::activated, this, &CJunctionPanel::PhaseChosen);
    form.addRow(tr("Phase:"), m_phase);
}

SignalSettings CJunctionPanel::FormSettings() const {
    // Starting from the loaded settings carries over anything the form has no box for. Boxes in
    // hidden rows are read as well, so values the current controller does not use are kept.
    SignalSettings settings = m_loaded;
    settings.kind = static_cast<SignalKind>(m_kind->currentIndex());
    for (int s = 0; s < kSettings; ++s) {
        SettingOf(settings, s) = m_settings[static_cast<std::size_t>(s)]->value();
    }
    return settings;
}

// The rows follow the chosen controller at once, even if the settings have a fault. A fault is
// shown and nothing is sent; settings equal to the loaded ones are not sent either. m_loaded stays
// as it is until LoadForm() brings the accepted settings back from the world.
void CJunctionPanel::OnEdited() {
    const SignalSettings settings = FormSettings();
    ShowRowsOf(settings.kind, false);
    const std::string fault = SignalSettingsFault(settings);
    m_fault->setText(QString::fromStdString(fault));
    if (fault.empty() && settings != m_loaded) {
        emit SettingsChosen(settings);
    }
}

void CJunctionPanel::ShowRowsOf(SignalKind kind, bool manual) {
    for (int s = 0; s < kSettings; ++s) {
        // Hiding the row rather than the box takes its label away too and closes the gap.
        m_form->setRowVisible(m_settings[static_cast<std::size_t>(s)], Reads(kind, s));
    }
    m_form->setRowVisible(m_phase, manual);
}

// Brings the form in line with the world. The setting boxes are rewritten only if the junction is
// new to the form or its settings differ from m_loaded, so a rejected edit and its fault message
// stay in place while the simulation steps on.
void CJunctionPanel::LoadForm(const SignalSettings& settings, bool lit, bool manual, int phase) {
    m_kind->setEnabled(lit);
    if (m_stale || settings != m_loaded) {
        m_stale = false;
        const QSignalBlocker blockKind(m_kind);
        m_kind->setCurrentIndex(static_cast<int>(settings.kind));
        // SettingOf() returns a reference that can be written through, so it needs a copy that is
        // not const.
        SignalSettings copy = settings;
        for (int s = 0; s < kSettings; ++s) {
            QSpinBox* box = m_settings[static_cast<std::size_t>(s)];
            // setValue() sends valueChanged, which would run OnEdited() with the form half loaded
            // and send a mix of old and new settings as if the user had chosen it.
            const QSignalBlocker block(box);
            box->setValue(SettingOf(copy, s));
        }
        m_loaded = settings;
        m_fault->clear();
    }
    {
        const QSignalBlocker block(m_phase);
        // The phase changes as the light runs, so it is set on each call and not just when the
        // settings differ. A phase outside 0 to 3, such as a dark light's, shows the first entry.
        m_phase->setCurrentIndex(phase >= 0 && phase <= 3 ? phase : 0);
    }
    // For a junction without a light kCycle is passed because it reads no settings, which hides
    // all the setting rows.
    ShowRowsOf(lit ? m_loaded.kind : SignalKind::kCycle, manual);
}

void CJunctionPanel::FillArms(const CWorld& world, int junction) {
    const Junction& j = world.m_junctions[static_cast<std::size_t>(junction)];
    // The count takes in the whole car list and gives an entry for each junction, of which one is
    // used. The held cars in the other three columns come from the junction's own counters.
    const std::vector<ArmQueues> queues = CountArmQueues(world.m_cars, world.m_junctions.size());
    for (int arm = 0; arm < 4; ++arm) {
        const std::size_t a = static_cast<std::size_t>(arm);
        const int values[4] = {queues[static_cast<std::size_t>(junction)][a], j.leftCount[a],
                               j.rightCount[a], j.straightCount[a]};
        for (int column = 0; column < 4; ++column) {
            auto* item = new QTableWidgetItem(QString::number(values[column]));
            item->setTextAlignment(Qt::AlignCenter);
            // The table owns its items, and setItem() deletes the one it replaces, so filling the
            // cells again at each refresh does not pile them up.
            m_arms->setItem(arm, column, item);
        }
    }
    // Four rows, no empty space under them.
    m_arms->setFixedHeight(m_arms->horizontalHeader()->height() +
                           m_arms->verticalHeader()->length() + 2 * m_arms->frameWidth());
}

// The junction number must be valid for this world, as it is used as an index without a check. The
// caller's deque is kept by pointer for painting.
void CJunctionPanel::ShowJunction(const CWorld& world, int junction,
                                  const std::deque<QRgb>& timeline) {
    const Junction& j = world.m_junctions[static_cast<std::size_t>(junction)];
    // Another junction may have the very settings already in m_loaded, and then only this flag
    // makes LoadForm() clear an edit or fault left from the one before. It is kept set if it was
    // set already.
    m_stale = m_stale || junction != m_junction;
    m_junction = junction;
    m_title->setText(tr("Junction %1 at (%2, %3)").arg(junction).arg(j.x).arg(j.y));
    m_light->setText(LightText(world, junction));
    const bool lit = j.kind != -1;
    LoadForm(world.Signals().At(junction).settings, lit, lit && world.LightIsManual(junction),
             j.phase);
    FillArms(world, junction);
    m_arms->setEnabled(true);
    m_timeline->Show(&timeline);
}

void CJunctionPanel::ShowNoJunction() {
    m_junction = -1;
    // Selecting the same junction again must load the form afresh, even though its settings may
    // not have changed.
    m_stale = true;
    m_title->setText(tr("No junction selected"));
    m_light->setText(tr("Click a junction with Select car to inspect its light."));
    m_kind->setEnabled(false);
    ShowRowsOf(SignalKind::kCycle, false);
    m_fault->clear();
    m_arms->clearContents();
    m_arms->setEnabled(false);
    m_timeline->Show(nullptr);
}

} // namespace velmora
