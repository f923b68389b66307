#include "FaultInjection.h"
#include "TestDatabase.h"
#include "WaitingStatement.h"

#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaProgress.h"
#include "platform/data/SchemaWriter.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <thread>

using platform::DatabaseError;
using platform::SchemaMigrator;
using platform::SchemaSteps;
using platform::SchemaWriter;
using platform::TableDef;

namespace {

TableDef customers()
{
    return TableDef(QStringLiteral("CLIENTE_TESTE"))
        .key(QStringLiteral("ID_CLIENTE_TESTE"))
        .text(QStringLiteral("Nome"), 60)
        .flag(QStringLiteral("EXCLUIDO"))
        .money(QStringLiteral("Limite"))
        .index({QStringLiteral("EXCLUIDO")});
}

SchemaSteps steps()
{
    return {
        {1, QStringLiteral("customers"), [](SchemaWriter& w) { w.createTable(customers()); }},
        {2, QStringLiteral("customer city and list"),
            [](SchemaWriter& w) {
                w.addColumns(customers().text(QStringLiteral("Cidade"), 60), {QStringLiteral("Cidade")});
                w.createView({QStringLiteral("CON_CLIENTE_TESTE"),
                    QStringLiteral("SELECT ID_CLIENTE_TESTE, Nome, Cidade FROM CLIENTE_TESTE WHERE EXCLUIDO = FALSE")});
            }},
    };
}

class SchemaMigratorTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }
    testing_support::TestDatabase m_database;
};

TEST_F(SchemaMigratorTest, ANewDatabaseIsBroughtToTheLatestVersion)
{
    SchemaMigrator migrator(db(), steps());
    EXPECT_EQ(migrator.currentVersion(), 0);
    EXPECT_EQ(migrator.migrate(), 2);
    EXPECT_EQ(migrator.currentVersion(), 2);
    EXPECT_TRUE(db().tableExists(QStringLiteral("CLIENTE_TESTE")));
    EXPECT_TRUE(db().viewExists(QStringLiteral("CON_CLIENTE_TESTE")));
    // A second start changes nothing.
    EXPECT_EQ(SchemaMigrator(db(), steps()).migrate(), 0);
}

TEST_F(SchemaMigratorTest, AnOlderDatabaseIsUpgradedWithoutLosingRows)
{
    SchemaMigrator(db(), steps()).migrate(1);
    db().insert(QStringLiteral("CLIENTE_TESTE"), QStringLiteral("ID_CLIENTE_TESTE"), {{QStringLiteral("Nome"), QStringLiteral("Usinagem")}});

    EXPECT_EQ(SchemaMigrator(db(), steps()).migrate(), 1);
    const auto row = db().selectOne(QStringLiteral("SELECT Nome, Cidade FROM CON_CLIENTE_TESTE"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(QStringLiteral("Nome")), QStringLiteral("Usinagem"));
    EXPECT_TRUE(row->isNull(QStringLiteral("Cidade")));
}

TEST_F(SchemaMigratorTest, AFailingStepIsRolledBackWholeAndStopsTheUpgrade)
{
    SchemaSteps failing = steps();
    failing.push_back({3, QStringLiteral("half done"), [](SchemaWriter& w) {
                           w.createTable(TableDef(QStringLiteral("HALF")).key(QStringLiteral("ID_HALF")));
                           throw std::runtime_error("disk full");
                       }});
    failing.push_back({4, QStringLiteral("never reached"),
        [](SchemaWriter& w) { w.createTable(TableDef(QStringLiteral("LATER")).key(QStringLiteral("ID_LATER"))); }});
    EXPECT_THROW(SchemaMigrator(db(), failing).migrate(), std::runtime_error);
    EXPECT_EQ(SchemaMigrator(db(), failing).currentVersion(), 2);
    EXPECT_FALSE(db().tableExists(QStringLiteral("HALF")));
    EXPECT_FALSE(db().tableExists(QStringLiteral("LATER")));
}

TEST_F(SchemaMigratorTest, ADatabaseNewerThanTheProgramIsRefused)
{
    SchemaMigrator(db(), steps()).migrate();
    SchemaSteps older = steps();
    older.pop_back();
    EXPECT_THROW(SchemaMigrator(db(), older).migrate(), DatabaseError);
}

// What an upgrade told, from whichever thread told it.
class HeardProgress : public platform::SchemaProgress {
public:
    void stepStarted(int step, int steps) override { note(QStringLiteral("step %1/%2").arg(step).arg(steps)); }
    void waiting(bool waiting) override { note(waiting ? QStringLiteral("waiting") : QStringLiteral("waited")); }
    QStringList heard()
    {
        const std::lock_guard lock(m_mutex);
        return m_heard;
    }
    // Waits until `what` is heard, or the test gives up on it (or a minute on, so that nothing
    // can hang the run).
    void awaitHeard(const QString& what)
    {
        std::unique_lock lock(m_mutex);
        m_told.wait_for(lock, std::chrono::minutes(1), [&] { return m_givenUp || m_heard.contains(what); });
    }
    void giveUp()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_givenUp = true;
        }
        m_told.notify_all();
    }

