/*
 * Runs sales::QuotationStructures against a test database holding one quotation line of 10 units
 * at 5 % discount. The constructor stores the item, its components and the line; the tests then
 * load, confirm or delete components and read the line back to see whether its prices followed.
 * The expected figures take one path: component quantity times price, summed into the structure
 * total, less the discount, times the line quantity. The loaded records are read afresh for each
 * call, so a write is given the state left by the one before.
 */
#include "FaultInjection.h"
#include "QuotationLineFixture.h"

#include "platform/data/DatabaseError.h"
#include "sales/QuotationLines.h"
#include "sales/QuotationStructures.h"

using platform::DatabaseError;
using platform::Decimal;
using quotation_testing::dec;
using quotation_testing::pricedLine;
using namespace Qt::StringLiterals;

namespace {

// A line of 10 units at 5 % whose item has A (2 x 3,50) and B (0,5 x 10) in its bill.
class QuotationStructuresTest : public quotation_testing::QuotationLineFixture {
protected:
    QuotationStructuresTest()
    {
        m_orcamento = quotation();
        m_parent = item(u"CONJ"_s, "99");
        m_a = item(u"A"_s, "3.5");
        m_b = item(u"B"_s, "10");
        component(m_parent, m_a, "2");
        component(m_parent, m_b, "0.5");
        // The row flagged true must stay out of the sums: 100 x 10 would add 1000 to the expected
        // 12.
        component(m_parent, m_b, "100", true);
        m_line = pricedLine("99", "5", "10");
        m_line.idItem = m_parent;
        m_idLinha = sales::QuotationLines(db(), m_empresa).SALVAR_ORCAMENTO_ITEM(m_orcamento, 0, m_line, m_stamp);
    }

    sales::QuotationStructures structures() { return sales::QuotationStructures(db(), m_empresa); }
    // What the line frame and the component frame loaded, as stored now.
    common::LoadedRecord lineLoaded() { return sales::QuotationLines::loadedOf(*sales::QuotationLines(db(), m_empresa).carregar(m_idLinha)); }
    common::LoadedRecord componentLoaded(qint64 id) { return sales::QuotationStructures::componentLoadedOf(*structures().componente(id)); }
    // The stored line is read just before the call, while m_line supplies the discount and
    // quantity, so a test can change m_line first.
    Decimal bring(bool replace) { return structures().TRAZER_ESTRUTURA(m_orcamento, m_idLinha, m_line, replace, m_stamp, lineLoaded()); }
    std::vector<std::pair<qint64, Decimal>> live()
    {
        std::vector<std::pair<qint64, Decimal>> rows;
        auto list = structures().lista(m_idLinha);
        while (list.next())
            rows.emplace_back(list.int64(u"ID_ORCAMENTO_ITEM_ESTRUTURA"_s), list.decimal(u"Valor_SubTotal"_s));
        return rows;
    }

    qint64 m_orcamento = 0;
    qint64 m_parent = 0;
    qint64 m_a = 0;
    qint64 m_b = 0;
    sales::QuotationLine m_line;
    qint64 m_idLinha = 0;
};

TEST_F(QuotationStructuresTest, BringingTheBillPricesTheLineFromItsComponents)
{
    EXPECT_FALSE(structures().VERIFICAR_SE_JA_EXISTE_ITENS_DE_ESTRUTURA_CADASTRADOS(m_idLinha));
    // 2 x 3.5 = 7 and 0.5 x 10 = 5 make 12, which takes the place of 99 as the original price.
    // Less 5 % that is 11.4, and ten units give 114.00.
    EXPECT_EQ(bring(false), dec("12"));
    const auto rows = live();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].second, dec("7.00"));
    EXPECT_EQ(rows[1].second, dec("5.00"));
    EXPECT_EQ(lineValue(m_idLinha, u"VALOR_TT_ESTRUTURA"_s), dec("12"));
    EXPECT_EQ(lineValue(m_idLinha, u"Valor_Unitario_Original"_s), dec("12"));
    EXPECT_EQ(lineValue(m_idLinha, u"Valor_Unitario"_s), dec("11.4"));
    EXPECT_EQ(lineValue(m_idLinha, u"Valor_SubTotal"_s), dec("114.00"));
    EXPECT_TRUE(structures().VERIFICAR_SE_JA_EXISTE_ITENS_DE_ESTRUTURA_CADASTRADOS(m_idLinha));
    EXPECT_FALSE(sales::QuotationStructures(db(), m_other).VERIFICAR_SE_JA_EXISTE_ITENS_DE_ESTRUTURA_CADASTRADOS(m_idLinha));
}

