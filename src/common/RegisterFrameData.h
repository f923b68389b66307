#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Database.h"

#include <QString>

#include <functional>
#include <optional>

namespace common {

// The reads and writes of a register window over one table with a generated key, the
// soft-delete flag EXCLUIDO and the audit columns.
class RegisterFrameData {
public:
    // Writes of other tables that belong to the same save (key: the saved row's key).
    using RelatedWrites = std::function<void(platform::Database& db, qint64 key, bool inserted)>;

    RegisterFrameData(platform::Database& db, QString table, QString keyColumn, AuditColumns audit = AuditColumns::CreationAndChange);

    [[nodiscard]] const QString& table() const { return m_table; }
    [[nodiscard]] const QString& keyColumn() const { return m_keyColumn; }
    [[nodiscard]] AuditColumns auditColumns() const { return m_audit; }

    // The live rows, ordered by orderBy, or by key when it is empty.
    [[nodiscard]] platform::Query liveRows(const QString& orderBy);
    // The row by key, deleted or not.
    [[nodiscard]] std::optional<platform::Row> row(qint64 key);

    // Key 0 inserts a row (with DATA_CADASTRO and USUARIO_CADASTRO), any other key updates
    // that row; both stamp the last-change columns where the table has them. The row and
    // the related writes go in one transaction. Returns the row's key; throws DatabaseError
    // (and writes nothing) when any step fails or the row is gone.
    qint64 save(qint64 key, platform::ColumnValues values, const AuditStamp& stamp, const RelatedWrites& related = {});

    // Marks the live row deleted (EXCLUIDO = TRUE) and stamps the change where the table
    // keeps it. Throws DatabaseError, also when the row is gone or deleted already.
    void softDelete(qint64 key, const AuditStamp& stamp);
    // Deletes the row outright, for the tables that keep no deleted rows. Whether a row was
    // deleted (false: it was already gone). Throws DatabaseError when the database refuses,
    // as a foreign key does while other rows still name this one.
    [[nodiscard]] bool remove(qint64 key);

private:
    platform::Database& m_db;
    QString m_table;
    QString m_keyColumn;
    AuditColumns m_audit;
};

} // namespace common
