// The server resets the session behind the program's back, as a connection pooler does between
// two uses of it: kept statements are prepared again, and the settings the program and the
// driver read with come back by themselves.
#include "DatabaseFaultsFixture.h"
#include "FaultInjection.h"

#include "platform/data/CommittedWrites.h"
#include "platform/data/LiftedTimeouts.h"

#include <QElapsedTimer>

#include <optional>

#include <gtest/gtest.h>

#include <libpq-fe.h>

using namespace Qt::StringLiterals;
using namespace database_faults;

namespace {

// The server forgets the session's prepared statements behind the program's back (DEALLOCATE ALL):
// every kept statement works on, prepared again silently, whether a read or a write alone meets the
// reset first or a unit of several statements does (the server then spoils the unit, which runs
// again once, nothing of it having stayed). A reset that takes the session's mark along as well
// (DISCARD ALL, as a pooler's between two clients) is told once in the pooler's sentence, nothing of
// the action run, and the next action works on a connection opened afresh. The settings the work
// carries are the same throughout. No other failure is run again.
TEST_F(DatabaseFaults, KeptStatementsTheServerForgotArePreparedAgainSilently)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file keeps its statements in the program";
    struct Case {
        const char* reset;
        bool unitFirst;
        bool takesTheMark;
    };
    const Case cases[] = {{"DISCARD ALL", false, true}, {"DISCARD ALL", true, true}, {"DEALLOCATE ALL", false, false},
        {"DEALLOCATE ALL", true, false}};
    Database& db = program();
    const qint64 id = save(db, u"primeiro"_s);
    const auto settings = [&] {
        return db.scalar(u"SELECT current_setting('statement_timeout') || ' ' || current_setting('lock_timeout') || ' ' || "
                         u"current_setting('plan_cache_mode') || ' ' || current_setting('client_min_messages') || ' ' || "
                         u"current_setting('idle_in_transaction_session_timeout') || ' ' || "
                         u"current_setting('client_connection_check_interval')"_s)
            .toString();
    };
    const QString ownSettings = settings();
    // A read carries no idle limit of a unit: the database's own.
    EXPECT_EQ(ownSettings, u"0 1s force_custom_plan warning 0 1s"_s);
    const auto read = [&] { return db.scalar(u"SELECT VALOR FROM SAMPLE WHERE ID_SAMPLE = ?"_s, {id}).toInt(); };
    const auto write = [&](int valor) { return db.update(u"SAMPLE"_s, u"ID_SAMPLE"_s, id, {{u"VALOR"_s, valor}}); };
    int runs = 0;
    // A read, an insert, a change of the row inserted and a read of it.
    const auto unit = [&](const QString& nome) {
        runs = 0;
        return TransactionRetry::run(db, [&] {
            ++runs;
            Transaction transaction(db);
            const int before = read();
            const qint64 added = db.insert(u"SAMPLE"_s, u"ID_SAMPLE"_s, {{u"NOME"_s, nome}, {u"VALOR"_s, 0}});
            db.update(u"SAMPLE"_s, u"ID_SAMPLE"_s, added, {{u"VALOR"_s, before}});
            const int stored = db.scalar(u"SELECT VALOR FROM SAMPLE WHERE ID_SAMPLE = ?"_s, {added}).toInt();
            transaction.commit();
            return stored;
        });
    };
    // Every statement kept before the first reset.
    write(1);
    EXPECT_EQ(unit(u"antes"_s), 1);
    int valor = 1;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.reset) + (c.unitFirst ? u" unidade"_s : u" avulso"_s);
        SCOPED_TRACE(name.toStdString());
        PGresult* reset = PQexec(testing_support::sessionOf(db), c.reset);
        ASSERT_EQ(PQresultStatus(reset), PGRES_COMMAND_OK) << PQresultErrorMessage(reset);
        PQclear(reset);
        if (c.takesTheMark)
            expectRefusedOnceAfterAReset(db);
        const Told unitFirst = c.unitFirst ? attempt([&] { EXPECT_EQ(unit(name), valor); }) : Told();
        EXPECT_TRUE(unitFirst.text.isEmpty()) << unitFirst.text.toStdString();
        if (c.unitFirst) {
            EXPECT_EQ(runs, c.takesTheMark ? 1 : 2) << "the unit the reset spoilt runs again, once";
        }
        ++valor;
        const Told alone = attempt([&] {
            EXPECT_EQ(write(valor), 1);
            EXPECT_EQ(read(), valor);
        });
        EXPECT_TRUE(alone.text.isEmpty()) << alone.text.toStdString();
        if (!c.unitFirst) {
            EXPECT_TRUE(attempt([&] { EXPECT_EQ(unit(name), valor); }).text.isEmpty());
            EXPECT_EQ(runs, 1) << "the statements forgotten were known before the unit began";
        }
        EXPECT_EQ(storedCount(u"NOME = ?"_s, {name}), 1);
        EXPECT_EQ(settings(), ownSettings);
    }
    // A unit that fails otherwise (a name stored already) runs once, and is told.
    const Told duplicate = attempt([&] { unit(u"antes"_s); });
    EXPECT_EQ(duplicate.failure, DatabaseFailure::Duplicate) << duplicate.text.toStdString();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(storedCount(u"NOME = ?"_s, {u"antes"_s}), 1);
}

