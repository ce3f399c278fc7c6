#pragma once

#include <QDialog>
#include <QString>

namespace velmora {

// Help > About: the program's icon, name, version and copyright, closed by OK,
// Escape or the close box; below them, when the open world is made of others'
// data (an imported city), `dataAttribution` says whose.
class CAboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDialog(QWidget* parent = nullptr, const QString& dataAttribution = {});
};

} // namespace velmora
