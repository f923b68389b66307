/*
 * Runs the item window as two faces of one form, a searchable list and a single item with its
 * boxes and tabs; showListMode shows one of them at a time. m_idItemAtual and m_alterando carry
 * the state between them: a click on a row sets the id, opening a stored item or saving sets the
 * edit mode, and reloading the list puts the id back to 0. The tab panels learn both values
 * through TRAVA_BOTOES, which therefore runs before they load or react to a save. m_loadedRow
 * keeps the row as last read for the save to compare.
 */
#include "items/ui/form_ITEM.h"

#include "common/ui/SessionWindowSupport.h"
#include "common/ui/WindowRoutines.h"
#include "platform/widgets/ActionButton.h"

#include "common/RegisterFrameData.h"
#include "common/TextRoutines.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/RegisterFrame.h"
#include "items/EstoqueConsulta.h"
#include "items/ItemRegisterList.h"
#include "items/ui/EspecificacaoPanel.h"
#include "items/ui/EstruturaPanel.h"
#include "items/ui/ItemBoxes.h"
#include "items/ui/ItemRoutingPanel.h"
#include "items/ui/ItemTabPanel.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/WorkedOut.h"
#include "platform/widgets/PanelLeaving.h"
#include "common/ui/desk/RightsCheck.h"
#include "common/Session.h"
#include "common/ui/desk/Reports.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtDebug>

namespace items {

using namespace Qt::StringLiterals;

namespace {

// Serves both as the tab's caption and as the text Form_Load looks for when it hides the tab, so
// the two uses must stay the same string.
const QString kCommercialTab = u"Comercial / Tributos"_s;

using common::window_support::database;

} // namespace

form_ITEM::form_ITEM(QWidget* parent)
    : FormBase(parent)
    , m_frameItemList(new QFrame(this))
    , m_frameControles(new QFrame(this))
    , m_frameOptPrint(new QGroupBox(u"  Opções de Impressão  "_s, this))
    , m_frameItem(new QWidget(this))
    , m_reportRunner([](const QString& key, qint64 idItem) {
        // The launcher takes the id as a double, which holds whole numbers exactly up to 2^53.
        desk::IMPRIMIR_RELATORIO(key, {}, {}, false, {}, static_cast<double>(idItem), 0, false, 0, false);
    })
{
    setClosesOnEscape(true);
    setObjectName(u"form_ITEM"_s);
    setWindowTitle(u"  Cadastro / Ficha Técnica do Produto"_s);
    resize(1100, 720);
    buildListFrame();
    buildButtonBar();
    buildPrintFrame();
    buildItemFrame();

    // The list and the item frame have the same stretch. As only one of them is visible at a time,
    // the visible one takes all the spare height.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_frameOptPrint);
    layout->addWidget(m_frameItemList, 1);
    layout->addWidget(m_frameControles);
    layout->addWidget(m_frameItem, 1);
    m_frameOptPrint->hide();
    showListMode(true);

    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // Limits F2 to the time when the focus is in this window or one of its children, so another
    // window open in the same main window does not start a new item here.
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, &form_ITEM::cmd_NovoRegistro_Click);

    // Must come last: it fills boxes and panels made by buildItemFrame, and the list load reads
    // the row limit from a box made by buildButtonBar.
    Form_Load();
}

form_ITEM::~form_ITEM() = default;

// The runner replaces the default for the label and all the sheets. It must hold a callable,
// because calling an empty std::function throws std::bad_function_call.
void form_ITEM::setReportRunner(ReportRunner runner)
{
    m_reportRunner = std::move(runner);
}