TEST_F(QuotationStructuresTest, LoadingTwiceLeavesOneLiveSetAndKeepsThePersonalisedMark)
{
    (void)structures().CONFIRMAR_COMPONENTE(m_orcamento, m_idLinha, 0, { m_a, dec("1"), dec("1") }, m_line, m_stamp, lineLoaded(), {});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS WHERE ESTRUTURA_PERSONALIZADA = ?"_s, { true }), 1);
    (void)bring(true);
    EXPECT_EQ(bring(true), dec("12"));
    EXPECT_EQ(live().size(), 2u);
    // One row confirmed by hand plus two from each of the two loads: replaced components stay in
    // the table but leave the live list.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS_ESTRUTURA"_s), 5);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS WHERE ESTRUTURA_PERSONALIZADA = ?"_s, { true }), 1);
}

TEST_F(QuotationStructuresTest, AFailedLoadLeavesTheOldComponentsAndTheLine)
{
    (void)bring(false);
    const auto before = live();
    testing_support::failWritesOf(db(), u"ORCAMENTO_ITENS_ESTRUTURA"_s, u"INSERT"_s, u"NEW.ID_ITEM = %1"_s.arg(m_b));
    // Half off would turn the subtotal into 60.00, so a line write that outlived the failed load
    // would show in the checks below.
    m_line.aliqDesconto = dec("50");
    EXPECT_THROW((void)bring(true), DatabaseError);
    testing_support::stopFailingWritesOf(db(), u"ORCAMENTO_ITENS_ESTRUTURA"_s);
    EXPECT_EQ(live(), before);
    EXPECT_EQ(lineValue(m_idLinha, u"Valor_SubTotal"_s), dec("114.00"));
    EXPECT_EQ(lineValue(m_idLinha, u"Aliq_Desconto"_s), dec("5"));
}

TEST_F(QuotationStructuresTest, ConfirmingAComponentRepricesTheLine)
{
    (void)bring(false);
    const qint64 first = live()[0].first;
    // 4 x 3.5 = 14 plus the 5 of B gives 19. Less 5 % that is 18.05, and ten units give 180.50.
    EXPECT_EQ(structures().CONFIRMAR_COMPONENTE(m_orcamento, m_idLinha, first, { m_a, dec("4"), dec("3.5") }, m_line, m_stamp, lineLoaded(), componentLoaded(first)),
        dec("19"));
    EXPECT_EQ(lineValue(m_idLinha, u"Valor_SubTotal"_s), dec("180.50"));
    // Id 0 adds a row instead of changing one. An empty component is accepted and counts as zero,
    // so the total stays at 19.
    EXPECT_EQ(structures().CONFIRMAR_COMPONENTE(m_orcamento, m_idLinha, 0, {}, m_line, m_stamp, lineLoaded(), {}), dec("19"));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS_ESTRUTURA WHERE ID_ITEM = 0 AND Valor_SubTotal = 0"_s), 1);
    EXPECT_THROW((void)sales::QuotationStructures(db(), m_other)
                     .CONFIRMAR_COMPONENTE(m_orcamento, m_idLinha, first, { m_a, dec("9"), dec("9") }, m_line, m_stamp, lineLoaded(), componentLoaded(first)),
        DatabaseError);
}

TEST_F(QuotationStructuresTest, DeletingTheOnlyComponentZeroesTheStructureButNotTheLinePrices)
{
    // The id is read only once the confirmation has returned 7. Any other total leaves 0, which
    // stops the test at the assertion below.
    const qint64 only = structures().CONFIRMAR_COMPONENTE(m_orcamento, m_idLinha, 0, { m_a, dec("2"), dec("3.5") }, m_line, m_stamp, lineLoaded(), {})
            == dec("7")
        ? live()[0].first
        : 0;
    ASSERT_GT(only, 0);
    // A delete gives back the new structure total, while repeating it gives back no value. The
    // line keeps 7 x 0.95 x 10 = 66.50.
    EXPECT_EQ(structures().EXCLUIR_ORCAMENTO_ITEM_ESTRUTURA(m_orcamento, m_idLinha, only, m_stamp), std::optional(Decimal()));
    EXPECT_EQ(lineValue(m_idLinha, u"VALOR_TT_ESTRUTURA"_s), Decimal());
    EXPECT_EQ(lineValue(m_idLinha, u"Valor_SubTotal"_s), dec("66.50"));
    EXPECT_EQ(structures().EXCLUIR_ORCAMENTO_ITEM_ESTRUTURA(m_orcamento, m_idLinha, only, m_stamp), std::nullopt);
    EXPECT_TRUE(live().empty());
}

TEST_F(QuotationStructuresTest, AFreeTextLineHasNoStructureToBring)
{
    m_line.idItem = 0;
    EXPECT_THROW((void)bring(true), DatabaseError);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS_ESTRUTURA"_s), 0);
}

} // namespace
