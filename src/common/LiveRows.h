#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Database.h"

#include <QString>

namespace common {

// The live rows of a table that a write may touch: those holding every value in `match`
// (the key, and the owner's column where the table has one: ID_EMPRESA for a company's rows,
// ID_ENTIDADE for a partner's addresses) whose EXCLUIDO is still false. A key left over
// from another company or owner, or a row deleted meanwhile, is never written.
struct LiveRows {
    QString table;
    platform::ColumnValues match;

    // One row by key.
    [[nodiscard]] static LiveRows byKey(const QString& table, const QString& keyColumn, qint64 key);
    // The same rows, narrowed to those whose column holds value.
    [[nodiscard]] LiveRows where(const QString& column, const QVariant& value) const;
    // The same rows, narrowed to the logged company's.
    [[nodiscard]] LiveRows ofLoggedCompany() const;
};

// Writes values into the rows of table holding every value in match, deleted or not, for the
// tables without EXCLUIDO; the count of rows changed.
[[nodiscard]] int updateMatchingRows(platform::Database& db, const QString& table, const platform::ColumnValues& match,
                                     const platform::ColumnValues& values);

// Writes values into the live rows; the count of rows changed.
[[nodiscard]] int updateLiveRows(platform::Database& db, const LiveRows& rows, const platform::ColumnValues& values);

// Marks the live rows deleted (EXCLUIDO) and stamps their last change where the table keeps
// it; no row is ever removed. The count of rows marked: 0 when none was live.
[[nodiscard]] int softDelete(platform::Database& db, const LiveRows& rows, const AuditStamp& stamp,
                             AuditColumns columns = AuditColumns::CreationAndChange);

} // namespace common
