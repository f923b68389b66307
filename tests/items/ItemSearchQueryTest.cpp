/*
 * Runs item searches against a small seeded database and compares the ids found, in order, with
 * hand-written expectations. A case builds one ItemSearch and passes it to searchItems through
 * found() and, where the total matters, to countItems too, which holds the list and its count to
 * the same rule. The fixture gives each test a fresh session with the same seeded rows, to which a
 * test may add its own.
 */
#include "TestSession.h"

#include "items/ItemSearchQuery.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Qt::StringLiterals;
using items::ItemSearchField;

class ItemSearchQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 12, 120 and 1234 begin with the same digits while 212 only contains them, which tells a
        // prefix match from a match inside: "12" has to leave 212 out. The last id does not fit in
        // 32 bits, so ids must stay 64 bits wide from the query to the row.
        for (const auto& [id, descricao, codigo] : {std::tuple{5LL, "ARRUELA", "A-5"}, std::tuple{12LL, "PARAFUSO", "P-12"},
                 std::tuple{120LL, "PORCA", "P-120"}, std::tuple{212LL, "EIXO", "E-212"}, std::tuple{1234LL, "BUCHA", "B-1234"},
                 std::tuple{9'000'000'012LL, "MANCAL", "M-9"}}) {
            run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                {{u"ID_ITEM"_s, id}, {u"DESCRI_EXT_ITEM"_s, QString::fromUtf8(descricao)},
                    {u"COD_EXT_ITEM"_s, QString::fromUtf8(codigo)}, {u"EXCLUIDO"_s, false}});
        }
        // This id begins with 12 as well, so a search that ignored EXCLUIDO would return it
        // between 120 and 1234.
        run.db().insert(u"ITEM"_s, u"ID_ITEM"_s, {{u"ID_ITEM"_s, 123}, {u"DESCRI_EXT_ITEM"_s, u"EXCLUIDO"_s}, {u"EXCLUIDO"_s, true}});
    }

    // An offset and count of 0 read the whole result; other values read one stretch of it.
    QList<qint64> found(const items::ItemSearch& search, qint64 offset = 0, qint64 count = 0)
    {
        QList<qint64> ids;
        for (const items::ItemSearchRow& row : items::searchItems(run.db(), search, offset, count))
            ids << row.idItem;
        return ids;
    }

    testing_support::TestSession run;
};

