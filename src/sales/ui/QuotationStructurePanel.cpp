/*
 * Shows the components of one quotation line and lets the clerk bring in the item's structure or
 * add, change and delete components. setLine must come first, as it gives the quotation and line
 * ids and the loaded line that the saves hand back. m_idComponente tells a new component (0) from
 * an opened one, and m_idItemComponente holds the item chosen for it. Bringing a structure and
 * confirming a component also save the editor's boxes, so both first read a valid line from the
 * editor. After a change the new total goes to the subtotal box and the editor through showTotal.
 */
#include "sales/ui/QuotationStructurePanel.h"

#include "common/LookupKinds.h"
#include "sales/QuotationLine.h"
#include "sales/QuotationStructures.h"
#include "platform/widgets/WorkedOut.h"
#include "sales/ui/OrderWidgets.h"
#include "sales/ui/QuotationLineEditor.h"
#include "sales/ui/SalesWindowSupport.h"

#include "common/AuditStamp.h"
#include "common/LookupRoutinesItems.h"
#include "common/RegisterChecks.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/LookupCombosItems.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelRoom.h"
#include "platform/widgets/PanelLeaving.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;
using namespace window_support;
using platform::Decimal;

namespace {

const QString kImportTitle = u"IMPORTANDO ESTRUTURA..."_s;

// Built anew for each operation, so it works with the database and company that are current at
// that moment.
QuotationStructures structures()
{
    return QuotationStructures(database(), empresa());
}

// Places the label in grid row 2 and its box in row 3, below the component combos in rows 0 and 1.
// The grid's owner becomes the parent of both.
QLineEdit* labelledBox(QGridLayout* grid, const QString& objectName, const QString& label, int column)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    grid->addWidget(new QLabel(label), 2, column);
    grid->addWidget(box, 3, column);
    return box;
}

} // namespace

