/*
 * Holds the groups of an invoice item's boxes with the Portuguese captions the user sees, and
 * finds the caption of a box from its control name. The groups are one static table; the first
 * caption lookup flattens it into a hash, and later lookups read that hash. The column mapping
 * uses the lookup to name a box in its messages.
 */
#include "invoicing/InvoiceItemFields.h"

#include <QHash>

namespace invoicing {

// Built on the first call and shared by reference from then on, so callers may keep the reference.
// Being local to the function, the table is ready whenever it is first asked for, even from
// another static's initialiser, as happens in invoiceItemCaption.
const std::vector<InvoiceItemFieldGroup>& invoiceItemFieldGroups()
{
    // The control names are keys: they must be spelled as in the control member of the column
    // fields, or a message falls back to the object name. A caption is shown there without its
    // group title, so it has to say which tax it belongs to: "% PIS" and "% COFINS", not a bare
    // "%". A field that gives no third value takes the default of its type; cbo_OrigemMP is the
    // one that sets it.
    static const std::vector<InvoiceItemFieldGroup> groups {
        { "grp_Produto", "Produto", 4,
            { { "cbo_Produtos", "Descrição do Produto" }, { "cbo_Produtos_Codigo", "Código do Produto" },
                { "cbo_Unidade_item", "Unidade" }, { "cbo_NCM", "NCM" }, { "cbo_CEST", "CEST" }, { "cbo_CFOP_Item", "CFOP" },
                { "cbo_OrigemMP", "Origem da Mercadoria", 2 }, { "cbo_CRT", "Regime Tributário (CRT)" },
                { "cbo_DepositoEstoque", "Depósito" }, { "cbo_Vendedor_Comissao", "Vendedor" }, { "txt_comissao_item", "% Comissão" },
                { "txt_PedidoCliente", "Pedido do Cliente" }, { "txt_ItemPedidoCliente", "Item do Pedido do Cliente" },
                { "txt_I05e_CNPJ_Escala_Relevante", "CNPJ do Fabricante" }, { "txt_I05f_Cod_Benef_UF", "Código de Benefício Fiscal" } } },
        { "grp_Valores", "Quantidades e Valores", 4,
            { { "txt_Qtde", "Quantidade" }, { "txt_ValorUnitario", "Valor Unitário" }, { "txt_ValorTotal", "Valor Total" },
                { "txt_ValorDesconto_Item", "Valor Desconto" }, { "txt_ValorFreteItem", "Valor Frete" },
                { "txt_ValorSeguroItem", "Valor Seguro" }, { "txt_OutrosItem", "Outras Despesas" } } },
        { "grp_Rastreio", "Rastreabilidade", 4,
            { { "txt_Rastreio_Numero", "Número do Lote" }, { "txt_Rastreio_Quantidade", "Quantidade no Lote" },
                { "txt_Rastreio_Data_Producao", "Data de Fabricação" }, { "txt_Rastreio_Data_Validade", "Data de Validade" },
                { "txt_Rastreio_Codigo_Agregacao", "Código de Agregação" } } },
        { "grp_ICMS", "ICMS", 4,
            { { "cbo_CST_ICMS", "CST ICMS" }, { "cbo_mod_BC_ICMS", "Modalidade BC ICMS" },
                { "txt_BaseCalcICMSItem_AntesRed", "BC ICMS antes da Redução" }, { "txt_PercentReducao", "% Redução BC ICMS" },
                { "txt_BaseCalcICMSItem", "Base de Cálculo ICMS" }, { "txt_ICMS", "% ICMS" }, { "txt_ValICMSItem", "Valor ICMS" },
                { "txt_vl_ICMS_op", "Valor ICMS da Operação" }, { "txt_aliq_dif_icms_op", "% Diferimento" },
                { "txt_vl_icms_dif", "Valor ICMS Diferido" }, { "txt_aliq_icms_SN", "% Crédito ICMS (Simples Nacional)" },
                { "txt_vl_cred_icms_SN", "Valor Crédito ICMS (Simples Nacional)" }, { "cbo_motivo_deson", "Motivo da Desoneração" },
                { "txt_Aliq_Deson_ICMS", "% ICMS Desonerado" }, { "txt_vl_icms_deson_item", "Valor ICMS Desonerado" },
                { "txt_N17b_Aliq_ICMS_FCP", "% FCP" }, { "txt_N17c_Val_ICMS_FCP", "Valor FCP" },
                { "txt_N34_Aliq_Red_BC_Efet", "% Redução BC Efetiva" }, { "txt_N35_VL_BC_Efet", "BC Efetiva" },
                { "txt_N36_Aliq_ICMS_Efet", "% ICMS Efetivo" }, { "txt_N37_VL_ICMS_Efet", "Valor ICMS Efetivo" } } },
        { "grp_ICMS_ST", "ICMS Substituição Tributária", 4,
            { { "cbo_mod_BC_ICMS_ST", "Modalidade BC ICMS ST" }, { "cbo_UF_ST", "UF do ICMS ST" },
                { "txt_aliquota_MVA_ST", "% MVA ST" }, { "txt_aliquota_Red_ST", "% Redução BC ST" },
                { "txt_CalcICMSSubstitItem", "Base de Cálculo ICMS ST" }, { "txt_ICMSSubs", "% ICMS ST" },
                { "txt_ValICMSSubstitItem", "Valor ICMS ST" }, { "txt_aliq_BC_OP", "% BC da Operação Própria" },
                { "txt_N23a_vBC_FCP_ST", "BC FCP ST" }, { "txt_N23b_Aliq_FCP_ST", "% FCP ST" }, { "txt_N23d_VL_FCP_ST", "Valor FCP ST" },
                { "txt_vl_BC_ST_Ret", "BC ICMS ST Retido" }, { "txt_vl_ST_Retido", "Valor ICMS ST Retido" },
                { "txt_N26a_pST", "% Suportada pelo Consumidor Final" }, { "txt_N26b_Valor_ICMS_Subst", "Valor ICMS do Substituto" },
                { "txt_N27a_VL_BC_FCP_ST_Ret", "BC FCP ST Retido" }, { "txt_N27b_Aliq_FCP_ST_Ret", "% FCP ST Retido" },
                { "txt_N27d_VL_FCP_ST_Ret", "Valor FCP ST Retido" }, { "txt_vl_BC_ST_UF_Dest", "BC ICMS ST da UF de Destino" },
                { "txt_vl_icms_ST_UF", "Valor ICMS ST da UF de Destino" } } },
        { "grp_ICMS_UF_Dest", "ICMS da UF de Destino", 4,
            { { "txt_Valor_BC_ICMS_UF_Dest", "BC ICMS da UF de Destino" }, { "txt_aliq_fcp", "% FCP da UF de Destino" },
                { "txt_Aliq_Inter_ICMS_UF_Dest", "% ICMS Interna da UF de Destino" },
                { "txt_Aliq_ICMS_InterEstadual", "% ICMS Interestadual" }, { "txt_Aliq_Provisorio_Part_ICMS", "% Partilha" },
                { "txt_Valor_ICMS_FCP_UF_Dest", "Valor FCP da UF de Destino" },
                { "txt_Valor_ICMS_InterUF_Dest", "Valor ICMS da UF de Destino" },
                { "txt_Valor_ICMS_InterUF_Remet", "Valor ICMS da UF do Remetente" } } },
        { "grp_IPI", "IPI", 4,
            { { "cbo_CST_IPI", "CST IPI" }, { "cbo_CELI", "Enquadramento IPI" }, { "txt_BC_IPI_Item", "Base de Cálculo IPI" },
                { "txt_IPI", "% IPI" }, { "txt_vl_IPI_Item", "Valor IPI" } } },
        { "grp_PIS_COFINS", "PIS / COFINS", 4,
            { { "cbo_CST_PIS", "CST PIS" }, { "cbo_modalidade_pis", "Modalidade PIS" }, { "txt_BC_PIS_Item", "Base de Cálculo PIS" },
                { "txt_PISItem", "% PIS" }, { "txt_vl_PIS_Item", "Valor PIS" }, { "txt_quant_vend_PIS", "Quantidade Vendida (PIS)" },
                { "txt_aliq_valor_pis", "Alíquota PIS (R$)" }, { "cbo_CST_COFINS", "CST COFINS" },
                { "cbo_modalidade_cofins", "Modalidade COFINS" }, { "txt_vl_BC_COFINS_Item", "Base de Cálculo COFINS" },
                { "txt_COFINSItem", "% COFINS" }, { "txt_vl_COFINS_Item", "Valor COFINS" },
                { "txt_quant_vend_COFINS", "Quantidade Vendida (COFINS)" }, { "txt_aliq_valor_cofins", "Alíquota COFINS (R$)" } } },
        { "grp_Importacao", "Importação", 4,
            { { "txt_BC_II_Item", "Base de Cálculo II" }, { "txt_aliq_II_item", "% II" }, { "txt_vl_II_Item", "Valor II" },
                { "txt_vl_desp_adu", "Despesas Aduaneiras" }, { "txt_vl_IOF_Item", "Valor IOF" }, { "txt_N_DI", "Número da DI" },
                { "txt_Data_Registro_DI", "Data de Registro da DI" }, { "cbo_UF_Desembaraco_Ad", "UF do Desembaraço" },
                { "txt_Local_Desembaraco_Ad", "Local do Desembaraço" }, { "txt_Data_Desembaraco_Ad", "Data do Desembaraço" },
                { "cbo_Tipo_Via_Transporte_DI", "Via de Transporte" }, { "txt_Valor_AFRMM", "Valor AFRMM" },
                { "cbo_Tipo_Via_Intermedio_DI", "Forma de Intermediação" }, { "txt_CNPJ_Encomendante_DI", "CNPJ do Encomendante" },
                { "txt_UF_Encomendante_DI", "UF do Encomendante" }, { "txt_Cod_Exportador_DI", "Código do Exportador" },
                { "txt_N_ADICAO_DI", "Número da Adição" }, { "txt_N_Seq_Ad_DI", "Sequência na Adição" },
                { "txt_Cod_Fabricante_Ad", "Código do Fabricante" }, { "txt_Desconto_Ad_DI", "Desconto na Adição" },
                { "txt_DrawBack_Concessorio", "Ato Concessório de Drawback" } } },
        { "grp_Informacoes", "Informações Adicionais do Produto", 1, { { "txt_InfAdProd", "Informações Adicionais" } } },
    };
    return groups;
}

// The match is exact and case-sensitive. An unknown name gives an empty string, not an error, and
// boxName relies on that to fall back to the name itself. Identifier fields such as ID_NCM_Sel
// have no entry here, since the table lists the visible box, cbo_NCM, instead.
QString invoiceItemCaption(const QString& name)
{
    // The lambda runs once, on the first call, so the hash is a snapshot of the groups; the table
    // being const, the two can't drift apart.
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> byName;
        for (const InvoiceItemFieldGroup& group : invoiceItemFieldGroups()) {
            // The names are read as Latin-1, as boxName reads them, so both sides build the same
            // key; the captions hold accents and are read as UTF-8, so the source must stay in
            // that encoding. If a name occurred twice, insert would keep the later caption.
            for (const InvoiceItemField& field : group.fields)
                byName.insert(QString::fromLatin1(field.name), QString::fromUtf8(field.caption));
        }
        // The sales-order line is picked in the order frame, under the caption "Item".
        byName.insert(QStringLiteral("cbo_Item_pedido"), QStringLiteral("Item"));
        // The entry added just above comes after the loop, so it would replace a caption the
        // groups might give to the same name.
        return byName;
    }();
    // value() returns an empty QString for a missing key and adds nothing to the hash, so a lookup
    // leaves the shared table unchanged.
    return captions.value(name);
}

} // namespace invoicing
