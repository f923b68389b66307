#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

class QComboBox;

// What a user at a 1366×768 screen can use: the window tests ask it of every control they
// touch, so a control that is off-screen, crushed, disabled or labelled with an internal
// name fails the test by its name.
namespace testing_support {

inline constexpr int kScreenWidth = 1366;
inline constexpr int kScreenHeight = 768;

// True when the text looks like a control's internal name ("txt_Valor", "cmd_Salvar").
[[nodiscard]] bool looksLikeInternalName(const QString& text);

// The text a user reads for the control: its own text for buttons and check boxes (the
// tooltip for an icon button), otherwise the label beside it (buddy, form row, grid cell to
// the left or above, the label before it in a row, the group box holding only it, the
// placeholder). Empty when none is found.
[[nodiscard]] QString labelOf(QWidget* control);

// The control is shown, enabled, inside every widget that clips it and inside a 1366×768
// screen whose top-left corner is its top-level window's, at least its text's height tall
// and wide, and labelled with text that is not an internal name. Scroll areas holding it
// are scrolled to it first, as a user would. The failure names the control and the reason.
[[nodiscard]] ::testing::AssertionResult usableOnScreen(QWidget* control);

// The same for the window's control of that name; fails when there is none.
[[nodiscard]] ::testing::AssertionResult usableOnScreen(QWidget* window, const QString& name);

// usableOnScreen as a person sees the window, once the layouts of a panel just shown have
// settled: of the control given, else of the window's control of that name. A failure is
// added to the test, naming the control and the reason.
bool usableAsSeen(QWidget* window, QWidget* control, const QString& name);
// What usableOnScreen asks but the label: a hand can reach the control and read its text.
[[nodiscard]] ::testing::AssertionResult reachableOnScreen(QWidget* control);

// No shown label, button, check box or group box of the window carries an internal name.
[[nodiscard]] ::testing::AssertionResult showsNoInternalNames(QWidget* window);

// The faults of every shown control below widget, each naming the control: lower than its
// text (a box also narrower than it), cut off by a parent (a scroll area's contents inside a
// window count as reachable: they can be scrolled to), or captioned with an object name of
// the window or a text that looks like one. A window larger than the 1366×768 screen, or one
// opened in the main window's area (QMdiArea) larger than that area, is a fault naming the
// window: the area's windows cannot be scrolled to. A panel that scrolls and shows less than a
// third of its contents (or of the room there is, when they are taller than that) is a slit;
// a combo, spin box or short box (up to 20 characters) narrower than its own text cuts it.
// Disabled and unlabelled controls are left to usableOnScreen, which the tests ask of the
// controls they use.
[[nodiscard]] QStringList screenFaults(const QWidget* widget);

// The control shows where its window placed it, without the user scrolling: shown, and inside
// the visible part of every scroll area holding it. A panel's first boxes and its buttons must
// be seen as it opens, not found by scrolling.
[[nodiscard]] ::testing::AssertionResult inViewAsOpened(QWidget* window, const QString& name);
[[nodiscard]] ::testing::AssertionResult inViewAsOpened(QWidget* control);

// The combo lists each of its entries whole as it opens (its list at least as wide as its widest
// entry's text, up to the screen) and, closed, shows its text from the beginning. The list is
// opened and closed again with the mouse, as a user does.
[[nodiscard]] ::testing::AssertionResult listsWholeAndShowsItsStart(QComboBox* combo);

// The window's box (line edit or combo) of that name holds the text and is wide enough to show
// it whole, as a stored record shows it where the window opens.
[[nodiscard]] ::testing::AssertionResult showsWhole(QWidget* window, const QString& name, const QString& text);

// Puts a typical full-width value into every empty box of the window a stored record fills,
// as a stored record would, so that screenFaults sees whether each box shows it whole: an
// editable combo gets the widest of its short entries (up to 20 characters: a code, a nature,
// a unit; "VENDA DE MERCADORIA"), a box bounded by its length (up to 20) or its mask as many
// digits as it takes ("73269090" in an 8-character NCM box). The window is not told: its
// signals are held while the values go in.
void fillTypicalValues(QWidget* window);

// The folder the pictures go to: test-artifacts/screens under the build folder.
[[nodiscard]] QString screensFolder();

// Saves the picture of widget's window as <picture>.png in the screens folder and fails the
// test with every fault screenFaults finds; picture names the window and the panel
// ("Form_FATURAMENTO-item").
void checkScreen(const QWidget* widget, const QString& picture);

} // namespace testing_support
