#pragma once

#include "platform/data/TableDef.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// What settles a COMMIT whose answer was lost on the shared server, across a crash of the
// server too. A server that crashed, or restarted at once, hands out again every transaction id
// whose unit never reached its disk (and sequence numbers alike): after it, the status of the
// noted id may be another workstation's. So each unit that writes also inserts a mark of its own
// (a token only it knows), in the round trip that also takes its id, before its COMMIT: the mark
// is stored exactly when the unit is. While the server says the id is still running the outcome
// is unknown; once it says anything else, the mark decides.
//
// Marks of units whose outcome the connection knows are cleared by the next unit's mark, in
// the same statement; a mark is never cleared while its outcome may still be asked.
struct CommitMarks {
    static constexpr const char* table = "COMMIT_MARKS";

    static TableDef tableDef();
    // A new token: 128 random bits, as 32 hexadecimal digits.
    static QString newToken();

    // Inserts the mark (the token), clears those listed (an array of tokens), and returns the
    // transaction's id as text. Parameters: the tokens to clear, then the new token.
    static QString markStatement();
    // The tokens as the statement's array parameter.
    static QString tokenArray(const QStringList& tokens);
};

// The tokens of a connection's units whose mark may go: shared with the lost COMMITs of the
// connection, which add theirs once the server says they were stored.
using MarksToClear = std::shared_ptr<QStringList>;

} // namespace platform
