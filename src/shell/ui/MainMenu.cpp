/*
 * Builds the bar in one pass over the entry table and files what it creates in two hashes keyed by
 * entry name: an action for each entry, and a dropdown as well for titles and submenus. Lookups
 * and both refresh passes work through those hashes afterwards. Clicks and openings leave through
 * copies of the callbacks held by the connections.
 */
#include "shell/ui/MainMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace shell {

MainMenu::MainMenu(QMenuBar* bar, Callbacks callbacks)
{
    for (const MainMenuEntry& entry : mainMenuEntries()) {
        const QString name = entry.nameText();
        // A parent has to precede its children in the table: a name not yet in m_menus gives
        // nullptr, and the entry would land on the bar itself.
        QMenu* parentMenu = entry.isTopLevel() ? nullptr : m_menus.value(entry.parentText());
        QAction* action = nullptr;
        if (entry.kind == MenuKind::Submenu || entry.kind == MenuKind::ModuleTitle) {
            QMenu* menu = parentMenu ? parentMenu->addMenu(entry.captionText()) : bar->addMenu(entry.captionText());
            menu->setObjectName(name);
            action = menu->menuAction();
            m_menus.insert(name, menu);
            if (entry.kind == MenuKind::ModuleTitle) {
                QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, &entry, opening = callbacks.opening] {
                    if (opening)
                        opening(entry, menu);
                });
            }
        } else {
            action = parentMenu ? parentMenu->addAction(entry.captionText()) : bar->addAction(entry.captionText());
            // The lambda keeps a reference to the entry, not a copy, so the table's entries must
            // outlive the action.
            QObject::connect(action, &QAction::triggered, action, [&entry, chosen = callbacks.chosen] {
                if (chosen)
                    chosen(entry);
            });
        }
        action->setObjectName(name);
        action->setEnabled(entry.enabled);
        action->setVisible(entry.visible);
        m_actions.insert(name, action);
    }
}

QAction* MainMenu::action(const QString& name) const
{
    return m_actions.value(name);
}

QMenu* MainMenu::menu(const QString& name) const
{
    return m_menus.value(name);
}

void MainMenu::refresh(const std::function<bool(const MainMenuEntry&)>& enabled)
{
    for (const MainMenuEntry& entry : mainMenuEntries()) {
        if (QAction* action = m_actions.value(entry.nameText()))
            action->setEnabled(enabled(entry));
    }
}

void MainMenu::refreshBelow(const QString& name, const std::function<bool(const MainMenuEntry&)>& enabled)
{
    for (const MainMenuEntry& entry : mainMenuEntries()) {
        // Climbs from the entry's parent, so the named entry itself keeps its state. With A > B >
        // C, refreshing below A sets B and C.
        for (const MainMenuEntry* up = findMainMenuEntry(entry.parentText()); up; up = findMainMenuEntry(up->parentText())) {
            if (up->nameText() == name) {
                if (QAction* action = m_actions.value(entry.nameText()))
                    action->setEnabled(enabled(entry));
                break;
            }
        }
    }
}

} // namespace shell
