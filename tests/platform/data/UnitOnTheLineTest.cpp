// A unit of work whose statements are still on the line: a value that takes longer to cross a slow
// line than the server keeps a quiet unit is stored, while a COMMIT the network swallows is still
// ended within that limit; and a server stopped at once under a unit, whatever the unit was doing,
// is told as a lost connection or as an unknown outcome, never in the driver's words.
#include "DatabaseFaultsFixture.h"
#include "ServerCrashFixture.h"

#include "platform/data/CommittedWrites.h"
#include "platform/data/UnknownCommit.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using namespace database_faults;

namespace {

void createDocuments(Database& db)
{
    db.executeUnprepared(u"CREATE TABLE DOC (ID_DOC %1, BYTES %2)"_s.arg(db.dialect().keyColumnType, db.dialect().blobType));
}

// The server's idle limit set short (5 s), and a line that takes the program's bytes at 320 KB/s:
// the document (4.8 MB) takes three times the limit to cross, inside a unit that also changes a row. It is
// stored whole and nothing is told. A unit that stores another such document and whose COMMIT the
// network then swallows is still ended by the server within the limit: the row it changed is free
// to another workstation, nothing of it is stored, and the lost unit is settled within the limit
// and one question past the COMMIT, as without the document. A slower or busier machine only
// makes the crossing longer.
TEST_F(DatabaseFaults, AValueLongerOnTheLineThanTheIdleLimitIsStoredAndASwallowedCommitIsStillEndedWithinIt)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no link to a server";
    // The limit leaves room for the program's own work on the value on a busy machine, which the
    // server waits on before the value is on the line.
    constexpr int kIdleSeconds = 5;
    constexpr int kBytesPerSecond = 320 * 1024;
    const QByteArray document = randomBytes(3 * kIdleSeconds * kBytesPerSecond);
    createDocuments(m_database.db());
    const qint64 doc = m_database.db().insert(u"DOC"_s, u"ID_DOC"_s, {{u"BYTES"_s, QByteArray()}});
    const qint64 row = save(program(), u"primeiro"_s);
    testing_support::ServerLink link(m_database.settings().host, m_database.settings().port);
    link.programSendsAt(kBytesPerSecond);
    const auto linked = openThrough(link, [](platform::ConnectionSettings& settings) { settings.idleUnitSeconds = kIdleSeconds; });
    QElapsedTimer clock;
    // The document and the row in one unit; the COMMIT sent once the document has crossed.
    const auto write = [&](const QByteArray& bytes, int valor) {
        linked->update(u"SAMPLE"_s, u"ID_SAMPLE"_s, row, {{u"VALOR"_s, valor}});
        linked->writeBlob(u"DOC"_s, u"BYTES"_s, u"ID_DOC"_s, doc, bytes);
    };
    const auto store = [&](const QByteArray& bytes, int valor) {
        TransactionRetry::run(*linked, [&] {
            Transaction transaction(*linked);
            write(bytes, valor);
            transaction.commit();
        });
    };

    // A connection that has saved before: the unit's statements are prepared, and between them the
    // server waits only on the program's work on the value, a small part of the limit.
    store(QByteArrayLiteral("antes"), 1);

    clock.start();
    const Told slow = attempt([&] { store(document, 5); });
    const qint64 crossed = clock.elapsed();
    EXPECT_TRUE(slow.text.isEmpty()) << slow.text.toStdString();
    EXPECT_GT(crossed, 2 * kIdleSeconds * 1000) << "the document was on the line for longer than the limit";
    EXPECT_EQ(m_database.openAnother()->readBlob(u"DOC"_s, u"BYTES"_s, u"ID_DOC"_s, doc), document) << "stored whole";
    EXPECT_EQ(stored(), u"primeiro=5"_s);

    const QByteArray another = randomBytes(document.size());
    const Told swallowed = swallowCommitOf(*linked, link, [&] { write(another, 6); }, clock);
    ASSERT_TRUE(link.commitSwallowed());
    expectSwallowedUnitEnded(swallowed, clock, kIdleSeconds, row);
    EXPECT_EQ(stored(), u"primeiro=7"_s);
    EXPECT_EQ(m_database.openAnother()->readBlob(u"DOC"_s, u"BYTES"_s, u"ID_DOC"_s, doc), document) << "nothing of the lost unit";
}

} // namespace

