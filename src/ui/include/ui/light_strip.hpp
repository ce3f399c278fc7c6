#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

class QScrollBar;

namespace velmora {

class CWorld;

// The light schedule at a glance: one row per junction, labelled with its
// number, one column per recent step over a step axis, each cell in the
// colour the map gives the junction's light then. Rows are as tall as a line
// of text; a big city scrolls, and only the rows in sight are drawn.
class CLightStrip : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kSteps = 600;

    explicit CLightStrip(const CWorld& world, QWidget* parent = nullptr);

    // Takes the lights as they stand after a step; shown at the next repaint.
    void RecordStep();
    // Forgets the history, for a world loaded anew. The strip records only
    // while it is shown, and starts afresh each time it shows.
    void Reset();
    // The colour of junction `junction`, `age` steps ago (0: the last step).
    QRgb CellColour(int junction, int age) const;
    int StepsRecorded() const { return m_recorded; }

    int RowHeight() const;
    QScrollBar* VerticalBar() const { return m_bar; }
    // The junction numbers in sight, each with the box its label is drawn in.
    struct RowLabel {
        int junction;
        QRect box;
    };
    std::vector<RowLabel> VisibleRowLabels() const;
    // The step axis's ticks in sight: step number and x of the tick.
    struct Tick {
        int64_t step;
        int x;
    };
    std::vector<Tick> StepTicks() const;
    // Where the cells are drawn, between the labels, the axis and the bar.
    QRect CellArea() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    int Rows() const { return m_rows; }
    int LabelWidth() const;
    int AxisHeight() const;
    void FitBar();
    // The junction of the row at `y`, or -1.
    int RowAt(int y) const;
    QString CellToolTip(const QPoint& at) const;
    void DrawCells(QPainter& painter, int firstRow, int endRow) const;
    void DrawAxis(QPainter& painter) const;

    const CWorld& m_world;
    QScrollBar* m_bar = nullptr;
    // Rows of kSteps columns, written as a ring: column m_next is the oldest.
    QImage m_cells;
    // The junctions and rows as the last Reset found them: painting never
    // reads the world, which a step on the worker may be changing.
    int m_junctions = 0;
    int m_rows = 1;
    int m_next = 0;
    int m_recorded = 0;
    int64_t m_newestStep = 0; // the step of the newest column
};

} // namespace velmora
