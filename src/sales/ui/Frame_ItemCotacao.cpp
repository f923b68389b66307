/*
 * Lists the item lines of one quotation and edits one line at a time in a tabbed frame, with a
 * panel for importing lines from a price list. setQuotation fills the list; adding or
 * double-clicking prepares the QuotationLineEditor and the structure panel, then openFrame shows
 * them. A save goes through QuotationLines and reads the line back, so the boxes, m_loaded and the
 * structure panel share the same stored state. m_idLinha and m_editando say which line is at hand
 * and whether it is already stored. The window around it follows through editingChanged,
 * lineOpened and linesChanged.
 */
#include "sales/ui/Frame_ItemCotacao.h"

#include "common/NumberCells.h"
#include "sales/QuotationLine.h"
#include "sales/QuotationLines.h"
#include "sales/QuotationPriceListImport.h"
#include "sales/QuotationRowLock.h"
#include "sales/QuotationStructures.h"
#include "sales/QuotationTotals.h"
#include "sales/ui/OrderWidgets.h"
#include "sales/ui/QuotationPriceListPanel.h"
#include "sales/ui/QuotationProductSearch.h"
#include "sales/ui/QuotationStructurePanel.h"
#include "sales/ui/SalesWindowSupport.h"

#include "common/AuditStamp.h"
#include "common/RegisterChecks.h"
#include "common/ui/AttemptStep.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelRoom.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/WorkedOut.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;
using namespace window_support;

namespace {

// Built anew for each use, so the connection and company are those in force at the moment of the
// call.
QuotationLines lines()
{
    return QuotationLines(database(), empresa());
}

} // namespace

Frame_ItemCotacao::Frame_ItemCotacao(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"Itens_Orcamento"_s);
    auto* layout = new QVBoxLayout(this);
    // The nine columns must match the order of the QStringList built in
    // CARREGA_LISTVIEW_ORCAMENTOS_ITEM. The description has to stay in column 1, where the delete
    // question reads it. Vl.Frete and Vl.Seguro have width 0 and receive empty texts.
    m_list = makeOrderList(u"lstv_Orcamento_Itens"_s,
        { { u"ID"_s, 0, {} }, { u"Descrição do Item"_s, 380, Qt::AlignLeft }, { u"Qtde"_s, 100, Qt::AlignRight },
            { u"Vl.Unitário"_s, 100, Qt::AlignRight }, { u"Vl.Frete"_s, 0, {} }, { u"Vl.Seguro"_s, 0, {} },
            { u"Vl.Total"_s, 110, Qt::AlignRight }, { u"Característica do item"_s, 300, Qt::AlignLeft },
            { u"Status"_s, 110, Qt::AlignLeft } });
    auto* buttons = new QHBoxLayout;
    auto* add = makeOrderButton(u"cmd_AdicionarItem"_s, u"ADICIONAR"_s);
    auto* remove = makeOrderButton(u"cmd_excluir_item"_s, u"EXCLUIR"_s);
    auto* import = makeOrderButton(u"cmd_ImportarItens"_s, u"IMPORTAR ITENS DA LISTA DE PREÇO."_s);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(import);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(m_list, 1);
    m_priceLists = new QuotationPriceListPanel;
    m_priceLists->hide();
    layout->addWidget(m_priceLists, 1);

    m_frame = new QGroupBox(u"Adiconando Itens"_s);
    m_frame->setObjectName(u"Frame_ItemCotacao"_s);
    auto* frameLayout = new QVBoxLayout(m_frame);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"SSTab_Itens"_s);
    // The line's boxes scroll when the screen leaves them less room than they need; its
    // buttons stay in view below them.
    auto* itemTab = new QWidget;
    auto* itemLayout = new QVBoxLayout(itemTab);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"scroll_Item"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* fields = new QWidget;
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new QuotationLineEditor;
    m_productSearch = new QuotationProductSearch;
    fieldsLayout->addWidget(m_editor);
    fieldsLayout->addWidget(m_productSearch);
    scroll->setWidget(fields);
    itemLayout->addWidget(scroll, 1);
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addWidget(m_editor->priceListButton());
    lineButtons->addStretch();
    lineButtons->addWidget(m_editor->saveButton());
    lineButtons->addWidget(m_editor->backButton());
    itemLayout->addLayout(lineButtons);
    // The structure panel works on the editor it is given, so m_editor has to exist by now.
    m_structure = new QuotationStructurePanel(m_editor);
    m_tabs->addTab(itemTab, u"Item"_s);
    m_tabs->addTab(new QWidget, u"CALCULO de ST"_s);
    m_tabs->setTabEnabled(1, false); // the ST calculation has no behaviour here
    m_tabs->addTab(m_structure, u"Estrutura do Item"_s);
    frameLayout->addWidget(m_tabs);
    m_frame->hide();
    layout->addWidget(m_frame, 3);
    // A line open takes the room; two of the quotation's lines stay in view above it.
    platform::yieldRoomTo(m_frame, m_list, 2);

    m_editor->loadCombos();
    m_structure->loadCombos();

    connect(add, &QPushButton::clicked, this, &Frame_ItemCotacao::cmd_AdicionarItem_Click);
    connect(remove, &QPushButton::clicked, this, &Frame_ItemCotacao::cmd_excluir_item_Click);
    // The price lists are read again each time the button is pressed, so the panel opens on what
    // is stored at that moment.
    connect(import, &QPushButton::clicked, this, [this] {
        m_priceLists->CARREGA_LISTVIEW_LISTA_PRECO();
        m_priceLists->show();
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, &Frame_ItemCotacao::lstv_Orcamento_Itens_DblClick);
    connect(m_editor->saveButton(), &QPushButton::clicked, this, &Frame_ItemCotacao::cmd_SalvarItemCotacao_Click);
    // VOLTAR over a typed line asks first, as leaving the window does.
    connect(m_editor->backButton(), &QPushButton::clicked, this, [this] {
        if (platform::leavePanel(m_frame))
            cmd_FecharItem_Click();
    });
    connect(m_editor->priceListButton(), &QPushButton::clicked, m_productSearch, &QuotationProductSearch::open);
    connect(m_productSearch, &QuotationProductSearch::productChosen, m_editor, &QuotationLineEditor::takeListProduct);
    // The values kept from the last save are put back only in the quotation they were saved on:
    // after a save in quotation 12, choosing an item in quotation 15 brings none of them.
    connect(m_editor, &QuotationLineEditor::itemChosen, this, [this] {
        if (m_idOrcamentoDadosGuardados == m_idOrcamento)
            m_editor->CARREGA_DADOS_SALVOS_ITEM_ORCAMENTO(m_kept);
    });
    connect(m_priceLists, &QuotationPriceListPanel::listChosen, this, &Frame_ItemCotacao::importList);
    // The line has been saved from the structure panel, so it is read back here. Without this the
    // boxes would show the earlier values and the next save would compare against an outdated
    // m_loaded.
    connect(m_structure, &QuotationStructurePanel::lineSaved, this, [this] {
        m_editando = true;
        CARREGA_ORCAMENTO_ITEM_EDITANDO();
        emit linesChanged();
    });
}

