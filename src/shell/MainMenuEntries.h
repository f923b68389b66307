#pragma once

#include <QString>

#include <span>

namespace shell {

// What choosing a menu entry does.
enum class MenuKind {
    Submenu,     // opens its children
    ModuleTitle, // a submenu guarded by a module right (target: the right's column)
    Window,      // opens a business window (target: the window's name)
    Report,      // runs a report (target: the report key)
    Export,      // runs a bookkeeping export (target: the export routine)
    Action,      // one of the actions below
    NoAction     // a leaf that does nothing
};

enum class MenuAction { None, BackgroundPicture, ReportFilesUpdate, RemoteAccess, SupportPage, ProgramUpdate, LogOff, Exit };

// One entry of the main menu as designed: the tree, captions and flags never change at run time.
struct MainMenuEntry {
    const char* name;    // control name (UTF-8), the QAction's objectName
    const char* caption; // UTF-8
    const char* parent;  // control name of the parent entry; "" on the menu bar
    MenuKind kind;
    const char* target = "";
    bool enabled = true;
    bool visible = true;
    bool masterOnly = false; // needs the Master right besides the module's
    MenuAction action = MenuAction::None;
    bool payables = false; // report entries: payable titles instead of receivable ones

    [[nodiscard]] QString nameText() const { return QString::fromUtf8(name); }
    [[nodiscard]] QString captionText() const { return QString::fromUtf8(caption); }
    [[nodiscard]] QString parentText() const { return QString::fromUtf8(parent); }
    [[nodiscard]] QString targetText() const { return QString::fromUtf8(target); }
    [[nodiscard]] bool isTopLevel() const { return parent[0] == '\0'; }
};

// The whole menu in screen order, every parent before its children.
[[nodiscard]] std::span<const MainMenuEntry> mainMenuEntries();

// The entry with this control name; nullptr when there is none.
[[nodiscard]] const MainMenuEntry* findMainMenuEntry(const QString& name);

// The module title above an entry (the entry itself when it is one); nullptr outside the ten
// guarded modules.
[[nodiscard]] const MainMenuEntry* moduleTitleOf(const MainMenuEntry& entry);

} // namespace shell
