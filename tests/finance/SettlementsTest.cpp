/*
 * Runs the settlement routines against a real database and compares both their results and the
 * rows they leave. A typical test inserts a title, settles it through the fixture, changes
 * something and then checks the refusal, the row count and the stored totals. Corrections need the
 * record as it was loaded, so a test opens the settlement first and hands that record back. Most
 * amounts derive from the default title's final value of 1196.91. Other tests inject a failing
 * write, let two connections compete for one title, or check which accounts are proposed.
 */
#include "FaultInjection.h"
#include "FullSchema.h"
#include "SettlementTestData.h"

#include "finance/Settlements.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

// Settlements on a throwaway database of either engine: the paid amount and the balance follow
// from the stored title and its live settlements, refusals write nothing, and a failure half
// way leaves the settlement and its title as they were.
namespace {

// What the title list shows of the title: its value and live balance as stored.
finance::TitleShown shownOf(platform::Database& db, qint64 id)
{
    // The lookup is fixed to company 1. When it loads nothing, a default TitleShown is returned,
    // so the refusal tests can still make the call and see the routine's own answer.
    const auto title = finance::loadTitleSettlementState(db, 1, id);
    return title ? finance::TitleShown {title->Valor, title->Valor_Saldo} : finance::TitleShown {};
}


using namespace Qt::StringLiterals;
using namespace settlement_test;
using finance::SettlementEntry;
using finance::SettlementRefusal;

// The user name here is what the tests expect in USUARIO_CADASTRO of a settlement the routines
// write.
const common::AuditStamp kStamp { QDate(2024, 3, 6), QTime(10, 30), u"caixa"_s };
const QDate kDay(2024, 3, 6);

// An entry with just a value and a date; the other boxes keep their defaults. The value is not
// checked, so tests can also build amounts that must be refused, such as "-0.01".
SettlementEntry amount(const char* value)
{
    SettlementEntry entry;
    entry.Valor_Baixa = dec(value);
    entry.Data_Baixa = kDay;
    return entry;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own TestDatabase and
// rows from one test never reach another.
class SettlementsTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    // What a correction opened on the settlement loads of it.
    common::LoadedRecord opened(qint64 row)
    {
        // Call this before the change under test: a settlement flagged as deleted or cancelled no
        // longer loads. On a miss the test is marked failed and an empty record is returned, which
        // avoids dereferencing an empty optional.
        const auto record = finance::CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(db(), 1, row);
        EXPECT_TRUE(record.has_value());
        return record ? record->loaded : common::LoadedRecord();
    }

    qint64 settle(qint64 title, const char* value)
    {
        // EXPECT is used because GoogleTest's ASSERT macros work only in functions returning void.
        // A refused settlement therefore marks the failure with its text, and the test runs on.
        const auto result = finance::LANCAR_BAIXA(db(), kStamp, 1, title, amount(value));
        EXPECT_TRUE(result.written()) << finance::settlementRefusalText(result.refusal).toStdString();
        return result.ID_C_PAGAR_RECEBER_MOV;
    }

    qint64 rowCount(qint64 title)
    {
        // Counts the title's rows whatever their flags, so it shows whether a refused or failed
        // call left a row behind.
        return db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ?"_s, { title }).toLongLong();
    }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
};

// Follows one title through partial settlements, an exact finish and corrections, with the limit
// tested to the cent.
TEST_F(SettlementsTest, PartialSettlementsStopAtTheFinalValueAndCorrectionsToo)
{
    const qint64 title = insertTitle(db());
    const qint64 first = settle(title, "600.00");
    EXPECT_EQ(storedTotals(db(), title), u"600.00/596.91"_s);

    // The balance is 1196.91 − 600.00 = 596.91, so 596.92 is the smallest amount that must be
    // refused. The exact balance is accepted further down.
    const auto above = finance::LANCAR_BAIXA(db(), kStamp, 1, title, amount("596.92"));
    EXPECT_EQ(above.refusal, SettlementRefusal::AboveBalance);
    EXPECT_EQ(finance::settlementRefusalText(above.refusal), u"Valor Acima do Saldo a Baixar. Corrija os valores do Título."_s);
    EXPECT_EQ(rowCount(title), 1);
    EXPECT_EQ(storedTotals(db(), title), u"600.00/596.91"_s);

    const auto exact = finance::LANCAR_BAIXA(db(), kStamp, 1, title, amount("596.91"));
    ASSERT_TRUE(exact.written());
    EXPECT_EQ(exact.Valor_Pago, dec("1196.91"));
    EXPECT_EQ(exact.Valor_Saldo, dec("0"));
    EXPECT_EQ(storedTotals(db(), title), u"1196.91/0.00"_s);

    // A correction is measured against the other settlements: 700.00 + 596.91 = 1296.91 exceeds
    // 1196.91, although 700.00 alone would fit.
    const auto corrected = finance::CORRIGE_BAIXA(db(), kStamp, 1, first, amount("700.00"), opened(first));
    EXPECT_EQ(corrected.refusal, SettlementRefusal::AboveBalance);
    EXPECT_EQ(finance::CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(db(), 1, first)->entry.Valor_Baixa, dec("600.00"));
    // With nothing left to pay, even one cent gets FullySettled and not AboveBalance.
    EXPECT_EQ(finance::LANCAR_BAIXA(db(), kStamp, 1, title, amount("0.01")).refusal, SettlementRefusal::FullySettled);

    // Lowering a settlement opens the balance again.
    ASSERT_TRUE(finance::CORRIGE_BAIXA(db(), kStamp, 1, first, amount("500.00"), opened(first)).written());
    // 500.00 + 596.91 = 1096.91 is paid, which leaves 100.00 of 1196.91.
    EXPECT_EQ(storedTotals(db(), title), u"1096.91/100.00"_s);
}

TEST_F(SettlementsTest, WholeBalanceAddsOneRowForTheStoredRemainder)
{
    const qint64 title = insertTitle(db());
    settle(title, "600.00");
    // No amount is passed: the routine takes the remainder itself, and is also given the value and
    // balance the user saw on the list.
    const auto result = finance::BAIXAR_TITULO_TOTAL(db(), kStamp, 1, title, QDate(2024, 3, 8), shownOf(db(), title));
    ASSERT_TRUE(result.written());
    const auto row = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s, { result.ID_C_PAGAR_RECEBER_MOV });
    ASSERT_TRUE(row);
    EXPECT_EQ(row->decimal(u"Valor_Baixa"_s), dec("596.91"));
    EXPECT_EQ(row->date(u"Data_Baixa"_s), QDate(2024, 3, 8));
    // This route asks for no bank, account or payment mode, so the keys are stored as 0 while the
    // payment mode is null.
    EXPECT_EQ(row->int64(u"ID_BANCO"_s), 0);
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil"_s), 0);
    EXPECT_TRUE(row->isNull(u"MODO_PAGAMENTO"_s));
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"caixa"_s);
    EXPECT_EQ(storedTotals(db(), title), u"1196.91/0.00"_s);
    EXPECT_EQ(rowCount(title), 2);

    // The check made beforehand and the routine itself must give the same answer for a settled
    // title, and the second attempt must add no row.
    EXPECT_EQ(finance::newSettlementRefusal(finance::loadTitleSettlementState(db(), 1, title)), SettlementRefusal::FullySettled);
    EXPECT_EQ(finance::BAIXAR_TITULO_TOTAL(db(), kStamp, 1, title, kDay, shownOf(db(), title)).refusal, SettlementRefusal::FullySettled);
    EXPECT_EQ(rowCount(title), 2);
}

