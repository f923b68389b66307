#include "invoicing/schema/InvoicingSchema.h"

using platform::ViewDef;

namespace invoicing {

namespace {

// Issued invoices of every company, one row each, with the customer's name and CNPJ and the
// number of live items. Invoices without a customer are listed too.
ViewDef issuedInvoices()
{
    return {QStringLiteral("CON_NF_SAIDA_DASHBOARD"), QStringLiteral(R"(
SELECT n.ID_NOTA_FISCAL_SAIDA AS ID_NOTA_FISCAL_SAIDA,
       n.ID_EMPRESA AS ID_EMPRESA,
       n.EXCLUIDO AS EXCLUIDO,
       n.NUMERO_NFe AS NUMERO_NFe,
       n.DATA_EMISSAO AS DATA_EMISSAO,
       n.DATA_SAIDA AS DATA_SAIDA,
       e.RazaoSocial AS RazaoSocial,
       e.CNPJ AS CNPJ,
       n.DESTINO_OPERACAO AS DESTINO_OPERACAO,
       (SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_ITENS i
         WHERE i.ID_NOTA_FISCAL_SAIDA = n.ID_NOTA_FISCAL_SAIDA AND i.EXCLUIDO = FALSE) AS Qtde_Itens,
       n.TT_VALOR_NOTA AS TT_VALOR_NOTA,
       n.TT_VALOR_FATURA AS TT_VALOR_FATURA
  FROM NOTA_FISCAL_SAIDA n
  LEFT JOIN ENTIDADE e ON e.ID_ENTIDADE = n.ID_ENTIDADE_CLIENTE)")};
}

// Every item row, deleted ones included (the readers filter EXCLUIDO), with the texts of the
// line's own NCM, CFOP and unit and the product's internal code. A reference of 0 gives an
// empty text and keeps the row.
ViewDef invoiceItems()
{
    return {QStringLiteral("CON_NF_SAIDA_ITENS"), QStringLiteral(R"(
SELECT i.ID_NOTA_FISCAL_SAIDA_ITEM AS ID_NOTA_FISCAL_SAIDA_ITEM,
       i.ID_NOTA_FISCAL_SAIDA AS ID_NOTA_FISCAL_SAIDA,
       i.ID_ITEM AS ID_ITEM,
       p.COD_INT_ITEM AS COD_INT_ITEM,
       i.DESCRI_ITEM AS DESCRI_ITEM,
       nc.NCM AS NCM,
       c.CFOP AS CFOP,
       u.Unidade AS Unidade,
       i.QUANTIDADE AS QUANTIDADE,
       i.VALOR_UNITARIO AS VALOR_UNITARIO,
       i.VALOR_SUBTOTAL AS VALOR_SUBTOTAL,
       i.VALOR_BC_ICMS AS VALOR_BC_ICMS,
       i.VALOR_ICMS AS VALOR_ICMS,
       i.VALOR_IPI AS VALOR_IPI,
       i.ALIQ_ICMS AS ALIQ_ICMS,
       i.ALIQ_IPI AS ALIQ_IPI,
       i.EXCLUIDO AS EXCLUIDO
  FROM NOTA_FISCAL_SAIDA_ITENS i
  LEFT JOIN ITEM p ON p.ID_ITEM = i.ID_ITEM
  LEFT JOIN NCM nc ON nc.ID_NCM = i.ID_NCM
  LEFT JOIN CFOP c ON c.ID_CFOP = i.ID_CFOP
  LEFT JOIN UNIDADES u ON u.ID_Unidade = i.ID_Unidade)")};
}

} // namespace

std::vector<ViewDef> invoicingViews()
{
    return {issuedInvoices(), invoiceItems()};
}

} // namespace invoicing
