// The upgrade of the database at start-up, as the clerk sees it: a window saying that the
// database is upgraded, with its progress by step and by table, before the first step runs,
// whose step bar fills as the step's tables go by and moves while a large table's rows are
// copied, which has no window manager's title bar to offer a ✕, and which neither Escape nor a
// close (Alt+F4) takes away; the login after the last step. Through the longest statements (a
// copy, an index built, a table dropped, the COMMIT) the window is seen to move at least every
// second. A second start while another upgrades is told so, waits, and goes on to the login.
#include "FaultInjection.h"
#include "FullSchema.h"
#include "TestDatabase.h"
#include "WaitingStatement.h"

#include "common/Configuration.h"
#include "platform/data/LiftedTimeouts.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/data/SchemaWriter.h"
#include "platform/data/UpgradeGate.h"
#include "platform/widgets/ScopedDialogs.h"
#include "schema/SchemaCatalog.h"
#include "shell/ui/Application.h"
#include "shell/ui/Form_LOGIN.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace Qt::StringLiterals;

// What the upgrade window shows at one moment, and whether it stood a try to close it.
struct Shown {
    bool visible = false;
    QString heading;
    QString step;
    double stepsFilled = -1; // the share of the step bar filled
    QString table;
    int tablesDone = -1;
    int tables = -1;
    Qt::WindowFlags flags; // as the window system is given them
    bool stoodEscapeAndClose = false;
};

// No frame of the window system's own: whatever window manager draws title bars, there is no ✕
// (nor a system menu holding a close) to offer, and no button to minimise a window that could
// then not be found again.
bool offersNoCloseButton(Qt::WindowFlags flags)
{
    return flags.testFlag(Qt::FramelessWindowHint) && !flags.testFlag(Qt::WindowCloseButtonHint)
        && !flags.testFlag(Qt::WindowSystemMenuHint) && !flags.testFlag(Qt::WindowMinimizeButtonHint);
}

QWidget* upgradeWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == u"UpgradeWindow"_s)
            return widget;
    }
    return nullptr;
}

QString shownText(QWidget* window, const QString& name)
{
    const auto* label = window->findChild<QLabel*>(name);
    return label && label->isVisible() ? label->text() : QString();
}

// The window as the clerk sees it now; then Escape pressed on it and a close asked of it by
// the window system, as the ✕ and Alt+F4 do.
Shown lookAndTryToClose()
{
    Shown shown;
    QWidget* window = upgradeWindow();
    if (!window || !window->isVisible())
        return shown;
    shown.visible = true;
    shown.heading = shownText(window, u"lbl_Atualizacao"_s);
    shown.step = shownText(window, u"lbl_Etapa"_s);
    shown.table = shownText(window, u"lbl_Tabela"_s);
    if (const auto* bar = window->findChild<QProgressBar*>(u"bar_Etapas"_s); bar->isVisible() && bar->maximum() > bar->minimum())
        shown.stepsFilled = double(bar->value() - bar->minimum()) / (bar->maximum() - bar->minimum());
    if (const auto* bar = window->findChild<QProgressBar*>(u"bar_Tabelas"_s); bar->isVisible()) {
        shown.tablesDone = bar->value();
        shown.tables = bar->maximum();
    }
    shown.flags = window->windowHandle()->flags();
    QTest::keyClick(window, Qt::Key_Escape);
    QCloseEvent close;
    QApplication::sendEvent(window->windowHandle(), &close);
    shown.stoodEscapeAndClose = window->isVisible();
    return shown;
}

class UpgradeWindowTest : public ::testing::Test {
protected:
    UpgradeWindowTest()
        : m_database(testing_support::fullSchemaTemplate())
    {
        const platform::ConnectionSettings& s = m_database.settings();
        QFile config(common::configurationFilePath(m_program.path()));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        if (s.driver == u"QSQLITE"_s)
            config.write(u"[Servidor_SQL_Server]\nProvedor=QSQLITE\nNome_Banco=%1\n"_s.arg(s.database).toUtf8());
        else
            config.write(u"[Servidor_SQL_Server]\nProvedor=QPSQL\nSERVIDOR_SQL=%1:%2\nNome_Banco=%3\n[Usuario_SQL]\nUsuario=%4\nSenha=%5\n"_s
                             .arg(s.host)
                             .arg(s.port)
                             .arg(s.database, s.user, s.password)
                             .toUtf8());
        m_latest = m_steps.back().version;
    }

