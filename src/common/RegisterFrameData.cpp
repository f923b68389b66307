#include "common/RegisterFrameData.h"

#include "common/LiveRows.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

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

platform::Query RegisterFrameData::liveRows(const QString& orderBy)
{
    return m_db.select(QStringLiteral("SELECT * FROM %1 WHERE EXCLUIDO = FALSE ORDER BY %2")
                           .arg(m_table, platform::sqlIdentifier(orderBy.isEmpty() ? m_keyColumn : orderBy)));
}

std::optional<platform::Row> RegisterFrameData::row(qint64 key)
{
    return m_db.selectOne(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(m_table, platform::sqlIdentifier(m_keyColumn)), { key });
}

qint64 RegisterFrameData::save(qint64 key, platform::ColumnValues values, const AuditStamp& stamp, const RelatedWrites& related)
{
    const bool inserting = key == 0;
    stamp.addTo(values, inserting ? AuditWrite::Insert : AuditWrite::Change, m_audit);

    platform::Transaction transaction(m_db);
    if (inserting)
        key = m_db.insert(m_table, m_keyColumn, values);
    else if (m_db.update(m_table, m_keyColumn, key, values) != 1)
        throw rowGone();
    if (related)
        related(m_db, key, inserting);
    transaction.commit();
    return key;
}

void RegisterFrameData::softDelete(qint64 key, const AuditStamp& stamp)
{
    platform::Transaction transaction(m_db);
    if (common::softDelete(m_db, LiveRows::byKey(m_table, m_keyColumn, key), stamp, m_audit) != 1)
        throw rowGone();
    transaction.commit();
}

bool RegisterFrameData::remove(qint64 key)
{
    return m_db.remove(m_table, m_keyColumn, key) > 0;
}

} // namespace common
