// Stored day balances follow every write that moves them: after each, the next period opens on
// the balance a fresh listing of every earlier day gives, and no stored day disagrees with it.
#include "CashFlowFixture.h"
#include "InvoiceMoneyFixture.h"

#include "finance/DayBalances.h"
#include "finance/RealisedMovements.h"
#include "finance/Settlements.h"
#include "finance/TitleRoutines.h"
#include "finance/TitleWriter.h"
#include "invoicing/InvoiceCancellation.h"
#include "platform/data/Transaction.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <thread>

using namespace Qt::StringLiterals;
using invoice_money::dec;
using platform::Decimal;

namespace {

using finance_test::kMonday;
using finance_test::kSaturday;

// The day the fixture's stored balances start from.
const QDate kAnchor { 2024, 3, 3 };

class DayBalancesStale : public invoice_money::InvoiceMoneyTest {
public:
    DayBalancesStale()
    {
        // The company's row: its lock is what keeps a listing and a settlement apart.
        const qint64 owner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Dona"_s } });
        EXPECT_EQ(db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner } }), kCompany);
        m_fixture = finance_test::writeCashFlowFixture(db(), kCompany, kOtherCompany);
    }

    void listWeek(const QDate& monday) { (void)finance::CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(db(), stamp(), kCompany, monday, monday.addDays(5)); }

    // The stored balances by day.
    std::map<QDate, Decimal> stored()
    {
        std::map<QDate, Decimal> days;
        platform::Query q = db().select(u"SELECT DATA_SALDO, VALOR_SALDO FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_EMPRESA = ?"_s, { kCompany });
        while (q.next())
            days.emplace(q.dateAt(0), q.decimalAt(1).rounded(2));
        return days;
    }

    // What a listing of every day from the anchor to `last` stores, on a database that keeps no
    // computed balance after the anchor; nothing of it stays.
    std::map<QDate, Decimal> freshlyListed(const QDate& last)
    {
        platform::Transaction transaction(db());
        db().execute(u"DELETE FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_EMPRESA = ? AND DATA_SALDO > ? AND LANCAMENTO_MANUAL = ?"_s,
            { kCompany, kAnchor, false });
        (void)finance::CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(db(), stamp(), kCompany, kAnchor.addDays(1), last);
        return stored();
    }

    // Every stored day agrees with a fresh listing, and the period starting on `monday` opens on
    // the balance that listing hands on.
    void expectBalancesFollow(const QDate& monday)
    {
        const std::map<QDate, Decimal> fresh = freshlyListed(monday.addDays(-1));
        for (const auto& [day, amount] : stored()) {
            SCOPED_TRACE(day.toString(u"dd/MM"_s).toStdString());
            if (day < monday) {
                EXPECT_EQ(amount, fresh.at(day));
            }
        }
        const std::vector<finance::MovementRow> rows
            = finance::CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(db(), stamp(), kCompany, monday, monday.addDays(5));
        ASSERT_FALSE(rows.empty());
        ASSERT_EQ(rows.front().kind, finance::MovementRowKind::Opening);
        EXPECT_EQ(rows.front().balance, fresh.at(monday.addDays(-1)));
    }

    finance::SettlementResult settle(qint64 title, const QDate& day, const char* amount, platform::Database* on = nullptr)
    {
        finance::SettlementEntry entry;
        entry.Data_Baixa = day;
        entry.Valor_Baixa = dec(amount);
        return finance::LANCAR_BAIXA(on ? *on : db(), stamp(), kCompany, title, entry);
    }

    finance_test::CashFlowFixture m_fixture;
};

const QDate kSecondMonday = kMonday.addDays(7);
const QDate kThirdMonday = kMonday.addDays(14);

