// Every path through an item's taxes gives the first run's boxes: leaving any box with no
// change typed, saving, and opening the stored item again, on either engine.
#include "InvoiceItemTaxTestSupport.h"
#include "InvoiceMoneyFixture.h"

#include "invoicing/InvoiceItemColumns.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/InvoiceItemTaxRules.h"
#include "invoicing/InvoiceItemTaxText.h"

using namespace Qt::StringLiterals;
using namespace invoice_money;
using invoicing::InvoiceItemRecord;
using invoicing::InvoiceItemTaxBoxes;
using invoicing::InvoiceItemTaxRules;
using invoicing::test::BoxText;
using invoicing::test::FakeStLookups;
using platform::Decimal;

namespace {

using invoicing::test::StoredBox;
using invoicing::test::storedBoxes;

// Every box whose leaving runs something, as the trigger table lists them.
const QStringList& domesticEvents()
{
    // Built once on the first call and returned by reference, so the loops in runFamily can walk
    // it twice without copying. The list order is also the order in which the first of those loops
    // leaves the boxes, each event starting from what the previous one left behind.
    static const QStringList events { u"txt_ValorUnitario"_s, u"txt_ValorDesconto_Item"_s, u"txt_ValorFreteItem"_s,
        u"txt_ValorSeguroItem"_s, u"txt_ICMS"_s, u"txt_PercentReducao"_s, u"txt_IPI"_s, u"txt_PISItem"_s, u"txt_COFINSItem"_s,
        u"txt_OutrosItem"_s, u"txt_Qtde"_s, u"txt_BaseCalcICMSItem"_s, u"txt_BC_IPI_Item"_s, u"txt_BC_PIS_Item"_s,
        u"txt_vl_BC_COFINS_Item"_s, u"txt_Aliq_Deson_ICMS"_s, u"txt_vl_icms_deson_item"_s, u"txt_aliq_fcp"_s, u"txt_N17b_Aliq_ICMS_FCP"_s,
        u"txt_Aliq_ICMS_InterEstadual"_s, u"txt_Aliq_Inter_ICMS_UF_Dest"_s, u"txt_Aliq_Provisorio_Part_ICMS"_s,
        u"txt_Valor_BC_ICMS_UF_Dest"_s, u"txt_aliquota_MVA_ST"_s, u"txt_aliquota_Red_ST"_s, u"txt_CalcICMSSubstitItem"_s, u"txt_ICMSSubs"_s,
        u"txt_vl_IOF_Item"_s, u"txt_aliq_icms_SN"_s };
    return events;
}

// An import item's boxes whose leaving runs the import module.
const QStringList& importEvents()
{
    // Holds three boxes the domestic list lacks, txt_aliq_II_item, txt_Valor_AFRMM and
    // txt_vl_desp_adu, and leaves out the ST, FCP and interstate boxes. runFamily picks one list
    // or the other from Family::import, so a new event box has to be added to the list of the kind
    // of item it acts on.
    static const QStringList events { u"txt_ValorUnitario"_s, u"txt_ValorDesconto_Item"_s, u"txt_ValorFreteItem"_s,
        u"txt_ValorSeguroItem"_s, u"txt_ICMS"_s, u"txt_PercentReducao"_s, u"txt_IPI"_s, u"txt_PISItem"_s, u"txt_COFINSItem"_s,
        u"txt_aliq_II_item"_s, u"txt_Valor_AFRMM"_s, u"txt_vl_desp_adu"_s, u"txt_vl_IOF_Item"_s };
    return events;
}

// One tax case. typed and contributor make the item, customerState and method go to the fake
// lookups instead, and import chooses both the step of the first run and the list of events. It is
// filled by position in families(), so the order of the members matters.
struct Family {
    const char* name;
    std::vector<BoxText> typed;
    bool contributor = false;
    QString customerState = u"RJ"_s;
    // The default holds only when the initializer stops before this member. The rows of families()
    // that give {} here, such as both MVA cases, get an empty method, not Convencional.
    QString method = u"Convencional"_s;
    // Boxes the first run must give, worked out by hand from the tax rules.
    std::vector<invoicing::test::ExpectedBox> expected;
    // Last, with a default, so the domestic rows can leave it out and only the import row sets it.
    bool import = false;
};

#define TYPED(field, text) BOX(field, text)

// Each expected value can be followed by hand. In "normal", 10 x 12,50 is 125, and the discount of
// 5 cancels the 2 and 3 of other costs and freight; 18% of 125 is 22,50, and the PIS base is 125 -
// 22,50 = 102,5. In "reduction", 123,45 less 10% is 111,105, kept at three places, and 18% of it,
// 19,9989, shows as 20,00.
std::vector<Family> families()
{
    // With this box typed the IPI joins the ICMS base: in "final consumer", 1.000,00 plus 10% is
    // 1100, and 12% of that is 132,00.
    const BoxText finalConsumer = TYPED(cbo_consumidor_final, "1 - Consumidor Final");
    // Typed in the four ST rows, which are also the rows whose customer is a contributor.
    const BoxText stNcm = TYPED(cbo_NCM, "84714900");
    // The ST rows differ in how the base is made. Convenio 52/17 takes the ICMS out and puts the
    // inner rates in: (1100 - 132) / (1 - 0,20) = 1210, where 0,20 is 18% plus the 2% FCP, and 18%
    // of 1210 less 132 is 85,8. MVA marks up the unreduced value: 1.000,00 plus 50% is 1500, and
    // 18% of it less the reduced ICMS of 108 is 162. "relief 6110 with reduction" lists no
    // expected boxes, so it is held only to the comparisons between runs.
    return {
        { "normal",
            { TYPED(cbo_CFOP_Item, "5102"), TYPED(txt_Qtde, "10"), TYPED(txt_ValorUnitario, "12,50"), TYPED(txt_ValorDesconto_Item, "5,00"),
                TYPED(txt_OutrosItem, "2,00"), TYPED(txt_ValorFreteItem, "3,00"), TYPED(txt_ICMS, "18"), TYPED(txt_IPI, "10"),
                TYPED(txt_PISItem, "1,65"), TYPED(txt_COFINSItem, "7,6") },
            false, u"SP"_s, {}, { SHOWS(txt_BaseCalcICMSItem, "125"), SHOWS(txt_ValICMSItem, "22,50"), SHOWS(txt_BC_PIS_Item, "102,5") } },
        { "reduction",
            { TYPED(cbo_CFOP_Item, "5102"), TYPED(txt_Qtde, "1"), TYPED(txt_ValorUnitario, "123,45"), TYPED(txt_ICMS, "18"),
                TYPED(txt_PercentReducao, "10"), TYPED(txt_IPI, "5"), TYPED(txt_PISItem, "1,65"), TYPED(txt_COFINSItem, "7,6") },
            false, u"SP"_s, {}, { SHOWS(txt_BaseCalcICMSItem, "111,105"), SHOWS(txt_ValICMSItem, "20,00") } },
        { "final consumer",
            { TYPED(txt_PISItem, "0"), TYPED(txt_COFINSItem, "0"), TYPED(cbo_CFOP_Item, "5102"), finalConsumer, TYPED(txt_Qtde, "1"),
                TYPED(txt_ValorUnitario, "1.000,00"), TYPED(txt_ICMS, "12"), TYPED(txt_IPI, "10") },
            false, u"SP"_s, {}, { SHOWS(txt_BaseCalcICMSItem, "1100"), SHOWS(txt_ValICMSItem, "132,00") } },
        { "ST Convencional with reduction",
            { TYPED(txt_IPI, "0"), TYPED(txt_PISItem, "0"), TYPED(txt_COFINSItem, "0"), TYPED(cbo_CFOP_Item, "6102"), finalConsumer, stNcm,
                TYPED(txt_Qtde, "1"), TYPED(txt_ValorUnitario, "383.397,75"), TYPED(txt_PercentReducao, "10"), TYPED(txt_ICMS, "25"),
                TYPED(txt_ICMSSubs, "18"), TYPED(txt_N23b_Aliq_FCP_ST, "2") },
            true, u"RJ"_s, u"Convencional"_s, { SHOWS(txt_ValICMSItem, "86264,49") } },
        { "ST Convenio 52/17",
            { TYPED(txt_PISItem, "0"), TYPED(txt_COFINSItem, "0"), TYPED(cbo_CFOP_Item, "6102"), finalConsumer, stNcm, TYPED(txt_Qtde, "1"),
                TYPED(txt_ValorUnitario, "1.000,00"), TYPED(txt_IPI, "10"), TYPED(txt_ICMS, "12"), TYPED(txt_ICMSSubs, "18"),
                TYPED(txt_N23b_Aliq_FCP_ST, "2") },
            true, u"RJ"_s, u"Convenio 52/17"_s,
            { SHOWS(txt_ValICMSItem, "132"), SHOWS(txt_CalcICMSSubstitItem, "1210"), SHOWS(txt_ValICMSSubstitItem, "85,8") } },
        { "ST MVA with reduction",
            { TYPED(txt_IPI, "0"), TYPED(txt_PISItem, "0"), TYPED(txt_COFINSItem, "0"), TYPED(cbo_CFOP_Item, "6102"),
                TYPED(cbo_CRT, "3 - Regime Normal"), stNcm, TYPED(txt_Qtde, "1"), TYPED(txt_ValorUnitario, "1.000,00"),
                TYPED(txt_PercentReducao, "10"), TYPED(txt_ICMS, "12"), TYPED(txt_aliquota_MVA_ST, "50"), TYPED(txt_ICMSSubs, "18") },
            true, u"RJ"_s, {},
            { SHOWS(txt_ValICMSItem, "108"), SHOWS(txt_CalcICMSSubstitItem, "1500"), SHOWS(txt_ValICMSSubstitItem, "162") } },
        { "ST MVA without reduction",
            { TYPED(txt_IPI, "0"), TYPED(txt_PISItem, "0"), TYPED(txt_COFINSItem, "0"), TYPED(cbo_CFOP_Item, "5102"), stNcm,
                TYPED(txt_Qtde, "1"), TYPED(txt_ValorUnitario, "1.000,00"), TYPED(txt_ICMS, "18"), TYPED(txt_aliquota_MVA_ST, "40"),
                TYPED(txt_ICMSSubs, "18") },
            true, u"SP"_s, {},
            { SHOWS(txt_ValICMSItem, "180"), SHOWS(txt_CalcICMSSubstitItem, "1400"), SHOWS(txt_ValICMSSubstitItem, "72") } },
        { "relief 6109",
            { TYPED(cbo_CFOP_Item, "6109"), finalConsumer, TYPED(txt_Qtde, "1"), TYPED(txt_ValorUnitario, "1.000,00"),
                TYPED(txt_Aliq_Deson_ICMS, "7"), TYPED(txt_ICMS, "12"), TYPED(txt_IPI, "10"), TYPED(txt_PISItem, "1,65"),
                TYPED(txt_COFINSItem, "7,6") },
            false, u"AM"_s, {},
            { SHOWS(txt_ValICMSItem, "132,00"), SHOWS(txt_vl_icms_deson_item, "70"), SHOWS(txt_vl_PIS_Item, "16,50"),
                SHOWS(txt_vl_COFINS_Item, "76,00"), SHOWS(txt_BaseCalcICMSItem, "0,00") } },
        { "relief 6110 with reduction",
            { TYPED(cbo_CFOP_Item, "6110"), TYPED(txt_Qtde, "3"), TYPED(txt_ValorUnitario, "41,17"), TYPED(txt_PercentReducao, "33,33"),
                TYPED(txt_Aliq_Deson_ICMS, "7"), TYPED(txt_ICMS, "12"), TYPED(txt_IPI, "10"), TYPED(txt_PISItem, "1,65"),
                TYPED(txt_COFINSItem, "7,6") },
            false, u"AM"_s, {}, {} },
        { "Simples credit",
            { TYPED(txt_IPI, "0"), TYPED(cbo_CFOP_Item, "5102"), TYPED(cbo_CRT, "1 - Simples Nacional"), TYPED(txt_Qtde, "4"),
                TYPED(txt_ValorUnitario, "250,00"), TYPED(txt_ICMS, "0"), TYPED(txt_aliq_icms_SN, "2,56"), TYPED(txt_PISItem, "0"),
                TYPED(txt_COFINSItem, "0") },
            false, u"SP"_s, {}, { SHOWS(txt_vl_cred_icms_SN, "25,60"), SHOWS(txt_BaseCalcICMSItem, "0,00") } },
        { "DIFAL and FCP",
            { TYPED(txt_IPI, "0"), TYPED(txt_PISItem, "0"), TYPED(txt_COFINSItem, "0"), TYPED(cbo_CFOP_Item, "6102"), finalConsumer,
                TYPED(txt_Qtde, "2"), TYPED(txt_ValorUnitario, "500,00"), TYPED(txt_ICMS, "12"), TYPED(txt_aliq_fcp, "2"),
                TYPED(txt_Aliq_ICMS_InterEstadual, "12"), TYPED(txt_Aliq_Inter_ICMS_UF_Dest, "18"),
                TYPED(txt_Aliq_Provisorio_Part_ICMS, "100"), TYPED(txt_N17b_Aliq_ICMS_FCP, "2") },
            false, u"RJ"_s, {},
            { SHOWS(txt_Valor_ICMS_FCP_UF_Dest, "20,00"), SHOWS(txt_Valor_ICMS_InterUF_Dest, "60,00"),
                SHOWS(txt_N17c_Val_ICMS_FCP, "20,00") } },
        { "import",
            { TYPED(cbo_CFOP_Item, "3102"), TYPED(txt_Qtde, "10"), TYPED(txt_ValorUnitario, "100,00"), TYPED(txt_aliq_II_item, "10"),
                TYPED(txt_IPI, "10"), TYPED(txt_PISItem, "2,1"), TYPED(txt_COFINSItem, "9,65"), TYPED(txt_ICMS, "18"),
                TYPED(txt_vl_desp_adu, "50"), TYPED(txt_Valor_AFRMM, "25") },
            false, u"SP"_s, {}, { SHOWS(txt_vl_II_Item, "100,00") }, true },
    };
}

// Holds the product and the invoice that the items are saved under, and the conversions between
// the tax rules' boxes and the store's record. Both conversions walk storedBoxes(), so a box
// missing from that table is neither saved, reloaded nor compared here.
class TaxPaths : public InvoiceMoneyTest {
protected:
    TaxPaths()
    {
        // Both ids must exist before record() is called, since it copies them into each item it
        // builds.
        m_product = product();
        m_invoice = invoice(4321);
    }

