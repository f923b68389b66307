/*
 * Copies the rows of a price list into a quotation as open lines, and searches a list for
 * products. The import works on live rows of a list belonging to the given company and answers
 * with the number of lines or a refusal text. One unknown item stops the whole import. The search
 * reads the same rows and narrows them by item code or description.
 */
#include "QuotationLineFixture.h"

#include "sales/QuotationPriceListImport.h"

using platform::Decimal;
using quotation_testing::dec;
using quotation_testing::decValue;
using namespace Qt::StringLiterals;

namespace {

class QuotationPriceListImportTest : public quotation_testing::QuotationLineFixture {
protected:
    // An empresa of 0 stands for m_empresa, here and in import below.
    qint64 list(qint64 empresa = 0)
    {
        return db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s,
            { { u"ID_EMPRESA"_s, empresa ? empresa : m_empresa }, { u"Nome_Lista"_s, u"Tabela"_s }, { u"EXCLUIDO"_s, false } });
    }
    qint64 price(qint64 lista, qint64 idItem, const char* value, bool deleted = false)
    {
        // The row is stored under m_empresa even when the list belongs to another company, so a
        // test using such a list depends on the company of the list itself, not of its rows.
        return db().insert(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s,
            { { u"ID_LISTA_PRECO"_s, lista }, { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ITEM"_s, idItem },
                { u"Valor_Unitario"_s, decValue(value) }, { u"Aliq_ICMS"_s, decValue("18") }, { u"Aliq_IPI"_s, decValue("5") },
                { u"EXCLUIDO"_s, deleted } });
    }
    sales::QuotationImportResult import(qint64 orcamento, qint64 lista, qint64 empresa = 0)
    {
        return sales::IMPORTAR_ITENS_DA_LISTA_DE_PRECO(db(), empresa ? empresa : m_empresa, orcamento, lista, m_stamp);
    }
    std::vector<qint64> searched(qint64 lista, const QString& text)
    {
        std::vector<qint64> items;
        auto rows = sales::CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO(db(), m_empresa, lista, text);
        while (rows.next())
            items.push_back(rows.int64(u"ID_ITEM"_s));
        return items;
    }
};

TEST_F(QuotationPriceListImportTest, EveryLiveRowBecomesAnOpenLinePricedFromTheList)
{
    const qint64 orcamento = quotation();
    const qint64 lista = list();
    const qint64 b = item(u"B"_s);
    const qint64 a = item(u"A"_s);
    // A height of zero is set explicitly to show that it arrives as zero on the line and is not
    // turned into null.
    db().update(u"ITEM"_s, u"ID_ITEM"_s, b, { { u"Revisao"_s, u"R2"_s }, { u"Altura"_s, decValue("0") } });
    price(lista, b, "12.5");
    // The same item appears once deleted at 7 and once live at 3.25; just the live row may be
    // imported, which keeps the count at 2.
    price(lista, a, "7", true);
    price(lista, a, "3.25");

    EXPECT_EQ(import(orcamento, lista).lines, 2);
    // Importing again does not merge with lines already there: it adds two more, so item b ends up
    // on two lines.
    EXPECT_EQ(import(orcamento, lista).lines, 2);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS WHERE ID_ITEM = ?"_s, { b }), 2);
    auto rows = db().select(u"SELECT * FROM ORCAMENTO_ITENS ORDER BY ID_ORCAMENTO_ITEM"_s);
    ASSERT_TRUE(rows.next());
    // Item b was listed first and comes first, although its code sorts after A.
    EXPECT_EQ(rows.int64(u"ID_ITEM"_s), b);
    EXPECT_EQ(rows.text(u"Status"_s), u"Em Aberto"_s);
    EXPECT_TRUE(rows.flag(u"PrazoDiasUteis"_s));
    EXPECT_EQ(rows.decimal(u"Valor_Unitario"_s), dec("12.5"));
    EXPECT_EQ(rows.decimal(u"Valor_Unitario_Original"_s), dec("12.5"));
    EXPECT_EQ(rows.decimal(u"ALIQ_ICMS"_s), dec("18"));
    EXPECT_EQ(rows.decimal(u"ALIQ_IPI"_s), dec("5"));
    EXPECT_EQ(rows.text(u"Revisao"_s), u"R2"_s);
    EXPECT_FALSE(rows.isNull(u"Altura"_s));
    // The list has no quantity, so the line starts at zero and the user has to fill it in.
    EXPECT_EQ(rows.decimal(u"Quantidade"_s), Decimal());
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.int64(u"ID_ITEM"_s), a);
}

TEST_F(QuotationPriceListImportTest, AMissingItemImportsNothingAndAnotherCompanysListNothing)
{
    const qint64 orcamento = quotation();
    const qint64 lista = list();
    price(lista, item(u"A"_s), "1");
    // No item with this id is registered. The row before it is valid, yet it must not be imported
    // either, so the result is 0 lines and an empty table.
    price(lista, 987654, "2");
    const auto refused = import(orcamento, lista);
    EXPECT_EQ(refused.lines, 0);
    EXPECT_EQ(refused.refusal, u"Item 987654 da Lista de Preço não encontrado no cadastro. Nada foi importado."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s), 0);

    const qint64 foreign = list(m_other);
    price(foreign, item(u"C"_s), "1");
    EXPECT_EQ(import(orcamento, foreign).lines, 0);
    // The quotation belongs to another company while the import runs as m_empresa, so it is
    // treated like one that was not saved yet.
    EXPECT_EQ(import(quotation(m_other), lista).refusal, u"Salve Primeiramente o Orçamento."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s), 0);
}

TEST_F(QuotationPriceListImportTest, ProductSearchNarrowsByCodeOrDescriptionWhateverTheCase)
{
    const qint64 lista = list();
    const qint64 bolt = item(u"PAR-10"_s);
    const qint64 nut = item(u"PORCA"_s);
    const qint64 quote = item(u"D'Ávila"_s);
    price(lista, bolt, "1");
    price(lista, nut, "2");
    price(lista, quote, "3");
    // A deleted second row for the nut: without the filter it would be listed twice in the
    // unfiltered search.
    price(lista, nut, "4", true);
    EXPECT_EQ(searched(lista, {}), (std::vector<qint64> { bolt, nut, quote }));
    EXPECT_EQ(searched(lista, u"par"_s), (std::vector<qint64> { bolt }));
    // The code is just PORCA, so text with a space can match only the description, and it does so
    // from the middle of a word.
    EXPECT_EQ(searched(lista, u"ORCA INT"_s), (std::vector<qint64> { nut }));
    // Ignoring case has to cover the accented letter too, á against Á, and the quote must be
    // matched as plain text.
    EXPECT_EQ(searched(lista, u"d'á"_s), (std::vector<qint64> { quote }));
    // The percent sign is searched for literally; taken as a LIKE wildcard it would return the
    // three products.
    EXPECT_EQ(searched(lista, u"%"_s), std::vector<qint64> {});
    EXPECT_EQ(searched(list(m_other), {}), std::vector<qint64> {});
}

} // namespace
