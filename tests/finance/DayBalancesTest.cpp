// Stored day balances: the period listing's rule, manual balances, concurrency, on both engines.
#include "CashFlowFixture.h"
#include "TestDatabase.h"
#include "FullSchema.h"
#include "FaultInjection.h"

#include "DecimalText.h"
#include "finance/DayBalances.h"
#include "finance/RealisedMovements.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <thread>

using namespace Qt::StringLiterals;
using finance::MovementRowKind;
using platform::Decimal;

namespace {

using finance_test::kCompany;
using finance_test::kMonday;
using finance_test::kOther;
using finance_test::kSaturday;

using testing_support::dec;

class DayBalancesTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    std::vector<finance::MovementRow> listWeek(platform::Database& on)
    {
        return finance::CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(on, m_stamp, kCompany, kMonday, kSaturday);
    }
    std::vector<finance::MovementRow> listWeek() { return listWeek(db()); }

    // The company's stored balances by day, as "dd/mm amount M?".
    QStringList stored(qint64 company = kCompany) { return finance_test::storedBalances(db(), company); }
    int rowCount() { return db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV_SALDOS"_s).toInt(); }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
    common::AuditStamp m_stamp { QDate(2024, 3, 6), QTime(10, 30), u"demo"_s };
};

TEST_F(DayBalancesTest, PeriodListingRunsFromTheStoredBalanceAndStoresEveryDay)
{
    finance_test::writeCashFlowFixture(db(), kCompany, kOther);
    const std::vector<finance::MovementRow> rows = listWeek();

    // Opening, 04/03 receipt and payment, 05/03 quiet, 06/03 payment, 07/03 receipt, 08 and 09 quiet.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0].kind, MovementRowKind::Opening);
    EXPECT_EQ(rows[0].day, QDate(2024, 3, 3));
    EXPECT_FALSE(rows[0].manualOpening);
    EXPECT_EQ(rows[0].balance, dec("1000"));
    EXPECT_EQ(rows[1].received, dec("500"));
    EXPECT_EQ(rows[1].balance, dec("1500"));
    EXPECT_EQ(rows[2].paid, dec("200"));
    EXPECT_EQ(rows[2].balance, dec("1300"));
    EXPECT_EQ(rows[3].kind, MovementRowKind::QuietDay);
    EXPECT_EQ(rows[3].balance, dec("1300"));
    // The rows of a day with a manual balance keep the computed balance.
    EXPECT_EQ(rows[4].day, QDate(2024, 3, 6));
    EXPECT_EQ(rows[4].balance, dec("1200"));
    EXPECT_EQ(rows[5].received, dec("50"));
    EXPECT_EQ(rows[5].balance, dec("2050"));
    EXPECT_EQ(rows[7].kind, MovementRowKind::QuietDay);
    EXPECT_EQ(rows[7].balance, dec("2050"));

    EXPECT_EQ(stored(), (QStringList { u"03/03 1000.00"_s, u"04/03 1300.00"_s, u"05/03 1300.00"_s, u"06/03 2000.00 M"_s,
                            u"07/03 2050.00"_s, u"08/03 2050.00"_s, u"09/03 2050.00"_s }));
    EXPECT_TRUE(stored(kOther).isEmpty());

    const auto created = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE DATA_SALDO = ?"_s, { kMonday });
    ASSERT_TRUE(created);
    EXPECT_EQ(created->date(u"DATA_CADASTRO"_s), QDate(2024, 3, 6));
    EXPECT_EQ(created->text(u"USUARIO_CADASTRO"_s), u"demo"_s);
    EXPECT_TRUE(created->isNull(u"DATA_ULT_ALT"_s));

    // Listing again changes nothing and adds no row.
    const int before = rowCount();
    listWeek();
    EXPECT_EQ(rowCount(), before);
    EXPECT_EQ(stored().size(), 7);
}

TEST_F(DayBalancesTest, ManualBalanceTakesOverAComputedDayAndTheNextListingGoesOnFromIt)
{
    finance_test::writeCashFlowFixture(db(), kCompany, kOther);
    listWeek();
    const qint64 computed = db().scalar(u"SELECT ID_MOV_SALDOS FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE DATA_SALDO = ?"_s,
                                  { QDate(2024, 3, 5) })
                                .toLongLong();

    const common::AuditStamp later { QDate(2024, 3, 7), QTime(9, 15), u"ana"_s };
    const qint64 saved = finance::SALVAR_SALDOS(db(), later, kCompany, 0, { QDate(2024, 3, 5), dec("1500") });
    EXPECT_EQ(saved, computed);
    const auto row = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_MOV_SALDOS = ?"_s, { saved });
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->flag(u"LANCAMENTO_MANUAL"_s));
    EXPECT_EQ(row->decimal(u"VALOR_SALDO"_s), dec("1500"));
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), QDate(2024, 3, 6));
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"demo"_s);
    EXPECT_EQ(row->date(u"DATA_ULT_ALT"_s), QDate(2024, 3, 7));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"ana"_s);

    listWeek();
    EXPECT_EQ(stored(), (QStringList { u"03/03 1000.00"_s, u"04/03 1300.00"_s, u"05/03 1500.00 M"_s, u"06/03 2000.00 M"_s,
                            u"07/03 2050.00"_s, u"08/03 2050.00"_s, u"09/03 2050.00"_s }));

    const std::vector<finance::DayBalance> manual = finance::CARREGA_LISTVIEW_SALDOS(db(), kCompany);
    ASSERT_EQ(manual.size(), 2u);
    EXPECT_EQ(manual[0].DATA_SALDO, QDate(2024, 3, 5));
    EXPECT_EQ(manual[1].DATA_SALDO, QDate(2024, 3, 6));
    EXPECT_TRUE(finance::CARREGA_LISTVIEW_SALDOS(db(), kOther).empty());
}

