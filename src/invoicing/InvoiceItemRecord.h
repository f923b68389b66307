#pragma once

#include <QString>
#include <QtGlobal>

namespace invoicing {

// One invoice item as the item frame holds it: the texts of its boxes and combos (named as
// the controls, number boxes in the window's format "1.234,56") and the identifiers the
// frame's combos chose. The frame fills it to save and shows it after a load; the store
// checks every number text against its column before anything is written.
struct InvoiceItemRecord {
    // Keys: the item row (0 for a new item) and its invoice.
    qint64 ID_NF_Saida_Item = 0;
    qint64 ID_NF_Saida = 0;

    // Identifiers chosen in the frame; 0 for none.
    qint64 ID_Item_Sel = 0;
    qint64 ID_NCM_Sel = 0;
    qint64 ID_CFOP_Sel = 0;
    qint64 ID_Unidade_Sel = 0;
    qint64 ID_Origem_Sel = 0;
    qint64 ID_CRT_Sel = 0;
    qint64 ID_CST_ICMS_Sel = 0;
    qint64 ID_CST_IPI_Sel = 0;
    qint64 ID_CST_PIS_Sel = 0;
    qint64 ID_CST_COFINS_Sel = 0;
    qint64 ID_CELI_Sel = 0;
    qint64 ID_CEST_Sel = 0;
    qint64 ID_Motivo_Deson_Sel = 0;
    qint64 ID_Deposito_Sel = 0;
    qint64 ID_Pedido_Venda_Sel = 0;
    qint64 ID_Pedido_Venda_Item_Sel = 0;
    qint64 ID_Vendedor_Sel = 0;

    // Product, order line and purpose.
    QString cbo_Produtos_Codigo;
    QString cbo_Produtos;
    QString cbo_Item_pedido; // the order line number; empty for an item typed by hand
    QString txt_comissao_item;
    bool chk_NFe_Destinada_Industrializacao = false;
    QString txt_PedidoCliente;
    QString txt_ItemPedidoCliente;

    // Quantities and values.
    QString txt_Qtde;
    QString txt_ValorUnitario;
    QString txt_ValorFreteItem;
    QString txt_ValorSeguroItem;
    QString txt_ValorDesconto_Item;
    QString txt_OutrosItem;
    QString txt_ValorTotal;
    bool chk_compoe_total_NFe = true;

    // Scale and traceability (the five boxes of txt_I80_Rastreabilidade_Produto).
    bool chk_I05d_Escala_Relevante = false;
    QString txt_I05e_CNPJ_Escala_Relevante;
    QString txt_I05f_Cod_Benef_UF;
    QString txt_Rastreio_Numero;
    QString txt_Rastreio_Quantidade;
    QString txt_Rastreio_Data_Producao; // "dd/MM/yyyy"; a text that is no date stores Null
    QString txt_Rastreio_Data_Validade;
    QString txt_Rastreio_Codigo_Agregacao;

    // ICMS and its deferral.
    QString cbo_mod_BC_ICMS;
    QString txt_ICMS;
    QString txt_PercentReducao;
    QString txt_BaseCalcICMSItem;
    QString txt_ValICMSItem;
    QString txt_vl_ICMS_op;
    QString txt_aliq_dif_icms_op;
    QString txt_vl_icms_dif;

    // ICMS substitution.
    QString cbo_mod_BC_ICMS_ST;
    QString txt_aliquota_MVA_ST;
    QString txt_aliquota_Red_ST;
    QString txt_CalcICMSSubstitItem;
    QString txt_ICMSSubs;
    QString txt_ValICMSSubstitItem;
    QString cbo_UF_ST;
    QString txt_aliq_BC_OP;
    QString txt_vl_BC_ST_Ret;
    QString txt_vl_ST_Retido;

    // Relief and Simples Nacional credit.
    QString txt_Aliq_Deson_ICMS;
    QString txt_vl_icms_deson_item;
    QString txt_aliq_icms_SN;
    QString txt_vl_cred_icms_SN;

    // ST due to the destination state.
    QString txt_vl_BC_ST_UF_Dest;
    QString txt_vl_icms_ST_UF;

    // Rate difference of the destination state; the boxes marked * keep their stored value
    // when emptied.
    QString txt_Valor_BC_ICMS_UF_Dest; // *
    QString txt_aliq_fcp;
    QString txt_Aliq_Inter_ICMS_UF_Dest; // *
    QString txt_Aliq_ICMS_InterEstadual; // *
    QString txt_Aliq_Provisorio_Part_ICMS; // *
    QString txt_Valor_ICMS_FCP_UF_Dest; // *
    QString txt_Valor_ICMS_InterUF_Dest; // *
    QString txt_Valor_ICMS_InterUF_Remet; // *

    // FCP on ST, retained earlier, on ICMS, and the substitute's own ICMS.
    QString txt_N23a_vBC_FCP_ST;
    QString txt_N23b_Aliq_FCP_ST;
    QString txt_N23d_VL_FCP_ST;
    QString txt_N26a_pST;
    QString txt_N27a_VL_BC_FCP_ST_Ret;
    QString txt_N27b_Aliq_FCP_ST_Ret;
    QString txt_N27d_VL_FCP_ST_Ret;
    QString txt_N17b_Aliq_ICMS_FCP;
    QString txt_N17c_Val_ICMS_FCP;
    QString txt_N26b_Valor_ICMS_Subst;

    // Effective taxation and the base before reduction.
    QString txt_N34_Aliq_Red_BC_Efet;
    QString txt_N35_VL_BC_Efet;
    QString txt_N36_Aliq_ICMS_Efet;
    QString txt_N37_VL_ICMS_Efet;
    QString txt_BaseCalcICMSItem_AntesRed;

    // IPI and import duty.
    QString txt_BC_IPI_Item;
    QString txt_IPI;
    QString txt_vl_IPI_Item;
    QString txt_BC_II_Item;
    QString txt_aliq_II_item;
    QString txt_vl_desp_adu;
    QString txt_vl_II_Item;
    QString txt_vl_IOF_Item;

    // PIS and COFINS; the two mode combos (*) keep their stored value when emptied.
    QString cbo_modalidade_pis; // *
    QString txt_BC_PIS_Item;
    QString txt_PISItem;
    QString txt_vl_PIS_Item;
    QString txt_quant_vend_PIS;
    QString txt_aliq_valor_pis;
    QString cbo_modalidade_cofins; // *
    QString txt_COFINSItem;
    QString txt_vl_BC_COFINS_Item;
    QString txt_quant_vend_COFINS;
    QString txt_aliq_valor_cofins;
    QString txt_vl_COFINS_Item;

    QString txt_InfAdProd;

    // Import declaration (NOTA_FISCAL_SAIDA_ITENS_DI).
    QString txt_N_DI;
    QString txt_Data_Registro_DI;
    QString cbo_UF_Desembaraco_Ad;
    QString txt_Local_Desembaraco_Ad;
    QString txt_Data_Desembaraco_Ad;
    QString cbo_Tipo_Via_Transporte_DI;
    QString txt_Valor_AFRMM;
    QString cbo_Tipo_Via_Intermedio_DI;
    QString txt_CNPJ_Encomendante_DI;
    QString txt_UF_Encomendante_DI;
    QString txt_Cod_Exportador_DI;

    // Its addition (NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO).
    QString txt_N_ADICAO_DI;
    QString txt_N_Seq_Ad_DI;
    QString txt_Cod_Fabricante_Ad;
    QString txt_Desconto_Ad_DI;
    QString txt_DrawBack_Concessorio;

    bool operator==(const InvoiceItemRecord&) const = default;
};

} // namespace invoicing
