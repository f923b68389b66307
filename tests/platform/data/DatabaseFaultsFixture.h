#pragma once

// The database failing under a working clerk: each failure is told in one plain Portuguese
// sentence (never the engine's words, never an empty reason), nothing of the failed unit
// stays, and the next action once the fault is gone works on the same connection object,
// reopened by itself. On PostgreSQL a server restart is played two ways: every backend of the
// program ended by the server (pg_terminate_backend), and a relay on 127.0.0.1 that cuts the
// links and refuses new ones until the server is "back"; the test's cluster is shared, so it
// is never restarted itself. The cases are grouped by what fails: the connection, a COMMIT's
// answer, a slow line, a reset of the session.
#include "ServerLink.h"
#include "TestDatabase.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/CommittedWrites.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace database_faults {

using platform::Database;
using platform::DatabaseError;
using platform::DatabaseFailure;
using platform::Transaction;
using platform::TransactionRetry;

// A lock is waited for half of it. The tests' own statements are small (a row written or read by
// key): a few milliseconds each, a hundredth of the limit however busy the machine.
constexpr int kTimeoutSeconds = 2;

bool onPostgres();

// What the clerk reads of a failed action; empty when it worked.
struct Told {
    QString text;
    platform::DatabaseFailure failure = platform::DatabaseFailure::Refusal;
};

Told attempt(const std::function<void()>& action);

// A sentence of the database layer, not the engine's words.
// Bytes no compression or text encoding can shorten: a value whose size on the line is its own.
QByteArray randomBytes(qsizetype size);

void expectPlainSentence(const Told& told, platform::DatabaseFailure failure);

// After a reset of the session behind the program's back (RESET ALL, a pooler's DISCARD ALL), which
// takes the session's mark along: the next read is refused in the pooler's sentence, nothing shown,
// and the action after it runs on a connection opened afresh.
void expectRefusedOnceAfterAReset(platform::Database& db);

// What the server says of the last COMMIT whose answer was lost, asked again every 250 ms until it
// is known or three times `bound` has passed on `clock`.
[[nodiscard]] platform::CommitOutcome settledOutcome(const QElapsedTimer& clock, qint64 bound);

// A unit of work whose COMMIT the network swallows, both ends of the link open: `work` run on `linked`
// as a save runs, its COMMIT swallowed by `link`; `clock` started as the COMMIT goes. What the clerk
// is told.
Told swallowCommitOf(platform::Database& linked, testing_support::ServerLink& link, const std::function<void()>& work,
    QElapsedTimer& clock);

// A table SAMPLE (a unique NOME, a VALOR) and a CHILD naming it, with the marks that settle lost
// COMMIT answers, as every database the program makes; the program's connection to it, with the
// time-out above.
class DatabaseFaults : public ::testing::Test {
protected:
    DatabaseFaults();

    static std::unique_ptr<platform::Database> open(platform::ConnectionSettings settings);
    // The program's connection through the relay, the settings changed as `adjust` says.
    std::unique_ptr<platform::Database> openThrough(const testing_support::ServerLink& link,
        const std::function<void(platform::ConnectionSettings&)>& adjust = {});
    platform::ConnectionSettings settingsThrough(const testing_support::ServerLink& link) const;

    platform::Database& program() { return *m_program; }

    // A save as the program's routines make it: one unit of work, run through the retry.
    static qint64 save(platform::Database& db, const QString& nome, int valor = 1);
    static void change(platform::Database& db, qint64 id, int valor);

    // After a COMMIT swallowed at `clock`'s start (swallowCommitOf) and told as `told`, on a
    // connection whose units the server ends once quiet for `idleSeconds`: the clerk was told the
    // connection was lost or the outcome unknown, in the layer's words; the lost unit is settled
    // as not stored within that limit and one question past the COMMIT, and the row `changed` it
    // changed is free to another workstation (the program's own connection changes it to 7).
    void expectSwallowedUnitEnded(const Told& told, const QElapsedTimer& clock, int idleSeconds, qint64 changed);

    // What is stored, read on a connection of its own.
    QString stored();
    // How many stored rows meet the condition, read on a connection of its own.
    qint64 storedCount(const QString& where, const QVariantList& params);
    static QString randomName();

    testing_support::TestDatabase m_database;
    std::unique_ptr<platform::Database> m_program;
};

} // namespace database_faults
