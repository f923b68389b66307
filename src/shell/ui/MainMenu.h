#pragma once

#include "shell/MainMenuEntries.h"

#include <QHash>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;

namespace shell {

// The main window's menu bar built from the menu table: one QAction per entry, named after
// the entry's control name (a title or submenu is a QMenu of that name whose menuAction()
// carries the name too). The menu itself decides nothing: choosing a leaf and opening a
// module title are handed to the callbacks.
class MainMenu {
public:
    struct Callbacks {
        std::function<void(const MainMenuEntry&)> chosen;        // a leaf was chosen
        std::function<void(const MainMenuEntry&, QMenu*)> opening; // a module title is opening
    };

    MainMenu(QMenuBar* bar, Callbacks callbacks);

    [[nodiscard]] QAction* action(const QString& name) const;
    // The dropdown of a title or submenu; nullptr for a leaf.
    [[nodiscard]] QMenu* menu(const QString& name) const;

    // Sets every entry's enabled state from the predicate; hidden entries stay hidden.
    void refresh(const std::function<bool(const MainMenuEntry&)>& enabled);
    // The same for the entries below one title or submenu.
    void refreshBelow(const QString& name, const std::function<bool(const MainMenuEntry&)>& enabled);

private:
    QHash<QString, QAction*> m_actions;
    QHash<QString, QMenu*> m_menus;
};

} // namespace shell
