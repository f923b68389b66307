// A start of the program killed (SIGKILL) while it upgrades a database the older program made,
// at moments of the rebuild of its largest table: before the rows are copied, while they are
// copied, once the old table is dropped and the new one renamed, and just before the step
// commits. Each time the database opens again at the older version, byte for byte as it was
// (its integrity and references sound), and the next start upgrades it whole. The upgrade runs
// with a small page cache, so that rebuilt pages reach the file before the commit: the kill
// leaves the file changed, with the journal that undoes it.
#include "OlderSchema.h"
#include "TestDatabase.h"

#include "platform/data/Database.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"
#include "schema/SchemaCatalog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace Qt::StringLiterals;

// Enough rows that the upgrade takes seconds on this small cache.
constexpr int kTitles = 50000;
const QString kBiggest = u"C_PAGAR_RECEBER"_s;

std::unique_ptr<platform::Database> openFile(const QString& file)
{
    platform::ConnectionSettings settings;
    settings.database = file;
    return platform::Database::open(settings);
}

QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// The database's rows that the older one does not hold, and the older one's it does not hold,
// table by table: none when every row of every table is kept with every value and key.
QStringList rowsNotKept(platform::Database& db, const QString& olderFile)
{
    db.execute(u"ATTACH DATABASE ? AS older"_s, {olderFile});
    QStringList differing;
    for (const platform::TableDef& table : schema::allTables()) {
        const int added = db.scalar(u"SELECT COUNT(*) FROM (SELECT * FROM main.%1 EXCEPT SELECT * FROM older.%1)"_s.arg(table.name())).toInt();
        const int lost = db.scalar(u"SELECT COUNT(*) FROM (SELECT * FROM older.%1 EXCEPT SELECT * FROM main.%1)"_s.arg(table.name())).toInt();
        if (added != 0 || lost != 0)
            differing << u"%1: %2 new, %3 lost"_s.arg(table.name()).arg(added).arg(lost);
    }
    db.executeUnprepared(u"DETACH DATABASE older"_s);
    return differing;
}

// The older database, made once for every kill; sound, as the older program left it.
struct OlderDatabase {
    OlderDatabase()
    {
        file = folder.filePath(u"older.db"_s);
        testing_support::migrateAsBeforeKeysGivenOnce(*openFile(file));
        testing_support::fillCompanyRows(file, kTitles);
        const std::unique_ptr<platform::Database> db = openFile(file);
        sound = db->scalar(u"PRAGMA integrity_check"_s).toString() == u"ok"_s && !db->select(u"PRAGMA foreign_key_check"_s).next();
        titles = db->scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER"_s).toInt();
        hash = fileHash(file);
    }
    QTemporaryDir folder;
    QString file;
    bool sound = false;
    int titles = 0;
    QByteArray hash;
};

const OlderDatabase& older()
{
    static const OlderDatabase made;
    return made;
}