QuotationStructurePanel::QuotationStructurePanel(QuotationLineEditor* editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setObjectName(u"tab_Estrutura"_s);
    // The component entry opens under the list: when the tab is short the whole scrolls
    // instead of crushing the entry's rows.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"scroll_Estrutura"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* title = new QLabel(u"Estrutura do   Item "_s);
    title->setStyleSheet(u"font-weight: bold"_s);
    layout->addWidget(title);
    // The column order must match the QStringList built when the list is loaded. The four
    // zero-width id columns count too, which puts the description at index 4, where the deletion
    // reads it.
    m_list = makeOrderList(u"ListEstrutura"_s,
        { { u"ID_ORCAMENTO_ITEM_ESTRUTURA"_s, 0, {} }, { u"ID_ORCAMENTO_ITEM"_s, 0, {} }, { u"ID_ORCAMENTO"_s, 0, {} },
            { u"ID_ITEM_ESTRUTURA"_s, 0, {} }, { u"Descrição Interna"_s, 380, Qt::AlignLeft },
            { u"Un"_s, 50, Qt::AlignHCenter }, { u"Qte"_s, 90, Qt::AlignRight }, { u"Vl.Unitário"_s, 100, Qt::AlignRight },
            { u"Vl.Total"_s, 100, Qt::AlignRight } });
    // Keeps about six text lines in view when space is short: with a font 16 pixels high the
    // minimum is 96 pixels, and the scroll area takes care of the rest.
    m_list->setMinimumHeight(6 * m_list->fontMetrics().height());
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    auto* load = makeOrderButton(u"cmd_Load_Estrutura"_s, u"Carregar Estrutura"_s);
    auto* remove = makeOrderButton(u"cmd_excluir_Item_estrutura"_s, u"EXCLUIR"_s);
    auto* add = makeOrderButton(u"cmd_AddEstruturaOrcamento"_s, u"ADICIONAR ITEM A ESTRUTURA"_s);
    m_subtotal = new QLineEdit;
    m_subtotal->setObjectName(u"txt_subtotal_Estrutura"_s);
    m_subtotal->setReadOnly(true);
    // The element type is spelled out because buttons, label and line edit are different pointer
    // types, from which the loop could not deduce a common one.
    for (QWidget* control : std::initializer_list<QWidget*> { load, remove, add, new QLabel(u"Valor da Estrutura"_s), m_subtotal })
        buttons->addWidget(control);
    layout->addLayout(buttons);

    m_frame = new QGroupBox(u"Alterando Estrutura no Orçamento"_s);
    m_frame->setObjectName(u"Frame_EstruturaOrcamento"_s);
    auto* grid = new QGridLayout(m_frame);
    m_descricao = new platform::ComboBox;
    m_descricao->setObjectName(u"cbo_Descr_Item_Estrutura"_s);
    m_codigo = new platform::ComboBox;
    m_codigo->setObjectName(u"cbo_Cod_Item_Estrutura"_s);
    grid->addWidget(new QLabel(u"Descrição Interna"_s), 0, 0, 1, 2);
    grid->addWidget(m_descricao, 1, 0, 1, 2);
    grid->addWidget(new QLabel(u"Desenho / Código Interno"_s), 0, 2);
    grid->addWidget(m_codigo, 1, 2);
    m_quantidade = labelledBox(grid, u"txt_Qtde_Estrutura"_s, u"Quantidade"_s, 0);
    m_unitario = labelledBox(grid, u"txt_vl_Unitario_Estrutura"_s, u"Valor Unit.Orig."_s, 1);
    m_total = labelledBox(grid, u"txt_Valor_Total_Item_Estrutura"_s, u"ValorTotal"_s, 2);
    m_total->setReadOnly(true);
    auto* save = makeOrderSaveButton(u"cmd_Salvar_Item_Estrutura"_s, u"CONFIRMAR"_s);
    auto* back = makeOrderButton(u"cmd_Fechar_Item_Estrutura"_s, u"VOLTAR"_s);
    grid->addWidget(save, 4, 1);
    grid->addWidget(back, 4, 2);
    m_frame->hide();
    layout->addWidget(m_frame);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    platform::scrollToWhenShown(m_frame, scroll);

    connect(load, &QPushButton::clicked, this, &QuotationStructurePanel::cmd_Load_Estrutura_Click);
    connect(add, &QPushButton::clicked, this, &QuotationStructurePanel::cmd_AddEstruturaOrcamento_Click);
    connect(remove, &QPushButton::clicked, this, &QuotationStructurePanel::cmd_excluir_Item_estrutura_Click);
    connect(save, &QPushButton::clicked, this, &QuotationStructurePanel::cmd_Salvar_Item_Estrutura_Click);
    connect(back, &QPushButton::clicked, m_frame, &QWidget::hide);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &QuotationStructurePanel::ListEstrutura_DblClick);
    // The calculation reports success each time because it counts an unreadable box as zero.
    // Refusing bad numbers is left to the save, which parses the boxes itself.
    m_subtotalWorkedOut = new platform::WorkedOut(m_frame, platform::WorkedOut::StaleOn::AnyChange, [this] {
        CALCULA_VALOR_SUBTOTAL_ITEM_ESTRUTURA();
        return true;
    });
    m_subtotalWorkedOut->watch({ m_quantidade, m_unitario });
    connect(m_descricao, &platform::ComboBox::clicked, this, [this] { componentChosen(m_descricao, 3); });
    connect(m_codigo, &platform::ComboBox::clicked, this, [this] { componentChosen(m_codigo, 1); });
    // The component is forgotten only when both combos are empty. Clearing the description while
    // the code still holds text keeps the chosen item and its numbers.
    connect(m_descricao, &platform::ComboBox::changed, this, [this] {
        if (m_descricao->currentText().isEmpty() && m_codigo->currentText().isEmpty()) {
            m_idItemComponente = 0;
            LIMPA_TEXT_ORACAMENTO_ITENS_ESTRUTURA();
        }
    });
}

void QuotationStructurePanel::loadCombos()
{
    common::CARREGA_COMBO_ITENS(*m_descricao, common::kDescricaoExterna, common::kSemFinalidade);
    common::CARREGA_COMBO_ITENS(*m_codigo, common::kCodigoExterno, common::kSemFinalidade);
    m_descricao->setCurrentIndex(-1);
    m_codigo->setCurrentIndex(-1);
}

// A line id of 0 stands for a line not saved yet: the subtotal is blank and the list empty. The
// entry frame is hidden, but its boxes, m_idComponente and m_idItemComponente are left alone;
// reloadAfterChange relies on that to bring back a half-typed new component.
void QuotationStructurePanel::setLine(qint64 idOrcamento, qint64 idLinha, const Decimal& storedTotal, const common::LoadedRecord& loadedLine)
{
    m_idOrcamento = idOrcamento;
    m_idLinha = idLinha;
    m_loadedLine = loadedLine;
    m_frame->hide();
    m_subtotal->setText(idLinha > 0 ? platform::formatNumber(storedTotal, u"###,##0.00") : QString());
    CARREGA_LISTVIEW_ORCAMENTOS_ITEM_ESTRUTURA();
}

