/*
 * Builds outgoing invoices with their items in a test database, has the totals recalculated and
 * checks the figures stored in the invoice header. A test inserts the invoice, its customer where
 * the destination shares matter, and then the items; recompute runs the calculation and reads the
 * header back. The calculation works from what is stored, so whatever a test wants counted must be
 * in the database before that call. Many figures count only when the item has a tax situation
 * whose line carries them, which is why most items take their codes from a common helper.
 */
#include "FullSchema.h"
#include "SchemaFixture.h"
#include "TestDatabase.h"

#include "invoicing/InvoiceTotals.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Qt::StringLiterals;
using invoicing::InvoiceTotals;
using platform::Decimal;
using schema_fixture::decimal;

// The database is a member, and the test framework constructs a new fixture for each test, so the
// invoices and registers of one test are not seen by another.
class InvoiceTotalsTest : public testing::Test {
protected:
    static constexpr qint64 kCompany = 1;

    platform::Database& db() { return m_database.db(); }

    // The defaults describe an invoice that bills its items, so a test names a purpose or payment
    // only to change that. The number rises with each call, which keeps several invoices in one
    // test apart.
    qint64 invoice(const QString& purpose = u"1 - NFe Normal"_s, const QString& payment = u"01 - Dinheiro"_s, qint64 company = kCompany)
    {
        return db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
            { { u"ID_EMPRESA"_s, company }, { u"NUMERO_NFe"_s, ++m_number }, { u"FINALIDADE_EMISSAO"_s, purpose },
                { u"MEIO_PAGAMENTO"_s, payment } });
    }

    // The invoice's operation and customer, which decide whether its items' lines write the
    // destination state's shares.
    void sellTo(qint64 invoiceId, const QString& destination, bool contributor)
    {
        // The customer is inserted first because the invoice stores its key. Both halves matter:
        // the destination text is on the invoice, while being an ICMS contributor is on the
        // customer.
        const qint64 customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            { { u"RazaoSocial"_s, u"Cliente"_s }, { u"Contribuinte_ICMS"_s, contributor }, { u"EXCLUIDO"_s, false } });
        db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId,
            { { u"DESTINO_OPERACAO"_s, destination }, { u"ID_ENTIDADE_CLIENTE"_s, customer } });
    }

    // Inserts a new row at each call, even for a code already present, so a live and a deleted
    // 5910 can stand side by side. The revenue flag, not the code, is what the tests vary to take
    // an item out of the bill.
    qint64 cfop(const QString& code, bool revenue, bool deleted = false)
    {
        return db().insert(u"CFOP"_s, u"ID_CFOP"_s, { { u"CFOP"_s, code }, { u"Gera_Receita"_s, revenue }, { u"EXCLUIDO"_s, deleted } });
    }

    // A key of 0 stands for an item without a CFOP. Items are numbered by insertion, so the order
    // of these calls is the entry order on which the relief base depends.
    qint64 item(qint64 invoiceId, qint64 idCfop, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values { { u"ID_NOTA_FISCAL_SAIDA"_s, invoiceId }, { u"ID_CFOP"_s, idCfop } };
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, values);
    }

    std::map<QString, Decimal> totals(qint64 invoiceId)
    {
        // The row is used without a check, so the invoice must exist. The company is not part of
        // the condition, which lets a test look at another company's invoice that the calculation
        // has to leave alone.
        const auto row = db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { invoiceId });
        std::map<QString, Decimal> all;
        // The columns are asked of the class under test, so a total added there is compared here
        // too, notably where a second run must reproduce the whole map.
        for (const QString& column : InvoiceTotals::columns())
            all[column] = row->decimal(column);
        return all;
    }

    std::map<QString, Decimal> recompute(qint64 invoiceId)
    {
        // A false result, as for an invoice of another company, is reported but does not stop the
        // test; the totals returned are then those already stored.
        EXPECT_TRUE(InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(db(), kCompany, invoiceId));
        return totals(invoiceId);
    }

    // The situation codes the item's NF-e line is written with, and an ST rate: an ICMS
    // situation whose line carries every ICMS figure (90) but the retained FCP-ST, IPI 50, PIS
    // and COFINS 01.
    platform::ColumnValues situations(const QString& icms = u"90"_s)
    {
        // The tax name builds the table, its key column and its code column, so IPI leads to
        // CST_IPI, ID_CST_IPI and COD_CST_IPI. Going through upsert lets several items of one test
        // ask for the same code.
        const auto code = [&](const QString& tax, const QString& value) {
            return schema_fixture::upsert(db(), u"CST_"_s + tax, u"ID_CST_"_s + tax, u"COD_CST_"_s + tax, value);
        };
        return { { u"ID_CST_ICMS"_s, code(u"ICMS"_s, icms) }, { u"ID_CST_IPI"_s, code(u"IPI"_s, u"50"_s) },
            { u"ID_CST_PIS"_s, code(u"PIS"_s, u"01"_s) }, { u"ID_CST_COFINS"_s, code(u"COFINS"_s, u"01"_s) },
            { u"ALIQ_ICMS_ST"_s, schema_fixture::dec("18") } };
    }

    // 100,00 with IPI 10,00, freight 5,00, insurance 1,00, other 2,00, ST 3,00, discount 4,00.
    platform::ColumnValues standardValues()
    {
        // These add up to 100 + 10 + 5 + 1 + 2 + 3 - 4 = 117, the figure that several tests expect
        // as the invoice's value.
        platform::ColumnValues values { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("100.00") }, { u"VALOR_IPI"_s, schema_fixture::dec("10.00") }, { u"VALOR_FRETE"_s, schema_fixture::dec("5.00") },
            { u"VALOR_SEGURO"_s, schema_fixture::dec("1.00") }, { u"VALOR_OUTRAS"_s, schema_fixture::dec("2.00") }, { u"VALOR_ICMS_ST"_s, schema_fixture::dec("3.00") },
            { u"VALOR_DESCONTO"_s, schema_fixture::dec("4.00") } };
        // Without the codes the IPI and the ST would not be in the item's line, and the sum would
        // not reach 117.
        const platform::ColumnValues codes = situations();
        values.insert(values.end(), codes.begin(), codes.end());
        return values;
    }

    qint64 m_number = 0;
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
};