void form_ITEM::buildListFrame()
{
    m_frameItemList->setObjectName(u"Frame_ItemList"_s);
    m_list = new platform::ListView(m_frameItemList);
    m_list->setObjectName(u"lstv_Item"_s);
    m_list->addColumn(u"Cod. Produto"_s, 90);
    m_list->addColumn(u"Descrição Interna"_s, 320);
    m_list->addColumn(u"Descrição Comercial"_s, 320);
    m_list->addColumn(u"Código"_s, 160);
    m_list->addColumn(u"Status"_s, 70);
    m_txtPesquisa = new QLineEdit(m_frameItemList);
    m_txtPesquisa->setObjectName(u"txt_PesquisaItem"_s);
    m_optDescricaoInterna = new QRadioButton(u"Descrição Interna"_s, m_frameItemList);
    m_optDescricaoInterna->setObjectName(u"opt_DescricaoInterna"_s);
    m_optDescricaoInterna->setChecked(true);
    m_optDescricaoComercial = new QRadioButton(u"Descrição Comercial"_s, m_frameItemList);
    m_optDescricaoComercial->setObjectName(u"opt_DescricaoComercial"_s);
    m_optCodigo = new QRadioButton(u"Código Interno"_s, m_frameItemList);
    m_optCodigo->setObjectName(u"Opt_Codigo"_s);
    m_cboFinalidadePesquisa = new platform::ComboBox(m_frameItemList);
    m_cboFinalidadePesquisa->setObjectName(u"cbo_FinalidadeProduto_Pesquisa"_s);
    // The search holds no work.
    platform::holdsNoWork(m_txtPesquisa);
    platform::holdsNoWork(m_cboFinalidadePesquisa);

    auto* search = new QHBoxLayout;
    search->addWidget(m_txtPesquisa, 1);
    search->addWidget(m_optDescricaoInterna);
    search->addWidget(m_optDescricaoComercial);
    search->addWidget(m_optCodigo);
    search->addWidget(new QLabel(u"Finalidade"_s, m_frameItemList));
    search->addWidget(m_cboFinalidadePesquisa);
    auto* layout = new QVBoxLayout(m_frameItemList);
    layout->addLayout(search);
    layout->addWidget(m_list, 1);

    connect(m_txtPesquisa, &QLineEdit::textChanged, this, &form_ITEM::txt_PesquisaItem_Change);
    // The clicked signal comes from the user's action and not from setChecked, so checking the
    // default option above loads nothing while the window is still being built.
    for (QRadioButton* option : { m_optDescricaoInterna, m_optDescricaoComercial, m_optCodigo })
        connect(option, &QRadioButton::clicked, this, &form_ITEM::CARREGA_LISTVIEW_ITEM);
    // Picking a purpose stores its id before the reload, because the list filter takes the id from
    // m_idFinalidadePesquisa and not from the box.
    connect(m_cboFinalidadePesquisa, &platform::ComboBox::clicked, this, [this](int index) {
        m_idFinalidadePesquisa = m_cboFinalidadePesquisa->idAt(index);
        CARREGA_LISTVIEW_ITEM();
    });
    // Handles only the emptied box, which drops the purpose filter. Other text changes are ignored
    // here, since a picked entry arrives through the clicked signal above.
    connect(m_cboFinalidadePesquisa, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        m_idFinalidadePesquisa = 0;
        CARREGA_LISTVIEW_ITEM();
    });
    connect(m_list, &platform::ListView::clicked, this, &form_ITEM::lstv_Item_Click);
    connect(m_list, &platform::ListView::doubleClicked, this, &form_ITEM::lstv_Item_DblClick);
}