void QuotationStructurePanel::CARREGA_LISTVIEW_ORCAMENTOS_ITEM_ESTRUTURA()
{
    // Cleared before the check and the query, so neither an unsaved line nor a failed read leaves
    // another line's components on show.
    m_list->clear();
    if (m_idLinha == 0)
        return;
    (void)common::attempt(u"A estrutura do item não foi carregada."_s, [this] {
        fillOrderList(m_list, structures().lista(m_idLinha), u"ID_ORCAMENTO_ITEM_ESTRUTURA"_s, [](const platform::Query& row) {
            return QStringList { row.text(u"ID_ORCAMENTO_ITEM_ESTRUTURA"_s), row.text(u"ID_ORCAMENTO_ITEM"_s),
                row.text(u"ID_ORCAMENTO"_s), row.text(u"ID_ITEM"_s), row.text(u"DESCRI_INT_ITEM"_s), row.text(u"Unidade"_s),
                platform::formatPlainNumber(row.decimal(u"Quantidade"_s)),
                platform::formatNumber(row.decimal(u"Valor_Unitario"_s), u"###,##0.0000"),
                platform::formatNumber(row.decimal(u"Valor_SubTotal"_s), u"###,##0.00") };
        });
    });
}

// The box gets text with two decimals, the editor the Decimal itself, from which it recomputes the
// line's prices.
void QuotationStructurePanel::showTotal(const Decimal& total)
{
    m_subtotal->setText(platform::formatNumber(total, u"###,##0.00"));
    m_editor->setStructureTotal(total);
}

// Returns true only when the structure was stored; a declined question, an invalid line and a
// failed save all give false. The replace flag goes to TRAZER_ESTRUTURA unchanged.
bool QuotationStructurePanel::bringStructure(bool replace)
{
    const QString question = u"Deseja trazer a estrutura do Item : "_s + m_editor->productDescription() + u" ?"_s;
    if (platform::askYesNo(question, kImportTitle) != platform::DialogAnswer::Yes)
        return false;
    QuotationLine line;
    // The line's values are stored together with the structure, so a box the editor refuses stops
    // the import before anything is written.
    if (const QString refusal = m_editor->readLine(line); !refusal.isEmpty()) {
        platform::tellError(refusal);
        return false;
    }
    Decimal total;
    bool refused = false;
    const bool done = common::attempt(u"A estrutura não foi trazida."_s, [&] {
        // The refusal is only noted here and thrown on, so that attempt still handles it like
        // other failures. The flag lets the code below tell a refused document from, say, a lost
        // connection.
        try {
            total = structures().TRAZER_ESTRUTURA(m_idOrcamento, m_idLinha, line, replace, common::AuditStamp::fromSession(), m_loadedLine);
        } catch (const common::DocumentRefused&) {
            refused = true;
            throw;
        }
    });
    CARREGA_LISTVIEW_ORCAMENTOS_ITEM_ESTRUTURA();
    if (done) {
        // The signal comes before the total. Its receiver reloads the line and calls setLine,
        // which writes the stored total into the subtotal box; in the reverse order that reload
        // would come on top of the new figures.
        emit lineSaved();
        showTotal(total);
    } else if (refused) {
        // After a refusal the screen no longer matches what is stored, so the line is reloaded
        // although nothing was saved. Other failures leave the screen as it is.
        emit lineSaved();
    }
    return done;
}

void QuotationStructurePanel::cmd_Load_Estrutura_Click()
{
    const qint64 idItem = m_editor->idItemSelecionado();
    if (m_idLinha <= 0 || idItem <= 0) {
        platform::tell(u"Produto não encontrado."_s, kImportTitle, platform::MessageIcon::Critical);
        return;
    }
    // An item without a registered structure ends the click silently, before the question is
    // asked.
    if (!common::ITEM_TEM_ESTRUTURA(database(), idItem))
        return;
    (void)bringStructure(true);
}

void QuotationStructurePanel::cmd_AddEstruturaOrcamento_Click()
{
    // A component is stored under its line's id, so the line has to exist first.
    if (m_idLinha == 0) {
        platform::tellError(u"Item não Encontrado. Salve primeiramente o Item."_s);
        return;
    }
    LIMPA_TEXT_ORACAMENTO_ITENS_ESTRUTURA();
    // Id 0 makes the next confirmation add a component. Without this reset, one opened earlier
    // would be overwritten with the new values.
    m_idComponente = 0;
    m_idItemComponente = 0;
    // Only the description combo is blocked, because it alone has a handler for changed text here.
    const QSignalBlocker block(m_descricao);
    m_descricao->setEditText(QString());
    m_codigo->setEditText(QString());
    m_frame->show();
    platform::panelLoadedAfresh(m_frame);
}

