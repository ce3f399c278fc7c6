#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;

namespace velmora {

// A chart's legend as plain rows of a colour and its words, one under the
// other. Each row asks for its whole text, so the layout gives it the room
// and no entry is ever shortened, as a chart's own legend may do.
class CChartKey : public QWidget {
    Q_OBJECT
  public:
    using Entry = std::pair<QColor, QString>;

    explicit CChartKey(const std::vector<Entry>& entries, QWidget* parent = nullptr);

    const QList<QLabel*>& Labels() const { return m_labels; }

  private:
    QList<QLabel*> m_labels;
};

} // namespace velmora