    int version() { return platform::SchemaMigrator(m_database.db(), m_steps).currentVersion(); }

    testing_support::TestDatabase m_database;
    QTemporaryDir m_program;
    platform::SchemaSteps m_steps = schema::allSchemaSteps();
    int m_latest = 0;
};

TEST_F(UpgradeWindowTest, TheClerkSeesTheUpgradeBeforeItsFirstStepAndTheLoginAfterItsLast)
{
    // Two steps more than the database holds; each looks at the window from the upgrade's own
    // thread, as the clerk would at that moment.
    std::vector<Shown> seen;
    const auto look = [&seen] {
        QMetaObject::invokeMethod(qApp, [&seen] { seen.push_back(lookAndTryToClose()); }, Qt::BlockingQueuedConnection);
    };
    m_steps.push_back({m_latest + 1, u"sample tables"_s, [&](platform::SchemaWriter& writer) {
                           look();
                           for (int table = 1; table <= 2; ++table) {
                               const QString name = u"AMOSTRA_%1"_s.arg(table);
                               writer.tableStarted(table, 2, name);
                               look();
                               writer.createTable(platform::TableDef(name).key(u"ID_"_s + name));
                           }
                       }});
    m_steps.push_back({m_latest + 2, u"last"_s, [&](platform::SchemaWriter&) { look(); }});

    platform::ScopedDialogs dialogs;
    shell::Application application(m_program.path(), m_steps);
    ASSERT_TRUE(application.start());

    ASSERT_EQ(seen.size(), 4u);
    const QString upgrading = u"Atualizando a estrutura do banco de dados…"_s;
    for (const Shown& shown : seen) {
        EXPECT_TRUE(shown.visible);
        EXPECT_EQ(shown.heading, upgrading);
        EXPECT_TRUE(shown.stoodEscapeAndClose) << "closed halfway";
        EXPECT_TRUE(offersNoCloseButton(shown.flags)) << std::hex << shown.flags.toInt();
    }
    EXPECT_EQ(seen[0].step, u"Etapa 1 de 2"_s) << "shown before the first step did anything";
    EXPECT_DOUBLE_EQ(seen[0].stepsFilled, 0);
    EXPECT_TRUE(seen[0].table.isEmpty());
    EXPECT_EQ(seen[1].table, u"Tabela 1 de 2: AMOSTRA_1"_s);
    EXPECT_EQ(seen[1].tablesDone, 0);
    EXPECT_DOUBLE_EQ(seen[1].stepsFilled, 0);
    // Half of the first step's tables done: the step bar has moved with them, a quarter of
    // the two steps, before the step ends.
    EXPECT_EQ(seen[2].step, u"Etapa 1 de 2"_s);
    EXPECT_EQ(seen[2].table, u"Tabela 2 de 2: AMOSTRA_2"_s);
    EXPECT_EQ(seen[2].tablesDone, 1);
    EXPECT_EQ(seen[2].tables, 2);
    EXPECT_DOUBLE_EQ(seen[2].stepsFilled, 0.25);
    EXPECT_EQ(seen[3].step, u"Etapa 2 de 2"_s);
    EXPECT_DOUBLE_EQ(seen[3].stepsFilled, 0.5);
    EXPECT_TRUE(seen[3].table.isEmpty());

    // After the last step: the login, and the upgrade window gone.
    ASSERT_NE(application.loginWindow(), nullptr);
    EXPECT_TRUE(application.loginWindow()->isVisible());
    EXPECT_FALSE(upgradeWindow() && upgradeWindow()->isVisible());
    EXPECT_EQ(version(), m_latest + 2);
    EXPECT_TRUE(m_database.db().tableExists(u"AMOSTRA_2"_s));
}

// The values a bar of the upgrade window showed, in the order it painted them; a busy bar shows
// none.
class PaintedValues : public QObject {
public:
    explicit PaintedValues(const QString& bar)
        : m_bar(bar)
    {
        qApp->installEventFilter(this);
    }
    ~PaintedValues() override { qApp->removeEventFilter(this); }
    QList<int> values;
    int maximum = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == m_bar) {
            const auto* bar = qobject_cast<QProgressBar*>(watched);
            if (!bar || bar->maximum() == bar->minimum())
                return false;
            if (bar->window()->isVisible() && (values.isEmpty() || values.back() != bar->value()))
                values << bar->value();
            maximum = bar->maximum();
        }
        return false;
    }

