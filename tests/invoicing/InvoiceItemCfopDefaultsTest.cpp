/*
 * Tests what choosing a CFOP does to an invoice item, against a database built from the full
 * schema. A test typically stores CFOP rows, fills the tax boxes with text, runs a handler of
 * InvoiceItemCfopDefaults and reads back two objects: the boxes, with rates and calculated
 * amounts, and the state, with selected IDs, code texts, box colours, messages and flags. The
 * handlers change both in place, so a test that picks twice carries the first pick's results into
 * the second. Amounts are checked along with rates because a pick also recalculates the item.
 */
#include "FullSchema.h"
#include "InvoiceItemTaxTestSupport.h"
#include "SchemaFixture.h"
#include "TestDatabase.h"

#include "invoicing/InvoiceItemCfopDefaults.h"
#include "invoicing/InvoiceItemStDatabaseLookups.h"
#include "invoicing/InvoiceItemTaxRules.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using schema_fixture::decimal;
using namespace invoicing;
using namespace invoicing::test;
using Icon = InvoiceItemMessage::Icon;

class InvoiceItemCfopDefaultsTest : public testing::Test {
protected:
    // The body may already use db(): m_database is declared last, but every member is constructed
    // before the body runs. The IDs kept here are what the CFOP rows of the tests refer to.
    InvoiceItemCfopDefaultsTest()
    {
        m_company = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, 0 }, { u"CREDITO_ICMS_SIMPLES"_s, schema_fixture::dec("1.25") } });
        m_origem = db().insert(u"ORIGEM"_s, u"ID_ORIGEM"_s, { { u"ORIGEM"_s, u"2 - Estrangeira - Mercado Interno"_s } });
        m_cst = db().insert(u"CST_ICMS"_s, u"ID_CST_ICMS"_s, { { u"CST_ICMS"_s, u"101 - Tributada com Credito"_s } });
        m_celi = db().insert(u"CELI"_s, u"ID_CELI"_s, { { u"COD"_s, u"999"_s } });
    }

    platform::Database& db() { return m_database.db(); }

    qint64 cfop(const QString& code, const platform::ColumnValues& more = {})
    {
        // The extra columns are appended, not merged, so a caller must not pass CFOP or
        // Gera_Receita again: the column would then be listed twice.
        platform::ColumnValues values { { u"CFOP"_s, code }, { u"Gera_Receita"_s, true } };
        values.insert(values.end(), more.begin(), more.end());
        return db().insert(u"CFOP"_s, u"ID_CFOP"_s, values);
    }

    // One unit at 1.000,00 with the rates a user typed before picking the CFOP.
    static InvoiceItemTaxBoxes typed(const QString& code)
    {
        // Box texts use the comma as decimal separator. Discount, other charges and freight stay
        // blank so that the item is worth exactly 1.000,00, and the 3% reduction brings the ICMS
        // base to 970,00 in the tests that keep it.
        return item({ BOX(txt_Qtde, "1"), BOX(txt_ValorUnitario, "1.000,00"), BOX(txt_ValorDesconto_Item, ""), BOX(txt_OutrosItem, ""),
            BOX(txt_ValorFreteItem, ""), BOX(txt_ICMS, "18"), BOX(txt_IPI, "5"), BOX(txt_PISItem, "1,65"), BOX(txt_COFINSItem, "7,6"),
            BOX(txt_PercentReducao, "3"), { &InvoiceItemTaxBoxes::cbo_CFOP_Item, code } });
    }

    // A pick from the list: the list's row names the CFOP (the reference data holds every code
    // already, so a code alone does not tell the rows apart); without one the text is looked up.
    void pick(InvoiceItemCfopState& s, InvoiceItemTaxBoxes& b, std::optional<qint64> idCfop = std::nullopt)
    {
        // The rules work on the lookups, so the lookups are declared first and outlive them. Both
        // are built anew for each pick, which leaves s and b as the only objects carried from one
        // pick to the next.
        InvoiceItemStDatabaseLookups lookups(db(), 0);
        InvoiceItemTaxRules rules(lookups);
        InvoiceItemCfopDefaults::cbo_CFOP_Item_Click(db(), m_company, s, b, rules, idCfop);
    }

    qint64 m_company = 0;
    qint64 m_origem = 0;
    qint64 m_cst = 0;
    qint64 m_celi = 0;
    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
};