TEST_F(InvoiceTotalsTest, InvoiceValueAndBillAmount)
{
    // The two operations differ in whether they generate revenue: items of the first are billed,
    // while those of the second count in the invoice's value alone.
    const qint64 sale = cfop(u"5102"_s, true);
    const qint64 gift = cfop(u"5910"_s, false);

    // An invoice without items must get zeros in its totals rather than be skipped or fail.
    const qint64 empty = invoice();
    for (const auto& [column, value] : recompute(empty))
        EXPECT_EQ(value, Decimal()) << column.toStdString();

    const qint64 one = invoice();
    item(one, sale, standardValues());
    auto t = recompute(one);
    EXPECT_EQ(t[u"TT_VALOR_NOTA"_s], decimal("117"));
    EXPECT_EQ(t[u"TT_VALOR_FATURA"_s], decimal("117"));
    EXPECT_EQ(t[u"TT_VALOR_PRODUTOS"_s], decimal("100"));

    const qint64 notComposing = invoice();
    platform::ColumnValues values = standardValues();
    // The flag takes the item's subtotal out of the products and out of the invoice's value, but
    // its charges and discount stay: 117 - 100 = 17, with the freight still totalled at 5.
    values.push_back({ u"IND_TOT_FAZ_PARTE"_s, false });
    item(notComposing, sale, values);
    t = recompute(notComposing);
    EXPECT_EQ(t[u"TT_VALOR_PRODUTOS"_s], Decimal());
    EXPECT_EQ(t[u"TT_VALOR_NOTA"_s], decimal("17"));
    EXPECT_EQ(t[u"TT_VALOR_FRETE"_s], decimal("5"));

    const qint64 withGift = invoice();
    item(withGift, sale, standardValues());
    // The discount is larger than the subtotal on purpose. The gift changes the invoice's value by
    // 50 - 80 = -30, giving 87. The bill then leaves out the gift's 50 before discount, not its
    // net amount: 87 - 50 = 37.
    item(withGift, gift, { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("50.00") }, { u"VALOR_DESCONTO"_s, schema_fixture::dec("80.00") } });
    t = recompute(withGift);
    EXPECT_EQ(t[u"TT_VALOR_NOTA"_s], decimal("87"));
    EXPECT_EQ(t[u"TT_VALOR_FATURA"_s], decimal("37"));

    // A CFOP deleted from the register still says what it was; an item without CFOP is billed.
    const qint64 deletedGift = invoice();
    // The deleted operation still keeps its 50 out of the bill, so the value is 50 + 30 = 80 and
    // the bill is the 30 of the item without an operation.
    item(deletedGift, cfop(u"5910"_s, false, true), { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("50.00") } });
    item(deletedGift, 0, { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("30.00") } });
    t = recompute(deletedGift);
    EXPECT_EQ(t[u"TT_VALOR_NOTA"_s], decimal("80"));
    EXPECT_EQ(t[u"TT_VALOR_FATURA"_s], decimal("30"));
}

