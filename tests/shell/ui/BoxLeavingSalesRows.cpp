// The leaving table's rows of the sales windows: the sales order's and the quotation's lines,
// the quotation line's structure and the voucher's lines.
#include "BoxLeavingTable.h"

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// A part that does not exist counts as hidden. Hence !hidden(list) means the list is really on
// screen, and hidden(frame) also holds when the frame is missing, in which case the button that
// opens it is pressed.
bool hidden(QWidget* window, const QString& name)
{
    auto* part = window->findChild<QWidget*>(name);
    return !part || !part->isVisible();
}

// A new line of the stored sales order: the order opened from the list (or still open from the
// last row), its line entry, the product picked and the quantity typed.
bool newOrderLine(BoxLeavingDesk& desk, QWidget* window)
{
    // The list on screen means no order is open yet, so the stored one is opened by its id in
    // column 1. With the list hidden, the order of the last row is still open and is used again.
    if (!hidden(window, u"ListV_Pedido"_s)
        && !desk.doubleClickRowWith(window, u"ListV_Pedido"_s, 1, QString::number(tableDocuments().order)))
        return false;
    // Pressed just while the line entry is hidden; an entry left open by the last row is typed
    // into as it stands.
    if (hidden(window, u"Frame_AdicionarItens"_s) && !desk.press(window, u"cmd_AdicionarItens"_s))
        return false;
    // The price is left to the rows: one types it as its watched box, the NCM row types it before
    // the code. The quantity of 20 is the base of the 100 expected later.
    return desk.pick(window, u"cbo_Produtos"_s, kProduct) && desk.typeInto(window, u"txt_Quantidade"_s, u"20"_s);
}

// Lines marked EXCLUIDO are passed over, and the highest id among the rest is the line saved last.
// It reads the two columns that the two sales order rows check.
std::optional<platform::Row> lastOrderLine(BoxLeavingDesk& desk)
{
    return desk.db().selectOne(u"SELECT Valor_SubTotal, ID_NCM FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ? AND EXCLUIDO = ? "
                               "ORDER BY ID_PEDIDO_VENDA_ITEM DESC LIMIT 1"_s,
        { tableDocuments().order, false });
}

// A new line of the stored quotation (the line the last row saved closed first).
bool newQuotationLine(BoxLeavingDesk& desk, QWidget* window)
{
    // Here the id is looked for in column 0, where the order and voucher lists have theirs in
    // column 1.
    if (!hidden(window, u"lstv_Orcamentos"_s)
        && !desk.doubleClickRowWith(window, u"lstv_Orcamentos"_s, 0, QString::number(tableDocuments().quotation)))
        return false;
    // The structure row ends with the tab "Estrutura do Item" in front, so the tab "Item" is
    // brought forward before the line is closed. When no line is open, neither step is taken.
    if (!hidden(window, u"Frame_ItemCotacao"_s)
        && !(desk.showTab(window, u"SSTab_Itens"_s, u"Item"_s) && desk.press(window, u"cmd_FecharItem"_s)))
        return false;
    // Pressed without a check, since a line left open has been closed just above.
    return desk.press(window, u"cmd_AdicionarItem"_s) && desk.pick(window, u"cbo_Produtos"_s, kProduct)
        && desk.typeInto(window, u"txt_Quantidade"_s, u"20"_s);
}

// The newest line not marked EXCLUIDO, shared by the price row and the NCM row.
std::optional<platform::Row> lastQuotationLine(BoxLeavingDesk& desk)
{
    return desk.db().selectOne(u"SELECT ID_ORCAMENTO_ITEM, Valor_Unitario, Valor_SubTotal, ID_NCM FROM ORCAMENTO_ITENS "
                               "WHERE ID_ORCAMENTO = ? AND EXCLUIDO = ? ORDER BY ID_ORCAMENTO_ITEM DESC LIMIT 1"_s,
        { tableDocuments().quotation, false });
}

// A new line of the stored voucher, opened from the list (or still open from the last row).
bool newVoucherLine(BoxLeavingDesk& desk, QWidget* window)
{
    // The check is on the voucher's own frame, not on the list: while it is hidden, the voucher is
    // opened by its number in column 1, not by its database id.
    if (hidden(window, u"frame_AdicionarVales"_s)
        && !desk.doubleClickRowWith(window, u"lstV_Vales"_s, 1, QString::number(kVoucherNumber)))
        return false;
    if (hidden(window, u"Frame_AdicionaItem"_s) && !desk.press(window, u"cmd_AdicionarItens"_s))
        return false;
    return desk.pick(window, u"cbo_Produto"_s, kProduct) && desk.typeInto(window, u"txt_Quantidade"_s, u"20"_s);
}