void QuotationStructurePanel::ListEstrutura_DblClick()
{
    const qint64 id = m_list->currentKey();
    if (id != 0)
        (void)openComponent(id);
}

// Reads the component from the database again instead of taking the list's formatted texts, and
// keeps the loaded record for the later save. If the read fails or the row is gone, it returns
// false before touching the entry or the ids.
bool QuotationStructurePanel::openComponent(qint64 id)
{
    std::optional<platform::Row> row;
    if (!common::attempt(u"O item de estrutura não pôde ser lido."_s, [&] { row = structures().componente(id); }) || !row)
        return false;
    m_idComponente = id;
    m_loadedComponent = QuotationStructures::componentLoadedOf(*row);
    LIMPA_TEXT_ORACAMENTO_ITENS_ESTRUTURA();
    m_idItemComponente = row->int64(u"ID_ITEM"_s);
    {
        // While both combos are empty, the change handler would reset m_idItemComponente, which
        // was set just above. An item with a blank external description could trigger that.
        const QSignalBlocker block(m_descricao);
        m_descricao->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), m_idItemComponente, common::kDescricaoExterna));
        m_codigo->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), m_idItemComponente, common::kCodigoExterno));
    }
    m_quantidade->setText(platform::formatPlainNumber(row->decimal(u"Quantidade"_s)));
    m_unitario->setText(platform::formatNumber(row->decimal(u"Valor_Unitario"_s), u"###,##0.0000"));
    m_total->setText(platform::formatNumber(row->decimal(u"Valor_SubTotal"_s), u"###,##0.00"));
    // Filling the quantity and unit price counts as a change to watched boxes. The mark comes
    // after them, so the stored subtotal stands as the one that belongs to these values.
    m_subtotalWorkedOut->markWorkedOut();
    m_frame->show();
    platform::panelLoadedAfresh(m_frame);
    return true;
}

// Brings the entry frame back after a refused save, since the reload hides it. An existing
// component is read again, so its typed changes give way to the stored values and a fresh loaded
// record; the clerk then has to confirm anew.
void QuotationStructurePanel::reloadAfterChange()
{
    // Copied before the signal, because its receivers call back into this panel.
    const qint64 component = m_idComponente;
    // The line frame reloads the line (and with it this panel, whose component frame it closes).
    emit lineSaved();
    if (component > 0)
        (void)openComponent(component);
    else
        m_frame->show(); // a new component keeps what was typed
}

