// The stored documents the editors load beyond the first row of each window's list: the lines,
// titles, settlements, stock and register rows an editor opens from a record, stored through
// the program's own routines where it has them, so that every editor with a save has what it
// shows.
#pragma once

#include <QDate>

namespace platform {
class Database;
}

namespace testing_support {

// What the editors open: a purchase requisition under quotation with a supplier's quotation, a
// purchase order with a line, a supplier's invoice with a line (in stock) and its payable
// titles, a sales order with a line, a price list with an item, the invoice's receivable titles,
// a partial settlement of the title, a quality certificate with a test, a manufacturing order, a
// business group with the company, a bank account's agreement, the logged user's companies, a
// second warehouse, and an item (the first the item lists show) with a structure line and a
// routing with a step. The day is the session's; the invoice, title and bank are those
// storeEveryDocument stored.
void storeEditorDocuments(platform::Database& db, qint64 company, qint64 user, const QDate& day, qint64 invoice, qint64 title, qint64 bank);

} // namespace testing_support