// An import invoice is worth what its NF-e adds up to: the customs value, the duty, the IPI and
// the customs charges with the AFRMM; neither its grossed-up ICMS base nor its ICMS, PIS and
// COFINS.
TEST_F(InvoiceTotalsTest, ImportInvoicesAreWorthWhatTheirItemsAddUpTo)
{
    const qint64 import = invoice();
    // The value comes from 1000 + 140 + 114 + 75 = 1329. The ICMS base of 1764.02 is that sum with
    // PIS, COFINS and ICMS added, so taking the base or adding those taxes would give a visibly
    // different total.
    platform::ColumnValues values { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("1000.00") }, { u"VALOR_BC_II"_s, schema_fixture::dec("1000.00") },
        { u"VALOR_II"_s, schema_fixture::dec("140.00") }, { u"VALOR_IPI"_s, schema_fixture::dec("114.00") }, { u"VALOR_PIS"_s, schema_fixture::dec("21.00") },
        { u"VALOR_COFINS"_s, schema_fixture::dec("96.50") }, { u"VALOR_OUTRAS"_s, schema_fixture::dec("75.00") },
        { u"VALOR_BC_ICMS"_s, schema_fixture::dec("1764.02") }, { u"VALOR_ICMS"_s, schema_fixture::dec("317.52") },
        { u"VALOR_BC_ICMS_ANTES_REDUCAO"_s, schema_fixture::dec("1764.02") } };
    const platform::ColumnValues codes = situations(u"00"_s);
    values.insert(values.end(), codes.begin(), codes.end());
    item(import, cfop(u"3102"_s, true), values);
    // An ordinary item on the same invoice adds its subtotal of 10, which makes 1339. Its small
    // base before reduction of 1.50 must not replace or join that amount.
    item(import, cfop(u"5102"_s, true), { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("10.00") }, { u"VALOR_BC_ICMS_ANTES_REDUCAO"_s, schema_fixture::dec("1.50") } });
    const auto t = recompute(import);
    EXPECT_EQ(t.at(u"TT_VALOR_II"_s), decimal("140"));
    EXPECT_EQ(t.at(u"TT_VALOR_NOTA"_s), decimal("1339"));
    // Both operations generate revenue, so the duty, the IPI and the charges are billed along with
    // the goods.
    EXPECT_EQ(t.at(u"TT_VALOR_FATURA"_s), decimal("1339"));
}

