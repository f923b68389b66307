/*
 * Builds the items the tax tests start from and compares their boxes with expected texts. Boxes
 * are reached through pointers to members, so one list of pairs can set or check different ones.
 * The bare item holds the header, the full one adds amounts on top of it, and in both the caller's
 * changes come last. A table also pairs boxes with the record fields that store them.
 */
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
    // Applied after the defaults and in order, so a change replaces a default and the last entry
    // for a box wins.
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
    // The changes come after the amounts above; handed to emptyItem ahead of them, a changed
    // quantity would be overwritten by 10.
    for (const auto& [box, text] : changes)
        b.*box = text;
    return b;
}

void expectBoxes(const InvoiceItemTaxBoxes& b, const std::vector<ExpectedBox>& expected)
{
    // EXPECT_EQ carries on after a mismatch, so one run reports every differing box. Texts are
    // compared, so 125 and 125,00 differ.
    for (const ExpectedBox& e : expected)
        EXPECT_EQ(b.*e.box, e.text) << e.name;
}

// One name yields the label and both member pointers, so box and record field must be named alike
// or the code does not compile.
#define STORED(field)                                                                                                                      \
    StoredBox                                                                                                                              \
    {                                                                                                                                      \
#field, &InvoiceItemTaxBoxes::field, &InvoiceItemRecord::field                                                                     \
    }

const std::vector<StoredBox>& storedBoxes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. New boxes have to be added by hand.
    static const std::vector<StoredBox> boxes { STORED(txt_Qtde), STORED(txt_ValorUnitario), STORED(txt_ValorTotal),
        STORED(txt_ValorDesconto_Item), STORED(txt_OutrosItem), STORED(txt_ValorFreteItem), STORED(txt_ValorSeguroItem),
        STORED(txt_PercentReducao), STORED(txt_BaseCalcICMSItem), STORED(txt_ICMS), STORED(txt_ValICMSItem), STORED(txt_BC_IPI_Item),
        STORED(txt_IPI), STORED(txt_vl_IPI_Item), STORED(txt_BC_PIS_Item), STORED(txt_PISItem), STORED(txt_vl_PIS_Item),
        STORED(txt_vl_BC_COFINS_Item), STORED(txt_COFINSItem), STORED(txt_vl_COFINS_Item), STORED(txt_aliq_icms_SN),
        STORED(txt_vl_cred_icms_SN), STORED(txt_Aliq_Deson_ICMS), STORED(txt_vl_icms_deson_item), STORED(txt_Valor_BC_ICMS_UF_Dest),
        STORED(txt_aliq_fcp), STORED(txt_Valor_ICMS_FCP_UF_Dest), STORED(txt_Aliq_ICMS_InterEstadual), STORED(txt_Aliq_Inter_ICMS_UF_Dest),
        STORED(txt_Aliq_Provisorio_Part_ICMS), STORED(txt_Valor_ICMS_InterUF_Dest), STORED(txt_Valor_ICMS_InterUF_Remet),
        STORED(txt_N17b_Aliq_ICMS_FCP), STORED(txt_N17c_Val_ICMS_FCP), STORED(txt_aliquota_MVA_ST), STORED(txt_aliquota_Red_ST),
        STORED(txt_CalcICMSSubstitItem), STORED(txt_ICMSSubs), STORED(txt_ValICMSSubstitItem), STORED(txt_N23a_vBC_FCP_ST),
        STORED(txt_N23b_Aliq_FCP_ST), STORED(txt_N23d_VL_FCP_ST), STORED(txt_aliq_II_item), STORED(txt_vl_II_Item), STORED(txt_BC_II_Item),
        STORED(txt_vl_desp_adu), STORED(txt_Valor_AFRMM), STORED(txt_BaseCalcICMSItem_AntesRed) };
    return boxes;
}

} // namespace invoicing::test
