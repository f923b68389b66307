/*
 * Holds the entry boxes for one line of a sales order and moves a line between those boxes and a
 * PedidoVendaItem. Beside the texts it keeps the ids of the item, unit, NCM, seller and tracker,
 * which picks, loads and emptied boxes change and which readItem copies out. Picking a product
 * fills its unit, NCM and counterpart text; changing quantity, price or an extra charge leaves the
 * line total to be worked out again. To edit a stored line, clear the frame first and then load
 * the row, since null columns leave their boxes untouched.
 */
#include "sales/ui/PedidoVendaItemFrame.h"

#include "common/LookupKinds.h"
#include "common/ui/SessionWindowSupport.h"
#include "platform/widgets/WorkedOut.h"
#include "sales/PedidoVendaItemBoxes.h"
#include "sales/ui/OrderWidgets.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/LookupRoutinesTrade.h"
#include "common/RegisterChecks.h"
#include "common/Session.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/LookupCombosTrade.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

using common::window_support::database;

} // namespace

// Builds the boxes before wiring them, because the wiring helpers take the combo pointers as they
// are at that moment. The ids go in by reference, so a pick or an emptied combo writes straight
// into this frame's members.
PedidoVendaItemFrame::PedidoVendaItemFrame(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"Frame_AdicionarItens"_s);
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    Q_UNUSED(grid);
    m_produtos = addCombo(u"cbo_Produtos"_s, u"Produto - Descrição"_s, 0, 0);
    m_produtosCodigo = addCombo(u"cbo_Produtos_Codigo"_s, u"Produto - Código"_s, 0, 1);
    m_unidade = addCombo(u"cbo_Unidade"_s, u"Unid."_s, 0, 2);
    m_ncm = addCombo(u"cbo_NCM"_s, u"NCM"_s, 0, 3);
    m_quantidade = addBox(u"txt_Quantidade"_s, u"Quantidade"_s, 1, 0);
    m_valorUnitario = addBox(u"txt_ValorUnitario"_s, u"Vl.Unitário"_s, 1, 1);
    m_frete = addBox(u"txt_vl_Frete"_s, u"Valor Frete"_s, 1, 2);
    m_seguro = addBox(u"txt_Vl_Seguro"_s, u"Valor Seguro"_s, 1, 3);
    m_outras = addBox(u"txt_Vl_Outras"_s, u"Outras Despesas"_s, 2, 0);
    m_valorTotal = addBox(u"txt_ValorTotal"_s, u"Valor Total"_s, 2, 1);
    m_ipi = addBox(u"txt_IPI"_s, u"% IPI"_s, 2, 2);
    m_icms = addBox(u"txt_ICMS"_s, u"% ICMS"_s, 2, 3);
    m_prazoEntrega = addBox(u"txt_PrazoEntrega"_s, u"Prazo Entrega"_s, 3, 0);
    m_prazoEntrega->setToolTip(u"Formato - (DD/MM/AAAA)"_s);
    m_pedidoCliente = addBox(u"txt_PedidoCliente"_s, u"Pedido do Cliente (Max 15 dig)   Nº Item Ped."_s, 3, 1);
    m_pedidoCliente->setMaxLength(15);
    // Has no caption of its own: the text above the customer order box beside it ends with "Nº
    // Item Ped." and names this one too.
    m_nItemPedidoCliente = addBox(u"txt_N_item_Ped_Cliente"_s, QString(), 3, 2);
    m_nItemPedidoCliente->setMaxLength(6);
    m_contrato = addBox(u"txt_Contrato"_s, u"Contrato"_s, 3, 3);
    m_contrato->setMaxLength(120);
    m_qtdEntregue = addBox(u"txt_qtd_entregue"_s, u"Qtd. Entregue"_s, 4, 0);
    m_qtdEntregue->setReadOnly(true); // invoicing owns it
    m_obs = addBox(u"txt_Obs"_s, u"Observações"_s, 4, 1);
    m_representante = addCombo(u"cbo_Representante"_s, u"Vendedor/Representante"_s, 4, 2);
    m_comissao = addBox(u"txt_comissao_item"_s, u"% Comissão"_s, 4, 3);
    m_tracker = addCombo(u"cbo_tracker_id"_s, u"Tracker"_s, 5, 0);
    m_save = makeOrderSaveButton(u"cmd_SalvarItem"_s, u"CONFIRMAR"_s);
    m_back = makeOrderButton(u"cmd_FecharAdicionarItem"_s, u"VOLTAR"_s);
    m_priceList = makeOrderButton(u"cmd_abrir_lista_precos"_s, u"LISTA DE PREÇOS"_s);
    // Below the tracker's row (grid rows 10 and 11), never over its combo.
    grid->addWidget(m_priceList, 12, 0);
    grid->addWidget(m_save, 12, 2);
    grid->addWidget(m_back, 12, 3);

    // The line value as leaving one of its boxes works it out, and the save when they changed since.
    m_subtotal = new platform::WorkedOut(this, platform::WorkedOut::StaleOn::AnyChange, [this] {
        CALCULA_SUBTOTAL_ITEM();
        return true;
    });
    // The total box is not watched, so a total typed by hand stands until one of these five
    // changes. The ICMS and IPI percentages are left out too; editing them does not make the total
    // stale.
    m_subtotal->watch({ m_quantidade, m_valorUnitario, m_frete, m_seguro, m_outras });
    wireItemChoice(
        m_produtos, m_produtosCodigo, [this](platform::ComboBox* combo, int kind) { productClicked(combo, kind); },
        [this] { LIMPA_DADOS_PRODUTO(); });
    takeUnitOnPick(m_unidade, m_idUnidade);
    // Goes stale on typing, unlike the subtotal, which any change makes stale; that is why the
    // loads below mark only the subtotal as worked out.
    lookUpNcmOnLeave(this, m_ncm, m_idNcm);
    takeSellerOnPick(m_representante, m_comissao, m_idVendedor);
    takeTrackerOnPick(m_tracker, m_idRastreio);
}

