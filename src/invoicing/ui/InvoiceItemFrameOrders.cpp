// The sales-order side of the item frame: a picked order line filled into the entry, the
// customer's purchase order appended to the additional information, and the add-all run.
#include "invoicing/ui/InvoiceItemFrame.h"

#include "common/LookupKinds.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/ui/InvoiceFormControls.h"

#include "common/AuditStamp.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/ui/LookupCombo.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/AwaitedOutcome.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"

#include <QLabel>
#include <utility>

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

const QString kAddedWithoutWarehouse = u"Itens adicionados sem depósito: estoque e saldo do pedido não foram baixados."_s;

} // namespace

void InvoiceItemFrame::takeOrderLine(const OrderLineEntry& line, const QString& quantityText)
{
    // The line is filled in completely before the chain runs, since the chain reads quantity,
    // price and rates from the boxes. No box is named as changed, so no typed figure is kept.
    fillFromOrderLine(line, quantityText);
    // The same whole chain, in the same order, as a change of a value.
    runTaxSteps(InvoiceItemTaxRules::wholeChain());
    // Called directly, as the program's writes are no leaving of the box. The order comes before
    // its item, because the item is appended only once PedCli_Inserido is set, and both come after
    // the fill, which overwrites txt_InfAdProd.
    txt_PedidoCliente_LostFocus();
    txt_ItemPedidoCliente_LostFocus();
}

// CARREGA_DADOS_PEDIDO_VENDA: the product, then the line's values over the product's.
void InvoiceItemFrame::fillFromOrderLine(const OrderLineEntry& line, const QString& quantityText)
{
    ID_Pedido_Venda_Sel = line.idPedidoVenda;
    ID_Pedido_Venda_Item_Sel = line.idPedidoVendaItem;
    // Must be set before CARREGA_DADOS_PRODUTO, which loads the product chosen here. The line's
    // values are written after it so that they win over the product's.
    ID_Item_Sel = line.idItem;
    CARREGA_DADOS_PRODUTO();
    m_writing = true;
    const auto money = [](const platform::Decimal& value) { return platform::formatNumber(value, u"###,##0.00"); };
    const QString salesperson = line.idVendedor > 0 ? common::RETORNA_NOME_ENTIDADE(m_db, line.idVendedor, common::kRazaoSocial) : QString();
    // Each text replaces the product's, empty ones too: a line without NCM empties cbo_NCM,
    // whereas a missing unit leaves the product's below. The unit price pattern keeps two to nine
    // decimals, the amounts keep two.
    const std::pair<QString, QString> texts[] = {
        { u"cbo_NCM"_s, line.idNcm > 0 ? common::RETORNA_NCM(m_db, line.idNcm, common::kNcmCodigo) : QString() },
        { u"txt_Qtde"_s, quantityText },
        { u"txt_ValorUnitario"_s, platform::formatNumber(line.valorUnitario, u"###,##0.00#######") },
        { u"txt_ICMS"_s, platform::formatPlainNumber(line.aliqIcms) },
        { u"txt_IPI"_s, platform::formatPlainNumber(line.aliqIpi) },
        { u"txt_ValorFreteItem"_s, money(line.valorFrete) },
        { u"txt_ValorSeguroItem"_s, money(line.valorSeguro) },
        { u"txt_OutrosItem"_s, money(line.valorOutras) },
        { u"cbo_Vendedor_Comissao"_s, salesperson },
        { u"txt_comissao_item"_s, platform::formatPlainNumber(line.percentualRep) },
        { u"txt_PedidoCliente"_s, line.pedidoCliente },
        { u"txt_ItemPedidoCliente"_s, line.itemPedidoCliente },
        { u"txt_InfAdProd"_s, line.contrato },
    };
    for (const auto& [name, value] : texts)
        setControlText(control(name), value);
    // A line without unit keeps the product's.
    if (line.idUnidade > 0)
        setControlText(control(u"cbo_Unidade_item"_s), common::RETORNA_UNIDADE(m_db, line.idUnidade));
    m_writing = false;
}

