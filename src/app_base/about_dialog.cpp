/*
 * Lays out the About box entirely in its constructor, at fixed places given in dialog units and
 * turned into pixels with the dialog's own font. The labels and the button are children of the
 * dialog, which deletes them.
 */
#include "app_base/about_dialog.hpp"

#include <QLabel>
#include <QPushButton>

#include "app_base/dialog_units.hpp"
#include "app_base/resource_ids.hpp"
#include "app_base/resources.hpp"
#include "velmora/version.hpp"

namespace velmora {

namespace {

QLabel* AddText(QWidget* parent, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    // Left to itself, QLabel guesses whether a text is rich text; markup characters in an
    // attribution must show as they are.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

} // namespace

CAboutDialog::CAboutDialog(QWidget* parent, const QString& dataAttribution) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Velmora"));
    const CDialogUnits units(font());
    // The last line without an attribution ends at unit 48, so 55 is tall enough; the
    // attribution's second line ends at 73 and needs 80.
    setFixedSize(units.Size(235, dataAttribution.isEmpty() ? 55 : 80));

    // The icon is shown at its own size from the corner the layout gives it.
    auto* icon = new QLabel(this);
    icon->setPixmap(LoadIconResource(IDR_MAINFRAME).pixmap(32, 32));
    icon->setGeometry(QRect(units.Rect(11, 17, 0, 0).topLeft(), QSize(32, 32)));

    AddText(this, QStringLiteral("Velmora"), units.Rect(40, 10, 119, 8));
    AddText(this, QStringLiteral("Version %1").arg(QString::fromUtf8(kVersion)),
            units.Rect(40, 25, 119, 8));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(units.Rect(178, 7, 50, 16));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    AddText(this, QStringLiteral("© %1").arg(QString::fromUtf8(kCopyright)),
            units.Rect(39, 40, 134, 8));
    if (!dataAttribution.isEmpty()) {
        AddText(this, QStringLiteral("This city's streets:"), units.Rect(39, 55, 189, 8));
        AddText(this, dataAttribution, units.Rect(39, 65, 189, 8));
    }
}

} // namespace velmora
