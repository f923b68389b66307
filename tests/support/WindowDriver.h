#pragma once

#include "platform/widgets/DialogService.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QComboBox;
class QMdiSubWindow;

namespace platform {
class ComboBox;
class DialogService;
class ListView;
class ScopedDialogs;
class ScriptedDialogs;
} // namespace platform

// The moves of a user on a window, for the window tests: controls are found by their
// objectName and driven through mouse and key events.
namespace testing_support {

// The window's control of that name and type; fails the test when there is none.
template <typename T> T* find(QWidget* window, const QString& name)
{
    T* control = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

template <typename T> T* find(QWidget& window, const QString& name)
{
    return find<T>(&window, name);
}

// Clicks a shown, enabled button; fails the test otherwise.
void click(QWidget* window, const QString& buttonName);
// Clicks the close button of the sub-window's title bar, where the style draws it.
void clickTitleBarClose(QMdiSubWindow* frame);
// Clicks the tab of that caption on the tab bar of the window's tab widget of that name, once
// it is scrolled to; fails the test when the tab is missing, disabled, off the 1366×768 screen
// or cut off. True when the tab is then the current one.
bool clickTab(QWidget* window, const QString& tabsName, const QString& caption);
// Types the text key by key where the control's cursor is. Characters beyond ASCII (ç, ã)
// have no key code: they arrive as the key's text.
void typeKeys(QWidget* control, const QString& text);
// Types the text into the window's box of that name as a user does: a click into the box, then
// key by key; fails the test when the box cannot be used on the screen.
void typeInto(QWidget* window, const QString& boxName, const QString& text);
// A pick from the combo's list, as a hand makes it: pickFromList.
void pick(platform::ComboBox* combo, const QString& text);
// The pick as a hand makes it through the window system: a press and release on the combo's
// arrow (which gives the combo the focus and opens its list), the pointer moved to the entry,
// then a press and release on the entry in the list's view. Fails the test when the combo
// cannot be used (hidden, disabled, its window not shown), the list does not open or does not
// hold the entry.
void pickFromList(platform::ComboBox* combo, const QString& text);
// The point of the combo where the style draws its arrow, in the combo's coordinates.
[[nodiscard]] QPoint arrowOf(const QComboBox* combo);
// A press and release of the hand on the combo's arrow through the window system (delivered to
// whatever lies there, as a window manager delivers it); false when its window is not shown.
bool pressAndReleaseOnArrow(QComboBox* combo);
// One press and release on the arrow opens the combo's list; the list is closed again with Esc.
// A combo shown and enabled with no entry fails too: its arrow never opens anything.
[[nodiscard]] ::testing::AssertionResult opensAtOnePressOnItsArrow(QComboBox* combo);
// The same pick by the keyboard, from where the focus is: F4 opens the list of the combo
// holding the focus, the arrow keys reach the entry, Enter picks it.
void pickByKeys(platform::ComboBox* combo, const QString& text);

// Clicks the row near the left edge of its first shown column, scrolled into view first.
void clickRow(platform::ListView* list, int row);
void doubleClickRow(platform::ListView* list, int row);
// Ticks the row's check box with a click where the style draws it (a ticked row stays so);
// whether the row is ticked.
bool tickRow(platform::ListView* list, int row);
// The first row whose column holds text; -1 when none.
[[nodiscard]] int rowWith(platform::ListView* list, int column, const QString& text);
[[nodiscard]] QStringList column(platform::ListView* list, int column);

// The program's questions shown as it shows them (Qt's own message box) and answered as a user
// answers them: once the box shows, the button of the answer scripted for it is pressed and let
// go with the mouse. Scripts and records as platform::ScopedDialogs does, for the life of the
// scope (a question with no answer scripted fails as there); messages with only an OK button
// are recorded and shown nowhere.
class QuestionsOnScreen {
public:
    QuestionsOnScreen();
    ~QuestionsOnScreen();
    QuestionsOnScreen(const QuestionsOnScreen&) = delete;
    QuestionsOnScreen& operator=(const QuestionsOnScreen&) = delete;

    platform::ScriptedDialogs& operator*();
    platform::ScriptedDialogs* operator->();
    // What happens elsewhere while the next question is on screen (another workstation's
    // save): run once that box shows, before its answer is pressed.
    void whileAsked(std::function<void()> meanwhile);
    // Every question but `question` is answered `answer` as it comes, outside the script (a
    // box's own question as the window is left: a CEP looked up); their texts are kept apart.
    void answerOtherQuestions(const QString& question, platform::DialogAnswer answer);
    [[nodiscard]] QStringList otherQuestions() const;

private:
    class Service;
    std::unique_ptr<Service> m_service;
    platform::DialogService* m_previous;
};

// The texts of the messages shown so far, in order.
[[nodiscard]] QStringList messageTexts(const platform::ScriptedDialogs& dialogs);
[[nodiscard]] QStringList messageTexts(platform::ScopedDialogs& dialogs);

} // namespace testing_support
