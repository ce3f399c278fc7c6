/*
 * Asks for the size of an empty city with two spin boxes, which start at 6 columns by 4 rows. The
 * dialog makes no city itself: it holds the two numbers for its opener to read.
 */
#include "ui/new_city_dialog.hpp"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include "edit/new_city.hpp"

namespace velmora {

namespace {

QSpinBox* SideBox(int value, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    // The range comes before the value: a spin box clamps what it is given, and its default range
    // is 0 to 99.
    box->setRange(edit::kMinNewCitySide, edit::kMaxNewCitySide);
    box->setValue(value);
    return box;
}

} // namespace

CNewCityDialog::CNewCityDialog(QWidget* parent)
    : QDialog(parent), m_columns(SideBox(6, this)), m_rows(SideBox(4, this)) {
    setWindowTitle(tr("New City"));
    auto* form = new QFormLayout(this);
    auto* intro = new QLabel(tr("An empty city: draw its roads with the Edit tools. Roads snap "
                                "to a lattice of this many junctions."),
                             this);
    intro->setWordWrap(true);
    form->addRow(intro);
    form->addRow(tr("&Columns (west to east):"), m_columns);
    form->addRow(tr("&Rows (north to south):"), m_rows);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

int CNewCityDialog::Columns() const {
    return m_columns->value();
}

int CNewCityDialog::Rows() const {
    return m_rows->value();
}

// A size out of range ends at the nearest limit, so Columns and Rows may then differ from what was
// passed.
void CNewCityDialog::SetSize(int columns, int rows) {
    m_columns->setValue(columns);
    m_rows->setValue(rows);
}

} // namespace velmora