private:
    QString m_bar;
};

// The painted values strictly between the bar's ends, each larger than the one before.
QList<int> risingBetweenEnds(const PaintedValues& painted)
{
    QList<int> between;
    for (int value : painted.values) {
        if (value > 0 && value < painted.maximum && (between.isEmpty() || value > between.back()))
            between << value;
    }
    return between;
}

// A large table made again (a step that gives its keys once) moves the window while its rows
// are copied: the rows bar and the step bar are painted at several shares of the copy on their
// way to the end, however fast the machine copies (a faster one only copies in as many batches).
TEST_F(UpgradeWindowTest, ALargeTableMadeAgainMovesTheWindowWhileItsRowsAreCopied)
{
    if (m_database.db().dialect().rebuildTable.isEmpty())
        GTEST_SKIP() << "the engine changes a table in place: no table's rows are copied";
    constexpr int kRows = 40000;
    m_database.db().executeUnprepared(u"CREATE TABLE AMOSTRA (ID_AMOSTRA INTEGER PRIMARY KEY, NOME VARCHAR(40))"_s);
    m_database.db().execute(u"INSERT INTO AMOSTRA (ID_AMOSTRA, NOME) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                            u"WHERE x < ?) SELECT x, 'amostra ' || x FROM n"_s,
        {kRows});
    m_steps.push_back({m_latest + 1, u"a large table made again"_s, [](platform::SchemaWriter& writer) {
                           writer.tableStarted(1, 1, u"AMOSTRA"_s);
                           writer.rebuildTable(u"AMOSTRA"_s,
                               writer.storedTableSql(u"AMOSTRA"_s).replace(u"INTEGER PRIMARY KEY"_s, writer.database().dialect().keyColumnType));
                       },
        true});
    const PaintedValues rowsBar(u"bar_Linhas"_s);
    const PaintedValues stepBar(u"bar_Etapas"_s);

    platform::ScopedDialogs dialogs;
    shell::Application application(m_program.path(), m_steps);
    ASSERT_TRUE(application.start());

    EXPECT_GE(risingBetweenEnds(rowsBar).size(), 3) << "rows bar painted at " << QDebug::toString(rowsBar.values).toStdString();
    EXPECT_EQ(rowsBar.values.value(rowsBar.values.size() - 1), rowsBar.maximum) << "the copy shown whole";
    EXPECT_GE(risingBetweenEnds(stepBar).size(), 3) << "step bar painted at " << QDebug::toString(stepBar.values).toStdString();
    EXPECT_EQ(version(), m_latest + 1);
    EXPECT_EQ(m_database.db().scalar(u"SELECT COUNT(*) FROM AMOSTRA"_s).toInt(), kRows);
    EXPECT_TRUE(application.loginWindow()->isVisible());
}

