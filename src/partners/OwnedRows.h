#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Database.h"

#include <QString>

// Writes of the rows a partner owns (addresses, contacts).
namespace partners {

// Where a partner's row lives: its table, key column and the text shown when the row to
// write is no longer the partner's live row.
struct OwnedTable {
    QString table;
    QString keyColumn;
    QString goneText;
};

// Key 0 adds a row of the partner idEntidade with its creation stamp; any other key rewrites
// that live row of that partner. Returns the key. Throws DatabaseError with goneText,
// writing nothing, when no such live row exists: a key left over from another partner, or a
// row deleted meanwhile, is never written.
qint64 saveOwnedRow(platform::Database& db, const OwnedTable& owned, qint64 id, qint64 idEntidade,
                    const platform::ColumnValues& columns, const common::AuditStamp& stamp);

// Marks that live row of the partner deleted, or throws as saveOwnedRow does.
void softDeleteOwnedRow(platform::Database& db, const OwnedTable& owned, qint64 id, qint64 idEntidade,
                        const common::AuditStamp& stamp);

} // namespace partners
