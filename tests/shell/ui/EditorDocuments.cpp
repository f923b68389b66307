#include "EditorDocuments.h"

#include "ScreensDocuments.h"

#include "common/AuditStamp.h"
#include "finance/Settlements.h"
#include "invoicing/InvoiceTitles.h"
#include "invoicing/InvoiceTotals.h"
#include "items/EstoqueTransferencia.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "production/ManufacturingOrders.h"
#include "purchasing/PurchaseOrderGeneration.h"
#include "purchasing/ReceiptHeaders.h"
#include "purchasing/ReceiptLines.h"
#include "purchasing/ReceiptTitles.h"
#include "purchasing/Requisitions.h"
#include "purchasing/SupplierQuotations.h"
#include "quality/Certificates.h"
#include "registers/GrupoEmpresasRegister.h"
#include "registers/UserCompanyPairs.h"
#include "sales/PedidoVendaHeader.h"
#include "sales/PedidoVendaItem.h"
#include "sales/PedidoVendaItens.h"
#include "sales/PedidosVenda.h"
#include "sales/PriceListItems.h"
#include "sales/PriceLists.h"

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

platform::Decimal amount(const char* value)
{
    return *platform::Decimal::fromSql(QString::fromLatin1(value));
}

QVariant money(const char* value)
{
    return QVariant::fromValue(amount(value));
}

qint64 keyOf(platform::Database& db, const QString& sql, const QVariantList& params)
{
    return db.scalar(sql, params).toLongLong();
}

// A partner of the kind, with a CNPJ, as the choosers of suppliers and customers list it.
qint64 partner(platform::Database& db, const QString& name, const QString& cnpj, bool supplier)
{
    return db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        { { u"RazaoSocial"_s, name }, { u"Fantasia"_s, name }, { u"CNPJ"_s, cnpj }, { u"IE"_s, u"ISENTO"_s },
            { supplier ? u"Tipo_Fornecedor"_s : u"Tipo_Cliente"_s, true }, { u"EXCLUIDO"_s, false } });
}

// Everything the documents of this file share: who writes them, and the partners, item and
// terms they name.
struct Basis {
    platform::Database& db;
    qint64 company;
    qint64 user;
    QDate day;
    common::AuditStamp stamp = common::AuditStamp::fromSession();
    qint64 supplier = 0;
    qint64 customer = 0;
    // "ARRUELA LISA": the first item every item list shows.
    qint64 item = 0;
    qint64 unit = 0;
    qint64 ncm = 0;
    qint64 cfop = 0;
    qint64 terms = 0;
    qint64 mainWarehouse = 0;
};

Basis basisOf(platform::Database& db, qint64 company, qint64 user, const QDate& day)
{
    Basis b { db, company, user, day };
    b.supplier = partner(db, u"Aço Forte Ltda"_s, u"11444777000161"_s, true);
    b.customer = partner(db, u"Teta Usinagem"_s, u"04252011000110"_s, false);
    b.ncm = storedNcm(db, u"73181600"_s);
    b.unit = keyOf(db, u"SELECT ID_Unidade FROM ITEM WHERE ID_ITEM = ?"_s, { storedItem(db) });
    b.item = db.insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"DESCRI_INT_ITEM"_s, u"ARRUELA LISA"_s }, { u"DESCRI_EXT_ITEM"_s, u"ARRUELA"_s }, { u"COD_INT_ITEM"_s, u"A-1I"_s },
            { u"COD_EXT_ITEM"_s, u"A-1"_s }, { u"ID_Unidade"_s, b.unit }, { u"ID_NCM"_s, b.ncm }, { u"EXCLUIDO"_s, false } });
    b.cfop = storedCfop(db, u"1101"_s);
    b.terms = db.insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
        { { u"Descricao"_s, u"30 DIAS"_s }, { u"Taxa"_s, money("0") }, { u"Parcelas"_s, 1 }, { u"Fator"_s, 30 }, { u"Incremental"_s, 30 },
            { u"EXCLUIDO"_s, false } });
    b.mainWarehouse = keyOf(db, u"SELECT MIN(ID_ESTOQUE_DEPOSITO) FROM ESTOQUE_DEPOSITOS WHERE Nome_Deposito = ?"_s, { u"Principal"_s });
    return b;
}