void InvoiceItemFrame::setOrderSelection(qint64 idPedidoVenda, qint64 idPedidoVendaItem)
{
    // Only the keys are kept; no box is filled or emptied here.
    ID_Pedido_Venda_Sel = idPedidoVenda;
    ID_Pedido_Venda_Item_Sel = idPedidoVendaItem;
}

void InvoiceItemFrame::LIMPA_DADOS_PRODUTO()
{
    // No product shown, no product part to empty: what the clerk typed there stays.
    if (ID_Item_Sel == 0 && text(u"cbo_Produtos"_s).isEmpty() && text(u"cbo_Produtos_Codigo"_s).isEmpty())
        return;
    // Also run while the entry is being emptied (its order combos emptied with it): the program
    // is still writing when this is done.
    const bool writing = std::exchange(m_writing, true);
    // The order and line keys are not touched: they follow the order combos through
    // setOrderSelection.
    ID_Item_Sel = 0;
    for (const QString& name : { u"cbo_Produtos"_s, u"cbo_NCM"_s, u"cbo_Unidade_item"_s, u"cbo_Produtos_Codigo"_s, u"txt_Qtde"_s,
             u"txt_ValorUnitario"_s, u"txt_ICMS"_s, u"txt_IPI"_s, u"txt_OutrosItem"_s, u"txt_ValorFreteItem"_s,
             u"txt_ValorSeguroItem"_s })
        setControlText(control(name), QString());
    findChild<QLabel*>(u"lbl_ID_Item"_s)->setText(u"/ ID Item: "_s);
    // Puts back the value found on entry: true when called within a larger clearing, whose
    // remaining writes must still count as the program's own.
    m_writing = writing;
}

// boxLeft calls this before it compares the box with its worked-out text, so it also runs when
// nothing was changed. The order handlers therefore guard against repeats themselves. The quantity
// is reported for new items only.
void InvoiceItemFrame::leftBox(const QString& name)
{
    if (name == u"txt_PedidoCliente"_s)
        txt_PedidoCliente_LostFocus();
    else if (name == u"txt_ItemPedidoCliente"_s)
        txt_ItemPedidoCliente_LostFocus();
    else if (name == u"txt_Qtde"_s && !Editando_Item)
        emit quantityLeft(text(name));
}

// Adds to the end of what the box shows and does not look for the text already being there; the
// callers' flags keep it to one append each.
void InvoiceItemFrame::appendToInfAdProd(const QString& text)
{
    auto* box = control(u"txt_InfAdProd"_s);
    m_writing = true;
    setControlText(box, platform::shownText(box) + text);
    m_writing = false;
}

// Only for a new item, asked once per entry and once for an order number.
void InvoiceItemFrame::txt_PedidoCliente_LostFocus()
{
    const QString order = text(u"txt_PedidoCliente"_s);
    // After a No to order 4711, leaving the box again asks nothing, but changing it to 4712 asks
    // once more. After a Yes, PedCli_Inserido ends the questions whatever number is typed.
    if (Editando_Item || order.isEmpty() || PedCli_Inserido || m_pedCliAsked == order)
        return;
    // Remembered before the dialog opens, so another leaving of the box while it is up does not
    // ask the same question again.
    m_pedCliAsked = order;
    const auto answer = platform::dialogs().message({ .text = u"Deseja inserir o Pedido do Cliente nas Informações Adicionais?"_s,
        .title = u"Pedido Cliente"_s,
        .icon = platform::MessageIcon::Question,
        .buttons = platform::MessageButtons::YesNo,
        .defaultButton = 2 });
    if (answer != platform::DialogAnswer::Yes)
        return;
    PedCli_Inserido = true;
    appendToInfAdProd(u" - PedCli/Contrato: "_s + order);
}

