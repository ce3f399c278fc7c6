#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QActionGroup;
class QDockWidget;
class QMenu;
class QWidget;

namespace velmora {

// One command of the window as data: what the user sees of it and when it
// can be used. Features declare their commands as tables of these.
struct ActionSpec {
    // How the window's table of menus and tool bars names it ("zoom.in").
    const char* name;
    // The menu text, with its mnemonic.
    const char* text;
    QList<QKeySequence> keys = {};
    // The status bar's prompt while the menu item is highlighted. The
    // window's own numbered commands take prompt and tip from the string
    // table instead.
    const char* prompt = nullptr;
    // The tool tip; without one, the text and the first key.
    const char* tip = nullptr;
    QIcon (*icon)() = nullptr;
    bool checkable = false;
    // Checkable actions of one group exclude each other.
    const char* group = nullptr;
    // The command's number, for the window's own commands: the string table
    // holds its prompt and tip under it.
    int command = 0;
    // When it may be used; always when empty. Asked again whenever a service
    // says that something it depends on changed.
    std::function<bool()> enabledWhen = {};
};

// Every action of the window, made from its spec, by name, and the widgets
// that features hand back for the window's table (menus, tool bar widgets,
// docks). The window builds its menus, tool bars and docks from these names
// and its keyboard page from the actions; a feature finds nothing here that
// another feature made.
class CActionRegistry : public QObject {
    Q_OBJECT

  public:
    // The actions are added to `window`, so their keys work while the menus
    // are closed and the bars hidden.
    explicit CActionRegistry(QWidget& window);

    QAction* Add(const ActionSpec& spec);
    // An action that Qt makes (a dock's show/hide), under `name` with `prompt`.
    QAction* Adopt(const char* name, QAction* action, const QString& prompt);
    // Widgets for the window's table.
    void AddMenu(const char* name, QMenu* menu);
    void AddWidget(const char* name, QWidget* widget);
    void AddDock(QDockWidget* dock);

    // Lookups of names the window's table holds; a name nothing registered
    // is a programming error.
    QAction* Action(std::string_view name) const;
    QAction* Command(int command) const;
    QMenu* Menu(std::string_view name) const;
    QWidget* Widget(std::string_view name) const;
    QDockWidget* Dock(std::string_view name) const;
    bool HasAction(std::string_view name) const;

    // The actions in the order registered, with their names.
    const std::vector<std::pair<std::string, QAction*>>& Actions() const { return m_order; }

  public slots:
    // Asks every action's enabledWhen again.
    void UpdateEnabled();

  private:
    template <typename T>
    static T* Find(const std::map<std::string, T*, std::less<>>& map, std::string_view name);

    QWidget& m_window;
    std::map<std::string, QAction*, std::less<>> m_actions;
    std::map<int, QAction*> m_commands;
    std::map<std::string, QActionGroup*, std::less<>> m_groups;
    std::map<std::string, QMenu*, std::less<>> m_menus;
    std::map<std::string, QWidget*, std::less<>> m_widgets;
    std::map<std::string, QDockWidget*, std::less<>> m_docks;
    std::vector<std::pair<std::string, QAction*>> m_order;
    std::vector<std::pair<QAction*, std::function<bool()>>> m_enabledWhen;
};

} // namespace velmora