QLineEdit* PedidoVendaItemFrame::addBox(const QString& objectName, const QString& label, int row, int column)
{
    // The cast relies on the constructor having installed the QGridLayout first. Rows count
    // caption and field pairs: row 4 puts the caption in grid row 8 and the box in grid row 9.
    return addLabelled<QLineEdit>(static_cast<QGridLayout*>(layout()), objectName, label, row, column);
}

platform::ComboBox* PedidoVendaItemFrame::addCombo(const QString& objectName, const QString& label, int row, int column)
{
    return addLabelled<platform::ComboBox>(static_cast<QGridLayout*>(layout()), objectName, label, row, column);
}

void PedidoVendaItemFrame::loadCombos()
{
    // Leaves the six combos without a choice, so run it before a line is loaded, not after. The
    // last argument is the item purpose, applied to both product combos.
    fillItemEntryCombos(m_produtos, m_produtosCodigo, m_unidade, m_ncm, m_representante, m_tracker, 2);
}

void PedidoVendaItemFrame::focusProduct()
{
    m_produtos->setFocus();
}

// Empties the frame for a new line or ahead of loading a stored one, ids included, so nothing of
// the previous line can reach the next save.
void PedidoVendaItemFrame::LIMPA_TEXT_PEDIDO_ITEM()
{
    for (platform::ComboBox* combo : { m_produtos, m_produtosCodigo, m_unidade })
        combo->setEditText(QString());
    for (QLineEdit* box : { m_quantidade, m_valorUnitario, m_valorTotal, m_prazoEntrega, m_pedidoCliente, m_contrato, m_obs })
        box->clear();
    m_ncm->setEditText(QString());
    for (QLineEdit* box : { m_icms, m_ipi, m_frete, m_seguro, m_outras })
        box->clear();
    m_idNcm = 0;
    m_qtdEntregue->setText(u"0"_s);
    m_representante->setEditText(QString());
    m_comissao->clear();
    m_nItemPedidoCliente->clear();
    m_idRastreio = 0;
    m_tracker->setEditText(QString());
    // The change rules clear these too; a text that was already empty raises none.
    m_idItem = 0;
    m_idUnidade = 0;
    m_idVendedor = 0;
    // Comes last because the clears above count as changes to the watched boxes; marked any
    // earlier, the empty line would be stale again.
    m_subtotal->markWorkedOut();
}

// Runs when the description and the code are both empty. It drops what belongs to the product,
// along with quantity, price, taxes and charges, but keeps the seller, commission, tracker,
// delivery date and customer order texts.
void PedidoVendaItemFrame::LIMPA_DADOS_PRODUTO()
{
    m_idItem = 0;
    m_idNcm = 0;
    m_ncm->setEditText(QString());
    m_idUnidade = 0;
    m_unidade->setEditText(QString());
    m_produtosCodigo->setEditText(QString());
    for (QLineEdit* box : { m_quantidade, m_valorUnitario, m_icms, m_ipi, m_outras, m_frete, m_seguro })
        box->clear();
}