// A situation without own ICMS in its line (CST 41, CSOSN 102) adds none of the base and ICMS
// it stores with the rate left in its box; the ST, with its FCP apart, and a relief count as
// their lines carry them, and the invoice's value is the NF-e's sum of its totals.
TEST_F(InvoiceTotalsTest, TheTotalsAreWhatTheItemsLinesCarry)
{
    const qint64 id = invoice();
    const qint64 sale = cfop(u"5102"_s, true);
    // Gives each item the same stored base, ICMS and subtotal, so the situation code decides what
    // counts. The given columns come first, followed by the codes and the common amounts.
    const auto line = [&](const QString& icms, platform::ColumnValues values) {
        const platform::ColumnValues codes = situations(icms);
        values.insert(values.end(), codes.begin(), codes.end());
        values.push_back({ u"VALOR_BC_ICMS"_s, schema_fixture::dec("1000.00") });
        values.push_back({ u"VALOR_ICMS"_s, schema_fixture::dec("180.00") });
        values.push_back({ u"VALOR_SUBTOTAL"_s, schema_fixture::dec("1000.00") });
        item(id, sale, values);
    };
    // The relief needs its reason and a rate beside the amount, as the item is under a situation
    // that can carry it. Its 70.00 is totalled and also lowers the invoice's value.
    line(u"41"_s, { { u"ID_MOTIVO_ICMS_DESON"_s, 7 }, { u"ALIQ_ICMS"_s, schema_fixture::dec("12") }, { u"VALOR_ICMS_DESON"_s, schema_fixture::dec("70.00") } });
    line(u"102"_s, {});
    line(u"10"_s, { { u"VALOR_BC_ICMS_ST"_s, schema_fixture::dec("1540.00") }, { u"VALOR_ICMS_ST"_s, schema_fixture::dec("97.20") },
                      { u"VALOR_FCP_ST"_s, schema_fixture::dec("30.80") } });
    const auto t = recompute(id);
    // Three items store a base of 1000 and an ICMS of 180, but just the one under situation 10 has
    // them in its line, so the totals are those of a single item and not 3000 and 540.
    EXPECT_EQ(t.at(u"TT_BC_ICMS"_s), decimal("1000"));
    EXPECT_EQ(t.at(u"TT_VALOR_ICMS"_s), decimal("180"));
    EXPECT_EQ(t.at(u"TT_VALOR_ICMS_Deson"_s), decimal("70"));
    EXPECT_EQ(t.at(u"TT_VALOR_ICMS_ST"_s), decimal("97.20"));
    EXPECT_EQ(t.at(u"TT_VALOR_FCP_ST"_s), decimal("30.80"));
    // The products give 3000, less the relief of 70, plus the ST of 97.20 and its FCP of 30.80:
    // 3058. Counting the FCP inside the ST as well would add it twice.
    EXPECT_EQ(t.at(u"TT_VALOR_NOTA"_s), decimal("3058"));
}

// No item carries returned IPI, so a header total of it, written by another hand, is neither in
// the invoice's value nor in its bill: the sale bills what its items give, the return nothing.
TEST_F(InvoiceTotalsTest, TheIpiGivenBackIsNeitherInTheInvoicesValueNorInItsBill)
{
    const qint64 sale = cfop(u"5102"_s, true);
    // The same items are used for a sale and for a return, so the purpose alone explains the
    // difference in the bill while the invoice's value stays at 117.
    const struct {
        const char* purpose;
        const char* bill;
    } cases[] = { { "1 - NFe Normal", "117" }, { "4 - Devolução de Mecadoria", "0" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.purpose);
        const qint64 id = invoice(QString::fromUtf8(c.purpose));
        // The amount is put in the header before the calculation, as something left over. If it
        // were added, the value would be 127 instead of 117.
        db().update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, id, { { u"TT_VALOR_IPI_DEVOL"_s, schema_fixture::dec("10.00") } });
        item(id, sale, standardValues());
        const auto t = recompute(id);
        EXPECT_EQ(t.at(u"TT_VALOR_NOTA"_s), decimal("117"));
        EXPECT_EQ(t.at(u"TT_VALOR_FATURA"_s), decimal(c.bill));
        // The returned IPI goes with the total that held it, as its box shows.
        EXPECT_EQ(db().selectOne(u"SELECT TT_VALOR_IPI_DEVOL FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { id })
                      ->decimal(u"TT_VALOR_IPI_DEVOL"_s),
            platform::Decimal());
    }
}

