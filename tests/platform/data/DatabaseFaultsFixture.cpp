/*
 * Gives the fault tests their tables, their connections and their ways of judging what the user
 * was told. A test runs an action through attempt, which turns a DatabaseError into a Told, and
 * compares that with the sentence expected for the failure. What was really stored is read over a
 * fresh connection, so a broken program connection does not disturb the check. For a lost COMMIT
 * answer, one helper swallows the COMMIT and starts a clock, and others follow that clock until
 * the outcome is known.
 */
#include "DatabaseFaultsFixture.h"

#include "platform/data/CommitMarks.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/UnknownCommit.h"

#include <QRandomGenerator>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using platform::DatabaseFailure;
using platform::Transaction;
using platform::TransactionRetry;
using testing_support::TestDatabase;

namespace database_faults {

bool onPostgres()
{
    return TestDatabase::engine() == platform::Engine::Postgres;
}

// An empty text means the action passed. Exceptions other than DatabaseError go through to the
// test.
Told attempt(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DatabaseError& error) {
        return {error.userText(), error.failure()};
    }
    return {};
}

QByteArray randomBytes(qsizetype size)
{
    // Left uninitialized because the loop writes each byte, with values from 0 to 255.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

void expectPlainSentence(const Told& told, DatabaseFailure failure)
{
    EXPECT_EQ(told.failure, failure) << told.text.toStdString();
    EXPECT_EQ(told.text, DatabaseError::sentence(failure)) << told.text.toStdString();
    // "Erro " opens the general message that carries a code; a known failure must not fall back to
    // it.
    EXPECT_FALSE(told.text.startsWith(u"Erro "_s)) << told.text.toStdString();
}

void expectRefusedOnceAfterAReset(platform::Database& db)
{
    // SELECT 1 would turn this into 1, so -1 at the end proves that no answer came through.
    qint64 shown = -1;
    expectPlainSentence(attempt([&] { shown = db.scalar(u"SELECT 1"_s).toLongLong(); }), DatabaseFailure::PoolerNotInSessionMode);
    EXPECT_EQ(shown, -1);
}

platform::CommitOutcome settledOutcome(const QElapsedTimer& clock, qint64 bound)
{
    platform::UnknownCommit unknown = platform::lastUnknownCommit();
    platform::CommitOutcome outcome = unknown.heard();
    // Waits up to three times the bound, so that a late settlement is still seen and the caller
    // can report how late it was. The clock must already be running.
    while (outcome == platform::CommitOutcome::Unknown && clock.elapsed() < 3 * bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        outcome = unknown.ask();
    }
    return outcome;
}

Told swallowCommitOf(Database& linked, testing_support::ServerLink& link, const std::function<void()>& work, QElapsedTimer& clock)
{
    // Armed before the unit starts, so the COMMIT sent below is the one swallowed. The connection
    // must run through this same link.
    link.swallowNextCommit();
    const Told told = attempt([&] {
        TransactionRetry::run(linked, [&] {
            Transaction transaction(linked);
            work();
            // Started after the work, so the time counts from the COMMIT alone; a second run of
            // the unit starts it afresh.
            clock.start();
            transaction.commit();
        });
    });
    EXPECT_TRUE(link.commitSwallowed()) << "no COMMIT reached the link";
    return told;
}

DatabaseFaults::DatabaseFaults()
{
    m_database.db().executeUnprepared(u"CREATE TABLE SAMPLE (ID_SAMPLE %1, NOME VARCHAR(60) NOT NULL, VALOR INTEGER NOT NULL)"_s.arg(
        m_database.db().dialect().keyColumnType));
    // Makes a repeated NOME a duplicate, so names within a test must differ unless that failure is
    // wanted.
    m_database.db().executeUnprepared(u"CREATE UNIQUE INDEX SAMPLE_NOME ON SAMPLE (NOME)"_s);
    m_database.db().executeUnprepared(u"CREATE TABLE CHILD (ID_CHILD %1, ID_SAMPLE BIGINT REFERENCES SAMPLE (ID_SAMPLE))"_s.arg(
        m_database.db().dialect().keyColumnType));
    // As every database the program makes: lost COMMIT answers are settled by the marks.
    m_database.db().executeUnprepared(platform::CommitMarks::createTableSql());
    // A connection apart from the test database's own: faults strike this one while the other can
    // still prepare and inspect.
    m_program = open(m_database.settings());
}

std::unique_ptr<Database> DatabaseFaults::open(platform::ConnectionSettings settings)
{
    // Replaces whatever limits the caller set; openThrough with an adjust is the way to other
    // ones.
    settings.statementTimeoutSeconds = kTimeoutSeconds;
    settings.connectTimeoutSeconds = kTimeoutSeconds;
    return Database::open(settings);
}

platform::ConnectionSettings DatabaseFaults::settingsThrough(const testing_support::ServerLink& link) const
{
    platform::ConnectionSettings viaLink = m_database.settings();
    viaLink.port = link.port();
    // Encrypted traffic would keep the link from recognising a COMMIT or a marker in the bytes it
    // passes on.
    viaLink.sslMode = u"disable"_s;
    viaLink.statementTimeoutSeconds = kTimeoutSeconds;
    viaLink.connectTimeoutSeconds = kTimeoutSeconds;
    return viaLink;
}

std::unique_ptr<Database> DatabaseFaults::openThrough(const testing_support::ServerLink& link,
    const std::function<void(platform::ConnectionSettings&)>& adjust)
{
    platform::ConnectionSettings viaLink = settingsThrough(link);
    // Runs last, so it can override the port and the time-outs set above; an empty function is
    // skipped.
    if (adjust)
        adjust(viaLink);
    return Database::open(viaLink);
}

qint64 DatabaseFaults::save(Database& db, const QString& nome, int valor)
{
    return TransactionRetry::run(db, [&] {
        // Made inside the retried function, so a second run gets a transaction of its own.
        Transaction transaction(db);
        const qint64 id = db.insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, nome}, {u"VALOR"_s, valor}});
        transaction.commit();
        return id;
    });
}

