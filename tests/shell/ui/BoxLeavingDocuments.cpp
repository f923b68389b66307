// The documents the leaving table's rows work on, stored once through the program's own data
// layer where it has a routine for them.
#include "BoxLeavingTable.h"

#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "purchasing/ReceiptAuthor.h"
#include "purchasing/ReceiptHeaders.h"
#include "sales/PedidoVendaHeader.h"
#include "sales/PedidoVendaItem.h"
#include "sales/PedidoVendaItens.h"
#include "sales/PedidosVenda.h"

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

// Shared by every row of the table: storeTheTablesDocuments fills it and tableDocuments() hands it
// out. The ids are only meaningful after that routine has run.
TableDocuments g_documents;

qint64 idOf(BoxLeavingDesk& desk, const QString& sql, const QVariantList& params)
{
    return desk.number(sql, params);
}

// A partner of the demo company's state, with its main address in São Paulo.
qint64 partnerInSaoPaulo(BoxLeavingDesk& desk, const QString& name, const QString& cnpj, bool customer)
{
    // The flag chooses which of the two type columns is set to true; the other is left out of the
    // insert, so the row says nothing about it.
    const qint64 id = desk.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
        { { u"RazaoSocial"_s, name }, { u"Fantasia"_s, name }, { u"CNPJ"_s, cnpj }, { u"IE"_s, u"ISENTO"_s },
            { customer ? u"Tipo_Cliente"_s : u"Tipo_Fornecedor"_s, true }, { u"Contribuinte_ICMS"_s, false }, { u"EXCLUIDO"_s, false } });
    // The address needs the id its partner was just given, so the partner goes in first. Country,
    // state and city are each looked up by code or abbreviation, because their ids belong to the
    // database at hand, and the code is stored beside the id.
    desk.db().insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
        { { u"ID_ENTIDADE"_s, id }, { u"TIPO_END"_s, u"Principal"_s },
            { u"ID_PAIS"_s, idOf(desk, u"SELECT ID_PAIS FROM PAIS WHERE Cod_Pais = ?"_s, { u"1058"_s }) }, { u"Cod_Pais"_s, u"1058"_s },
            { u"ID_ESTADO"_s, idOf(desk, u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, { u"SP"_s }) }, { u"Cod_Estado"_s, u"35"_s },
            { u"ID_CIDADE"_s, idOf(desk, u"SELECT ID_CIDADE FROM CIDADES WHERE Cod_Cidade = ?"_s, { u"3550308"_s }) },
            { u"Cod_Cidade"_s, u"3550308"_s }, { u"CEP"_s, u"01310100"_s }, { u"Rua"_s, u"AVENIDA PAULISTA"_s }, { u"Numero"_s, u"10"_s },
            { u"Bairro"_s, u"BELA VISTA"_s }, { u"EXCLUIDO"_s, false } });
    return id;
}

} // namespace

// Offset 0 is the first NCM by id among those not excluded. The same offset gives the same code
// only while no NCM before it is added or excluded, and the rows depend on that: they type
// ncmCode(desk, n) and call it again in their checks to know what was typed.
QString ncmCode(BoxLeavingDesk& desk, int offset)
{
    return desk.db().scalar(u"SELECT NCM FROM NCM WHERE EXCLUIDO = ? ORDER BY ID_NCM LIMIT 1 OFFSET ?"_s, { false, offset }).toString();
}

// The lowest id comes first when a code is stored more than once. Excluded entries are not
// filtered out here, unlike in ncmCode. The rows read a result of 0 as "no such code".
qint64 ncmId(BoxLeavingDesk& desk, const QString& code)
{
    return desk.number(u"SELECT ID_NCM FROM NCM WHERE NCM = ? ORDER BY ID_NCM"_s, { code });
}

// A reference to the shared ids, not a copy. Call it inside a row's functions, which run after the
// documents are stored, rather than while the list of rows is being built.
const TableDocuments& tableDocuments()
{
    return g_documents;
}