// A thousand dimes are ten reais to the cent on both engines.
TEST_F(SettlementsTest, TotalsAreExactOverManySettlements)
{
    // Binary floating point cannot hold 0.10 exactly, so a sum of many such values would show any
    // drift.
    const qint64 title = insertTitle(db());
    std::vector<QVariantList> rows(1000, QVariantList { title, QVariant::fromValue(dec("0.10")), kDay });
    db().insertRows(u"C_PAGAR_RECEBER_MOV"_s, { u"ID_C_PAGAR_RECEBER"_s, u"Valor_Baixa"_s, u"Data_Baixa"_s }, rows);
    // The thousand rows were inserted without touching the title. This settlement makes the
    // routine total all of them: 1000 × 0.10 + 0.01 = 100.01, leaving 1096.90.
    settle(title, "0.01");
    EXPECT_EQ(storedTotals(db(), title), u"100.01/1096.90"_s);
    EXPECT_EQ(finance::totalPaid(db(), title), dec("100.01"));
}

// Rows flagged outside the program are neither counted nor listed.
TEST_F(SettlementsTest, FlaggedSettlementsAreNotCounted)
{
    const struct {
        const char* flag;
        SettlementRefusal correction; // of a correction opened before the row was flagged
    } cases[] = { { "EXCLUIDO", SettlementRefusal::SettlementDeletedElsewhere },
                  { "CANCELADA", SettlementRefusal::SettlementCancelledElsewhere } };
    for (const auto& [flag, correction] : cases) {
        SCOPED_TRACE(flag);
        const qint64 title = insertTitle(db());
        const qint64 row = settle(title, "600.00");
        // Loaded while the settlement is still live, as by a user who opened it before another
        // program set the flag.
        const common::LoadedRecord before = opened(row);
        db().execute(u"UPDATE C_PAGAR_RECEBER_MOV SET %1 = ? WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s.arg(QLatin1String(flag)), { true, row });

        // The flag was set by a direct update, so the expected 0 paid can only come from counting
        // the live settlements again.
        const auto state = finance::loadTitleSettlementState(db(), 1, title);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->Valor_Pago, dec("0"));
        EXPECT_EQ(state->Valor_Saldo, dec("1196.91"));
        EXPECT_TRUE(finance::CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO(db(), 1, title).empty());
        EXPECT_FALSE(finance::CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(db(), 1, row));
        EXPECT_EQ(finance::CORRIGE_BAIXA(db(), kStamp, 1, row, amount("1.00"), before).refusal, correction);

        // The recalculation brings the title's own columns into line. The full 1196.91 can then be
        // settled again, which shows that the flagged 600.00 no longer takes up balance.
        ASSERT_TRUE(finance::CALCULA_TOTAL_PAGO(db(), 1, title).written());
        EXPECT_EQ(storedTotals(db(), title), u"0.00/1196.91"_s);
        settle(title, "1196.91");
        EXPECT_EQ(storedTotals(db(), title), u"1196.91/0.00"_s);
    }
}

