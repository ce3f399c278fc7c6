#pragma once

#include <QDialog>

namespace velmora {

// Help > About: the program's icon, name, version and copyright, closed by OK,
// Escape or the close box.
class CAboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit CAboutDialog(QWidget* parent = nullptr);
};

} // namespace velmora
