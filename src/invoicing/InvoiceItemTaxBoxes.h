#pragma once

#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>

namespace invoicing {

// The item frame of the invoice window as the tax rules see it: the texts of its boxes and
// combos (named as the controls) and the few window variables the rules carry from one
// step to the next. The window fills it, runs a rule and writes back what changed.
struct InvoiceItemTaxBoxes {
    // Header combos.
    QString cbo_finalidade_emissao;
    QString cbo_consumidor_final;

    // Item combos and flags.
    QString cbo_CFOP_Item;
    QString cbo_CRT;
    QString cbo_NCM;
    QString cbo_mod_BC_ICMS_ST;
    // The ICMS situation (CST or CSOSN): whether the item's line carries an own ICMS.
    QString cbo_CST_ICMS;
    bool chk_NFe_Destinada_Industrializacao = false;

    // Values.
    QString txt_Qtde;
    QString txt_ValorUnitario;
    QString txt_ValorTotal;
    QString txt_ValorDesconto_Item;
    QString txt_OutrosItem;
    QString txt_ValorFreteItem;
    QString txt_ValorSeguroItem;

    // ICMS, IPI, PIS, COFINS.
    QString txt_PercentReducao;
    QString txt_BaseCalcICMSItem;
    QString txt_ICMS;
    QString txt_ValICMSItem;
    QString txt_BC_IPI_Item;
    QString txt_IPI;
    QString txt_vl_IPI_Item;
    QString txt_BC_PIS_Item;
    QString txt_PISItem;
    QString txt_vl_PIS_Item;
    QString txt_vl_BC_COFINS_Item;
    QString txt_COFINSItem;
    QString txt_vl_COFINS_Item;

    // Simples Nacional credit and relief.
    QString txt_aliq_icms_SN;
    QString txt_vl_cred_icms_SN;
    QString txt_Aliq_Deson_ICMS;
    QString txt_vl_icms_deson_item;

    // Rate difference owed to the destination state, and the FCP.
    QString txt_Valor_BC_ICMS_UF_Dest;
    QString txt_aliq_fcp;
    QString txt_Valor_ICMS_FCP_UF_Dest;
    QString txt_Aliq_ICMS_InterEstadual;
    QString txt_Aliq_Inter_ICMS_UF_Dest;
    QString txt_Aliq_Provisorio_Part_ICMS;
    QString txt_Valor_ICMS_InterUF_Dest;
    QString txt_Valor_ICMS_InterUF_Remet;
    QString txt_N17b_Aliq_ICMS_FCP;
    QString txt_N17c_Val_ICMS_FCP;

    // ICMS substitution and its FCP.
    QString txt_aliquota_MVA_ST;
    QString txt_aliquota_Red_ST;
    QString txt_CalcICMSSubstitItem;
    QString txt_ICMSSubs;
    QString txt_ValICMSSubstitItem;
    QString txt_N23a_vBC_FCP_ST;
    QString txt_N23b_Aliq_FCP_ST;
    QString txt_N23d_VL_FCP_ST;

    // Import.
    QString txt_aliq_II_item;
    QString txt_vl_II_Item;
    QString txt_BC_II_Item;
    QString txt_vl_desp_adu;
    QString txt_Valor_AFRMM;
    QString txt_BaseCalcICMSItem_AntesRed;

    // Window variables: the gross ICMS base ("###,##0.00" or "0") and the working base.
    QString Base_Calculo_Bruta = QStringLiteral("0");
    platform::Decimal Base_Calculo_Item;
    bool Cliente_Contribuinte_ICMS = false;
    // The logged company's state and the item's ICMS-ST situation, rewritten by ICMS-ST.
    QString UF_EMPRESA_LOGADA;
    QString UF_Cliente;
    qint64 ID_NCM_Situacao = 0;
    bool ST_Excecao_NCM = false;
    QString Tipo_Calc_ST_Cliente;

    // The bases and taxes the clerk typed (by box name) that the run keeps: every step works what
    // depends on them out from them and leaves them as typed, but where its rules refuse them (a
    // rate of "0" zeroes its base and tax, a zero base takes the fallback, no ICMS zeroes the ICMS).
    QStringList typedFigures;

    bool operator==(const InvoiceItemTaxBoxes&) const = default;
};

} // namespace invoicing
