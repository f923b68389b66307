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

} // namespace testing_support
