// The issued-invoices list of a company and its searches, on both engines.
#include "ColumnOverrides.h"
#include "FullSchema.h"
#include "TestDatabase.h"

#include "invoicing/IssuedInvoices.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using invoicing::IssuedInvoiceSearch;

namespace {

// An unbound listing.
invoicing::IssuedInvoiceQuery listing(qint64 company, const QString& text, IssuedInvoiceSearch search)
{
    // No upper key is set, so the listing takes in invoices stored at any time. The bound test
    // fills the same struct by position, so the order of its fields matters there.
    return {.company = company, .text = text, .search = search, .upToKey = std::nullopt};
}

// GoogleTest builds a new fixture for each test, so every test starts from its own database and
// can count rows exactly. The helpers write straight into the tables, which lets a test store
// deleted or customerless invoices as plain rows.
class IssuedInvoicesTest : public ::testing::Test {
protected:
    platform::Database& db() { return m_database.db(); }

    qint64 customer(const QString& name, const QString& cnpj)
    {
        return db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, name}, {u"CNPJ"_s, cnpj}, {u"EXCLUIDO"_s, false}});
    }
    // Values in `more` must win over the defaults: the tests pass EXCLUIDO true here to store a
    // deleted invoice although the default is false. A customerId of 0 stands for an invoice
    // without customer.
    qint64 invoice(qint64 company, qint64 number, qint64 customerId, const platform::ColumnValues& more = {})
    {
        platform::ColumnValues values{{u"ID_EMPRESA"_s, company}, {u"NUMERO_NFe"_s, number},
                                      {u"ID_ENTIDADE_CLIENTE"_s, customerId}, {u"EXCLUIDO"_s, false}};
        return db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, invoicing_testing::overriding(values, more));
    }
    // Keeps the order in which the rows came, so comparing the result checks the sorting as well
    // as the selection.
    QStringList numbers(const QString& text, IssuedInvoiceSearch search, qint64 company = 1)
    {
        QStringList listed;
        for (const auto& row : invoicing::issuedInvoices(db(), listing(company, text, search)))
            listed << row.numero.toString();
        return listed;
    }

    testing_support::TestDatabase m_database{testing_support::fullSchemaTemplate()};
};

TEST_F(IssuedInvoicesTest, TheCompanysLiveInvoicesComeHighestNumberFirstWithTheirCustomerAndCounts)
{
    const qint64 industria = customer(u"Indústria Paulista SA"_s, u"12345678000195"_s);
    const qint64 comercio = customer(u"COMERCIO D'ÁVILA LTDA"_s, u"98765432000110"_s);
    // The two amounts, 1,234,567.89 and 0.01, are compared as decimals below, so a value rounded
    // on its way through the database would show.
    const qint64 n41 = invoice(1, 41, industria,
        {{u"DATA_EMISSAO"_s, QDate(2024, 3, 10)}, {u"DATA_SAIDA"_s, QDate(2024, 3, 11)},
         {u"TT_VALOR_NOTA"_s, QVariant::fromValue(platform::Decimal::fromCents(123456789))},
         {u"TT_VALOR_FATURA"_s, QVariant::fromValue(platform::Decimal::fromCents(1))}, {u"DESTINO_OPERACAO"_s, u"1 - Operação interna"_s}});
    invoice(1, 100, comercio);
    invoice(1, 7, 0);
    // Number 99 would stand between 100 and 41 if deleted invoices were listed.
    invoice(1, 99, industria, {{u"EXCLUIDO"_s, true}});
    invoice(2, 500, industria);
    // Two live items and one deleted: the expected count of 2 fails both if deleted items are
    // counted and if the items multiply the invoice's row.
    for (bool deleted : {false, false, true})
        db().insert(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s,
                    {{u"ID_NOTA_FISCAL_SAIDA"_s, n41}, {u"EXCLUIDO"_s, deleted}});

    // The order is numeric: sorted as text, 7 would come before 41 and 100. Empty text must not
    // filter even in a name search, or invoice 7, which has no customer name to match, would drop
    // out.
    EXPECT_EQ(numbers({}, IssuedInvoiceSearch::RazaoSocial), QStringList({u"100"_s, u"41"_s, u"7"_s}));
    EXPECT_EQ(numbers({}, IssuedInvoiceSearch::None, 3), QStringList());

    const auto rows = invoicing::issuedInvoices(db(), listing(1, {}, IssuedInvoiceSearch::None));
    // Asserted, not just expected, because rows[1] and rows[2] are read below.
    ASSERT_EQ(rows.size(), 3U);
    const invoicing::IssuedInvoice& row = rows[1];
    EXPECT_EQ(row.id, n41);
    EXPECT_EQ(row.idEmpresa, 1);
    EXPECT_EQ(row.dataEmissao, QDate(2024, 3, 10));
    EXPECT_EQ(row.dataSaida, QDate(2024, 3, 11));
    EXPECT_EQ(row.razaoSocial, u"Indústria Paulista SA"_s);
    EXPECT_EQ(row.cnpj, u"12345678000195"_s);
    EXPECT_EQ(row.destinoOperacao, u"1 - Operação interna"_s);
    EXPECT_EQ(row.qtdeItens, 2) << "deleted items do not count";
    EXPECT_EQ(row.valorNota, platform::Decimal::fromCents(123456789));
    EXPECT_EQ(row.valorFatura, platform::Decimal::fromCents(1));
    EXPECT_TRUE(rows[2].razaoSocial.isEmpty()) << "an invoice without customer is listed too";
}

