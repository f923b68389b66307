// The purchase half of the road as a clerk of the demo company walks it: a requisition, its
// supplier quotation and purchase order, the supplier invoice that receives the order, a product
// made of the material bought, and the books they leave (the SPED entries file, the reports);
// every control is used only when a user could, and each step checks the rows it wrote.
#include "OutsideFileCheck.h"
#include "RoadFixture.h"
#include "RoadSale.h"

#include "ScreenCheck.h"
#include "TestDatabase.h"
#include "WindowDriver.h"

#include "bookkeeping/ui/GerarTxtBlocoC.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ReportMenu.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <algorithm>

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;

namespace {

const QString kSupplier = u"FUNDICAO TREVALSK DE METAIS LTDA"_s;
const QString kMaterial = u"BARRA ACO QZR 1045 25MM"_s;

using road_sale::dec;
using road_sale::decimalOf;

} // namespace

Road::Purchase Road::buyThroughAQuotation()
{
    Purchase purchase;
    // The supplier and the material bought, registered in their windows.
    purchase.supplier = registerPartner({ .name = kSupplier, .cnpj = u"60746948000112"_s, .customer = false, .uf = u"SP"_s,
        .city = u"São Paulo"_s, .cityCode = u"3550308"_s, .street = u"RUA DAS FORJAS"_s, .number = u"410"_s, .district = u"MOOCA"_s });
    EXPECT_GT(purchase.supplier, 0);

    QWidget* items = open(u"form_ITEM"_s);
    EXPECT_TRUE(clickOn(items, u"cmd_NovoRegistro"_s));
    EXPECT_TRUE(typeInto(items, u"txt_DescricaoComercial"_s, kMaterial));
    EXPECT_TRUE(typeInto(items, u"txt_DesenhoComercial"_s, u"BQ-1045"_s));
    EXPECT_TRUE(pickFrom(items, u"cbo_FinalidadeProduto"_s, u"COMPRA"_s));
    EXPECT_TRUE(pickFrom(items, u"cbo_UnMedida"_s, u"KG"_s));
    EXPECT_TRUE(clickOn(items, u"cmd_SalvarProduto"_s));
    purchase.item = number(u"SELECT ID_ITEM FROM ITEM WHERE DESCRI_EXT_ITEM = ? AND EXCLUIDO = ?"_s, { kMaterial, false });
    EXPECT_GT(purchase.item, 0) << messages().join(u" | "_s).toStdString();
    closeWindow(items);
    if (::testing::Test::HasFailure())
        return purchase;

    // The requisition, then sent for quotation.
    QWidget* requisitions = open(u"form_Requisicao"_s);
    EXPECT_TRUE(clickOn(requisitions, u"cmd_AdicionarItens"_s));
    EXPECT_TRUE(pickFrom(requisitions, u"cbo_Produto"_s, kMaterial));
    EXPECT_TRUE(typeInto(requisitions, u"txt_Quantidade"_s, u"40"_s));
    EXPECT_TRUE(typeInto(requisitions, u"txt_PrazoEntrega"_s, u"20/03/2026"_s));
    checkScreen(requisitions, u"road-form_Requisicao-entrada"_s);
    EXPECT_TRUE(clickOn(requisitions, u"cmd_SalvarItem"_s));
    const auto requisition = db().selectOne(u"SELECT ID_REQUISICAO, QUANTIDADE, SOLICITANTE, APROVADA FROM COMPRAS_REQUISICAO "
                                            "WHERE ID_ITEM = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
        { purchase.item, m_company, false });
    EXPECT_TRUE(requisition) << messages().join(u" | "_s).toStdString();
    if (!requisition)
        return purchase;
    EXPECT_EQ(requisition->decimal(u"QUANTIDADE"_s), dec("40"));
    EXPECT_EQ(requisition->text(u"SOLICITANTE"_s), u"demo"_s);
    EXPECT_FALSE(requisition->flag(u"APROVADA"_s));
    EXPECT_TRUE(tickRow(requisitions, u"ListV_ItensRequisicao"_s, 0));
    m_dialogs->answerMessage(DialogAnswer::Yes); // "Deseja Realmente ENVIAR essa(s) Requisição(ões) para COTAR ?"
    EXPECT_TRUE(clickOn(requisitions, u"cmd_aprovar_Req"_s));
    EXPECT_EQ(lastMessage(), u"Requisição(ões) Enviada(s) com Sucesso."_s);
    const qint64 idRequisicao = requisition->int64(u"ID_REQUISICAO"_s);
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ? AND APROVADA = ?"_s, { idRequisicao, true }), 1);
    closeWindow(requisitions);

    // The supplier's offer, fit to buy within the demo user's approval limit, then its order.
    QWidget* quotations = open(u"Form_Cotacao"_s);
    auto* quoting = usable<platform::ListView>(quotations, u"lstv_Cotacao"_s);
    if (!quoting)
        return purchase;
    const int row = rowWith(quoting, 1, QString::number(idRequisicao));
    EXPECT_GE(row, 0);
    if (row < 0)
        return purchase;
    doubleClickRow(quoting, row);
    QApplication::processEvents();
    EXPECT_TRUE(choosePartner(quotations, u"cmd_Busca_entidade"_s, kSupplier));
    EXPECT_TRUE(typeInto(quotations, u"txt_vl_Unitario_Original"_s, u"12,50"_s));
    EXPECT_TRUE(typeInto(quotations, u"txt_ICMS"_s, u"18"_s));
    EXPECT_TRUE(typeInto(quotations, u"txt_Prazo_Entrega"_s, u"18/03/2026"_s));
    checkScreen(quotations, u"road-Form_Cotacao-oferta"_s);
    EXPECT_TRUE(clickOn(quotations, u"chk_gerar_pedido"_s));
    EXPECT_TRUE(clickOn(quotations, u"cmd_SalvarItem"_s));
    const auto offer
        = db().selectOne(u"SELECT ID_ENTIDADE, SubTotal, Gerar_Pedido FROM COMPRAS_COTACAO WHERE ID_REQUISICAO = ? AND EXCLUIDO = ?"_s,
            { idRequisicao, false });
    EXPECT_TRUE(offer) << messages().join(u" | "_s).toStdString();
    if (!offer)
        return purchase;
    EXPECT_EQ(offer->int64(u"ID_ENTIDADE"_s), purchase.supplier);
    EXPECT_EQ(offer->decimal(u"SubTotal"_s), dec("500"));
    EXPECT_TRUE(offer->flag(u"Gerar_Pedido"_s));

    quoting = usable<platform::ListView>(quotations, u"lstv_Cotacao"_s);
    const int ticked = quoting ? rowWith(quoting, 1, QString::number(idRequisicao)) : -1;
    EXPECT_TRUE(ticked >= 0 && tickRow(quotations, u"lstv_Cotacao"_s, ticked));
    EXPECT_TRUE(clickOn(quotations, u"cmd_Gerar_Ped"_s));
    EXPECT_EQ(lastMessage(), u"PEDIDOS GERADOS COM SUCESSO."_s);
    purchase.order = number(u"SELECT MAX(ID_PEDIDO_COMPRA) FROM COMPRAS_PEDIDO WHERE ID_EMPRESA = ? AND ID_ENTIDADE = ? AND EXCLUIDO = ?"_s,
        { m_company, purchase.supplier, false });
    EXPECT_GT(purchase.order, 0) << messages().join(u" | "_s).toStdString();
    const auto line = db().selectOne(u"SELECT ID_ITEM, Quantidade, Valor_Unitario, ICMS, SubTotal, RECEBIDO FROM COMPRAS_PEDIDO_ITENS "
                                     "WHERE ID_PEDIDO_COMPRA = ? AND EXCLUIDO = ?"_s,
        { purchase.order, false });
    EXPECT_TRUE(line);
    if (line) {
        EXPECT_EQ(line->int64(u"ID_ITEM"_s), purchase.item);
        EXPECT_EQ(line->decimal(u"Quantidade"_s), dec("40"));
        EXPECT_EQ(line->decimal(u"SubTotal"_s), dec("500"));
        EXPECT_EQ(line->decimal(u"ICMS"_s), dec("18"));
        EXPECT_FALSE(line->flag(u"RECEBIDO"_s));
    }
    EXPECT_EQ(
        number(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ? AND Pedido_Gerado = ?"_s, { idRequisicao, true }), 1);
    closeWindow(quotations);

    // The order as the buyer finds it in the purchase orders window: its line and its total.
    QWidget* orders = open(u"Form_PedidoCompras"_s);
    auto* listed = usable<platform::ListView>(orders, u"lstv_Pedidos_Compra"_s);
    int orderRow = -1;
    for (int i = 0; listed && i < listed->rowCount(); ++i) {
        if (listed->key(i) == purchase.order)
            orderRow = i;
    }
    EXPECT_GE(orderRow, 0) << "the purchase orders window lists the order";
    if (orderRow >= 0) {
        clickRow(listed, orderRow);
        QApplication::processEvents();
        auto* lines = usable<platform::ListView>(orders, u"ListView_Pedido_Compra_Itens"_s);
        EXPECT_EQ(lines ? lines->rowCount() : 0, 1);
        auto* total = orders->findChild<QLineEdit*>(u"txt_TT_pedido"_s);
        EXPECT_TRUE(total && total->text().contains(u"500,00"_s)) << (total ? total->text().toStdString() : std::string());
    }
    closeWindow(orders);
    return purchase;
}

void Road::receiveTheOrder(Purchase& purchase)
{
    QWidget* receipts = openFromMenu({ u"NFe Recebimento"_s, u"Lançar NFe Recebimento"_s });
    // The header as the README's step 5 names its boxes: the supplier, "Nº NF-e", "Dt. Emissão",
    // "Série" (the series the key carries as its digits 23-25), "Chave NFe", 1101 in "CFOP
    // Padrão", the terms in "Forma de Pagamento", who paid the freight in "Frete" and 55 in "Tipo
    // de Documento", the last two of which the SPED entries file needs; the header's CONFIRMAR.
    EXPECT_TRUE(clickCaption(receipts, u"ADICIONAR"_s, u"frame_Controles"_s));
    EXPECT_TRUE(choosePartner(receipts, u"cmd_Busca_entidade"_s, kSupplier));
    EXPECT_TRUE(typeIntoLabelled(receipts, u"Nº NF-e"_s, u"4812"_s));
    EXPECT_TRUE(typeIntoLabelled(receipts, u"Dt. Emissão"_s, u"09/03/2026"_s));
    EXPECT_TRUE(typeIntoLabelled(receipts, u"Série"_s, u"1"_s));
    EXPECT_TRUE(typeIntoLabelled(receipts, u"Chave NFe"_s, u"35260360746948000112550010000048121000048125"_s));
    EXPECT_TRUE(pickLabelled(receipts, u"CFOP Padrão"_s, entryStartingWith(receipts, u"cbo_CFOPPradrao"_s, u"1101"_s)));
    EXPECT_TRUE(pickLabelled(receipts, u"Forma de Pagamento"_s, u"30/60 DIAS"_s));
    EXPECT_TRUE(pickLabelled(receipts, u"Frete"_s, u"1 - do destinatário/remtente"_s));
    EXPECT_TRUE(pickLabelled(receipts, u"Tipo de Documento"_s, u"55 - Nota Fiscal Eletrônica - NF-e"_s));
    checkScreen(receipts, u"road-Form_RecebimentoMaterial-cabecalho"_s);
    EXPECT_TRUE(clickCaption(receipts, u"CONFIRMAR"_s));
    EXPECT_EQ(lastMessage(), u"Salvo com Sucesso"_s);
    purchase.receipt
        = number(u"SELECT ID_NOTA_FISCAL_ENTRADA FROM NOTA_FISCAL_ENTRADA WHERE NUMERO_NFe = ? AND ID_ENTIDADE = ? AND EXCLUIDO = ?"_s,
            { 4812, purchase.supplier, false });
    EXPECT_GT(purchase.receipt, 0) << messages().join(u" | "_s).toStdString();
    if (purchase.receipt == 0)
        return;

    // The order's lines imported at once: no warehouse yet, so no stock, and the list says so.
    EXPECT_TRUE(showTab(receipts, u"SSTab1"_s, u"Itens"_s));
    EXPECT_TRUE(pickFrom(receipts, u"cbo_PedidoCompra"_s, QString::number(purchase.order)));
    m_dialogs->answerMessage(DialogAnswer::Yes); // every line of the order
    EXPECT_TRUE(clickOn(receipts, u"cmd_ConfirmaPedidoCompra"_s));
    const QString lineSql = u"SELECT ID_NOTA_FISCAL_ENTRADA_ITEM, ID_ESTOQUE_DEPOSITO, QUANTIDADE, VALOR_SUBTOTAL, VALOR_ICMS, ID_CFOP "
                            "FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ?"_s;
    const auto imported = db().selectOne(lineSql, { purchase.receipt, false });
    EXPECT_TRUE(imported) << messages().join(u" | "_s).toStdString();
    if (!imported)
        return;
    EXPECT_EQ(imported->int64(u"ID_ESTOQUE_DEPOSITO"_s), 0);
    EXPECT_EQ(imported->decimal(u"QUANTIDADE"_s), dec("40"));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ESTOQUE_MOVIMENTOS WHERE ID_ITEM = ?"_s, { purchase.item }), 0);
    auto* lines = usable<platform::ListView>(receipts, u"Lstv_Produtos_NFe"_s);
    if (!lines)
        return;
    ASSERT_EQ(lines->rowCount(), 1);
    EXPECT_EQ(lines->listModel()->text(0, lines->listModel()->columnCount() - 1), u"SEM DEPÓSITO"_s);
    EXPECT_EQ(lines->listModel()->row(0).foreground.value(lines->listModel()->row(0).texts.size() - 1), QColor(Qt::red));

    // Each imported line opened, given a warehouse and saved: it posts its stock and its ICMS.
    doubleClickRow(lines, 0);
    QApplication::processEvents();
    EXPECT_TRUE(pickFrom(receipts, u"cbo_deposito_prod"_s, u"Principal"_s));
    checkScreen(receipts, u"road-Form_RecebimentoMaterial-item-importado"_s);
    m_dialogs->answerMessage(DialogAnswer::No); // the item's cost is left as it is
    EXPECT_TRUE(clickOn(receipts, u"cmd_SalvarItem"_s));
    const auto posted = db().selectOne(lineSql, { purchase.receipt, false });
    EXPECT_TRUE(posted);
    if (!posted)
        return;
    const qint64 principal = number(
        u"SELECT ID_ESTOQUE_DEPOSITO FROM ESTOQUE_DEPOSITOS WHERE Nome_Deposito = ? AND EXCLUIDO = ?"_s, { u"Principal"_s, false });
    EXPECT_EQ(posted->int64(u"ID_ESTOQUE_DEPOSITO"_s), principal) << messages().join(u" | "_s).toStdString();
    EXPECT_EQ(posted->decimal(u"VALOR_ICMS"_s), dec("90"));
    EXPECT_EQ(decimalOf(db().scalar(u"SELECT SUM(QUANTIDADE) FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ITEM = ? AND ID_ESTOQUE_DEPOSITO = ?"_s,
                  { purchase.item, principal })),
        dec("40"));

    // The totals and the payable titles of the payment term.
    EXPECT_TRUE(showTab(receipts, u"SSTab1"_s, u"Totais e Financeiro"_s));
    checkScreen(receipts, u"road-Form_RecebimentoMaterial-totais"_s);
    EXPECT_TRUE(clickOn(receipts, u"cmd_gerar_financeiro"_s));
    EXPECT_EQ(lastMessage(), u"Titulos Gerados com Exito"_s);
    const auto invoice = db().selectOne(u"SELECT TT_VALOR_FATURA, TT_VALOR_ICMS FROM NOTA_FISCAL_ENTRADA "
                                        "WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s,
        { purchase.receipt });
    EXPECT_TRUE(invoice);
    if (invoice) {
        EXPECT_EQ(invoice->decimal(u"TT_VALOR_FATURA"_s), dec("500"));
        EXPECT_EQ(invoice->decimal(u"TT_VALOR_ICMS"_s), dec("90"));
    }
    EXPECT_EQ(
        number(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ?"_s, { purchase.receipt, false }),
        2);
    EXPECT_EQ(decimalOf(db().scalar(u"SELECT SUM(Valor) FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ?"_s,
                  { purchase.receipt, false })),
        dec("500"));
    closeWindow(receipts);
}

qint64 Road::produceFromTheMaterial(const Purchase& purchase)
{
    const QString customer = u"METALURGICA PROVENZ LTDA"_s;
    const QString product = u"VALVULA QZR 1 POL"_s;
    QWidget* partners = open(u"Form_ENTIDADE"_s);
    EXPECT_TRUE(clickOn(partners, u"cmd_NovoRegistro"_s));
    EXPECT_TRUE(typeInto(partners, u"txt_RazaoSocial"_s, customer));
    m_dialogs->answerMessage(DialogAnswer::No); // no web lookup of the CNPJ
    EXPECT_TRUE(typeInto(partners, u"txt_CNPJ"_s, u"27438165000104"_s));
    EXPECT_TRUE(clickOn(partners, u"chk_Cliente"_s));
    EXPECT_TRUE(clickOn(partners, u"cmd_SalvarEntidade"_s));
    closeWindow(partners);

    // The operation the product's routing takes.
    const QString operation = u"MONTAGEM QZR"_s;
    QWidget* operations = open(u"Form_Operacoes"_s);
    EXPECT_TRUE(clickOn(operations, u"cmd_Add_Operacoes"_s));
    EXPECT_TRUE(typeInto(operations, u"txt_Operacoes"_s, operation));
    EXPECT_TRUE(clickOn(operations, u"cmd_Salvar"_s));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM OPERACOES WHERE Operacao_Nome = ? AND EXCLUIDO = ?"_s, { operation, false }), 1)
        << messages().join(u" | "_s).toStdString();
    closeWindow(operations);

    // The machine the posting names.
    const QString machine = u"TORNO QZR 200"_s;
    QWidget* machines = open(u"Form_MaquinasEquipamentos"_s);
    EXPECT_TRUE(clickOn(machines, u"cmd_NovoRegistro"_s));
    EXPECT_TRUE(typeInto(machines, u"txt_DescricaoEquipaento"_s, machine));
    EXPECT_TRUE(clickOn(machines, u"cmd_SalvarEquipamento"_s));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM MAQUINAS_EQUIPAMENTOS WHERE Descricaco_Maq_Equip = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
                  { machine, m_company, false }),
        1)
        << messages().join(u" | "_s).toStdString();
    closeWindow(machines);

    // The reason a piece is scrapped.
    const QString scrapReason = u"TRINCA NA FUNDICAO"_s;
    QWidget* reasons = open(u"Form_MotivoRefugo"_s);
    EXPECT_TRUE(clickOn(reasons, u"cmd_Add_Motivo_Refugo"_s));
    EXPECT_TRUE(typeInto(reasons, u"txt_MotivoRefugo"_s, scrapReason));
    EXPECT_TRUE(clickOn(reasons, u"cmd_Salvar"_s));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM MOTIVO_REFUGO WHERE Motivo_Refugo = ? AND EXCLUIDO = ?"_s, { scrapReason, false }), 1)
        << messages().join(u" | "_s).toStdString();
    closeWindow(reasons);

    // The product, its structure (two kilos of the bought material each) and its routing.
    QWidget* items = open(u"form_ITEM"_s);
    EXPECT_TRUE(clickOn(items, u"cmd_NovoRegistro"_s));
    EXPECT_TRUE(typeInto(items, u"txt_DescricaoComercial"_s, product));
    EXPECT_TRUE(typeInto(items, u"txt_DesenhoComercial"_s, u"VQ-1"_s));
    EXPECT_TRUE(pickFrom(items, u"cbo_FinalidadeProduto"_s, u"VENDA"_s));
    EXPECT_TRUE(pickFrom(items, u"cbo_UnMedida"_s, u"UN"_s));
    EXPECT_TRUE(clickOn(items, u"cmd_SalvarProduto"_s));
    const qint64 idProduct = number(u"SELECT ID_ITEM FROM ITEM WHERE DESCRI_EXT_ITEM = ? AND EXCLUIDO = ?"_s, { product, false });
    EXPECT_GT(idProduct, 0) << messages().join(u" | "_s).toStdString();
    EXPECT_TRUE(showTab(items, u"SST_CadProduto"_s, u"Estrutura do Produto"_s));
    EXPECT_TRUE(clickOn(items, u"cmd_AdicionarEstrutura"_s));
    EXPECT_TRUE(pickFrom(items, u"cbo_ProdutoEstrutura"_s, kMaterial));
    EXPECT_TRUE(typeInto(items, u"txt_QtdeEstrutura"_s, u"2"_s));
    EXPECT_TRUE(clickOn(items, u"cmd_SalvarEstrutura"_s));
    const auto structure = db().selectOne(
        u"SELECT ID_ITEM_PRODUTO, Quantidade FROM ITEM_ESTRUTURA WHERE ID_ITEM = ? AND EXCLUIDO = ?"_s, { idProduct, false });
    EXPECT_TRUE(structure) << messages().join(u" | "_s).toStdString();
    if (structure) {
        EXPECT_EQ(structure->int64(u"ID_ITEM_PRODUTO"_s), purchase.item);
        EXPECT_EQ(structure->decimal(u"Quantidade"_s), dec("2"));
    }
    EXPECT_TRUE(showTab(items, u"SST_CadProduto"_s, u"Roteiros e Operações"_s));
    EXPECT_TRUE(clickOn(items, u"cmd_AdicionarRoteiro"_s));
    EXPECT_TRUE(typeIntoLabelled(items, u"Nome do Roteiro"_s, u"ROTEIRO VQ-1"_s));
    EXPECT_TRUE(clickOn(items, u"cmd_SalvarRoteiro"_s));
    const qint64 routing = number(u"SELECT ID_ITEM_ROTEIRO FROM ITEM_ROTEIROS WHERE ID_ITEM = ? AND EXCLUIDO = ?"_s, { idProduct, false });
    EXPECT_GT(routing, 0) << messages().join(u" | "_s).toStdString();
    auto* routings = usable<platform::ListView>(items, u"ListV_RoteiroProducao"_s);
    if (routings && routings->rowCount() > 0) {
        clickRow(routings, 0);
        QApplication::processEvents();
    }
    EXPECT_TRUE(clickOn(items, u"cmd_AdicionarOperacao"_s));
    // The step that finishes the product: "Última Etapa" ticked, so its posting moves stock.
    EXPECT_TRUE(pickLabelled(items, u"Operação (Seq)"_s, u"1"_s));
    EXPECT_TRUE(pickLabelled(items, u"Descrição da Operação"_s, operation));
    EXPECT_TRUE(clickCaption(items, u"Última Etapa"_s));
    EXPECT_TRUE(clickOn(items, u"cmd_SalvarOperacao"_s));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ITEM_ROTEIROS_OPERACOES WHERE ID_ITEM_ROTEIRO = ? AND Ultima_Etapa = ? AND EXCLUIDO = ?"_s,
                  { routing, true, false }),
        1)
        << messages().join(u" | "_s).toStdString();
    closeWindow(items);
    if (::testing::Test::HasFailure())
        return 0;

    // The customer's order of ten.
    QWidget* orders = open(u"Form_PedidoVendas"_s);
    EXPECT_TRUE(clickOn(orders, u"cmd_NovoRegistro"_s));
    EXPECT_TRUE(choosePartner(orders, u"cmd_Busca_entidade"_s, customer));
    EXPECT_TRUE(clickOn(orders, u"cmd_SalvarPedidoVendas"_s));
    EXPECT_TRUE(pickFrom(orders, u"cbo_Produtos"_s, product));
    EXPECT_TRUE(typeInto(orders, u"txt_Quantidade"_s, u"10"_s));
    EXPECT_TRUE(typeInto(orders, u"txt_ValorUnitario"_s, u"85"_s));
    EXPECT_TRUE(typeInto(orders, u"txt_PrazoEntrega"_s, u"31/03/2026"_s));
    EXPECT_TRUE(clickOn(orders, u"cmd_SalvarItem"_s));
    const qint64 orderLine
        = number(u"SELECT ID_PEDIDO_VENDA_ITEM FROM PEDIDO_VENDA_ITENS WHERE ID_ITEM = ? AND EXCLUIDO = ?"_s, { idProduct, false });
    EXPECT_GT(orderLine, 0) << messages().join(u" | "_s).toStdString();
    closeWindow(orders);
    if (orderLine == 0)
        return 0;

    // Planning: the order line becomes a planning line, then a manufacturing order.
    // The README's step 6: the order is made in planning, and posted in the orders' window.
    QWidget* planning = openFromMenu({ u"P.P.C.P."_s, u"Planejamento de Produção"_s });
    auto* waiting = usable<platform::ListView>(planning, u"LstV_PCP"_s);
    int row = -1;
    for (int i = 0; waiting && i < waiting->rowCount(); ++i) {
        if (waiting->key(i) == orderLine)
            row = i;
    }
    EXPECT_GE(row, 0) << "the order line waits for planning";
    if (row < 0)
        return 0;
    doubleClickRow(waiting, row);
    QApplication::processEvents();
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM PCP WHERE ID_PEDIDO_VENDA_ITEM = ? AND EXCLUIDO = ?"_s, { orderLine, false }), 1)
        << messages().join(u" | "_s).toStdString();
    EXPECT_TRUE(tickRow(planning, u"LstV_PCP_OP"_s, 0));
    // "Parametrizar OP" opens the order's boxes, as the README names them; its ✔ (Gerar OP)
    // makes the order.
    EXPECT_TRUE(clickCaption(planning, u"Parametrizar OP"_s));
    EXPECT_TRUE(typeIntoLabelled(planning, u"Qtde. OP"_s, u"10"_s));
    EXPECT_TRUE(typeIntoLabelled(planning, u"Dt.Inicio Prod."_s, u"16/03/2026"_s));
    EXPECT_TRUE(typeIntoLabelled(planning, u"Prazo Final Prod."_s, u"27/03/2026"_s));
    EXPECT_TRUE(pickLabelled(planning, u"Roteiro de Produção"_s, u"ROTEIRO VQ-1"_s));
    checkScreen(planning, u"road-Form_PCP-parametrizando-op"_s);
    EXPECT_TRUE(clickCaption(planning, u"Gerar OP"_s));
    EXPECT_EQ(lastMessage(), u"OP Lançada com Sucesso."_s);
    const qint64 idOp = number(
        u"SELECT ID_OP FROM ORDEM_PRODUCAO WHERE ID_ITEM = ? AND ID_ITEM_ROTEIRO = ? AND EXCLUIDO = ?"_s, { idProduct, routing, false });
    EXPECT_GT(idOp, 0) << messages().join(u" | "_s).toStdString();
    closeWindow(planning);
    if (idOp == 0)
        return 0;
    EXPECT_EQ(
        number(u"SELECT COUNT(*) FROM PCP WHERE ID_PEDIDO_VENDA_ITEM = ? AND OP_Gerada = ? AND Numero_OP = ?"_s, { orderLine, true, idOp }),
        1);

    // The posting of the ten approved, by the demo collaborator; the order is then closed.
    QWidget* manufacturing = openFromMenu({ u"P.P.C.P."_s, u"Ordens de Produção"_s });
    auto* listed = usable<platform::ListView>(manufacturing, u"LstV_OP"_s);
    const int opRow = listed ? rowWith(listed, 0, QString::number(idOp)) : -1;
    EXPECT_GE(opRow, 0);
    if (opRow < 0)
        return 0;
    doubleClickRow(listed, opRow);
    QApplication::processEvents();
    EXPECT_TRUE(typeIntoLabelled(manufacturing, u"Qtde. Aprov"_s, u"10"_s));
    EXPECT_TRUE(typeIntoLabelled(manufacturing, u"Qtde. Refugo"_s, u"1"_s));
    EXPECT_TRUE(pickLabelled(manufacturing, u"Motivo do Refugo"_s, scrapReason));
    EXPECT_TRUE(pickLabelled(manufacturing, u"Máquina"_s, machine));
    EXPECT_TRUE(pickLabelled(manufacturing, u"Colaborador"_s, u"COLABORADOR DE DEMONSTRACAO"_s));
    // The routing's last step, the one that moves stock.
    EXPECT_TRUE(pickLabelled(manufacturing, u"Etapa"_s, u"1 / "_s + operation));
    checkScreen(manufacturing, u"road-Form_OF-apontamento"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes); // "Deseja Encerrar essa OP?"
    EXPECT_TRUE(clickCaption(manufacturing, u"SALVAR"_s));
    const auto posting
        = db().selectOne(u"SELECT Quantidade_Aprovada, Quantidade_Refugo FROM ORDEM_PRODUCAO_LANCAMENTO WHERE ID_OP = ? AND EXCLUIDO = ?"_s,
            { idOp, false });
    EXPECT_TRUE(posting) << messages().join(u" | "_s).toStdString();
    if (posting) {
        EXPECT_EQ(posting->decimal(u"Quantidade_Aprovada"_s), dec("10"));
        EXPECT_EQ(posting->decimal(u"Quantidade_Refugo"_s), dec("1"));
    }
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO WHERE ID_OP = ? AND ENCERRADA = ?"_s, { idOp, true }), 1);
    closeWindow(manufacturing);
    return idProduct;
}

