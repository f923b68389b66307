// The leaving table's rows of the invoice's item entry and the sales-order pick above it.
#include "BoxLeavingTable.h"

#include "invoicing/ui/Form_FATURAMENTO.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QTabWidget>

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::Decimal;
using platform::DialogAnswer;

namespace {

// Must be a code the NCM table does not hold. The row that types it checks this first, since with
// a known code there would be no warning to count.
const QString kUnknownNcm = u"99999990"_s;

// A new item of the stored invoice, shown as its list shows it: on "Itens", the entry opened
// (or still open from the last row), the order picked in "Pedido Interno" and its first open
// line in "Item", the warehouse picked.
bool newInvoiceItem(BoxLeavingDesk& desk, QWidget* window, qint64 order = tableDocuments().orderToInvoice)
{
    // Any other window, or none at all, makes the cast null and the row's preparation fail before
    // the window is searched.
    auto* invoices = qobject_cast<invoicing::Form_FATURAMENTO*>(window);
    if (!invoices)
        return false;
    // isVisible() is also false when a parent is hidden, so a window just opened goes through the
    // opening steps. When the entry is still open from the row before, the whole branch is skipped
    // and only the picks below are made again.
    auto* entry = window->findChild<QWidget*>(u"frame_AdicionarItens"_s);
    if (!entry || !entry->isVisible()) {
        invoices->showInvoiceFromList(tableDocuments().invoice);
        auto* tabs = window->findChild<QTabWidget*>(u"SSTab1"_s);
        // showTab finds a tab by its caption, so the caption is read from the tab at the form's
        // own index instead of being repeated here.
        if (!tabs || !desk.showTab(window, u"SSTab1"_s, tabs->tabText(invoicing::Form_FATURAMENTO::kItemsTab))
            || !desk.press(window, u"cmd_AdicionarItens"_s))
            return false;
    }
    // The order goes first: the choices in "Item" are the open lines of the order picked here.
    if (!desk.pick(window, u"cbo_Pedido"_s, QString::number(order)))
        return false;
    auto* lines = window->findChild<platform::ComboBox*>(u"cbo_Item_pedido"_s);
    // An order with no open line left fails here instead of picking an empty text. The chain stops
    // at the first step that fails. The quantity of 1 comes last, and the checks on values count
    // on it.
    return lines && lines->count() > 0 && desk.pick(window, u"cbo_Item_pedido"_s, lines->itemText(0))
        && desk.pick(window, u"cbo_DepositoEstoque"_s, u"Principal"_s) && desk.typeInto(window, u"txt_Qtde"_s, u"1"_s);
}

// The rows all add to one invoice, so the highest id is the latest entry. After a save that stored
// nothing this would be the item of an earlier entry; the rows therefore compare values and do not
// stop at finding an item.
std::optional<platform::Row> lastInvoiceItem(BoxLeavingDesk& desk)
{
    return desk.db().selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ? "
                               "ORDER BY ID_NOTA_FISCAL_SAIDA_ITEM DESC LIMIT 1"_s,
        { tableDocuments().invoice, false });
}

qint64 invoiceItems(BoxLeavingDesk& desk)
{
    return desk.number(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s,
        { tableDocuments().invoice, false });
}

} // namespace