    // The contributor flag is set apart from the typed texts because it is a bool on the boxes and
    // not a box with a text.
    static InvoiceItemTaxBoxes typedItem(const Family& family)
    {
        InvoiceItemTaxBoxes b = invoicing::test::emptyItem(family.typed);
        b.Cliente_Contribuinte_ICMS = family.contributor;
        return b;
    }

    // Each entry of storedBoxes() pairs a pointer to a member of the tax boxes with one to a
    // member of the record, so one loop copies them all. ID_NF_Saida_Item is not set here; a
    // caller that saves over an earlier item sets it afterwards.
    InvoiceItemRecord record(const InvoiceItemTaxBoxes& b) const
    {
        InvoiceItemRecord r;
        r.ID_NF_Saida = m_invoice;
        r.ID_Item_Sel = m_product;
        r.cbo_Produtos = u"Produto"_s;
        for (const StoredBox& stored : storedBoxes())
            r.*stored.column = b.*stored.box;
        return r;
    }

    // The stored item as the frame shows it, with the window's variables the load sets.
    InvoiceItemTaxBoxes reopened(qint64 id, const InvoiceItemTaxBoxes& typed)
    {
        const auto loaded = invoicing::loadInvoiceItem(db(), kCompany, id, typed.cbo_finalidade_emissao);
        EXPECT_TRUE(loaded);
        // Starts from the typed item so that what has no stored column, such as the contributor
        // flag, keeps its value; the loop then replaces each stored box with what the load gave.
        InvoiceItemTaxBoxes b = typed;
        for (const StoredBox& stored : storedBoxes())
            b.*stored.box = loaded->record.*stored.column;
        // The two bases are no boxes of the record, so they come from the load result itself.
        // Without them the events run after reopening would start from the typed item's bases.
        b.Base_Calculo_Bruta = loaded->baseCalculoBruta;
        b.Base_Calculo_Item = loaded->baseCalculoItem;
        return b;
    }