TEST_F(InvoiceTotalsTest, PurposesAndPaymentsThatBillNothing)
{
    const qint64 sale = cfop(u"5102"_s, true);
    // Purpose and payment are the stored texts with their leading numbers. Purposes 3 and 4 and
    // payment 90 bill nothing; the word Devolução without its number, or an empty purpose, still
    // bills the full 117.
    const struct {
        const char* purpose;
        const char* payment;
        const char* bill;
    } cases[] = {
        { "3 - NFe Ajuste", "01 - Dinheiro", "0" },
        { "4 - Devolução de Mecadoria", "01 - Dinheiro", "0" },
        { "1 - NFe Normal", "90 - Sem Pagamento", "0" },
        { "Devolução", "01 - Dinheiro", "117" },
        { "", "01 - Dinheiro", "117" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.purpose);
        // The texts have accented letters and are UTF-8 in the source, so they must be converted
        // as such; reading them as Latin-1 would give a purpose that matches none of the stored
        // ones.
        const qint64 id = invoice(QString::fromUtf8(c.purpose), QString::fromUtf8(c.payment));
        item(id, sale, standardValues());
        const auto t = recompute(id);
        // What is not billed is still part of the document, so the invoice's value is the same in
        // each case and only the bill falls to zero.
        EXPECT_EQ(t.at(u"TT_VALOR_NOTA"_s), decimal("117"));
        EXPECT_EQ(t.at(u"TT_VALOR_FATURA"_s), decimal(c.bill));
        // The returned IPI goes with the total that held it, as its box shows.
        EXPECT_EQ(db().selectOne(u"SELECT TT_VALOR_IPI_DEVOL FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { id })
                      ->decimal(u"TT_VALOR_IPI_DEVOL"_s),
            platform::Decimal());
    }
}

TEST_F(InvoiceTotalsTest, ApproximateTaxesCountOnlyUnderTheNormalRegime)
{
    const qint64 id = invoice();
    // The key of the first item is kept because the calculation also changes the item: its
    // approximate tax is reset, not merely left out of the sum.
    const qint64 simples = item(id, 0, { { u"ID_CRT"_s, 1 }, { u"VALOR_TRIB"_s, schema_fixture::dec("44.48") } });
    item(id, 0, { { u"ID_CRT"_s, 3 }, { u"VALOR_TRIB"_s, schema_fixture::dec("119.25") } });
    item(id, 0, { { u"ID_CRT"_s, 3 }, { u"VALOR_TRIB"_s, schema_fixture::dec("1000.00") }, { u"EXCLUIDO"_s, true } });
    // Of the three amounts, 44.48 belongs to regime 1 and 1000.00 to a deleted item, which leaves
    // 119.25.
    EXPECT_EQ(recompute(id).at(u"TT_VALOR_TRIB"_s), decimal("119.25"));
    // The item's own column must now be zero, so a caller that still holds the old amount of such
    // an item has to read it again.
    EXPECT_EQ(db().selectOne(u"SELECT VALOR_TRIB FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { simples })
                  ->decimal(u"VALOR_TRIB"_s),
        Decimal());
}

TEST_F(InvoiceTotalsTest, ReliefBaseIsWhatWasSoldUpToTheLastRelievedItemInEntryOrder)
{
    // The three items are worth 100, 200 - 10 = 190 and 50. Only the second has a relief with a
    // rate, so its position among the others decides the base.
    const platform::ColumnValues a { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("100.00") } };
    const qint64 exempt = schema_fixture::upsert(db(), u"CST_ICMS"_s, u"ID_CST_ICMS"_s, u"COD_CST_ICMS"_s, u"40"_s);
    const platform::ColumnValues b { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("200.00") }, { u"VALOR_DESCONTO"_s, schema_fixture::dec("10.00") },
        { u"ID_MOTIVO_ICMS_DESON"_s, 7 }, { u"ALIQ_ICMS"_s, schema_fixture::dec("12") }, { u"VALOR_ICMS_DESON"_s, schema_fixture::dec("14.00") },
        { u"ID_CST_ICMS"_s, exempt } };
    const platform::ColumnValues c { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("50.00") } };
    // Its relief is in its line all the same, so in the invoice's: not in the relief base.
    const platform::ColumnValues noRate { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("70.00") }, { u"ID_MOTIVO_ICMS_DESON"_s, 7 },
        { u"ALIQ_ICMS"_s, schema_fixture::dec("0") }, { u"VALOR_ICMS_DESON"_s, schema_fixture::dec("9.00") }, { u"ID_CST_ICMS"_s, exempt } };
    const struct {
        const char* name;
        std::vector<platform::ColumnValues> items;
        const char* base;
        const char* relief;
    } cases[] = {
        { "A, B, C", { a, b, c }, "290", "14" },
        { "B, A, C", { b, a, c }, "190", "14" },
        { "a relief reason without ICMS rate", { a, noRate }, "0", "9" },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const qint64 id = invoice();
        // The items are inserted in the order of the list, which is what makes the first two cases
        // differ; sorting them would make both the same.
        for (const auto& values : k.items)
            item(id, 0, values);
        const auto t = recompute(id);
        EXPECT_EQ(t.at(u"TT_BC_ICMS_Deson"_s), decimal(k.base));
        EXPECT_EQ(t.at(u"TT_VALOR_ICMS_Deson"_s), decimal(k.relief));
    }
}

