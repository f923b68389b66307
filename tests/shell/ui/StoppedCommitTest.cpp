// A save whose server stops inside its COMMIT (the process serving the clerk, or every process
// of the server at once) in the main window at 1366×768, driven with the mouse, on a connection
// whose statement time-out is 2 s: the clerk is told within the time-out and 5 s that nobody can
// say whether it was stored; while the server cannot say, a second click stores nothing and says
// the outcome is still unknown; once the server runs again, its COMMIT completes, exactly one row
// is stored, and the window shows it at the clerk's next action. The suite runs on a cluster of
// its own, which it may stop whole, through a relay that stops the server as the COMMIT reaches it.
#include "FaultInjection.h"
#include "OwnCluster.h"
#include "ScreensFixture.h"
#include "ServerLink.h"
#include "WindowDriver.h"

#include "common/ui/RegisterFrame.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <iostream>
#include <memory>
#include <optional>
#include <utility>

namespace {

using namespace Qt::StringLiterals;
using platform::DatabaseError;
using platform::DatabaseFailure;

constexpr int kTimeoutSeconds = 2;

enum class Stopped { ServingProcess, WholeServer };

struct StopCase {
    const char* name;
    Stopped stopped;
};

const StopCase kStops[] = { { "processo-parado", Stopped::ServingProcess }, { "servidor-inteiro-parado", Stopped::WholeServer } };

class StoppedInsideTheCommit : public testing_support::ScreensFixture {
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

    // The server stops as the next COMMIT reaches the relay: the process serving the connection,
    // or the whole server. It runs again by resume(), or at the end of the scope.
    class StopAtCommit {
    public:
        StopAtCommit(Stopped stopped, qint64 backend)
        {
            s_link->beforeNextCommit([this, stopped, backend] {
                if (stopped == Stopped::ServingProcess) {
                    m_process.emplace(backend);
                } else {
                    s_cluster->pause();
                    m_wholeServer = true;
                }
            });
        }
        ~StopAtCommit() { resume(); }
        StopAtCommit(const StopAtCommit&) = delete;
        StopAtCommit& operator=(const StopAtCommit&) = delete;

        [[nodiscard]] bool happened() const { return s_link->commitActionRan(); }
        void resume()
        {
            if (!happened()) {
                s_link->beforeNextCommit({});
                return;
            }
            m_process.reset();
            if (std::exchange(m_wholeServer, false))
                s_cluster->resume();
        }

    private:
        std::optional<testing_support::StoppedProcess> m_process;
        bool m_wholeServer = false;
    };

    // The clerk's click on the window's button: how long the clerk waited, and what was told.
    struct Clicked {
        qint64 waited = 0;
        QStringList told;
    };
    Clicked press(QWidget* window, const QString& button)
    {
        const qsizetype seen = testing_support::messageTexts(m_dialogs).size();
        QElapsedTimer clock;
        clock.start();
        testing_support::click(window, button);
        Clicked clicked { clock.elapsed(), testing_support::messageTexts(m_dialogs).mid(seen) };
        // The main window opens a window afresh once the click is over.
        QTest::qWait(20);
        return clicked;
    }

    // The first click on the save meets the stop; the second still finds the outcome unknown.
    // Both are told within the time-out and 5 s.
    void expectToldInTimeAndNothingSavedTwice(QWidget* window, const QString& save, const StopAtCommit& stop)
    {
        const Clicked first = press(window, save);
        ASSERT_TRUE(stop.happened()) << "no COMMIT reached the server";
        EXPECT_EQ(first.told, QStringList { DatabaseError::sentence(DatabaseFailure::OutcomeUnknown) });
        EXPECT_LE(first.waited, (kTimeoutSeconds + 5) * 1000) << "told after " << first.waited << " ms";
        const Clicked second = press(window, save);
        EXPECT_EQ(second.told, QStringList { DatabaseError::sentence(DatabaseFailure::OutcomeStillUnknown) });
        EXPECT_LE(second.waited, (kTimeoutSeconds + 5) * 1000) << "told after " << second.waited << " ms";
        std::cout << "told after " << first.waited << " ms, and at the second click after " << second.waited << " ms" << std::endl;
    }