void PedidoVendaItemFrame::productClicked(platform::ComboBox* combo, int kind)
{
    // The kind says which text to search by: 3 for the description combo, 1 for the code combo.
    // The load that follows then fills the other combo to match.
    m_idItem = common::RETORNA_ID_ITEM(database(), combo->currentText(), kind);
    CARREGA_DADOS_PRODUTO();
}

std::optional<platform::Row> PedidoVendaItemFrame::productRow() const
{
    // Without an item there is nothing to look up, so no query is sent. An item flagged EXCLUIDO
    // does not match the select either.
    if (m_idItem == 0)
        return std::nullopt;
    return database().selectOne(u"SELECT ID_Unidade, ID_NCM, DESCRI_EXT_ITEM, COD_EXT_ITEM FROM ITEM WHERE ID_ITEM = ? AND EXCLUIDO = ?"_s,
        { m_idItem, false });
}

// Fills the unit, NCM and both product texts from the chosen item, and leaves the boxes alone when
// no row is found. Quantity and price are not touched.
void PedidoVendaItemFrame::CARREGA_DADOS_PRODUTO()
{
    const auto product = productRow();
    if (!product)
        return;
    // Both product combos stay silent while they are rewritten; otherwise an item with blank texts
    // would look like an emptied choice and LIMPA_DADOS_PRODUTO would zero the ids being set here.
    const QSignalBlocker blockDescription(m_produtos);
    const QSignalBlocker blockCode(m_produtosCodigo);
    m_idUnidade = product->int64(u"ID_Unidade"_s);
    m_idNcm = product->int64(u"ID_NCM"_s);
    // This combo is not blocked: if a filled box receives an empty text, its change rule sets
    // m_idUnidade back to 0.
    m_unidade->setEditText(common::RETORNA_UNIDADE(database(), m_idUnidade));
    m_ncm->setEditText(m_idNcm > 0 ? common::RETORNA_NCM(database(), m_idNcm, common::kNcmCodigo) : QString());
    m_produtos->setEditText(product->text(u"DESCRI_EXT_ITEM"_s));
    m_produtosCodigo->setEditText(product->text(u"COD_EXT_ITEM"_s));
}

// Refreshes the unit alone from the current item, keeping the NCM and product texts as they stand
// in the boxes.
void PedidoVendaItemFrame::CARREGA_UNIDADE_MEDIDA_PRODUTO()
{
    const auto product = productRow();
    if (!product)
        return;
    m_idUnidade = product->int64(u"ID_Unidade"_s);
    m_unidade->setEditText(common::RETORNA_UNIDADE(database(), m_idUnidade));
}

PedidoVendaItemBoxes PedidoVendaItemFrame::boxes() const
{
    // The values are matched by position and are all plain texts, so a swapped pair would still
    // compile. Keep this order in step with the fields of PedidoVendaItemBoxes.
    return { m_quantidade->text(), m_valorUnitario->text(), m_valorTotal->text(), m_icms->text(), m_ipi->text(), m_frete->text(),
        m_seguro->text(), m_outras->text(), m_comissao->text(), m_prazoEntrega->text() };
}

// Writes the total box in one of three ways: empty when no total comes back or the database read
// fails, "0,00" when it is zero or negative, and otherwise masked to two decimals. A result of -3
// therefore shows as 0,00.
void PedidoVendaItemFrame::CALCULA_SUBTOTAL_ITEM()
{
    std::optional<Decimal> total;
    try {
        total = boxes().CALCULA_SUBTOTAL_ITEM(&database());
    } catch (const platform::DatabaseError&) {
        // Errors are skipped here: the save reports what the database says.
    }
    if (!total)
        m_valorTotal->clear();
    else
        m_valorTotal->setText(*total > Decimal() ? platform::formatNumber(*total, u"###,##0.00") : u"0,00"_s);
}

// The delivery date is read apart from readItem, so a caller that needs both must call both and
// look at both answers.
QString PedidoVendaItemFrame::readDate(PedidoVendaItem& item) const
{
    return boxes().readDateInto(item);
}

// Copies the boxes and ids into the item and returns the reason for refusal, empty when there is
// none. The item is filled even when refused, so check the answer before storing it. Pending work
// on the NCM and the total must be done beforehand, as this reads them as they stand.
QString PedidoVendaItemFrame::readItem(PedidoVendaItem& item) const
{
    QString refusal = boxes().readNumbersInto(item, &database());
    platform::TypedBoxes texts(database(), u"PEDIDO_VENDA_ITENS"_s);
    item.pedidoCliente = texts.text(u"Pedido_Cliente"_s, u"Pedido do Cliente"_s, m_pedidoCliente->text());
    item.nItemPedidoCliente = texts.text(u"N_Item_Pedido_Cliente"_s, u"Nº Item Ped."_s, m_nItemPedidoCliente->text());
    item.contrato = texts.text(u"Contrato"_s, u"Contrato"_s, m_contrato->text());
    item.obs = texts.text(u"OBS"_s, u"Observações"_s, m_obs->text());
    // A refusal from the numbers wins; one from the texts is reported only when the numbers raised
    // none.
    if (refusal.isEmpty())
        refusal = texts.refusal();
    item.idItem = m_idItem;
    item.idUnidade = m_idUnidade;
    item.idNcm = m_idNcm;
    item.idVendedor = m_idVendedor;
    item.idRastreio = m_idRastreio;
    return refusal;
}

