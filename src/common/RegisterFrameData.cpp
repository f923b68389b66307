/*
 * Gives a register window its list, single-row reads, saves and deletes over one table, optionally
 * narrowed to the rows of one owner. Table, key and owner column names are checked in the
 * constructors, because they later become part of the SQL text. Reads and the outright delete
 * build their own conditions, while updates and soft deletes go through liveRow and the shared
 * helpers. save and softDelete run the row's write first, then the related writes, then the
 * commit, all in one transaction.
 */
#include "common/RegisterFrameData.h"

#include "common/LiveRows.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QStringList>

namespace common {

namespace {

platform::DatabaseError rowGone()
{
    return platform::DatabaseError::usage(QStringLiteral("O registro não existe mais no banco de dados."));
}

} // namespace

RegisterFrameData::RegisterFrameData(platform::Database& db, QString table, QString keyColumn, AuditColumns audit)
    : m_db(db)
    , m_table(platform::checkedIdentifier(table))
    , m_keyColumn(platform::checkedColumnName(keyColumn))
    , m_audit(audit)
{
}

RegisterFrameData::RegisterFrameData(platform::Database& db, QString table, QString keyColumn, RegisterOwner owner, AuditColumns audit)
    : RegisterFrameData(db, std::move(table), std::move(keyColumn), audit)
{
    // Checked before the move, which would leave owner.column unspecified.
    platform::checkedColumnName(owner.column);
    m_owner = std::move(owner);
}

LiveRows RegisterFrameData::liveRow(qint64 key) const
{
    LiveRows rows = LiveRows::byKey(m_table, m_keyColumn, key);
    if (m_owner)
        rows = rows.where(m_owner->column, m_owner->key);
    return rows;
}

// Adds values to params in the order of the "?" marks: key 7 under owner 3 appends 7, then 3.
// Unlike liveRow it does not test EXCLUIDO, so row and remove also reach rows marked deleted.
QString RegisterFrameData::rowCondition(QVariantList& params, qint64 key) const
{
    QString condition = platform::sqlIdentifier(m_keyColumn) + QStringLiteral(" = ?");
    params << key;
    if (m_owner) {
        condition += QStringLiteral(" AND ") + platform::sqlIdentifier(m_owner->column) + QStringLiteral(" = ?");
        params << m_owner->key;
    }
    return condition;
}

platform::Query RegisterFrameData::liveRows(const QString& orderBy)
{
    QVariantList params;
    QString where = QStringLiteral("EXCLUIDO = FALSE");
    if (m_owner) {
        where += QStringLiteral(" AND ") + platform::sqlIdentifier(m_owner->column) + QStringLiteral(" = ?");
        params << m_owner->key;
    }
    return m_db.select(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3")
                           .arg(m_table, where, platform::sqlIdentifier(orderBy.isEmpty() ? m_keyColumn : orderBy)),
                       params);
}

std::optional<platform::Row> RegisterFrameData::row(qint64 key)
{
    QVariantList params;
    // Built in its own statement because it fills params: inside the call below, params could be
    // passed on before it was filled, as C++ fixes no order for evaluating arguments.
    const QString condition = rowCondition(params, key);
    return m_db.selectOne(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(m_table, condition), params);
}

QStringList RegisterFrameData::ownerColumns() const
{
    return m_owner ? QStringList{m_owner->column} : QStringList{};
}

// Another owner's row is never this register's to write: a usage error, not a refusal.
DocumentStateCheck RegisterFrameData::ownerCheck() const
{
    if (!m_owner)
        return {};
    // Captures a copy of the owner, so the check does not depend on this object after it is
    // returned. An empty text lets the write go on.
    return [owner = *m_owner](const platform::Row& locked) -> QString {
        if (locked.int64(owner.column) != owner.key)
            throw rowGone();
        return {};
    };
}

qint64 RegisterFrameData::save(qint64 key, platform::ColumnValues values, const AuditStamp& stamp, const RelatedWrites& related,
                               const LoadedRecord& loaded)
{
    // Fixed before the transaction work, which sets key on an insert. If that work runs again, a
    // test of key there would take the new row for an update.
    const bool inserting = key == 0;
    if (inserting && m_owner) {
        if (m_owner->key == 0)
            throw platform::DatabaseError::usage(QStringLiteral("O registro não foi incluído: nenhum registro principal escolhido."));
        // Added outside the repeated work, so another run does not append the owner column twice.
        values.emplace_back(m_owner->column, m_owner->key);
    }
    stamp.addTo(values, inserting ? AuditWrite::Insert : AuditWrite::Change, m_audit);

    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        if (inserting) {
            key = m_db.insert(m_table, m_keyColumn, values);
        } else {
            // Through the one save of a loaded record: a row another workstation deleted or saved
            // since the window loaded it is not written over, and an update without what the
            // window loaded is a usage error.
            (void)saveLoadedRecord(m_db, {m_table, m_keyColumn, key, m_recordName, std::nullopt, loaded}, liveRow(key), values,
                                   ownerColumns(), ownerCheck());
        }
        // Runs after the row's write, so an insert already has its generated key to hand to
        // dependent rows. It may run again with the transaction, so effects outside the database
        // do not belong in it.
        if (related)
            related(m_db, key, inserting);
        transaction.commit();
        return key;
    });
}

void RegisterFrameData::softDelete(qint64 key, const AuditStamp& stamp, const RelatedWrites& related, bool stampChange)
{
    platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        // The condition covers key, owner and live state, so any count but 1 means there was no
        // such row to mark. The throw comes before the related writes and the commit.
        if (common::softDelete(m_db, liveRow(key), stamp, stampChange ? m_audit : AuditColumns::CreationOnly) != 1)
            throw rowGone();
        if (related)
            related(m_db, key, false);
        transaction.commit();
    });
}

// A single statement with no transaction of its own. Another owner's row does not match the
// condition and gives false, just like a missing one.
bool RegisterFrameData::remove(qint64 key)
{
    QVariantList params;
    const QString condition = rowCondition(params, key);
    return m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, condition), params) > 0;
}

} // namespace common
