/*
 * Stores rows in a test database built with the full schema and reads them back, so that the
 * defaults, unique rules, foreign keys and views of the finance area are judged by what the
 * database does with them. Title and Settlement hold the values a test cares about; insertTitle
 * and insertSettlement turn them into rows and return the new id for rows that refer to it.
 * Parents go in first, since a settlement for an unknown title or an account for an unknown bank
 * is refused. DailyCashFlowTest adds one shared set of live, excluded and cancelled rows behind
 * the expected daily sums.
 */
#include "FullSchema.h"
#include "TestDatabase.h"

#include "DecimalText.h"
#include "finance/schema/FinanceSchema.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SchemaMigrator.h"
#include "platform/text/Decimal.h"
#include "schema/SchemaCatalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace platform {
// Failure messages show amounts as text.
void PrintTo(const Decimal& value, std::ostream* out)
{
    *out << value.toSql().toStdString();
}
} // namespace platform

using platform::Database;
using platform::DatabaseError;
using platform::Decimal;

namespace {

// Two neighbouring days: an amount booked on the wrong one shows up in the sum of the other.
const QDate kDay1(2024, 3, 15);
const QDate kDay2(2024, 3, 16);

using testing_support::dec;

// Amounts are given as text, so no floating-point literal stands between the test and the stored
// value.
QVariant moneyValue(const char* text)
{
    return QVariant::fromValue(dec(text));
}

// By default a live title of company 1 that is neither receivable nor payable and refers to
// nothing. The tests fill it with designated initializers, which must follow the order of
// declaration, so moving a field breaks the calls that name it.
struct Title {
    qint64 company = 1;
    bool receivable = false;
    bool payable = false;
    // A default QDate is invalid, so each test gives its own day.
    QDate due;
    // Fills the value, the final value and the open balance alike.
    const char* balance = "0";
    bool excluded = false;
    bool cancelled = false;
    // For this and the next two ids, 0 means no reference, the same value the columns take when
    // nothing is written to them.
    qint64 partner = 0;
    qint64 costCentre = 0;
    qint64 bank = 0;
    const char* number = "";
};

// One settlement of a title. The title id has to belong to a stored row, or the insert throws
// DatabaseError; bank and account may stay 0.
struct Settlement {
    qint64 title = 0;
    QDate day;
    const char* amount = "0";
    bool excluded = false;
    bool cancelled = false;
    qint64 bank = 0;
    qint64 account = 0;
};

// Google Test builds a new fixture object for each test, and with it a new TestDatabase. The exact
// row counts below rely on this: a test sees its own titles and settlements and none left by
// another.
class FinanceSchemaTest : public ::testing::Test {
protected:

    Database& db() { return m_database.db(); }

    // The one balance goes into three columns and the due date into two, which gives an unpaid
    // title without discount whose date was not moved. The invoice number is the constant 1234,
    // which the view tests read back.
    qint64 insertTitle(const Title& t)
    {
        return db().insert("C_PAGAR_RECEBER", "ID_C_PAGAR_RECEBER",
            { { "ID_EMPRESA", t.company }, { "C_RECEBER", t.receivable }, { "C_PAGAR", t.payable }, { "Data_Vencimento", t.due },
                { "Data_Vencimento_Inicial", t.due }, { "Valor", moneyValue(t.balance) }, { "Valor_Final", moneyValue(t.balance) },
                { "Valor_Saldo", moneyValue(t.balance) }, { "EXCLUIDO", t.excluded }, { "CANCELADA", t.cancelled }, { "ID_ENTIDADE", t.partner },
                { "ID_CCusto", t.costCentre }, { "ID_BANCO", t.bank }, { "Titulo", QString::fromLatin1(t.number) },
                { "NotaFiscal", QStringLiteral("1234") } });
    }