void InvoiceItemFrame::txt_ItemPedidoCliente_LostFocus()
{
    const QString item = text(u"txt_ItemPedidoCliente"_s);
    // Without the order in the text, its item would stand alone, so it waits for PedCli_Inserido.
    // With order 4711 and item 3 the box ends in " - PedCli/Contrato: 4711 - Item: 3".
    if (!PedCli_Inserido || ItemPedCli_Inserido || item.isEmpty())
        return;
    ItemPedCli_Inserido = true;
    appendToInfAdProd(u" - Item: "_s + item);
}

// Uses the entry's own boxes as the worktable: each line is filled in, worked out and read back as
// a record, and the database is written only after the last one. Whatever the clerk had in an
// unsaved new entry is cleared on the way.
void InvoiceItemFrame::ADD_TODOS_ITENS_DO_PED_VENDA(qint64 idPedidoVenda)
{
    if (ID_NF_Saida <= 0 || idPedidoVenda <= 0)
        return;
    // The run clears the entry for each line and would drop the changes to the stored item.
    if (Editando_Item) {
        platform::tellError(u"Salve ou feche o item em edição antes de adicionar os itens do pedido."_s);
        return;
    }
    std::vector<InvoiceItemRecord> items;
    try {
        // Asked before the loop, so a refused order leaves the entry untouched.
        if (const QString refusal = orderForInvoiceRefusal(m_db, common::lookupCompany(), ID_NF_Saida, idPedidoVenda);
            !refusal.isEmpty()) {
            platform::tellError(refusal);
            return;
        }
        for (const auto& offered : offeredOrderLines(m_db, idPedidoVenda)) {
            // The line is read again by its identifier; one that is not found is skipped and the
            // others go on.
            const auto line = CARREGA_DADOS_PEDIDO_VENDA(m_db, offered.id);
            if (!line)
                continue;
            // Each line is entered as a new item of its own: no warehouse, no question asked.
            LIMPA_TEXT_NOTA_FISCAL_SAIDA_ITEM();
            // Comes after the clearing and before the chain, which needs the rates in place.
            loadCompanyPisCofins();
            fillFromOrderLine(*line, platform::formatNumber(line->quantidadeProposta, u"###,##0.0000"));
            runTaxSteps(InvoiceItemTaxRules::wholeChain());
            ADICIONANDO_CFOP_PADRAO_PELO_MODELO();
            // Reads the boxes as they stand, so it must follow the chain and the CFOP default. The
            // order line's number is then set on the record itself.
            InvoiceItemRecord item = record();
            item.cbo_Item_pedido = QString::number(line->numItem);
            items.push_back(std::move(item));
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os Itens do Pedido não foram carregados."_s, error.userText());
        // Nothing has been stored yet; the collected records are dropped and the half-filled line
        // is cleared from the entry.
        LIMPA_TEXT_NOTA_FISCAL_SAIDA_ITEM();
        return;
    }
    // The last line's values are still in the boxes; they are cleared before the save so that they
    // do not look like an item being entered.
    LIMPA_TEXT_NOTA_FISCAL_SAIDA_ITEM();
    if (isOpen())
        closeEntry();
    if (items.empty())
        return;
    const auto result = addOrderLineItems(m_db, common::lookupCompany(), ID_NF_Saida, items, common::AuditStamp::fromSession());
    if (!result.ok) {
        platform::tellError(result.message);
        // Only a stale refusal reloads, as the screen then no longer matches what is stored; after
        // another failure it stays as it is.
        if (result.stale)
            platform::showWhatIsStored(this, [this] { reloadAfterStaleRefusal(); });
        return;
    }
    emit headerReloadRequested(ID_NF_Saida);
    CARREGA_LISTVIEW_ITENS_NOTA();
    if (result.added > 0)
        platform::tell(kAddedWithoutWarehouse, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
}

} // namespace invoicing
