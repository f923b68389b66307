// A save whose server crashes at its COMMIT, in the main window at 1366×768, driven with the
// mouse: the process serving the clerk killed (the postmaster then ends every process and
// recovers), or the whole server ended at once and started again, as an immediate restart does.
// The program cannot reach the server while it crashes (the relay refuses it), so the clerk is
// told that nobody can say whether the save was stored. What the server had only in memory goes
// with it: the unit's transaction id, never written, is handed out again once it is back, and in
// some cases another workstation commits 20 transactions under it before the clerk's next click.
// At that click the window learns what became of the save: the unit that never reached the disk
// was not stored, and the entry, still holding the typing, is stored once by that click; a unit
// whose COMMIT was written before the crash is shown stored, once. The suite runs on a cluster of
// its own, which it crashes, through a relay.
#include "FaultInjection.h"
#include "OwnCluster.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "ServerLink.h"
#include "WindowDriver.h"

#include "common/ui/RegisterFrame.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace Qt::StringLiterals;
using platform::DatabaseError;
using platform::DatabaseFailure;

constexpr int kCrashTimeoutSeconds = 2;

enum class Crash { ProcessKilled, ImmediateRestart };

struct CrashCase {
    const char* name;
    Crash crash;
    bool storedFirst; // the COMMIT done and written before the crash, its answer lost
    int otherUnits;   // another workstation's transactions once the server is back, before the click
};

const CrashCase kCrashes[] = {
    { "morto-no-commit", Crash::ProcessKilled, false, 0 },
    { "reiniciado-no-commit", Crash::ImmediateRestart, false, 0 },
    { "morto-no-commit-outra-estacao", Crash::ProcessKilled, false, 20 },
    { "reiniciado-no-commit-outra-estacao", Crash::ImmediateRestart, false, 20 },
    { "gravado-antes-da-queda", Crash::ProcessKilled, true, 20 },
};

class CrashedAtTheCommit : public testing_support::ScreensFixture {
public:
    static void SetUpTestSuite()
    {
        if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
            return;
        s_cluster = std::make_unique<testing_support::OwnCluster>();
        s_link = testing_support::linkTheSuite();
    }
    static void TearDownTestSuite()
    {
        testing_support::unlinkTheSuite();
        s_link = nullptr;
        s_cluster.reset();
    }

protected:
    static inline std::unique_ptr<testing_support::OwnCluster> s_cluster;
    static inline testing_support::ServerLink* s_link = nullptr;

    // The server crashes as the next COMMIT reaches the relay (or once its answer came, for a
    // unit stored first), on the relay's thread: the id the unit runs under noted, the process
    // serving `backend` killed or the whole server ended, and the program's links to it cut and
    // refused until backAgain().
    class CrashAtCommit {
    public:
        CrashAtCommit(const CrashCase& crash, qint64 backend, platform::ConnectionSettings server)
            : m_crash(crash)
        {
            auto crashNow = [this, backend, server] {
                if (!m_crash.storedFirst)
                    m_lost = testing_support::transactionOf(server, backend);
                m_crashed = m_crash.crash == Crash::ProcessKilled ? s_cluster->kill(backend) : s_cluster->stopImmediately();
                s_link->close();
            };
            if (crash.storedFirst)
                s_link->cutAfterNextCommit(std::move(crashNow));
            else
                s_link->beforeNextCommit(std::move(crashNow));
        }
        // A crash that never came is called off, so that no later COMMIT meets it.
        ~CrashAtCommit()
        {
            if (!s_link->commitActionRan()) {
                s_link->beforeNextCommit({});
                s_link->cutAfterNextCommit({});
                s_link->keepNextCommit();
            }
        }
        CrashAtCommit(const CrashAtCommit&) = delete;
        CrashAtCommit& operator=(const CrashAtCommit&) = delete;

        // Whether the server crashed (waited for a minute at most).
        [[nodiscard]] bool happened() const
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
            while (!s_link->commitActionRan() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return s_link->commitActionRan() && m_crashed;
        }
        // The transaction id of the unit the crash lost (0 for a unit stored first).
        [[nodiscard]] quint64 lost() const { return m_lost; }
        // The server back, taking connections, and the program let through again; false when it
        // never came back.
        [[nodiscard]] bool backAgain() const
        {
            if (m_crash.crash == Crash::ImmediateRestart)
                s_cluster->startAgain();
            if (!s_cluster->awaitServing())
                return false;
            s_link->reopen();
            return true;
        }

