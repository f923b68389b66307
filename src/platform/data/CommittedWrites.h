#pragma once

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

// A COMMIT whose answer was lost, so that whether it wrote is unknown: noted where it is met; the
// window the clerk works in shows what is stored then. One that reloads itself says so
// (storedShown()); the save path takes what is left (true when an outcome is still unshown).
void noteOutcomeUnknown();
void storedShown();
[[nodiscard]] bool takeUnshownOutcome();

} // namespace platform
