#include "invoicing/schema/InvoiceItemTable.h"

using platform::TableDef;

namespace invoicing {

namespace {

const QString kItemZero = QStringLiteral("0");

void addZeroIds(TableDef& table, std::initializer_list<const char*> columns)
{
    for (const char* column : columns)
        table.id(QString::fromLatin1(column)).defaultValue(kItemZero);
}

void addZeroQuantities(TableDef& table, std::initializer_list<const char*> columns)
{
    for (const char* column : columns)
        table.quantity(QString::fromLatin1(column)).defaultValue(kItemZero);
}

// Values per unit of the PIS, COFINS and IPI taxed by quantity.
void addZeroUnitTaxes(TableDef& table, std::initializer_list<const char*> columns)
{
    for (const char* column : columns)
        table.unitValue(QString::fromLatin1(column), 4).defaultValue(kItemZero);
}

} // namespace

void addZeroMoney(TableDef& table, std::initializer_list<const char*> columns)
{
    for (const char* column : columns)
        table.money(QString::fromLatin1(column)).defaultValue(kItemZero);
}

void addZeroRates(TableDef& table, std::initializer_list<const char*> columns)
{
    for (const char* column : columns)
        table.rate(QString::fromLatin1(column)).defaultValue(kItemZero);
}

TableDef invoiceItemTable()
{
    TableDef t(QStringLiteral("NOTA_FISCAL_SAIDA_ITENS"));
    t.key(QStringLiteral("ID_NOTA_FISCAL_SAIDA_ITEM"))
        .audit()
        // Items are listed, totalled and written per invoice: an item never outlives its invoice.
        .id(QStringLiteral("ID_NOTA_FISCAL_SAIDA"), QStringLiteral("NOTA_FISCAL_SAIDA"), QStringLiteral("ID_NOTA_FISCAL_SAIDA"))
        .notNull()
        .id(QStringLiteral("ID_ITEM"))
        .defaultValue(kItemZero);

    // References hold 0 for "none": a line typed by hand has no sales order, warehouse or salesman.
    addZeroIds(t, {"ID_NCM", "ID_CFOP", "ID_PEDIDO_VENDA", "ID_PEDIDO_VENDA_ITEM"});
    t.integer(QStringLiteral("NUM_ITEM")); // the sales-order line number; null for a line typed by hand
    addZeroIds(t, {"ID_Unidade", "ID_ORIGEM", "ID_CST_ICMS", "ID_CST_IPI", "ID_CST_PIS", "ID_CST_COFINS", "ID_CRT", "ID_CELI",
                      "ID_MOTIVO_ICMS_DESON", "ID_CEST", "ID_ESTOQUE_DEPOSITO", "ID_ENTIDADE_VENDEDOR"});

    addZeroRates(t, {"Percentual_Rep"});
    t.flag(QStringLiteral("Destinada_Industrialicacao"))
        .text(QStringLiteral("COD_ITEM"))
        .text(QStringLiteral("DESCRI_ITEM"))
        .text(QStringLiteral("N_PED_COMPRA_CLI"))
        .text(QStringLiteral("N_PED_COMPRA_CLI_ITEM"));

    addZeroQuantities(t, {"QUANTIDADE"});
    // Kept at ten places, beyond the nine the item screen shows, so a price taken from a sales
    // order arrives unchanged.
    t.unitValue(QStringLiteral("VALOR_UNITARIO")).defaultValue(kItemZero);
    addZeroMoney(t, {"VALOR_FRETE", "VALOR_SEGURO", "VALOR_DESCONTO", "VALOR_OUTRAS", "VALOR_SUBTOTAL"});
    // The item screen starts with "Compõem o Valor Total" ticked.
    t.flag(QStringLiteral("IND_TOT_FAZ_PARTE"), true);

    t.flag(QStringLiteral("Escala_Irrelevante"))
        .text(QStringLiteral("Escala_CNPJ_Fabricante"))
        .text(QStringLiteral("Escala_Codigo"))
        .text(QStringLiteral("Rastreio_Numero"))
        .quantity(QStringLiteral("Rastreio_Quantidade"))
        .date(QStringLiteral("Rastreio_Data_Producao"))
        .date(QStringLiteral("Rastreio_Data_Validade"))
        .text(QStringLiteral("Rastreio_Codigo_Agregacao"));
    addZeroMoney(t, {"VALOR_TRIB"});

    // ICMS, its deferral, substitution, relief, Simples Nacional credit and destination shares.
    t.text(QStringLiteral("MODALIDADE_BC"));
    addZeroRates(t, {"ALIQ_ICMS", "ALIQ_RED_BC_ICMS"});
    addZeroMoney(t, {"VALOR_BC_ICMS", "VALOR_ICMS", "VALOR_DIF_ICMS_OP"});
    addZeroRates(t, {"ALIQ_DIF_ICMS_OP"});
    addZeroMoney(t, {"VALOR_ICMS_DIFERIDO"});
    t.text(QStringLiteral("MODALIDADE_BC_ST"));
    addZeroRates(t, {"ALIQ_MVA_ST", "ALIQ_RED_BC_ICMS_ST"});
    addZeroMoney(t, {"VALOR_BC_ICMS_ST"});
    addZeroRates(t, {"ALIQ_ICMS_ST"});
    addZeroMoney(t, {"VALOR_ICMS_ST"});
    t.text(QStringLiteral("UF_ICMS_ST"), 2);
    addZeroRates(t, {"ALIQ_BC_OP"});
    addZeroMoney(t, {"VALOR_BC_ICMS_ST_RET", "VALOR_ICMS_ST_RET"});
    addZeroRates(t, {"ALIQ_DESON_ICMS"});
    addZeroMoney(t, {"VALOR_ICMS_DESON"});
    addZeroRates(t, {"ALIQ_ICMS_CRED_SN"});
    addZeroMoney(t, {"VALOR_CRED_ICMS_SN", "VALOR_BC_ICMS_ST_UF_DEST", "VALOR_ICMS_ST_UF_DEST", "VALOR_BC_ICMS_UF_DEST"});
    addZeroRates(t, {"ALIQ_FCP", "ALIQ_ICMS_UF_DEST", "ALIQ_ICMS_INTER_UF", "ALIQ_PROV_PART_ICMS"});
    addZeroMoney(t, {"VALOR_ICMS_FCP_UF_DEST", "VALOR_ICMS_INTER_DEST", "VALOR_ICMS_INTER_REMET", "VALOR_BC_FCP_ST"});
    addZeroRates(t, {"ALIQ_FCP_ST"});
    addZeroMoney(t, {"VALOR_FCP_ST"});
    addZeroRates(t, {"ALIQ_pST_Consumidor_Final"});
    addZeroMoney(t, {"VALOR_BC_FCP_ST_Ret"});
    addZeroRates(t, {"ALIQ_FCP_ST_Ret"});
    addZeroMoney(t, {"VALOR_FCP_ST_Ret"});
    addZeroRates(t, {"ALIQ_FCP_ICMS"});
    addZeroMoney(t, {"VALOR_FCP_ICMS", "VALOR_ICMS_SUBSTITUTO"});
    addZeroRates(t, {"ALIQ_Red_BC_Efet"});
    addZeroMoney(t, {"VALOR_BC_Efet"});
    addZeroRates(t, {"ALIQ_ICMS_Efet"});
    addZeroMoney(t, {"VALOR_ICMS_Efet", "VALOR_BC_ICMS_ANTES_REDUCAO"});

    // IPI and import duty.
    addZeroMoney(t, {"VALOR_BC_IPI"});
    addZeroRates(t, {"ALIQ_IPI"});
    addZeroMoney(t, {"VALOR_IPI", "VALOR_BC_II"});
    addZeroRates(t, {"ALIQ_II"});
    addZeroMoney(t, {"VALOR_DESP_ADU", "VALOR_II", "VALOR_IOF_II"});

    // PIS and COFINS, by rate or by value per unit.
    t.text(QStringLiteral("MODALIDADE_BC_PIS_ST"));
    addZeroMoney(t, {"VALOR_BC_PIS"});
    addZeroRates(t, {"ALIQ_PIS"});
    addZeroMoney(t, {"VALOR_PIS"});
    addZeroQuantities(t, {"QUANT_BC_PROD_PIS"});
    addZeroUnitTaxes(t, {"VALOR_ALIQ_PIS"});
    t.text(QStringLiteral("MODALIDADE_BC_COFINS_ST"));
    addZeroRates(t, {"ALIQ_COFINS"});
    addZeroMoney(t, {"VALOR_BC_COFINS"});
    addZeroQuantities(t, {"QUANT_BC_PROD_COFINS"});
    addZeroUnitTaxes(t, {"VALOR_ALIQ_COFINS"});
    addZeroMoney(t, {"VALOR_COFINS"});

    t.memo(QStringLiteral("InfAdProd"));

    // Read by the electronic invoice writers, written by no screen yet: 0 keeps their groups out.
    t.text(QStringLiteral("FCI"))
        .text(QStringLiteral("CNPJ_PROD_EX"))
        .text(QStringLiteral("COD_SELO_IPI"))
        .integer(QStringLiteral("QUANT_SELO_IPI"));
    addZeroQuantities(t, {"QUANT_UNID_IPI"});
    addZeroUnitTaxes(t, {"VALOR_UNID_IPI"});
    addZeroMoney(t, {"VALOR_BC_PIS_ST"});
    addZeroRates(t, {"ALIQ_PIS_ST"});
    addZeroQuantities(t, {"QUANT_BC_PROD_PIS_ST"});
    addZeroUnitTaxes(t, {"VALOR_ALIQ_PIS_ST"});
    addZeroMoney(t, {"VALOR_PIS_ST", "VALOR_BC_COFINS_ST"});
    addZeroRates(t, {"ALIQ_COFINS_ST"});
    addZeroQuantities(t, {"QUANT_BC_PROD_COFINS_ST"});
    addZeroUnitTaxes(t, {"VALOR_ALIQ_COFINS_ST"});
    addZeroMoney(t, {"VALOR_CONFINS_ST"}); // spelled so by the file writers that read it

    t.flag(QStringLiteral("EXCLUIDO"))
        .index({QStringLiteral("ID_NOTA_FISCAL_SAIDA"), QStringLiteral("EXCLUIDO")})
        .index({QStringLiteral("ID_NOTA_FISCAL_SAIDA"), QStringLiteral("DATA_ULT_ALT"), QStringLiteral("HORA_ULT_ALT")})
        .index({QStringLiteral("ID_PEDIDO_VENDA")})
        .index({QStringLiteral("ID_PEDIDO_VENDA_ITEM")})
        .index({QStringLiteral("ID_ITEM")});
    return t;
}

} // namespace invoicing
