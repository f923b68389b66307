/*
 * Shows the lines of one incoming invoice in a list and edits one line at a time in an entry panel
 * below it. Texts live in the boxes and the chosen ids in m_choice; entryInput joins both for the
 * subtotal and the save. setInvoice picks the invoice and must come before a line can be added.
 * Writing a text into a box can change an id through the box's handlers, so loading and clearing
 * end by setting the ids. A save or delete that goes through reads the list again and emits
 * linesChanged.
 */
#include "purchasing/ui/ReceiptLineFrame.h"

#include "common/LookupKinds.h"
#include "purchasing/ReceiptRefusal.h"
#include "purchasing/ui/ChoiceCombo.h"
#include "purchasing/ui/PurchasingWindowSupport.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/desk/WindowOpening.h"
#include "items/ui/ItemWindows.h"
#include "items/ui/form_ITEM.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/WorkedOut.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ComputedShown.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace purchasing {

using namespace Qt::StringLiterals;

namespace {

constexpr auto kReceiptSearchTag = u"Form_RecebimentoMaterial";
// Counted from 0 with the hidden column included: ID 0, ID_NF_ENTRADA 1, CFOP 2, description 3.
// The delete question reads this column, so the number must follow a change in the column order.
constexpr int kDescriptionColumn = 3;

} // namespace

ReceiptLineFrame::ReceiptLineFrame(platform::Database& db, QWidget* parent)
    : QWidget(parent)
    , m_db(db)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    auto* add = platform::makeActionButton(this, u"cmd_AdicionarItemManual"_s, platform::ButtonAction::Add, u"ADICIONAR"_s);
    auto* remove = platform::makeActionButton(this, u"cmd_excluir_item"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_list = new platform::ListView(this);
    m_list->setObjectName(u"Lstv_Produtos_NFe"_s);
    // The order here is a contract with CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM, which passes
    // its 13 texts by position. The warehouse has to stay last, because that method colours the
    // last cell of a row red.
    const std::pair<const char16_t*, int> columns[] = { { u"ID", 50 }, { u"ID_NF_ENTRADA", 0 }, { u"CFOP", 50 },
        { u"Descrição Produtos / Serviços", 260 }, { u"Un", 40 }, { u"Quantidade", 80 }, { u"IPI", 50 }, { u"ICMS", 50 },
        { u"Vl.Unitário", 100 }, { u"Valor SubTotal", 100 }, { u"Centro de Custo", 120 }, { u"Pedido Fornecedor", 110 },
        { u"Depósito", 110 } };
    for (const auto& [caption, width] : columns)
        m_list->addColumn(QString::fromUtf16(caption), width);
    m_list->setColumnHidden(1, true);
    // A few lines stay readable when the invoice scrolls.
    m_list->setMinimumHeight(120);
    layout->addWidget(m_list, 1);

    m_entry = new QFrame(this);
    m_entry->setObjectName(u"frame_AdicionarItens"_s);
    m_entry->setFrameShape(QFrame::StyledPanel);
    // m_entry must already be assigned here: buildEntry also uses the member itself, as the owner
    // of the two WorkedOut helpers.
    buildEntry(m_entry);
    m_entry->hide();
    layout->addWidget(m_entry);

    connect(add, &QPushButton::clicked, this, &ReceiptLineFrame::cmd_AdicionarItemManual_Click);
    connect(remove, &QPushButton::clicked, this, &ReceiptLineFrame::cmd_excluir_item_Click);
    // The list is disabled while the entry is open, so a double-click cannot load another line
    // over the one being edited.
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { loadSelectedLine(); });
}