    // Writes the movement row and leaves the title's own balance as it was. The provision sums
    // therefore still count a title's full balance although it has settlements.
    qint64 insertSettlement(const Settlement& s)
    {
        return db().insert("C_PAGAR_RECEBER_MOV", "ID_C_PAGAR_RECEBER_MOV",
            { { "ID_C_PAGAR_RECEBER", s.title }, { "Data_Baixa", s.day }, { "Valor_Baixa", moneyValue(s.amount) }, { "EXCLUIDO", s.excluded },
                { "CANCELADA", s.cancelled }, { "ID_BANCO", s.bank }, { "ID_BANCO_CONTA", s.account } });
    }

    // The one amount a daily view gives for a company and day, or nothing.
    std::optional<Decimal> daily(
        const QString& view, const QString& dayColumn, const QString& amountColumn, qint64 company, const QDate& day)
    {
        // View and column names cannot be bound as parameters, so they are put into the text,
        // while company and day are bound.
        platform::Query q = db().select(
            QStringLiteral("SELECT %1 FROM %2 WHERE ID_EMPRESA = ? AND %3 = ?").arg(amountColumn, view, dayColumn), { company, day });
        // No row is kept apart from an amount of zero: a day without live entries has to be
        // missing from the view.
        if (!q.next())
            return std::nullopt;
        // Read before the next call of next(), which moves the query off this row.
        const Decimal amount = q.decimal(amountColumn);
        // A second row would mean that the view does not group by company and day alone.
        // ASSERT_FALSE cannot be used here, because it needs a function returning void.
        EXPECT_FALSE(q.next()) << view.toStdString() << ": more than one row for a company and day";
        return amount;
    }

    // Bank names carry accents, as in Itaú, so the literals are read as UTF-8; read as Latin-1,
    // the ú would become two characters.
    qint64 insertBank(const char* code, const char* name)
    {
        return db().insert("BANCOS", "ID_BANCO", { { "COD", QString::fromUtf8(code) }, { "BANCO", QString::fromUtf8(name) } });
    }

    // The check digit is fixed, as no test here looks at it. The bank has to be stored beforehand.
    qint64 insertAccount(qint64 bank, const char* number)
    {
        return db().insert("BANCOS_CONTAS", "ID_BANCO_CONTA",
            { { "ID_BANCO", bank }, { "Conta", QString::fromLatin1(number) }, { "Conta_Digito", QStringLiteral("6") } });
    }