// A requisition under quotation with a supplier's offer, and another one ordered: its
// purchase order with one line.
void storePurchases(const Basis& b)
{
    // The buyer may mark an offer fit to buy up to this value.
    b.db.update(u"USUARIOS"_s, u"ID_USUARIO"_s, b.user, { { u"Valor_Aprovado"_s, money("100000") } });
    purchasing::RequisitionEntry asked;
    asked.ID_ITEM = b.item;
    asked.QUANTIDADE = amount("5");
    asked.PRAZO_REQUISICAO = b.day.addDays(20);
    asked.HORA_REQUISICAO = QTime(9, 0);
    const qint64 quoting = purchasing::SALVAR_REQUISICAO(b.db, b.stamp, b.company, 0, asked, {});
    const qint64 ordered = purchasing::SALVAR_REQUISICAO(b.db, b.stamp, b.company, 0, asked, {});
    (void)purchasing::APROVAR_REQUISICAO(b.db, b.stamp, b.company, { quoting, ordered });
    purchasing::QuotationEntry offer;
    offer.ID_ENTIDADE = b.supplier;
    offer.Quantidade = amount("5");
    offer.Valor_Original = amount("12");
    offer.Prazo_Entrega = b.day.addDays(10);
    (void)purchasing::SALVAR_COTACAO(b.db, b.stamp, b.company, quoting, 0, offer, {}, {});
    offer.Gerar_Pedido = true;
    (void)purchasing::SALVAR_COTACAO(b.db, b.stamp, b.company, ordered, 0, offer, { true, b.user }, {});
    (void)purchasing::generatePurchaseOrders(b.db, b.company, b.stamp, { ordered });
}

// The supplier's invoice received on the day, one line into the main warehouse (the item's
// stock) and its payable title.
void storeReceipt(const Basis& b)
{
    const purchasing::ReceiptAuthor author { b.company, b.stamp };
    purchasing::ReceiptHeaderInput header;
    header.choice.idEntidade = b.supplier;
    header.choice.idFormaPgto = b.terms;
    header.choice.idCfopPadrao = b.cfop;
    header.texts.numero = u"4410"_s;
    header.texts.dataEntrada = b.day.toString(u"dd/MM/yyyy"_s);
    header.texts.dataEmissao = header.texts.dataEntrada;
    header.texts.chave = QString(44, u'3');
    const qint64 receipt = purchasing::SALVAR_RECEBIMENTO_NOTA(b.db, author, header);
    // A purchase its supplier bills: its line's CFOP counts in the invoice's total to pay, so the
    // title generated below is there to open from the titles tab.
    b.db.update(u"CFOP"_s, u"ID_CFOP"_s, b.cfop, { { u"Gera_Receita"_s, true } });
    purchasing::ReceiptLineInput line;
    line.idNotaFiscalEntrada = receipt;
    line.choice = { b.cfop, b.item, b.unit, 0, b.mainWarehouse, b.ncm };
    line.texts.quantidade = u"10"_s;
    line.texts.valorUnitario = u"2,50"_s;
    (void)purchasing::SALVAR_RECEBIMENTO_NOTA_ITEM(b.db, author, line);
    (void)purchasing::GERAR_CONTAS_PAGAR(b.db, author, { receipt, b.supplier, b.terms, b.day });
}

// A sales order of the customer placed on the day, with one line, and a price list with the
// item.
void storeSales(const Basis& b)
{
    sales::PedidoVendaHeader header;
    header.idEntidade = b.customer;
    header.idFormaPgto = b.terms;
    header.dataPedido = b.day;
    const qint64 order = sales::PedidosVenda(b.db, b.company).SALVAR_PEDIDO_VENDA(0, header, b.stamp);
    sales::PedidoVendaItem line;
    line.idItem = b.item;
    line.idUnidade = b.unit;
    line.idNcm = b.ncm;
    line.quantidade = amount("4");
    line.valorUnitario = amount("3");
    line.valorSubTotal = amount("12");
    line.destinadaProducao = false;
    (void)sales::PedidoVendaItens(b.db, b.company).SALVAR_PEDIDO_VENDA_ITEM(order, 0, line, b.stamp);

    const qint64 list = sales::SALVAR_LISTA_PRECO(b.db, b.stamp, b.company, 0, { u"TABELA 2025"_s, b.day, {} });
    sales::PriceListItemEntry priced;
    priced.ID_ITEM = b.item;
    priced.Valor_Unitario = amount("3");
    priced.Dt_Vigencia = b.day.addDays(30);
    (void)sales::SALVAR_LISTA_PRECO_ITEM(b.db, b.stamp, b.company, list, 0, priced);
}

// The first row of a reference table the item's choosers list; one stored when it holds none.
qint64 firstReference(platform::Database& db, const QString& table, const QString& key, const platform::ColumnValues& otherwise)
{
    const QVariant known = db.scalar(u"SELECT MIN(%1) FROM %2"_s.arg(key, table));
    return !known.isNull() ? known.toLongLong() : db.insert(table, key, otherwise);
}

