// Database::keepsSessionWhole: what stands between the program and its server, asked at start.
#include "platform/data/Database.h"

#include "platform/data/ServerQuestion.h"

namespace platform {

namespace {

constexpr const char* kOwnProcess = "SELECT pg_backend_pid()";
// Enough rounds for a pooler to show itself whether it hands out its server connections last
// used first or in turn (server_round_robin): with one or two of them the second connection's
// unit meets the program's, with more the program's answers come from another one.
constexpr int kRounds = 3;

} // namespace

bool Database::keepsSessionWhole()
{
    if (engine() != Engine::Postgres)
        return true;
    // The server process behind the program's connection, asked outside any unit: a pooler that
    // keeps the session for it gives the same one every time, and to nobody else meanwhile.
    const auto ownProcess = [this] { return executeControl(QString::fromLatin1(kOwnProcess)).toLongLong(); };
    const qint64 own = ownProcess();
    // A second connection opens a unit and asks the same. One that waits (a pool or a server
    // with no connection to spare) tells nothing: as a server directly, or a pooler in session
    // mode, does that.
    ServerConversation other(m_settings, m_settings.clerkWait());
    if (!other.connected())
        return true;
    const auto refused = [&other](const std::optional<AnsweredRow>& answer) { return !answer && !other.timedOut(); };
    bool unitOpen = false;
    for (int round = 0; round < kRounds; ++round) {
        if (ownProcess() != own)
            return false;
        if (unitOpen) {
            const std::optional<AnsweredRow> ended = other.ask("COMMIT");
            if (!ended)
                return !refused(ended);
        }
        // A pooler in statement mode refuses a unit of several statements outright.
        const std::optional<AnsweredRow> begun = other.ask("BEGIN");
        if (!begun)
            return !refused(begun);
        unitOpen = true;
        const std::optional<AnsweredRow> theirs = other.ask(kOwnProcess);
        if (!theirs)
            return !refused(theirs);
        if (!theirs->isEmpty() && theirs->first() && theirs->first()->toLongLong() == own)
            return false;
    }
    return true;
}

} // namespace platform
