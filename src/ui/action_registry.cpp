/*
 * Builds the window's actions from specs and finds them again by name or command number, along
 * with its menus, widgets and docks. Add() turns a spec into an action and hands it to Adopt(),
 * which also takes actions made elsewhere and does the registering. Parts must be registered
 * before they are looked up, as a failed lookup ends the program through qFatal(); HasAction() is
 * the way to ask first.
 */
#include "ui/action_registry.hpp"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QMenu>
#include <QWidget>

#include "app_base/string_table.hpp"

namespace velmora {

namespace {

QString Words(const char* text) {
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

// "Zoom In (Ctrl++)": the text without its mnemonic and the first key.
QString DefaultTip(const ActionSpec& spec) {
    // Every ampersand and "..." goes, so "&Open..." with Ctrl+O as its first key becomes "Open
    // (Ctrl+O)".
    const QString text = Words(spec.text).remove(QLatin1Char('&')).remove(QStringLiteral("..."));
    return spec.keys.isEmpty() ? text
                               : QStringLiteral("%1 (%2)").arg(
                                     text, spec.keys[0].toString(QKeySequence::NativeText));
}

} // namespace

// The window is the QObject parent, so it deletes the registry along with itself.
CActionRegistry::CActionRegistry(QWidget& window) : QObject(&window), m_window(window) {}

QAction* CActionRegistry::Add(const ActionSpec& spec) {
    auto* action = new QAction(Words(spec.text), &m_window);
    action->setShortcuts(spec.keys);
    action->setCheckable(spec.checkable);
    // Command 0 means no command: such an action takes its tips from the spec and can't be found
    // through Command(). If two specs share a number, the later action replaces the earlier one
    // here.
    if (spec.command != 0) {
        action->setData(spec.command);
        action->setStatusTip(CommandPrompt(spec.command));
        action->setToolTip(CommandTip(spec.command));
        m_commands[spec.command] = action;
    } else {
        action->setStatusTip(Words(spec.prompt));
        action->setToolTip(spec.tip != nullptr ? Words(spec.tip) : DefaultTip(spec));
    }
    if (spec.icon != nullptr) {
        action->setIcon(spec.icon());
    }
    // Pictures belong on the tool bars; the menus show the texts alone.
    action->setIconVisibleInMenu(false);
    if (spec.group != nullptr) {
        // The reference is to the map's own slot, so assigning the new group stores it for later
        // specs with the same key.
        QActionGroup*& group = m_groups[spec.group];
        if (group == nullptr) {
            group = new QActionGroup(this);
        }
        group->addAction(action);
    }
    if (spec.enabledWhen) {
        m_enabledWhen.emplace_back(action, spec.enabledWhen);
        // The condition is already called here, so whatever it reads must be ready before Add().
        action->setEnabled(spec.enabledWhen());
    }
    return Adopt(spec.name, action, action->statusTip());
}

QAction* CActionRegistry::Adopt(const char* name, QAction* action, const QString& prompt) {
    if (HasAction(name)) {
        qFatal("Velmora: two actions are named \"%s\"", name);
    }
    action->setStatusTip(prompt);
    // Belonging to the window lets the shortcuts work even when the action is in no menu or tool
    // bar.
    m_window.addAction(action);
    m_actions.emplace(name, action);
    m_order.emplace_back(name, action);
    return action;
}

void CActionRegistry::AddMenu(const char* name, QMenu* menu) {
    // emplace() leaves an existing entry alone, so the first menu under a name stays.
    m_menus.emplace(name, menu);
}

void CActionRegistry::AddWidget(const char* name, QWidget* widget) {
    m_widgets.emplace(name, widget);
}

void CActionRegistry::AddDock(QDockWidget* dock) {
    // The object name is the key and is read now, so it must be set beforehand.
    m_docks.emplace(dock->objectName().toStdString(), dock);
}

template <typename T>
T* CActionRegistry::Find(const std::map<std::string, T*, std::less<>>& map, std::string_view name) {
    const auto found = map.find(name);
    if (found == map.end()) {
        // A string_view need not end in a null character, which %s relies on, hence the
        // std::string.
        qFatal("Velmora: the window has no part named \"%s\"", std::string(name).c_str());
    }
    return found->second;
}

QAction* CActionRegistry::Action(std::string_view name) const {
    return Find(m_actions, name);
}

QAction* CActionRegistry::Command(int command) const {
    const auto found = m_commands.find(command);
    if (found == m_commands.end()) {
        qFatal("Velmora: the window has no command %d", command);
    }
    return found->second;
}

QMenu* CActionRegistry::Menu(std::string_view name) const {
    return Find(m_menus, name);
}

QWidget* CActionRegistry::Widget(std::string_view name) const {
    return Find(m_widgets, name);
}

QDockWidget* CActionRegistry::Dock(std::string_view name) const {
    return Find(m_docks, name);
}

bool CActionRegistry::HasAction(std::string_view name) const {
    return m_actions.find(name) != m_actions.end();
}

void CActionRegistry::UpdateEnabled() {
    // Actions added without a condition aren't in this list and keep their state.
    for (const auto& [action, when] : m_enabledWhen) {
        action->setEnabled(when());
    }
}

} // namespace velmora