    testing_support::TestDatabase m_database {testing_support::fullSchemaTemplate()};
};

TEST_F(FinanceSchemaTest, EveryTableAndViewOfTheAreaIsBuilt)
{
    // The lists come from the schema code, so a table or view added there is checked here without
    // a change. EXPECT lets one run name each one that is missing.
    for (const platform::TableDef& table : finance::financeTables())
        EXPECT_TRUE(db().tableExists(table.name())) << table.name().toStdString();
    for (const platform::ViewDef& view : finance::financeViews())
        EXPECT_TRUE(db().viewExists(view.name)) << view.name.toStdString();
}

// A manual title and a full settlement write only some columns and rely on the defaults.
TEST_F(FinanceSchemaTest, TitlesAndSettlementsStartLiveUnsettledAndWithoutReferences)
{
    // Leaves out the flags, references and paid amounts that are read back below, so what the row
    // holds for them comes from the column defaults.
    const qint64 title = db().insert("C_PAGAR_RECEBER", "ID_C_PAGAR_RECEBER",
        { { "ID_EMPRESA", 1 }, { "C_PAGAR", true }, { "Titulo", QStringLiteral("NF 77-1") }, { "Data_Vencimento", kDay1 },
            { "Valor", moneyValue("1234567.89") }, { "MODO_PAGAMENTO", QStringLiteral("Outros    ") } });
    const auto t = db().selectOne("SELECT * FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?", { title });
    ASSERT_TRUE(t);
    // NULL is checked apart from false because the readers filter with EXCLUIDO = false: in SQL a
    // NULL does not match that, and the title would drop out of the lists.
    for (const char* flag : { "EXCLUIDO", "CANCELADA", "Alterado_NFe", "C_RECEBER" }) {
        EXPECT_FALSE(t->isNull(flag)) << flag;
        EXPECT_FALSE(t->flag(flag)) << flag;
    }
    // Titles without a partner, bank or account hold 0 here and not NULL, so a query for titles
    // without a reference can compare with 0.
    for (const char* reference : { "ID_MOEDA", "ID_ENTIDADE", "ID_CCusto", "ID_BANCO", "ID_Conta_Contabil", "ID_Conta_Contabil_Debito",
             "ID_NOTA_FISCAL_ENTRADA", "ID_NOTA_FISCAL_SAIDA", "ID_VALE" }) {
        EXPECT_FALSE(t->isNull(reference)) << reference;
        EXPECT_EQ(t->int64(reference), 0) << reference;
    }
    // A NULL in one of these columns would turn a calculation such as value minus discount into
    // NULL.
    for (const char* amount : { "Valor_Pago", "Valor_Desconto", "Valor_Acrescimo" }) {
        EXPECT_FALSE(t->isNull(amount)) << amount;
        EXPECT_EQ(t->decimal(amount), Decimal()) << amount;
    }
    // Nine significant digits, more than a single-precision column could give back exactly.
    EXPECT_EQ(t->decimal("Valor"), dec("1234567.89"));
    // The four trailing blanks belong to the value and have to survive storing and reading.
    EXPECT_EQ(t->text("MODO_PAGAMENTO"), QStringLiteral("Outros    "));

    // Names only the title, day and amount; bank, account and flags are again left to the
    // defaults.
    const qint64 settlement = db().insert("C_PAGAR_RECEBER_MOV", "ID_C_PAGAR_RECEBER_MOV",
        { { "ID_C_PAGAR_RECEBER", title }, { "Data_Baixa", kDay1 }, { "Valor_Baixa", moneyValue("1234567.89") } });
    const auto m = db().selectOne("SELECT * FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER_MOV = ?", { settlement });
    ASSERT_TRUE(m);
    for (const char* reference : { "ID_BANCO", "ID_BANCO_CONTA", "ID_Conta_Contabil", "ID_Conta_Contabil_Debito" }) {
        EXPECT_FALSE(m->isNull(reference)) << reference;
        EXPECT_EQ(m->int64(reference), 0) << reference;
    }
    EXPECT_FALSE(m->flag("EXCLUIDO"));
    EXPECT_FALSE(m->flag("CANCELADA"));
    EXPECT_EQ(m->decimal("Valor_Baixa"), dec("1234567.89"));
}

// The view has to keep a title whose references are 0 and give NULL for the joined columns. An
// inner join to the partner, cost centre or bank would make such a title vanish from the list.
TEST_F(FinanceSchemaTest, TitleListCarriesPartnerCostCentreAndBankAndKeepsTitlesWithoutThem)
{
    const qint64 partner = db().insert("ENTIDADE", "ID_ENTIDADE",
        { { "RazaoSocial", QStringLiteral("Usinagem Alfa Ltda") }, { "CNPJ", QStringLiteral("12345678000195") } });
    const qint64 costCentre = db().insert("CCUSTO", "ID_CCusto", { { "Descricao", QStringLiteral("Produção") } });
    const qint64 bank = insertBank("341", "Itaú Unibanco");
    // Refers to all three parents, so each joined column has a known text to compare with.
    const qint64 full = insertTitle({ .receivable = true,
        .due = kDay1,
        .balance = "100.10",
        .partner = partner,
        .costCentre = costCentre,
        .bank = bank,
        .number = "1234-1" });
    const qint64 bare = insertTitle({ .payable = true, .due = kDay2, .balance = "50.00", .number = "1234-2" });
    // Excluded on purpose: it counts among the three rows of the view but not among the two live
    // ones.
    insertTitle({ .payable = true, .due = kDay2, .balance = "9.00", .excluded = true });

    const auto f = db().selectOne("SELECT * FROM CON_C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?", { full });
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text("RazaoSocial"), QStringLiteral("Usinagem Alfa Ltda"));
    EXPECT_EQ(f->text("CNPJ"), QStringLiteral("12345678000195"));
    EXPECT_EQ(f->text("Descricao"), QStringLiteral("Produção"));
    EXPECT_EQ(f->text("BANCO"), QStringLiteral("Itaú Unibanco"));
    EXPECT_EQ(f->text("Titulo"), QStringLiteral("1234-1"));
    EXPECT_EQ(f->text("NotaFiscal"), QStringLiteral("1234"));
    EXPECT_EQ(f->decimal("Valor_Saldo"), dec("100.10"));
    EXPECT_TRUE(f->flag("C_RECEBER"));
    EXPECT_EQ(f->date("Data_Vencimento"), kDay1);

