#include "quality/schema/QualitySchema.h"

namespace quality {

using namespace Qt::StringLiterals;
using platform::TableDef;

namespace {

// Tests and standards offered to the certificate lines; kept outside the program.
TableDef certificadoMaterialEnsaio()
{
    return TableDef(u"CERTIFICADO_MATERIAL_ENSAIO"_s)
        .key(u"ID_ENSAIO"_s)
        .text(u"ENSAIO"_s, platform::kIndexedTextLength)
        .flag(u"EXCLUIDO"_s)
        .index({u"EXCLUIDO"_s, u"ENSAIO"_s});
}

TableDef certificadoMaterialNorma()
{
    return TableDef(u"CERTIFICADO_MATERIAL_NORMA"_s)
        .key(u"ID_NORMA"_s)
        .text(u"NORMA"_s, platform::kIndexedTextLength)
        .flag(u"EXCLUIDO"_s)
        .index({u"EXCLUIDO"_s, u"NORMA"_s});
}

// A box left empty leaves its column unwritten, so every optional column is nullable and
// the customer and item stay null (not 0) when none was picked.
TableDef certificadoMaterial()
{
    return TableDef(u"CERTIFICADO_MATERIAL"_s)
        .key(u"ID_Certificado"_s)
        .text(u"Numero_Certificado"_s, platform::kIndexedTextLength)
        .id(u"ID_ENTIDADE"_s)
        .id(u"ID_ITEM"_s)
        .id(u"ID_NOTA_FISCAL_SAIDA_ITEM"_s)
        .text(u"NUMERO_NFe"_s)
        .date(u"Data_Certificado"_s)
        .quantity(u"Quantidade"_s)
        .text(u"N_PED_COMPRA_CLI"_s)
        .text(u"N_PED_COMPRA_CLI_ITEM"_s)
        .text(u"Materia_Prima"_s)
        .text(u"Tipo"_s)
        .text(u"Lote"_s)
        .text(u"Cor"_s)
        .memo(u"OBS"_s)
        .id(u"ID_EMPRESA"_s)
        .flag(u"EXCLUIDO"_s)
        .audit()
        .index({u"ID_EMPRESA"_s, u"EXCLUIDO"_s, u"ID_Certificado"_s});
}

// Lines are only added under a stored certificate (certificates are only soft-deleted).
// Item numbers repeat freely: nothing makes them unique.
TableDef certificadoMaterialItens()
{
    return TableDef(u"CERTIFICADO_MATERIAL_ITENS"_s)
        .key(u"ID_CERTIFICADO_ITEM"_s)
        .id(u"ID_CERTIFICADO"_s, u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s)
        .integer(u"Item"_s)
        .id(u"ID_ENSAIO"_s)
        .text(u"Encontrado"_s)
        .id(u"ID_NORMA"_s)
        .memo(u"OBS"_s)
        .flag(u"EXCLUIDO"_s)
        .audit()
        .index({u"ID_CERTIFICADO"_s, u"EXCLUIDO"_s, u"Item"_s});
}

TableDef rManutencao()
{
    return TableDef(u"R_MANUTENCAO"_s)
        .key(u"ID_MANUTENCAO"_s)
        .id(u"ID_EMPRESA"_s)
        .id(u"ID_ITEM"_s).defaultValue(u"0"_s)
        .id(u"ID_ENTIDADE"_s).defaultValue(u"0"_s)
        .date(u"Data_Manutencao"_s)
        .audit()
        .flag(u"EXCLUIDO"_s)
        .index({u"ID_EMPRESA"_s, u"EXCLUIDO"_s, u"ID_ITEM"_s, u"Data_Manutencao"_s})
        .index({u"ID_EMPRESA"_s, u"EXCLUIDO"_s, u"Data_Manutencao"_s});
}

// Files are only attached to a saved record; records are never deleted. The bytes are
// kept exactly as read; Tamanho is the size in kilobytes.
TableDef rManutencaoDocumentos()
{
    return TableDef(u"R_MANUTENCAO_DOCUMENTOS"_s)
        .key(u"ID_DOCUMENTO"_s)
        .id(u"ID_MANUTENCAO"_s, u"R_MANUTENCAO"_s, u"ID_MANUTENCAO"_s)
        .id(u"ID_EMPRESA"_s)
        .text(u"Nome_Documento"_s)
        .text(u"Tipo"_s, 3)
        .quantity(u"Tamanho"_s)
        .blob(u"Documento"_s)
        .audit()
        .flag(u"EXCLUIDO"_s)
        .index({u"ID_MANUTENCAO"_s, u"Tipo"_s, u"EXCLUIDO"_s});
}

// The older column name holds a blank and must be quoted in SQL.
TableDef pdfPrototipo()
{
    return TableDef(u"PDF_PROTOTIPO"_s)
        .key(u"ID_DOCUMENTO"_s)
        .text(u"Nome Documento"_s)
        .blob(u"Documento"_s);
}

} // namespace

std::vector<TableDef> qualityTables()
{
    return {
        certificadoMaterialEnsaio(),
        certificadoMaterialNorma(),
        certificadoMaterial(),
        certificadoMaterialItens(),
        rManutencao(),
        rManutencaoDocumentos(),
        pdfPrototipo(),
    };
}

} // namespace quality