// Each case must give its own refusal, and the checks after the loop prove that none of them left
// a row.
TEST_F(SettlementsTest, RefusalsWriteNothing)
{
    const qint64 live = insertTitle(db());
    const qint64 cancelled = insertTitle(db(), { .cancelled = true });
    const qint64 deleted = insertTitle(db(), { .excluded = true });
    // The calls below are made for company 1, so this title must look as if it did not exist.
    const qint64 otherCompany = insertTitle(db(), { .company = 2 });
    struct Case {
        const char* name;
        qint64 title;
        const char* amount;
        SettlementRefusal expected;
    };
    const Case cases[] = {
        { "cancelled", cancelled, "1.00", SettlementRefusal::CancelledOrDeleted },
        { "deleted", deleted, "1.00", SettlementRefusal::CancelledOrDeleted },
        { "other company", otherCompany, "1.00", SettlementRefusal::TitleNotFound },
        { "missing", 999999, "1.00", SettlementRefusal::TitleNotFound },
        { "negative", live, "-0.01", SettlementRefusal::NegativeAmount },
        { "one cent above", live, "1196.92", SettlementRefusal::AboveBalance },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(finance::LANCAR_BAIXA(db(), kStamp, 1, c.title, amount(c.amount)).refusal, c.expected);
        // BAIXAR_TITULO_TOTAL takes no amount, so the two cases about a wrong amount do not apply
        // to it.
        if (c.expected != SettlementRefusal::NegativeAmount && c.expected != SettlementRefusal::AboveBalance) {
            EXPECT_EQ(finance::BAIXAR_TITULO_TOTAL(db(), kStamp, 1, c.title, kDay, shownOf(db(), c.title)).refusal, c.expected);
        }
    }
    // Counts over the whole table, so it must stay ahead of the settlement inserted for the other
    // company below.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV"_s).toLongLong(), 0);
    EXPECT_EQ(storedTotals(db(), otherCompany), u"0.00/1196.91"_s);
    EXPECT_EQ(finance::CALCULA_TOTAL_PAGO(db(), 1, otherCompany).refusal, SettlementRefusal::TitleNotFound);

    // A settlement of another company's title is out of reach.
    const qint64 foreign = insertSettlement(db(), otherCompany, "10.00", kDay);
    EXPECT_FALSE(finance::CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(db(), 1, foreign));
    EXPECT_TRUE(finance::CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO(db(), 1, otherCompany).empty());
    EXPECT_EQ(finance::CORRIGE_BAIXA(db(), kStamp, 1, foreign, amount("1.00"), {}).refusal, SettlementRefusal::SettlementNotFound);
}