namespace {

// The requisitions report of the month lists the requisition with the purchase order it
// became in "Pedido".
TEST_F(Road, TheRequisitionsReportNamesTheOrderARequisitionBecame)
{
    ASSERT_TRUE(m_run.installReportDefinitions());
    const Purchase purchase = buyThroughAQuotation();
    ASSERT_GT(purchase.order, 0);
    const ReportShown shown = printFromMenu(u"relatoriostatusrequisicao"_s, u"01/03/2026"_s, u"31/03/2026"_s);
    ASSERT_EQ(shown.cells.size(), 1) << shown.rows.join(u" / "_s).toStdString() << shown.notice.toStdString();
    EXPECT_TRUE(shown.lists(kMaterial));
    EXPECT_EQ(shown.cells.front().last(), QString::number(purchase.order)) << shown.rows.front().toStdString();
}

// Purchasing: the requisition goes through the supplier's quotation to its purchase order.
TEST_F(Road, BuysThroughARequisitionAndAQuotation)
{
    const Purchase purchase = buyThroughAQuotation();
    EXPECT_GT(purchase.order, 0);
}

// Goods in: the supplier invoice receives the order and posts stock, ICMS and payables.
TEST_F(Road, ReceivesTheSupplierInvoice)
{
    Purchase purchase = buyThroughAQuotation();
    ASSERT_GT(purchase.order, 0);
    receiveTheOrder(purchase);
}

// Production: a product made of the bought material is ordered, planned and produced; the
// posting stocks the product in "Principal" and takes out two kilos of material for each.
TEST_F(Road, ProducesAProductOfTheBoughtMaterial)
{
    Purchase purchase = buyThroughAQuotation();
    ASSERT_GT(purchase.order, 0);
    receiveTheOrder(purchase);
    ASSERT_FALSE(HasFailure());
    const qint64 product = produceFromTheMaterial(purchase);
    ASSERT_GT(product, 0);
    const QString stockSql = u"SELECT SUM(P.QUANTIDADE) FROM ESTOQUE_DEPOSITOS_PROD P JOIN ESTOQUE_DEPOSITOS D "
                             "ON D.ID_ESTOQUE_DEPOSITO = P.ID_ESTOQUE_DEPOSITO WHERE P.ID_ITEM = ? AND D.Nome_Deposito = ?"_s;
    EXPECT_EQ(decimalOf(db().scalar(stockSql, { product, u"Principal"_s })), dec("10"));
    EXPECT_EQ(decimalOf(db().scalar(stockSql, { purchase.item, u"Principal"_s })), dec("20"));
}

// Bookkeeping: the entries file of the receipt's month, from its menu entry, holds the
// receipt's document and its line with the amounts the receipt stored.
TEST_F(Road, WritesTheSpedEntriesOfTheReceipt)
{
    Purchase purchase = buyThroughAQuotation();
    ASSERT_GT(purchase.order, 0);
    receiveTheOrder(purchase);
    ASSERT_FALSE(HasFailure());

    // The main window of the program, for its menu entry and the period it asks.
    shell::MDI menus(m_registry, desk::searchWindowRegistry());
    auto* reportMenu = new shell::ReportMenu(&menus);
    reportMenu->setExportRoutine(u"GERAR_TXT_BLOCO_C_SAIDAS"_s, &bookkeeping::GERAR_TXT_BLOCO_C_SAIDAS);
    reportMenu->setExportRoutine(u"GERAR_TXT_BLOCO_C_ENTRADAS"_s, &bookkeeping::GERAR_TXT_BLOCO_C_ENTRADAS);
    auto* entry = menus.findChild<QAction*>(u"Mnu_Exportar_Bloco_C_Entrada"_s);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled());
    ASSERT_TRUE(QDir().mkpath(u"test-artifacts/road"_s));
    const QString path = QDir::current().absoluteFilePath(u"test-artifacts/road/sped-entradas-%1.txt"_s.arg(TestDatabase::engineName()));
    QFile::remove(path);
    m_dialogs->answerInput(u"01/03/2026"_s);
    m_dialogs->answerInput(u"31/03/2026"_s);
    m_dialogs->answerFile(path);
    entry->trigger();
    EXPECT_EQ(lastMessage(), u"TXT BLOCO C (C100) GERADO COM EXITO"_s);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList lines = testing_support::checkedOutsideFileLines(file.readAll());
    QStringList documents;
    QStringList items;
    for (const QString& line : lines) {
        if (line.startsWith(u"|C100|"_s))
            documents << line;
        if (line.startsWith(u"|C170|"_s))
            items << line;
    }
    // The supplier as a participant, with the address registered for it.
    const auto participant = std::ranges::find_if(lines, [](const QString& line) { return line.startsWith(u"|0150|60746948000112|"_s); });
    ASSERT_NE(participant, lines.end()) << lines.join(u"\n"_s).toStdString();
    const QStringList r0150 = participant->split(u'|');
    EXPECT_EQ(r0150.value(3), kSupplier);
    EXPECT_EQ(r0150.value(4), u"1058"_s);
    EXPECT_EQ(r0150.value(8), u"3550308"_s);
    EXPECT_EQ(r0150.value(10), u"RUA DAS FORJAS"_s);
    ASSERT_EQ(documents.size(), 1) << lines.join(u"\n"_s).toStdString();
    const QStringList c100 = documents.front().split(u'|');
    EXPECT_EQ(c100.value(2), u"0"_s); // an entry
    EXPECT_EQ(c100.value(4), u"60746948000112"_s) << "the supplier as the participant";
    EXPECT_EQ(c100.value(5), u"55"_s);
    // The series typed in "Série", as the key carries it in its digits 23-25.
    EXPECT_EQ(c100.value(7), u"001"_s) << "the series";
    EXPECT_EQ(c100.value(7), c100.value(9).mid(22, 3)) << "the series against the key";
    EXPECT_EQ(c100.value(8), u"4812"_s);
    EXPECT_EQ(c100.value(9), u"35260360746948000112550010000048121000048125"_s);
    EXPECT_EQ(c100.value(10), u"09032026"_s);
    EXPECT_EQ(c100.value(11), u"10032026"_s);
    EXPECT_EQ(c100.value(12), u"500,00"_s);
    EXPECT_EQ(c100.value(17), u"1"_s) << "IND_FRT: the freight picked in \"Frete\"";
    ASSERT_EQ(items.size(), 1) << lines.join(u"\n"_s).toStdString();
    const QStringList c170 = items.front().split(u'|');
    EXPECT_EQ(c170.value(3), u"i%1"_s.arg(purchase.item)) << "the item bought, as its 0200 names it";
    EXPECT_TRUE(std::ranges::any_of(lines, [&](const QString& l) { return l.startsWith(u"|0200|i%1|"_s.arg(purchase.item)); }));
    EXPECT_EQ(c170.value(4), kMaterial);
    EXPECT_EQ(c170.value(5), u"40,00"_s);
    EXPECT_EQ(c170.value(6), u"KG"_s);
    EXPECT_EQ(c170.value(11), u"1101"_s);
    EXPECT_TRUE(items.front().contains(u"|1101|"_s)) << items.front().toStdString();
    EXPECT_TRUE(items.front().contains(u"|500,00|"_s)) << items.front().toStdString();
    EXPECT_TRUE(items.front().contains(u"|90,00|"_s)) << items.front().toStdString();
}

