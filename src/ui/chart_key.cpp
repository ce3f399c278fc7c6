/*
 * Shows a chart's colours as a column of coloured squares with their words, escaped as plain text,
 * between two stretches that keep the column vertically centred; m_labels holds the labels in the
 * order of the entries.
 */
#include "ui/chart_key.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace velmora {

CChartKey::CChartKey(const std::vector<Entry>& entries, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 4, 4);
    layout->setSpacing(2);
    layout->addStretch();
    for (const auto& [colour, words] : entries) {
        auto* label = new QLabel(QStringLiteral("<span style=\"color:%1\">&#9632;</span>&nbsp;%2")
                                     .arg(colour.name(), words.toHtmlEscaped()));
        label->setTextFormat(Qt::RichText);
        m_labels.append(label);
        layout->addWidget(label);
    }
    layout->addStretch();
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
}

} // namespace velmora