TEST_F(InvoiceTotalsTest, SumsAreExactAndEveryColumnIsRebuilt)
{
    const qint64 id = invoice();
    // An interstate sale to a customer who is no contributor is needed for the three destination
    // columns to be totalled; otherwise they would be zero here.
    sellTo(id, u"2 - Operação interestadual"_s, false);
    // These are the item columns that receive the same amount, so each header total can be
    // compared with one common figure, and a column summed into the wrong place or left out stands
    // out.
    const char* columns[] = { "VALOR_BC_ICMS", "VALOR_ICMS", "VALOR_ICMS_FCP_UF_DEST", "VALOR_ICMS_INTER_DEST", "VALOR_ICMS_INTER_REMET",
        "VALOR_BC_ICMS_ST", "VALOR_ICMS_ST", "VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESCONTO", "VALOR_BC_II", "VALOR_II", "VALOR_BC_IPI",
        "VALOR_IPI", "VALOR_BC_PIS", "VALOR_PIS", "VALOR_BC_COFINS", "VALOR_COFINS", "VALOR_OUTRAS", "VALOR_FCP_ICMS", "VALOR_FCP_ST",
        "VALOR_FCP_ST_Ret", "VALOR_SUBTOTAL" };
    for (int i = 0; i < 3; ++i) {
        platform::ColumnValues values;
        // The amounts 0.10, 0.10 and 1234567.89 mix tenths, which have no exact binary form, with
        // a large number; a sum made in floating point could miss the expected cents.
        for (const char* column : columns)
            values.push_back({ QString::fromLatin1(column), schema_fixture::dec(i == 2 ? "1234567.89" : "0.10") });
        // The retained FCP-ST is the line of a situation taxed before (60); every other figure
        // one of 90.
        const platform::ColumnValues codes = situations(i == 0 ? u"60"_s : u"90"_s);
        values.insert(values.end(), codes.begin(), codes.end());
        item(id, 0, values);
    }
    auto t = recompute(id);
    // These figures are not in the line of the first item, which has situation 60, so they add up
    // to 0.10 + 1234567.89 = 1234567.99.
    for (const char* column : { "TT_BC_ICMS", "TT_VALOR_ICMS", "TT_VALOR_FCP_UF_Dest", "TT_VALOR_ICMS_UF_Dest", "TT_VALOR_ICMS_UF_Remet",
             "TT_BC_ICMS_ST", "TT_VALOR_ICMS_ST", "TT_VALOR_FCP", "TT_VALOR_FCP_ST" })
        EXPECT_EQ(t[QString::fromLatin1(column)], decimal("1234567.99")) << column;
    // The retained FCP-ST is the reverse: it counts for the item under 60 and not for the two
    // under 90, which leaves a single 0.10.
    EXPECT_EQ(t[u"TT_VALOR_FCP_ST_Ret"_s], decimal("0.10"));
    // These do not depend on the ICMS situation, so the three items count: 0.10 + 0.10 +
    // 1234567.89 = 1234568.09.
    for (const char* column : { "TT_VALOR_FRETE", "TT_VALOR_SEGURO", "TT_VALOR_DESCONTO", "TT_BC_II", "TT_VALOR_II", "TT_BC_IPI",
             "TT_VALOR_IPI", "TT_BC_PIS", "TT_VALOR_PIS", "TT_BC_COFINS", "TT_VALOR_COFINS", "TT_OUTRAS", "TT_VALOR_PRODUTOS" })
        EXPECT_EQ(t[QString::fromLatin1(column)], decimal("1234568.09")) << column;

    // Running it again, or after an item is deleted, rebuilds from the live items alone.
    EXPECT_EQ(recompute(id), t);
    // Only the item with the large amounts has a freight above 1, so it is the one marked as
    // deleted. The two others leave a freight of 0.10 + 0.10 = 0.20, which shows that nothing of
    // the earlier total is carried over.
    db().execute(
        u"UPDATE NOTA_FISCAL_SAIDA_ITENS SET EXCLUIDO = ? WHERE ID_NOTA_FISCAL_SAIDA = ? AND VALOR_FRETE > ?"_s, { true, id, schema_fixture::dec("1") });
    EXPECT_EQ(recompute(id)[u"TT_VALOR_FRETE"_s], decimal("0.20"));
}