// One start of the upgrading program, its output read line by line.
class Child {
public:
    Child(const QString& file, const QString& stopAt = {}, const QString& copyStopped = {})
    {
        m_process.start(QStringLiteral(QUINTARA_UPGRADE_CHILD), {file, stopAt, copyStopped});
        EXPECT_TRUE(m_process.waitForStarted()) << m_process.errorString().toStdString();
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits for a line that matches; false when the program ended or 60 s passed first.
    bool awaitLine(const QRegularExpression& pattern)
    {
        const QDeadlineTimer deadline(std::chrono::seconds(60));
        for (;;) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
                m_lines << line;
                if (pattern.match(line).hasMatch())
                    return true;
            }
            if (m_process.state() == QProcess::NotRunning || deadline.hasExpired())
                return false;
            m_process.waitForReadyRead(100);
        }
    }
    void kill()
    {
        m_process.kill(); // SIGKILL
        m_process.waitForFinished();
        m_lines += QString::fromUtf8(m_process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    const QStringList& lines() const { return m_lines; }

private:
    QProcess m_process;
    QStringList m_lines;
};

class UpgradeKilled : public ::testing::Test {
protected:
    QString freshCopy()
    {
        const QString file = m_folder.filePath(u"empresa_%1.db"_s.arg(++m_copies));
        EXPECT_TRUE(QFile::copy(older().file, file));
        return file;
    }

    // Opened again after the kill: the older version, byte for byte as it was (so its rows,
    // integrity and references those of the older database).
    static void expectOlderAndWhole(const QString& file)
    {
        EXPECT_EQ(platform::SchemaMigrator(*openFile(file), schema::allSchemaSteps()).currentVersion(), testing_support::kBeforeKeysGivenOnce);
        EXPECT_FALSE(QFile::exists(file + u"-journal"_s)) << "the journal was played back";
        EXPECT_EQ(fileHash(file), older().hash) << "the database as it was before the upgrade";
    }

    // The next start upgrades it whole: every row and key kept, the new key type, the next key
    // above the highest kept.
    static void expectUpgradedWhole(const QString& file)
    {
        const int latest = schema::allSchemaSteps().back().version;
        {
            Child next(file);
            EXPECT_TRUE(next.awaitLine(QRegularExpression(u"^(UPGRADED|FAILED)"_s)));
            EXPECT_EQ(next.lines().value(next.lines().size() - 1), u"UPGRADED %1"_s.arg(latest - testing_support::kBeforeKeysGivenOnce));
        }
        const std::unique_ptr<platform::Database> db = openFile(file);
        EXPECT_EQ(platform::SchemaMigrator(*db, schema::allSchemaSteps()).currentVersion(), latest);
        EXPECT_EQ(db->scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        EXPECT_FALSE(db->select(u"PRAGMA foreign_key_check"_s).next());
        EXPECT_EQ(rowsNotKept(*db, older().file), QStringList());
        EXPECT_TRUE(platform::SchemaWriter(*db).storedTableSql(kBiggest).contains(db->dialect().keyColumnType));
        EXPECT_EQ(db->scalar(u"SELECT seq FROM sqlite_sequence WHERE name = ?"_s, {kBiggest}).toLongLong(),
            db->scalar(u"SELECT MAX(ID_C_PAGAR_RECEBER) FROM C_PAGAR_RECEBER"_s).toLongLong());
    }

    QTemporaryDir m_folder;
    int m_copies = 0;
};

TEST_F(UpgradeKilled, AtEachMomentOfARebuildTheDatabaseReopensAtTheOlderVersionWholeAndUpgradesLater)
{
    if (testing_support::TestDatabase::engine() != platform::Engine::Sqlite)
        GTEST_SKIP() << "the rebuild of a file's tables, and its journal";
    struct Moment {
        const char* name;
        QString stopAt;
        QString copyStopped; // the table whose copy stops at its middle row
    };
    const QString copy = u"^INSERT INTO %1_REBUILT "_s.arg(kBiggest);
    const Moment moments[] = {
        {"before the copy of the rows", copy, QString()},
        {"while the rows are copied", copy, kBiggest},
        {"after the drop and the rename", u"^CREATE (UNIQUE )?INDEX \\w+ ON %1 "_s.arg(kBiggest), QString()},
        {"just before the commit", u"^COMMIT$"_s, QString()},
    };
    ASSERT_TRUE(older().sound);
    ASSERT_GE(older().titles, kTitles);
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        const QString file = freshCopy();
        {
            Child upgrading(file, moment.stopAt, moment.copyStopped);
            if (moment.copyStopped.isEmpty()) {
                ASSERT_TRUE(upgrading.awaitLine(QRegularExpression(u"^STOPPED$"_s))) << upgrading.lines().join(u'\n').toStdString();
            } else {
                // Half the rows copied within milliseconds; the copy then holds for ever, so a busy
                // machine that copied fewer by the kill changes nothing the test checks: the
                // step's first statements have changed the file already.
                ASSERT_TRUE(upgrading.awaitLine(QRegularExpression(copy.mid(1)))) << upgrading.lines().join(u'\n').toStdString();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            upgrading.kill();
            if (!moment.copyStopped.isEmpty()) {
                EXPECT_TRUE(upgrading.lines().last().contains(copy.mid(1))) << "killed after the copy: " << upgrading.lines().last().toStdString();
            }
            EXPECT_TRUE(QFile::exists(file + u"-journal"_s)) << "the kill left the file changed";
        }
        expectOlderAndWhole(file);
        expectUpgradedWhole(file);
    }
}

// A start killed (SIGKILL) while the server works on a long step of its upgrade (here a step's
// statement sleeps for an hour on the server, as a long index build keeps it working): the server
// ends the step once it finds the program gone, and lets the upgrade's gate go with the session,
// so that the next start takes it over within seconds and upgrades the database whole. Without
// that, the next start would wait the hour.
TEST(UpgradeKilledOnServer, TheNextStartTakesOverWithinSecondsAndUpgradesWhole)
{
    if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
        GTEST_SKIP() << "a file database has no server that goes on with the step";
    testing_support::TestDatabase database;
    const QString target = u"postgres:"_s + database.settings().database;
    const auto sleeping = [&] {
        return database.db()
                   .scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND state = 'active' "
                           u"AND query LIKE 'SELECT pg_sleep%'"_s)
                   .toInt()
            == 1;
    };
    {
        Child upgrading(target, u"^CREATE TABLE "_s);
        ASSERT_TRUE(upgrading.awaitLine(QRegularExpression(u"^STOPPED$"_s))) << upgrading.lines().join(u'\n').toStdString();
        const QDeadlineTimer deadline(std::chrono::seconds(30));
        while (!sleeping() && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(sleeping()) << "the step waits on the server";
        upgrading.kill();
    }
    QElapsedTimer sinceKill;
    sinceKill.start();
    Child next(target);
    ASSERT_TRUE(next.awaitLine(QRegularExpression(u"^GATE "_s))) << next.lines().join(u'\n').toStdString();
    // The server looks every second; starting the next program takes a moment more. The margin
    // is for a busy machine: without the look the gate would be held for the hour.
    EXPECT_LE(sinceKill.elapsed(), 15000) << "the gate taken over " << sinceKill.elapsed() << " ms after the kill";
    // The server lets the gate go a moment before its list of sessions drops the ended one.
    const QDeadlineTimer gone(std::chrono::seconds(5));
    while (sleeping() && !gone.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(sleeping()) << "the killed start's step was ended";
    ASSERT_TRUE(next.awaitLine(QRegularExpression(u"^(UPGRADED|FAILED)"_s))) << next.lines().join(u'\n').toStdString();
    const int latest = schema::allSchemaSteps().back().version;
    EXPECT_TRUE(next.lines().last().startsWith(u"UPGRADED "_s)) << next.lines().last().toStdString();
    EXPECT_EQ(platform::SchemaMigrator(database.db(), schema::allSchemaSteps()).currentVersion(), latest);
}

} // namespace
