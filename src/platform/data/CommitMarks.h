#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class Database;

// What settles a COMMIT whose answer was lost on the shared server, across a crash of the
// server too. A server that crashed, or restarted at once, hands out again every transaction id
// whose unit never reached its disk (and sequence numbers alike): after it, the status of the
// noted id may be another workstation's. So each unit that may write inserts a mark of its own
// (a token only it knows) as it begins, in the statement that also takes its id: the mark is
// stored exactly when the unit is. While the server says the id is still running the outcome
// is unknown; once it says anything else, the mark decides.
//
// Marks of units whose outcome the connection knows are cleared by the next unit's mark, in
// the same statement, and by the connection as it closes; a mark is never cleared while its
// outcome may still be asked. Clearing never waits: a mark a lost unit still holds (it cleared
// it, and the server has not ended it yet) is passed over and cleared later. A mark left behind
// (a connection that went without closing) is swept once it is a week old.
struct CommitMarks {
    static constexpr const char* table = "COMMIT_MARKS";

    // The table as the program makes it now, the same on both engines. Its key is the token
    // itself: a generated key could be handed out again after a crash, as a transaction id can.
    static QString createTableSql();
    // A new token: 128 random bits, as 32 hexadecimal digits.
    static QString newToken();

    // Inserts the mark (the token) with the time it is written, clears those listed (an array of
    // tokens) that no other unit holds, and gives the transaction's id as text and the tokens it
    // cleared (an array). Parameters: the tokens to clear, then the new token.
    static QString markStatement();
    // Clears the tokens listed that no other unit holds; gives the tokens cleared.
    static QString clearStatement();
    // The tokens as the statements' array parameter.
    static QString tokenArray(const QStringList& tokens);
    // The tokens of an array the server gave back.
    static QStringList tokensOf(const QString& array);

    // Sweeps the marks older than a week, which no question can still need; nothing on SQLite,
    // where no mark is written. A sweep that fails is only logged: the next start sweeps again.
    static void sweepOld(Database& db);
};

// The tokens of a connection's units whose mark may go: shared with the lost COMMITs of the
// connection, which add theirs once the server says they were stored.
using MarksToClear = std::shared_ptr<QStringList>;

} // namespace platform