// Reports: one of each menu whose rows the purchase road writes, run from the main menu for
// the road's month, lists the road's rows; a month without documents says so in the preview.
TEST_F(Road, PrintsTheReportsOfThePurchaseRoad)
{
    ASSERT_TRUE(m_run.installReportDefinitions());
    Purchase purchase = buyThroughAQuotation();
    ASSERT_GT(purchase.order, 0);
    receiveTheOrder(purchase);
    ASSERT_FALSE(HasFailure());
    const qint64 product = produceFromTheMaterial(purchase);
    ASSERT_GT(product, 0);

    // Two of the produced valves go out on a delivery voucher to the customer.
    QWidget* vouchers = open(u"Form_VALES"_s);
    EXPECT_TRUE(clickOn(vouchers, u"cmd_Add"_s));
    EXPECT_TRUE(choosePartner(vouchers, u"cmd_Busca_entidade"_s, u"METALURGICA PROVENZ LTDA"_s));
    EXPECT_TRUE(typeInto(vouchers, u"txt_Num_Vale"_s, u"731"_s));
    EXPECT_TRUE(pickFrom(vouchers, u"cbo_FormaPagamento"_s, u"A VISTA"_s));
    EXPECT_TRUE(clickOn(vouchers, u"cmd_Salvar"_s));
    EXPECT_TRUE(clickOn(vouchers, u"cmd_AdicionarItens"_s));
    EXPECT_TRUE(pickFrom(vouchers, u"cbo_Produto"_s, u"VALVULA QZR 1 POL"_s));
    EXPECT_TRUE(typeInto(vouchers, u"txt_Quantidade"_s, u"2"_s));
    EXPECT_TRUE(typeInto(vouchers, u"txt_ValorUnitario"_s, u"85"_s));
    EXPECT_TRUE(clickOn(vouchers, u"cmd_SalvarItem"_s));
    EXPECT_EQ(number(u"SELECT COUNT(*) FROM VALES_ITENS WHERE ID_ITEM = ?"_s, { product }), 1) << messages().join(u" | "_s).toStdString();
    closeWindow(vouchers);

    // The period each report reads, as the README's step 7 tells: the road's month for the
    // documents' own dates (the supplier invoice's issue, the requisition, the order, the
    // posting, the voucher); for the payables' due dates, widened to the two months after it.
    const struct {
        const char* entry;
        const char* expected;
        const char* end;
    } reports[] = {
        { "relatoriocadastrodeprodutos", "BARRA ACO QZR 1045 25MM", "31/03/2026" }, // registers
        { "relatorioprodutoscompradosprodutos", "BARRA ACO QZR 1045 25MM", "31/03/2026" }, // goods in
        { "saldos_depositos", "VALVULA QZR 1 POL", "31/03/2026" }, // stock
        { "relatoriostatusrequisicao", "BARRA ACO QZR 1045 25MM", "31/03/2026" }, // purchasing
        { "pedidoscarteiraproduto", "VALVULA QZR 1 POL", "31/03/2026" }, // sales orders
        { "producaoproduto", "VALVULA QZR 1 POL", "31/03/2026" }, // production
        { "programacaodeproducao", "VALVULA QZR 1 POL", "31/03/2026" }, // planning
        { "CustosProducao", "VALVULA QZR 1 POL", "31/03/2026" }, // management
        { "indicadormotivorefugo", "TRINCA NA FUNDICAO", "31/03/2026" }, // quality
        { "relatoriocadastrosmaquina", "TORNO QZR 200", "31/03/2026" }, // machines
        { "valesproduto", "VALVULA QZR 1 POL", "31/03/2026" }, // vouchers
        { "pagarfornecedor", "FUNDICAO TREVALSK DE METAIS LTDA", "31/05/2026" }, // payables
        { "movimentofinanceiro", "FUNDICAO TREVALSK DE METAIS LTDA", "31/05/2026" }, // finance
    };
    for (const auto& report : reports) {
        const ReportShown shown = printFromMenu(QString::fromLatin1(report.entry), u"01/03/2026"_s, QString::fromLatin1(report.end));
        EXPECT_TRUE(shown.lists(QString::fromUtf8(report.expected)))
            << report.entry << " lists: " << shown.rows.join(u" / "_s).toStdString() << shown.notice.toStdString();
    }

    // A month before the road: no rows, and the preview says so.
    const ReportShown empty = printFromMenu(u"relatorioprodutoscompradosprodutos"_s, u"01/01/2026"_s, u"31/01/2026"_s);
    EXPECT_TRUE(empty.shown);
    EXPECT_TRUE(empty.rows.isEmpty()) << empty.rows.join(u" / "_s).toStdString();
    EXPECT_EQ(empty.notice, u"Nenhum registro encontrado para a seleção."_s);
    EXPECT_EQ(m_dialogs->pendingAnswers(), 0u);
}

} // namespace
} // namespace testing_support