    const auto b = db().selectOne("SELECT * FROM CON_C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?", { bare });
    ASSERT_TRUE(b);
    // The joined columns are NULL, which a reader can tell from a partner stored with an empty
    // name.
    EXPECT_TRUE(b->isNull("RazaoSocial"));
    EXPECT_TRUE(b->isNull("Descricao"));
    EXPECT_TRUE(b->isNull("BANCO"));

    // The view filters nothing; the ledger asks for the live titles of its company.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CON_C_PAGAR_RECEBER").toInt(), 3);
    // All three titles belong to company 1, the default of Title, so the difference from the count
    // above is the excluded one.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CON_C_PAGAR_RECEBER WHERE EXCLUIDO = ? AND ID_EMPRESA = ?", { false, 1 }).toInt(), 2);
}

// Sets up the rows the daily views add up. Dead rows, a second company and a title of both kinds
// lie among the live ones, with amounts chosen so that a row wrongly let in changes a sum visibly.
class DailyCashFlowTest : public FinanceSchemaTest {
protected:
    void SetUp() override
    {
        FinanceSchemaTest::SetUp();
        // The id is kept because the settlements below need it; titles whose id is dropped get
        // none.
        const qint64 r1 = insertTitle({ .receivable = true, .due = kDay1, .balance = "100.10" });
        insertTitle({ .receivable = true, .due = kDay1, .balance = "0.20" });
        // Flagged both ways: a receivable, never a payable.
        const qint64 both = insertTitle({ .receivable = true, .payable = true, .due = kDay1, .balance = "5.00" });
        // If the view let this one in, company 1 would have 1105.30 to receive on kDay1 in place
        // of 105.30.
        const qint64 deleted = insertTitle({ .receivable = true, .due = kDay1, .balance = "1000.00", .excluded = true });
        const qint64 cancelled = insertTitle({ .receivable = true, .due = kDay1, .balance = "2000.00", .cancelled = true });
        const qint64 p1 = insertTitle({ .payable = true, .due = kDay1, .balance = "50.00" });
        // With the next title this has to give exactly 0.30; added as binary doubles, 0.10 and
        // 0.20 come out slightly above it.
        insertTitle({ .payable = true, .due = kDay2, .balance = "0.10" });
        insertTitle({ .payable = true, .due = kDay2, .balance = "0.20" });
        // Due on the same day as the titles of company 1, so a view that forgot to group by
        // company would mix the two.
        const qint64 other = insertTitle({ .company = 2, .receivable = true, .due = kDay1, .balance = "7.77" });

        // Live receipts of kDay1 are this 0.10, the 0.20 after it and the 2.00 of the title
        // flagged both ways, 2.30 together.
        insertSettlement({ .title = r1, .day = kDay1, .amount = "0.10" });
        insertSettlement({ .title = r1, .day = kDay1, .amount = "0.20" });
        insertSettlement({ .title = r1, .day = kDay1, .amount = "9.99", .excluded = true });
        // The one receipt of company 1 on kDay2. As it is cancelled, the view must give no row for
        // that day, not a row with zero.
        insertSettlement({ .title = r1, .day = kDay2, .amount = "1.00", .cancelled = true });
        insertSettlement({ .title = both, .day = kDay1, .amount = "2.00" });
        // This settlement and the next are live themselves, but their titles are excluded and
        // cancelled. The daily totals have to look at the flags of the title as well as those of
        // the settlement.
        insertSettlement({ .title = deleted, .day = kDay1, .amount = "300.00" });
        insertSettlement({ .title = cancelled, .day = kDay1, .amount = "500.00" });
        insertSettlement({ .title = p1, .day = kDay1, .amount = "10.00" });
        insertSettlement({ .title = p1, .day = kDay2, .amount = "3.50" });
        insertSettlement({ .title = other, .day = kDay1, .amount = "7.77" });
    }
};

