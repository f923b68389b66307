#include "quality/schema/QualitySchema.h"

namespace quality {

using namespace Qt::StringLiterals;
using platform::ViewDef;

namespace {

// Certificates with their customer's names and their item's codes; a certificate without
// customer or item is listed all the same, with those texts null.
ViewDef conCertificadoMaterial()
{
    return {u"CON_CERTIFICADO_MATERIAL"_s, uR"(SELECT C.ID_Certificado AS ID_CERTIFICADO,
       C.DATA_ULT_ALT,
       C.HORA_ULT_ALT,
       C.USUARIO_ULT_ALT,
       C.DATA_CADASTRO,
       C.USUARIO_CADASTRO,
       C.OBS,
       C.EXCLUIDO,
       C.Numero_Certificado,
       C.ID_ENTIDADE,
       E.RazaoSocial,
       E.Fantasia,
       C.ID_ITEM,
       I.DESCRI_INT_ITEM,
       I.DESCRI_EXT_ITEM,
       I.COD_INT_ITEM,
       I.COD_EXT_ITEM,
       C.ID_NOTA_FISCAL_SAIDA_ITEM,
       C.NUMERO_NFe,
       C.Data_Certificado,
       C.Quantidade,
       C.N_PED_COMPRA_CLI,
       C.N_PED_COMPRA_CLI_ITEM,
       C.Materia_Prima,
       C.Tipo,
       C.Lote,
       C.Cor,
       C.ID_EMPRESA
FROM CERTIFICADO_MATERIAL C
LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE
LEFT JOIN ITEM I ON I.ID_ITEM = C.ID_ITEM)"_s};
}

// Test lines with the names of their test and standard; lines lacking either are listed.
ViewDef conCertificadoMaterialItens()
{
    return {u"CON_CERTIFICADO_MATERIAL_ITENS"_s, uR"(SELECT L.ID_CERTIFICADO_ITEM,
       L.ID_CERTIFICADO,
       L.DATA_ULT_ALT,
       L.HORA_ULT_ALT,
       L.USUARIO_ULT_ALT,
       L.DATA_CADASTRO,
       L.USUARIO_CADASTRO,
       L.OBS,
       L.EXCLUIDO,
       L.Item,
       L.ID_ENSAIO,
       T.ENSAIO,
       L.Encontrado,
       L.ID_NORMA,
       N.NORMA
FROM CERTIFICADO_MATERIAL_ITENS L
LEFT JOIN CERTIFICADO_MATERIAL_ENSAIO T ON T.ID_ENSAIO = L.ID_ENSAIO
LEFT JOIN CERTIFICADO_MATERIAL_NORMA N ON N.ID_NORMA = L.ID_NORMA)"_s};
}

// Maintenance records with their product and customer; a record without customer (0)
// is listed with a null name.
ViewDef conRastreabilidadeManutencao()
{
    return {u"CON_RASTREABILIDADE_MANUTENCAO"_s, uR"(SELECT R.ID_MANUTENCAO,
       R.ID_EMPRESA,
       R.ID_ITEM,
       R.ID_ENTIDADE,
       R.EXCLUIDO,
       R.Data_Manutencao,
       I.DESCRI_EXT_ITEM,
       I.COD_EXT_ITEM,
       E.RazaoSocial
FROM R_MANUTENCAO R
LEFT JOIN ITEM I ON I.ID_ITEM = R.ID_ITEM
LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = R.ID_ENTIDADE)"_s};
}

} // namespace

std::vector<ViewDef> qualityViews()
{
    return {
        conCertificadoMaterial(),
        conCertificadoMaterialItens(),
        conRastreabilidadeManutencao(),
    };
}

} // namespace quality
