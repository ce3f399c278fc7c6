/*
 * Builds a fixed legend from the simulation's tables: each state with its colour square, number
 * and label, then seven inputs beside seven actions. The constructor lays everything out in one
 * grid and gives each entry label an object name. Entry later looks labels up by that name, so no
 * list of them is kept here.
 */
#include "ui/automaton_key.hpp"

#include <QColor>
#include <QGridLayout>
#include <QLabel>

#include "sim/automaton_table.hpp"
#include "sim/car_status.hpp"
#include "sim/names.hpp"

namespace velmora {

namespace {

QLabel* EntryLabel(const QString& name, const QString& html) {
    auto* label = new QLabel(html);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QLabel* SectionTitle(const QString& text) {
    return new QLabel(QStringLiteral("<b>%1</b>").arg(text));
}

QString NameAndWords(const char* name, const char* words) {
    // The words are escaped but the name is not, so a name must hold no HTML characters.
    return QStringLiteral("<b>%1</b>&nbsp;%2")
        .arg(QString::fromUtf8(name), QString::fromUtf8(words).toHtmlEscaped());
}

} // namespace

// States in two columns, then inputs beside actions, row for row.
CAutomatonKey::CAutomatonKey(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    grid->addWidget(SectionTitle(tr("States")), 0, 0, 1, 2);
    // State s goes to row 1 + s % half and column s / half: with 10 states half is 5, and state 7
    // lands in row 3 of the second column. The count has to be even, or the last state falls into
    // a third column.
    const int half = CarState::Count / 2;
    for (int s = 0; s < CarState::Count; ++s) {
        const StatusEntry& entry = kStateTable[static_cast<std::size_t>(s)];
        const QString html =
            QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;<b>%2</b>&nbsp;%3")
                .arg(QColor::fromRgba(entry.colour).name())
                .arg(s)
                .arg(QString::fromUtf8(entry.label.data(), entry.label.size()).toHtmlEscaped());
        grid->addWidget(EntryLabel(QString::number(s), html), 1 + s % half, s / half);
    }
    const int first = 1 + half;
    grid->addWidget(SectionTitle(tr("Inputs")), first, 0);
    grid->addWidget(SectionTitle(tr("Actions")), first, 1);
    // Names and meanings are separate tables read at the same index, so they must keep the same
    // order.
    for (int i = 0; i < 7; ++i) {
        grid->addWidget(EntryLabel(QString::fromUtf8(kInputNames[i].name),
                                   NameAndWords(kInputNames[i].name, kInputMeanings[i])),
                        first + 1 + i, 0);
        grid->addWidget(EntryLabel(QString::fromUtf8(kOutputNames[i].name),
                                   NameAndWords(kOutputNames[i].name, kActionMeanings[i])),
                        first + 1 + i, 1);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// A state is found by its decimal number, an input or action by its name; the result is null when
// nothing matches.
QLabel* CAutomatonKey::Entry(const QString& name) const {
    return findChild<QLabel*>(name);
}

} // namespace velmora