    private:
        const CrashCase& m_crash;
        quint64 m_lost = 0;
        std::atomic<bool> m_crashed { false };
    };

    // The clerk's click on the window's button: what was told.
    QStringList press(QWidget* window, const QString& button)
    {
        const qsizetype seen = testing_support::messageTexts(m_dialogs).size();
        testing_support::click(window, button);
        const QStringList told = testing_support::messageTexts(m_dialogs).mid(seen);
        // The main window opens a window afresh once the click is over.
        QTest::qWait(20);
        return told;
    }

    // The first click meets the crash: the outcome is unknown. The server comes back, another
    // workstation commits its units (the lost unit's id among them), and the test's own
    // connection, lost with the server, is made again.
    void crashAtTheFirstClick(const CrashCase& crash, QWidget* window, const QString& save, platform::Database& program)
    {
        platform::ConnectionSettings server = m_run.db().settings();
        server.port = s_cluster->port();
        CrashAtCommit crashing(crash, testing_support::backendOf(program), server);
        const QStringList told = press(window, save);
        ASSERT_TRUE(crashing.happened()) << "no COMMIT reached the server, or it did not crash";
        EXPECT_EQ(told, QStringList { DatabaseError::sentence(DatabaseFailure::OutcomeUnknown) });
        ASSERT_TRUE(crashing.backAgain()) << "the server never came back";
        if (crash.otherUnits > 0) {
            const auto other = platform::Database::open(server);
            const std::vector<quint64> ids = testing_support::commitUnits(*other, crash.otherUnits);
            if (!crash.storedFirst) {
                EXPECT_THAT(ids, ::testing::Contains(crashing.lost())) << "the lost unit's id was not handed out again";
            }
        }
        try {
            (void)m_run.db().scalar(u"SELECT 1"_s);
        } catch (const DatabaseError&) {
            // Told the loss once; the connection is made again by the next statement.
        }
    }

    qint64 count(const QString& sql, const QVariantList& values) { return m_run.db().scalar(sql, values).toLongLong(); }
};

// "Centros de Custo", a new row. Lost: the entry keeps what was typed, and the first click once
// the server is back stores it (the entry then closes, as after any save of a new row). Stored
// first: that click shows the stored row open for editing, and a further click updates it.
TEST_F(CrashedAtTheCommit, ANewRegisterRowIsStoredOnceAtTheFirstClickOnceTheServerIsBack)
{
    if (!s_link)
        GTEST_SKIP() << "an embedded file has no server to crash";
    const QString save = u"cmd_SalvarCentrodeCusto"_s;
    for (const CrashCase& crash : kCrashes) {
        SCOPED_TRACE(crash.name);
        testing_support::ShortTimeOutSession session(m_run, kCrashTimeoutSeconds);
        QPointer<QWidget> window = open(u"Form_CentroCusto"_s);
        ASSERT_FALSE(window.isNull());
        auto* frame = qobject_cast<common::RegisterFrame*>(window.data());
        ASSERT_NE(frame, nullptr);
        testing_support::click(window, u"cmd_AddCentroCusto"_s);
        const QString typed = u"Usinagem "_s + QString::fromLatin1(crash.name);
        testing_support::typeInto(window, u"txt_DescriUnidadeMedida"_s, typed);
        const auto stored = [&] { return count(u"SELECT COUNT(*) FROM CCUSTO WHERE Descricao = ?"_s, { typed }); };
        auto* box = testing_support::find<QLineEdit>(window, u"txt_DescriUnidadeMedida"_s);

        crashAtTheFirstClick(crash, window, save, session.db());
        if (HasFatalFailure())
            return;
        ASSERT_EQ(stored(), crash.storedFirst ? 1 : 0) << "what the server kept";
        EXPECT_EQ(frame->mode(), common::RegisterFrame::Mode::Adding) << "the entry keeps what was typed";
        EXPECT_EQ(box->text(), typed);

        const QStringList next = press(window, save);
        EXPECT_TRUE(next.isEmpty()) << next.join(u" | "_s).toStdString();
        ASSERT_EQ(stored(), 1);
        const qint64 key = count(u"SELECT ID_CCUSTO FROM CCUSTO WHERE Descricao = ?"_s, { typed });
        EXPECT_GE(testing_support::rowWith(frame->list(), 1, typed), 0) << "the stored row is listed";
        if (crash.storedFirst) {
            EXPECT_EQ(frame->mode(), common::RegisterFrame::Mode::Editing);
            EXPECT_EQ(frame->editedRowId(), key) << "the frame shows the stored row";
            EXPECT_EQ(box->text(), typed);
            (void)press(window, save);
            EXPECT_EQ(stored(), 1) << "a further click stored a second row";
        } else {
            EXPECT_EQ(frame->mode(), common::RegisterFrame::Mode::Browsing) << "the entry stays open after its save";
        }
        close(window);
    }
}