void Frame_ItemCotacao::setQuotation(qint64 idOrcamento)
{
    // This must run before m_idOrcamento changes, because closing recalculates the totals of the
    // quotation that m_idOrcamento names. isHidden is used because it stays false for an open
    // frame whose window or tab is not on screen, and such a frame has to be closed too.
    if (!m_frame->isHidden())
        cmd_FecharItem_Click(); // as VOLTAR: the header's buttons come back
    m_idOrcamento = idOrcamento;
    m_frame->hide();
    m_priceLists->hide();
    m_list->setEnabled(true);
    CARREGA_LISTVIEW_ORCAMENTOS_ITEM();
}

// Only stores the values; they reach the boxes the next time a line is added, and a line already
// open is not touched.
void Frame_ItemCotacao::setLineDefaults(const QString& descontoGeral, const QString& prazoPadrao, bool diasUteisPadrao)
{
    m_descontoGeral = descontoGeral;
    m_prazoPadrao = prazoPadrao;
    m_diasUteisPadrao = diasUteisPadrao;
}

void Frame_ItemCotacao::CARREGA_LISTVIEW_ORCAMENTOS_ITEM()
{
    m_list->clear();
    if (m_idOrcamento == 0)
        return;
    (void)common::attempt(u"Os itens do orçamento não foram carregados."_s, [this] {
        fillOrderList(m_list, lines().lista(m_idOrcamento), u"ID_ORCAMENTO_ITEM"_s, [](const platform::Query& row) {
            // A line with an ID_ITEM above 0 shows DESCRI_EXT_ITEM; one with ID_ITEM 0 shows
            // DESCRI_INT_ITEM.
            const QString description = row.int64(u"ID_ITEM"_s) > 0 ? row.text(u"DESCRI_EXT_ITEM"_s) : row.text(u"DESCRI_INT_ITEM"_s);
            return QStringList { row.text(u"ID_ORCAMENTO_ITEM"_s), description, common::numberOrEmpty(row, u"Quantidade"_s, u"###,##0.0000"),
                common::numberOrEmpty(row, u"Valor_Unitario"_s, u"###,##0.0000"), QString(), QString(),
                common::numberOrEmpty(row, u"Valor_SubTotal"_s, u"###,##0.00"), row.text(u"OBS"_s), row.text(u"Status"_s) };
        });
    });
}