TEST_F(InvoiceItemCfopDefaultsTest, APickReplacesTheCodesAndKeepsRatesItDoesNotImpose)
{
    // The row has an ICMS rate of 12 but does not set Impor_ICMS, so the rate is no more than a
    // suggestion and must not displace the typed 18.
    const qint64 id = cfop(
        u"5102"_s, { { u"ID_ORIGEM"_s, m_origem }, { u"ID_CST_ICMS"_s, m_cst }, { u"ID_CELI"_s, m_celi }, { u"Aliq_ICMS"_s, schema_fixture::dec("12") } });
    InvoiceItemCfopState s;
    // A leftover IPI code from an earlier choice. The new CFOP names none, so both the text and
    // its ID have to be emptied, not kept.
    s.cbo_CST_IPI = u"50 - Saida Tributada"_s;
    s.ID_CST_IPI_Sel = 4;
    InvoiceItemTaxBoxes b = typed(u"5102"_s);
    pick(s, b, id);
    EXPECT_EQ(s.ID_CFOP_Sel, id);
    EXPECT_EQ(s.ID_Origem_Sel, m_origem);
    EXPECT_EQ(s.cbo_OrigemMP, u"2 - Estrangeira - Mercado Interno"_s);
    EXPECT_EQ(s.cbo_CST_ICMS, u"101 - Tributada com Credito"_s);
    EXPECT_EQ(s.cbo_CELI, u"999"_s);
    EXPECT_EQ(s.ID_CST_IPI_Sel, 0);
    EXPECT_EQ(s.cbo_CST_IPI, QString());
    EXPECT_EQ(b.txt_ICMS, u"18"_s);
    EXPECT_EQ(b.txt_PercentReducao, u"3"_s);
    for (const QString& box : { u"txt_ICMS"_s, u"txt_IPI"_s, u"txt_PISItem"_s, u"txt_COFINSItem"_s, u"txt_PercentReducao"_s })
        EXPECT_EQ(s.colours.value(box), RateBoxColour::Normal) << box.toStdString();
    EXPECT_TRUE(s.messages.empty());
    // 1.000,00 less 3% is 970,00, and 18% of that is 174,60: the amount follows the rates that
    // were kept.
    EXPECT_EQ(b.txt_ValICMSItem, u"174,60"_s);
}

