// The leaving table's rows of the purchasing windows: the purchase order's lines, the supplier
// quotation of a requisition and the goods-in invoice's lines.
#include "BoxLeavingTable.h"

#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;
using platform::Decimal;
using platform::DialogAnswer;

namespace {

// False both for a name the window has no child of and for a part that is there but off screen; Qt
// also counts a part as not visible while one of its parents is hidden.
bool shown(QWidget* window, const QString& name)
{
    auto* part = window->findChild<QWidget*>(name);
    return part && part->isVisible();
}

// Written day first with slashes, as the delivery boxes are typed.
QString today(BoxLeavingDesk& desk)
{
    return desk.today().toString(u"dd/MM/yyyy"_s);
}

// A new line of the stored purchase order, picked in the list.
bool newPurchaseOrderLine(BoxLeavingDesk& desk, QWidget* window)
{
    // The steps are chained with &&, so the first that fails ends the entry with false and the
    // walk reports that the entry could not be made. The unit price is left out, being the box the
    // row watches; the quantity of 20 is what its expected value rests on.
    return desk.clickRowWith(window, u"lstv_Pedidos_Compra"_s, 1, QString::number(tableDocuments().purchaseOrder))
        && desk.press(window, u"cmd_NOVO_PedCompra_item"_s) && desk.pick(window, u"cbo_Item"_s, kProduct)
        && desk.typeInto(window, u"txt_Prazo_Entrega"_s, today(desk)) && desk.typeInto(window, u"txt_Qtde"_s, u"20"_s);
}

// A new line of the stored goods-in invoice: the invoice opened from the list (or still open
// from the last row), its manual line, the product picked, quantity and price typed. The
// "Depósito não Selecionado" notice and the cost question come with the save (No).
bool newReceiptLine(BoxLeavingDesk& desk, QWidget* window)
{
    // The answer is queued before the save that asks for it. The walk checks after each row that
    // no answer is left pending, so an answer that no question takes fails the row.
    desk.dialogs().answerMessage(DialogAnswer::No);
    // With the item frame still up from the last row, the invoice is already open and both opening
    // steps are skipped.
    if (!shown(window, u"frame_AdicionarItens"_s)) {
        if (shown(window, u"lstv_NFeRecebimento"_s) && !desk.doubleClickRowWith(window, u"lstv_NFeRecebimento"_s, 3, u"7701"_s))
            return false;
        if (!desk.press(window, u"cmd_AdicionarItemManual"_s))
            return false;
    }
    // The unit price is not typed here: one row has it as its watched box, the NCM row types it
    // itself.
    return desk.pick(window, u"cbo_Produtos"_s, kProduct) && desk.typeInto(window, u"txt_Quantidade"_s, u"20"_s);
}

// The highest id is the line saved last. Empty while the invoice has no line.
std::optional<platform::Row> lastReceiptLine(BoxLeavingDesk& desk)
{
    return desk.db().selectOne(u"SELECT * FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA = ? "
                               "ORDER BY ID_NOTA_FISCAL_ENTRADA_ITEM DESC LIMIT 1"_s,
        { tableDocuments().receipt });
}

} // namespace

// The lambdas capture nothing and read the stored ids when the walk calls them, so the documents
// must be stored before the first row runs. Both goods-in rows use the same window and invoice,
// and the second may find the first one's entry still open.
std::vector<LeavingRow> purchasingRows()
{
    return {
        { "purchasing/ui/PurchaseOrderLineFrame.cpp CALCULA_VALOR_SUBTOTAL: the purchase order line's value", "Form_PedidoCompras",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return newPurchaseOrderLine(desk, window); }, "txt_valor_unitario",
            typing("5"), "cmd_salvar_Itens",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                const auto line = desk.db().selectOne(u"SELECT SubTotal FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? "
                                                      "ORDER BY ID_PEDIDO_COMPRA_ITEM DESC LIMIT 1"_s,
                    { tableDocuments().purchaseOrder });
                ASSERT_TRUE(line) << told.join(u" | "_s).toStdString();
                // 20 pieces typed by the entry at the 5 typed into the box: 20 × 5 = 100.
                EXPECT_EQ(line->decimal(u"SubTotal"_s), Decimal::fromInt(100)) << "the value of the line before";
            } },
        { "purchasing/ui/QuotationEntryFrame.cpp CALCULA_VALOR_SUBTOTAL: the supplier quotation's price and value", "Form_Cotacao",
            [](BoxLeavingDesk& desk, QWidget* window, int) {
                // No quantity is typed here, unlike in the other rows.
                return desk.doubleClickRowWith(window, u"lstv_Cotacao"_s, 1, QString::number(tableDocuments().requisition))
                    && desk.choosePartner(window, u"cmd_Busca_entidade"_s, kSupplier)
                    && desk.typeInto(window, u"txt_Prazo_Entrega"_s, today(desk));
            },
            "txt_vl_Unitario_Original", typing("5"), "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                const auto offer = desk.db().selectOne(u"SELECT Valor_Unitario, SubTotal FROM COMPRAS_COTACAO WHERE ID_REQUISICAO = ? "
                                                       "ORDER BY ID_COTACAO DESC LIMIT 1"_s,
                    { tableDocuments().requisition });
                ASSERT_TRUE(offer) << told.join(u" | "_s).toStdString();
                EXPECT_EQ(offer->decimal(u"Valor_Unitario"_s), Decimal::fromInt(5));
                // A value of 15 at a price of 5 means a quantity of 3, which the window must
                // already hold.
                EXPECT_EQ(offer->decimal(u"SubTotal"_s), Decimal::fromInt(15));
            } },
        { "purchasing/ui/ReceiptLineFrame.cpp CALCULA_VALOR_SUBTOTAL_ITEM: the goods-in line's value", "Form_RecebimentoMaterial",
            [](BoxLeavingDesk& desk, QWidget* window, int) { return newReceiptLine(desk, window); }, "txt_ValorUnitario", typing("5"),
            "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int, const QStringList& told) {
                const auto line = lastReceiptLine(desk);
                ASSERT_TRUE(line) << told.join(u" | "_s).toStdString();
                EXPECT_EQ(line->decimal(u"VALOR_SUBTOTAL"_s), Decimal::fromInt(100));
            } },
        { "purchasing/ui/ReceiptLineFrame.cpp cbo_NCM_LostFocus: the goods-in line's NCM of the typed code", "Form_RecebimentoMaterial",
            [](BoxLeavingDesk& desk, QWidget* window, int) {
                // The price goes in before the NCM, so that cbo_NCM is the last box touched before
                // the save.
                return newReceiptLine(desk, window) && desk.typeInto(window, u"txt_ValorUnitario"_s, u"5"_s);
            },
            "cbo_NCM", [](BoxLeavingDesk& desk, int n) { return ncmCode(desk, 600 + n); }, "cmd_SalvarItem",
            [](BoxLeavingDesk& desk, int n, const QStringList& told) {
                EXPECT_EQ(timesTold(told, u"NCM Não encontrado. Verifique."_s), 0);
                const auto line = lastReceiptLine(desk);
                ASSERT_TRUE(line) << told.join(u" | "_s).toStdString();
                // n grows with each entry, so each one types another code: n = 7 takes the code at
                // place 607. The expected id is looked up from that same code, so keeping the
                // product's own NCM shows as a mismatch.
                EXPECT_EQ(line->int64(u"ID_NCM"_s), ncmId(desk, ncmCode(desk, 600 + n))) << "the product's NCM silently kept";
            } },
    };
}

} // namespace testing_support