TEST_F(DayBalancesTest, EditingMovesTheRowToAFreeDayOrHandsTheAmountToTheDaysOwnRow)
{
    const qint64 opened = finance_test::insertStoredBalance(db(), kCompany, QDate(2024, 3, 1), "10.00", true);
    const qint64 taken = finance_test::insertStoredBalance(db(), kCompany, QDate(2024, 3, 2), "20.00", false);
    finance_test::insertStoredBalance(db(), kOther, QDate(2024, 3, 3), "30.00", true);

    // The editor's save, over what it loaded of the row.
    const auto loadedOf = [&](qint64 row) { return finance::CARREGA_SALDO_EDITANDO(db(), kCompany, row)->loaded; };
    // 03/03 is free for this company (the other company's row does not count): the row moves.
    EXPECT_EQ(finance::SALVAR_SALDOS(db(), m_stamp, kCompany, opened, { QDate(2024, 3, 3), dec("11") }, loadedOf(opened)), opened);
    // 02/03 has its own row: that row takes the amount, the opened one stays as it was.
    EXPECT_EQ(finance::SALVAR_SALDOS(db(), m_stamp, kCompany, opened, { QDate(2024, 3, 2), dec("22") }, loadedOf(opened)), taken);
    EXPECT_EQ(stored(), (QStringList { u"02/03 22.00 M"_s, u"03/03 11.00 M"_s }));
    EXPECT_EQ(stored(kOther), (QStringList { u"03/03 30.00 M"_s }));

    // Another company's row is neither loaded nor written.
    const qint64 foreign = db().scalar(u"SELECT ID_MOV_SALDOS FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_EMPRESA = ?"_s, { kOther }).toLongLong();
    EXPECT_FALSE(finance::CARREGA_SALDO_EDITANDO(db(), kCompany, foreign));
    // Even handed what that company's editor would load, the save finds no such row of its company.
    EXPECT_THROW(finance::SALVAR_SALDOS(db(), m_stamp, kCompany, foreign, { QDate(2024, 3, 20), dec("5") },
                                        finance::CARREGA_SALDO_EDITANDO(db(), kOther, foreign)->loaded),
                 common::DocumentRefused);
    EXPECT_EQ(stored(kOther), (QStringList { u"03/03 30.00 M"_s }));
    EXPECT_EQ(stored(), (QStringList { u"02/03 22.00 M"_s, u"03/03 11.00 M"_s }));

    const auto loaded = finance::CARREGA_SALDO_EDITANDO(db(), kCompany, opened);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->DATA_SALDO, QDate(2024, 3, 3));
    EXPECT_EQ(loaded->VALOR_SALDO, dec("11"));
}

TEST(ManualBalanceInput, NeedsADayAndANumber)
{
    struct Case {
        const char* date;
        const char* value;
        const char* expected; // nothing: refused
    };
    const Case cases[] = {
        { "05/03/2024", "1.234,56", "1234.56" },
        { "05/03/2024", "-0,01", "-0.01" },
        { "", "10,00", nullptr },
        { "31/02/2024", "10,00", nullptr },
        { "05/03/2024", "", nullptr },
        { "05/03/2024", "  ", nullptr },
        { "05/03/2024", "abc", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.date << " | " << c.value);
        const auto parsed = finance::parseManualBalance(QString::fromLatin1(c.date), QString::fromLatin1(c.value));
        ASSERT_EQ(parsed.has_value(), c.expected != nullptr);
        if (parsed) {
            EXPECT_EQ(parsed->day, QDate(2024, 3, 5));
            EXPECT_EQ(parsed->amount, dec(c.expected));
        }
    }
}

