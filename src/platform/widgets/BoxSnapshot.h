#pragma once

#include <QHash>
#include <QVariant>

class QAbstractItemView;
class QEvent;
class QWidget;

namespace platform {

// What a window's record boxes showed when the window last loaded, added or saved its record,
// kept on the boxes themselves. The record's boxes are the controls holding a value a save reads
// (boxes, combos, spin and date boxes, check boxes and options, multi-line boxes; read-only ones
// the program fills too), outside the panels that hold no work (holdsNoWork), lists and popups.
// Work is what they show against it, however it got there: typing, the mouse, the wheel, a pick,
// or what the program worked out from one of these.
namespace box_snapshot {

// The list's check marks are values of the record: its window's save stores them, so a tick is
// work to every way out of the panel holding the list.
void storesCheckMarks(QAbstractItemView* list);

// Each record box below the scope (the scope too) remembers what it shows now; `only`, when
// given, picks the boxes.
void take(QWidget* scope, bool (*only)(const QWidget* box, const QWidget* scope) = nullptr);
// The same once the program is done filling the scope's boxes (a load clears, fills, works out
// totals, in whatever order the window runs them): at the user's next move anywhere (a key, a
// press, the wheel; not one answering a question box), or when work is next looked for.
void takeOnceSettled(QWidget* scope);
// The same for the boxes remembering nothing yet: made, and filled by the program, since.
void takeWhereNew(QWidget* scope);
// A record box below the scope shows something else than it remembers.
[[nodiscard]] bool holdsWork(const QWidget* scope);

// A key, a press, a double click or the wheel: the user acting on a window.
[[nodiscard]] bool isUserMove(const QEvent* event);

// What the record boxes below the scope show now, to compare after an action.
using Shown = QHash<QWidget*, QVariant>;
[[nodiscard]] Shown shownNow(const QWidget* scope);
// The boxes the action changed from `before` remember what they show now.
void takeWhereChanged(const QWidget* scope, const Shown& before);
// What the record boxes below the scope holding no work show now (those showing what they remember).
[[nodiscard]] Shown shownUnworked(const QWidget* scope);
// Those of `unworked` the program changed since remember what they show now; `only`, when given,
// picks the boxes.
void takeChangedAmong(const QWidget* scope, const Shown& unworked, bool (*only)(const QWidget* box) = nullptr);

// The control holding a value that the widget is or is part of (a combo's or a spin box's line);
// nullptr for none.
[[nodiscard]] QWidget* valueControlOf(QWidget* widget);
// What the control shows, as the snapshot compares it.
[[nodiscard]] QVariant shownValueOf(const QWidget* control);

} // namespace box_snapshot

} // namespace platform
