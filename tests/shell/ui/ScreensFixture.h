// The main window at the smallest screen the program supports, with every window registered
// and a user of a company logged in, for the tests that open the menu's windows as a user does.
#pragma once

#include "PanelWalk.h"
#include "TestSession.h"

#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLineEdit;
class QPushButton;
class QWidget;

namespace shell {
class MDI;
}

namespace testing_support {

class ScreensFixture : public ::testing::Test {
protected:
    ScreensFixture();
    ~ScreensFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Opens the window as its menu entry does and lets it settle.
    QWidget* open(const QString& name);
    // The window opened on a new record (its ADICIONAR pressed), its first box pressed into and the
    // clerk's value typed there when given: that box.
    QLineEdit* openOnANewRecord(const QString& name, QPointer<QWidget>& window, const QString& typed = {});
    static void close(QWidget* window);

    TestSession m_run;
    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_windows;
    desk::SearchWindowRegistry m_searches;
    std::unique_ptr<shell::MDI> m_mdi;
};

// A panel a window opens inside itself, reached as a user reaches it.
struct PanelCase {
    const char* window;
    const char* picture;
    // The user's steps from the opened window to the panel; false when they could not be taken.
    std::function<bool(QWidget*)> opens;
    // Buttons of the panel that must be usable where it opens.
    std::vector<const char*> buttons = {};
    // The panel's first group of boxes, to be seen with its buttons as the panel opens.
    std::vector<const char*> firstBoxes = {};
    // Boxes showing a stored record's values ("cbo_NCM", "73269090"), each whole as it opens.
    std::vector<std::pair<const char*, const char*>> stored = {};
};

// The windows of the menu, for the tests that go through all of them.
class Screens : public ScreensFixture {
protected:
    // Opens each window through the menu, takes the steps to its panel and checks the screen
    // where the window opens ("opening-<window>-<picture>"): the panel's first boxes and its
    // buttons in view as it opens, its buttons usable, the stored values it names and every
    // box given a typical full-width value shown whole and, unless the documents' bare fixtures make the windows warn, no failure
    // told on the way.
    enum class Warnings { Refused, Expected };
    void expectPanelsOpenUsable(const std::vector<PanelCase>& panels, Warnings warnings = Warnings::Refused);

    // The names of the windows the menu opens, once each (an entry whose window is not built
    // is disabled in the menu).
    QStringList menuWindows() const;

    // The walk over the menu's windows, opening them through the menu.
    PanelWalk panelWalk();
    // Stores one of every document the windows list, then walks every window of the menu for
    // its panels, each visited as found when visit is given.
    std::vector<FoundPanel> walkEveryPanel(PanelWalk& walk, const PanelVisit& visit = {});
    // The same over some of the menu's windows.
    std::vector<FoundPanel> walkPanelsOf(PanelWalk& walk, const QStringList& windows, const PanelVisit& visit = {});

private:
    // The invoice the walk stored: the invoice window opens showing it, as its list opens it.
    qint64 m_walkedInvoice = 0;
};

// Random letters, never one repeated character.
QString someLetters();

// The boxes of the window a user can type into, in the order they were made.
QList<QLineEdit*> typingBoxes(QWidget* window);

// The button a user clicks to start a new record: captioned or tipped "ADICIONAR".
QPushButton* addButton(QWidget* window);

// Esc where the user is: in the window's focused control, or on the window.
void pressEscape(QWidget* window);

// A press and release of the hand at the control's middle, delivered by the window system to
// whatever lies there in the main window (another sub-window brought forward by it); fails the
// test when the control cannot be used on the screen.
void pressAtItsMiddle(QWidget* control);
// Keys as the keyboard sends them: to the window in front, which hands them to its focus.
void typeIntoTheFront(const QString& text);

} // namespace testing_support
