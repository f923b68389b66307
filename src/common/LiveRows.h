#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Database.h"

#include <QString>
#include <QVariantList>

#include <vector>

namespace common {

// A condition of the caller's on the rows a write touches: SQL text with "?" for its bound
// values, never a value. The one statement decides, so a row another workstation changed
// meanwhile so that it no longer meets the condition is left alone.
struct RowCondition {
    QString sql;
    QVariantList params;
};

// The live rows of a table that a write may touch: those holding every value in `match`
// (the key, and the owner's column where the table has one: ID_EMPRESA for a company's rows,
// ID_ENTIDADE for a partner's addresses), meeting every condition, whose EXCLUIDO is still
// false. A key left over from another company or owner, or a row deleted meanwhile, is never
// written.
struct LiveRows {
    QString table;
    platform::ColumnValues match;
    std::vector<RowCondition> conditions {};

    // One row by key.
    [[nodiscard]] static LiveRows byKey(const QString& table, const QString& keyColumn, qint64 key);
    // The same rows, narrowed to those whose column holds value.
    [[nodiscard]] LiveRows where(const QString& column, const QVariant& value) const;
    // The same rows, narrowed to those meeting the condition ("EXISTS (SELECT ...)").
    [[nodiscard]] LiveRows meeting(const QString& sql, const QVariantList& params) const;
    // The same rows, narrowed to the logged company's.
    [[nodiscard]] LiveRows ofLoggedCompany() const;
};

// Writes values into the rows of table holding every value in match and meeting every
// condition, deleted or not, for the tables without EXCLUIDO; the count of rows changed.
// Each value is checked against its column first, as every insert and update is.
[[nodiscard]] int updateMatchingRows(platform::Database& db, const QString& table, const platform::ColumnValues& match,
                                     const platform::ColumnValues& values, const std::vector<RowCondition>& conditions = {});

// Writes values into the live rows; the count of rows changed.
[[nodiscard]] int updateLiveRows(platform::Database& db, const LiveRows& rows, const platform::ColumnValues& values);

// Marks the live rows deleted (EXCLUIDO) and stamps their last change where the table keeps
// it; no row is ever removed. The count of rows marked: 0 when none was live.
[[nodiscard]] int softDelete(platform::Database& db, const LiveRows& rows, const AuditStamp& stamp,
                             AuditColumns columns = AuditColumns::CreationAndChange);

} // namespace common
