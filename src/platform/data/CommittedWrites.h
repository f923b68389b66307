#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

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
[[nodiscard]] int insertsNoted(const Database& db);
void forgetInsertsAfter(const Database& db, int count);

// A COMMIT whose answer was lost, so that whether it wrote is unknown: noted where it is met, with
// the rows its transaction inserted; the window the clerk works in shows what is stored then. One
// that reloads itself says so (storedShown()); the save path takes what is left (true when an
// outcome is still unshown).
void noteOutcomeUnknown(const Database& db);
void storedShown();
[[nodiscard]] bool takeUnshownOutcome();

// The one way a window learns which new record a save whose COMMIT answer was lost would have
// stored: the key the last such transaction's insert into the table took (nothing when it
// inserted none there). Whether that row is stored is then read afresh (the next read opens the
// connection again); a key not stored then never will be, nor is it given to another row.
[[nodiscard]] std::optional<qint64> insertOfUnknownOutcome(const QString& table);

} // namespace platform
