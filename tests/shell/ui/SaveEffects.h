// What the every-control walk reads of a save: a save pressed as a clerk who wants it stored
// answers its questions, what it stored compared with an untouched save's (the columns two
// untouched saves fill differently masked), and a panel filled as a clerk fills a new record so
// that a save that requires its boxes can be pressed at all.
#pragma once

#include "StoredState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <set>
#include <utility>

class QPushButton;
class QWidget;

namespace testing_support {

// The columns two untouched saves in a row store differently (a key, a number handed out, a
// time): they say nothing of a change. "*" for a table whose row count differs. A table only one
// of them wrote was written once (a record stored as the window shows it): the later save is the
// one a change is compared with.
using Volatile = std::set<std::pair<QString, QString>>;

[[nodiscard]] Volatile volatileBetween(const StoredEffect& one, const StoredEffect& other);

// The effect as sorted "table column=value|…" texts, the volatile columns masked.
[[nodiscard]] QStringList normalized(const StoredEffect& effect, const Volatile& unsteady);

// Whether the text a change shows was stored in a column that two untouched saves fill
// differently (a new record's number typed over the one handed out): masked, it would read as
// stored by any save.
[[nodiscard]] bool storedWhereSavesVary(const StoredEffect& effect, const Volatile& unsteady, const QString& shown);

// A save pressed: what it stored, and what it told.
struct Saved {
    StoredEffect effect;
    QStringList told;
    // It asked for something the walk cannot give (a file, a text): nothing can be said of it.
    bool unanswered = false;
};

// The save clicked, every question it asks answered Yes.
[[nodiscard]] Saved pressSave(StoredState& stored, QPushButton* save);

// The save told it stored: its first message says so, and none that it did not.
[[nodiscard]] bool toldSuccess(const QStringList& told);

// Stored nothing, told no success, and asked for nothing the walk cannot give.
[[nodiscard]] bool refused(const Saved& saved);

// The controls of the part a hand can change, in the order the window made them.
[[nodiscard]] QList<QWidget*> controlsOf(QWidget* part);

// What the panel's save requires, filled in as a clerk fills a new record, for the save alone:
// every empty box typed into ("1", a valid CNPJ or CPF where its caption asks for one, or a date
// where the box takes one), every empty text typed into, every empty combo given its last entry
// through its list, every search beside an empty box given its first row, and of the check boxes
// a refusal the save told (`refusals`) names as the options to choose among, one ticked, all but
// `except`, the control under test; the clerk then leaves the last box for the panel's edge. A
// question the filling asks (a postcode looked up) is answered No.
void fillRequired(QWidget* part, const QWidget* except, const QStringList& refusals = {});

} // namespace testing_support
