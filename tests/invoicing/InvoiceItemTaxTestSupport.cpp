#include "InvoiceItemTaxTestSupport.h"

#include <gtest/gtest.h>

namespace invoicing::test {

using namespace Qt::StringLiterals;

InvoiceItemTaxBoxes emptyItem(const std::vector<BoxText>& changes)
{
    InvoiceItemTaxBoxes b;
    b.cbo_finalidade_emissao = u"1 - NFe Normal"_s;
    b.cbo_consumidor_final = u"0 - Normal"_s;
    b.cbo_NCM = u"84714900"_s;
    b.UF_EMPRESA_LOGADA = u"SP"_s;
    for (const auto& [box, text] : changes)
        b.*box = text;
    return b;
}

InvoiceItemTaxBoxes item(const std::vector<BoxText>& changes)
{
    InvoiceItemTaxBoxes b = emptyItem({ { &InvoiceItemTaxBoxes::txt_Qtde, u"10"_s },
        { &InvoiceItemTaxBoxes::txt_ValorUnitario, u"12,50"_s }, { &InvoiceItemTaxBoxes::txt_ValorDesconto_Item, u"5,00"_s },
        { &InvoiceItemTaxBoxes::txt_OutrosItem, u"2,00"_s }, { &InvoiceItemTaxBoxes::txt_ValorFreteItem, u"3,00"_s },
        { &InvoiceItemTaxBoxes::txt_ValorSeguroItem, u"0,00"_s }, { &InvoiceItemTaxBoxes::txt_ICMS, u"18"_s } });
    for (const auto& [box, text] : changes)
        b.*box = text;
    return b;
}

void expectBoxes(const InvoiceItemTaxBoxes& b, const std::vector<ExpectedBox>& expected)
{
    for (const ExpectedBox& e : expected)
        EXPECT_EQ(b.*e.box, e.text) << e.name;
}

} // namespace invoicing::test