void ReceiptLineFrame::buildEntry(QFrame* entry)
{
    auto* grid = new QGridLayout(entry);
    const auto combo = [entry](const QString& name) {
        auto* box = new platform::ComboBox(entry);
        box->setObjectName(name);
        // Sized for a short text, so that long list texts keep the entry within a small screen.
        box->setMinimumContentsLength(12);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return box;
    };
    const auto box = [entry](const QString& name) {
        auto* edit = new QLineEdit(entry);
        // The object name is more than a label: when a save is refused, cmd_SalvarItem_Click looks
        // up the box to focus by the name the refusal carries. Renaming a box without its
        // counterpart there loses the focus jump without any error.
        edit->setObjectName(name);
        return edit;
    };
    m_cfop = combo(u"cbo_CFOPProduto"_s);
    m_produtos = combo(u"cbo_Produtos"_s);
    m_codigos = combo(u"cbo_Produtos_Codigo"_s);
    m_descricaoInterna = new QLabel(u"| Descrição Interna: |"_s, entry);
    m_descricaoInterna->setObjectName(u"lbl_cod_comercial"_s);
    m_ncm = combo(u"cbo_NCM"_s);
    m_unidade = combo(u"cbo_UN_Item"_s);
    m_quantidade = box(u"txt_Quantidade"_s);
    m_valorUnitario = box(u"txt_ValorUnitario"_s);
    m_ipi = box(u"txt_IPI"_s);
    m_icms = box(u"txt_ICMS"_s);
    m_valorTotal = box(u"txt_ValorTotal"_s);
    // The user cannot type a subtotal. The box is filled by the calculation or from the stored
    // line.
    m_valorTotal->setReadOnly(true);
    m_desconto = box(u"txt_Desconto"_s);
    m_bcIcmsSt = box(u"txt_BC_ICMS_ST"_s);
    m_vlIcmsSt = box(u"txt_Vl_ICMS_ST"_s);
    m_pedidoFornecedor = box(u"txt_PedidoFornecedor"_s);
    m_centroCusto = combo(u"cbo_CentroCusto"_s);
    m_deposito = combo(u"cbo_deposito_prod"_s);
    auto* search = platform::makeActionButton(entry, u"cmd_load_item_pesquisa"_s, platform::ButtonAction::Search, u"PESQUISAR ITEM"_s);
    auto* save = platform::makeSaveButton(entry, u"cmd_SalvarItem"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    auto* back = platform::makeActionButton(entry, u"cmd_fechar_item"_s, platform::ButtonAction::Back, u"VOLTAR"_s);

    // A caption takes one grid column and its box starts in the next. With column 2 and span 3, as
    // for the product description, the caption is in column 2 and the box covers 3 to 5, which
    // leaves column 6 for the search button.
    const auto labelled = [entry, grid](int row, int column, const QString& caption, QWidget* widget, int span = 1) {
        grid->addWidget(new QLabel(caption, entry), row, column);
        grid->addWidget(widget, row, column + 1, 1, span);
    };
    labelled(0, 0, u"CFOP"_s, m_cfop);
    labelled(0, 2, u"Produto - Descrição"_s, m_produtos, 3);
    grid->addWidget(search, 0, 6);
    labelled(1, 0, u"Produto - Código"_s, m_codigos);
    grid->addWidget(m_descricaoInterna, 1, 2, 1, 5);
    labelled(2, 0, u"NCM"_s, m_ncm);
    labelled(2, 2, u"Unid."_s, m_unidade);
    labelled(2, 4, u"Quantidade"_s, m_quantidade);
    labelled(3, 0, u"Valor Unitário"_s, m_valorUnitario);
    labelled(3, 2, u"IPI"_s, m_ipi);
    labelled(3, 4, u"ICMS"_s, m_icms);
    labelled(4, 0, u"Valor SubTotal Item"_s, m_valorTotal);
    labelled(4, 2, u"Valor Desconto"_s, m_desconto);
    labelled(4, 4, u"B.C. ICMS ST"_s, m_bcIcmsSt);
    labelled(5, 0, u"Valor ICMS ST"_s, m_vlIcmsSt);
    labelled(5, 2, u"Pedido Fornecedor"_s, m_pedidoFornecedor);
    labelled(5, 4, u"Centro de Custo"_s, m_centroCusto);
    labelled(6, 0, u"Depósito"_s, m_deposito);
    grid->addWidget(save, 6, 4);
    grid->addWidget(back, 6, 5);

    // These four combos each look after one id of m_choice, with a lookup from text to id. The
    // product and NCM boxes are wired by hand below, since a product also fills other boxes and an
    // NCM is read when its box is left.
    bindChoiceCombo(m_cfop, m_choice.idCfop, [this](const QString& t) { return common::RETORNA_ID_CFOP(m_db, t); });
    bindChoiceCombo(m_unidade, m_choice.idUnidade, [this](const QString& t) { return common::RETORNA_ID_UNIDADE(m_db, t); });
    bindChoiceCombo(m_centroCusto, m_choice.idCCusto, [this](const QString& t) { return common::RETORNA_ID_CCUSTO(m_db, t); });
    bindChoiceCombo(m_deposito, m_choice.idDeposito, [this](const QString& t) { return common::RETORNA_ID_DEPOSITO(m_db, t); });
    connect(m_produtos, &platform::ComboBox::clicked, this, [this](int index) {
        // Reset first, so that a lookup which ends in an exception leaves no earlier product
        // chosen.
        m_choice.idItem = 0;
        const qint64 id = m_produtos->idAt(index);
        // The id stored with the list entry wins; an entry whose id is 0 is looked up by its text
        // instead.
        m_choice.idItem = id != 0 ? id : common::RETORNA_ID_ITEM(m_db, m_produtos->itemText(index), common::kDescricaoExterna);
        m_descricaoInterna->setText(u"| Descrição Interna: "_s + common::RETORNA_CODIGO_DESCRICAO_ITEM(m_db, m_choice.idItem, common::kDescricaoInterna) + u" |"_s);
        CARREGA_DADOS_PRODUTO();
    });
    connect(m_codigos, &platform::ComboBox::clicked, this, [this](int index) {
        m_choice.idItem = 0;
        const qint64 id = m_codigos->idAt(index);
        m_choice.idItem = id != 0 ? id : common::RETORNA_ID_ITEM(m_db, m_codigos->itemText(index), common::kCodigoExterno);
        CARREGA_DADOS_PRODUTO();
    });
    // The product is dropped when both boxes are empty, not when one is. Emptying the description
    // while a code is still shown keeps the product, its NCM and its unit.
    for (platform::ComboBox* product : { m_produtos, m_codigos })
        connect(product, &platform::ComboBox::changed, this, [this] {
            if (m_produtos->currentText().isEmpty() && m_codigos->currentText().isEmpty())
                LIMPA_DADOS_PRODUTO();
        });
    // An emptied box gives up its id at once, while a typed code waits until the box is left or
    // the line is saved.
    connect(m_ncm, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_choice.idNcm = 0;
    });
    // Leaving the NCM box reads the typed code, leaving a value box works out the subtotal; the
    // save does either again when its boxes changed since.
    auto* ncm = new platform::WorkedOut(m_entry, platform::WorkedOut::StaleOn::Typing, [this] {
        // The result is true even for an unknown code, so a missing NCM gives a message but does
        // not count as a failed step. The subtotal below does return false when it cannot be
        // worked out.
        cbo_NCM_LostFocus();
        return true;
    });
    ncm->watch(m_ncm);
    // Kept in a member, unlike the NCM helper, because clearing the entry and loading a stored
    // line both have to mark the subtotal as up to date.
    m_subtotal = new platform::WorkedOut(m_entry, platform::WorkedOut::StaleOn::AnyChange, [this] { return CALCULA_VALOR_SUBTOTAL_ITEM(); });
    m_subtotal->watch({ m_quantidade, m_valorUnitario, m_ipi, m_icms, m_desconto });
    // The click just opens the search. The product found arrives later through
    // RECEBE_ID_PESQUISA_ITEM.
    connect(search, &QPushButton::clicked, this, [this] { items::openItemSearch(QString::fromUtf16(kReceiptSearchTag), window()); });
    connect(save, &QPushButton::clicked, this, &ReceiptLineFrame::cmd_SalvarItem_Click);
    connect(back, &QPushButton::clicked, this, &ReceiptLineFrame::closeEntry);
}