TEST_F(InvoiceItemCfopDefaultsTest, ImposedRatesAreWrittenMarkedAndAnnounced)
{
    // A reduction of zero leaves the typed 3 alone and unmarked, while 4.5 is imposed together
    // with the ICMS rate. In the last case the rates are imposed just the same, but a CFOP that
    // came from the invoice model raises no message.
    const struct {
        const char* name;
        const char* reduction;
        bool fromModel;
        const char* reductionBox;
        RateBoxColour reductionColour;
        size_t messages;
    } cases[] = {
        { "ICMS without reduction", "0", false, "3", RateBoxColour::Normal, 1 },
        { "ICMS with reduction", "4.5", false, "4,5", RateBoxColour::Imposed, 1 },
        { "from the invoice model", "0", true, "3", RateBoxColour::Normal, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cfop(u"5101"_s,
            { { u"Aliq_ICMS"_s, schema_fixture::dec("12") }, { u"Impor_ICMS"_s, true }, { u"Aliq_Reducao_BC_ICMS"_s, schema_fixture::dec(c.reduction) },
                { u"Aliq_IPI"_s, schema_fixture::dec("15") }, { u"Impor_IPI"_s, true }, { u"Aliq_PIS"_s, schema_fixture::dec("0.65") } });
        InvoiceItemCfopState s;
        s.CFOP_Do_Modelo = c.fromModel;
        InvoiceItemTaxBoxes b = typed(u"5101"_s);
        InvoiceItemStDatabaseLookups lookups(db(), 0);
        InvoiceItemTaxRules rules(lookups);
        // Each pass stores one more 5101, so the code alone would be ambiguous; the highest ID is
        // taken as the row of the current case.
        InvoiceItemCfopDefaults::cbo_CFOP_Item_Click(
            db(), m_company, s, b, rules, db().scalar(u"SELECT MAX(ID_CFOP) FROM CFOP"_s).toLongLong());
        EXPECT_EQ(b.txt_ICMS, u"12"_s);
        EXPECT_EQ(b.txt_IPI, u"15"_s);
        // The row's PIS rate of 0.65 comes without an imposing flag, so the typed 1,65 stays even
        // though ICMS and IPI of the same row are imposed.
        EXPECT_EQ(b.txt_PISItem, u"1,65"_s);
        EXPECT_EQ(b.txt_PercentReducao, QString::fromLatin1(c.reductionBox));
        EXPECT_EQ(s.colours.value(u"txt_ICMS"_s), RateBoxColour::Imposed);
        EXPECT_EQ(s.colours.value(u"txt_IPI"_s), RateBoxColour::Imposed);
        EXPECT_EQ(s.colours.value(u"txt_PISItem"_s), RateBoxColour::Normal);
        EXPECT_EQ(s.colours.value(u"txt_PercentReducao"_s), c.reductionColour);
        // This has to be an ASSERT: with a wrong count of zero, the front() below would read from
        // an empty list.
        ASSERT_EQ(s.messages.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(
                s.messages.front(), (InvoiceItemMessage { u"Uma ou mais Aliquota(s) foram impostas."_s, u"DICA..."_s, Icon::Warning }));
        }
    }
}

TEST_F(InvoiceItemCfopDefaultsTest, ZonaFrancaReliefAndTheInternalOperationCheck)
{
    cfop(u"6110"_s);
    cfop(u"6102"_s);
    cfop(u"5102"_s);
    cfop(u"1202"_s);
    const InvoiceItemMessage zonaFranca { u"Aliquota de 7% de Desoneração. Referente ao Envio a Zona Franca de Manaus."_s, u"DICA..."_s,
        Icon::Warning };
    const InvoiceItemMessage notInternal { u"Esse CFOP não condiz com Operação Interna."_s, u"ERRO."_s, Icon::Error };
    // The two checks are independent, so 6110 on an internal operation yields both messages, the
    // relief first. The internal check works one way only: 6102 is refused for an internal
    // operation, but 5102 on an interstate one passes without a word.
    const struct {
        const char* cfop;
        const char* destination;
        std::vector<InvoiceItemMessage> messages;
    } cases[] = {
        { "6110", "2 - Operação interestadual", { zonaFranca } },
        { "6102", "1 - Operação interna", { notInternal } },
        { "6110", "1 - Operação interna", { zonaFranca, notInternal } },
        { "5102", "1 - Operação interna", {} },
        { "1202", "1 - Operação interna", {} },
        { "5102", "2 - Operação interestadual", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cfop) + " " + c.destination);
        InvoiceItemCfopState s;
        s.cbo_destino_operacao = QString::fromUtf8(c.destination);
        InvoiceItemTaxBoxes b = typed(QString::fromLatin1(c.cfop));
        // The relief rate starts at 12 so that the 7 found afterwards can only come from the pick.
        // The reduction is cleared to keep the full 1.000,00 in play: 7% of it gives 70 and 12%
        // gives 120,00.
        b.txt_Aliq_Deson_ICMS = u"12"_s;
        b.txt_ICMS = u"12"_s;
        b.txt_PercentReducao.clear();
        // No row ID is passed, so this test covers the path where the CFOP is found by its text.
        pick(s, b);
        EXPECT_EQ(s.messages, c.messages);
        EXPECT_EQ(b.cbo_CFOP_Item, QString::fromLatin1(c.cfop));
        if (QString::fromLatin1(c.cfop) == u"6110"_s) {
            EXPECT_EQ(b.txt_Aliq_Deson_ICMS, u"7"_s);
            EXPECT_EQ(b.txt_vl_icms_deson_item, u"70"_s);
            EXPECT_EQ(b.txt_ValICMSItem, u"120,00"_s);
            EXPECT_EQ(b.txt_BaseCalcICMSItem, u"0,00"_s);
        }
    }
}