void form_ITEM::buildButtonBar()
{
    m_frameControles->setObjectName(u"frame_Controles"_s);
    auto* novo = platform::makeActionButton(m_frameControles, u"cmd_NovoRegistro"_s, platform::ButtonAction::Add, u"ADICIONAR"_s);
    auto* excluir = platform::makeActionButton(m_frameControles, u"cmd_EXCLUIR"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s);
    auto* atualizar = platform::makeActionButton(m_frameControles, u"cmd_atualizar"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s);
    auto* imprimir = platform::makeActionButton(m_frameControles, u"cmd_Imprimir"_s, platform::ButtonAction::Print, u"IMPRIMIR FICHA TÉCNICA"_s);
    m_txtQtdeListV = new QLineEdit(m_frameControles);
    m_txtQtdeListV->setObjectName(u"txt_QtdeListV"_s);
    platform::holdsNoWork(m_txtQtdeListV); // how many rows the list shows
    m_txtTotal = new QLineEdit(m_frameControles);
    m_txtTotal->setObjectName(u"txt_tt_Registros"_s);
    m_txtTotal->setReadOnly(true);
    auto* layout = new QHBoxLayout(m_frameControles);
    for (QPushButton* button : { novo, excluir, atualizar, imprimir })
        layout->addWidget(button);
    layout->addStretch();
    layout->addWidget(new QLabel(u"Registros a Exibir:"_s, m_frameControles));
    layout->addWidget(m_txtQtdeListV);
    layout->addWidget(new QLabel(u"Total de Registros:"_s, m_frameControles));
    layout->addWidget(m_txtTotal);

    connect(novo, &QPushButton::clicked, this, &form_ITEM::cmd_NovoRegistro_Click);
    connect(excluir, &QPushButton::clicked, this, &form_ITEM::cmd_EXCLUIR_Click);
    connect(atualizar, &QPushButton::clicked, this, &form_ITEM::CARREGA_LISTVIEW_ITEM);
    // Only opens the row of print choices; nothing is printed until one of its buttons is pressed.
    connect(imprimir, &QPushButton::clicked, m_frameOptPrint, &QWidget::show);
}

void form_ITEM::buildPrintFrame()
{
    m_frameOptPrint->setObjectName(u"Frame_OptPrint"_s);
    const auto printButton = [this](const QString& name, const QString& caption) {
        return platform::makeActionButton(m_frameOptPrint, name, platform::ButtonAction::Print, caption, platform::ButtonText::Shown);
    };
    auto* barcode = printButton(u"cmd_ImprimirBarcode"_s, u"Código Barras"_s);
    auto* ftp = printButton(u"cmd_ImprimirFTP"_s, u"F.T.P."_s);
    auto* processo = printButton(u"cmd_ImprimirFolhaProcesso"_s, u"Folha de Processo"_s);
    auto* valorizada = printButton(u"cmd_ImprimirFTPValorizada"_s, u"F.T.P. Valorizada"_s);
    auto* layout = new QHBoxLayout(m_frameOptPrint);
    for (QPushButton* button : { barcode, ftp, processo, valorizada })
        layout->addWidget(button);

    connect(barcode, &QPushButton::clicked, this, &form_ITEM::cmd_ImprimirBarcode_Click);
    // The three sheets differ only in their report key, so they share printSheet. The label has
    // its own handler because it can also run for all the items.
    connect(ftp, &QPushButton::clicked, this, [this] { printSheet(u"FichaTecnicaItem"_s); });
    connect(processo, &QPushButton::clicked, this, [this] { printSheet(u"FichaTecnicaItemProcesso"_s); });
    connect(valorizada, &QPushButton::clicked, this, [this] { printSheet(u"Ficha_Tecnica_Estrutura_Valorizado"_s); });
}