namespace server_crash {
namespace {

// Where a unit is when the server stops.
enum class Phase { Sending, Between, Preparing, Reading, AtCommit };

struct StopCase {
    const char* name;
    Phase phase;
};

const StopCase kStops[] = {
    {"enviando-um-valor", Phase::Sending},
    {"entre-dois-comandos", Phase::Between},
    {"preparando-um-comando", Phase::Preparing},
    {"lendo-um-resultado", Phase::Reading},
    {"no-commit", Phase::AtCommit},
};

// The whole server ended at once (`pg_ctl stop -m immediate`) under a unit of work that writes a
// row: as a value of 2 MB crosses a line of 200 KB/s, between two of the unit's statements (the
// server's last words then wait on the link for the next statement), as a statement is prepared,
// as a result of 2 MB is read over such a line (1 s into a transfer of 10 s at the least), and as
// the COMMIT reaches it. The clerk reads the lost connection's sentence or the unknown outcome's,
// never the driver's words nor a code; nothing of the unit is stored; once the server is back, the
// next save on the same connection object works.
TEST_F(ServerCrash, AServerStoppedAtOnceUnderAUnitIsToldAsALostConnectionWhateverTheUnitWasDoing)
{
    constexpr int kBytesPerSecond = 200 * 1024;
    constexpr int kResultBytes = 2 * 1024 * 1024;
    const QByteArray marker = QByteArrayLiteral("quintara-valor-em-transito;");
    QByteArray value;
    while (value.size() < kResultBytes)
        value += marker;
    m_database->db().executeUnprepared(u"CREATE TABLE DOC (ID_DOC %1, BYTES %2)"_s.arg(
        m_database->db().dialect().keyColumnType, m_database->db().dialect().blobType));
    const qint64 doc = m_database->db().insert(u"DOC"_s, u"ID_DOC"_s, {{u"BYTES"_s, QByteArray()}});
    for (const StopCase& stop : kStops) {
        SCOPED_TRACE(stop.name);
        const QString name = QString::fromLatin1(stop.name);
        // A text the connection has not prepared yet: for the result, rows of 1,000 characters.
        const QString column = QString(name).replace(u'-', u'_');
        const QString newText = stop.phase == Phase::Reading
            ? u"SELECT n, repeat('x', 1000) AS %1 FROM generate_series(1, ?) AS n"_s.arg(column)
            : u"SELECT COUNT(*) AS %1 FROM SAMPLE"_s.arg(column);
        std::atomic<bool> stopped { false };
        const auto stopNow = [&] { stopped = s_cluster->stopImmediately(); };
        std::thread stopper;
        if (stop.phase == Phase::Sending) {
            m_link->programSendsAt(kBytesPerSecond);
            m_link->beforeNextSending(marker, stopNow);
        } else if (stop.phase == Phase::Preparing) {
            m_link->beforeNextSending(column.toUtf8(), stopNow);
        } else if (stop.phase == Phase::Reading) {
            m_link->slowTo(kBytesPerSecond);
            m_link->beforeNextSending(column.toUtf8(), [] {});
            stopper = std::thread([&] {
                const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
                while (!m_link->commitActionRan() && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::this_thread::sleep_for(std::chrono::seconds(1));
                stopNow();
            });
        } else if (stop.phase == Phase::AtCommit) {
            m_link->beforeNextCommit(stopNow);
        }

        // Between two statements the program talks to the server straight: the server's last
        // words and its end of the link wait for the next statement as they were sent.
        std::unique_ptr<Database> direct;
        if (stop.phase == Phase::Between) {
            platform::ConnectionSettings settings = m_database->settings();
            settings.statementTimeoutSeconds = kTimeoutSeconds;
            settings.connectTimeoutSeconds = kTimeoutSeconds;
            direct = Database::open(settings);
        }
        Database& program = direct ? *direct : *m_program;
        std::optional<DatabaseError> told;
        try {
            platform::TransactionRetry::run(program, [&] {
                Transaction transaction(program);
                program.insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, name}});
                if (stop.phase == Phase::Between)
                    stopNow();
                if (stop.phase == Phase::Sending || stop.phase == Phase::Between)
                    program.writeBlob(u"DOC"_s, u"BYTES"_s, u"ID_DOC"_s, doc, value);
                if (stop.phase == Phase::Preparing)
                    (void)program.scalar(newText);
                if (stop.phase == Phase::Reading) {
                    platform::Query rows = program.select(newText, {kResultBytes / 1000});
                    while (rows.next()) {
                    }
                }
                program.insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, name + u"-2"_s}});
                transaction.commit();
            });
        } catch (const DatabaseError& error) {
            told = error;
        }
        if (stopper.joinable())
            stopper.join();
        m_link->programSendsAt(0);
        m_link->slowTo(0);
        EXPECT_TRUE(stopped) << "the server was not stopped under the unit";
        ASSERT_TRUE(told.has_value()) << "the save was told stored";
        const QString text = told->userText();
        EXPECT_TRUE(text == DatabaseError::sentence(platform::DatabaseFailure::ConnectionLost)
            || text == DatabaseError::sentence(platform::DatabaseFailure::OutcomeUnknown))
            << text.toStdString();
        EXPECT_FALSE(text.contains(u"código"_s)) << text.toStdString();

        s_cluster->startAgain();
        ASSERT_TRUE(s_cluster->awaitServing()) << "the server never came back";
        // The connection through the relay went with the server, unused: opened again for the
        // next case.
        if (direct)
            m_program = Database::open(m_program->settings());
        EXPECT_EQ(stored(name) + stored(name + u"-2"_s), 0) << "nothing of the unit is stored";
        const std::optional<DatabaseError> next = save(program, name + u"-depois"_s);
        EXPECT_FALSE(next.has_value()) << next->userText().toStdString();
        EXPECT_EQ(stored(name + u"-depois"_s), 1);
    }
}

} // namespace
} // namespace server_crash