TEST_F(ItemSearchQuery, FindsTheLiveItemsOfEachFieldInTheFieldsOrderAndCountsThem)
{
    // The expected ids are in list order. With a text, an identifier search sorts by number, not
    // as text, and a description search sorts by description.
    const struct {
        const char* text;
        ItemSearchField field;
        QList<qint64> ids;
    } cases[] = {
        {"", ItemSearchField::Codigo, {5, 1234, 212, 9'000'000'012LL, 12, 120}}, // by description
        {"12", ItemSearchField::Codigo, {12, 120, 1234}},                       // 123 is deleted
        {"1", ItemSearchField::Codigo, {12, 120, 1234}},
        {"9", ItemSearchField::Codigo, {9'000'000'012LL}},
        {"90000000120", ItemSearchField::Codigo, {}},
        {"0", ItemSearchField::Codigo, {}},
        {"1_", ItemSearchField::Codigo, {}}, // "_" and "%" are the characters themselves
        {"%2", ItemSearchField::Codigo, {}},
        {"x", ItemSearchField::Codigo, {}},
        {"rc", ItemSearchField::DescricaoExterna, {120}},
        {"a", ItemSearchField::DescricaoExterna, {5, 1234, 9'000'000'012LL, 12, 120}},
        {"p-1", ItemSearchField::CodigoExterno, {12, 120}},
        {"'", ItemSearchField::CodigoExterno, {}},
    };
    for (const auto& c : cases) {
        items::ItemSearch search;
        search.text = QString::fromUtf8(c.text);
        search.field = c.field;
        EXPECT_EQ(found(search), c.ids) << c.text;
        EXPECT_EQ(items::countItems(run.db(), search), c.ids.size()) << c.text;
    }
}

TEST_F(ItemSearchQuery, ReadsStretchesWithinTheTypedLimitAndInAnyOrder)
{
    items::ItemSearch search;
    search.text = u"1"_s;
    // The limit caps both calls: three ids begin with 1, yet the count is 2, and the stretch of
    // five rows from offset 1 ends after 120 instead of going on to 1234.
    search.limit = 2;
    EXPECT_EQ(items::countItems(run.db(), search), 2);
    EXPECT_EQ(found(search), (QList<qint64>{12, 120}));
    EXPECT_EQ(found(search, 1, 5), (QList<qint64>{120}));
    EXPECT_EQ(found(search, 2, 5), QList<qint64>());

    // A limit of 0 means no cap, so the third match is back. Offsets count in the chosen order:
    // descending, offset 2 is 12.
    search.limit = 0;
    EXPECT_EQ(found(search, 1, 1), (QList<qint64>{120}));
    search.descending = true;
    EXPECT_EQ(found(search), (QList<qint64>{1234, 120, 12}));
    EXPECT_EQ(found(search, 0, 2), (QList<qint64>{1234, 120}));
    EXPECT_EQ(found(search, 2, 2), (QList<qint64>{12}));
    // By external code the order is B-1234, P-12, P-120.
    search.orderBy = items::ItemSearchOrder::CodigoExterno;
    search.descending = false;
    EXPECT_EQ(found(search), (QList<qint64>{1234, 12, 120}));
}

// The list reads the view and the count reads ITEM: both compare the same way, so the count
// is what the list shows, also for letters whose case mappings differ between libraries.
TEST_F(ItemSearchQuery, ListAndCountFindTheSameItemsWhateverTheLetterCase)
{
    for (const auto& [id, descricao, codigo] : {std::tuple{301LL, u"EIXO JOÃO AÇO"_s, u"ẞX-1"_s},
             std::tuple{302LL, u"Eixo Straße"_s, u"ßx-2"_s}, std::tuple{303LL, u"EIXO STRASSE"_s, u"SSX-3"_s},
             std::tuple{304LL, u"Eixo Meſſe"_s, u"ſX-4"_s}}) {
        run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"ID_ITEM"_s, id}, {u"DESCRI_EXT_ITEM"_s, descricao}, {u"COD_EXT_ITEM"_s, codigo}, {u"EXCLUIDO"_s, false}});
    }
    // ß and ẞ are one letter in two cases, but neither equals "ss", and ſ is not an s. "sx" finds
    // nothing although SSX-3 contains it: external codes match from their beginning, descriptions
    // anywhere.
    const struct {
        QString text;
        ItemSearchField field;
        QList<qint64> ids;
    } cases[] = {
        {u"joão aço"_s, ItemSearchField::DescricaoExterna, {301}},
        {u"ß"_s, ItemSearchField::DescricaoExterna, {302}},
        {u"ss"_s, ItemSearchField::DescricaoExterna, {303}},
        {u"ſ"_s, ItemSearchField::DescricaoExterna, {304}},
        {u"ß"_s, ItemSearchField::CodigoExterno, {301, 302}},
        {u"ẞx"_s, ItemSearchField::CodigoExterno, {301, 302}},
        {u"ssx"_s, ItemSearchField::CodigoExterno, {303}},
        {u"ſx"_s, ItemSearchField::CodigoExterno, {304}},
        {u"sx"_s, ItemSearchField::CodigoExterno, {}},
    };
    for (const auto& c : cases) {
        items::ItemSearch search;
        search.text = c.text;
        search.field = c.field;
        QList<qint64> ids = found(search);
        std::sort(ids.begin(), ids.end()); // the engines' collations order ß and ẞ differently
        EXPECT_EQ(ids, c.ids) << c.text.toStdString();
        EXPECT_EQ(items::countItems(run.db(), search), c.ids.size()) << c.text.toStdString();
    }
}

} // namespace