// A cancelled or deleted title takes no settlement change, as no other write of it does.
TEST_F(SettlementsTest, ACancelledOrDeletedTitleKeepsItsSettlementsAsTheyAre)
{
    // A correction reports which of the two flags was set since the record was opened, while a new
    // settlement on such a title gets the single CancelledOrDeleted.
    const struct {
        const char* column;
        SettlementRefusal refusal;
    } cases[] = { { "CANCELADA", SettlementRefusal::TitleCancelledElsewhere }, { "EXCLUIDO", SettlementRefusal::TitleDeletedElsewhere } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const qint64 title = insertTitle(db());
        const qint64 row = settle(title, "100.00");
        const common::LoadedRecord before = opened(row);
        // The title is flagged after its settlement was made and opened, so only a check of the
        // title at the time of writing can catch it.
        db().execute(u"UPDATE C_PAGAR_RECEBER SET %1 = ? WHERE ID_C_PAGAR_RECEBER = ?"_s.arg(QString::fromLatin1(c.column)), { true, title });
        EXPECT_EQ(finance::CORRIGE_BAIXA(db(), kStamp, 1, row, amount("90.00"), before).refusal, c.refusal);
        EXPECT_EQ(storedTotals(db(), title), u"100.00/1096.91"_s);
    }
}