void form_ITEM::buildItemFrame()
{
    m_frameItem->setObjectName(u"frame_Item"_s);
    auto* itemArea = new QWidget(m_frameItem);
    m_tabs = new QTabWidget(m_frameItem);
    m_tabs->setObjectName(u"SST_CadProduto"_s);
    auto* commercial = new QWidget(m_tabs);
    auto* notes = new QWidget(m_tabs);
    // One ItemBoxes object spreads the item's own fields over three places: the area above the
    // tabs, the commercial tab and the notes tab. That is why those two tabs are plain widgets and
    // not in m_panels.
    m_boxes = new ItemBoxes(itemArea, commercial, notes);

    auto* routing = new ItemRoutingPanel(m_tabs);
    // m_panels holds plain pointers, used to send the same call to each panel in turn; the tab
    // widget, as Qt parent, owns the panels. A new item tab must be added here too, or it would
    // never learn the current item.
    m_panels.push_back(routing);
    m_tabs->addTab(routing, u"Roteiros e Operações"_s);
    m_estrutura = new EstruturaPanel(m_tabs);
    m_especificacao = new EspecificacaoPanel(m_tabs);
    m_panels.push_back(m_estrutura);
    m_panels.push_back(m_especificacao);
    m_tabs->addTab(m_estrutura, u"Estrutura do Produto"_s);
    m_tabs->addTab(m_especificacao, u"Folha de Processos"_s);
    m_tabs->addTab(commercial, kCommercialTab);
    m_tabs->addTab(notes, u"Observações"_s);

    auto* salvar = platform::makeActionButton(m_frameItem, u"cmd_SalvarProduto"_s, platform::ButtonAction::Save, u"SALVAR"_s);
    auto* voltar = platform::makeActionButton(m_frameItem, u"cmd_fechar_registro"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(salvar);
    buttons->addWidget(voltar);
    auto* layout = new QVBoxLayout(m_frameItem);
    layout->addWidget(itemArea);
    layout->addLayout(buttons);
    layout->addWidget(m_tabs, 1);

    connect(salvar, &QPushButton::clicked, this, &form_ITEM::cmd_SalvarProduto_Click);
    connect(voltar, &QPushButton::clicked, this, &form_ITEM::cmd_fechar_registro_Click);
}

void form_ITEM::Form_Load()
{
    // A failed read of the lists is only logged, and the window still opens. The calls share one
    // try block, so a failure in the first also skips those after it.
    try {
        m_boxes->fillCombos();
        common::CARREGA_COMBO_FINALIDADE_PRODUTO(*m_cboFinalidadePesquisa);
        m_estrutura->fillCombos();
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "form_ITEM:" << error.userText();
    }
    // Runs before the list load because it writes the row limit that the load reads.
    Form_Activate();
    CARREGA_LISTVIEW_ITEM();
    m_tabs->setCurrentIndex(0);
    // The prices and taxes are for Master users only.
    if (!desk::TEM_PERMISSAO(u"Master"_s)) {
        // Finds the tab by its caption and not by a fixed index, so the tabs can be reordered
        // without exposing the wrong one. Hiding a tab keeps the indexes of the others, which lets
        // the loop go on.
        for (int i = 0; i < m_tabs->count(); ++i) {
            if (m_tabs->tabText(i) == kCommercialTab)
                m_tabs->setTabVisible(i, false);
        }
    }
}

// Shows the number of records and resets the row limit to that number, at most 30: a total of 412
// gives "30", a total of 12 gives "12". The total is read back from the box text, so it must be
// plain digits; any other text converts to 0.
void form_ITEM::Form_Activate()
{
    m_txtTotal->clear();
    m_txtTotal->setText(MOSTRAR_QTDE_REGISTROS(database()));
    const qint64 total = m_txtTotal->text().toLongLong();
    m_txtQtdeListV->setText(total > 30 ? u"30"_s : QString::number(total));
}

// Refreshes the counters each time the window is shown with the list on view, which also
// overwrites a row limit the user typed. While an item is open they are left alone.
void form_ITEM::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (m_frameItemList->isVisible())
        Form_Activate();
}

void form_ITEM::showListMode(bool list)
{
    m_frameItemList->setVisible(list);
    m_frameControles->setVisible(list);
    m_frameItem->setVisible(!list);
    // The print choices belong to the list, so they close when an item opens. Returning to the
    // list does not bring them back.
    if (!list)
        m_frameOptPrint->hide();
    common::fitSubWindow(this);
}

