#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

namespace velmora {

class CWorld;

// The light schedule at a glance: one row per junction, one column per recent
// step, each cell in the colour of the junction's light then (green, yellow,
// red for the cross direction's green; grey without a light). A light that
// never changes shows as one long bar.
class CLightStrip : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kSteps = 600;
    static constexpr int kRowHeight = 3;

    explicit CLightStrip(const CWorld& world, QWidget* parent = nullptr);

    // Takes the lights as they stand after a step; shown at the next repaint.
    void RecordStep();
    // Forgets the history, for a world loaded anew.
    void Reset();
    // The colour of junction `junction`, `age` steps ago (0: the last step).
    QRgb CellColour(int junction, int age) const;
    int StepsRecorded() const { return m_recorded; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const CWorld& m_world;
    // Rows of kSteps columns, written as a ring: column m_next is the oldest.
    QImage m_cells;
    int m_next = 0;
    int m_recorded = 0;
};

} // namespace velmora