void QuotationStructurePanel::cmd_excluir_Item_estrutura_Click()
{
    // The question and the deletion concern the same selected row; none selected: nothing.
    const int selected = m_list->currentRow();
    if (selected < 0)
        return;
    // Key and description are taken before the question opens, so the row named in it is the row
    // deleted even if the selection moves.
    const qint64 id = m_list->key(selected);
    const QString description = m_list->listModel()->index(selected, 4).data().toString();
    const QString question = u"Item: "_s + description + u"\r\n\r\nAtenção!! Deseja realmente Excluir esse Item de Estrutura?"_s;
    if (platform::askYesNo(question, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    (void)common::attempt(u"O item de estrutura não foi excluído."_s, [&] {
        const auto total = structures().EXCLUIR_ORCAMENTO_ITEM_ESTRUTURA(m_idOrcamento, m_idLinha, id, common::AuditStamp::fromSession());
        // Without a returned total the subtotal and the editor keep their figures; the list is
        // reloaded either way.
        if (total)
            showTotal(*total);
    });
    CARREGA_LISTVIEW_ORCAMENTOS_ITEM_ESTRUTURA();
}

void QuotationStructurePanel::cmd_Salvar_Item_Estrutura_Click()
{
    // The subtotal must agree with the boxes before they are read; a false here stops the save
    // with the frame still open.
    if (!platform::workOutBeforeSave(m_frame))
        return;
    QuotationComponent component { m_idItemComponente, {}, {} };
    // Pairs each box with the member it fills, so both numbers share one parse and one refusal.
    // The first bad box ends the save, and its caption is picked by comparing the pointer.
    const std::pair<QLineEdit*, Decimal*> numbers[] = { { m_quantidade, &component.quantidade }, { m_unitario, &component.valorUnitario } };
    for (const auto& [box, into] : numbers) {
        const auto value = platform::parseNumber(box->text());
        if (!value) {
            platform::tellError(u"Digite apenas números no campo %1."_s.arg(box == m_quantidade ? u"Quantidade"_s : u"Valor Unit.Orig."_s));
            return;
        }
        *into = *value;
    }
    QuotationLine line;
    // Confirming a component stores the line as well, so an invalid box in the "Item" tab blocks
    // it too.
    if (const QString refusal = m_editor->readLine(line); !refusal.isEmpty()) {
        platform::tellError(refusal);
        return;
    }
    Decimal total;
    bool refused = false;
    const bool done = common::attempt(u"O item de estrutura não foi salvo."_s, [&] {
        try {
            // A new component passes an empty record. m_loadedComponent may still hold the one
            // opened before, which has nothing to do with the row being added.
            total = structures().CONFIRMAR_COMPONENTE(m_idOrcamento, m_idLinha, m_idComponente, component, line,
                common::AuditStamp::fromSession(), m_loadedLine, m_idComponente > 0 ? m_loadedComponent : common::LoadedRecord());
        } catch (const common::DocumentRefused&) {
            refused = true;
            throw;
        }
    });
    CARREGA_LISTVIEW_ORCAMENTOS_ITEM_ESTRUTURA();
    // Handled before the early return, because a refusal also leaves done false. Any other failure
    // keeps the frame open with what was typed.
    if (refused)
        reloadAfterChange();
    if (!done)
        return;
    m_frame->hide();
    // Same order as in bringStructure: the reload first, then the new total over it.
    emit lineSaved();
    showTotal(total);
}

// Works out the subtotal for display only. A box that does not parse counts as zero, and a result
// of zero or less is shown as 0,00: a total of -5 appears as 0,00, not as a negative amount. The
// item id is irrelevant to the sum, hence the 0.
void QuotationStructurePanel::CALCULA_VALOR_SUBTOTAL_ITEM_ESTRUTURA()
{
    const auto number = [](const QLineEdit* box) { return platform::parseNumber(box->text()).value_or(Decimal()); };
    const Decimal total = QuotationComponent { 0, number(m_quantidade), number(m_unitario) }.subtotal();
    m_total->setText(total > Decimal() ? platform::formatNumber(total, u"###,##0.00") : u"0,00"_s);
}

// The text of the combo used is resolved to an item id, with kind passed on to the lookup. The
// order matters: clearing the boxes after the item data had been loaded would wipe the unit price
// just filled in. A quantity typed earlier is lost when the component changes.
void QuotationStructurePanel::componentChosen(platform::ComboBox* combo, int kind)
{
    m_idItemComponente = common::RETORNA_ID_ITEM(database(), combo->currentText(), kind);
    LIMPA_TEXT_ORACAMENTO_ITENS_ESTRUTURA();
    CARREGA_DADOS_PRODUTO_ESTRUTURA();
}

void QuotationStructurePanel::CARREGA_DADOS_PRODUTO_ESTRUTURA()
{
    // With no item found, both combos keep their text and the number boxes stay cleared.
    if (m_idItemComponente == 0)
        return;
    const auto item = database().selectOne(u"SELECT DESCRI_EXT_ITEM, COD_EXT_ITEM, VALOR_VENDA FROM ITEM WHERE ID_ITEM = ?"_s,
        { m_idItemComponente });
    if (!item)
        return;
    // Both combos are set to the same item, whichever was used. The blocker keeps a blank
    // description from resetting the id while the code box is empty.
    const QSignalBlocker block(m_descricao);
    m_descricao->setEditText(item->text(u"DESCRI_EXT_ITEM"_s));
    m_codigo->setEditText(item->text(u"COD_EXT_ITEM"_s));
    // A null sale price leaves the box empty for the clerk to fill in, instead of showing a price
    // of zero.
    if (!item->isNull(u"VALOR_VENDA"_s))
        m_unitario->setText(platform::formatNumber(item->decimal(u"VALOR_VENDA"_s), u"###,##0.0000"));
}

// Clears the numbers only; the combos and the ids belong to the callers, which set them before or
// after as they need.
void QuotationStructurePanel::LIMPA_TEXT_ORACAMENTO_ITENS_ESTRUTURA()
{
    m_quantidade->clear();
    m_unitario->clear();
    // The cleared boxes show the subtotal worked out from them, as leaving them shows it: a box
    // typed into and set back leaves the figure as it was.
    CALCULA_VALOR_SUBTOTAL_ITEM_ESTRUTURA();
    m_subtotalWorkedOut->markWorkedOut();
}

} // namespace sales