// Looks at the upgrade window from its own thread every 100 ms, as a clerk watching it, and
// keeps the longest time it was seen to stand still: from one look that found it drawn
// otherwise than the look before (any of it: a bar's fill, a busy bar's stripes, a text) to the
// next such look, or to the last look while it was shown. A window thread kept from drawing is
// kept from looking too, and that time counts as still.
class StillnessWatch : public QObject {
public:
    StillnessWatch()
    {
        connect(&m_timer, &QTimer::timeout, this, &StillnessWatch::look);
        m_clock.start();
        m_timer.start(100);
    }
    int looks = 0;
    qint64 longestStillMs = 0;

private:
    void look()
    {
        QWidget* window = upgradeWindow();
        if (!window || !window->isVisible()) {
            m_drawn = QImage();
            return;
        }
        const QImage drawn = window->grab().toImage();
        const qint64 now = m_clock.elapsed();
        if (m_drawn.isNull() || drawn != m_drawn)
            m_changedAt = now;
        longestStillMs = std::max(longestStillMs, now - m_changedAt);
        m_drawn = drawn;
        ++looks;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    QImage m_drawn;
    qint64 m_changedAt = 0;
};

// A table of a few hundred thousand rows with a wide indexed text, so that its copy, each index
// built on it, its drop and a COMMIT made long by waiting each take a second or more here. The
// window moves through every one of them: a bar or its stripes, never a second without a change.
TEST_F(UpgradeWindowTest, TheWindowMovesEverySecondThroughTheLongestStatementsOfAStep)
{
    platform::Database& db = m_database.db();
    const bool rebuilds = !db.dialect().rebuildTable.isEmpty();
    const int rows = rebuilds ? 200000 : 100000; // the server builds an index of them slower
    {
        // Made as an upgrade would make it: on a busy machine it takes longer than a clerk's save.
        const platform::LiftedTimeouts lifted(db, nullptr);
        db.executeUnprepared(u"CREATE TABLE AMOSTRA (ID_AMOSTRA %1, NOME VARCHAR(60), HISTORICO VARCHAR(400), VALOR NUMERIC(15,2))"_s
                                 .arg(db.dialect().keyColumnType));
        // Texts alike for their first 300 letters, in no order: the indexes compare and sort long.
        db.execute(u"INSERT INTO AMOSTRA (ID_AMOSTRA, NOME, HISTORICO, VALOR) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL "
                   u"SELECT x + 1 FROM n WHERE x < ?) SELECT x, 'amostra ' || x, '%1' || ((x * 7919) % 1000003), x * 1.5 FROM n"_s
                       .arg(QString(300, u'h')),
            {rows});
        db.executeUnprepared(u"CREATE INDEX AMOSTRA_HISTORICO ON AMOSTRA (HISTORICO, NOME)"_s);
    }
    QElapsedTimer clock;
    qint64 copied = -1, indexed = -1, committing = -1;
    m_steps.push_back({m_latest + 1, u"a large table made again and indexed"_s, [&](platform::SchemaWriter& writer) {
                           clock.start();
                           writer.tableStarted(1, 1, u"AMOSTRA"_s);
                           // Copied in batches, its index built again, the old table dropped.
                           if (rebuilds)
                               writer.rebuildTable(u"AMOSTRA"_s, writer.storedTableSql(u"AMOSTRA"_s));
                           copied = clock.elapsed();
                           writer.createIndex(u"AMOSTRA"_s, {u"AMOSTRA_VALOR"_s, {u"VALOR"_s, u"HISTORICO"_s}});
                           indexed = clock.elapsed();
                           testing_support::delayCommit(writer.database(), std::chrono::seconds(2));
                           committing = clock.elapsed();
                       },
        true});

    const StillnessWatch watch;
    platform::ScopedDialogs dialogs;
    shell::Application application(m_program.path(), m_steps);
    ASSERT_TRUE(application.start());
    const qint64 ended = clock.elapsed();

    std::printf("table made again in %lld ms, index %lld ms, COMMIT %lld ms; the window looked at %d times, still for %lld ms at most\n",
        copied, indexed - copied, ended - committing, watch.looks, watch.longestStillMs);
    EXPECT_GE(watch.looks, 10) << "the upgrade was watched";
    EXPECT_LE(watch.longestStillMs, 1000);
    EXPECT_EQ(version(), m_latest + 1);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM AMOSTRA"_s).toInt(), rows);
    EXPECT_TRUE(db.columnExists(u"AMOSTRA"_s, u"HISTORICO"_s));
    EXPECT_TRUE(application.loginWindow()->isVisible());
}

// Notes whether the upgrade window was ever shown.
class ShowWatch : public QObject {
public:
    ShowWatch() { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"UpgradeWindow"_s)
            shown = true;
        return false;
    }
};

TEST_F(UpgradeWindowTest, NoWindowShowsWhenThereIsNothingToUpgrade)
{
    const ShowWatch watch;
    platform::ScopedDialogs dialogs;
    shell::Application application(m_program.path(), m_steps);
    ASSERT_TRUE(application.start());
    EXPECT_FALSE(watch.shown);
    EXPECT_TRUE(application.loginWindow()->isVisible());
    if (m_database.settings().driver == u"QSQLITE"_s) {
        EXPECT_FALSE(QFile::exists(m_database.settings().database + u"-upgrade.lock"_s)) << "the gate let go";
    }
}

