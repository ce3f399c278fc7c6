#pragma once

#include <QWidget>

namespace velmora {

// The car automaton A0 drawn as a state diagram: its eight states as nodes,
// every row of its transition table as a labelled arrow ("x1 / z3, z4"), the
// current state lit and the transition of the last step drawn bold.
class CAutomatonDiagram : public QWidget {
    Q_OBJECT
  public:
    explicit CAutomatonDiagram(QWidget* parent = nullptr);

    // `state` is lit; `transition` (an index into kTransitions, -1 for none)
    // is drawn bold.
    void SetCurrent(int state, int transition);
    int State() const { return m_state; }
    int Transition() const { return m_transition; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int m_state = -1;
    int m_transition = -1;
};

} // namespace velmora
