#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "platform/data/Database.h"

#include <QString>

#include <functional>
#include <optional>

namespace common {

// The row a child register hangs off: the column of the child table that names it and its
// key (the item of a bill-of-materials line, the partner of an address).
struct RegisterOwner {
    QString column;
    qint64 key = 0;
};

// The reads and writes of a register window over one table with a generated key, the
// soft-delete flag EXCLUIDO and the audit columns. Given an owner, it is a child register:
// it reads only the owner's rows, writes the owner's key into every row it adds, and
// changes or deletes a row only while it still belongs to that owner.
class RegisterFrameData {
public:
    // Writes of other tables that belong to the same save or delete (key: the row's key).
    using RelatedWrites = std::function<void(platform::Database& db, qint64 key, bool inserted)>;

    RegisterFrameData(platform::Database& db, QString table, QString keyColumn, AuditColumns audit = AuditColumns::CreationAndChange);
    RegisterFrameData(platform::Database& db, QString table, QString keyColumn, RegisterOwner owner,
                      AuditColumns audit = AuditColumns::CreationAndChange);

    [[nodiscard]] const QString& table() const { return m_table; }
    [[nodiscard]] const QString& keyColumn() const { return m_keyColumn; }
    [[nodiscard]] AuditColumns auditColumns() const { return m_audit; }
    [[nodiscard]] const std::optional<RegisterOwner>& owner() const { return m_owner; }

    // The live rows (of the owner), ordered by orderBy, or by key when it is empty.
    [[nodiscard]] platform::Query liveRows(const QString& orderBy);
    // The row by key, deleted or not (of the owner: another owner's row is not found).
    [[nodiscard]] std::optional<platform::Row> row(qint64 key);

    // Key 0 inserts a row (with DATA_CADASTRO, USUARIO_CADASTRO and the owner's key), any
    // other key updates that live row; both stamp the last-change columns where the table
    // has them. The row and the related writes go in one transaction. Returns the row's key;
    // throws DatabaseError (and writes nothing) when any step fails or the row belongs to
    // another owner, and DocumentRefused (writing nothing) when the row locked for an update
    // is gone, deleted, or no longer holds what the window loaded (`loaded`: another
    // workstation saved it meanwhile). An update goes through saveLoadedRecord: without
    // `loaded`, or with a written column it does not hold, it is a usage error.
    qint64 save(qint64 key, platform::ColumnValues values, const AuditStamp& stamp, const RelatedWrites& related = {},
                const LoadedRecord& loaded = {});
    // How the guard's messages name a row ("O registro foi alterado em outra estação.").
    void setRecordName(const QString& name) { m_recordName = name; }

    // Marks the live row deleted (EXCLUIDO = TRUE) and stamps the change where the table
    // keeps it, with the related writes in the same transaction. Throws DatabaseError, also
    // when the row is gone, already deleted or another owner's. stampChange false leaves the
    // last-change columns as they were.
    void softDelete(qint64 key, const AuditStamp& stamp, const RelatedWrites& related = {}, bool stampChange = true);
    // Deletes the row outright, for the tables that keep no deleted rows. Whether a row was
    // deleted (false: it was already gone). Throws DatabaseError when the database refuses,
    // as a foreign key does while other rows still name this one.
    [[nodiscard]] bool remove(qint64 key);

private:
    // The live row of this key, and of its owner in a child.
    [[nodiscard]] LiveRows liveRow(qint64 key) const;
    // The condition naming one row of this register: its key, and its owner in a child.
    [[nodiscard]] QString rowCondition(QVariantList& params, qint64 key) const;
    // The owner's column, read on the locked row, and the check that the row is the owner's.
    [[nodiscard]] QStringList ownerColumns() const;
    [[nodiscard]] DocumentStateCheck ownerCheck() const;

    platform::Database& m_db;
    QString m_table;
    QString m_keyColumn;
    std::optional<RegisterOwner> m_owner;
    AuditColumns m_audit;
    QString m_recordName = QStringLiteral("O registro");
};

} // namespace common
