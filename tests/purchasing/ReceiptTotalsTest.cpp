// The totals of a supplier invoice on either engine: the revenue rule of the CFOP and the
// freight and insurance stored in the header.
#include "ReceiptFixture.h"

#include "purchasing/ReceiptTotals.h"

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace purchasing;

namespace {

class ReceiptTotalsTest : public ReceiptTest {
protected:
    // One line: subtotal 100, IPI 10, ICMS-ST 5, discount 2, with the CFOP; freight 7.
    std::optional<platform::Row> totalsWith(qint64 idCfop)
    {
        ReceiptHeaderInput input = headerInput(supplier(), u"512"_s);
        // Freight belongs to the header, not to the line, and must be there before the line is
        // saved for the totals to take it in.
        input.texts.valorFrete = u"7"_s;
        const qint64 id = SALVAR_RECEBIMENTO_NOTA(db(), author(), input);
        ReceiptLineInput l;
        l.idNotaFiscalEntrada = id;
        l.choice.idCfop = idCfop;
        // The texts go by position. Ten units at 10 make the subtotal of 100, and IPI is a rate on
        // the value after discount: 98 at 10,2041 % is 10.00. The last two are the ICMS-ST base of
        // 50 and its value of 5.
        l.texts = { u"10"_s, u"10"_s, u"10,2041"_s, {}, u"2"_s, u"50"_s, u"5"_s };
        SALVAR_RECEBIMENTO_NOTA_ITEM(db(), author(), l);
        return header(id);
    }
};

TEST_F(ReceiptTotalsTest, LinesWithoutRevenueLeaveTheAmountToPay)
{
    struct Case {
        const char* name;
        qint64 cfop;
        const char* fatura;
    };
    // The note is 100 + 10 + 5 - 2 + 7 = 120.00 in all three cases. Without revenue only the
    // subtotal of 100 leaves the amount to pay, so 20.00 remains; a line without a CFOP counts as
    // without revenue.
    const Case cases[] = {
        { "no revenue", cfop(u"1910"_s, false), "20.00" },
        { "revenue", cfop(u"1102"_s, true), "120.00" },
        { "no CFOP", 0, "20.00" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = totalsWith(c.cfop);
        EXPECT_EQ(row->decimal(u"TT_VALOR_IPI"_s), dec("10"));
        EXPECT_EQ(row->decimal(u"TT_VALOR_NOTA"_s), dec("120.00"));
        EXPECT_EQ(row->decimal(u"TT_VALOR_FATURA"_s), dec(c.fatura));
        EXPECT_EQ(row->decimal(u"TT_BC_ICMS"_s), dec("98.00"));
        EXPECT_EQ(row->decimal(u"TT_BC_ICMS_ST"_s), dec("50.00"));
        EXPECT_EQ(row->decimal(u"TT_VALOR_FRETE"_s), dec("7.00"));
    }
}

// With no lines to add up, both totals are 12.50 + 1.25 = 13.75. The other expenses of 3 are
// stored in their column but not added, or the totals would be 16.75.
TEST_F(ReceiptTotalsTest, AnInvoiceWithoutLinesOwesFreightAndInsurance)
{
    ReceiptHeaderInput input = headerInput(supplier(), u"512"_s);
    input.texts.valorFrete = u"12,50"_s;
    input.texts.valorSeguro = u"1,25"_s;
    input.texts.valorOutros = u"3"_s;
    const auto row = header(SALVAR_RECEBIMENTO_NOTA(db(), author(), input));
    EXPECT_EQ(row->decimal(u"TT_VALOR_NOTA"_s), dec("13.75"));
    EXPECT_EQ(row->decimal(u"TT_VALOR_FATURA"_s), dec("13.75"));
    EXPECT_EQ(row->decimal(u"TT_OUTRAS"_s), dec("3"));
}

} // namespace