// Last step of both adding and opening a line. The editor must be filled before the call, as the
// state at this point is what later changes are measured against. The paths that close the frame
// answer this signal with editingChanged(false).
void Frame_ItemCotacao::openFrame()
{
    m_tabs->setCurrentIndex(0);
    m_productSearch->hide();
    m_priceLists->hide();
    m_frame->show();
    // Left open on another line, it opens at its top all the same.
    platform::openAtItsTop(m_frame);
    // The line opens loaded, or cleared with its defaults: leaving asks only over changes made since.
    platform::panelLoadedAfresh(m_frame);
    emit editingChanged(true);
}

void Frame_ItemCotacao::cmd_AdicionarItem_Click()
{
    if (m_idOrcamento == 0) {
        platform::tellError(u"Orçamento não Encontrado. Salve primeiramente o Cabeçalho"_s);
        return;
    }
    // Prepares a line that has no ID yet: 0 goes to the structure panel now and to the save later.
    // The order matters: the boxes are cleared, then given the defaults, and the values kept from
    // the last save in this quotation come last, so they win over a default for the same box.
    m_editando = false;
    m_editor->LIMPA_TEXT_ORACAMENTO_ITENS();
    m_editor->clearItem();
    m_idLinha = 0;
    m_structure->setLine(m_idOrcamento, 0, {});
    m_editor->applyDefaults(m_descontoGeral, m_prazoPadrao, m_diasUteisPadrao);
    if (m_idOrcamentoDadosGuardados == m_idOrcamento)
        m_editor->CARREGA_DADOS_SALVOS_ITEM_ORCAMENTO(m_kept);
    openFrame();
    // False tells the receiver that a new line was opened; the double click sends true for a
    // stored one.
    emit lineOpened(false);
}

// Looks the line up by the text of its ID among the rows now listed, and does nothing if it is not
// there. The row has to be selected first, because the double-click handler takes the ID from the
// current row.
void Frame_ItemCotacao::openLine(qint64 idLinha)
{
    const int row = m_list->findRow(QString::number(idLinha), platform::FindCriterion::Text);
    if (row < 0)
        return;
    m_list->scrollToAndSelect(row);
    lstv_Orcamento_Itens_DblClick();
}

void Frame_ItemCotacao::lstv_Orcamento_Itens_DblClick()
{
    const qint64 id = m_list->currentKey();
    if (id == 0)
        return;
    // m_idLinha must be set before the load, which reads the line by it. The list is then locked
    // until the frame closes, so the selection stays on the open line.
    m_idLinha = id;
    m_editando = true;
    CARREGA_ORCAMENTO_ITEM_EDITANDO();
    m_list->setEnabled(false);
    openFrame();
    emit lineOpened(true);
}

// Clearing comes first, so a line that is no longer found leaves the boxes blank instead of
// showing the one before.
void Frame_ItemCotacao::CARREGA_ORCAMENTO_ITEM_EDITANDO()
{
    m_editor->LIMPA_TEXT_ORACAMENTO_ITENS();
    m_editor->clearItem();
    const auto row = lines().carregar(m_idLinha);
    if (!row)
        return;
    m_editor->CARREGA_ORCAMENTO_ITEM_EDITANDO(*row);
    m_loaded = QuotationLines::loadedOf(*row);
    // The structure panel receives the same loaded record as this frame, so a save from either
    // side compares with the same stored state.
    m_structure->setLine(m_idOrcamento, m_idLinha, row->decimal(u"VALOR_TT_ESTRUTURA"_s), m_loaded);
}