private:
    void note(const QString& what)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_heard << what;
        }
        m_told.notify_all();
    }
    std::mutex m_mutex;
    std::condition_variable m_told;
    QStringList m_heard;
    bool m_givenUp = false;
};

// A connection whose clerk's time-out is 1 s (a lock is waited for half of it).
std::unique_ptr<platform::Database> withOneSecondTimeOut(const testing_support::TestDatabase& database)
{
    platform::ConnectionSettings settings = database.settings();
    settings.statementTimeoutSeconds = 1;
    return platform::Database::open(settings);
}

// Another workstation's hold, let go once the upgrade has said it waits for it and then the
// clerk's whole time-out more: the wait the upgrade goes through outlasts every clerk's limit
// by the test's own clock, never by the machine's speed, and a late upgrade only waits longer.
class HoldLetGoAfterTheWait {
public:
    HoldLetGoAfterTheWait(HeardProgress& progress, std::function<void()> release)
        : m_thread([&progress, release = std::move(release)] {
            progress.awaitHeard(QStringLiteral("waiting"));
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            release();
        })
    {
    }
    ~HoldLetGoAfterTheWait() { m_thread.join(); }
    HoldLetGoAfterTheWait(const HoldLetGoAfterTheWait&) = delete;
    HoldLetGoAfterTheWait& operator=(const HoldLetGoAfterTheWait&) = delete;

private:
    std::thread m_thread;
};

// A step is not a clerk's save: a statement that runs past the clerk's time-out (and on
// PostgreSQL past the program's own limit on the server's answer, the time-out plus 3 s) goes on
// to its end; the clerk's limits come back after the upgrade. Both statements are long by
// waiting, not by work (testing_support::waitingStatement): the step waits 1.5 s past the limit
// it must outlast and the clerk's statement 4 s past the time-out that must stop it, and a busy
// machine only makes either longer. Besides them the connection runs only the statements that
// open it, each of a few milliseconds, under the clerk's limit.
TEST_F(SchemaMigratorTest, AStepLongerThanTheClerksTimeOutCompletes)
{
    const std::unique_ptr<platform::Database> connection = withOneSecondTimeOut(m_database);
    const platform::Engine engine = connection->engine();
    const std::chrono::milliseconds stepWait(engine == platform::Engine::Postgres ? 5500 : 2500);
    const QString slow = testing_support::waitingStatement(engine, stepWait);
    SchemaSteps slowStep = steps();
    slowStep.push_back({3, QStringLiteral("slow"), [&](SchemaWriter& w) { (void)w.database().scalar(slow); }});
    QElapsedTimer clock;
    clock.start();
    try {
        EXPECT_EQ(SchemaMigrator(*connection, slowStep).migrate(), 3);
    } catch (const DatabaseError& error) {
        ADD_FAILURE() << error.what();
    }
    EXPECT_GE(clock.elapsed(), stepWait.count()) << "the step ran to its end";
    EXPECT_EQ(SchemaMigrator(*connection, slowStep).currentVersion(), 3);

    // A statement as long in a clerk's action is stopped at the time-out.
    try {
        (void)connection->scalar(testing_support::waitingStatement(engine, std::chrono::milliseconds(5000)));
        ADD_FAILURE() << "a clerk's statement ran past the time-out";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.failure(), platform::DatabaseFailure::TimedOut) << error.what();
    }
}