void DatabaseFaults::change(Database& db, qint64 id, int valor)
{
    TransactionRetry::run(db, [&] {
        Transaction transaction(db);
        // VALOR is set and not added to, so running the unit twice leaves the same row.
        db.update(u"SAMPLE"_s, u"ID_SAMPLE"_s, id, {{u"VALOR"_s, valor}});
        transaction.commit();
    });
}

void DatabaseFaults::expectSwallowedUnitEnded(const Told& told, const QElapsedTimer& clock, int idleSeconds, qint64 changed)
{
    // Told as a lost connection once the server, asked, had ended the unit (which it may have done
    // by then, however soon the program asked); else as unknown. In the layer's own words either way.
    EXPECT_TRUE(told.failure == DatabaseFailure::ConnectionLost || told.failure == DatabaseFailure::OutcomeUnknown)
        << told.text.toStdString();
    expectPlainSentence(told, told.failure);
    // The idle limit in milliseconds, the budget for asking, and 250 ms for one pause of
    // settledOutcome. With idleSeconds 2 that is 2250 ms plus the budget.
    const qint64 bound = (idleSeconds * 1000) + platform::UnknownCommit::kAskBudget.count() + 250;
    // Told as a lost connection, the program has said nothing was stored: nothing to ask.
    const platform::CommitOutcome outcome =
        told.failure == DatabaseFailure::ConnectionLost ? platform::CommitOutcome::Aborted : settledOutcome(clock, bound);
    // Read before the update below, whose own time must not count.
    const qint64 settled = clock.elapsed();
    EXPECT_EQ(outcome, platform::CommitOutcome::Aborted);
    EXPECT_LE(settled, bound) << "settled " << settled << " ms after the COMMIT";
    // Were the swallowed unit still open on the server, its lock on this row would make the update
    // wait and fail.
    EXPECT_TRUE(attempt([&] { change(program(), changed, 7); }).text.isEmpty()) << "the row is free to another workstation";
}

QString DatabaseFaults::stored()
{
    // Another connection sees committed rows only. The fixed order lets tests compare one string,
    // such as "primeiro=1, segundo=1"; an empty table gives an empty string.
    const auto reader = m_database.openAnother();
    QStringList rows;
    platform::Query q = reader->select(u"SELECT NOME, VALOR FROM SAMPLE ORDER BY NOME"_s);
    while (q.next())
        rows << q.text(u"NOME"_s) + u'=' + QString::number(q.int64(u"VALOR"_s));
    return rows.join(u", "_s);
}

qint64 DatabaseFaults::storedCount(const QString& where, const QVariantList& params)
{
    // The condition becomes part of the SQL text, so values belong in params, in the order of
    // their placeholders.
    return m_database.openAnother()->scalar(u"SELECT COUNT(*) FROM SAMPLE WHERE "_s + where, params).toLongLong();
}

QString DatabaseFaults::randomName()
{
    QString name;
    // Twelve letters from a to z: three names joined make 36 characters and still fit the 60 of
    // NOME, and lower case lets PostgreSQL take one unquoted in a role name.
    for (int i = 0; i < 12; ++i)
        name += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return name;
}

} // namespace database_faults
