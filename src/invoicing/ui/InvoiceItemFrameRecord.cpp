// The item frame's saves, deletes and loads: the frame's texts as one item record.

#include "invoicing/ui/InvoiceItemFrame.h"

#include "platform/widgets/AwaitedOutcome.h"

#include "common/LookupKinds.h"
#include "invoicing/InvoiceItemStDatabaseLookups.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/ui/InvoiceFormControls.h"
#include "invoicing/ui/InvoiceItemRecordBindings.h"

#include "common/AuditStamp.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/ui/LookupCombo.h"
#include "platform/widgets/PanelRoom.h"
#include "platform/widgets/DialogService.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QTreeWidget>

namespace invoicing {

using namespace Qt::StringLiterals;

InvoiceItemRecord InvoiceItemFrame::record() const
{
    InvoiceItemRecord item;
    for (const auto& binding : itemRecordBindings())
        item.*binding.member = text(QString::fromLatin1(binding.objectName));
    item.ID_NF_Saida_Item = Editando_Item ? ID_NF_Saida_Item : 0;
    item.ID_NF_Saida = ID_NF_Saida;
    item.ID_Item_Sel = ID_Item_Sel;
    item.ID_Deposito_Sel = ID_Deposito_Sel;
    item.ID_Pedido_Venda_Sel = ID_Pedido_Venda_Sel;
    item.ID_Pedido_Venda_Item_Sel = ID_Pedido_Venda_Item_Sel;
    // The codes are stored as the rows their texts name on screen when the item is saved.
    item.ID_NCM_Sel = common::RETORNA_ID_NCM(m_db, text(u"cbo_NCM"_s), common::kNcmCodigo);
    item.ID_CFOP_Sel = common::RETORNA_ID_CFOP(m_db, text(u"cbo_CFOP_Item"_s));
    item.ID_Unidade_Sel = common::RETORNA_ID_UNIDADE(m_db, text(u"cbo_Unidade_item"_s));
    item.ID_Origem_Sel = common::RETORNA_ID_ORIGEM(m_db, text(u"cbo_OrigemMP"_s));
    item.ID_CRT_Sel = common::RETORNA_ID_CRT(m_db, text(u"cbo_CRT"_s));
    item.ID_CST_ICMS_Sel = common::RETORNA_ID_CST_ICMS(m_db, text(u"cbo_CST_ICMS"_s));
    item.ID_CST_IPI_Sel = common::RETORNA_ID_CST_IPI(m_db, text(u"cbo_CST_IPI"_s));
    item.ID_CST_PIS_Sel = common::RETORNA_ID_CST_PIS(m_db, text(u"cbo_CST_PIS"_s));
    item.ID_CST_COFINS_Sel = common::RETORNA_ID_CST_COFINS(m_db, text(u"cbo_CST_COFINS"_s));
    item.ID_CELI_Sel = common::RETORNA_ID_CELI(m_db, text(u"cbo_CELI"_s));
    item.ID_CEST_Sel = common::RETORNA_ID_CEST(m_db, text(u"cbo_CEST"_s));
    item.ID_Motivo_Deson_Sel = common::RETORNA_ID_MOTIVO_DESON_ICMS(m_db, text(u"cbo_motivo_deson"_s));
    item.ID_Vendedor_Sel = text(u"cbo_Vendedor_Comissao"_s).isEmpty() ? 0 : common::RETORNA_ID_ENTIDADE(m_db, text(u"cbo_Vendedor_Comissao"_s), common::kRazaoSocial);
    item.chk_NFe_Destinada_Industrializacao = findChild<QCheckBox*>(u"chk_NFe_Destinada_Industrializacao"_s)->isChecked();
    item.chk_compoe_total_NFe = findChild<QCheckBox*>(u"chk_compoe_total_NFe"_s)->isChecked();
    item.chk_I05d_Escala_Relevante = findChild<QCheckBox*>(u"chk_I05d_Escala_Relevante"_s)->isChecked();
    return item;
}

void InvoiceItemFrame::showRecord(const InvoiceItemRecord& item)
{
    m_writing = true;
    for (const auto& binding : itemRecordBindings())
        setControlText(control(QString::fromLatin1(binding.objectName)), item.*binding.member);
    findChild<QCheckBox*>(u"chk_NFe_Destinada_Industrializacao"_s)->setChecked(item.chk_NFe_Destinada_Industrializacao);
    findChild<QCheckBox*>(u"chk_compoe_total_NFe"_s)->setChecked(item.chk_compoe_total_NFe);
    findChild<QCheckBox*>(u"chk_I05d_Escala_Relevante"_s)->setChecked(item.chk_I05d_Escala_Relevante);
    ID_NF_Saida_Item = item.ID_NF_Saida_Item;
    ID_Item_Sel = item.ID_Item_Sel;
    ID_Deposito_Sel = item.ID_Deposito_Sel;
    ID_Pedido_Venda_Sel = item.ID_Pedido_Venda_Sel;
    ID_Pedido_Venda_Item_Sel = item.ID_Pedido_Venda_Item_Sel;
    m_writing = false;
}

bool InvoiceItemFrame::loadItem(qint64 idItem)
{
    const auto loaded = loadInvoiceItem(m_db, common::lookupCompany(), idItem, text(u"cbo_finalidade_emissao"_s));
    if (!loaded)
        return false;
    showRecord(loaded->record);
    m_loaded = loaded->loaded;
    m_loadedImports = loaded->imports;
    showStoredCodes(loaded->record);
    // Loading recomputes nothing: the gross and working bases follow the base step's rule,
    // so leaving a box of the stored item with no change typed changes no box.
    m_variables = taxBoxes();
    m_variables.Base_Calculo_Bruta = loaded->baseCalculoBruta;
    m_variables.Base_Calculo_Item = loaded->baseCalculoItem;
    m_writing = true;
    setControlText(control(u"cbo_Pedido"_s), loaded->cbo_Pedido);
    m_writing = false;
    markItemWorkedOut();
    // The stored figures the rules do not give from the item's other boxes were typed, and stay
    // so through a change they are not worked out from.
    for (const QString& typed : InvoiceItemTaxRules(*m_lookups).typedFiguresOf(m_variables))
        m_typed.insert(typed);
    return true;
}

void InvoiceItemFrame::LstV_NFItens_DblClick()
{
    const qint64 idItem = selectedItem();
    if (idItem == 0)
        return;
    LIMPA_TEXT_NOTA_FISCAL_SAIDA_ITEM();
    if (!loadItem(idItem))
        return;
    Editando_Item = true;
    control(u"cbo_DepositoEstoque"_s)->setEnabled(false);
    m_frame->show();
    // Left open on another item, it opens at its top all the same.
    platform::openAtItsTop(m_frame);
    emit frameOpened(true);
    emit editingChanged(true);
}

void InvoiceItemFrame::saveChecked()
{
    const auto result = saveInvoiceItem(m_db, common::lookupCompany(), record(), common::AuditStamp::fromSession(),
                                        Editando_Item ? m_loaded : common::LoadedRecord(),
                                        Editando_Item ? m_loadedImports : LoadedImportRows());
    if (!result.ok) {
        // Nothing was written: the frame keeps what the user typed, unless the invoice or the
        // item changed on another workstation, which the window then shows.
        platform::tellError(result.message);
        if (result.stale)
            platform::showWhatIsStored(this, [this] { reloadAfterStaleRefusal(); });
        return;
    }
    ID_NF_Saida_Item = result.idNotaFiscalSaidaItem;
    Editando_Item = false;
    LIMPA_TEXT_NOTA_FISCAL_SAIDA_ITEM();
    loadItem(ID_NF_Saida_Item);
    CARREGA_LISTVIEW_ITENS_NOTA();
    m_frame->hide();
    emit frameOpened(false);
    emit editingChanged(false);
    // The entry is closed and stored: the header follows what the save stored.
    emit headerReloadRequested(ID_NF_Saida);
}

void InvoiceItemFrame::cmd_excluir_item_Click()
{
    const qint64 idItem = selectedItem() > 0 ? selectedItem() : ID_NF_Saida_Item;
    if (idItem == 0)
        return;
    const auto answer = platform::dialogs().message({ .text = u"Deseja realmente Excluir esse Item da NFe?"_s,
        .title = u"EXCLUINDO"_s,
        .icon = platform::MessageIcon::Question,
        .buttons = platform::MessageButtons::YesNo,
        .defaultButton = 2 });
    if (answer != platform::DialogAnswer::Yes)
        return;
    // What the window shows of the item: the open entry, or else its row of the list.
    const auto listed = m_listed.find(idItem);
    const common::LoadedRecord shown = (Editando_Item && idItem == ID_NF_Saida_Item) || listed == m_listed.end() ? m_loaded : listed->second;
    const auto result = deleteInvoiceItem(m_db, common::lookupCompany(), idItem, common::AuditStamp::fromSession(), shown);
    if (!result.ok) {
        platform::tellError(result.message);
        if (result.stale)
            platform::showWhatIsStored(this, [this] { reloadAfterStaleRefusal(); });
        return;
    }
    emit headerReloadRequested(ID_NF_Saida);
    CARREGA_LISTVIEW_ITENS_NOTA();
}

// The stored invoice and items as another workstation left them; the entry is closed.
void InvoiceItemFrame::reloadAfterStaleRefusal()
{
    Editando_Item = false;
    LIMPA_TEXT_NOTA_FISCAL_SAIDA_ITEM();
    if (isOpen()) {
        m_frame->hide();
        emit frameOpened(false);
        emit editingChanged(false);
    }
    CARREGA_LISTVIEW_ITENS_NOTA();
    emit headerReloadRequested(ID_NF_Saida);
}

void InvoiceItemFrame::CARREGA_LISTVIEW_ITENS_NOTA()
{
    m_list->clear();
    m_listed.clear();
    if (ID_NF_Saida <= 0)
        return;
    for (const auto& line : listInvoiceItems(m_db, ID_NF_Saida)) {
        m_listed[line.idNotaFiscalSaidaItem] = line.loaded;
        auto* row = new QTreeWidgetItem(m_list, line.texts);
        row->setData(0, Qt::UserRole, line.idNotaFiscalSaidaItem);
        for (int column = 8; column < 14; ++column)
            row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        for (int column : { 5, 6, 7, 14, 15 })
            row->setTextAlignment(column, Qt::AlignCenter);
    }
}

qint64 InvoiceItemFrame::selectedItem() const
{
    const auto* row = m_list->currentItem();
    return row ? row->data(0, Qt::UserRole).toLongLong() : 0;
}

} // namespace invoicing
