#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QTextBrowser;

namespace velmora {

// One group of the keyboard page: a menu's commands that have keys.
struct ShortcutSection {
    struct Row {
        QString command;
        QString keys;
        QString prompt;
    };
    QString title;
    std::vector<Row> rows;
};

// Help > Keyboard Shortcuts: every key of the window, grouped by menu, as the
// window's actions say them.
class CShortcutsDialog : public QDialog {
    Q_OBJECT

  public:
    CShortcutsDialog(const std::vector<ShortcutSection>& sections, QWidget* parent = nullptr);

    QTextBrowser* Page() const { return m_page; }

  private:
    QTextBrowser* m_page;
};

} // namespace velmora
