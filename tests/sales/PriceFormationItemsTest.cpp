// The item browser of the price formation on a throwaway database, on both engines.
#include "FullSchema.h"
#include "TestDatabase.h"

#include "platform/text/NumberFormat.h"
#include "sales/PriceFormation.h"

#include <gtest/gtest.h>

using platform::Decimal;
using sales::PriceFormationSearch;
using namespace Qt::StringLiterals;

namespace {

class PriceFormationItemsTest : public ::testing::Test {
protected:
    // Inserts an item with fixed prices and markup and returns its key. The structure price has
    // seven decimals so that a loss of digits on the way through the database would show.
    qint64 item(const QString& code, const QString& internal, const QString& external, bool deleted = false)
    {
        return m_database.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                                      { { u"COD_INT_ITEM"_s, code }, { u"DESCRI_INT_ITEM"_s, internal }, { u"DESCRI_EXT_ITEM"_s, external },
                                        { u"PRECO_ESTRUTURA"_s, QVariant::fromValue(*platform::parseNumber(u"12,3456789")) },
                                        { u"VALOR_VENDA"_s, QVariant::fromValue(*platform::parseNumber(u"20,5")) },
                                        { u"MARKUP"_s, QVariant::fromValue(*platform::parseNumber(u"30")) }, { u"EXCLUIDO"_s, deleted } });
    }

    // Returns just the codes, in the order listed, so one comparison checks both the match and the
    // sorting.
    QStringList codes(const QString& text, PriceFormationSearch field, qint64 limit = 0)
    {
        QStringList listed;
        for (const auto& row : sales::priceFormationItems(m_database.db(), text, field, limit))
            listed << row.COD_INT_ITEM;
        return listed;
    }

    testing_support::TestDatabase m_database { testing_support::fullSchemaTemplate() };
};

// Codes, internal and external descriptions sort differently, so each result shows which column
// ordered it.
TEST_F(PriceFormationItemsTest, SearchesByPrefixInTheOrderOfTheirOwnColumn)
{
    item(u"PAR-2"_s, u"parafuso b"_s, u"ZZ PARAFUSO"_s);
    item(u"PAR-1"_s, u"parafuso c"_s, u"AA PARAFUSO"_s);
    item(u"PAR-3"_s, u"Parafuso a"_s, u"MM PARAFUSO"_s);
    item(u"PORCA"_s, u"porca"_s, u"PORCA"_s);
    item(u"PAR-9"_s, u"parafuso z"_s, u"BB"_s, true);
    item(u"X%1"_s, u"x%"_s, u"X"_s);

    // Without a search text the list goes by code, and the deleted PAR-9 is left out.
    EXPECT_EQ(codes({}, PriceFormationSearch::CodigoProduto), (QStringList { u"PAR-1"_s, u"PAR-2"_s, u"PAR-3"_s, u"PORCA"_s, u"X%1"_s }));
    // A search by code sorts by the external description: AA, MM, ZZ gives PAR-1, PAR-3, PAR-2.
    // Case does not matter.
    EXPECT_EQ(codes(u"par"_s, PriceFormationSearch::CodigoProduto), (QStringList { u"PAR-1"_s, u"PAR-3"_s, u"PAR-2"_s }));
    // A search by internal description sorts by that same description, a, b, c.
    EXPECT_EQ(codes(u"PARAF"_s, PriceFormationSearch::DescricaoInterna), (QStringList { u"PAR-3"_s, u"PAR-2"_s, u"PAR-1"_s }));
    // The text must match from the start, so "AR" does not find PAR-1.
    EXPECT_EQ(codes(u"AR"_s, PriceFormationSearch::CodigoProduto), QStringList());
    // A percent sign counts as a plain character, not as a wildcard, and no code begins with one.
    EXPECT_EQ(codes(u"%"_s, PriceFormationSearch::CodigoProduto), QStringList());
    EXPECT_EQ(codes(u"x%"_s, PriceFormationSearch::DescricaoInterna), QStringList { u"X%1"_s });
    // The quote is part of the searched text; the count after it still reads the table, with five
    // of the six items live.
    EXPECT_EQ(codes(u"P'; DROP TABLE ITEM; --"_s, PriceFormationSearch::CodigoProduto), QStringList());
    EXPECT_EQ(sales::countLiveItems(m_database.db()), 5);
}

TEST_F(PriceFormationItemsTest, LimitKeepsTheFirstRowsAndBelowOneListsAll)
{
    // Two-digit padding makes text order equal number order; without it I10 would come before I2.
    // The first 32 rows are then I00 to I31.
    for (int i = 0; i < 40; ++i)
        item(u"I%1"_s.arg(i, 2, 10, QChar(u'0')), u"item"_s, u"ITEM"_s);
    EXPECT_EQ(codes({}, PriceFormationSearch::CodigoProduto, 32).size(), 32);
    EXPECT_EQ(codes({}, PriceFormationSearch::CodigoProduto, 32).back(), u"I31"_s);
    EXPECT_EQ(codes({}, PriceFormationSearch::CodigoProduto, 0).size(), 40);
    EXPECT_EQ(sales::countLiveItems(m_database.db()), 40);
}

TEST_F(PriceFormationItemsTest, ItemValuesAndStartOfThePanel)
{
    const qint64 id = item(u"PAR-1"_s, u"parafuso"_s, u"PARAFUSO"_s);
    const auto rows = sales::priceFormationItems(m_database.db(), {}, PriceFormationSearch::CodigoProduto, 0);
    ASSERT_EQ(rows.size(), 1u);
    // The price must come back with all seven decimals.
    EXPECT_EQ(rows[0].PRECO_ESTRUTURA, *platform::parseNumber(u"12,3456789"));
    EXPECT_EQ(rows[0].VALOR_VENDA, *platform::parseNumber(u"20,5"));
    const auto start = sales::priceFormationStart(m_database.db(), id);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->MARKUP, Decimal::fromInt(30));
    EXPECT_EQ(start->COD_INT_ITEM, u"PAR-1"_s);
    // A key without an item gives an empty result instead of a panel filled with zeros.
    EXPECT_FALSE(sales::priceFormationStart(m_database.db(), id + 1));
}

} // namespace
