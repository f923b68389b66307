/*
 * Writes and marks as deleted the rows that belong to a partner, whatever their table. Each write
 * runs in its own transaction and must touch exactly one live row of the named partner; otherwise
 * it throws before the commit and nothing is kept.
 */
#include "partners/OwnedRows.h"

#include "common/LiveRows.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

namespace partners {

using namespace Qt::StringLiterals;

namespace {

// Key and owner must both match, so a key alone never selects another partner's row.
common::LiveRows ownedRow(const OwnedTable& owned, qint64 id, qint64 idEntidade)
{
    return common::LiveRows::byKey(owned.table, owned.keyColumn, id).where(u"ID_ENTIDADE"_s, idEntidade);
}

} // namespace

qint64 saveOwnedRow(platform::Database& db, const OwnedTable& owned, qint64 id, qint64 idEntidade,
                    const platform::ColumnValues& columns, const common::AuditStamp& stamp)
{
    platform::ColumnValues values;
    // The owner is set only when the row is added, so a rewrite cannot move it to another partner.
    if (id == 0) {
        values.emplace_back(u"ID_ENTIDADE"_s, idEntidade);
        values.emplace_back(u"EXCLUIDO"_s, false);
    }
    stamp.addTo(values, id == 0 ? common::AuditWrite::Insert : common::AuditWrite::Change);
    values.insert(values.end(), columns.begin(), columns.end());

    platform::Transaction transaction(db);
    // The new key replaces the 0 in id, so the return below serves both cases.
    if (id == 0)
        id = db.insert(owned.table, owned.keyColumn, values);
    else if (common::updateLiveRows(db, ownedRow(owned, id, idEntidade), values) != 1)
        throw platform::DatabaseError::usage(owned.goneText);
    transaction.commit();
    return id;
}

void softDeleteOwnedRow(platform::Database& db, const OwnedTable& owned, qint64 id, qint64 idEntidade,
                        const common::AuditStamp& stamp)
{
    platform::Transaction transaction(db);
    if (common::softDelete(db, ownedRow(owned, id, idEntidade), stamp) != 1)
        throw platform::DatabaseError::usage(owned.goneText);
    transaction.commit();
}

} // namespace partners
