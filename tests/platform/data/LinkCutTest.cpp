// A link that fails between a statement and its answer, on a cluster of the test's own: the server
// process killed, or the link closed or reset, while the statement waits for its answer, while its
// result arrives, or while its value leaves. libpq tells such a failure in its own words, without
// a code of the server's, and may still count the connection open; the clerk reads the lost
// connection's sentence all the same, never an unknown code.
#include "FaultInjection.h"
#include "ServerCrashFixture.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>

#include <libpq-fe.h>

using namespace Qt::StringLiterals;
using platform::Database;
using platform::DatabaseError;
using platform::DatabaseFailure;
using platform::Transaction;
using server_crash::ServerCrash;
using testing_support::ServerLink;

namespace {

// Where the unit is when the link fails.
enum class During { Answer, Result, Value };

struct CutCase {
    const char* name;
    During during;
    ServerLink::Cut cut; // None: the server process killed
};

const CutCase kCuts[] = {
    {"processo-morto-esperando-a-resposta", During::Answer, ServerLink::Cut::None},
    {"ligacao-fechada-esperando-a-resposta", During::Answer, ServerLink::Cut::Close},
    {"ligacao-reiniciada-esperando-a-resposta", During::Answer, ServerLink::Cut::Reset},
    {"processo-morto-recebendo-um-resultado", During::Result, ServerLink::Cut::None},
    {"ligacao-fechada-recebendo-um-resultado", During::Result, ServerLink::Cut::Close},
    {"ligacao-reiniciada-recebendo-um-resultado", During::Result, ServerLink::Cut::Reset},
    {"processo-morto-enviando-um-valor", During::Value, ServerLink::Cut::None},
    {"ligacao-fechada-enviando-um-valor", During::Value, ServerLink::Cut::Close},
    {"ligacao-reiniciada-enviando-um-valor", During::Value, ServerLink::Cut::Reset},
};

const char* statusName(ConnStatusType status)
{
    return status == CONNECTION_OK ? "aberta" : status == CONNECTION_BAD ? "fechada" : "outra";
}

// Inside a unit that has written a row: a statement the server works on for a while (killed or cut
// once it has it, before it answers); a result of 8 MB that the line takes off the server at 1 MB/s,
// so that the server is still sending it (killed or cut once 64 KB of it reached the program); a
// value of 2 MB (killed or cut as it starts to leave, the line taking the program's bytes at
// 200 KB/s so that most of it is still to go). Nothing waits on a clock: each failure comes at its point in the traffic, and
// the program's time-out (10 s) is far from every step. The clerk reads the lost connection's
// sentence; nothing of the unit is stored; once the server is back, the next save on the same
// connection object works. Whether libpq still counted the connection open is printed.
TEST_F(ServerCrash, ALinkThatFailsBetweenAStatementAndItsAnswerIsToldAsALostConnection)
{
    constexpr int kValueBytes = 2 * 1024 * 1024;
    constexpr int kResultBytes = 8 * 1024 * 1024;
    const QByteArray marker = QByteArrayLiteral("quintara-valor-cortado;");
    QByteArray value;
    while (value.size() < kValueBytes)
        value += marker;
    m_database->db().executeUnprepared(u"CREATE TABLE DOC (ID_DOC %1, BYTES %2)"_s.arg(
        m_database->db().dialect().keyColumnType, m_database->db().dialect().blobType));
    const qint64 doc = m_database->db().insert(u"DOC"_s, u"ID_DOC"_s, {{u"BYTES"_s, QByteArray()}});
    for (const CutCase& c : kCuts) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        // A text no statement sent before holds, to find this one on the line.
        const QString tag = QString(name).replace(u'-', u'_');
        m_link->programSendsAt(c.during == During::Value ? 200 * 1024 : 0);
        m_link->serverSendsAt(c.during == During::Result ? 1024 * 1024 : 0);
        platform::ConnectionSettings settings = m_program->settings();
        settings.statementTimeoutSeconds = 10;
        const auto program = Database::open(settings);
        const qint64 backend = testing_support::backendOf(*program);
        // libpq's connection, looked at once the failure is told (before any other action reopens it).
        PGconn* const session = testing_support::sessionOf(*program);
        bool killed = false;
        const auto kill = [&] { killed = s_cluster->kill(backend); };
        const std::function<void()> action = c.cut == ServerLink::Cut::None ? std::function<void()>(kill) : std::function<void()>();
        const QByteArray awaited = c.during == During::Value ? marker : tag.toUtf8();
        const qsizetype answerBytes = c.during == During::Value ? -1 : c.during == During::Result ? 64 * 1024 : 0;
        m_link->cutOnNextSending(awaited, answerBytes, c.cut, action);

        std::optional<DatabaseError> told;
        ConnStatusType status = CONNECTION_OK;
        try {
            Transaction transaction(*program);
            program->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, name}});
            if (c.during == During::Answer)
                (void)program->scalar(u"SELECT pg_sleep(5) AS %1"_s.arg(tag));
            if (c.during == During::Result) {
                platform::Query rows =
                    program->select(u"SELECT n, repeat('x', 1000) AS %1 FROM generate_series(1, ?) AS n"_s.arg(tag), {kResultBytes / 1000});
                while (rows.next()) {
                }
            }
            if (c.during == During::Value)
                program->writeBlob(u"DOC"_s, u"BYTES"_s, u"ID_DOC"_s, doc, value);
            program->insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, name + u"-2"_s}});
            transaction.commit();
        } catch (const DatabaseError& error) {
            told = error;
            status = PQstatus(session);
        }
        m_link->programSendsAt(0);
        m_link->serverSendsAt(0);
        ASSERT_TRUE(m_link->commitActionRan()) << "the statement never reached the link";
        EXPECT_EQ(killed, c.cut == ServerLink::Cut::None) << "the server process was not killed";
        ASSERT_TRUE(told.has_value()) << "the save was told stored";
        std::cout << c.name << ": libpq counted the connection " << statusName(status) << "; the driver said \""
                  << told->databaseText().simplified().toStdString() << "\" (código \"" << told->nativeCode().toStdString() << "\")"
                  << std::endl;
        const QString text = told->userText();
        EXPECT_EQ(text, DatabaseError::sentence(DatabaseFailure::ConnectionLost));
        EXPECT_FALSE(text.contains(u"código"_s)) << text.toStdString();

        ASSERT_TRUE(s_cluster->awaitServing()) << "the server never came back";
        EXPECT_EQ(stored(name) + stored(name + u"-2"_s), 0) << "nothing of the unit is stored";
        const std::optional<DatabaseError> next = save(*program, name + u"-depois"_s);
        EXPECT_FALSE(next.has_value()) << next->userText().toStdString();
        EXPECT_EQ(stored(name + u"-depois"_s), 1);
    }
}

} // namespace
