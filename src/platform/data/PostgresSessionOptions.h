#pragma once

#include "platform/data/ConnectionSettings.h"
#include "platform/data/DatabaseError.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

namespace platform {

// How long a statement waits for a row or the file another workstation holds: half the
// time-out, so that the one retry of the unit still ends within it.
[[nodiscard]] int lockWaitMilliseconds(const ConnectionSettings& settings);

// How long the server keeps a unit whose program has gone quiet inside it (the settings'
// idleUnitSeconds, 60 s unless set). A unit never waits for the clerk (every question is asked
// before or after it), and between two of its statements the program works for far less. A unit
// whose COMMIT never reached the server (swallowed by the network, both ends still open) is
// ended by the server then, its rows free for the other workstations, and the question about it
// hears that nothing was stored. A process frozen inside its COMMIT runs no clock of its own: its
// outcome stays the server's to give once it runs. The server counts a statement that arrives alone
// as quiet while it arrives: a large value goes behind another message, which keeps the limit off
// while it crosses (PostgresStatement).
[[nodiscard]] std::chrono::seconds idleUnitLimit(const ConnectionSettings& settings);

// How long past the statement time-out the program waits for the server's answer before it
// gives the statement up.
inline constexpr int kAnswerGraceSeconds = 3;

// libpq's options of a clerk's connection beside those that name the server and the login. The
// start-up carries nothing but what a connection pooler carries for its clients (the encoding,
// which it sets again on whichever server connection it hands the client): a pooler refuses the
// connection of a start-up that sets anything else. TCP keepalives of seconds
// on the program's end: a link that stops carrying packets is a lost connection after a bounded
// time, whichever end waits.
[[nodiscard]] QList<std::pair<QByteArray, QByteArray>> postgresConnectOptions(const ConnectionSettings& settings);

// The statement that opens the session, in the message that opens the connection. It sets what
// cannot travel with the work: the session's mark, the connection's own token (PostgresSession),
// which no other connection sets and nothing of the program sets again; the server's keepalives
// and its check, every second while a statement runs, that the program is still there (left out
// where the server cannot make it: before PostgreSQL 14, or without the kernel's help). Those two
// watch the server's socket while the connection is idle between units too, as it is while an
// upgrade holds its lock. Nothing else of the program's stays in the session.
[[nodiscard]] QByteArray sessionOpening(const ConnectionSettings& settings, const QByteArray& mark);

// What a piece of work runs as.
enum class Work {
    Read,        // a statement outside a unit
    ReadingUnit, // a unit that reads what stood at its start
    WritingUnit, // a unit that may write
};

// The settings the work relies on, as calls that set each for the work alone (set_config(..., true)):
// gone with the unit, or with the implicit transaction of a read, whatever the session holds,
// whoever reset it. The date style the program reads dates in, the form of bytes, the messages'
// level, the plan cache mode, no statement time-out of the server's (the program alone decides
// when a statement has gone silent: StatementDeadline, so a result still being sent is never cut),
// the lock wait, and for a unit its idle limit; an upgrade's (`lifted`) waits for locks and stays
// in its units for as long as it needs. The encoding travels in the start-up (postgresConnectOptions).
[[nodiscard]] QByteArray workSettings(const ConnectionSettings& settings, Work work, bool lifted);

// The server process answering, as the server tells it: its number and the server's start, so
// that a process of the same number after a restart is another.
inline constexpr const char* kServerProcess = "pg_backend_pid() || '@' || CAST(extract(epoch FROM pg_postmaster_start_time()) AS numeric)";

// The statement that proves the session ahead of work, in the same message and the same
// transaction (a unit's, or a read's implicit one), and carries the work's `settings`
// (workSettings): it fails unless the server process answering is `process` (kServerProcess), the
// one the session was opened on, and its mark is `token`, and the server then runs nothing after it
// in that message, so a read shows nothing and a write stores nothing. Its failure names the
// server process that answered (sessionUnprovenOn).
[[nodiscard]] QByteArray sessionProof(const QByteArray& token, const QByteArray& process, const QByteArray& settings);
// Takes a mark off the server process that answers, whoever's it is: sent where the proof met
// another session's mark, since two sessions that meet on one server process are both handed out
// by a pooler, and neither may run on it again.
inline constexpr const char* kMarkTakenOff = "SELECT set_config('quintara.session', '', false) WHERE current_setting('quintara.session', true) <> ''";

// The server process on which the proof failed, for a failure that is the proof's; nothing for
// any other failure.
[[nodiscard]] std::optional<int> sessionUnprovenOn(const DatabaseError& error);

} // namespace platform