// The order of the steps matters: the product and the two partners come first, since the orders,
// the voucher, the quotation, the requisition, the receipt and the invoice all carry their ids. It
// returns void because the ASSERT macros at its end can only be used in a function without a
// result.
void storeTheTablesDocuments(BoxLeavingDesk& desk)
{
    platform::Database& db = desk.db();
    const common::AuditStamp stamp = common::AuditStamp::fromSession();
    TableDocuments& d = g_documents;
    // Cleared first, so that no id of an earlier call is left standing if this one stops halfway.
    d = {};
    d.product = db.insert(u"ITEM"_s, u"ID_ITEM"_s,
        { { u"DESCRI_EXT_ITEM"_s, kProduct }, { u"COD_EXT_ITEM"_s, u"PS-1"_s }, { u"DESCRI_INT_ITEM"_s, kProduct },
            { u"COD_INT_ITEM"_s, u"PS-1"_s }, { u"ID_Unidade"_s, idOf(desk, u"SELECT ID_Unidade FROM UNIDADES WHERE Unidade = ?"_s, { u"UN"_s }) },
            { u"ID_NCM"_s, ncmId(desk, ncmCode(desk, 0)) },
            { u"ID_FINALIDADE_PROD"_s,
                idOf(desk, u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, { u"AMBOS"_s }) },
            { u"VALOR_VENDA"_s, QVariant::fromValue(platform::Decimal::fromInt(5)) }, { u"EXCLUIDO"_s, false } });
    d.customer = partnerInSaoPaulo(desk, kCustomer, u"04252011000110"_s, true);
    d.supplier = partnerInSaoPaulo(desk, kSupplier, u"11444777000161"_s, false);
    // One payment term, the lowest id not excluded, serves the sales orders, the voucher and the
    // invoice.
    const qint64 terms = idOf(desk, u"SELECT MIN(ID_FORMA_PGTO) FROM FORMA_PGTO WHERE EXCLUIDO = ?"_s, { false });

    sales::PedidoVendaHeader order;
    order.idEntidade = d.customer;
    order.idFormaPgto = terms;
    order.dataPedido = desk.today();
    // The same header is saved three times in this function, each time with 0 as the first
    // argument, and each result is kept apart: this order gets no lines here, while orderToInvoice
    // and orderOfOnes get theirs below.
    d.order = sales::PedidosVenda(db, desk.company()).SALVAR_PEDIDO_VENDA(0, order, stamp);
    d.voucher = db.insert(u"VALES"_s, u"ID_VALE"_s,
        { { u"ID_EMPRESA"_s, desk.company() }, { u"NUMERO_VALE"_s, kVoucherNumber }, { u"ID_ENTIDADE"_s, d.customer },
            { u"ID_FORMA_PGTO"_s, terms }, { u"Data_Vale"_s, desk.today() }, { u"Valor_Total_Vale"_s, 0 }, { u"EXCLUIDO"_s, false },
            { u"CReceber_Gerado"_s, false } });
    d.quotation = db.insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
        { { u"ID_EMPRESA"_s, desk.company() }, { u"ID_ENTIDADE"_s, d.customer }, { u"Status"_s, u"Em Aberto"_s },
            { u"DATA_CADASTRO"_s, desk.today() }, { u"EXCLUIDO"_s, false } });
    d.purchaseOrder = db.insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s,
        { { u"ID_EMPRESA"_s, desk.company() }, { u"ID_ENTIDADE"_s, d.supplier }, { u"DATA_CADASTRO"_s, desk.today() }, { u"EXCLUIDO"_s, false } });
    // Approved, not rejected and with no order generated yet; the deadline lies twenty days ahead
    // of the desk's date.
    d.requisition = db.insert(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s,
        { { u"ID_EMPRESA"_s, desk.company() }, { u"ID_ITEM"_s, d.product }, { u"QUANTIDADE"_s, 3 },
            { u"PRAZO_REQUISICAO"_s, desk.today().addDays(20) }, { u"DATA_CADASTRO"_s, desk.today() }, { u"SOLICITANTE"_s, u"demo"_s },
            { u"APROVADA"_s, true }, { u"REPROVADA"_s, false }, { u"Pedido_Gerado"_s, false }, { u"EXCLUIDO"_s, false } });
    purchasing::ReceiptHeaderInput receipt;
    receipt.choice.idEntidade = d.supplier;
    receipt.choice.idCfopPadrao = idOf(desk, u"SELECT ID_CFOP FROM CFOP WHERE CFOP = ? AND EXCLUIDO = ?"_s, { u"1101"_s, false });
    receipt.texts.numero = u"7701"_s;
    // The receipt takes its dates as text in day/month/year form, where the sales order takes a
    // date value. Entry and issue share the same day.
    receipt.texts.dataEntrada = desk.today().toString(u"dd/MM/yyyy"_s);
    receipt.texts.dataEmissao = receipt.texts.dataEntrada;
    receipt.texts.chave = QString(44, u'3');
    d.receipt = purchasing::SALVAR_RECEBIMENTO_NOTA(db, { desk.company(), stamp }, receipt);
    d.orderToInvoice = sales::PedidosVenda(db, desk.company()).SALVAR_PEDIDO_VENDA(0, order, stamp);
    sales::PedidoVendaItem line;
    line.idItem = d.product;
    // Read back from the stored product, so that the line's unit cannot differ from the item's
    // own.
    line.idUnidade = idOf(desk, u"SELECT ID_Unidade FROM ITEM WHERE ID_ITEM = ?"_s, { d.product });
    line.idNcm = ncmId(desk, ncmCode(desk, 0));
    // 1000 units at 5 make the subtotal of 5000, which is filled in by hand here. newInvoiceItem
    // enters a quantity of 1 each time, so one line leaves room for many entries.
    line.quantidade = platform::Decimal::fromInt(1000);
    line.valorUnitario = platform::Decimal::fromInt(5);
    line.valorSubTotal = platform::Decimal::fromInt(5000);
    (void)sales::PedidoVendaItens(db, desk.company()).SALVAR_PEDIDO_VENDA_ITEM(d.orderToInvoice, 0, line, stamp);
    d.orderOfOnes = sales::PedidosVenda(db, desk.company()).SALVAR_PEDIDO_VENDA(0, order, stamp);
    // The line is reused: item, unit, NCM and the price of 5 stay, and only quantity and subtotal
    // change, 1 x 5 = 5. Changing the quantity without the subtotal would leave the 5000 of the
    // line before.
    line.quantidade = platform::Decimal::fromInt(1);
    line.valorSubTotal = platform::Decimal::fromInt(5);
    // Five equal lines of one unit each. The row on the quantity picks a line of this order and
    // types 2, which is over the 1 the line holds.
    for (int way = 0; way < 5; ++way)
        (void)sales::PedidoVendaItens(db, desk.company()).SALVAR_PEDIDO_VENDA_ITEM(d.orderOfOnes, 0, line, stamp);
    // Only the header is stored. The invoice rows open it by this id and add their items to it, so
    // its items pile up from row to row. Its model is the company's lowest one not excluded.
    d.invoice = db.insert(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s,
        { { u"ID_EMPRESA"_s, desk.company() }, { u"NUMERO_NFe"_s, 9901 }, { u"ID_ENTIDADE_CLIENTE"_s, d.customer },
            { u"ID_MODELO_NFe"_s,
                idOf(desk, u"SELECT MIN(ID_MODELO_NFe) FROM NOTA_FISCAL_SAIDA_MODELOS WHERE EXCLUIDO = ? AND ID_EMPRESA = ?"_s,
                    { false, desk.company() }) },
            { u"ID_FORMA_PGTO"_s, terms }, { u"DATA_EMISSAO"_s, desk.today() }, { u"EXCLUIDO"_s, false }, { u"CANCELADA"_s, false },
            { u"DEVOLUCAO"_s, false } });
    // Both ids come back from the program's own save routines and have to be positive. A failed
    // ASSERT ends this function only, so a caller that must not go on has to look at the test's
    // failure state itself.
    ASSERT_GT(d.order, 0);
    ASSERT_GT(d.receipt, 0);
}

} // namespace testing_support
