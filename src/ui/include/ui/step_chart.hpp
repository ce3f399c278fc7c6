#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

#include "ui/round_ticks.hpp"

namespace velmora {

// A chart of numbers over steps: stacked bands and lines, a value axis from 0
// with whole, round ticks up to the first one at or above the data, and a
// step axis whose labels fit side by side. It is drawn by hand into one
// picture, kept until the numbers, the size or the look change, so that a
// repaint costs a copy and new numbers one drawing of a few hundred points.
class CStepChart : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { Band, Line };
    struct Series {
        QString name;
        QColor colour;
        Kind kind = Kind::Line;
        // For a band, the top of its band; its bottom is the top of the band
        // added before it, or 0.
        QList<QPointF> points;
    };

    // `mostTicks`: the most value ticks above 0 that the chart shows; fewer
    // when its labels would not fit one above the other.
    CStepChart(const QString& title, int mostTicks, QWidget* parent = nullptr);

    // Bands are stacked in the order they are added, from the bottom.
    void AddSeries(const QString& name, const QColor& colour, Kind kind);
    // Each series' new points, in the order the series were added, over the
    // steps from `first` to `end`; drawn at the next repaint.
    void SetData(std::vector<QList<QPointF>> points, double first, double end);

    const QString& Title() const { return m_title; }
    const std::vector<Series>& AllSeries() const { return m_series; }
    const AxisTicks& Steps() const { return m_steps; }
    const AxisTicks& Values() const { return m_values; }
    // Where the series are drawn, inside the axes.
    const QRectF& PlotArea() const { return m_plot; }
    // Where each tick's label is drawn, from the lowest tick.
    std::vector<QRectF> StepLabelBoxes() const;
    std::vector<QRectF> ValueLabelBoxes() const;

    QSize minimumSizeHint() const override { return {240, 120}; }
    QSize sizeHint() const override { return {300, 125}; }

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Label {
        double tick;
        QRectF box;
    };

    std::vector<Label> StepLabels() const;
    // The plot area and both axes' ticks for the widget's size and the data.
    void Fit();
    double Highest() const;
    QPointF At(const QPointF& point) const;
    void Render();
    void DrawAxes(QPainter& painter) const;
    void DrawSeries(QPainter& painter) const;

    QString m_title;
    int m_mostTicks;
    std::vector<Series> m_series;
    double m_first = 0;
    double m_end = 1;
    AxisTicks m_steps;
    AxisTicks m_values;
    QRectF m_plot;
    QPixmap m_picture;
    bool m_stale = true;
};

} // namespace velmora