TEST_F(IssuedInvoicesTest, SearchesByNameAnywhereAndByCnpjFromItsStart)
{
    invoice(1, 1, customer(u"Indústria Paulista SA"_s, u"12345678000195"_s));
    invoice(1, 2, customer(u"COMERCIO D'ÁVILA LTDA"_s, u"98765432000110"_s));
    // "KINDLE" holds "ind" in mid-word, and this CNPJ is stored with its punctuation, unlike the
    // others.
    invoice(1, 3, customer(u"FABRICA KINDLE"_s, u"12.111.222/0001-33"_s));
    invoice(1, 4, customer(u"50% OFF LTDA"_s, u"00012000000100"_s));

    struct Case {
        const char* text;
        IssuedInvoiceSearch search;
        QStringList expected;
    };
    // Case is ignored, accented letters included, but accents count: "É" does not find the plain E
    // of COMERCIO. A typed % or _ works as a wildcard, so "_2" finds the CNPJs whose second
    // character is 2. The CNPJ is matched as stored: "123" misses "12.111.222/0001-33", and "12"
    // misses "00012000000100", where it is not at the start. With None the text is ignored.
    const Case cases[] = {
        {"ind", IssuedInvoiceSearch::RazaoSocial, {u"3"_s, u"1"_s}},
        {"InD", IssuedInvoiceSearch::RazaoSocial, {u"3"_s, u"1"_s}},
        {"d'ávila", IssuedInvoiceSearch::RazaoSocial, {u"2"_s}},
        {"INDÚ", IssuedInvoiceSearch::RazaoSocial, {u"1"_s}},
        {"ústria%sa", IssuedInvoiceSearch::RazaoSocial, {u"1"_s}},
        {"É", IssuedInvoiceSearch::RazaoSocial, {}},
        {"12ú", IssuedInvoiceSearch::Cnpj, {}},
        {"50%", IssuedInvoiceSearch::RazaoSocial, {u"4"_s}},
        {"%LTDA", IssuedInvoiceSearch::RazaoSocial, {u"4"_s, u"2"_s}},
        {"12", IssuedInvoiceSearch::Cnpj, {u"3"_s, u"1"_s}},
        {"123", IssuedInvoiceSearch::Cnpj, {u"1"_s}},
        {"12.111", IssuedInvoiceSearch::Cnpj, {u"3"_s}},
        {"000", IssuedInvoiceSearch::Cnpj, {u"4"_s}},
        {"_2", IssuedInvoiceSearch::Cnpj, {u"3"_s, u"1"_s}},
        {"paulista", IssuedInvoiceSearch::Cnpj, {}},
        {"ind", IssuedInvoiceSearch::None, {u"4"_s, u"3"_s, u"2"_s, u"1"_s}},
    };
    // The texts hold accented letters as several UTF-8 bytes, so they must be decoded as UTF-8 to
    // reach the search as single characters.
    for (const Case& c : cases)
        EXPECT_EQ(numbers(QString::fromUtf8(c.text), c.search), c.expected) << c.text;
}