// Fills the boxes with distinct values, reads them back through both the edit form's loader and
// the list, then clears them with an empty entry.
TEST_F(SettlementsTest, ACorrectionRoundTripsEveryBox)
{
    const qint64 title = insertTitle(db());
    const qint64 bank = db().insert(u"BANCOS"_s, u"ID_BANCO"_s, { { u"COD"_s, u"341"_s }, { u"BANCO"_s, u"ITAU"_s } });
    const qint64 account = db().insert(u"BANCOS_CONTAS"_s, u"ID_BANCO_CONTA"_s,
                                       { { u"ID_BANCO"_s, bank }, { u"Agencia"_s, u"0123"_s }, { u"Agencia_Digito"_s, u"4"_s },
                                         { u"Conta"_s, u"55555"_s }, { u"Conta_Digito"_s, u"6"_s } });
    SettlementEntry entry = amount("12.34");
    entry.ID_BANCO = bank;
    entry.ID_BANCO_CONTA = account;
    // The trailing blanks are deliberate: the text must come back exactly as stored, not trimmed.
    entry.MODO_PAGAMENTO = u"Outros    "_s;
    // Quotes and SQL punctuation must be stored as plain text. The title is still read later in
    // this test, so its table has to survive as well.
    entry.OBS = u"D'Ávila'; DROP TABLE C_PAGAR_RECEBER; --"_s;
    entry.ID_Conta_Contabil = 7;
    entry.ID_Conta_Contabil_Debito = 8;
    const qint64 row = finance::LANCAR_BAIXA(db(), kStamp, 1, title, entry).ID_C_PAGAR_RECEBER_MOV;
    // The routines' amount helper always sets a date, so the null date is written directly. The
    // list must show such a row too, hence the two rows expected below.
    const qint64 undated = settle(title, "1.00");
    db().execute(u"UPDATE C_PAGAR_RECEBER_MOV SET Data_Baixa = NULL WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s, { undated });

    const auto record = finance::CARREGA_MOVIMENTO_FINANCEIRO_EDITANDO(db(), 1, row);
    ASSERT_TRUE(record);
    const SettlementEntry* loaded = &record->entry;
    EXPECT_EQ(loaded->Valor_Baixa, dec("12.34"));
    EXPECT_EQ(loaded->Data_Baixa, kDay);
    EXPECT_EQ(loaded->ID_BANCO, bank);
    EXPECT_EQ(loaded->ID_BANCO_CONTA, account);
    EXPECT_EQ(loaded->MODO_PAGAMENTO, entry.MODO_PAGAMENTO);
    EXPECT_EQ(loaded->OBS, entry.OBS);
    EXPECT_EQ(loaded->ID_Conta_Contabil, 7);
    EXPECT_EQ(loaded->ID_Conta_Contabil_Debito, 8);

    const auto rows = finance::CARREGA_LISTVIEW_MOVIMENTO_FINANCEIRO(db(), 1, title);
    ASSERT_EQ(rows.size(), 2u);
    // Finds the row by its key, so the test does not depend on where the undated settlement is
    // sorted.
    const auto& dated = rows[0].ID_C_PAGAR_RECEBER_MOV == row ? rows[0] : rows[1];
    EXPECT_EQ(dated.banco, u"ITAU"_s);
    // The list joins branch, account and their check digits into one text.
    EXPECT_EQ(dated.contaCorrente, u"0123-4 55555-6"_s);
    EXPECT_EQ(dated.Valor_Baixa, dec("12.34"));

    // Empty boxes store nulls and zeros.
    ASSERT_TRUE(finance::CORRIGE_BAIXA(db(), kStamp, 1, row, SettlementEntry {}, record->loaded).written());
    // The correction turned 12.34 into 0 and the row stays. Only the other settlement's 1.00 still
    // counts, so the balance is 1196.91 − 1.00 = 1195.91.
    const auto cleared = db().selectOne(u"SELECT * FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER_MOV = ?"_s, { row });
    EXPECT_TRUE(cleared->isNull(u"Data_Baixa"_s));
    EXPECT_TRUE(cleared->isNull(u"MODO_PAGAMENTO"_s));
    EXPECT_TRUE(cleared->isNull(u"OBS"_s));
    EXPECT_EQ(cleared->decimal(u"Valor_Baixa"_s), dec("0"));
    EXPECT_EQ(storedTotals(db(), title), u"1.00/1195.91"_s);
}

// The title's totals fail after the settlement row is written: both stay as they were.
TEST_F(SettlementsTest, AFailureAfterTheSettlementRowLeavesNothing)
{
    const qint64 title = insertTitle(db());
    const qint64 row = settle(title, "600.00");
    // Set up after the first settlement, which itself has to update the title. From here on, reads
    // still work but an update of the title fails.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"UPDATE"_s);

    EXPECT_THROW((void)finance::LANCAR_BAIXA(db(), kStamp, 1, title, amount("10.00")), platform::DatabaseError);
    EXPECT_THROW((void)finance::BAIXAR_TITULO_TOTAL(db(), kStamp, 1, title, kDay, shownOf(db(), title)), platform::DatabaseError);
    EXPECT_THROW((void)finance::CORRIGE_BAIXA(db(), kStamp, 1, row, amount("10.00"), opened(row)), platform::DatabaseError);

    // The three failed calls must leave one row, still worth 600.00, so both the new rows and the
    // changed amount were rolled back.
    EXPECT_EQ(rowCount(title), 1);
    EXPECT_EQ(finance::totalPaid(db(), title), dec("600.00"));
    EXPECT_EQ(storedTotals(db(), title), u"600.00/596.91"_s);
}

// Two workstations each settle 400,00 of a 596,91 balance: the second one waits for the
// first one's title row, then sees its settlement and is refused.
TEST_F(SettlementsTest, TwoWorkstationsCannotOverpayATitle)
{
    const qint64 title = insertTitle(db());
    settle(title, "600.00");

    // This outer transaction keeps the first settlement uncommitted, and so its hold on the title
    // row, until commit is called below.
    platform::Transaction first(db());
    ASSERT_TRUE(finance::LANCAR_BAIXA(db(), kStamp, 1, title, amount("400.00")).written());

    // None stands for no refusal, so the final comparison also fails if the second settlement goes
    // through or never finishes.
    SettlementRefusal second = SettlementRefusal::None;
    QString failure;
    // The second workstation needs its own connection to compete for the row. An exception leaving
    // a thread ends the program, so a database error is carried out as text and checked after the
    // join.
    std::thread other([&] {
        try {
            auto connection = m_database.openAnother();
            second = finance::LANCAR_BAIXA(*connection, kStamp, 1, title, amount("400.00")).refusal;
        } catch (const platform::DatabaseError& error) {
            failure = error.userText();
        }
    });
    // EXPECT keeps the test running on a timeout. An early return would destroy a thread that was
    // not joined, which ends the program.
    EXPECT_TRUE(m_database.waitForLockWaiter()) << "the second workstation never reached the title row";
    // The commit must come before the join: the other thread waits for this transaction, so
    // joining first would block both.
    first.commit();
    other.join();

    EXPECT_EQ(failure, QString());
    // After the first commit 196.91 is left, less than the 400.00 asked for. Had the second one
    // relied on the old balance of 596.91, the two would have paid 1400.00 in total.
    EXPECT_EQ(second, SettlementRefusal::AboveBalance);
    EXPECT_EQ(rowCount(title), 2);
    EXPECT_EQ(storedTotals(db(), title), u"1000.00/196.91"_s);
}

// Checks the pair of accounts proposed for a title, with the credit account first and the debit
// account second.
TEST_F(SettlementsTest, AccountsAreProposedFromThePartnersMapByKind)
{
    const qint64 partner = 42;
    const auto a = mapEveryKind(db(), 1, partner);
    mapEveryKind(db(), 2, partner + 1); // another company's map is never read
    finance::TitleSettlementState payable;
    payable.ID_ENTIDADE = partner;
    payable.C_PAGAR = true;
    finance::TitleSettlementState receivable = payable;
    receivable.C_PAGAR = false;
    receivable.C_RECEBER = true;
    // Neither payable nor receivable, so there is no side to choose accounts from and no pair is
    // expected.
    finance::TitleSettlementState neither = payable;
    neither.C_PAGAR = false;
    using Accounts = std::pair<qint64, qint64>;
    struct Case {
        const char* name;
        const finance::TitleSettlementState& title;
        finance::MovementKind kind;
        std::optional<Accounts> expected;
    };
    // Title movements use the supplier's or customer's settlement kinds, 2 and 3 or 6 and 7; the
    // provision kinds 0, 1, 4 and 5 must not be picked. Discount and surcharge depend on the
    // movement alone.
    const Case cases[] = {
        { "payable", payable, finance::MovementKind::Titulo, Accounts { a[2], a[3] } },
        { "receivable", receivable, finance::MovementKind::Titulo, Accounts { a[6], a[7] } },
        { "neither", neither, finance::MovementKind::Titulo, std::nullopt },
        { "discount", receivable, finance::MovementKind::Desconto, Accounts { a[8], a[9] } },
        { "surcharge", payable, finance::MovementKind::Acrescimo, Accounts { a[10], a[11] } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(finance::proposedSettlementAccounts(db(), 1, c.title, c.kind), c.expected);
    }
    // Company 2 has a map only for partner 43, so partner 42 gets zeros there. That differs from
    // no pair: the side is known, but no account is mapped.
    EXPECT_EQ(finance::proposedSettlementAccounts(db(), 2, payable, finance::MovementKind::Titulo), (Accounts { 0, 0 }));
}

} // namespace
