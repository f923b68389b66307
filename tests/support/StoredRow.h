#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace platform {
class Database;
}

namespace testing_support {

// One stored row as "column=value" texts ("null" for null), every column its table declares
// but the stamp of the row's last change: what a confirmation without a change leaves as it
// was. Empty when there is no such row.
[[nodiscard]] QStringList storedRow(platform::Database& db, const QString& table, const QString& key, qint64 id);
// What changed between two readings of a row, a line "column: before -> after" per column;
// empty when nothing did.
[[nodiscard]] std::string rowChanges(const QStringList& before, const QStringList& after);

// The tables holding the text (in any case) in one of their text columns: where a window stored
// what was typed into one of its boxes.
[[nodiscard]] QStringList tablesHolding(platform::Database& db, const QString& text);
// How many rows of all the tables hold it so: a save that stored it twice counts two.
[[nodiscard]] qint64 rowsHolding(platform::Database& db, const QString& text);
// Every row of the table, as text, in a fixed order: equal readings before and after a step mean
// it stored nothing there.
[[nodiscard]] QStringList storedRows(platform::Database& db, const QString& table);
// Every row of every table, as text: equal readings before and after a step mean it stored nothing.
[[nodiscard]] QStringList everyStoredRow(platform::Database& db);

} // namespace testing_support