// Another workstation holds what the step needs past the clerk's lock wait: the step waits for
// it, says so while it waits, and completes once it is let go (HoldLetGoAfterTheWait).
TEST_F(SchemaMigratorTest, AStepWaitsForAnotherWorkstationsLockAndSaysSo)
{
    const std::unique_ptr<platform::Database> connection = withOneSecondTimeOut(m_database);
    SchemaMigrator(*connection, steps()).migrate(1);
    const qint64 key = connection->insert(QStringLiteral("CLIENTE_TESTE"), QStringLiteral("ID_CLIENTE_TESTE"),
        {{QStringLiteral("Nome"), QStringLiteral("Usinagem")}});
    SchemaSteps touching = steps();
    touching.push_back({3, QStringLiteral("touches the held row"), [key](SchemaWriter& w) {
                            w.database().execute(QStringLiteral("UPDATE CLIENTE_TESTE SET Nome = 'Fundição' WHERE ID_CLIENTE_TESTE = ?"), {key});
                        }});
    testing_support::HeldRow held(m_database, QStringLiteral("CLIENTE_TESTE"), QStringLiteral("ID_CLIENTE_TESTE"), key);
    HeardProgress progress;
    SchemaMigrator upgrade(*connection, touching);
    upgrade.setProgress(&progress);
    {
        const HoldLetGoAfterTheWait letGo(progress, [&held] { held.release(); });
        try {
            EXPECT_EQ(upgrade.migrate(), 2);
        } catch (const DatabaseError& error) {
            ADD_FAILURE() << error.what();
            progress.giveUp();
        }
    }
    EXPECT_EQ(connection->scalar(QStringLiteral("SELECT Nome FROM CLIENTE_TESTE")).toString(), QStringLiteral("Fundição"));
    const QStringList heard = progress.heard();
    EXPECT_TRUE(heard.contains(QStringLiteral("waiting"))) << heard.join(u',').toStdString();
    EXPECT_GT(heard.lastIndexOf(QStringLiteral("waited")), heard.lastIndexOf(QStringLiteral("waiting"))) << heard.join(u',').toStdString();
    EXPECT_EQ(heard.first(), QStringLiteral("step 1/2")) << heard.join(u',').toStdString();
}

// The upgrade's own read of the version before its first step is not a clerk's save either:
// behind another workstation that holds the version's table (on SQLite the file, which readers
// too wait for) past the clerk's time-out, the count of the steps to run and the upgrade itself
// wait, say so, and go on once it is let go (HoldLetGoAfterTheWait).
TEST_F(SchemaMigratorTest, TheVersionIsReadWithoutTheClerksTimeOut)
{
    const std::unique_ptr<platform::Database> connection = withOneSecondTimeOut(m_database);
    SchemaMigrator(*connection, steps()).migrate(1);
    const bool postgres = connection->engine() == platform::Engine::Postgres;
    for (const bool counting : {true, false}) {
        SCOPED_TRACE(counting ? "pendingSteps" : "migrate");
        const std::unique_ptr<platform::Database> other = m_database.openAnother();
        if (postgres) {
            other->executeUnprepared(QStringLiteral("BEGIN"));
            other->executeUnprepared(QStringLiteral("LOCK TABLE SCHEMA_VERSION IN ACCESS EXCLUSIVE MODE"));
        } else {
            other->executeUnprepared(QStringLiteral("BEGIN EXCLUSIVE"));
        }
        HeardProgress progress;
        SchemaMigrator upgrade(*connection, steps());
        upgrade.setProgress(&progress);
        {
            const HoldLetGoAfterTheWait letGo(progress, [&other] { other->executeUnprepared(QStringLiteral("ROLLBACK")); });
            try {
                EXPECT_EQ(counting ? upgrade.pendingSteps() : upgrade.migrate(), 1);
            } catch (const DatabaseError& error) {
                ADD_FAILURE() << error.what();
                progress.giveUp();
            }
        }
        // Told before any step, and told over (on PostgreSQL by a watcher that looks a few times a
        // second, so perhaps after the step has begun).
        const QStringList heard = progress.heard();
        EXPECT_EQ(heard.value(0), QStringLiteral("waiting")) << heard.join(u',').toStdString();
        EXPECT_TRUE(heard.contains(QStringLiteral("waited"))) << heard.join(u',').toStdString();
    }
    EXPECT_EQ(SchemaMigrator(*connection, steps()).currentVersion(), 2);
}

