#include "bookkeeping/schema/BookkeepingSchema.h"

using platform::TableDef;
using platform::ViewDef;

namespace bookkeeping {

namespace {

// Issued invoices as the file reports them. Deleted and cancelled invoices stay out: every
// document goes out as a regular one or a complement (situation "00" or "06"). The purpose
// and the means of payment tell a complement and a document that moves no money.
ViewDef issuedDocuments()
{
    return {QStringLiteral("CON_EFD_C100"), QStringLiteral(R"(
SELECT n.ID_NOTA_FISCAL_SAIDA AS ID_NOTA_FISCAL_SAIDA,
       n.DATA_SAIDA AS DATA_SAIDA,
       n.ID_EMPRESA AS ID_EMPRESA,
       n.ID_ENTIDADE_CLIENTE AS ID_ENTIDADE_CLIENTE,
       n.NUMERO_NFe AS NUMERO_NFe,
       n.TIPO_OPERACAO AS TIPO_OPERACAO,
       e.CNPJ AS CNPJ,
       n.MODELO AS MODELO,
       n.SERIE AS SERIE,
       n.ChaveXML AS ChaveXML,
       n.DATA_EMISSAO AS DATA_EMISSAO,
       n.TT_VALOR_NOTA AS TT_VALOR_NOTA,
       n.TIPO_PAGAMENTO AS TIPO_PAGAMENTO,
       n.TT_VALOR_DESCONTO AS TT_VALOR_DESCONTO,
       n.TT_VALOR_ICMS_Deson AS VALOR_ICMS_DESON,
       n.TT_VALOR_PRODUTOS AS TT_VALOR_PRODUTOS,
       n.MODALIDADE_FRETE AS MODALIDADE_FRETE,
       n.TT_VALOR_FRETE AS TT_VALOR_FRETE,
       n.TT_VALOR_SEGURO AS TT_VALOR_SEGURO,
       n.TT_OUTRAS AS TT_OUTRAS,
       n.TT_BC_ICMS AS TT_BC_ICMS,
       n.TT_VALOR_ICMS AS TT_VALOR_ICMS,
       n.TT_BC_ICMS_ST AS TT_BC_ICMS_ST,
       n.TT_VALOR_ICMS_ST AS TT_VALOR_ICMS_ST,
       n.TT_VALOR_IPI AS TT_VALOR_IPI,
       n.TT_VALOR_PIS AS TT_VALOR_PIS,
       n.TT_VALOR_COFINS AS TT_VALOR_COFINS,
       n.FINALIDADE_EMISSAO AS FINALIDADE_EMISSAO,
       n.MEIO_PAGAMENTO AS MEIO_PAGAMENTO
  FROM NOTA_FISCAL_SAIDA n
  LEFT JOIN ENTIDADE e ON e.ID_ENTIDADE = n.ID_ENTIDADE_CLIENTE
 WHERE n.EXCLUIDO = FALSE AND n.CANCELADA = FALSE)")};
}

// Live lines of the invoices above, with the period columns of their invoice and the codes
// behind the line's references.
ViewDef issuedDocumentLines()
{
    return {QStringLiteral("CON_EFD_C170"), QStringLiteral(R"(
SELECT i.ID_NOTA_FISCAL_SAIDA AS ID_NOTA_FISCAL_SAIDA,
       n.DATA_SAIDA AS DATA_SAIDA,
       n.ID_EMPRESA AS ID_EMPRESA,
       i.ID_ITEM AS ID_ITEM,
       i.ID_Unidade AS ID_UNIDADE,
       p.DESCRI_EXT_ITEM AS DESCRI_EXT_ITEM,
       i.QUANTIDADE AS QUANTIDADE,
       u.Unidade AS UNIDADE,
       i.VALOR_SUBTOTAL AS VALOR_SUBTOTAL,
       i.VALOR_DESCONTO AS VALOR_DESCONTO,
       i.ID_ESTOQUE_DEPOSITO AS ID_ESTOQUE_DEPOSITO,
       o.COD_ORIGEM AS ORIGEM,
       ci.COD_CST_ICMS AS CST_ICMS,
       c.CFOP AS CFOP,
       i.VALOR_BC_ICMS AS VALOR_BC_ICMS,
       i.ALIQ_ICMS AS ALIQ_ICMS,
       i.VALOR_ICMS AS VALOR_ICMS,
       i.VALOR_BC_ICMS_ST AS VALOR_BC_ICMS_ST,
       i.ALIQ_ICMS_ST AS ALIQ_ICMS_ST,
       i.VALOR_ICMS_ST AS VALOR_ICMS_ST,
       cipi.COD_CST_IPI AS CST_IPI,
       ce.COD AS COD,
       i.VALOR_BC_IPI AS VALOR_BC_IPI,
       i.ALIQ_IPI AS ALIQ_IPI,
       i.VALOR_IPI AS VALOR_IPI,
       cpis.COD_CST_PIS AS CST_PIS,
       i.VALOR_BC_PIS AS VALOR_BC_PIS,
       i.ALIQ_PIS AS ALIQ_PIS,
       i.QUANT_BC_PROD_PIS AS QUANT_BC_PROD_PIS,
       i.VALOR_ALIQ_PIS AS VALOR_ALIQ_PIS,
       i.VALOR_PIS AS VALOR_PIS,
       ccof.COD_CST_COFINS AS CST_COFINS,
       i.VALOR_BC_COFINS AS VALOR_BC_COFINS,
       i.ALIQ_COFINS AS ALIQ_COFINS,
       i.QUANT_BC_PROD_COFINS AS QUANT_BC_PROD_COFINS,
       i.VALOR_ALIQ_COFINS AS VALOR_ALIQ_COFINS,
       i.VALOR_COFINS AS VALOR_COFINS,
       i.ID_NOTA_FISCAL_SAIDA_ITEM AS ID_LINHA
  FROM NOTA_FISCAL_SAIDA_ITENS i
  JOIN NOTA_FISCAL_SAIDA n ON n.ID_NOTA_FISCAL_SAIDA = i.ID_NOTA_FISCAL_SAIDA
  LEFT JOIN ITEM p ON p.ID_ITEM = i.ID_ITEM
  LEFT JOIN UNIDADES u ON u.ID_Unidade = i.ID_Unidade
  LEFT JOIN ORIGEM o ON o.ID_ORIGEM = i.ID_ORIGEM
  LEFT JOIN CST_ICMS ci ON ci.ID_CST_ICMS = i.ID_CST_ICMS
  LEFT JOIN CFOP c ON c.ID_CFOP = i.ID_CFOP
  LEFT JOIN CST_IPI cipi ON cipi.ID_CST_IPI = i.ID_CST_IPI
  LEFT JOIN CELI ce ON ce.ID_CELI = i.ID_CELI
  LEFT JOIN CST_PIS cpis ON cpis.ID_CST_PIS = i.ID_CST_PIS
  LEFT JOIN CST_COFINS ccof ON ccof.ID_CST_COFINS = i.ID_CST_COFINS
 WHERE i.EXCLUIDO = FALSE AND n.EXCLUIDO = FALSE AND n.CANCELADA = FALSE)")};
}

// Received supplier invoices, live ones, with the supplier's CNPJ and the code of the
// document type.
ViewDef receivedDocuments()
{
    return {QStringLiteral("CON_EFD_C100_Entradas"), QStringLiteral(R"(
SELECT n.ID_NOTA_FISCAL_ENTRADA AS ID_NOTA_FISCAL_ENTRADA,
       n.DATA_ENTRADA AS DATA_ENTRADA,
       n.ID_EMPRESA AS ID_EMPRESA,
       n.ID_ENTIDADE AS ID_ENTIDADE,
       d.COD AS COD_TIPO_DOC,
       n.NUMERO_NFe AS NUMERO_NFe,
       e.CNPJ AS CNPJ,
       n.ID_TIPO_DOCUMENTO AS ID_TIPO_DOCUMENTO,
       n.SERIE AS SERIE,
       n.CHAVE_NFE AS CHAVE_NFE,
       n.DATA_EMISSAO AS DATA_EMISSAO,
       n.TT_VALOR_NOTA AS TT_VALOR_NOTA,
       n.TT_DESCONTO AS TT_DESCONTO,
       n.TT_VALOR_PRODUTOS AS TT_VALOR_PRODUTOS,
       n.MODALIDADE_FRETE AS MODALIDADE_FRETE,
       n.TT_VALOR_FRETE AS TT_VALOR_FRETE,
       n.TT_VALOR_SEGURO AS TT_VALOR_SEGURO,
       n.TT_OUTRAS AS TT_OUTRAS,
       n.TT_BC_ICMS AS TT_BC_ICMS,
       n.TT_VALOR_ICMS AS TT_VALOR_ICMS,
       n.TT_BC_ICMS_ST AS TT_BC_ICMS_ST,
       n.TT_VALOR_ICMS_ST AS TT_VALOR_ICMS_ST,
       n.TT_VALOR_IPI AS TT_VALOR_IPI,
       n.TT_PIS AS TT_PIS,
       n.TT_COFINS AS TT_COFINS
  FROM NOTA_FISCAL_ENTRADA n
  LEFT JOIN ENTIDADE e ON e.ID_ENTIDADE = n.ID_ENTIDADE
  LEFT JOIN DOCUMENTO_ELETRONICO d ON d.ID_DOCUMENTO_ELETRONICO = n.ID_TIPO_DOCUMENTO
 WHERE n.EXCLUIDO = FALSE)")};
}

// Live lines of live supplier invoices. A received line carries no tax codes of its own, so
// they come from its CFOP's defaults, as they do for an issued line: the item's origin when
// it has one, else the CFOP's. Nor does it carry a PIS or COFINS rate or amount: the receipt
// keeps those taxes in its header boxes alone, which C100 writes. So the lines offer rate 0
// and their PIS and COFINS come to 0,00, never a figure the receipt window does not show.
ViewDef receivedDocumentLines()
{
    return {QStringLiteral("CON_EFD_C170_Entradas"), QStringLiteral(R"(
SELECT i.ID_NOTA_FISCAL_ENTRADA AS ID_NOTA_FISCAL_ENTRADA,
       n.DATA_ENTRADA AS DATA_ENTRADA,
       n.ID_EMPRESA AS ID_EMPRESA,
       i.ID_ITEM AS ID_ITEM,
       i.ID_Unidade AS ID_UNIDADE,
       p.DESCRI_EXT_ITEM AS DESCRI_EXT_ITEM,
       i.QUANTIDADE AS QUANTIDADE,
       u.Unidade AS UNIDADE,
       i.VALOR_SUBTOTAL AS VALOR_SUBTOTAL,
       i.VALOR_DESCONTO AS VALOR_DESCONTO,
       i.ID_ESTOQUE_DEPOSITO AS ID_ESTOQUE_DEPOSITO,
       o.COD_ORIGEM AS ORIGEM,
       ci.COD_CST_ICMS AS CST_ICMS,
       c.CFOP AS CFOP,
       i.ALIQ_ICMS AS ALIQ_ICMS,
       i.VALOR_ICMS AS VALOR_ICMS,
       i.BC_ICMS_ST AS BC_ICMS_ST,
       i.VALOR_ICMS_ST AS VALOR_ICMS_ST,
       cipi.COD_CST_IPI AS CST_IPI,
       ce.COD AS COD,
       i.ALIQ_IPI AS ALIQ_IPI,
       i.VALOR_IPI AS VALOR_IPI,
       cpis.COD_CST_PIS AS CST_PIS,
       CAST(0 AS DECIMAL(9, 4)) AS ALIQ_PIS,
       ccof.COD_CST_COFINS AS CST_COFINS,
       CAST(0 AS DECIMAL(9, 4)) AS ALIQ_COFINS,
       i.ID_NOTA_FISCAL_ENTRADA_ITEM AS ID_LINHA
  FROM NOTA_FISCAL_ENTRADA_ITENS i
  JOIN NOTA_FISCAL_ENTRADA n ON n.ID_NOTA_FISCAL_ENTRADA = i.ID_NOTA_FISCAL_ENTRADA
  LEFT JOIN ITEM p ON p.ID_ITEM = i.ID_ITEM
  LEFT JOIN UNIDADES u ON u.ID_Unidade = i.ID_Unidade
  LEFT JOIN CFOP c ON c.ID_CFOP = i.ID_CFOP
  LEFT JOIN ORIGEM o ON o.ID_ORIGEM = CASE WHEN p.ID_ORIGEM > 0 THEN p.ID_ORIGEM ELSE c.ID_ORIGEM END
  LEFT JOIN CST_ICMS ci ON ci.ID_CST_ICMS = c.ID_CST_ICMS
  LEFT JOIN CST_IPI cipi ON cipi.ID_CST_IPI = c.ID_CST_IPI
  LEFT JOIN CELI ce ON ce.ID_CELI = c.ID_CELI
  LEFT JOIN CST_PIS cpis ON cpis.ID_CST_PIS = c.ID_CST_PIS
  LEFT JOIN CST_COFINS ccof ON ccof.ID_CST_COFINS = c.ID_CST_COFINS
 WHERE i.EXCLUIDO = FALSE AND n.EXCLUIDO = FALSE)")};
}

} // namespace

std::vector<TableDef> bookkeepingTables()
{
    return {};
}

std::vector<ViewDef> bookkeepingViews()
{
    return {issuedDocuments(), issuedDocumentLines(), receivedDocuments(), receivedDocumentLines()};
}

} // namespace bookkeeping