TEST_F(InvoiceItemCfopDefaultsTest, ChangingTheTextClearsOrPreparesAnImport)
{
    InvoiceItemCfopState s;
    // Any non-zero ID will do as a chosen CFOP, since the change handler gets no database to look
    // it up in.
    s.ID_CFOP_Sel = 9;
    s.ID_Origem_Sel = m_origem;
    s.cbo_OrigemMP = u"2 - Estrangeira"_s;
    InvoiceItemTaxBoxes b = typed(u"3102"_s);
    b.txt_Valor_AFRMM = u"150,00"_s;
    InvoiceItemCfopDefaults::cbo_CFOP_Item_Change(s, b);
    // typed() puts nothing in this box, and the handler fills it with 0,00; the AFRMM amount
    // already entered is not overwritten.
    EXPECT_EQ(b.txt_vl_desp_adu, u"0,00"_s);
    EXPECT_EQ(b.txt_Valor_AFRMM, u"150,00"_s);
    EXPECT_EQ(s.cbo_OrigemMP, u"2 - Estrangeira"_s) << "a chosen CFOP keeps its codes while the text is edited";

    // An empty text drops the selection, its codes and the imposed colour, but the ICMS rate
    // itself stays in its box.
    b.cbo_CFOP_Item.clear();
    s.colours[u"txt_ICMS"_s] = RateBoxColour::Imposed;
    InvoiceItemCfopDefaults::cbo_CFOP_Item_Change(s, b);
    EXPECT_EQ(s.ID_CFOP_Sel, 0);
    EXPECT_EQ(s.ID_Origem_Sel, 0);
    EXPECT_EQ(s.cbo_OrigemMP, QString());
    EXPECT_EQ(s.colours.value(u"txt_ICMS"_s), RateBoxColour::Normal);
    EXPECT_EQ(b.txt_ICMS, u"18"_s);
}

TEST_F(InvoiceItemCfopDefaultsTest, TheInvoiceModelsDefaultCfop)
{
    const qint64 idCfop = cfop(u"5405"_s, { { u"Aliq_ICMS"_s, schema_fixture::dec("12") }, { u"Impor_ICMS"_s, true } });
    const qint64 withDefault = db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"Nome_Modelo"_s, u"Venda"_s }, { u"ID_CFOP_PADRAO"_s, idCfop } });
    const qint64 withoutDefault = db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
        { { u"ID_EMPRESA"_s, m_company }, { u"Nome_Modelo"_s, u"Outra"_s }, { u"ID_CFOP_PADRAO"_s, 0 } });
    auto invoiceOf = [&](qint64 model, qint64 number) {
        return db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
            { { u"ID_EMPRESA"_s, m_company }, { u"NUMERO_NFe"_s, number }, { u"ID_MODELO_NFe"_s, model } });
    };
    InvoiceItemStDatabaseLookups lookups(db(), 0);
    InvoiceItemTaxRules rules(lookups);

    InvoiceItemCfopState s;
    // The CFOP box starts empty, so the 5405 found later was written by the handler from the
    // model's row.
    InvoiceItemTaxBoxes b = typed(QString());
    InvoiceItemCfopDefaults::ADICIONANDO_CFOP_PADRAO_PELO_MODELO(db(), m_company, invoiceOf(withDefault, 1), s, b, rules);
    EXPECT_EQ(b.cbo_CFOP_Item, u"5405"_s);
    EXPECT_EQ(s.ID_CFOP_Sel, idCfop);
    // The flag marks the CFOP as the model's, which is why the imposed 12 replaces the typed 18
    // without a message. The amount is 12% of 970,00, so 116,40.
    EXPECT_TRUE(s.CFOP_Do_Modelo);
    EXPECT_EQ(b.txt_ICMS, u"12"_s);
    EXPECT_TRUE(s.messages.empty());
    EXPECT_EQ(b.txt_ValICMSItem, u"116,40"_s);

    // Three ways to have no default: a model whose CFOP is 0, an invoice without a model, and an
    // invoice ID that was not stored. The boxes are compared as a whole, so a change to any
    // compared box would show.
    for (const qint64 invoice : { invoiceOf(withoutDefault, 2), invoiceOf(0, 3), qint64(999999) }) {
        InvoiceItemCfopState none;
        InvoiceItemTaxBoxes untouched = typed(QString());
        InvoiceItemCfopDefaults::ADICIONANDO_CFOP_PADRAO_PELO_MODELO(db(), m_company, invoice, none, untouched, rules);
        EXPECT_EQ(untouched, typed(QString()));
        EXPECT_EQ(none.ID_CFOP_Sel, 0);
    }
}

