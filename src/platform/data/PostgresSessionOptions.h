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

// The server looks every second whether the program is still there while a statement runs,
// and ends the statement when it is not. Where the server cannot look (before PostgreSQL 14, or
// on a system without the kernel's help) the setting is left out. Set as the session starts (a
// start-up option would refuse the connection of an older server).
inline constexpr const char* kServerChecksTheProgram = "DO $$ BEGIN PERFORM set_config('client_connection_check_interval', '1000', false); "
                                                       "EXCEPTION WHEN OTHERS THEN NULL; END $$";

// How long past the statement time-out the program waits for the server's answer before it
// gives the statement up.
inline constexpr int kAnswerGraceSeconds = 3;

// libpq's options of a clerk's connection beside those that name the server and the login. The
// start-up carries nothing but what a connection pooler carries for its clients (the encoding): a
// pooler refuses the connection of a start-up that sets anything else. TCP keepalives of seconds
// on the program's end: a link that stops carrying packets is a lost connection after a bounded
// time, whichever end waits.
[[nodiscard]] QList<std::pair<QByteArray, QByteArray>> postgresConnectOptions(const ConnectionSettings& settings);

// The session's settings, in one statement sent as the session starts and again wherever it was
// found reset (RESET ALL, a pooler's DISCARD ALL between two clients): the encoding and date style
// the program reads with, the messages' level, the plan cache mode, the lock wait, the idle unit
// limit, the server's keepalives and its check that the program is still there; and last the
// session's mark, the connection's own token (PostgresSession), which a reset takes along with
// the rest and which no other connection sets. The server's own statement time-out is off: the
// program alone decides when a statement has gone silent (StatementDeadline), so a result still
// being sent is never cut.
[[nodiscard]] QString postgresSessionSettings(const ConnectionSettings& settings, const QByteArray& mark);

// Asks for the session's mark and the server process answering: the connection's token while the
// settings above hold on the server connection behind it; empty, null or another connection's once
// a reset took them, or once a pooler handed the unit to a server connection that is not this
// one's. Cheap enough to ride on the message that begins every unit.
inline constexpr const char* kSessionMarkQuery = "SELECT current_setting('quintara.session', true), pg_backend_pid()";

// The statement that proves the session ahead of work outside a unit, in the same message and the
// same implicit transaction: it fails unless the server process answering is `process`, the one
// the session was opened on, and its mark is `token`, and the server then runs nothing after it in
// that message, so a read shows nothing and a write stores nothing. Its failure names the server
// process that answered (sessionUnprovenOn).
[[nodiscard]] QByteArray sessionProof(const QByteArray& token, int process);
// The server process on which the proof failed, for a failure that is the proof's; nothing for
// any other failure.
[[nodiscard]] std::optional<int> sessionUnprovenOn(const DatabaseError& error);

} // namespace platform