// The invoice and its item as the program stores them: the header with what its save requires,
// the item with its CFOP, codes and warehouse (a save refuses an item without them), so that the
// editors opened on them store, untouched, what they show.
void completeInvoice(const Basis& b, qint64 invoice)
{
    b.db.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, invoice,
        { { u"SERIE"_s, 1 }, { u"TIPO_OPERACAO"_s, u"1 - Saida"_s }, { u"DESTINO_OPERACAO"_s, u"1 - Operação interna"_s },
            { u"TIPO_EMISSAO"_s, u"1 - Emissão normal"_s }, { u"FINALIDADE_EMISSAO"_s, u"1 - NFe Normal"_s },
            { u"CONSUMIDOR_FINAL"_s, u"0 - Normal"_s }, { u"TIPO_PAGAMENTO"_s, u"1 - Pagamento à prazo"_s },
            { u"MEIO_PAGAMENTO"_s, u"15 - Boleto Bancário"_s }, { u"MEIO_PAGAMENTO_DESCRICAO"_s, u"Boleto Bancário"_s },
            { u"MODALIDADE_FRETE"_s, u"0 - do emitente"_s } });
    (void)b.db.insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
        { { u"ID_ENTIDADE"_s, keyOf(b.db, u"SELECT ID_ENTIDADE_CLIENTE FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { invoice }) },
            { u"TIPO_END"_s, u"Principal"_s }, { u"Rua"_s, u"RUA UM"_s }, { u"Numero"_s, u"100"_s }, { u"EXCLUIDO"_s, false } });
    const qint64 line = keyOf(b.db, u"SELECT MIN(ID_NOTA_FISCAL_SAIDA_ITEM) FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { invoice });
    const auto first = [&b](const QString& table, const QString& key) { return keyOf(b.db, u"SELECT MIN(%1) FROM %2"_s.arg(key, table), {}); };
    // The ICMS situation one of the regime's: its text names it alone.
    const qint64 crt = first(u"CRT"_s, u"ID_CRT"_s);
    const qint64 icms = keyOf(b.db, u"SELECT MIN(ID_CST_ICMS) FROM CST_ICMS WHERE ID_CRT = ?"_s, { crt });
    // A sale's CFOP: what the item sells is billed.
    const qint64 cfop = storedCfop(b.db, u"5101"_s);
    b.db.update(u"CFOP"_s, u"ID_CFOP"_s, cfop, { { u"Gera_Receita"_s, true } });
    b.db.update(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, line,
        { { u"ID_CFOP"_s, cfop }, { u"ID_Unidade"_s, b.unit }, { u"ID_CRT"_s, crt },
            { u"ID_ORIGEM"_s, first(u"ORIGEM"_s, u"ID_ORIGEM"_s) }, { u"ID_CST_ICMS"_s, icms },
            { u"ID_CST_IPI"_s, first(u"CST_IPI"_s, u"ID_CST_IPI"_s) }, { u"ID_CST_PIS"_s, first(u"CST_PIS"_s, u"ID_CST_PIS"_s) },
            { u"ID_CST_COFINS"_s, first(u"CST_COFINS"_s, u"ID_CST_COFINS"_s) },
            { u"ID_CELI"_s, firstReference(b.db, u"CELI"_s, u"ID_CELI"_s, { { u"COD"_s, u"999"_s }, { u"Descricao"_s, u"Outros"_s } }) },
            { u"MODALIDADE_BC"_s, u"3 - Valor Operacional"_s }, { u"ID_ESTOQUE_DEPOSITO"_s, b.mainWarehouse },
            { u"VALOR_UNITARIO"_s, money("90") }, { u"VALOR_SUBTOTAL"_s, money("180") }, { u"ALIQ_ICMS"_s, money("18") },
            { u"VALOR_BC_ICMS"_s, money("180") }, { u"VALOR_ICMS"_s, money("32.40") }, { u"IND_TOT_FAZ_PARTE"_s, true } });
    // The header's totals as the item's save leaves them: the bill the titles are made of.
    (void)invoicing::InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(b.db, b.company, invoice);
}

// The invoice's receivable title, its exit date and bill set; part of the title paid.
void storeFinance(const Basis& b, qint64 invoice, qint64 title)
{
    b.db.update(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, invoice,
        { { u"ID_FORMA_PGTO"_s, b.terms }, { u"DATA_SAIDA"_s, b.day }, { u"TT_VALOR_FATURA"_s, money("180") } });
    const qint64 client = keyOf(b.db, u"SELECT ID_ENTIDADE_CLIENTE FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { invoice });
    (void)invoicing::GERAR_CONTAS_RECEBER(b.db, { b.company, b.stamp }, { invoice, client, b.terms, b.day });

    finance::SettlementEntry paid;
    paid.Data_Baixa = b.day;
    paid.Valor_Baixa = amount("100");
    paid.MODO_PAGAMENTO = u"DINHEIRO"_s;
    (void)finance::LANCAR_BAIXA(b.db, b.stamp, b.company, title, paid);
}

// A certificate of the item for the customer, with one test; a manufacturing order of a planned
// line.
void storeQualityAndProduction(const Basis& b)
{
    quality::CertificateInput certificate;
    certificate.Numero_Certificado = u"12"_s;
    certificate.ID_ENTIDADE = b.customer;
    certificate.ID_ITEM = b.item;
    certificate.Data_Certificado = b.day;
    const quality::CertificateSaved saved = quality::SALVAR_CERTIFICADO(b.db, b.stamp, b.company, 0, certificate);
    (void)b.db.insert(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO_ITEM"_s,
        { { u"ID_CERTIFICADO"_s, saved.ID_Certificado }, { u"Item"_s, 1 }, { u"Encontrado"_s, u"12,5"_s }, { u"EXCLUIDO"_s, false } });

    const qint64 planned = plannedOrderLine(b.db, b.company);
    const auto line = b.db.selectOne(u"SELECT ID_ITEM, Quantidade FROM PCP WHERE ID_PCP = ?"_s, { planned });
    production::NewOrder order;
    order.idItem = line->int64(u"ID_ITEM"_s);
    order.quantidade = line->decimal(u"Quantidade"_s);
    order.quantidadeOp = order.quantidade;
    order.prazoEntrega = b.day.addDays(15);
    order.idsPcp = { planned };
    order.idsPcpConsulta = u"0,"_s + QString::number(planned);
    (void)production::createManufacturingOrder(b.db, b.stamp, order);
}

// The register rows the editors open from a chosen row: the group's company, the account's
// agreement, the user's companies, a second warehouse holding part of the item's stock (moved
// there as the transfer window moves it, so that each side of a transfer lists a line), and the
// item's structure and routing.
void storeRegisters(const Basis& b, qint64 bank)
{
    const qint64 group = b.db.insert(u"GRUPOS_EMPRESAS"_s, u"ID_GRUPO"_s, { { u"Descricao_Grupo"_s, u"GRUPO ALFA"_s }, { u"EXCLUIDO"_s, false } });
    (void)registers::GrupoEmpresasRegister(b.db).add(group, b.company, b.stamp);
    (void)b.db.insert(u"BANCOS_CONTAS_CONVENIOS"_s, u"ID_BANCO_CONTA_CONVENIO"_s,
        { { u"ID_BANCO"_s, bank }, { u"ID_BANCO_CONTA"_s, keyOf(b.db, u"SELECT MIN(ID_BANCO_CONTA) FROM BANCOS_CONTAS WHERE ID_BANCO = ?"_s, { bank }) },
            { u"ConvenioNumero"_s, u"1234"_s }, { u"ConvenioDescricao"_s, u"COBRANÇA SIMPLES"_s }, { u"EXCLUIDO"_s, false } });
    registers::addPairsForNewUser(b.db, b.user, b.company, b.stamp);
    const qint64 second = b.db.insert(u"ESTOQUE_DEPOSITOS"_s, u"ID_ESTOQUE_DEPOSITO"_s,
        { { u"Nome_Deposito"_s, u"Expedição"_s }, { u"Reserva_Estoque"_s, false }, { u"ID_EMPRESA"_s, b.company }, { u"EXCLUIDO"_s, false } });
    items::MOVIMENTACAO_ESTOQUE(b.db, { b.user, b.stamp.user }, { b.item, second, b.mainWarehouse, amount("4") });
    (void)b.db.insert(u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s,
        { { u"ID_ITEM"_s, b.item }, { u"ID_ITEM_PRODUTO"_s, storedItem(b.db) }, { u"Quantidade"_s, money("2") }, { u"ID_Unidade"_s, b.unit },
            { u"EXCLUIDO"_s, false } });
    const qint64 routing = b.db.insert(u"ITEM_ROTEIROS"_s, u"ID_ITEM_ROTEIRO"_s,
        { { u"ID_ITEM"_s, b.item }, { u"Roteiro_Nome"_s, u"PADRÃO"_s }, { u"EXCLUIDO"_s, false } });
    (void)b.db.insert(u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s,
        { { u"ID_ITEM"_s, b.item }, { u"ID_ITEM_ROTEIRO"_s, routing }, { u"Sequencia"_s, u"10"_s }, { u"Ultima_Etapa"_s, true },
            { u"EXCLUIDO"_s, false } });
}

} // namespace

void storeEditorDocuments(platform::Database& db, qint64 company, qint64 user, const QDate& day, qint64 invoice, qint64 title, qint64 bank)
{
    const Basis basis = basisOf(db, company, user, day);
    storePurchases(basis);
    storeReceipt(basis);
    storeSales(basis);
    completeInvoice(basis, invoice);
    storeFinance(basis, invoice, title);
    storeQualityAndProduction(basis);
    storeRegisters(basis, bank);
}

} // namespace testing_support
