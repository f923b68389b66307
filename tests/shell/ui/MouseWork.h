// What the mouse-work tests share: a change made by hand in a panel (a box typed, a combo chosen
// through its list, a check box ticked, an option chosen, a list's row ticked, a pick through a
// search window), the ways a clerk leaves (the title bar's ✕, Esc, the panel's own way out) and
// what leaving did.
#pragma once

#include "platform/widgets/DialogService.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QMdiSubWindow;
class QPushButton;
class QWidget;

namespace testing_support {

inline const QString kLeavingQuestion = QStringLiteral("Deseja sair sem salvar?");

[[nodiscard]] QMdiSubWindow* frameOf(QWidget* window);
// The title bar's ✕ clicked, the pointer come from inside the window where the clerk worked.
void closeByTitleBar(QWidget* window);
// A press and release of the left button at the check box's indicator.
void tick(QCheckBox* box);
// What a user reads on a button: its caption, or the tip of its picture; upper case, no '&'.
[[nodiscard]] QString captionOf(const QWidget* button);

// What the part's record controls show, to tell whether a step changed any.
[[nodiscard]] QStringList shownRecord(QWidget* part);

// A change made by hand in a panel: what the changed control shows, and how to set it back.
struct Made {
    QPointer<QWidget> control;
    std::function<QString()> shown;
    // Sets the control back to what it showed, by hand; false when no hand can.
    std::function<bool()> setBack;
};

// The control changed by hand, as a clerk changes one of its kind: a box typed into at its end (a
// figure with its places given another last digit, a date the day before, both typed over; see
// typeOverToday), a combo's other entry chosen through its list, a check box ticked, an option
// chosen, a list's first row with a check box ticked there, a search button's window given its
// first row. Nothing made when the control showed no change.
[[nodiscard]] std::optional<Made> changeByHand(QWidget* window, QWidget* part, QWidget* control);
// Whether a date of today is typed over too, as on a new record, which no list of the day holds
// yet; a record a list opened keeps today's date, by which such a list shows it. Off unless set.
void typeOverToday(bool onANewRecord);
// The whole value a one-line box is given instead of the "7" or the typed-over figure (a valid
// value of its kind, where "7" gives one its save refuses); empty: off, as unless set.
void typeInstead(const QString& value);
// The box's whole text typed over (selected with Ctrl+A; an empty text clears it).
void replaceWholeText(QWidget* control, const QString& text);
// Whether a hand can change the control so: a kind changeByHand knows, shown, enabled, on the
// screen.
[[nodiscard]] bool changeableByHand(QWidget* control);

// How the clerk leaves: the title bar's ✕, Esc where the focus is, or the panel's own way out.
struct Way {
    const char* how;
    std::function<void(QWidget* window, QPushButton* own)> leave;
    [[nodiscard]] bool isOwn() const;
};
[[nodiscard]] const std::vector<Way>& ways();

// The part's way out that leaves the changed control.
[[nodiscard]] QPushButton* ownWayOut(QWidget* window, QWidget* part, QWidget* changed);

// What leaving did: how many times it asked, and whether it refused outright, telling why (the
// invoice while a change is in progress).
struct Left {
    qsizetype asked = 0;
    bool refused = false;
};
// Leaves that way with the answer given to a question.
Left leaveAnswering(const Way& way, QWidget* window, QPushButton* own, platform::DialogAnswer answer);
// The same, as a clerk who answers No to a question of the box left (a CEP looked up) and, when
// that question kept the window, takes the way out once more.
Left leaveAnsweringPastBoxQuestions(const Way& way, QWidget* window, QPushButton* own, platform::DialogAnswer answer);
// Esc closes only the windows that close on it, and a window may refuse every way out while a
// change is in progress: neither leaves anything, and neither asks.
[[nodiscard]] bool leftNothing(const Way& way, const Left& left);

// Every way out answered No: one question each (none where the way leaves nothing), and the
// window and the part stay, with what the change made (`kept`).
void expectEveryWayAsksAndNoKeeps(const QPointer<QWidget>& window, QPushButton* own, const QPointer<QWidget>& part,
    const std::function<QString()>& kept);

} // namespace testing_support