TEST_F(DayBalancesTest, AnAmountTheColumnCannotHoldIsRefusedAndNothingIsStored)
{
    EXPECT_THROW(finance::SALVAR_SALDOS(db(), m_stamp, kCompany, 0, { QDate(2024, 3, 5), dec("0.001") }), platform::DatabaseError);
    EXPECT_EQ(rowCount(), 0);
}

// The listing stores its days at once, handing on the manual balances it read first; the
// write tells when the stored rows no longer agree (a manual balance typed meanwhile).
TEST_F(DayBalancesTest, DaysStoredAtOnceKeepManualRowsAndTellAManualBalanceTheyDidNotKnow)
{
    finance_test::writeCashFlowFixture(db(), kCompany, kOther);
    const std::vector<finance::ComputedBalance> days { { QDate(2024, 3, 4), dec("1300") }, { QDate(2024, 3, 5), dec("1300.004") },
        { QDate(2024, 3, 6), dec("1750") }, { QDate(2024, 3, 7), dec("2050") } };
    const std::map<QDate, Decimal> manual = finance::manualAmounts(db(), kCompany, QDate(2024, 3, 4), QDate(2024, 3, 7));
    EXPECT_EQ(manual, (std::map<QDate, Decimal> { { QDate(2024, 3, 6), dec("2000") } }));
    EXPECT_TRUE(finance::storeComputedBalances(db(), m_stamp, kCompany, days, manual));
    EXPECT_EQ(stored(), (QStringList { u"03/03 1000.00"_s, u"04/03 1300.00"_s, u"05/03 1300.00"_s, u"06/03 2000.00 M"_s,
                            u"07/03 2050.00"_s }));

    // 05/03 became manual after the read: the write says so.
    (void)finance::SALVAR_SALDOS(db(), m_stamp, kCompany, 0, { QDate(2024, 3, 5), dec("900") });
    EXPECT_FALSE(finance::storeComputedBalances(db(), m_stamp, kCompany, days, manual));
    // A manual amount the read saw but the rows no longer hold.
    std::map<QDate, Decimal> changed = finance::manualAmounts(db(), kCompany, QDate(2024, 3, 4), QDate(2024, 3, 7));
    changed[QDate(2024, 3, 6)] = dec("1999");
    EXPECT_FALSE(finance::storeComputedBalances(db(), m_stamp, kCompany, days, changed));
    EXPECT_EQ(stored(), (QStringList { u"03/03 1000.00"_s, u"04/03 1300.00"_s, u"05/03 900.00 M"_s, u"06/03 2000.00 M"_s,
                            u"07/03 2050.00"_s }));
}

