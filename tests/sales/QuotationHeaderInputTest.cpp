/*
 * Checks how the typed boxes of a quotation header become exact values or a refusal, and which
 * dates the quotation list covers on a given day. The header tests start from boxes(), change some
 * of them and pass them to readQuotationHeader with the discount's column, which sets the limits
 * on digits. The result holds either the header or one message. No database is involved.
 */
#include "sales/QuotationHeaderInput.h"
#include "sales/QuotationFilter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The discount's column as the schema declares it (a rate).
platform::BoxColumn descontoColumn()
{
    // Nine digits with four decimals leave 9 - 4 = 5 before the comma, the figures that the
    // refusal messages quote.
    return platform::BoxColumn::fromDeclaredType(u"NUMERIC(9,4)"_s);
}

sales::QuotationHeaderBoxes boxes()
{
    sales::QuotationHeaderBoxes b;
    b.fields.idEntidade = 5;
    b.descontoGeral = u"0,00"_s;
    b.prazoEntregaPadrao = u"0"_s;
    return b;
}

TEST(QuotationHeaderInputTest, EachBoxIsRefusedWithItsMessageInTheOrderMet)
{
    // Each row leaves the later boxes wrong as well, so the message shows which box is checked
    // first: date, customer, discount, then delivery term. The first row is wrong in all four and
    // must complain about the date.
    const struct {
        const char* prazo;
        qint64 cliente;
        const char* desconto;
        const char* dias;
        const char* message;
    } cases[] = {
        { "31/02/2024", 0, "x", "x", "Adicione uma Data de Prazo Válida." },
        { "", 0, "x", "x", "Selecione um Cliente." },
        { "29/02/2024", 5, "7,5%", "x",
            "O valor informado em Desconto % não é um número (use só algarismos, com vírgula antes dos decimais)." },
        { "", 5, "12345678901234567890", "x", "O valor 12345678901234567890 de Desconto % não cabe no campo, que aceita até 5 "
                                              "algarismos antes da vírgula." },
        { "", 5, "7,12345", "x", "O valor 7,12345 de Desconto % tem mais casas decimais do que as 4 do campo." },
        { "", 5, "7,5", "2,5", "Digite apenas números no campo Prazo de Entrega (em dias)" },
    };
    for (const auto& c : cases) {
        auto b = boxes();
        b.prazo = QString::fromUtf8(c.prazo);
        b.fields.idEntidade = c.cliente;
        b.descontoGeral = QString::fromUtf8(c.desconto);
        b.prazoEntregaPadrao = QString::fromUtf8(c.dias);
        const auto result = sales::readQuotationHeader(b, descontoColumn());
        ASSERT_TRUE(std::holds_alternative<QString>(result)) << c.message;
        EXPECT_EQ(std::get<QString>(result), QString::fromUtf8(c.message));
    }
}

TEST(QuotationHeaderInputTest, AcceptedBoxesGiveExactValues)
{
    auto b = boxes();
    b.prazo = u"29/02/2024"_s;
    b.descontoGeral = u"7,5"_s;
    // An empty delivery term is accepted and read as 0.
    b.prazoEntregaPadrao = u""_s;
    b.prazoDiasUteisPadrao = false;
    const auto result = sales::readQuotationHeader(b, descontoColumn());
    ASSERT_TRUE(std::holds_alternative<sales::QuotationHeader>(result));
    const auto& h = std::get<sales::QuotationHeader>(result);
    EXPECT_EQ(h.prazo, QDate(2024, 2, 29));
    EXPECT_EQ(h.descontoGeral, *platform::Decimal::fromSql(u"7.5"));
    EXPECT_EQ(h.prazoEntregaPadrao, 0);
    EXPECT_FALSE(h.prazoDiasUteisPadrao);
}

} // namespace

namespace {

TEST(QuotationListPeriodTest, RunsFromTheFirstOfThePreviousMonthToTheEndOfThisOne)
{
    // The January row must step back into December of the year before. On 31 March the start is
    // still 1 February, although February has no 31st.
    const struct {
        QDate today;
        QDate from;
        QDate to;
    } cases[] = { { QDate(2024, 3, 15), QDate(2024, 2, 1), QDate(2024, 3, 31) },
        { QDate(2024, 1, 10), QDate(2023, 12, 1), QDate(2024, 1, 31) }, { QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 3, 31) } };
    for (const auto& c : cases)
        EXPECT_EQ(sales::quotationListPeriod(c.today), std::make_pair(c.from, c.to)) << qPrintable(c.today.toString());
}

} // namespace