TEST_F(DailyCashFlowTest, EachDailyViewGivesTheLiveAmountOfACompanyAndDay)
{
    // One lookup in one view. The view and column names are plain literals that daily() puts into
    // its query.
    struct Case {
        const char* view;
        const char* dayColumn;
        const char* amountColumn;
        qint64 company;
        QDate day;
        std::optional<const char*> expected; // nothing: no row for that company and day
    };
    // The 105.30 is 100.10 + 0.20 + 5.00. The 50.00 to pay on the same day shows that the 5.00
    // title flagged both ways is left out there, since it would make 55.00; likewise its 2.00
    // settlement is missing from the 10.00 paid.
    const Case cases[] = {
        { "CON_C_RECEBER_PROVISAO_DIARIA", "Data_Vencimento", "Saldo_Receber_Provisao", 1, kDay1, "105.30" },
        { "CON_C_RECEBER_PROVISAO_DIARIA", "Data_Vencimento", "Saldo_Receber_Provisao", 1, kDay2, std::nullopt },
        { "CON_C_RECEBER_PROVISAO_DIARIA", "Data_Vencimento", "Saldo_Receber_Provisao", 2, kDay1, "7.77" },
        { "CON_C_PAGAR_PROVISAO_DIARIA", "Data_Vencimento", "Saldo_Pagar_Provisao", 1, kDay1, "50.00" },
        { "CON_C_PAGAR_PROVISAO_DIARIA", "Data_Vencimento", "Saldo_Pagar_Provisao", 1, kDay2, "0.30" },
        { "CON_C_PAGAR_PROVISAO_DIARIA", "Data_Vencimento", "Saldo_Pagar_Provisao", 2, kDay1, std::nullopt },
        { "CON_C_RECEBER_TOTAL_BAIXAS_DIARIAS", "Data_Baixa", "Valor_Total_Baixas_Receber", 1, kDay1, "2.30" },
        { "CON_C_RECEBER_TOTAL_BAIXAS_DIARIAS", "Data_Baixa", "Valor_Total_Baixas_Receber", 1, kDay2, std::nullopt },
        { "CON_C_RECEBER_TOTAL_BAIXAS_DIARIAS", "Data_Baixa", "Valor_Total_Baixas_Receber", 2, kDay1, "7.77" },
        { "CON_C_PAGAR_TOTAL_BAIXAS_DIARIAS", "Data_Baixa", "Valor_Total_Baixas_Pagar", 1, kDay1, "10.00" },
        { "CON_C_PAGAR_TOTAL_BAIXAS_DIARIAS", "Data_Baixa", "Valor_Total_Baixas_Pagar", 1, kDay2, "3.50" },
        { "CON_C_PAGAR_TOTAL_BAIXAS_DIARIAS", "Data_Baixa", "Valor_Total_Baixas_Pagar", 2, kDay1, std::nullopt },
    };
    for (const Case& c : cases) {
        // The assertions are the same lines for each case, so the trace tells which view, company
        // and day failed.
        SCOPED_TRACE(testing::Message() << c.view << " company " << c.company << " " << c.day.toString(Qt::ISODate).toStdString());
        const std::optional<Decimal> amount = daily(c.view, c.dayColumn, c.amountColumn, c.company, c.day);
        // Has to stop on a mismatch: past this line a present amount means a present expected
        // value, which is then dereferenced.
        ASSERT_EQ(amount.has_value(), c.expected.has_value());
        if (amount) {
            EXPECT_EQ(*amount, dec(*c.expected));
        }
    }
}