// Closing the entry discards what was typed for the previous invoice and resets m_editingLine, so
// no line of the old invoice can be saved under the new one. The new id is set before the list is
// read, and 0 leaves the list empty.
void ReceiptLineFrame::setInvoice(qint64 idNotaFiscalEntrada, qint64 idCfopPadrao)
{
    m_invoice = idNotaFiscalEntrada;
    m_cfopPadrao = idCfopPadrao;
    closeEntry();
    CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM();
}

// Ends by clearing the whole entry, texts and ids alike, but not m_editingLine. Call it before a
// line is opened, since anything typed by then would be lost.
void ReceiptLineFrame::loadReferenceLists()
{
    common::CARREGA_COMBO_CFOP(*m_cfop);
    common::CARREGA_COMBO_UNIDADES(*m_unidade);
    common::CARREGA_COMBO_CCUSTO(*m_centroCusto);
    common::CARREGA_COMBO_DEPOSITOS(*m_deposito);
    LIMPA_TEXT_RECEBIMENTO_NFE_ITEM();
}

void ReceiptLineFrame::loadProductLists()
{
    const QString description = m_produtos->currentText();
    const QString code = m_codigos->currentText();
    const qint64 item = m_choice.idItem;
    // Refilled lists are no choice of the user's: the chosen product, NCM and unit stay.
    const QSignalBlocker blockDescriptions(m_produtos);
    // Both blocks last until the method returns, so they also cover the texts put back below. With
    // signals on, a moment in which both boxes are empty would run LIMPA_DADOS_PRODUTO and wipe
    // the NCM and unit.
    const QSignalBlocker blockCodes(m_codigos);
    common::CARREGA_COMBO_ITENS(*m_produtos, common::kDescricaoExterna, common::kFinalidadeCompra);
    common::CARREGA_COMBO_ITENS(*m_codigos, common::kCodigoExterno, common::kFinalidadeCompra);
    m_produtos->setEditText(description);
    m_codigos->setEditText(code);
    m_choice.idItem = item;
}