// Expects a frame just cleared by LIMPA_TEXT_PEDIDO_ITEM: a null column, or a tracker id that is
// not above 0, leaves whatever was there before.
void PedidoVendaItemFrame::CARREGA_PEDIDO_VENDA_ITEM_EDITANDO(const platform::Row& row)
{
    m_idItem = row.int64(u"ID_ITEM"_s);
    m_idUnidade = row.int64(u"ID_Unidade"_s);
    {
        // Silenced so that an item whose two texts come back empty does not trigger the clearing
        // of the product data, which would lose the stored m_idItem.
        const QSignalBlocker blockDescription(m_produtos);
        const QSignalBlocker blockCode(m_produtosCodigo);
        m_produtos->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), m_idItem, common::kDescricaoExterna));
        m_produtosCodigo->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), m_idItem, common::kCodigoExterno));
    }
    m_unidade->setEditText(common::RETORNA_UNIDADE(database(), m_idUnidade));
    // The quantity and the price the user edits show every place their columns keep, as stored;
    // the computed total keeps its mask.
    const auto stored = [this, &row](QLineEdit* box, const QString& column) {
        if (!row.isNull(column))
            box->setText(platform::boxText(database(), u"PEDIDO_VENDA_ITENS"_s, column, row.value(column)));
    };
    stored(m_quantidade, u"Quantidade"_s);
    stored(m_valorUnitario, u"Valor_Unitario"_s);
    if (!row.isNull(u"Valor_SubTotal"_s))
        m_valorTotal->setText(platform::formatNumber(row.decimal(u"Valor_SubTotal"_s), u"###,##0.00"));
    // For percentages, charges and the delivered quantity: plain number text, without the
    // thousands mask the total gets.
    const auto plain = [&row](QLineEdit* box, const QString& column) {
        if (!row.isNull(column))
            box->setText(platform::formatPlainNumber(row.decimal(column)));
    };
    const auto text = [&row](QLineEdit* box, const QString& column) {
        if (!row.isNull(column))
            box->setText(row.text(column));
    };
    if (!row.isNull(u"Prazo_Entrega"_s))
        m_prazoEntrega->setText(platform::formatDate(row.date(u"Prazo_Entrega"_s)));
    text(m_pedidoCliente, u"Pedido_Cliente"_s);
    text(m_contrato, u"Contrato"_s);
    text(m_obs, u"OBS"_s);
    plain(m_qtdEntregue, u"Quantidade_Entregue"_s);
    plain(m_icms, u"ALIQ_ICMS"_s);
    plain(m_ipi, u"ALIQ_IPI"_s);
    plain(m_frete, u"Valor_Frete"_s);
    plain(m_seguro, u"Valor_Seguro"_s);
    plain(m_outras, u"Valor_Outras"_s);
    m_idNcm = row.int64(u"ID_NCM"_s);
    m_ncm->setEditText(m_idNcm > 0 ? common::RETORNA_NCM(database(), m_idNcm, common::kNcmCodigo) : QString());
    m_idVendedor = row.int64(u"ID_ENTIDADE_VENDEDOR"_s);
    m_representante->setEditText(m_idVendedor > 0 ? common::RETORNA_NOME_ENTIDADE(database(), m_idVendedor, common::kRazaoSocial) : QString());
    // Loaded from the line itself after the seller's name, so the percentage agreed for this line
    // shows rather than the partner's own commission, which a pick would put here.
    plain(m_comissao, u"Percentual_Rep"_s);
    text(m_nItemPedidoCliente, u"N_Item_Pedido_Cliente"_s);
    if (row.int64(u"ID_RASTREIO"_s) > 0) {
        m_idRastreio = row.int64(u"ID_RASTREIO"_s);
        m_tracker->setEditText(common::RETORNA_DESCRICAO_RASTREIO(database(), m_idRastreio));
    }
    // The stored line value stands, as it was typed or worked out.
    m_subtotal->markWorkedOut();
}

} // namespace sales