// A new price of the product: picked in the list (or still open from the last row), its entry
// opened, its cost typed.
bool newPrice(BoxLeavingDesk& desk, QWidget* window)
{
    // The list on screen means no product is open yet; it is then opened by its id in column 0.
    if (!hidden(window, u"lstv_Item"_s)
        && !desk.doubleClickRowWith(window, u"lstv_Item"_s, 0, QString::number(tableDocuments().product)))
        return false;
    // The button is pressed just when the price entry is not already up. The cost of 10 is the
    // base on which the markup row's expected price is worked out.
    return (!hidden(window, u"frame_AdicionandoLista"_s) || desk.press(window, u"cmd_Novo_Preco_Item"_s))
        && desk.typeInto(window, u"txt_CustoUnitario"_s, u"10"_s);
}

} // namespace

// The order of the rows matters: the structure row opens no quotation and adds its component to
// the line that the quotation NCM row before it saved and left open. Moved elsewhere, it would
// find no such line. The rows also add to the same documents walk after walk, so their checks read
// the newest line and compare totals with sums.
std::vector<LeavingRow> salesRows()
{
    return {
        { "sales/ui/PedidoVendaItemFrame.cpp CALCULA_SUBTOTAL_ITEM: the line value and the order's total", "Form_PedidoVendas",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return newOrderLine(desk, window); }, "txt_ValorUnitario", typing("5"),
            "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                const auto line = lastOrderLine(desk);
                ASSERT_TRUE(line) << told.join(u" | "_s).toStdString();
                // 20 pieces at 5: 20 × 5 = 100.
                EXPECT_EQ(line->decimal(u"Valor_SubTotal"_s), Decimal::fromInt(100)) << "the value of the line before";
                // The order gathers a line with each entry, so its total has no fixed value to
                // expect; it is compared with the sum of its lines.
                const auto order = desk.db().selectOne(u"SELECT Valor_Total_Pedido FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA = ?"_s,
                    { tableDocuments().order });
                // The sum leaves out lines marked EXCLUIDO, as lastOrderLine does.
                const auto lines = desk.db().selectOne(u"SELECT SUM(Valor_SubTotal) AS Soma FROM PEDIDO_VENDA_ITENS "
                                                       "WHERE ID_PEDIDO_VENDA = ? AND EXCLUIDO = ?"_s,
                    { tableDocuments().order, false });
                // An order that is missing stops the check here, before either result is read
                // through its pointer.
                ASSERT_TRUE(order && lines);
                EXPECT_EQ(order->decimal(u"Valor_Total_Pedido"_s), lines->decimal(u"Soma"_s));
            } },
        { "sales/ui/OrderWidgets.h lookUpNcmOnLeave: the sales-order line's NCM of the typed code", "Form_PedidoVendas",
            [](BoxLeavingDesk& desk, QWidget* window, int) {
                // The price is typed first, so that the NCM box is the last one before the save.
                return newOrderLine(desk, window) && desk.typeInto(window, u"txt_ValorUnitario"_s, u"5"_s);
            },
            "cbo_NCM", [](BoxLeavingDesk& desk, int n) { return ncmCode(desk, 400 + n); }, "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                EXPECT_EQ(timesTold(told, u"Código do NCM não encontrado no cadastro. Verifique."_s), 0);
                const auto line = lastOrderLine(desk);
                ASSERT_TRUE(line) << told.join(u" | "_s).toStdString();
                // The place in the NCM table moves with n: n = 7 types the code at place 407. The
                // quotation row starts from 500 instead.
                EXPECT_EQ(line->int64(u"ID_NCM"_s), ncmId(desk, ncmCode(desk, 400 + n))) << "the product's NCM kept";
            } },
        { "sales/ui/QuotationLineEditor.cpp CALCULA_VALOR_SUBTOTAL_ITEM: the quotation line's price and value", "Form_Orcamento",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return newQuotationLine(desk, window); }, "txt_vl_Unitario_Original",
            typing("5"), "cmd_SalvarItemCotacao",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                // The success notice must be the last message. With nothing told, value(-1) gives
                // an empty string, so the check fails without reading outside the list.
                EXPECT_EQ(told.value(told.size() - 1), u"Salvo com Sucesso"_s);
                const auto line = lastQuotationLine(desk);
                ASSERT_TRUE(line) << told.join(u" | "_s).toStdString();
                EXPECT_EQ(line->decimal(u"Valor_Unitario"_s), Decimal::fromInt(5));
                // The price of 5 is stored as typed, and 20 × 5 gives 100.
                EXPECT_EQ(line->decimal(u"Valor_SubTotal"_s), Decimal::fromInt(100));
            } },
        { "sales/ui/OrderWidgets.h lookUpNcmOnLeave: the quotation line's NCM of the typed code", "Form_Orcamento",
            [](BoxLeavingDesk& desk, QWidget* window, int) {
                return newQuotationLine(desk, window) && desk.typeInto(window, u"txt_vl_Unitario_Original"_s, u"5"_s);
            },
            "cbo_NCM", [](BoxLeavingDesk& desk, int n) { return ncmCode(desk, 500 + n); }, "cmd_SalvarItemCotacao",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                const auto line = lastQuotationLine(desk);
                ASSERT_TRUE(line) << told.join(u" | "_s).toStdString();
                EXPECT_EQ(line->int64(u"ID_NCM"_s), ncmId(desk, ncmCode(desk, 500 + n))) << "the product's NCM kept";
            } },
        { "sales/ui/QuotationStructurePanel.cpp CALCULA_VALOR_SUBTOTAL_ITEM_ESTRUTURA: a component's value", "Form_Orcamento",
            [](BoxLeavingDesk& desk, QWidget* window, int) {
                // The line the last row saved stays open: its structure takes the component.
                return desk.showTab(window, u"SSTab_Itens"_s, u"Estrutura do Item"_s) && desk.press(window, u"cmd_AddEstruturaOrcamento"_s)
                    && desk.pick(window, u"cbo_Descr_Item_Estrutura"_s, kProduct) && desk.typeInto(window, u"txt_Qtde_Estrutura"_s, u"4"_s);
            },
            "txt_vl_Unitario_Estrutura", typing("2,5"), "cmd_Salvar_Item_Estrutura",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                // The component is sought in the whole table, without the quotation's id: the
                // highest id is the component saved last.
                const auto component = desk.db().selectOne(u"SELECT Valor_SubTotal FROM ORCAMENTO_ITENS_ESTRUTURA "
                                                           "ORDER BY ID_ORCAMENTO_ITEM_ESTRUTURA DESC LIMIT 1"_s);
                ASSERT_TRUE(component) << told.join(u" | "_s).toStdString();
                // Typed with a decimal comma: 4 × 2,5 = 10.
                EXPECT_EQ(component->decimal(u"Valor_SubTotal"_s), Decimal::fromInt(10));
            } },
        { "sales/ui/Form_Formacao_Preco.cpp CALCULAR_VALOR_PRODUTO: the price shown (its save stores nothing)", "Form_Formacao_Preco",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return newPrice(desk, window); }, "txt_PercenteMarkup", typing("20"),
            "cmd_SalvarListaProduto",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                // The check is handed no window, so it asks the desk for it by name and reads the
                // price from the screen.
                QWidget* window = desk.open(u"Form_Formacao_Preco"_s);
                auto* shown = window ? window->findChild<QLineEdit*>(u"txt_ValorComMarkUp"_s) : nullptr;
                ASSERT_NE(shown, nullptr);
                // The cost of 10 with a markup of 20 percent: 10 × 1,20 = 12,00. The text is
                // compared, so the comma and both decimals count.
                EXPECT_EQ(shown->text(), u"12,00"_s) << told.join(u" | "_s).toStdString();
            } },
        { "sales/ui/Form_VALES.cpp CALCULA_SUB_TOTAL_FRETE: the voucher line's value and the voucher's total", "Form_VALES",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return newVoucherLine(desk, window); }, "txt_ValorUnitario", typing("5"),
            "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                const auto line = desk.db().selectOne(u"SELECT Valor_SubTotal FROM VALES_ITENS WHERE ID_VALE = ? "
                                                      "ORDER BY ID_VALE_ITEM DESC LIMIT 1"_s,
                    { tableDocuments().voucher });
                ASSERT_TRUE(line) << told.join(u" | "_s).toStdString();
                // 20 pieces at 5, as in the sales order.
                EXPECT_EQ(line->decimal(u"Valor_SubTotal"_s), Decimal::fromInt(100)) << "the value of the line before";
                // Compared with the sum of the voucher's lines, since each walk adds one more to
                // the same voucher.
                const auto voucher = desk.db().selectOne(u"SELECT Valor_Total_Vale FROM VALES WHERE ID_VALE = ?"_s, { tableDocuments().voucher });
                const auto lines = desk.db().selectOne(u"SELECT SUM(Valor_SubTotal) AS Soma FROM VALES_ITENS WHERE ID_VALE = ? AND EXCLUIDO = ?"_s,
                    { tableDocuments().voucher, false });
                ASSERT_TRUE(voucher && lines);
                EXPECT_EQ(voucher->decimal(u"Valor_Total_Vale"_s), lines->decimal(u"Soma"_s));
            } },
    };
}

} // namespace testing_support