// Another workstation holds a row the step changes: the window says that the upgrade waits for
// it while it does, and the upgrade goes on once the row is let go.
TEST_F(UpgradeWindowTest, AnUpgradeWaitingForAnotherWorkstationSaysSo)
{
    m_database.db().executeUnprepared(u"CREATE TABLE AMOSTRA (ID_AMOSTRA %1, NOME VARCHAR(20))"_s.arg(m_database.db().dialect().keyColumnType));
    const qint64 key = m_database.db().insert(u"AMOSTRA"_s, u"ID_AMOSTRA"_s, {{u"NOME"_s, u"antes"_s}});
    m_steps.push_back({m_latest + 1, u"changes a held row"_s, [key](platform::SchemaWriter& writer) {
                           writer.database().execute(u"UPDATE AMOSTRA SET NOME = 'depois' WHERE ID_AMOSTRA = ?"_s, {key});
                       }});
    testing_support::HeldRow held(m_database, u"AMOSTRA"_s, u"ID_AMOSTRA"_s, key);
    const QString waitLine = u"Aguardando outra estação de trabalho liberar o banco de dados…"_s;
    QString toldWhileHeld;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* window = upgradeWindow();
        if (toldWhileHeld.isEmpty() && window && window->isVisible() && !shownText(window, u"lbl_Espera"_s).isEmpty()) {
            toldWhileHeld = shownText(window, u"lbl_Espera"_s);
            held.release();
        }
    });
    watch.start(20);
    platform::ScopedDialogs dialogs;
    shell::Application application(m_program.path(), m_steps);
    ASSERT_TRUE(application.start());
    watch.stop();
    EXPECT_EQ(toldWhileHeld, waitLine);
    EXPECT_EQ(version(), m_latest + 1);
    EXPECT_EQ(m_database.db().scalar(u"SELECT NOME FROM AMOSTRA"_s).toString(), u"depois"_s);
    EXPECT_TRUE(application.loginWindow()->isVisible());
}

// Another start holds the upgrade (and applies a step meanwhile): this start says so in its
// window, which stands Escape and a close, waits, and then goes on to the login without
// applying anything twice. It is never told that a record is in use elsewhere.
TEST_F(UpgradeWindowTest, ASecondStartDuringAnUpgradeIsToldSoAndGoesOnToTheLogin)
{
    m_steps.push_back({m_latest + 1, u"the other start's"_s, [](platform::SchemaWriter& writer) {
                           writer.createTable(platform::TableDef(u"AMOSTRA"_s).key(u"ID_AMOSTRA"_s));
                       }});
    const std::unique_ptr<platform::Database> otherStart = m_database.openAnother();
    platform::UpgradeGate otherGate(m_database.settings());
    ASSERT_TRUE(otherGate.tryTake(otherStart.get()));

    std::vector<Shown> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const Shown shown = lookAndTryToClose();
        if (!shown.visible || !seen.empty())
            return;
        seen.push_back(shown);
        // The other start ends its upgrade.
        EXPECT_EQ(platform::SchemaMigrator(*otherStart, m_steps).migrate(), 1);
        otherGate.release();
    });
    watch.start(20);
    platform::ScopedDialogs dialogs;
    shell::Application application(m_program.path(), m_steps);
    ASSERT_TRUE(application.start());
    watch.stop();

    ASSERT_EQ(seen.size(), 1u) << "the wait was shown";
    EXPECT_EQ(seen[0].heading, u"O banco de dados está sendo atualizado por outra inicialização do programa. Aguarde o término."_s);
    EXPECT_TRUE(seen[0].stoodEscapeAndClose);
    EXPECT_TRUE(offersNoCloseButton(seen[0].flags)) << std::hex << seen[0].flags.toInt();
    EXPECT_TRUE(application.loginWindow()->isVisible());
    EXPECT_FALSE(upgradeWindow() && upgradeWindow()->isVisible());
    EXPECT_EQ(version(), m_latest + 1);
    EXPECT_EQ(m_database.db().scalar(u"SELECT COUNT(*) FROM SCHEMA_VERSION WHERE VERSION = ?"_s, {m_latest + 1}).toInt(), 1);
    for (const platform::MessageRequest& message : dialogs->messages())
        EXPECT_FALSE(message.text.contains(u"em uso em outra estação"_s)) << message.text.toStdString();
}

} // namespace
