#pragma once

#include <QPainterPath>
#include <QRectF>
#include <QWidget>
#include <utility>
#include <vector>

namespace velmora {

// The car automaton A0 drawn as a state diagram: its eight states as nodes
// ringed in the colours the map gives them, every row of its transition table
// as a labelled arrow ("x1 / z3, z4"), the current state lit and the
// transition of the last step drawn bold. The drawing grows with the widget's
// width; its labels are never smaller than the widget's text and never lie on
// each other or on a node: a label that would is moved aside, with a thin line
// back to its arrow.
class CAutomatonDiagram : public QWidget {
    Q_OBJECT
  public:
    explicit CAutomatonDiagram(QWidget* parent = nullptr);

    // `state` is lit; `transition` (an index into kTransitions, -1 for none)
    // is drawn bold.
    void SetCurrent(int state, int transition);
    int State() const { return m_state; }
    int Transition() const { return m_transition; }

    // The boxes of the arrows' labels at the widget's width, in the order of
    // kTransitions, and the pixel size of their text.
    std::vector<QRectF> LabelBoxes() const;
    int LabelPixels() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct Layout;
    Layout LayOut(int width) const;

    int m_state = -1;
    int m_transition = -1;
    // Heights already laid out, by width, for the current font: the
    // inspector's layouts ask for the same few widths every time its text
    // changes.
    mutable std::vector<std::pair<int, int>> m_heights;
};

} // namespace velmora