void ReceiptLineFrame::CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM()
{
    // Emptied before the read, so a failed read shows no lines instead of those of an earlier
    // invoice.
    m_list->clear();
    if (m_invoice == 0)
        return;
    try {
        // The rows are collected first and added in one go; an error halfway leaves no partial
        // list on screen.
        std::vector<platform::ListRow> rows;
        for (const ReceiptLineRow& r : receiptLineRows(m_db, window_support::empresa(), m_invoice)) {
            // The line's id is also the row's key, which currentKey returns when a line is opened
            // or deleted.
            platform::ListRow row = platform::ListRow::of(r.id, { QString::number(r.id), QString::number(r.idNotaFiscalEntrada), r.cfop,
                r.descricao, r.unidade, r.quantidade, r.ipi, r.icms, r.valorUnitario, r.subtotal, r.centroCusto, r.pedidoFornecedor,
                r.deposito });
            // A line without a warehouse posts no stock until it is opened, given one and saved.
            if (r.semDeposito) {
                // One colour per cell: for 13 texts the list holds 13 colours, of which 12 stay
                // unset and the last, the warehouse, becomes red.
                row.foreground = QList<QColor>(row.texts.size());
                row.foreground.back() = QColor(Qt::red);
            }
            rows.push_back(std::move(row));
        }
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os Itens da Nota Fiscal não foram carregados."_s, error.userText());
    }
}

// A line needs the id of a stored invoice, so without one the user is told and invoiceMissing lets
// the window react. The product lists are refilled before openEntry, which then clears the texts
// that loadProductLists had put back.
void ReceiptLineFrame::cmd_AdicionarItemManual_Click()
{
    if (m_invoice == 0) {
        platform::tellError(QString::fromUtf8(kNoInvoiceMessage));
        emit invoiceMissing();
        return;
    }
    loadProductLists();
    openEntry(false);
}

// Clears the entry and shows it. For a stored line the caller sets m_editingLine beforehand and
// fills the boxes afterwards; filled any earlier, they would be wiped here.
void ReceiptLineFrame::openEntry(bool editing)
{
    // The add button stays usable while a line is open, so a leftover id has to go or the new line
    // would be saved over the stored one.
    if (!editing)
        m_editingLine = 0;
    LIMPA_TEXT_RECEBIMENTO_NFE_ITEM();
    // Stays locked through any number of saves in a row, until closeEntry enables it again.
    m_list->setEnabled(false);
    m_entry->show();
    prepareNextLine();
    // What the opening routine loads into the line, or clears it to, is no work.
    platform::panelLoadedAfresh(m_entry);
}