TEST_F(DailyCashFlowTest, RealisedMovementsListEverySettlementWithItsTitleAndTheReaderKeepsTheLiveOnes)
{
    // Ten is the number of settlements SetUp stores, dead ones and those of dead titles included,
    // so the view itself leaves nothing out.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM CON_C_PAGAR_RECEBER_MOV_FLUXO").toInt(), 10);

    // The cash-flow window's day query.
    platform::Query q = db().select("SELECT Valor_Baixa FROM CON_C_PAGAR_RECEBER_MOV_FLUXO WHERE Data_Baixa = ? "
                                    "AND ID_EMPRESA = ? AND EXCLUIDO = ? AND CANCELADA = ? AND EXCLUIDO_TITULO = ? "
                                    "AND CANCELADA_TITULO = ? ORDER BY Valor_Baixa",
        { kDay1, 1, false, false, false, false });
    QStringList amounts;
    while (q.next())
        amounts << q.decimal("Valor_Baixa").rounded(2).toSql();
    // Left out are 9.99, excluded itself, 300.00 and 500.00, whose titles are dead, and the 7.77
    // of company 2. Receipts and payments come together, as the query does not ask for the kind.
    // 10.00 stands last because the column sorts as a number; as text it would come before 2.00.
    EXPECT_EQ(amounts, (QStringList { "0.10", "0.20", "2.00", "10.00" }));
}

TEST_F(FinanceSchemaTest, RealisedMovementCarriesTitlePartnerBankAndAccount)
{
    const qint64 partner = db().insert("ENTIDADE", "ID_ENTIDADE",
        { { "RazaoSocial", QStringLiteral("Fornecedora Beta S.A.") }, { "CNPJ", QStringLiteral("98765432000110") } });
    const qint64 bank = insertBank("001", "Banco do Brasil");
    const qint64 account = insertAccount(bank, "12345");
    // The title is cancelled while its first settlement is not, and the second settlement is
    // excluded while the title is not. A view that mixed up the two pairs of flags would fail on
    // one of them.
    const qint64 title = insertTitle(
        { .company = 3, .payable = true, .due = kDay1, .balance = "80.00", .cancelled = true, .partner = partner, .number = "55-2" });
    const qint64 paid = insertSettlement({ .title = title, .day = kDay1, .amount = "20.00", .bank = bank, .account = account });
    const qint64 bare = insertSettlement({ .title = title, .day = kDay2, .amount = "60.00", .excluded = true });

    const auto p = db().selectOne("SELECT * FROM CON_C_PAGAR_RECEBER_MOV_FLUXO WHERE ID_C_PAGAR_RECEBER_MOV = ?", { paid });
    ASSERT_TRUE(p);
    EXPECT_EQ(p->int64("ID_C_PAGAR_RECEBER"), title);
    EXPECT_EQ(p->int64("ID_EMPRESA"), 3);
    EXPECT_EQ(p->date("Data_Baixa"), kDay1);
    EXPECT_EQ(p->decimal("Valor_Baixa"), dec("20.00"));
    EXPECT_TRUE(p->flag("C_PAGAR"));
    EXPECT_FALSE(p->flag("C_RECEBER"));
    EXPECT_FALSE(p->flag("EXCLUIDO"));
    EXPECT_FALSE(p->flag("CANCELADA"));
    EXPECT_FALSE(p->flag("EXCLUIDO_TITULO"));
    EXPECT_TRUE(p->flag("CANCELADA_TITULO"));
    // The title has no bank, so this id can only come from the settlement.
    EXPECT_EQ(p->int64("ID_BANCO"), bank);
    EXPECT_EQ(p->text("BANCO"), QStringLiteral("Banco do Brasil"));
    EXPECT_EQ(p->int64("ID_BANCO_CONTA"), account);
    EXPECT_EQ(p->text("Conta"), QStringLiteral("12345"));
    EXPECT_EQ(p->int64("ID_ENTIDADE"), partner);
    EXPECT_EQ(p->text("RazaoSocial"), QStringLiteral("Fornecedora Beta S.A."));
    EXPECT_EQ(p->text("CNPJ"), QStringLiteral("98765432000110"));
    EXPECT_EQ(p->text("NotaFiscal"), QStringLiteral("1234"));
    EXPECT_EQ(p->text("Titulo"), QStringLiteral("55-2"));

    const auto b = db().selectOne("SELECT * FROM CON_C_PAGAR_RECEBER_MOV_FLUXO WHERE ID_C_PAGAR_RECEBER_MOV = ?", { bare });
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->flag("EXCLUIDO"));
    // The settlement keeps its 0, and the row is still listed although no bank or account belongs
    // to it.
    EXPECT_EQ(b->int64("ID_BANCO"), 0);
    EXPECT_TRUE(b->isNull("BANCO"));
    EXPECT_TRUE(b->isNull("Conta"));
}