// A database whose own defaults differ from what the program and the driver read with (texts in
// LATIN1, dates as "SQL, DMY"), and a reset of the session behind the program's back (RESET ALL,
// a pooler's DISCARD ALL), which the program's next action is refused for in the pooler's sentence:
// a text with "ç" and a date stored and read back are what was given, read by the program and by
// another connection, before and after each reset.
TEST_F(DatabaseFaults, TheSettingsTheProgramReadsWithComeBackAfterAReset)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no session settings";
    const QString database = m_database.settings().database;
    m_database.db().executeUnprepared(u"ALTER DATABASE \"%1\" SET client_encoding = 'LATIN1'"_s.arg(database));
    m_database.db().executeUnprepared(u"ALTER DATABASE \"%1\" SET DateStyle = 'SQL, DMY'"_s.arg(database));
    m_database.db().executeUnprepared(u"CREATE TABLE NOTA (ID_NOTA %1, TEXTO VARCHAR(40), DIA DATE)"_s.arg(m_database.db().dialect().keyColumnType));
    const auto own = open(m_database.settings());
    const QDate day(2026, 3, 9);
    const char* const resets[] = {"", "RESET ALL", "DISCARD ALL"};
    for (const char* reset : resets) {
        SCOPED_TRACE(reset);
        if (*reset) {
            PGresult* result = PQexec(testing_support::sessionOf(*own), reset);
            ASSERT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQresultErrorMessage(result);
            PQclear(result);
            expectRefusedOnceAfterAReset(*own);
        }
        const QString text = u"Fundição "_s + QString::fromLatin1(reset);
        qint64 id = 0;
        EXPECT_TRUE(attempt([&] {
            id = TransactionRetry::run(*own, [&] {
                Transaction transaction(*own);
                const qint64 key = own->insert(u"NOTA"_s, u"ID_NOTA"_s, {{u"TEXTO"_s, text}, {u"DIA"_s, day}});
                transaction.commit();
                return key;
            });
        }).text.isEmpty());
        const std::optional<platform::Row> mine = own->selectOne(u"SELECT TEXTO, DIA FROM NOTA WHERE ID_NOTA = ?"_s, {id});
        ASSERT_TRUE(mine);
        EXPECT_EQ(mine->text(u"TEXTO"_s), text);
        EXPECT_EQ(mine->date(u"DIA"_s), day);
        const auto other = open(m_database.settings());
        const std::optional<platform::Row> theirs = other->selectOne(u"SELECT TEXTO, DIA FROM NOTA WHERE ID_NOTA = ?"_s, {id});
        ASSERT_TRUE(theirs);
        EXPECT_EQ(theirs->text(u"TEXTO"_s), text);
        EXPECT_EQ(theirs->date(u"DIA"_s), day);
        EXPECT_EQ(own->scalar(u"SELECT pg_client_encoding()"_s).toString(), u"UTF8"_s);
        EXPECT_TRUE(own->scalar(u"SELECT current_setting('DateStyle')"_s).toString().startsWith(u"ISO"_s));
    }
}

// A reset of the session behind the program's back (RESET ALL, a pooler's DISCARD ALL) takes no
// setting from a unit, which carries its own: after the action refused for the reset (the
// session's mark went with it), the next unit finds the clerk's lock wait, idle limit and the
// server's check of the program in place, and while an upgrade runs its lifted limits (no lock
// wait, no idle limit, the check still on); once the upgrade ends, the clerk's again.
TEST_F(DatabaseFaults, EveryUnitFindsItsSettingsAfterAReset)
{
    if (!onPostgres())
        GTEST_SKIP() << "an embedded file has no session settings";
    Database& db = program();
    // Run again once where the reset took the unit's kept statement along.
    const auto inUnit = [&] {
        return TransactionRetry::run(db, [&] {
        Transaction unit(db);
        const QString seen = db.scalar(u"SELECT concat_ws(' ', current_setting('lock_timeout'), current_setting('statement_timeout'), "
                                       u"current_setting('idle_in_transaction_session_timeout'), "
                                       u"current_setting('client_connection_check_interval'))"_s)
                                 .toString();
        unit.commit();
        return seen;
        });
    };
    const auto reset = [&](const char* how) {
        PGresult* result = PQexec(testing_support::sessionOf(db), how);
        ASSERT_EQ(PQresultStatus(result), PGRES_COMMAND_OK) << PQresultErrorMessage(result);
        PQclear(result);
        expectRefusedOnceAfterAReset(db);
    };
    const QString clerk = u"1s 0 1min 1s"_s;
    const QString upgrade = u"0 0 0 1s"_s;
    for (const char* how : {"RESET ALL", "DISCARD ALL"}) {
        SCOPED_TRACE(how);
        EXPECT_EQ(inUnit(), clerk);
        reset(how);
        EXPECT_EQ(inUnit(), clerk);
        {
            const platform::LiftedTimeouts lifted(db, nullptr);
            EXPECT_EQ(inUnit(), upgrade);
            reset(how);
            EXPECT_EQ(inUnit(), upgrade);
            EXPECT_EQ(inUnit(), upgrade);
        }
        EXPECT_EQ(inUnit(), clerk);
        // A unit rolled back takes the settings set in it along: the next one carries them again.
        TransactionRetry::run(db, [&] { Transaction undone(db); });
        EXPECT_EQ(inUnit(), clerk);
    }
}

} // namespace