// A step that rebuilds a table runs with the references unchecked (SQLite), and checks them
// whole before it commits: one it broke refuses the whole step, as the server refuses it at once;
// the connection checks references again after, and a rebuild outside such a step is refused.
TEST_F(SchemaMigratorTest, AStepThatRebuildsATableIsRefusedWholeWhenItBreaksAReference)
{
    const platform::Dialect& dialect = db().dialect();
    const bool rebuilds = !dialect.rebuildTable.isEmpty();
    SchemaSteps withOrders = steps();
    withOrders.push_back({3, QStringLiteral("orders"), [](SchemaWriter& w) {
                              w.createTable(TableDef(QStringLiteral("PEDIDO_TESTE"))
                                                .key(QStringLiteral("ID_PEDIDO_TESTE"))
                                                .id(QStringLiteral("ID_CLIENTE_TESTE"), QStringLiteral("CLIENTE_TESTE"),
                                                    QStringLiteral("ID_CLIENTE_TESTE")));
                          }});
    SchemaMigrator(db(), withOrders).migrate();
    const qint64 customer = db().insert(QStringLiteral("CLIENTE_TESTE"), QStringLiteral("ID_CLIENTE_TESTE"),
        {{QStringLiteral("Nome"), QStringLiteral("Usinagem")}});
    db().insert(QStringLiteral("PEDIDO_TESTE"), QStringLiteral("ID_PEDIDO_TESTE"), {{QStringLiteral("ID_CLIENTE_TESTE"), customer}});
    const auto rebuildCustomers = [rebuilds](SchemaWriter& w) {
        if (rebuilds)
            w.rebuildTable(QStringLiteral("CLIENTE_TESTE"), w.storedTableSql(QStringLiteral("CLIENTE_TESTE")));
    };

    SchemaSteps breaking = withOrders;
    breaking.push_back({4, QStringLiteral("loses a customer"), [&](SchemaWriter& w) {
                            rebuildCustomers(w);
                            w.database().execute(QStringLiteral("DELETE FROM CLIENTE_TESTE"));
                        },
        true});
    try {
        SchemaMigrator(db(), breaking).migrate();
        ADD_FAILURE() << "a step that broke a reference was committed";
    } catch (const DatabaseError& error) {
        if (rebuilds) {
            EXPECT_EQ(error.failure(), platform::DatabaseFailure::Refusal);
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QStringLiteral("PEDIDO_TESTE"))) << error.what();
        } else {
            EXPECT_EQ(error.failure(), platform::DatabaseFailure::StillReferenced) << error.what();
        }
    }
    EXPECT_EQ(SchemaMigrator(db(), breaking).currentVersion(), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTE_TESTE")).toInt(), 1);
    if (!rebuilds)
        return;
    EXPECT_EQ(db().scalar(dialect.referencesEnforcedQuery).toInt(), 1) << "references checked again";
    SchemaSteps unflagged = withOrders;
    unflagged.push_back({4, QStringLiteral("rebuilds unannounced"), rebuildCustomers});
    EXPECT_THROW(SchemaMigrator(db(), unflagged).migrate(), DatabaseError);
    SchemaSteps keeping = withOrders;
    keeping.push_back({4, QStringLiteral("rebuilds"), rebuildCustomers, true});
    EXPECT_EQ(SchemaMigrator(db(), keeping).migrate(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM PEDIDO_TESTE p JOIN CON_CLIENTE_TESTE c ON c.ID_CLIENTE_TESTE = p.ID_CLIENTE_TESTE")).toInt(), 1)
        << "the row, its key and the view that reads it kept";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'CLIENTE_TESTE'")).toInt(), 1);
}

// The rows of a table made again keep their keys and values whatever the keys are (the lowest
// and highest an integer key takes, and gaps far wider than what the copy takes at once), and
// the upgrade is told the rows copied several times on the way, rising from none to all.
TEST_F(SchemaMigratorTest, ATableMadeAgainKeepsEveryRowWhateverItsKeysAndTellsTheRowsCopied)
{
    if (db().dialect().rebuildTable.isEmpty())
        GTEST_SKIP() << "the engine changes a table in place: no table's rows are copied";
    db().executeUnprepared(QStringLiteral("CREATE TABLE AMOSTRA (ID_AMOSTRA INTEGER PRIMARY KEY, NOME VARCHAR(40))"));
    const QString insert = QStringLiteral("INSERT INTO AMOSTRA (ID_AMOSTRA, NOME) VALUES (?, ?)");
    for (const qint64 key : {std::numeric_limits<qint64>::min(), qint64(-5), qint64(1000000000), std::numeric_limits<qint64>::max()})
        db().execute(insert, {key, QStringLiteral("chave %1").arg(key)});
    db().execute(QStringLiteral("INSERT INTO AMOSTRA (ID_AMOSTRA, NOME) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                "WHERE x < 12000) SELECT x, 'linha ' || x FROM n"));
    const auto rows = [this] {
        QStringList all;
        platform::Query read = db().select(QStringLiteral("SELECT ID_AMOSTRA, NOME FROM AMOSTRA ORDER BY ID_AMOSTRA"));
        while (read.next())
            all << read.textAt(0) + u' ' + read.textAt(1);
        return all;
    };
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 12004);

    class CopiedRows : public platform::SchemaProgress {
    public:
        void rowsCopied(qint64 copied, qint64 rows) override { told.emplace_back(copied, rows); }
        std::vector<std::pair<qint64, qint64>> told;
    } progress;
    SchemaSteps rebuilding = steps();
    rebuilding.push_back({3, QStringLiteral("a table made again"), [](SchemaWriter& w) {
                              w.rebuildTable(QStringLiteral("AMOSTRA"), w.storedTableSql(QStringLiteral("AMOSTRA")));
                          },
        true});
    SchemaMigrator upgrade(db(), rebuilding);
    upgrade.setProgress(&progress);
    ASSERT_EQ(upgrade.migrate(), 3);

    EXPECT_EQ(rows(), before);
    ASSERT_GE(progress.told.size(), 4u) << "told before the copy, and at least thrice during it";
    EXPECT_EQ(progress.told.front(), std::make_pair(qint64(0), qint64(before.size())));
    EXPECT_EQ(progress.told.back(), std::make_pair(qint64(before.size()), qint64(before.size())));
    for (size_t i = 1; i < progress.told.size(); ++i) {
        EXPECT_GT(progress.told[i].first, progress.told[i - 1].first) << "report " << i;
        EXPECT_EQ(progress.told[i].second, qint64(before.size()));
    }
}

// A failed upgrade is told in words of the engine: a file database has no server. Each says
// what the clerk can do and that nothing was lost.
TEST(UpgradeFailureText, SpeaksOfTheFileOnSqliteAndOfTheServerOnPostgres)
{
    struct Case {
        platform::Engine engine;
        QString code;
        QString says;
    };
    const QString file = QStringLiteral("arquivo do banco de dados");
    const QString server = QStringLiteral("servidor do banco de dados");
    const Case cases[] = {
        {platform::Engine::Sqlite, QStringLiteral("13"), QStringLiteral("Libere espaço nesse disco")},
        {platform::Engine::Sqlite, QStringLiteral("8"), QStringLiteral("não permite gravação")},
        {platform::Engine::Sqlite, QStringLiteral("1032"), QStringLiteral("não permite gravação")}, // READONLY_DBMOVED
        {platform::Engine::Sqlite, QStringLiteral("5"), QStringLiteral("bloqueado por outro programa")},
        {platform::Engine::Sqlite, QStringLiteral("11"), QStringLiteral("(código 11)")},
        {platform::Engine::Sqlite, QStringLiteral("1"), QStringLiteral("(código 1)")},
        {platform::Engine::Postgres, QStringLiteral("53100"), QStringLiteral("disco do servidor")},
        {platform::Engine::Postgres, QStringLiteral("42501"), QStringLiteral("não permite que este usuário altere")},
        {platform::Engine::Postgres, QStringLiteral("08006"), QStringLiteral("Verifique a rede e o servidor")},
        {platform::Engine::Postgres, QStringLiteral("40P01"), QStringLiteral("Outra estação de trabalho")},
        {platform::Engine::Postgres, QStringLiteral("42P01"), QStringLiteral("(código 42P01)")},
    };
    for (const Case& c : cases) {
        const QString text = DatabaseError(c.code, QStringLiteral("driver"), QStringLiteral("engine's own words")).upgradeText(c.engine);
        SCOPED_TRACE(c.code.toStdString() + ": " + text.toStdString());
        EXPECT_TRUE(text.contains(c.says));
        EXPECT_TRUE(text.contains(c.engine == platform::Engine::Sqlite ? file : server));
        EXPECT_EQ(text.contains(QStringLiteral("servidor")), c.engine == platform::Engine::Postgres);
        EXPECT_TRUE(text.contains(QStringLiteral("Nada se perdeu")));
        EXPECT_FALSE(text.contains(QStringLiteral("engine's own words")));
        EXPECT_FALSE(text.contains(QStringLiteral("em uso em outra estação")));
    }
    const DatabaseError lostAtCommit = DatabaseError(QString(), QStringLiteral("driver"), QStringLiteral("gone"))
                                           .as(platform::DatabaseFailure::OutcomeUnknown);
    EXPECT_TRUE(lostAtCommit.upgradeText(platform::Engine::Postgres).contains(QStringLiteral("continua de onde parou")));
    EXPECT_EQ(DatabaseError::usage(QStringLiteral("Recusada.")).upgradeText(platform::Engine::Sqlite), QStringLiteral("Recusada."));
}

TEST(SchemaSteps, RepeatedVersionsAreRejected)
{
    testing_support::TestDatabase database;
    SchemaSteps repeated = steps();
    repeated.push_back({2, QStringLiteral("again"), [](SchemaWriter&) {}});
    EXPECT_THROW(SchemaMigrator(database.db(), repeated), DatabaseError);
}

} // namespace
