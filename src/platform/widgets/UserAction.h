#pragma once

class QEvent;
class QWidget;

namespace platform {

// What the program shows in a window's boxes in answer to one move of the user's (a key, a press,
// the wheel; it lasts until the user's next move on that window, or until its work is looked for)
// is the user's work only where the save would store it. The program's own answer to a move that
// changes no value of the record is not work:
// - a check box, option or combo whose change made the window fill a list again (a list's
//   filter), or a check box or option that made it fill a combo's list again, only chooses what
//   is shown: from then on it holds no work;
// - a move on one of the window's lists (browsing to, or opening, another record), or a click of a
//   button that starts a new record, opens one to edit or lists anew (ADICIONAR, EDITAR,
//   ATUALIZAR), loads: what it shows is what leaving compares with;
// - a list filled again also rewrites the figures the window works out and shows read-only.
// Boxes already holding work keep it; an action that opened another window (a pick through a
// search window, a question) or that sits in a panel that picks into the record keeps what it
// brought as work.
namespace user_action {

// The user's move on the window (the outermost business window holding the target).
void begin(QWidget* form, QWidget* target, const QEvent* event);
// Every window's action so far is done: its answer is judged as above.
void endAll();

} // namespace user_action

} // namespace platform
