// The desk of the leaving table: the demo database with its user logged in, the master data the
// rows need, and the program's main window with its menu bar at 1366x768, made once for the whole
// table (each engine runs it in a process of its own). The windows open in its area once and stay
// open from row to row.
#pragma once

#include "TestSession.h"

#include "common/ui/desk/WindowRegistry.h"
#include "platform/widgets/ScopedDialogs.h"
#include "shell/ui/MDI.h"

#include <QString>
#include <QVariantList>

#include <memory>

class QWidget;

namespace platform {
class ComboBox;
}

namespace testing_support {

// How the clerk goes from the last box typed to the save.
enum class Way {
    AltThenEscape,     // Alt pressed and let go (the menu bar takes the focus), then Esc
    AltAlone,          // Alt pressed and let go; the press on the save takes the focus from the menu bar
    MenuThenEscape,    // a menu of the menu bar opened with a press on its title, then Esc once
    StraightToTheSave, // no leaving: the press on the save takes the focus from the box
};

[[nodiscard]] const char* nameOf(Way way);

class BoxLeavingDesk {
public:
    BoxLeavingDesk();
    ~BoxLeavingDesk();
    BoxLeavingDesk(const BoxLeavingDesk&) = delete;
    BoxLeavingDesk& operator=(const BoxLeavingDesk&) = delete;

    platform::Database& db() { return m_run.db(); }
    platform::ScriptedDialogs& dialogs() { return *m_dialogs; }
    [[nodiscard]] QStringList messages();
    [[nodiscard]] qint64 company() const { return m_company; }
    [[nodiscard]] QDate today();
    [[nodiscard]] qint64 number(const QString& sql, const QVariantList& params = {});

    // The window as its menu entry opens it, brought to the front of the main window's area.
    QWidget* open(const QString& name);

    // The control of the window, when a user can reach it (shown, enabled, on the screen); the
    // test fails otherwise, naming it.
    template <typename T> T* usable(QWidget* window, const QString& name)
    {
        T* control = window ? window->findChild<T*>(name) : nullptr;
        return reachable(window, control, name) ? control : nullptr;
    }
    // A press and release at the middle of the control, on the main window's screen.
    bool press(QWidget* window, const QString& name);
    // A press into the box (a combo's editor), nothing typed.
    bool pressInto(QWidget* window, const QString& name);
    // A press into the box, its text selected, the keys typed over it.
    bool typeInto(QWidget* window, const QString& name, const QString& text);
    bool typeIntoCombo(QWidget* window, const QString& name, const QString& text);
    // The entry picked from the combo's list by the keys, the combo entered with a press.
    bool pick(QWidget* window, const QString& name, const QString& entry);
    // Tab from the box holding the focus.
    bool tab();
    bool clickRowWith(QWidget* window, const QString& list, int column, const QString& text);
    bool doubleClickRowWith(QWidget* window, const QString& list, int column, const QString& text);
    // The partner search opened by the window's button, the name typed, its row double-clicked
    // once the search has answered, and back to the window.
    bool choosePartner(QWidget* window, const QString& button, const QString& name);
    bool showTab(QWidget* window, const QString& tabs, const QString& caption);

    // The clerk leaves the box holding the focus the way given, then presses the save button.
    void leaveAndSave(Way way, QWidget* window, const QString& save);

private:
    bool reachable(QWidget* window, QWidget* control, const QString& name);
    void pressOnTheMenuBar();

    TestSession m_run;
    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_windows;
    std::unique_ptr<shell::MDI> m_main;
    qint64 m_company = 0;
};

} // namespace testing_support