// Each row gives, in order, a title naming the source it exercises, the window, the preparation,
// the box that is left last, the text for that box, the button pressed and the check on what was
// stored and told. The functions capture nothing and read tableDocuments() when they run. A
// preparation returns false as soon as one of its steps fails.
std::vector<LeavingRow> invoiceRows()
{
    return {
        { "invoicing/ui/InvoiceItemFrameLeaving.cpp the tax steps of a value left: the item's value", "Form_FATURAMENTO",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return newInvoiceItem(desk, window); }, "txt_ValorUnitario", typing("7"),
            "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                const auto item = lastInvoiceItem(desk);
                ASSERT_TRUE(item) << told.join(u" | "_s).toStdString();
                // The order's line is priced at 5 and 7 is typed over it. With a quantity of 1 the
                // subtotal must be 1 x 7 = 7; a subtotal of 5 would mean the item was saved before
                // the leaving of the price was worked through.
                EXPECT_EQ(item->decimal(u"VALOR_UNITARIO"_s), Decimal::fromInt(7));
                EXPECT_EQ(item->decimal(u"VALOR_SUBTOTAL"_s), Decimal::fromInt(7)) << "the value of the order's price";
            } },
        { "invoicing/ui/InvoiceItemFrameProduct.cpp cbo_NCM_LostFocus: the NCM warning", "Form_FATURAMENTO",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return newInvoiceItem(desk, window); }, "cbo_NCM",
            [](BoxLeavingDesk&, int) { return kUnknownNcm; }, "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                EXPECT_EQ(ncmId(desk, kUnknownNcm), 0);
                // Exactly once: 0 would mean that leaving the box went unnoticed, 2 that the save
                // raised the warning again.
                EXPECT_EQ(timesTold(told, u"NCM Não encontrado. Verifique."_s), 1) << told.join(u" | "_s).toStdString();
                const auto item = lastInvoiceItem(desk);
                ASSERT_TRUE(item) << told.join(u" | "_s).toStdString();
                // The warning does not stop the save. The order's line has an NCM of its own, so
                // reading 0 shows that the unknown code took its place and the line's NCM did not
                // stay.
                EXPECT_EQ(item->int64(u"ID_NCM"_s), 0);
            } },
        { "invoicing/ui/InvoiceItemFrameOrders.cpp txt_PedidoCliente_LostFocus: the customer's order question", "Form_FATURAMENTO",
            [](BoxLeavingDesk& desk, QWidget* window, int) {
                // The answer has to be ready before the box is left, because leaving it is what
                // raises the question.
                desk.dialogs().answerMessage(DialogAnswer::No); // "Deseja inserir o Pedido do Cliente nas Informações Adicionais?"
                return newInvoiceItem(desk, window);
            },
            "txt_PedidoCliente", [](BoxLeavingDesk&, int n) { return u"PC-%1"_s.arg(n); }, "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                EXPECT_EQ(timesTold(told, u"Deseja inserir o Pedido do Cliente nas Informações Adicionais?"_s), 1)
                    << told.join(u" | "_s).toStdString();
                const auto item = lastInvoiceItem(desk);
                ASSERT_TRUE(item) << told.join(u" | "_s).toStdString();
                // The number changes with n, PC-3 for n = 3, so the item of an earlier entry
                // cannot pass for this one.
                EXPECT_EQ(item->text(u"N_PED_COMPRA_CLI"_s), u"PC-%1"_s.arg(n));
            } },
        { "invoicing/ui/InvoiceItemFrameOrders.cpp txt_ItemPedidoCliente_LostFocus: the customer's order item appended", "Form_FATURAMENTO",
            [](BoxLeavingDesk& desk, QWidget* window, int n) {
                desk.dialogs().answerMessage(DialogAnswer::Yes); // "Deseja inserir o Pedido do Cliente nas Informações Adicionais?"
                // The customer's order is typed and left with Tab during the preparation, so its
                // question is already answered with Yes when the row goes on to the order's item,
                // the box under test.
                return newInvoiceItem(desk, window) && desk.typeInto(window, u"txt_PedidoCliente"_s, u"PI-%1"_s.arg(n)) && desk.tab();
            },
            "txt_ItemPedidoCliente", typing("7"), "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                const auto item = lastInvoiceItem(desk);
                ASSERT_TRUE(item) << told.join(u" | "_s).toStdString();
                // Only the end of the text is compared, whatever stands before it. For n = 2 it
                // must close with " - PedCli/Contrato: PI-2 - Item: 7": the first part follows
                // from the Yes, the last from leaving the item box.
                EXPECT_TRUE(item->text(u"InfAdProd"_s).endsWith(u" - PedCli/Contrato: PI-%1 - Item: 7"_s.arg(n)))
                    << item->text(u"InfAdProd"_s).toStdString();
            } },
        { "invoicing/ui/SalesOrderPickFrame.cpp txt_Qtde_LostFocus (checkQuantity): the quantity over the order's", "Form_FATURAMENTO",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return newInvoiceItem(desk, window, tableDocuments().orderOfOnes); },
            "txt_Qtde", typing("2"),
            "cmd_SalvarItem",
            [](BoxLeavingDesk&, int, const QStringList& told) {
                // This row prepares with orderOfOnes, where 2 is over the line's 1. Against the
                // 1000 of orderToInvoice the same 2 would fit and nothing would be told.
                EXPECT_EQ(timesTold(told, u"Quantidade acima da Quantidade disponível no pedido"_s), 1) << told.join(u" | "_s).toStdString();
            } },
        { "invoicing/ui/SalesOrderPickFrame.cpp cbo_Item_pedido_LostFocus: \"Item\" left empty drops the order", "Form_FATURAMENTO",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return newInvoiceItem(desk, window); }, "cbo_Item_pedido", typing(""),
            "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                const qint64 before = invoiceItems(desk);
                EXPECT_TRUE(told.contains(u"Produto Não Encontrado. Selecione um Item previamente Cadastrado."_s))
                    << told.join(u" | "_s).toStdString();
                EXPECT_EQ(invoiceItems(desk), before);
                // A check is not handed the window, so it asks the desk for it by name. A missing
                // window and a missing box both end as a null pointer, which the ASSERT catches
                // before the text is read.
                QWidget* window = desk.open(u"Form_FATURAMENTO"_s);
                auto* order = window ? window->findChild<platform::ComboBox*>(u"cbo_Pedido"_s) : nullptr;
                ASSERT_NE(order, nullptr);
                // The preparation had picked an order, so an empty box shows that leaving "Item"
                // empty cleared the order as well.
                EXPECT_EQ(order->currentText(), QString()) << "the order stayed without its line";
            } },
    };
}

} // namespace testing_support