    qint64 count(const QString& sql, const QVariantList& values) { return m_run.db().scalar(sql, values).toLongLong(); }
};

// "Centros de Custo": the new row's entry keeps what was typed while the outcome is unknown; at
// the next click once the server says, the frame shows the stored row open for editing, and a
// further click updates it.
TEST_F(StoppedInsideTheCommit, ANewRegisterRowIsStoredOnceAndShownAtTheNextClick)
{
    if (!s_link)
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    const QString save = u"cmd_SalvarCentrodeCusto"_s;
    for (const StopCase& stop : kStops) {
        SCOPED_TRACE(stop.name);
        testing_support::ShortTimeOutSession session(m_run, kTimeoutSeconds);
        QPointer<QWidget> window = open(u"Form_CentroCusto"_s);
        ASSERT_FALSE(window.isNull());
        auto* frame = qobject_cast<common::RegisterFrame*>(window.data());
        ASSERT_NE(frame, nullptr);
        testing_support::click(window, u"cmd_AddCentroCusto"_s);
        const QString typed = u"Usinagem "_s + QString::fromLatin1(stop.name);
        testing_support::typeInto(window, u"txt_DescriUnidadeMedida"_s, typed);
        const auto stored = [&] { return count(u"SELECT COUNT(*) FROM CCUSTO WHERE Descricao = ?"_s, { typed }); };

        const qint64 backend = testing_support::backendOf(session.db());
        {
            StopAtCommit stopped(stop.stopped, backend);
            expectToldInTimeAndNothingSavedTwice(window, save, stopped);
            EXPECT_EQ(frame->mode(), common::RegisterFrame::Mode::Adding) << "the entry keeps what was typed";
        }
        testing_support::awaitBackendGone(m_run.db(), backend);
        ASSERT_EQ(stored(), 1) << "the stopped COMMIT completed once the server ran again";

        const Clicked next = press(window, save);
        EXPECT_TRUE(next.told.isEmpty()) << next.told.join(u" | "_s).toStdString();
        const qint64 key = count(u"SELECT ID_CCUSTO FROM CCUSTO WHERE Descricao = ?"_s, { typed });
        EXPECT_EQ(frame->mode(), common::RegisterFrame::Mode::Editing);
        EXPECT_EQ(frame->editedRowId(), key) << "the frame shows the stored row";
        EXPECT_EQ(testing_support::rowWith(frame->list(), 1, typed) >= 0, true) << "the stored row is listed";
        (void)press(window, save);
        EXPECT_EQ(stored(), 1) << "a further click stored a second row";
        close(window);
    }
}

// A voucher's new line: the window keeps the line's entry while the outcome is unknown; at the
// next click once the server says, the main window opens it afresh, showing what is stored: the
// voucher's total with the line, and the line itself.
TEST_F(StoppedInsideTheCommit, ADocumentLineIsStoredOnceAndShownAtTheNextClick)
{
    if (!s_link)
        GTEST_SKIP() << "an embedded file answers its COMMIT in the program itself";
    platform::Database& db = m_run.db();
    const qint64 customer = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente Alfa"_s } });
    const qint64 terms = db.insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
        { { u"Descricao"_s, u"3X"_s }, { u"Parcelas"_s, 3 }, { u"Fator"_s, 30 }, { u"Incremental"_s, 30 } });
    const qint64 unit = db.insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"TON"_s } });
    (void)db.insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"AREIA MEDIA"_s }, { u"ID_Unidade"_s, unit } });
    const QString save = u"cmd_SalvarItem"_s;
    for (const StopCase& stop : kStops) {
        SCOPED_TRACE(stop.name);
        const qint64 voucher = db.insert(u"VALES"_s, u"ID_VALE"_s,
            { { u"ID_EMPRESA"_s, m_run.session().login.ID_EMPRESA_LOGADA }, { u"NUMERO_VALE"_s, 500 }, { u"ID_ENTIDADE"_s, customer },
                { u"ID_FORMA_PGTO"_s, terms }, { u"Data_Vale"_s, m_run.session().DATA_SERVIDOR }, { u"Valor_Total_Vale"_s, 0 },
                { u"EXCLUIDO"_s, false }, { u"CReceber_Gerado"_s, false } });
        const auto lines = [&] { return count(u"SELECT COUNT(*) FROM VALES_ITENS WHERE ID_VALE = ?"_s, { voucher }); };
        // The voucher opened from the window's list, as the clerk opens it.
        const auto openVoucher = [&](QWidget* window) {
            auto* vouchers = testing_support::find<platform::ListView>(window, u"lstV_Vales"_s);
            const int row = testing_support::rowWith(vouchers, 0, QString::number(voucher));
            EXPECT_GE(row, 0) << "the voucher is listed";
            if (row >= 0)
                testing_support::doubleClickRow(vouchers, row);
            return row;
        };

        testing_support::ShortTimeOutSession session(m_run, kTimeoutSeconds);
        QPointer<QWidget> window = open(u"Form_VALES"_s);
        ASSERT_FALSE(window.isNull());
        ASSERT_GE(openVoucher(window), 0);
        testing_support::click(window, u"cmd_AdicionarItens"_s);
        testing_support::pickFromList(testing_support::find<platform::ComboBox>(window, u"cbo_Produto"_s), u"AREIA MEDIA"_s);
        testing_support::typeInto(window, u"txt_Quantidade"_s, u"2"_s);
        testing_support::typeInto(window, u"txt_ValorUnitario"_s, u"10,00"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

        const qint64 backend = testing_support::backendOf(session.db());
        {
            StopAtCommit stopped(stop.stopped, backend);
            expectToldInTimeAndNothingSavedTwice(window, save, stopped);
            EXPECT_TRUE(!window.isNull() && window->isVisible()) << "the window showing the typing went";
        }
        testing_support::awaitBackendGone(m_run.db(), backend);
        ASSERT_EQ(lines(), 1) << "the stopped COMMIT completed once the server ran again";

        const Clicked next = press(window, save);
        EXPECT_TRUE(next.told.isEmpty()) << next.told.join(u" | "_s).toStdString();
        EXPECT_TRUE(window.isNull() || !window->isVisible()) << "the window showing the typing stayed";
        QMdiSubWindow* active = m_mdi->area()->activeSubWindow();
        ASSERT_NE(active, nullptr);
        QWidget* fresh = active->widget();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(active->objectName(), u"Form_VALES_frame"_s);
        const int row = openVoucher(fresh);
        ASSERT_GE(row, 0);
        EXPECT_EQ(testing_support::find<platform::ListView>(fresh, u"lstV_Vales"_s)->listModel()->text(row, 8), u"20,00"_s);
        EXPECT_EQ(testing_support::find<platform::ListView>(fresh, u"lstV_ValesItens"_s)->rowCount(), 1);
        EXPECT_EQ(lines(), 1);
        close(fresh);
    }
}

} // namespace