TEST_F(InvoiceItemCfopDefaultsTest, SimplesCreditRate)
{
    // The regime text decides whether the rate is loaded. The bare word "Simples" gives nothing,
    // so the name without its number is not enough.
    const struct {
        const char* crt;
        const char* expected;
    } cases[] = { { "1 - Simples Nacional", "1,25" }, { "2 - Simples Nacional - excesso", "1,25" }, { "3 - Regime Normal", "" }, { "", "" },
        { "Simples", "" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.crt);
        InvoiceItemTaxBoxes b = typed(u"5102"_s);
        b.cbo_CRT = QString::fromUtf8(c.crt);
        InvoiceItemCfopDefaults::ADICIONANDO_ALIQ_SIMPLES(db(), m_company, b);
        EXPECT_EQ(b.txt_aliq_icms_SN, QString::fromLatin1(c.expected));
    }

    // A CFOP granting the credit loads it; one that does not keeps it.
    const qint64 granting = cfop(u"5101"_s, { { u"Aproveitamento_SIMPLES"_s, true } });
    const qint64 plain = cfop(u"5102"_s);
    InvoiceItemCfopState s;
    InvoiceItemTaxBoxes b = typed(u"5101"_s);
    pick(s, b, granting);
    EXPECT_EQ(b.txt_aliq_icms_SN, u"1,25"_s);
    // The credit is 1,25% of the full 1.000,00, hence 12,50; on the base reduced by 3% it would be
    // about 12,13.
    EXPECT_EQ(b.txt_vl_cred_icms_SN, u"12,50"_s);
    EXPECT_FALSE(s.creditoSimplesSemCadastro);
    b.cbo_CFOP_Item = u"5102"_s;
    pick(s, b, plain);
    EXPECT_EQ(b.txt_aliq_icms_SN, u"1,25"_s);

    // Without a registered credit rate the window is told to ask.
    db().execute(u"UPDATE EMPRESAS SET CREDITO_ICMS_SIMPLES = NULL"_s);
    b.cbo_CFOP_Item = u"5101"_s;
    pick(s, b, granting);
    EXPECT_TRUE(s.creditoSimplesSemCadastro);
}

TEST_F(InvoiceItemCfopDefaultsTest, PickingTheSameCfopAgainChangesNothing)
{
    const qint64 id
        = cfop(u"5102"_s, { { u"Aliq_ICMS"_s, schema_fixture::dec("12") }, { u"Impor_ICMS"_s, true }, { u"Aliq_Reducao_BC_ICMS"_s, schema_fixture::dec("10") } });
    InvoiceItemCfopState s;
    InvoiceItemTaxBoxes b = typed(u"5102"_s);
    b.cbo_consumidor_final = u"1 - Consumidor Final"_s;
    // The first pick sets the reference: 12% of the base of 940,5 is 112,86.
    pick(s, b, id);
    const InvoiceItemTaxBoxes first = b;
    EXPECT_EQ(b.txt_BaseCalcICMSItem, u"940,5"_s);
    EXPECT_EQ(b.txt_ValICMSItem, u"112,86"_s);
    // Each repeat starts from boxes the previous pick has already filled. If the reduction were
    // taken from the reduced base again, the amounts would shrink with every pass and differ from
    // the first result.
    for (int i = 0; i < 3; ++i)
        pick(s, b, id);
    EXPECT_EQ(b, first);
}

} // namespace