// The destination state's shares are totalled where the items' lines write them (NA): an
// interstate sale to a customer who is no ICMS contributor, a line with an own ICMS.
TEST_F(InvoiceTotalsTest, DestinationSharesOnlyWhereTheLinesWriteThem)
{
    // The first case meets the three conditions at once, and each of the others breaks exactly one
    // of them, so a zero points to the condition that was tested.
    const struct {
        const char* name;
        const char* destination;
        bool contributor;
        const char* icms;
        const char* shares;
    } cases[] = {
        { "interstate, not a contributor", "2 - Operação interestadual", false, "90", "15.00" },
        { "interstate, a contributor", "2 - Operação interestadual", true, "90", "0" },
        { "within the state, not a contributor", "1 - Operação interna", false, "90", "0" },
        { "a line without own ICMS", "2 - Operação interestadual", false, "41", "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = invoice();
        sellTo(id, QString::fromUtf8(c.destination), c.contributor);
        platform::ColumnValues values = situations(QString::fromLatin1(c.icms));
        // The item's own ICMS is filled along with the shares, so in the last case it is the
        // situation 41, and not a missing amount, that keeps the shares out.
        for (const char* column : { "VALOR_ICMS", "VALOR_ICMS_FCP_UF_DEST", "VALOR_ICMS_INTER_DEST", "VALOR_ICMS_INTER_REMET" })
            values.push_back({ QString::fromLatin1(column), schema_fixture::dec("15.00") });
        item(id, 0, values);
        const auto t = recompute(id);
        // The three totals are checked together because they stand or fall together: either the
        // line writes the whole group or none of it.
        for (const char* column : { "TT_VALOR_FCP_UF_Dest", "TT_VALOR_ICMS_UF_Dest", "TT_VALOR_ICMS_UF_Remet" })
            EXPECT_EQ(t.at(QString::fromLatin1(column)), decimal(c.shares)) << column;
    }
}

TEST_F(InvoiceTotalsTest, AnotherCompanysInvoiceIsLeftAlone)
{
    const qint64 id = invoice(u"1 - NFe Normal"_s, u"01 - Dinheiro"_s, 2);
    // Regime 1 with an approximate tax of 5.00 is chosen because a calculation would reset that
    // amount, so the item reveals a run that touched it before checking the company.
    const qint64 line = item(id, 0, { { u"VALOR_SUBTOTAL"_s, schema_fixture::dec("100.00") }, { u"ID_CRT"_s, 1 }, { u"VALOR_TRIB"_s, schema_fixture::dec("5.00") } });
    EXPECT_FALSE(InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(db(), kCompany, id));
    // A key that does not exist gets the same answer as an invoice of another company, so the
    // caller cannot tell the two apart by the result.
    EXPECT_FALSE(InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(db(), kCompany, 999999));
    // The subtotal of 100.00 must not have reached the header. Together with the unchanged 5.00 on
    // the item, this shows that neither of the two tables was written.
    EXPECT_EQ(totals(id).at(u"TT_VALOR_PRODUTOS"_s), Decimal());
    EXPECT_EQ(db().selectOne(u"SELECT VALOR_TRIB FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { line })
                  ->decimal(u"VALOR_TRIB"_s),
        decimal("5"));
}

} // namespace