// Rebuilds the list from the search text, the chosen column, the purpose and the row limit. The
// selection goes with the old rows: m_idItemAtual becomes 0, so delete and the sheets need a new
// click on a row.
void form_ITEM::CARREGA_LISTVIEW_ITEM()
{
    m_list->clear();
    m_idItemAtual = 0;
    ItemListFilter filter;
    filter.text = m_pesquisaItem;
    // Internal description is the fallback when neither of the other two options is checked.
    filter.column = m_optDescricaoComercial->isChecked() ? ItemSearchColumn::DescricaoComercial
        : m_optCodigo->isChecked()                       ? ItemSearchColumn::CodigoInterno
                                                         : ItemSearchColumn::DescricaoInterna;
    // The text in the box decides whether the purpose filters at all; the id only says which
    // purpose.
    filter.filterPurpose = !m_cboFinalidadePesquisa->currentText().isEmpty();
    filter.idFinalidade = m_idFinalidadePesquisa;
    filter.limit = common::rowLimit(m_txtQtdeListV->text());
    try {
        // The rows are gathered first and added in one go, so a read that fails midway leaves the
        // list empty and not half filled. Each row's key is the item id, which lstv_Item_Click
        // reads back.
        std::vector<platform::ListRow> rows;
        for (const ItemListRow& item : itemListRows(database(), filter)) {
            rows.push_back(platform::ListRow::of(item.idItem,
                { QString::number(item.idItem), item.descricaoInterna, item.descricaoComercial, item.codigoInterno,
                    item.inativo ? u"Inativo"_s : u"Ativo"_s }));
        }
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_LISTVIEW_ITEM:" << error.userText();
    }
}

// Keeps the search text free of apostrophes. Typing D'AGUA makes setText write DAGUA, which fires
// this handler again; that inner call stores the text and reloads, and the outer one just returns.
void form_ITEM::txt_PesquisaItem_Change()
{
    const QString text = m_txtPesquisa->text();
    if (text.contains(u'\'')) {
        m_txtPesquisa->setText(QString(text).remove(u'\''));
        return; // the change of the cleaned text reloads the list
    }
    m_pesquisaItem = text;
    CARREGA_LISTVIEW_ITEM();
}

// Passes the current id and the edit mode to each panel, then sets its buttons by that mode. Call
// it after both members have their new values, or the panels would go on working with the previous
// item.
void form_ITEM::TRAVA_BOTOES()
{
    for (ItemTabPanel* panel : m_panels) {
        panel->setCurrentItem(m_idItemAtual, m_alterando);
        panel->lockButtons(m_alterando);
    }
}

void form_ITEM::LIMPA_LIST_ADICIONAIS()
{
    for (ItemTabPanel* panel : m_panels)
        panel->clearList();
}

void form_ITEM::FECHAR_FRAMES_ADICIONAIS()
{
    for (ItemTabPanel* panel : m_panels)
        panel->closeFrames();
}

// Starts an unsaved item with id 0 and m_alterando false, the pair that makes the save insert a
// row. A row left in m_loadedRow by an earlier item does no harm, since the save looks at it only
// in edit mode.
void form_ITEM::cmd_NovoRegistro_Click()
{
    m_frameControles->hide();
    m_alterando = false;
    m_boxes->setCopyCommercialTexts(true);
    m_boxes->LIMPA_TEXT_ITEM();
    m_idItemAtual = 0;
    m_boxes->proposeNew(common::currentSession().dataServidorText());
    TRAVA_BOTOES();
    LIMPA_LIST_ADICIONAIS();
    FECHAR_FRAMES_ADICIONAIS();
    showListMode(false);
    // Comes after the boxes are cleared and filled with the proposed values, so that this filling
    // does not itself count as unsaved work.
    markSaved();
}

void form_ITEM::lstv_Item_Click()
{
    m_idItemAtual = 0;
    m_idItemAtual = m_list->currentKey();
}

void form_ITEM::lstv_Item_DblClick()
{
    // Takes the id from the row again and does not rely on an earlier click. A key of 0 means no
    // item, and nothing opens.
    lstv_Item_Click();
    if (m_idItemAtual == 0)
        return;
    m_alterando = true;
    openCurrentItem();
}

