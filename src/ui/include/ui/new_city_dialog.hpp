#pragma once

#include <QDialog>

class QSpinBox;

namespace velmora {

// Asks for the size of a new, empty city: how many junctions of the lattice
// it spans across and down. The roads are drawn afterwards.
class CNewCityDialog : public QDialog {
    Q_OBJECT

  public:
    explicit CNewCityDialog(QWidget* parent = nullptr);

    int Columns() const;
    int Rows() const;
    void SetSize(int columns, int rows);

  private:
    QSpinBox* m_columns;
    QSpinBox* m_rows;
};

} // namespace velmora