TEST_F(FinanceSchemaTest, AccountMapListsThePartnersLiveRowsOfEveryCompany)
{
    // Customer and supplier are opposites here, and so are credit and debit, so one argument sets
    // each pair.
    const auto mapRow = [this](qint64 company, qint64 partner, bool excluded, bool customer, bool debit) {
        return db().insert("PLANO_DE_CONTAS_MAPA", "ID_MAPA_CONTAS",
            { { "ID_EMPRESA", company }, { "ID_ENTIDADE", partner }, { "ID_PLANO_DE_CONTA", 40 }, { "EXCLUIDO", excluded },
                { "Cliente", customer }, { "Fornecedor", !customer }, { "Provisao", true }, { "Baixa", false }, { "Credito", !debit },
                { "Debito", debit }, { "Desconto", false }, { "Acrescimento", false } });
    };
    const qint64 first = mapRow(1, 7, false, true, false);
    // Equal to the first row but excluded, so the filter on EXCLUIDO is all that keeps it out.
    mapRow(1, 7, true, true, false);
    const qint64 second = mapRow(2, 7, false, false, true);
    mapRow(1, 8, false, true, false);

    // The map window's own query, with the partner column spelled as it spells it.
    platform::Query q = db().select(
        "SELECT * FROM CON_PLANO_DE_CONTAS_MAPA WHERE EXCLUIDO = ? AND ID_Entidade = ? ORDER BY ID_MAPA_CONTAS", { false, 7 });
    // Ordering by id puts the row stored first in front. Reading columns needs a current row,
    // hence ASSERT.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64("ID_MAPA_CONTAS"), first);
    EXPECT_EQ(q.int64("ID_EMPRESA"), 1);
    EXPECT_EQ(q.int64("ID_PLANO_DE_CONTA"), 40);
    EXPECT_TRUE(q.flag("Cliente"));
    EXPECT_FALSE(q.flag("Fornecedor"));
    EXPECT_TRUE(q.flag("Provisao"));
    EXPECT_FALSE(q.flag("Baixa"));
    EXPECT_TRUE(q.flag("Credito"));
    EXPECT_FALSE(q.flag("Debito"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.int64("ID_MAPA_CONTAS"), second);
    EXPECT_EQ(q.int64("ID_EMPRESA"), 2);
    EXPECT_TRUE(q.flag("Fornecedor"));
    EXPECT_TRUE(q.flag("Debito"));
    EXPECT_FALSE(q.next());
}

TEST_F(FinanceSchemaTest, BankSlipNumberIsUniqueWithinTheCompany)
{
    // The number is a QVariant so that a slip can also be stored with NULL.
    const auto slip = [this](qint64 company, const QVariant& number) {
        return db().insert("BOLETOS", "ID_BOLETO", { { "ID_EMPRESA", company }, { "NOSSO_NUMERO", number } });
    };
    slip(1, QStringLiteral("00000123"));
    EXPECT_THROW(slip(1, QStringLiteral("00000123")), DatabaseError);
    EXPECT_NO_THROW(slip(2, QStringLiteral("00000123")));
    // Kept as typed: leading zeros make another number.
    EXPECT_NO_THROW(slip(1, QStringLiteral("123")));
    // Slips without a number yet do not collide.
    EXPECT_NO_THROW(slip(1, QVariant(QMetaType::fromType<QString>())));
    // The second NULL is the telling one: if the unique rule took two NULLs as equal, this insert
    // would throw.
    EXPECT_NO_THROW(slip(1, QVariant(QMetaType::fromType<QString>())));

    // Has to find the slip typed without zeros; the column compares as text, so 00000123 does not
    // match.
    const auto row = db().selectOne("SELECT * FROM BOLETOS WHERE NOSSO_NUMERO = ?", { QStringLiteral("123") });
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->flag("EXCLUIDO"));
    EXPECT_EQ(row->int64("ID_BANCO_CONTA_CONVENIO"), 0);
    EXPECT_EQ(row->decimal("VALOR"), Decimal());
}

