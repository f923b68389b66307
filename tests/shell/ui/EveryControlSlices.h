// The slices the every-control walk is cut into, the editors each must reach, and the panels it
// names as storing nothing.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>

namespace testing_support {

// A ctest entry of its own, so that each runs short: the menu's modules by their entry's name (""
// for the windows outside them), of a large module's windows every `every`th from the `first`th
// on; and the editors the walk must reach and walk there, as FoundPanel::describe() names them.
struct Slice {
    QStringList modules;
    int first = 0;
    int every = 1;
    QStringList editors;
};

[[nodiscard]] const std::map<QString, Slice>& everyControlSlices();

// Why the panel's window stores nothing, for the panels named so; nothing for any other. A
// change there that the walk cannot decide may leave without a question.
[[nodiscard]] std::optional<QString> storesNothing(const QString& window, const QString& shownPanel);

// The editors the walk does not walk yet, each with why: by the path that reaches one
// (FoundPanel::describe()), or by its name in the census ("window: panel") where the walk does
// not reach it. Every other editor with a save is walked; what the walk finds in these is known
// and waits on its own change, and the census prints them all.
[[nodiscard]] const std::map<QString, QString>& notWalkedYet();

// The controls the walk changes and cannot decide, each with the reason the walk tells (its
// start), by "panel · control", the panel as FoundPanel::describe() names it; "panel · *" names
// every control of a panel whose untouched save decides nothing. Every other control changed is
// decided by its save: it stores the change, or stores nothing more.
[[nodiscard]] const std::map<QString, QString>& undecidedControls();

// Where what the walk found undecided (by "panel · control", with the reason it tells) and what
// undecidedControls() names differ, over the panels walked: one sentence each.
[[nodiscard]] QStringList undecidedNamedOtherwise(const std::map<QString, QString>& found, const QStringList& walkedPanels);

} // namespace testing_support
