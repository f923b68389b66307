#pragma once

#include "platform/data/Database.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

namespace common {

// Who changed a register row and when: the server's date of the run, the workstation's time
// and the logged user.
struct AuditStamp {
    QDate date;
    QTime time;
    QString user;

    // From the current session.
    [[nodiscard]] static AuditStamp fromSession();
};

// The reads and writes of a register window over one table with a generated key, the
// soft-delete flag EXCLUIDO and the audit columns. Rows are never removed.
class RegisterFrameData {
public:
    // Writes of other tables that belong to the same save (key: the saved row's key).
    using RelatedWrites = std::function<void(platform::Database& db, qint64 key, bool inserted)>;

    RegisterFrameData(platform::Database& db, QString table, QString keyColumn);

    [[nodiscard]] const QString& table() const { return m_table; }
    [[nodiscard]] const QString& keyColumn() const { return m_keyColumn; }

    // The live rows, ordered by orderBy, or by key when it is empty.
    [[nodiscard]] platform::Query liveRows(const QString& orderBy);
    // The row by key, deleted or not.
    [[nodiscard]] std::optional<platform::Row> row(qint64 key);

    // Key 0 inserts a row (with DATA_CADASTRO and USUARIO_CADASTRO), any other key updates
    // that row; both stamp DATA_ULT_ALT, HORA_ULT_ALT and USUARIO_ULT_ALT. The row and the
    // related writes go in one transaction. Returns the row's key; throws DatabaseError (and
    // writes nothing) when any step fails or the row is gone.
    qint64 save(qint64 key, platform::ColumnValues values, const AuditStamp& stamp, const RelatedWrites& related = {});

    // Marks the row deleted (EXCLUIDO = TRUE) and stamps the change. Throws DatabaseError.
    void softDelete(qint64 key, const AuditStamp& stamp);

private:
    platform::Database& m_db;
    QString m_table;
    QString m_keyColumn;
};

} // namespace common