// Loads the current item into the boxes and its tabs, and shows it.
void form_ITEM::openCurrentItem()
{
    m_boxes->setCopyCommercialTexts(false);
    m_boxes->LIMPA_TEXT_ITEM();
    m_estrutura->CARREGA_LBL_CARAC();
    // The panels get the new id here, before loadList below asks them to read their rows.
    TRAVA_BOTOES();
    LIMPA_LIST_ADICIONAIS();
    // Dropped before the read, so if the read fails or finds no row, the save cannot compare this
    // item with the row of the one opened before it.
    m_loadedRow.reset();
    try {
        if (const auto row = common::RegisterFrameData(database(), u"ITEM"_s, u"ID_ITEM"_s).row(m_idItemAtual))
            showStoredItem(*row);
    } catch (const platform::DatabaseError& error) {
        platform::tell(error.userText(), u"ERRO"_s, platform::MessageIcon::Critical);
    }
    for (ItemTabPanel* panel : m_panels)
        panel->loadList();
    showListMode(false);
    markSaved();
}

// Shows the stored row and keeps it: the save compares what it held of every column written.
void form_ITEM::showStoredItem(const platform::Row& row)
{
    m_boxes->CARREGA_ITEM_EDITANDO(row);
    m_loadedRow = row;
}

// Reads the row again to see whether the item can still be shown. Deleted items stay in the table
// marked EXCLUIDO, so finding a row is not enough.
bool form_ITEM::itemLive()
{
    try {
        const auto row = common::RegisterFrameData(database(), u"ITEM"_s, u"ID_ITEM"_s).row(m_idItemAtual);
        return row && !row->flag(u"EXCLUIDO"_s);
    } catch (const platform::DatabaseError&) {
        return false; // the list shows what is there
    }
}