TEST_F(DayBalancesStale, EveryWriteThatMovesTheBalancesLeavesTheNextPeriodOnAFreshListingsBalance)
{
    struct Case {
        const char* what;
        std::function<void(DayBalancesStale&)> before; // written before the weeks are listed
        std::function<void(DayBalancesStale&)> change;
    };
    const Case cases[] = {
        { "back-dated settlement", {},
            [](DayBalancesStale& t) { ASSERT_TRUE(t.settle(t.m_fixture.p2, QDate(2024, 3, 5), "30").written()); } },
        { "settled title deleted",
            [](DayBalancesStale& t) { ASSERT_TRUE(t.settle(t.m_fixture.p2, QDate(2024, 3, 8), "80").written()); },
            [](DayBalancesStale& t) { ASSERT_TRUE(finance::EXCLUIR_TITULOS_MANUALMENTE(t.db(), t.author(), t.m_fixture.p2)); } },
        { "invoice with settled titles cancelled",
            [](DayBalancesStale& t) {
                const qint64 customer = t.customer();
                const qint64 invoice = t.invoice(123, { { u"ID_ENTIDADE_CLIENTE"_s, customer } });
                finance::TitleRow base;
                base.receber = true;
                base.idEntidade = customer;
                base.idMoeda = 1;
                const std::vector<qint64> titles = finance::regenerateDocumentTitles(t.db(), t.author(),
                    { finance::TitleDocumentKind::NotaFiscalSaida, invoice }, base, u"123"_s,
                    { { 1, dec("70"), QDate(2024, 3, 8) }, { 2, dec("45.5"), QDate(2024, 4, 8) } });
                ASSERT_TRUE(t.settle(titles[0], QDate(2024, 3, 7), "70").written());
                ASSERT_TRUE(t.settle(titles[1], QDate(2024, 3, 12), "20.25").written());
            },
            [](DayBalancesStale& t) {
                const qint64 invoice = t.db().scalar(u"SELECT MAX(ID_NOTA_FISCAL_SAIDA) FROM NOTA_FISCAL_SAIDA"_s).toLongLong();
                invoicing::CANCELAR_NOTA_FISCAL(t.db(), t.author(), invoice, u"Pedido digitado em dobro"_s);
            } },
        { "manual balance changed",  {},
            [](DayBalancesStale& t) {
                (void)finance::SALVAR_SALDOS(t.db(), t.stamp(), kCompany, t.m_fixture.manual, { QDate(2024, 3, 6), dec("2500") },
                                             finance::CARREGA_SALDO_EDITANDO(t.db(), kCompany, t.m_fixture.manual)->loaded);
            } },
        { "manual balance moved to a later day", {},
            [](DayBalancesStale& t) {
                (void)finance::SALVAR_SALDOS(t.db(), t.stamp(), kCompany, t.m_fixture.manual, { QDate(2024, 3, 13), dec("1800") },
                                             finance::CARREGA_SALDO_EDITANDO(t.db(), kCompany, t.m_fixture.manual)->loaded);
            } },
        { "manual balance typed for a computed day", {},
            [](DayBalancesStale& t) {
                (void)finance::SALVAR_SALDOS(t.db(), t.stamp(), kCompany, 0, { QDate(2024, 3, 5), dec("1234.56") });
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on the fixture as written: all it did is rolled back.
        platform::Transaction undo(db());
        if (c.before)
            c.before(*this);
        listWeek(kMonday);
        listWeek(kSecondMonday);
        const std::map<QDate, Decimal> listed = stored();
        c.change(*this);
        if (HasFatalFailure())
            return;
        expectBalancesFollow(kThirdMonday);
        EXPECT_NE(freshlyListed(kThirdMonday.addDays(-1)), listed) << "the change moved no balance";
    }
}

// A listing that stores its period while a back-dated settlement is written: the settlement
// waits for the listing and then drops what it stored, so no day keeps the old balance. On
// SQLite a write transaction keeps every other writer out already.
TEST_F(DayBalancesStale, AListingHeldOpenWhileABackDatedSettlementCommitsStoresNoStaleDay)
{
    if (db().engine() != platform::Engine::Postgres)
        GTEST_SKIP() << "one writer at a time on SQLite";
    listWeek(kMonday);

    std::atomic<bool> finished = false;
    std::string failure;
    {
        // The listing of the next week, in a transaction held open: it stores 10/03 to 16/03
        // from 09/03 as it stood.
        platform::Transaction listing(db());
        listWeek(kSecondMonday);

        std::thread other([&] {
            try {
                std::unique_ptr<platform::Database> connection = database().openAnother();
                if (!settle(m_fixture.p2, QDate(2024, 3, 5), "30", connection.get()).written())
                    failure = "settlement refused";
            } catch (const std::exception& error) {
                failure = error.what();
            }
            finished = true;
        });
        // Until the settlement waits for a lock the listing holds, or is done without waiting.
        // The server's activity is read afresh each time: a transaction otherwise keeps its first look.
        // The 5 s only end a look that never sees the wait: the listing holds its lock until it
        // commits, so a busy machine reaching the lock late changes nothing the test checks.
        const auto waiting = [this] {
            (void)db().scalar(u"SELECT pg_stat_clear_snapshot()"_s);
            return db().scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                               "AND wait_event_type = 'Lock'"_s).toInt() > 0;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!finished && std::chrono::steady_clock::now() < deadline && !waiting())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(finished) << "the settlement did not wait for the listing";
        listing.commit();
        other.join();
    }
    EXPECT_EQ(failure, "");
    expectBalancesFollow(kThirdMonday);
}

} // namespace