TEST_F(FinanceSchemaTest, OneStoredBalancePerCompanyAndDay)
{
    // The day is a QVariant so that a balance can also be stored without one.
    const auto balance = [this](qint64 company, const QVariant& day, const char* amount) {
        return db().insert("C_PAGAR_RECEBER_MOV_SALDOS", "ID_MOV_SALDOS",
            { { "ID_EMPRESA", company }, { "DATA_SALDO", day }, { "VALOR_SALDO", moneyValue(amount) } });
    };
    const qint64 stored = balance(1, kDay1, "-1234567.89");
    // The same company and day is refused even with another amount; the next two lines change one
    // half of the pair each and go in.
    EXPECT_THROW(balance(1, kDay1, "10.00"), DatabaseError);
    EXPECT_NO_THROW(balance(2, kDay1, "10.00"));
    EXPECT_NO_THROW(balance(1, kDay2, "10.00"));
    // A manual balance saved with an empty date box has no day yet.
    EXPECT_NO_THROW(balance(1, QVariant(QMetaType::fromType<QDate>()), "1.00"));
    EXPECT_NO_THROW(balance(1, QVariant(QMetaType::fromType<QDate>()), "2.00"));

    const auto row = db().selectOne("SELECT * FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_MOV_SALDOS = ?", { stored });
    ASSERT_TRUE(row);
    // The first balance is still there with its sign, so the refused insert did not overwrite it.
    EXPECT_EQ(row->decimal("VALOR_SALDO"), dec("-1234567.89"));
    EXPECT_FALSE(row->flag("LANCAMENTO_MANUAL"));
    EXPECT_FALSE(row->flag("EXCLUIDO"));
}

TEST_F(FinanceSchemaTest, SettlementsHoldOnToTheirTitleAndAccountsToTheirBank)
{
    const qint64 title = insertTitle({ .receivable = true, .due = kDay1, .balance = "10.00" });
    insertSettlement({ .title = title, .day = kDay1, .amount = "4.00" });
    // No title has this id, so the link to the title is what refuses the row.
    EXPECT_THROW(insertSettlement({ .title = title + 1000, .day = kDay1, .amount = "1.00" }), DatabaseError);
    // A title that has settlements is never deleted outright.
    EXPECT_THROW(db().remove("C_PAGAR_RECEBER", "ID_C_PAGAR_RECEBER", title), DatabaseError);
    // The counterpart without settlements can be removed; remove() returns the number of rows
    // deleted.
    const qint64 unsettled = insertTitle({ .receivable = true, .due = kDay1, .balance = "10.00" });
    EXPECT_EQ(db().remove("C_PAGAR_RECEBER", "ID_C_PAGAR_RECEBER", unsettled), 1);

    const qint64 bank = insertBank("237", "Bradesco");
    const qint64 account = insertAccount(bank, "999");
    EXPECT_THROW(insertAccount(bank + 1000, "1"), DatabaseError);
    // The bank exists and the account does not, so the bank alone is not enough for an agreement.
    EXPECT_THROW(db().insert("BANCOS_CONTAS_CONVENIOS", "ID_BANCO_CONTA_CONVENIO",
                     { { "ID_BANCO", bank }, { "ID_BANCO_CONTA", account + 1000 }, { "ConvenioNumero", QStringLiteral("1") } }),
        DatabaseError);
    // The same row with the stored account goes in, which shows that the account id caused the
    // refusal above.
    EXPECT_NO_THROW(db().insert("BANCOS_CONTAS_CONVENIOS", "ID_BANCO_CONTA_CONVENIO",
        { { "ID_BANCO", bank }, { "ID_BANCO_CONTA", account }, { "ConvenioNumero", QStringLiteral("1") } }));
}

} // namespace