// Checks first and writes after: pending box values are worked out, the boxes are asked for a
// reason to refuse, and the column values are built. Each of these steps can end the save before
// the database row is touched.
void form_ITEM::cmd_SalvarProduto_Click()
{
    if (!platform::workOutBeforeSave(m_frameItem))
        return;
    if (const QString refused = m_boxes->saveProblem(); !refused.isEmpty()) {
        platform::tell(refused, u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    // Filled by columnValues when it returns no values; it is then the message shown to the user.
    QString problem;
    std::optional<platform::ColumnValues> values;
    try {
        values = m_boxes->columnValues(problem);
    } catch (const platform::DatabaseError& error) {
        platform::tell(error.userText(), u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    if (!values) {
        platform::tell(problem, u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    try {
        common::RegisterFrameData data(database(), u"ITEM"_s, u"ID_ITEM"_s);
        data.setRecordName(u"O Item"_s);
        // Must be built before the next statement moves the values away, because it needs to know
        // which columns are about to be written. A new item has nothing to compare and passes an
        // empty record.
        const common::LoadedRecord loaded
            = m_alterando && m_loadedRow ? common::LoadedRecord::of(*m_loadedRow, *values) : common::LoadedRecord();
        // Id 0 asks for a new row, and the id returned becomes the current item. If save throws,
        // the assignment does not happen and m_idItemAtual keeps its value.
        m_idItemAtual = data.save(m_alterando ? m_idItemAtual : 0, std::move(*values), common::AuditStamp::fromSession(), {}, loaded);
    } catch (const common::DocumentRefused& refused) {
        // Another workstation deleted or saved the item meanwhile: the window shows what it left.
        platform::tellError(refused.message());
        // A live item is opened again with its stored values, which replace what was typed here.
        // Otherwise the window goes back to the list.
        if (itemLive())
            openCurrentItem();
        else
            cmd_fechar_registro_Click();
        return;
    } catch (const platform::DatabaseError& error) {
        // Nothing was written; the window stays in its mode with what was typed.
        platform::tell(error.userText(), u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    // From here on a new item counts as a stored one, so a second press of save updates the same
    // row and does not insert another.
    m_alterando = true;
    m_boxes->setCopyCommercialTexts(false);
    m_boxes->LIMPA_TEXT_ITEM();
    try {
        // Reads the row back so that m_loadedRow matches what this save wrote. With the old row
        // kept, the next save would compare against values this window itself has changed.
        if (const auto row = common::RegisterFrameData(database(), u"ITEM"_s, u"ID_ITEM"_s).row(m_idItemAtual))
            showStoredItem(*row);
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "CARREGA_ITEM_EDITANDO:" << error.userText();
    }
    markSaved();
    platform::tell(u"Salvo com Sucesso"_s, u"SALVANDO"_s, platform::MessageIcon::Information);
    // For a new item stored as 57, the panels still hold id 0 and the new-item mode. This gives
    // them 57 and the edit mode before itemSaved lets them act on it.
    TRAVA_BOTOES();
    for (ItemTabPanel* panel : m_panels)
        panel->itemSaved();
}

void form_ITEM::cmd_fechar_registro_Click()
{
    m_alterando = false;
    m_boxes->setCopyCommercialTexts(false);
    m_boxes->LIMPA_TEXT_ITEM();
    // Reloading also sets m_idItemAtual to 0, so no item stays current behind the list. The search
    // text and purpose are kept, and the user returns to the same search.
    CARREGA_LISTVIEW_ITEM();
    Form_Activate();
    showListMode(true);
    FECHAR_FRAMES_ADICIONAIS();
    markSaved();
}

bool form_ITEM::hasUnsavedChanges() const
{
    // The list's search box holds no work; only the item's own face does.
    return m_frameItem->isVisible() && FormBase::hasUnsavedChanges();
}

void form_ITEM::cmd_EXCLUIR_Click()
{
    // Both are needed: the id says what to delete, and the row supplies the description for the
    // question. Column 1 is the internal description.
    const int row = m_list->currentRow();
    if (m_idItemAtual == 0 || row < 0)
        return;
    const QString descricao = m_list->listModel()->text(row, 1);
    const auto answer
        = platform::askYesNo(u"Item: "_s + descricao + u"\r\n\r\nAtenção!! Deseja realmente Excluir esse Item ?"_s, u"EXCLUINDO"_s);
    if (answer != platform::DialogAnswer::Yes)
        return;
    try {
        common::RegisterFrameData(database(), u"ITEM"_s, u"ID_ITEM"_s).softDelete(m_idItemAtual, common::AuditStamp::fromSession());
    } catch (const platform::DatabaseError& error) {
        platform::tell(error.userText(), u"ERRO"_s, platform::MessageIcon::Critical);
    }
    // Reloads after a failure as well, so the list shows what the database holds. The id is then
    // 0, and pressing delete again does nothing until a row is clicked.
    CARREGA_LISTVIEW_ITEM();
}

void form_ITEM::printSheet(const QString& key)
{
    if (m_idItemAtual == 0) {
        platform::tell(u"Selecione um ITEM"_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
        return;
    }
    m_reportRunner(key, m_idItemAtual);
    m_frameOptPrint->hide();
}

void form_ITEM::cmd_ImprimirBarcode_Click()
{
    // Cancel, the third button, is the default, so pressing Enter by mistake prints nothing.
    const auto answer = platform::dialogs().message({ .text = u"Desja Imprimir a Etiquetas de Todos os ITENS ?\r\n\r\n"
                                                              "- Sim : Imprime Todos os Itens.\r\n"
                                                              "- Não : Imprime Apenas o Item Selecionado.\r\n"
                                                              "- Cancelar : Sair da Função."_s,
        .title = u"IMPRIMINDO ETIQUETAS."_s,
        .icon = platform::MessageIcon::Question,
        .buttons = platform::MessageButtons::YesNoCancel,
        .defaultButton = 3 });
    if (answer == platform::DialogAnswer::Cancel)
        return;
    // Yes sends id 0, which the runner takes as all the live items.
    m_reportRunner(u"Etiqueta_Estoque"_s, answer == platform::DialogAnswer::Yes ? 0 : m_idItemAtual);
    m_frameOptPrint->hide();
}

} // namespace items
