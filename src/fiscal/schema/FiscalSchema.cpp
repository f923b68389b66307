#include "fiscal/schema/FiscalSchema.h"

using platform::TableDef;

namespace fiscal {

namespace {

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

// A code list that no window writes: the combo text (for CSTs "<code> - <description>"), the
// code the fiscal files carry, and the deletion flag the combos filter on.
TableDef codeList(const char* table, const char* key, const char* text, const char* code, int codeLength)
{
    return TableDef(s(table))
        .key(s(key))
        .text(s(text), platform::kIndexedTextLength)
        .text(s(code), codeLength)
        .flag(s("EXCLUIDO"))
        .index({s("EXCLUIDO"), s(text)})
        .index({s(text)});
}

// A reference to a code list that holds 0, never null, when nothing is chosen.
TableDef& optionalReference(TableDef& table, const char* column)
{
    return table.id(s(column)).defaultValue(s("0"));
}

// The ten ICMS parameters a state keeps, and an NCM exception replaces for one state.
TableDef& stateIcmsRates(TableDef& table, bool zeroWhenUnset)
{
    for (const char* column : {"ICMS_INTERNO", "ICMS_RED_BC", "ICMS_DIFERIMENTO", "ICMS_APLICAVEL_SN", "ICMS_MVA", "ICMS_MVA_AJUSTADA",
             "ICMS_MVA_AJUSTADA_4", "ICMS_ST", "ICMS_ST_RED_BC", "FECP"}) {
        table.rate(s(column));
        if (zeroWhenUnset)
            table.defaultValue(s("0"));
    }
    return table;
}

TableDef crt()
{
    // ID_CRT is the regime code itself (1, 2, 3, 4): readers test the identifier.
    return TableDef(s("CRT"))
        .key(s("ID_CRT"))
        .text(s("Descricao"), platform::kIndexedTextLength)
        .flag(s("EXCLUIDO"))
        .index({s("EXCLUIDO"), s("Descricao")})
        .index({s("Descricao")});
}

TableDef cstIcms()
{
    // CST (regime normal, ID_CRT 3) and CSOSN (Simples Nacional, ID_CRT 1) share the table.
    return TableDef(s("CST_ICMS"))
        .key(s("ID_CST_ICMS"))
        .text(s("CST_ICMS"), platform::kIndexedTextLength)
        .text(s("COD_CST_ICMS"), 4)
        .id(s("ID_CRT"), s("CRT"), s("ID_CRT"))
        .flag(s("EXCLUIDO"))
        .index({s("EXCLUIDO"), s("ID_CRT"), s("CST_ICMS")})
        .index({s("CST_ICMS")});
}

TableDef celi()
{
    return TableDef(s("CELI"))
        .key(s("ID_CELI"))
        .text(s("COD"), platform::kIndexedTextLength)
        .text(s("Descricao"))
        .flag(s("EXCLUIDO"))
        .index({s("EXCLUIDO"), s("COD")})
        .index({s("COD")});
}

TableDef cest()
{
    // One code may stand in several rows; lookups take the lowest identifier.
    return TableDef(s("CEST"))
        .key(s("ID_CEST"))
        .text(s("CEST"), platform::kIndexedTextLength)
        .text(s("Descricao"))
        .text(s("NCM_SH"))
        .flag(s("EXCLUIDO"))
        .index({s("EXCLUIDO"), s("CEST")})
        .index({s("CEST"), s("ID_CEST")});
}

TableDef motivoDesonIcms()
{
    // The first two characters of the text are the NF-e relief reason code.
    return TableDef(s("MOTIVO_DESON_ICMS"))
        .key(s("ID_MOTIVO_DESON_ICMS"))
        .text(s("Motivo_Deson_ICMS"), platform::kIndexedTextLength)
        .flag(s("EXCLUIDO"))
        .index({s("EXCLUIDO"), s("Motivo_Deson_ICMS")})
        .index({s("Motivo_Deson_ICMS")});
}

TableDef documentoEletronico()
{
    // Offered in identifier order.
    return TableDef(s("DOCUMENTO_ELETRONICO"))
        .key(s("ID_DOCUMENTO_ELETRONICO"))
        .text(s("COD"))
        .text(s("Descricao"))
        .flag(s("EXCLUIDO"))
        .index({s("EXCLUIDO"), s("ID_DOCUMENTO_ELETRONICO")});
}

TableDef cfop()
{
    // Shared by every company; the code is kept as typed and is not unique.
    TableDef table(s("CFOP"));
    table.key(s("ID_CFOP")).audit().text(s("CFOP"), platform::kIndexedTextLength).text(s("Descricao"));
    for (const char* column : {"ID_ORIGEM", "ID_CST_ICMS", "ID_CST_IPI", "ID_CST_PIS", "ID_CST_COFINS"})
        optionalReference(table, column);
    table.flag(s("Gera_Receita"))
        .flag(s("ST"))
        .rate(s("Aliq_ICMS"))
        .defaultValue(s("0"))
        .flag(s("Impor_ICMS"))
        .rate(s("Aliq_IPI"))
        .defaultValue(s("0"))
        .flag(s("Impor_IPI"));
    optionalReference(table, "ID_CELI");
    table.rate(s("Aliq_PIS"))
        .defaultValue(s("0"))
        .flag(s("Impor_PIS"))
        .rate(s("Aliq_COFINS"))
        .defaultValue(s("0"))
        .flag(s("Impor_COFINS"));
    optionalReference(table, "ID_CFOP_CONTRAPARTIDA");
    return table.rate(s("Aliq_Reducao_BC_ICMS"))
        .defaultValue(s("0"))
        .flag(s("Aproveitamento_SIMPLES"))
        .flag(s("EXCLUIDO"))
        .index({s("EXCLUIDO"), s("CFOP")})
        .index({s("CFOP")});
}

TableDef ncm()
{
    // The code is written without dots; neither code nor alias is unique.
    return TableDef(s("NCM"))
        .key(s("ID_NCM"))
        .text(s("NCM"), 8)
        .text(s("DESCRI_NCM"))
        .text(s("ALIAS"), 120)
        .rate(s("ALIQUOTA_TEC"))
        .defaultValue(s("0"))
        .rate(s("ALIQUOTA_IPI"))
        .defaultValue(s("0"))
        .rate(s("ALIQUOTA_PIS"))
        .defaultValue(s("0"))
        .rate(s("ALIQUOTA_COFINS"))
        .defaultValue(s("0"))
        .rate(s("ALIQUOTA_ICMS"))
        .defaultValue(s("0"))
        .rate(s("OMC_GATT"))
        .defaultValue(s("0"))
        .decimal(s("SGPC"), 18, 4)
        .defaultValue(s("0"))
        .flag(s("EXCLUIDO"))
        .audit()
        .index({s("EXCLUIDO"), s("NCM")})
        .index({s("NCM")})
        .index({s("ALIAS")});
}

TableDef estados()
{
    // One row per state, from the IBGE list; windows only change the rates.
    TableDef table(s("ESTADOS"));
    table.key(s("ID_ESTADO")).text(s("UF"), 2).text(s("Cod_Estado")).text(s("TIPO_CALC_ST"));
    return stateIcmsRates(table, true).unique({s("UF")});
}

TableDef estadosAliqDestino()
{
    // One row per ordered pair of states (a state with itself included).
    return TableDef(s("ESTADOS_ALIQ_DESTINO"))
        .key(s("ID_ESTADO_ALI_INTER"))
        .id(s("ID_ESTADO_ORIGEM"), s("ESTADOS"), s("ID_ESTADO"))
        .id(s("ID_ESTADO_DESTINO"), s("ESTADOS"), s("ID_ESTADO"))
        .rate(s("ICMS_INTER_ESTADUAL"))
        .defaultValue(s("0"))
        .date(s("DATA_ULT_ALT"))
        .time(s("HORA_ULT_ALT"))
        .text(s("USUARIO_ULT_ALT"), 50)
        .unique({s("ID_ESTADO_ORIGEM"), s("ID_ESTADO_DESTINO")});
}

TableDef ncmExcecoesEstado()
{
    // A live (NCM, state) pair holds one exception: its writers lock the NCM row, check and
    // write in one transaction (fiscal::NcmExcecoesEstado). Rows from older versions may hold
    // two; readers take the first.
    TableDef table(s("NCM_EXCECOES_ESTADO"));
    table.key(s("ID_NCM_EXCECAO")).id(s("ID_NCM")).id(s("ID_ESTADO"));
    stateIcmsRates(table, false);
    return table.rate(s("ICMS_INTER_ESTADUAL"))
        .rate(s("DIFERENCIAL_ALIQUOTA_INTER"))
        .flag(s("ST"))
        .flag(s("EXCLUIDO"))
        .audit()
        .index({s("ID_NCM"), s("ID_ESTADO"), s("EXCLUIDO")})
        .index({s("ID_ESTADO"), s("EXCLUIDO")});
}

TableDef naturezaOperacao()
{
    // Documents store the text, not the identifier.
    return TableDef(s("NATUREZA_OPERACAO"))
        .key(s("ID_NATUREZA"))
        .text(s("NATUREZA_OPERACAO"), 100)
        .flag(s("EXCLUIDO"))
        .audit()
        .index({s("EXCLUIDO"), s("NATUREZA_OPERACAO")});
}

TableDef termosFiscais()
{
    return TableDef(s("TERMOS_FISCAIS"))
        .key(s("ID_TERMO_FISCAL"))
        .text(s("NOME"), platform::kIndexedTextLength)
        .memo(s("DESCRICAO"))
        .flag(s("EXCLUIDO"))
        .audit()
        .index({s("EXCLUIDO"), s("NOME")})
        .index({s("NOME")});
}

TableDef pais()
{
    // Must hold "BRASIL": the postcode fill-in sets that text.
    return TableDef(s("PAIS")).key(s("ID_PAIS")).text(s("Pais"), platform::kIndexedTextLength).text(s("Cod_Pais")).index({s("Pais")});
}

TableDef cidades()
{
    return TableDef(s("CIDADES"))
        .key(s("ID_CIDADE"))
        .text(s("Cidade"), platform::kIndexedTextLength)
        .text(s("UF"), 2)
        .text(s("Cod_Cidade"))
        .index({s("UF"), s("Cidade")});
}

} // namespace

std::vector<TableDef> fiscalTables()
{
    return {
        crt(),
        codeList("ORIGEM", "ID_ORIGEM", "ORIGEM", "COD_ORIGEM", 0),
        cstIcms(),
        codeList("CST_IPI", "ID_CST_IPI", "CST_IPI", "COD_CST_IPI", 2),
        codeList("CST_PIS", "ID_CST_PIS", "CST_PIS", "COD_CST_PIS", 2),
        codeList("CST_COFINS", "ID_CST_COFINS", "CST_COFINS", "COD_CST_COFINS", 2),
        celi(),
        cest(),
        motivoDesonIcms(),
        documentoEletronico(),
        cfop(),
        ncm(),
        estados(),
        estadosAliqDestino(),
        ncmExcecoesEstado(),
        naturezaOperacao(),
        termosFiscais(),
        pais(),
        cidades(),
    };
}

} // namespace fiscal
