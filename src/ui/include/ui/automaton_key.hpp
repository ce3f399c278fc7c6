#pragma once

#include <QWidget>

class QLabel;

namespace velmora {

// The words under the automaton's diagram: each state with the colour its
// cars have on the map, and what each input x0..x6 and each action z0..z6
// of the arrows' labels means.
class CAutomatonKey : public QWidget {
    Q_OBJECT
  public:
    explicit CAutomatonKey(QWidget* parent = nullptr);

    // The label that explains the name `name` ("3", "x0", "z6"), or nullptr.
    QLabel* Entry(const QString& name) const;
};

} // namespace velmora