// Puts the invoice's default CFOP in and moves on to the product. A default below 1 means there is
// none, and the focus goes to the CFOP box instead. It must run after the entry was cleared, or
// its CFOP would be wiped.
void ReceiptLineFrame::prepareNextLine()
{
    if (m_cfopPadrao < 1) {
        m_cfop->setFocus();
        return;
    }
    m_choice.idCfop = m_cfopPadrao;
    m_cfop->setEditText(common::RETORNA_CFOP(m_db, m_cfopPadrao));
    m_produtos->setFocus();
}

// Discards the typed line without asking. Besides the back button, setInvoice and a save refused
// because of a change elsewhere come through here.
void ReceiptLineFrame::closeEntry()
{
    LIMPA_TEXT_RECEBIMENTO_NFE_ITEM();
    m_editingLine = 0;
    m_list->setEnabled(true);
    m_entry->hide();
    platform::panelLoadedAfresh(m_entry);
}

// Resets the boxes and ids but leaves m_editingLine alone, so callers that finish with a line set
// it to 0 themselves. IPI, ICMS and discount start at zero instead of empty.
void ReceiptLineFrame::LIMPA_TEXT_RECEBIMENTO_NFE_ITEM()
{
    for (platform::ComboBox* combo : { m_cfop, m_produtos, m_unidade, m_centroCusto, m_deposito, m_codigos, m_ncm })
        combo->setEditText(QString());
    for (QLineEdit* edit : { m_quantidade, m_valorUnitario, m_valorTotal, m_pedidoFornecedor, m_bcIcmsSt, m_vlIcmsSt })
        edit->clear();
    m_ipi->setText(u"0"_s);
    m_icms->setText(u"0"_s);
    m_desconto->setText(u"0,00"_s);
    // Has to follow the texts: emptying a combo can run handlers that write to m_choice.
    m_choice = {};
    // The clearing above changed boxes the subtotal watches. Without this mark the empty entry
    // would count as waiting for a calculation.
    m_subtotal->markWorkedOut();
}

bool ReceiptLineFrame::CALCULA_VALOR_SUBTOTAL_ITEM()
{
    // The purchasing:: prefix is needed: the plain name would find this method, which hides the
    // free function and takes no arguments. If the calculation fails, the box keeps its previous
    // subtotal and the result is false.
    const auto subtotal = platform::computedForShow(
        u"O subtotal do item não pôde ser calculado."_s, [&] { return purchasing::CALCULA_VALOR_SUBTOTAL_ITEM(m_db, entryInput().texts); });
    if (subtotal)
        m_valorTotal->setText(platform::formatNumber(*subtotal, u"###,##0.00"));
    return subtotal.has_value();
}

// Expects m_choice.idItem to be set and fills in what belongs to that product: its NCM and unit
// replace those in the entry, and both product boxes get its description and code. An NCM or unit
// id of 0 or less gives an empty box.
void ReceiptLineFrame::CARREGA_DADOS_PRODUTO()
{
    if (m_choice.idItem == 0)
        return;
    m_choice.idNcm = common::RETORNA_ID_NCM_ITEM(m_db, m_choice.idItem);
    m_choice.idUnidade = common::RETORNA_UNIDADE_ITEM(m_db, m_choice.idItem);
    m_ncm->setEditText(m_choice.idNcm > 0 ? common::RETORNA_NCM(m_db, m_choice.idNcm, common::kNcmCodigo) : QString());
    m_unidade->setEditText(m_choice.idUnidade > 0 ? common::RETORNA_UNIDADE(m_db, m_choice.idUnidade) : QString());
    // Kept aside because setting the two texts can run the handler that clears the product, for
    // instance when both come back empty.
    const qint64 item = m_choice.idItem;
    m_produtos->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(m_db, item, common::kDescricaoExterna));
    m_codigos->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(m_db, item, common::kCodigoExterno));
    m_choice.idItem = item;
}