// The list reads its rows a page at a time: the pages join up into the whole listing, equal
// numbers included, and the count is that of the listing.
TEST_F(IssuedInvoicesTest, PagesOfAListingJoinUpIntoTheWholeListingAndItsCountMatches)
{
    const qint64 industria = customer(u"Indústria Paulista SA"_s, u"12345678000195"_s);
    const qint64 comercio = customer(u"COMERCIO ALFA LTDA"_s, u"98765432000110"_s);
    // Multiples of 3 (3, 6, 9, 12) go to comercio, the other eight numbers to industria.
    for (int number = 1; number <= 12; ++number)
        invoice(1, number, number % 3 == 0 ? comercio : industria);
    invoice(1, 13, industria, {{u"EXCLUIDO"_s, true}});
    invoice(2, 14, industria);
    // Invoices without a number (still unsaved drafts) share the null number.
    for (int draft = 0; draft < 3; ++draft)
        db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, {{u"ID_EMPRESA"_s, 1}, {u"EXCLUIDO"_s, false}});

    // The listings hold 15, 8, 4, 0 and 0 rows, which covers a short last page, exact multiples of
    // the page size and empty results.
    const std::vector<invoicing::IssuedInvoiceQuery> queries{
        listing(1, {}, IssuedInvoiceSearch::None),
        listing(1, u"ind"_s, IssuedInvoiceSearch::RazaoSocial),
        listing(1, u"98"_s, IssuedInvoiceSearch::Cnpj),
        listing(1, u"nobody"_s, IssuedInvoiceSearch::RazaoSocial),
        listing(3, {}, IssuedInvoiceSearch::None),
    };
    for (const invoicing::IssuedInvoiceQuery& query : queries) {
        const auto whole = invoicing::issuedInvoices(db(), query);
        EXPECT_EQ(invoicing::issuedInvoiceCount(db(), query), qint64(whole.size())) << query.text.toStdString();
        std::vector<qint64> paged;
        // Reads until a page comes back short. The 15 rows arrive as 4, 4, 4 and 3; the 8 rows as
        // 4, 4 and an empty page, since a full page cannot tell that it was the last.
        for (qint64 offset = 0;; offset += 4) {
            const auto page = invoicing::issuedInvoices(db(), query, offset, 4);
            ASSERT_LE(page.size(), 4U);
            for (const auto& row : page)
                paged.push_back(row.id);
            if (page.size() < 4)
                break;
        }
        // Keys are compared rather than numbers because the three drafts look alike by number;
        // only their keys show one listed twice or in another order.
        std::vector<qint64> ids;
        for (const auto& row : whole)
            ids.push_back(row.id);
        EXPECT_EQ(paged, ids) << query.text.toStdString();
    }
    // Twelve numbered invoices plus three drafts; the deleted one and company 2's stay out.
    EXPECT_EQ(invoicing::issuedInvoiceCount(db(), listing(1, {}, IssuedInvoiceSearch::None)), 15);
    EXPECT_EQ(invoicing::issuedInvoiceCount(db(), listing(1, u"ind"_s, IssuedInvoiceSearch::RazaoSocial)), 8);
    EXPECT_EQ(invoicing::issuedInvoiceCount(db(), listing(1, u"98"_s, IssuedInvoiceSearch::Cnpj)), 4);
    EXPECT_TRUE(invoicing::issuedInvoices(db(), listing(1, {}, IssuedInvoiceSearch::None), 15, 4).empty()) << "past the end";
}

TEST_F(IssuedInvoicesTest, AListingBoundByTheHighestKeyLeavesOutInvoicesStoredAfterIt)
{
    // With no invoice stored the key is 0, not an error or a null.
    EXPECT_EQ(invoicing::highestInvoiceKey(db()), 0);
    const qint64 industria = customer(u"Indústria Paulista SA"_s, u"12345678000195"_s);
    invoice(1, 1, industria);
    invoice(1, 2, industria);
    invoice(2, 3, industria);
    // The key is taken across companies, so here it belongs to company 2's invoice. It still parts
    // company 1's earlier invoices from its later ones, as keys grow with each insert.
    const qint64 bound = invoicing::highestInvoiceKey(db());
    // Numbers 4 and 5 would head the listing, so without the bound they would push the earlier
    // rows to later offsets between two page reads.
    invoice(1, 4, industria);
    invoice(1, 5, industria);

    const invoicing::IssuedInvoiceQuery bounded{1, u"ind"_s, IssuedInvoiceSearch::RazaoSocial, bound};
    QStringList listed;
    for (const auto& row : invoicing::issuedInvoices(db(), bounded))
        listed << row.numero.toString();
    EXPECT_EQ(listed, QStringList({u"2"_s, u"1"_s}));
    EXPECT_EQ(invoicing::issuedInvoiceCount(db(), bounded), 2);
    EXPECT_EQ(numbers(u"ind"_s, IssuedInvoiceSearch::RazaoSocial), QStringList({u"5"_s, u"4"_s, u"2"_s, u"1"_s})) << "unbound";
}

TEST_F(IssuedInvoicesTest, TheNumberOfALiveInvoiceIsReadForItsCompanyOnly)
{
    const qint64 live = invoice(1, 41, 0);
    const qint64 deleted = invoice(1, 42, 0, {{u"EXCLUIDO"_s, true}});
    // Inserted directly because invoice() always stores a number.
    const qint64 unnumbered = db().insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, {{u"ID_EMPRESA"_s, 1}, {u"EXCLUIDO"_s, false}});

    EXPECT_EQ(invoicing::liveInvoiceNumber(db(), 1, live), std::optional<QVariant>(QVariant(qint64(41))));
    EXPECT_FALSE(invoicing::liveInvoiceNumber(db(), 2, live)) << "another company's invoice";
    EXPECT_FALSE(invoicing::liveInvoiceNumber(db(), 1, deleted));
    EXPECT_FALSE(invoicing::liveInvoiceNumber(db(), 1, 999999));
    // Two kinds of nothing are kept apart: an empty optional means no live invoice of that company
    // has the key, while a null value inside it means the invoice exists but has no number yet.
    const auto none = invoicing::liveInvoiceNumber(db(), 1, unnumbered);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isNull());
}

} // namespace