void Frame_ItemCotacao::cmd_SalvarItemCotacao_Click()
{
    if (!platform::workOutBeforeSave(m_editor))
        return;
    QuotationLine line;
    QString refusal;
    // Reading can stop the save in two ways: the step fails inside attempt, or readLine returns a
    // refusal text, which is told here. An empty text means the line was read.
    if (!common::attempt(u"O item não foi salvo."_s, [&] { refusal = m_editor->readLine(line); }))
        return;
    if (!refusal.isEmpty()) {
        platform::tellError(refusal);
        return;
    }
    // Kept before the write, so these values are at hand for the next line even if this save
    // fails.
    m_idOrcamentoDadosGuardados = m_idOrcamento;
    m_kept = m_editor->GUARDANDO_DADOS_AO_SALVAR();
    bool refused = false;
    const bool saved = common::attempt(u"O item não foi salvo."_s, [&] {
        // attempt reports only whether the step succeeded, so the refusal is noted here and thrown
        // on for attempt to handle. m_idLinha is assigned only if the call returns: a new line
        // passes 0 and gets its ID, say 88, while a throw leaves the old ID, which the reload
        // below depends on.
        try {
            m_idLinha = lines().SALVAR_ORCAMENTO_ITEM(m_idOrcamento, m_editando ? m_idLinha : 0, line, common::AuditStamp::fromSession(),
                                                      m_editando ? m_loaded : common::LoadedRecord());
        } catch (const common::DocumentRefused&) {
            refused = true;
            throw;
        }
    });
    if (!saved) {
        // Another workstation got there first: a line still there shows as stored and stays
        // open for the next save; a line gone closes the frame on the stored lines.
        if (refused && m_editando) {
            // Both tests are needed: a deleted line may have no row at all, or still have one with
            // EXCLUIDO set.
            if (const auto stored = lines().carregar(m_idLinha); stored && !stored->flag(u"EXCLUIDO"_s)) {
                CARREGA_LISTVIEW_ORCAMENTOS_ITEM();
                CARREGA_ORCAMENTO_ITEM_EDITANDO();
                platform::panelLoadedAfresh(m_frame);
                return;
            }
        }
        // A new line that was refused ends here as well. After any other failure the frame stays
        // open with what was typed, so the save can be tried again.
        if (refused) {
            CARREGA_LISTVIEW_ORCAMENTOS_ITEM();
            m_list->setEnabled(true);
            m_frame->hide();
            emit editingChanged(false);
            emit linesChanged();
        }
        return;
    }
    // From here on the line counts as stored, so pressing save again updates this line instead of
    // adding a second one. Reading it back also renews m_loaded for that next save.
    m_editando = true;
    CARREGA_ORCAMENTO_ITEM_EDITANDO();
    platform::tell(u"Salvo com Sucesso"_s, u"SALVANDO..."_s, platform::MessageIcon::Information);
    emit linesChanged();
    platform::Database& db = database();
    QuotationStructures structures(db, empresa());
    // Brings the item's structure only if the line has no structure rows yet and the item has one,
    // so saving the line again does not bring it twice. It has to follow the save, since the check
    // needs the line's ID.
    if (!structures.VERIFICAR_SE_JA_EXISTE_ITENS_DE_ESTRUTURA_CADASTRADOS(m_idLinha)
        && common::ITEM_TEM_ESTRUTURA(db, m_editor->idItemSelecionado()))
        (void)m_structure->bringStructure(false);
}

// The totals are recalculated before linesChanged goes out, so receivers that read the quotation
// find them updated. If the recalculation fails, the frame still closes.
void Frame_ItemCotacao::cmd_FecharItem_Click()
{
    (void)common::attempt(u"Os totais do orçamento não foram atualizados."_s, [this] {
        CALCULA_SUBTOTAL_ORCAMENTO(database(), empresa(), m_idOrcamento);
    });
    CARREGA_LISTVIEW_ORCAMENTOS_ITEM();
    m_list->setEnabled(true);
    m_frame->hide();
    emit editingChanged(false);
    emit linesChanged();
}

void Frame_ItemCotacao::cmd_excluir_item_Click()
{
    // The question names the line that is deleted: the selected one.
    const int selected = m_list->currentRow();
    if (selected < 0)
        return;
    const qint64 id = m_list->key(selected);
    const QString description = m_list->listModel()->index(selected, 1).data().toString();
    const QString question = u"Item: "_s + description + u"\r\n\r\nAtenção!! Deseja realmente Excluir esse Item do Orçamento?"_s;
    if (platform::askYesNo(question, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    (void)common::attempt(u"O item não foi excluído."_s, [&] {
        // False means the line was no longer there to delete, which is told as a notice, not as a
        // failure. The list is reloaded in either case, and after an error too, so it shows the
        // lines as stored.
        if (!lines().EXCLUIR_ORCAMENTO_ITEM(m_idOrcamento, id, common::AuditStamp::fromSession()))
            platform::tell(orcamentoItemGoneMessage(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
    });
    CARREGA_LISTVIEW_ORCAMENTOS_ITEM();
    emit linesChanged();
}

// Nothing is imported without a saved quotation and a yes to the question. A failed step and a
// refusal in the result both return before the panel is hidden, so another list can be chosen at
// once.
void Frame_ItemCotacao::importList(qint64 idLista)
{
    if (m_idOrcamento == 0) {
        platform::tellError(u"Salve Primeiramente o Orçamento."_s);
        return;
    }
    if (platform::askYesNo(u"Deseja importar os itens dessa lista?"_s, u"IMPORTANDO..."_s) != platform::DialogAnswer::Yes)
        return;
    QuotationImportResult result;
    const bool done = common::attempt(u"Os itens da lista de preço não foram importados."_s, [&] {
        result = IMPORTAR_ITENS_DA_LISTA_DE_PRECO(database(), empresa(), m_idOrcamento, idLista,
            common::AuditStamp::fromSession());
    });
    if (!done)
        return;
    if (!result.refusal.isEmpty()) {
        platform::tellError(result.refusal);
        return;
    }
    CARREGA_LISTVIEW_ORCAMENTOS_ITEM();
    m_priceLists->hide();
    emit linesChanged();
}

} // namespace sales