// Runs when both product boxes have become empty, which is why the description box needs no
// clearing here.
void ReceiptLineFrame::LIMPA_DADOS_PRODUTO()
{
    m_choice.idItem = 0;
    m_choice.idNcm = 0;
    m_choice.idUnidade = 0;
    m_ncm->setEditText(QString());
    m_unidade->setEditText(QString());
    m_codigos->setEditText(QString());
    m_descricaoInterna->setText(u"| Descrição Interna: |"_s);
}

// Takes the same path as a pick in the description list, but with the id already known.
void ReceiptLineFrame::RECEBE_ID_PESQUISA_ITEM(qint64 idItem)
{
    m_choice.idItem = idItem;
    m_descricaoInterna->setText(u"| Descrição Interna: "_s + common::RETORNA_CODIGO_DESCRICAO_ITEM(m_db, idItem, common::kDescricaoInterna) + u" |"_s);
    CARREGA_DADOS_PRODUTO();
}

void ReceiptLineFrame::cbo_NCM_LostFocus()
{
    // Closing the entry empties the NCM box and can move the focus away from it. Without this
    // check, the user could get a message about a code that is no longer on screen.
    if (!m_entry->isVisible())
        return;
    m_choice.idNcm = 0;
    m_choice.idNcm = common::RETORNA_ID_NCM(m_db, m_ncm->currentText(), common::kNcmCodigo);
    if (m_choice.idNcm == 0)
        platform::tell(u"NCM Não encontrado. Verifique."_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
}

// Takes a snapshot of the entry with the numbers still as typed text; nothing is parsed here.
// m_editingLine decides whether it stands for a stored line or, at 0, for a new one.
ReceiptLineInput ReceiptLineFrame::entryInput() const
{
    ReceiptLineInput input;
    input.idLinha = m_editingLine;
    input.idNotaFiscalEntrada = m_invoice;
    input.choice = m_choice;
    // Filled by position with seven strings, so two swapped entries would still compile and store
    // a value in the wrong field.
    input.texts = { m_quantidade->text(), m_valorUnitario->text(), m_ipi->text(), m_icms->text(), m_desconto->text(),
        m_bcIcmsSt->text(), m_vlIcmsSt->text() };
    input.pedidoFornecedor = m_pedidoFornecedor->text();
    // m_loaded keeps the values of the last line opened, even after the entry closes. They are
    // passed on for a stored line alone, so a new line never carries another line's values.
    if (m_editingLine > 0) {
        input.loaded = m_loaded;
        input.depositoVivoAoCarregar = m_depositoVivoAoCarregar;
    }
    return input;
}

// Finishes pending calculations, saves, and then stays open for the next line. A refusal or
// database error leaves the typed values in place so the user can correct them and try again.
void ReceiptLineFrame::cmd_SalvarItem_Click()
{
    if (!platform::workOutBeforeSave(m_entry))
        return;
    // A warning and no more: the save goes on without a warehouse.
    if (m_choice.idDeposito == 0)
        platform::tell(u"Depósito não Selecionado.\r\n\r\nProduto não será adicionado a nenhum depósito."_s, u"ALERTA."_s,
            platform::MessageIcon::Exclamation);
    if (m_choice.idItem == 0) {
        offerItemRegister();
        return;
    }
    // Read after the pending calculations, so it holds the current NCM id. The cost check after
    // the save uses this same snapshot.
    const ReceiptLineInput input = entryInput();
    try {
        SALVAR_RECEBIMENTO_NOTA_ITEM(m_db, window_support::receiptAuthor(), input);
    } catch (const ReceiptRefusal& refusal) {
        platform::tell(refusal.message(), refusal.title(), refusal.title().isEmpty() ? platform::MessageIcon::None
                                                                                     : platform::MessageIcon::Critical);
        // A field name that matches no widget just leaves the focus where it is.
        if (auto* field = findChild<QWidget*>(refusal.field()))
            field->setFocus();
        return;
    } catch (const common::DocumentRefused& refused) {
        // Another workstation saved the line meanwhile: the entry closes on the stored lines.
        platform::tellError(refused.message());
        // The typed values are given up here and the line has to be opened again. lineSaved is not
        // emitted, because nothing from the entry was stored.
        closeEntry();
        CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM();
        emit linesChanged();
        return;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Item não foi salvo."_s, error.userText());
        return;
    }
    // Asked after the commit: no transaction waits on the user.
    if (const auto cost = readNumberBox(input.texts.valorUnitario, {}, {}))
        common::VERIFICA_PRECO_CUSTO_ITEM(input.choice.idItem, *cost);
    m_editingLine = 0;
    LIMPA_TEXT_RECEBIMENTO_NFE_ITEM();
    CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM();
    emit lineSaved();
    emit linesChanged();
    prepareNextLine();
}

// Nothing is saved on this path and the entry stays open; the user has to choose the product after
// registering it.
void ReceiptLineFrame::offerItemRegister()
{
    if (platform::askYesNo(u"Item Não Cadastrado\r\nDeseja Cadastrar Esse Item?"_s, u"ERRO."_s) != platform::DialogAnswer::Yes)
        return;
    auto* itemWindow = qobject_cast<items::form_ITEM*>(desk::openWindow(this, u"form_ITEM"_s));
    if (!itemWindow)
        return;
    // The new record is started before the description is filled in, so that the text lands in
    // that record.
    itemWindow->cmd_NovoRegistro_Click();
    if (auto* description = itemWindow->findChild<QLineEdit*>(u"txt_DescricaoComercial"_s))
        description->setText(m_produtos->currentText());
}

// Reads the line before touching the entry, so a failed read changes nothing. A line that no
// longer exists causes the list to be read again, which removes the stale row.
void ReceiptLineFrame::loadSelectedLine()
{
    const qint64 id = m_list->currentKey();
    if (id == 0)
        return;
    std::optional<ReceiptLineRecord> record;
    try {
        record = loadReceiptLine(m_db, window_support::empresa(), id);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Item não foi lido."_s, error.userText());
        return;
    }
    if (!record) {
        platform::tellError(QString::fromUtf8(kLineNotFoundMessage));
        CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM();
        return;
    }
    // Set before openEntry(true), which leaves these values alone and clears the boxes and
    // m_choice.
    m_editingLine = id;
    m_loaded = record->loaded;
    m_depositoVivoAoCarregar = record->depositoVivoAoCarregar;
    openEntry(true);
    m_choice = record->choice;
    // Replaces the invoice's default CFOP, which openEntry may just have put in.
    m_cfop->setEditText(record->cfop);
    m_produtos->setEditText(record->descricao);
    m_codigos->setEditText(record->codigoInterno);
    m_descricaoInterna->setText(u"| Descrição: "_s + record->descricaoInterna + u" |"_s);
    m_unidade->setEditText(record->unidade);
    m_deposito->setEditText(record->deposito);
    m_ncm->setEditText(record->ncm);
    m_quantidade->setText(record->texts.quantidade);
    m_valorUnitario->setText(record->texts.valorUnitario);
    m_ipi->setText(record->texts.ipi);
    m_icms->setText(record->texts.icms);
    m_valorTotal->setText(record->subtotal);
    m_desconto->setText(record->texts.desconto);
    m_bcIcmsSt->setText(record->texts.bcIcmsSt);
    m_vlIcmsSt->setText(record->texts.vlIcmsSt);
    m_pedidoFornecedor->setText(record->pedidoFornecedor);
    m_choice = record->choice; // the texts set above may have cleared a value
    // The subtotal shown is the stored one, and it stays until a watched box changes.
    m_subtotal->markWorkedOut();
    m_produtos->setFocus();
}

void ReceiptLineFrame::cmd_excluir_item_Click()
{
    const qint64 id = m_list->currentKey();
    // The delete button works even while the entry is open, so the locked list is checked here.
    // Otherwise the line being edited could be deleted under the entry.
    if (id == 0 || !m_list->isEnabled())
        return;
    const QString description = m_list->listModel()->index(m_list->currentRow(), kDescriptionColumn).data().toString();
    if (platform::askYesNo(u"Item: "_s + description + u"\r\n\r\nDeseja realmente Excluir esse Item?"_s, u"EXCLUINDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    try {
        EXCLUIR_NOTA_FISCAL_ENTRADA_ITEM(m_db, window_support::receiptAuthor(), id);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Item não foi excluído."_s, error.userText());
        return;
    }
    CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM();
    emit linesChanged();
}

} // namespace purchasing