// PostgreSQL hands the period's settlements back in no set order and the listing orders them:
// written with their days scrambled and partly rewritten afterwards (which moves a row on
// PostgreSQL's pages), they are listed whole, in the order of the plain ordered statement.
TEST_F(DayBalancesTest, SettlementsWrittenInAnyOrderAreListedByDayThenKeyWithTheirOwnValues)
{
    finance_test::writeCashFlowFixture(db(), kCompany, kOther);
    std::mt19937 random(20240304);
    const auto pick = [&random](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
    std::vector<qint64> titles;
    for (int i = 0; i < 9; ++i) {
        std::string number;
        for (int letter = 0; letter < 6; ++letter)
            number += static_cast<char>('A' + pick(26));
        titles.push_back(finance_test::insertTitle(db(), kCompany, pick(2) == 0, kMonday.addDays(pick(6)), "90000.00", "1.00",
            i == 8, number.c_str()));
    }
    std::vector<qint64> settlements;
    for (int i = 0; i < 90; ++i) {
        const std::string amount = std::to_string(1 + pick(5000)) + "." + std::to_string(10 + pick(90));
        // From the Sunday before the week to the Sunday after it.
        settlements.push_back(finance_test::insertSettlement(db(), titles[size_t(pick(9))], kMonday.addDays(pick(8) - 1), amount.c_str()));
    }
    for (const qint64 settlement : settlements) {
        if (pick(3) == 0)
            db().execute(u"UPDATE C_PAGAR_RECEBER_MOV SET Valor_Baixa = Valor_Baixa + 1 WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s, { settlement });
        if (pick(9) == 0)
            db().execute(u"UPDATE C_PAGAR_RECEBER_MOV SET EXCLUIDO = ? WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s, { true, settlement });
    }
    // With statistics, as a live database has them, PostgreSQL plans the read as it does at scale: a
    // hash join, in the order of the settlements' pages.
    if (db().engine() == platform::Engine::Postgres)
        db().executeUnprepared(u"ANALYZE"_s);
    // Each settlement as "day key title number amount R|P".
    const auto plain = [this](const QDate& first, const QDate& last) {
        QStringList rows;
        platform::Query q = db().select(u"SELECT M.Data_Baixa, M.ID_C_PAGAR_RECEBER_MOV, T.Titulo, M.Valor_Baixa, T.C_RECEBER "
                                        "FROM C_PAGAR_RECEBER_MOV M JOIN C_PAGAR_RECEBER T ON T.ID_C_PAGAR_RECEBER = M.ID_C_PAGAR_RECEBER "
                                        "WHERE T.ID_EMPRESA = ? AND M.Data_Baixa >= ? AND M.Data_Baixa <= ? AND M.EXCLUIDO = ? "
                                        "AND M.CANCELADA = ? AND T.EXCLUIDO = ? AND T.CANCELADA = ? "
                                        "ORDER BY M.Data_Baixa, M.ID_C_PAGAR_RECEBER_MOV"_s,
            { kCompany, first, last, false, false, false, false });
        while (q.next())
            rows << u"%1 %2 %3 %4 %5"_s.arg(q.dateAt(0).toString(u"dd/MM"_s)).arg(q.int64At(1)).arg(q.textAt(2),
                q.decimalAt(3).rounded(2).toSql(), q.flagAt(4) ? u"R"_s : u"P"_s);
        return rows;
    };
    const auto listed = [](const std::vector<finance::MovementRow>& rows) {
        QStringList texts;
        for (const finance::MovementRow& row : rows) {
            if (row.kind == MovementRowKind::Settlement)
                texts << u"%1 %2 %3 %4 %5"_s.arg(row.Data_Baixa.toString(u"dd/MM"_s)).arg(row.ID_C_PAGAR_RECEBER_MOV).arg(row.Titulo,
                    (row.received ? *row.received : *row.paid).rounded(2).toSql(), row.received ? u"R"_s : u"P"_s);
        }
        return texts;
    };
    const QStringList week = plain(kMonday, kSaturday);
    ASSERT_GT(week.size(), 50);
    EXPECT_EQ(listed(listWeek()), week);

    // A day's listing, and its totals.
    const QDate wednesday = kMonday.addDays(2);
    const std::vector<finance::MovementRow> day = finance::dayMovements(db(), kCompany, wednesday);
    EXPECT_EQ(listed(day), plain(wednesday, wednesday));
    Decimal received;
    Decimal paid;
    for (const finance::MovementRow& row : day) {
        if (row.kind == MovementRowKind::Settlement) {
            received += row.received.value_or(Decimal());
            paid += row.paid.value_or(Decimal());
        }
    }
    ASSERT_EQ(day.back().kind, MovementRowKind::Totals);
    EXPECT_EQ(day.back().received, received);
    EXPECT_EQ(day.back().paid, paid);
}

TEST_F(DayBalancesTest, AFailedDayLeavesNoDayOfThePeriodStored)
{
    finance_test::writeCashFlowFixture(db(), kCompany, kOther);
    // 04/03 and 05/03 are new; 06/03 already holds a row, and its update fails.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER_MOV_SALDOS"_s, u"UPDATE"_s);
    EXPECT_THROW(listWeek(), platform::DatabaseError);
    EXPECT_EQ(stored(), (QStringList { u"03/03 1000.00"_s, u"06/03 2000.00 M"_s }));
}

TEST_F(DayBalancesTest, TwoWorkstationsListingTheSamePeriodAtOnceLeaveOneRowPerDay)
{
    finance_test::writeCashFlowFixture(db(), kCompany, kOther);
    // Each workstation opens its own connection in its own thread.
    const auto list = [this](std::string* failure) {
        try {
            std::unique_ptr<platform::Database> connection = m_database.openAnother();
            (void)listWeek(*connection);
        } catch (const std::exception& error) {
            *failure = error.what();
        }
    };
    for (int round = 0; round < 3; ++round) {
        // Each round starts with the computed days missing, so both workstations insert them.
        db().execute(u"DELETE FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE DATA_SALDO > ? AND LANCAMENTO_MANUAL = ?"_s,
            { QDate(2024, 3, 3), false });
        std::string failures[2];
        std::thread a(list, &failures[0]);
        std::thread b(list, &failures[1]);
        a.join();
        b.join();
        EXPECT_EQ(failures[0], "");
        EXPECT_EQ(failures[1], "");
    }
    EXPECT_EQ(stored(), (QStringList { u"03/03 1000.00"_s, u"04/03 1300.00"_s, u"05/03 1300.00"_s, u"06/03 2000.00 M"_s,
                            u"07/03 2050.00"_s, u"08/03 2050.00"_s, u"09/03 2050.00"_s }));
}

} // namespace