// A new line of a sales order. Lost: the line's entry keeps what was typed, and the first click
// once the server is back stores the line. Stored first: that click opens the window afresh,
// showing the order with its one line.
TEST_F(CrashedAtTheCommit, ASalesOrderLineIsStoredOnceAtTheFirstClickOnceTheServerIsBack)
{
    if (!s_link)
        GTEST_SKIP() << "an embedded file has no server to crash";
    const qint64 order = testing_support::storedSalesOrder(m_run.db(), m_run.session().login.ID_EMPRESA_LOGADA, m_run.session().DATA_SERVIDOR);
    // A product for sale, with its NCM, as the line's product list offers it.
    const qint64 product = testing_support::storedItem(m_run.db());
    ASSERT_EQ(m_run.db().execute(u"UPDATE ITEM SET ID_FINALIDADE_PROD = (SELECT MIN(ID_FINALIDADE_PROD) FROM FINALIDADE_PRODUTO "
                                 u"WHERE Finalidade_Produto = ?), ID_NCM = ? WHERE ID_ITEM = ?"_s,
                  { u"AMBOS"_s, testing_support::storedNcm(m_run.db(), u"73269090"_s), product }),
        1);
    const QString save = u"cmd_SalvarItem"_s;
    int caseNumber = 0;
    for (const CrashCase& crash : kCrashes) {
        SCOPED_TRACE(crash.name);
        // What the clerk types in the line, told apart from every other case's.
        const QString typed = u"PC-%1"_s.arg(++caseNumber);
        const auto lines = [&] {
            return count(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ? AND Pedido_Cliente = ? AND EXCLUIDO = ?"_s,
                { order, typed, false });
        };
        testing_support::ShortTimeOutSession session(m_run, kCrashTimeoutSeconds);
        QPointer<QWidget> window = open(u"Form_PedidoVendas"_s);
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(testing_support::openListed(window, u"ListV_Pedido"_s, order)) << "the order is listed";
        testing_support::click(window, u"cmd_AdicionarItens"_s);
        testing_support::pickFromList(testing_support::find<platform::ComboBox>(window, u"cbo_Produtos"_s), u"EIXO"_s);
        testing_support::typeInto(window, u"txt_Quantidade"_s, u"2"_s);
        testing_support::typeInto(window, u"txt_ValorUnitario"_s, u"10,00"_s);
        testing_support::typeInto(window, u"txt_PedidoCliente"_s, typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* box = testing_support::find<QLineEdit>(window, u"txt_PedidoCliente"_s);

        crashAtTheFirstClick(crash, window, save, session.db());
        if (HasFatalFailure())
            return;
        ASSERT_EQ(lines(), crash.storedFirst ? 1 : 0) << "what the server kept";
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(box->isVisible()) << "the line's entry went";
        EXPECT_EQ(box->text(), typed) << "the entry keeps what was typed";

        const QStringList next = press(window, save);
        EXPECT_TRUE(next.isEmpty()) << next.join(u" | "_s).toStdString();
        EXPECT_EQ(lines(), 1);
        QWidget* shown = window;
        if (crash.storedFirst) {
            EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the window showing the typing stayed";
            QMdiSubWindow* active = m_mdi->area()->activeSubWindow();
            ASSERT_NE(active, nullptr);
            EXPECT_EQ(active->objectName(), u"Form_PedidoVendas_frame"_s);
            shown = active->widget();
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(testing_support::openListed(shown, u"ListV_Pedido"_s, order));
        }
        // The window lists the stored line, once.
        const qint64 line = count(u"SELECT ID_PEDIDO_VENDA_ITEM FROM PEDIDO_VENDA_ITENS WHERE Pedido_Cliente = ?"_s, { typed });
        auto* listed = testing_support::find<platform::ListView>(shown, u"LstV_PedidoVendasItens"_s);
        int rows = 0;
        for (int row = 0; listed && row < listed->rowCount(); ++row)
            rows += listed->key(row) == line ? 1 : 0;
        EXPECT_EQ(rows, 1) << "the stored line is listed once";
        close(shown);
    }
}

} // namespace
