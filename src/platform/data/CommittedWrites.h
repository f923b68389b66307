#pragma once

#include "platform/data/UnknownCommit.h"

#include <QString>
#include <QtGlobal>

namespace platform {

class Database;

// How many writes this thread's connections have made lasting: a write outside a transaction
// counts as it is made, one inside counts when its transaction commits, and one rolled back
// never. The windows' save path compares it around a save to know whether anything was stored.
[[nodiscard]] quint64 committedWrites();

// For the connection itself: a statement changed rows (inTransaction: inside an open one), and
// its outermost transaction ended (committed or rolled back).
void noteWrite(const Database& db, bool inTransaction);
void noteTransactionEnded(const Database& db, bool committed);

// A row inserted in the connection's open transaction, with the key the insert took (known
// before the COMMIT, and never given again whatever the COMMIT's outcome); a savepoint rolled back
// forgets those noted since it began (insertsNoted gives the count to go back to).
void noteInsert(const Database& db, const QString& table, qint64 key);
// A row deleted by key in the connection's open transaction: one of its inserts undone.
void noteRemoval(const Database& db, const QString& table, qint64 key);
[[nodiscard]] int insertsNoted(const Database& db);
void forgetInsertsAfter(const Database& db, int count);

// The rows inserted in the connection's open transaction, as noted.
[[nodiscard]] QList<UnknownCommit::InsertedRow> insertsOf(const Database& db);

// A COMMIT whose answer was lost and that the server did not say was aborted: noted where it is
// met; the window the clerk works in shows what is stored then, or, while the server cannot say,
// saves nothing of that work until it does. One that handles it itself says so (storedShown());
// the save path takes what is left (true when an outcome is still unshown).
void noteOutcomeUnknown(const UnknownCommit& commit);
void storedShown();
[[nodiscard]] bool takeUnshownOutcome();
// The last COMMIT of this thread whose answer was lost; none when there was none.
[[nodiscard]] UnknownCommit lastUnknownCommit();

} // namespace platform
