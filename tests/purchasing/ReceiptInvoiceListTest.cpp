// The supplier invoice list on either engine: period, supplier, name and CNPJ search, and
// what never shows.
#include "ReceiptFixture.h"

#include "purchasing/ReceiptInvoiceList.h"

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace purchasing;

namespace {

class ReceiptInvoiceListTest : public ReceiptTest {
protected:
    // Returns the invoice numbers in the order of the rows, so comparing with an expected list
    // checks the sorting as well as the filter.
    QStringList numbers(const ReceiptListFilter& filter, qint64 company = kCompany)
    {
        QStringList shown;
        for (const ReceiptListRow& row : receiptListRows(db(), company, filter))
            shown << row.numero;
        return shown;
    }

    // The two suppliers differ in the length of their document, 14 digits here and 11 for the
    // person below, which decides the mask shown in the list.
    qint64 m_silva = supplier(u"COMERCIAL SILVA"_s, u"11223344000155"_s);
    qint64 m_person = supplier(u"JOAO PEREIRA"_s, u"12345678901"_s);
};

TEST_F(ReceiptInvoiceListTest, FiltersNarrowTheListLatestIssueFirst)
{
    invoice(m_silva, u"1"_s, kCompany, u"05/01/2024"_s);
    invoice(m_silva, u"2"_s, kCompany, u"20/02/2024"_s);
    invoice(m_person, u"3"_s, kCompany, u"10/02/2024"_s);
    // Invoice 4 is deleted and invoice 5 belongs to the other company, so neither may turn up in
    // any of the cases below.
    const qint64 deleted = invoice(m_silva, u"4"_s);
    ASSERT_TRUE(EXCLUIR_NOTA_FISCAL_ENTRADA(db(), author(), deleted));
    invoice(m_silva, u"5"_s, kOtherCompany);

    struct Case {
        const char* name;
        ReceiptListFilter filter;
        QStringList shown;
    };
    // The filter's values are first day, last day, supplier, search text and whether that text is
    // a CNPJ. With only one end of the period given, the dates do not filter, so the January
    // invoice still shows. 1122 begins 11223344000155 and matches, while 3344 occurs only inside
    // it and does not. A typed % is searched for as a character and finds nothing.
    const Case cases[] = {
        { "all", {}, { u"2"_s, u"3"_s, u"1"_s } },
        { "period", { QDate(2024, 2, 1), QDate(2024, 2, 29), 0, {}, false }, { u"2"_s, u"3"_s } },
        { "half a period", { QDate(2024, 2, 1), std::nullopt, 0, {}, false }, { u"2"_s, u"3"_s, u"1"_s } },
        { "supplier", { std::nullopt, std::nullopt, m_person, {}, false }, { u"3"_s } },
        { "name anywhere, any case", { std::nullopt, std::nullopt, 0, u"silva"_s, false }, { u"2"_s, u"1"_s } },
        { "cnpj prefix", { std::nullopt, std::nullopt, 0, u"1122"_s, true }, { u"2"_s, u"1"_s } },
        { "cnpj not inside", { std::nullopt, std::nullopt, 0, u"3344"_s, true }, {} },
        { "hostile", { std::nullopt, std::nullopt, 0, u"D'Ávila'; DROP TABLE NOTA_FISCAL_ENTRADA; --"_s, false }, {} },
        { "wildcard typed", { std::nullopt, std::nullopt, 0, u"%"_s, false }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(numbers(c.filter), c.shown);
    }
    EXPECT_EQ(numbers({}, kOtherCompany), QStringList { u"5"_s });
}

TEST_F(ReceiptInvoiceListTest, RowsShowMaskedDocumentsDatesAndTheTotal)
{
    invoice(m_person, u"3"_s, kCompany, u"10/02/2024"_s);
    invoice(m_silva, u"2"_s, kCompany, u"09/02/2024"_s);
    const auto rows = receiptListRows(db(), kCompany, {});
    // An ASSERT, because the rows are indexed below. The person's invoice comes first, being
    // issued one day later.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cnpj, u"123.456.789-01"_s);
    EXPECT_EQ(rows[0].razaoSocial, u"JOAO PEREIRA"_s);
    EXPECT_EQ(rows[0].dataEmissao, u"10/02/2024"_s);
    // The invoice has no lines, so its total is shown as zero and not as an empty text.
    EXPECT_EQ(rows[0].valor, u"0,00"_s);
    EXPECT_EQ(rows[1].cnpj, u"11.223.344/0001-55"_s);
}

// Needs no database, so it uses no fixture. 31 March must not run into the missing 31 February,
// and January must step back into the previous year.
TEST(ReceiptListPeriodTest, ThePeriodStartsOnTheFirstDayOfThePreviousMonth)
{
    EXPECT_EQ(firstDayOfPreviousMonth(QDate(2024, 3, 31)), QDate(2024, 2, 1));
    EXPECT_EQ(firstDayOfPreviousMonth(QDate(2024, 1, 15)), QDate(2023, 12, 1));
}

} // namespace