    // The first run, every event, save and reopen, every event again.
    void runFamily(const Family& family);

    qint64 m_product = 0;
    qint64 m_invoice = 0;
};

// The computed bases as the store keeps them.
class StoredBases : public TaxPaths { };

Decimal valueOf(const QString& box)
{
    // Comparing by value lets "132" and "132,00" agree, which a comparison of texts would not. A
    // text that read() cannot take becomes -999999, far from the amounts used here, so it shows as
    // a mismatch against a real number.
    return invoicing::taxtext::read(box).value_or(Decimal::fromInt(-999999));
}

// The comparisons use EXPECT, so one run reports each box that differs. The ASSERT on the save
// leaves only this function, and the caller's loop goes on with the next family.
void TaxPaths::runFamily(const Family& family)
{
    // The same lines run for each family, so without the name in the trace a failure would not
    // tell which case it belongs to.
    SCOPED_TRACE(family.name);
    FakeStLookups lookups;
    // State and method are set before the rules are built over the lookups, so the first run
    // already works with the family's own values.
    lookups.uf = family.customerState;
    lookups.method = family.method;
    InvoiceItemTaxRules rules(lookups);
    const QStringList& events = family.import ? importEvents() : domesticEvents();

    // The first run: the whole chain, or the import module for an import item.
    InvoiceItemTaxBoxes first = typedItem(family);
    // Writes its results into first, which is then the reference for everything below. An import
    // item runs the single import step in place of the chain.
    rules.run(
        family.import ? std::vector { invoicing::InvoiceItemTaxStep::MODULO_NOTA_IMPORTACAO } : InvoiceItemTaxRules::wholeChain(), first);
    invoicing::test::expectBoxes(first, family.expected);

    // Leaving every box in turn, with nothing typed, changes no box.
    InvoiceItemTaxBoxes tabbed = first;
    // tabbed is carried from one event to the next and never reset, so a small drift that builds
    // up over several events is caught too. The texts themselves are compared, so even a change
    // from "22,50" to "22,5" fails.
    for (const QString& event : events) {
        rules.boxLeft(event, tabbed);
        for (const StoredBox& stored : storedBoxes())
            EXPECT_EQ(tabbed.*stored.box, first.*stored.box) << "leaving " << event.toStdString() << ": " << stored.name;
    }

    // Saved (every computed base at the column's places, half away from zero) and opened again.
    const auto saved = saveOpenedItem(db(), kCompany, record(first), stamp());
    // Fatal, because the reopening below needs the id of a stored item.
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    // The load is laid over a freshly typed item and not over first. A computed box that the store
    // lost therefore can't be hidden by the value the first run left in it.
    const InvoiceItemTaxBoxes stored = reopened(saved.idNotaFiscalSaidaItem, typedItem(family));
    // The reload is compared with the first run rounded to two places: a base of 111,105 has to
    // come back as 111,11.
    for (const StoredBox& box : storedBoxes())
        EXPECT_EQ(valueOf(stored.*box.box), valueOf(first.*box.box).rounded(2)) << "reopened: " << box.name;

    // From the reopened item, each event gives the first run's values: a box the event
    // writes is back at the first run's places, the others stay as stored.
    for (const QString& event : events) {
        // A new copy for each event, unlike the tabbed loop above, so each event is judged from
        // the stored values alone and not from what an earlier event recomputed.
        InvoiceItemTaxBoxes after = stored;
        rules.boxLeft(event, after);
        for (const StoredBox& box : storedBoxes()) {
            // A box counts as written when its text changed. With a stored base of 111,11, an
            // event that recomputes it gives 111,105 and is held to that, while an event that
            // leaves it alone is held to 111,11.
            const bool written = after.*box.box != stored.*box.box;
            const Decimal expected = written ? valueOf(first.*box.box) : valueOf(first.*box.box).rounded(2);
            EXPECT_EQ(valueOf(after.*box.box), expected)
                << "reopened, leaving " << event.toStdString() << ": " << box.name << " shows " << (after.*box.box).toStdString();
        }
    }
}

TEST_F(TaxPaths, EveryNoChangeEventGivesTheFirstRun)
{
    // All families share one fixture, so their items are saved under the same invoice and product.
    for (const Family& family : families())
        runFamily(family);
}


// Reductions over every unit value from 1,00 to 99,99 give bases of 3 and 4 places: each
// item's values fit their columns, the bases at cents, half away from zero; a spread of them
// is saved and read back.
TEST_F(StoredBases, ReducedBasesOfEveryUnitValueSave)
{
    FakeStLookups lookups;
    InvoiceItemTaxRules rules(lookups);
    qint64 id = 0;
    // Taking 10% off a value in cents leaves three places: 1,05 gives 0,945, a half cent, whenever
    // the cents end in 5. The uneven rates leave longer fractions.
    for (const char* reduction : { "10", "20", "33,33", "41,67", "61,11" }) {
        // 9900 unit values for each of five reductions, 49500 runs of the chain, which is why only
        // some of them reach the database below.
        for (int cents = 100; cents <= 9999; ++cents) {
            InvoiceItemTaxBoxes b = invoicing::test::emptyItem({ TYPED(cbo_CFOP_Item, "5102"), TYPED(txt_Qtde, "1"), TYPED(txt_ICMS, "18"),
                TYPED(txt_IPI, "10"), TYPED(txt_PISItem, "1,65"), TYPED(txt_COFINSItem, "7,6") });
            // The counter is the value without its decimal point, so 1050 becomes 10.50, and
            // money() turns it into a text as the box would hold it.
            b.txt_ValorUnitario = invoicing::taxtext::money(Decimal::fromUnscaled(cents, 2));
            b.txt_PercentReducao = QString::fromLatin1(reduction);
            rules.run(InvoiceItemTaxRules::wholeChain(), b);
            const std::string trace = std::string(reduction) + " over " + b.txt_ValorUnitario.toStdString();
            InvoiceItemRecord r = record(b);
            // Gives the column values ahead of any save, so the rounding can be checked for each
            // unit value without the cost of storing it.
            const auto values = invoicing::itemColumnValues(db(), invoicing::ItemTable::Item, r);
            ASSERT_TRUE(values.message.isEmpty()) << trace << ": " << values.message.toStdString();
            for (const auto& [column, value] : values.values) {
                // Both bases are held to the one ICMS base box, as this item's two bases are the
                // same amount.
                if (column == u"VALOR_BC_ICMS"_s || column == u"VALOR_BC_IPI"_s) {
                    ASSERT_EQ(Decimal::fromVariant(value), valueOf(b.txt_BaseCalcICMSItem).rounded(2)) << trace;
                }
            }
            // Lets through the multiples of 499, from 499 to 9980: 20 values for each reduction,
            // 100 saves in all.
            if (cents % 499 != 0)
                continue;
            // Zero for the first save, then the id the previous save returned, so the later saves
            // go to that item and not to a new one each time.
            r.ID_NF_Saida_Item = id;
            const auto result = saveOpenedItem(db(), kCompany, r, stamp());
            ASSERT_TRUE(result.ok) << trace << ": " << result.message.toStdString();
            id = result.idNotaFiscalSaidaItem;
            // Reads the column directly, so the check does not depend on how the load turns a
            // value back into text.
            EXPECT_EQ(Decimal::fromVariant(
                          db().scalar(u"SELECT VALOR_BC_ICMS FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s, { id })),
                valueOf(b.txt_BaseCalcICMSItem).rounded(2))
                << trace;
        }
    }
}

TEST_F(StoredBases, AHalfCentIsRoundedAwayFromZero)
{
    FakeStLookups lookups;
    InvoiceItemTaxRules rules(lookups);
    InvoiceItemTaxBoxes b = invoicing::test::emptyItem({ TYPED(cbo_CFOP_Item, "5102"), TYPED(txt_Qtde, "1"),
        TYPED(txt_ValorUnitario, "123,45"), TYPED(txt_ICMS, "18"), TYPED(txt_PercentReducao, "10") });
    rules.run(InvoiceItemTaxRules::wholeChain(), b);
    // 123,45 x 0,9 is exactly 111,105. The box has to keep the third place, or the save below
    // would have no half cent to round.
    EXPECT_EQ(b.txt_BaseCalcICMSItem, u"111,105"_s);
    const auto result = saveOpenedItem(db(), kCompany, record(b), stamp());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // 111.105 has to be stored as 111.11. Rounding halves to the even digit would give 111.10, so
    // this value tells the two rules apart.
    EXPECT_EQ(Decimal::fromVariant(db().scalar(u"SELECT VALOR_BC_ICMS FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s,
                  { result.idNotaFiscalSaidaItem })),
        Decimal::fromUnscaled(11111, 2));
}

} // namespace
