/*
 * Edits a company's price lists through two faces of one window: a surface that lists them, and a
 * frame for one list's header and items, with an entry frame for a single item. Clicking a row
 * stores its key, and loading, saving, deleting and copying work on that stored key; 0 stands for
 * nothing chosen or a list not yet saved. Separate flags tell an edit from an insert. Loading a
 * record also keeps its loaded state, which the save hands back so that a record changed elsewhere
 * can be refused. After a successful write the window reads the stored data again.
 */
#include "sales/ui/Form_ListaPrecos.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ColumnBoxes.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "sales/PriceListCopy.h"
#include "sales/PriceListItems.h"
#include "sales/PriceLists.h"
#include "sales/ui/SalesWindowSupport.h"

#include <QApplication>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;
using namespace window_support;
using common::attempt;

namespace {

using common::kCodigoInterno;
using common::kDescricaoInterna;
using common::kRazaoSocial;
using common::kFuncionarioFornecedor;
using common::kSemFinalidade;
// Index of "Cod. Produto" in the columns table of buildListFrame. It must follow any change to
// that order, because the delete question for an item takes its text from here.
constexpr int kCodProdutoColumn = 3;

} // namespace

// Both faces are built before any data is read, since the combos filled here are created by
// buildEntryFrame, which buildListFrame calls.
Form_ListaPrecos::Form_ListaPrecos(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_ListaPrecos"_s);
    setWindowTitle(u"  Lista de Preços"_s);
    setClosesOnEscape(true);
    common::MARCA_TELA_EM_DESENVOLVIMENTO(this, true, false);

    auto* layout = new QVBoxLayout(this);
    buildSurface();
    layout->addWidget(m_surface);
    layout->addWidget(buildListFrame());
    m_frmLista->hide();
    setMinimumSize(900, 560);

    // A failed lookup skips the ones after it and leaves their combos unfilled, but the window
    // still opens and goes on to read the price lists.
    try {
        common::CARREGA_COMBO_ENTIDADES(*m_cboVendedor, kRazaoSocial, kFuncionarioFornecedor);
        common::CARREGA_COMBO_ITENS(*m_cboItem, kCodigoInterno, kSemFinalidade);
        common::CARREGA_COMBO_ITENS(*m_cboDescricaoItem, kDescricaoInterna, kSemFinalidade);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os itens e os vendedores."_s, error.userText());
    }
    CARREGA_LISTVIEW_LISTA_PRECO();
}

void Form_ListaPrecos::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

// A single click only chooses a list for deleting or copying; a double click opens it. Qt sends
// clicked before doubleClicked, so lstv_Listas_Click has already stored the key when
// lstv_Listas_DblClick runs.
void Form_ListaPrecos::buildSurface()
{
    m_surface = new QWidget(this);
    auto* layout = new QVBoxLayout(m_surface);
    auto* buttons = new QHBoxLayout;
    auto* add = platform::makeActionButton(m_surface, u"Cmd_ADDLISTA"_s, platform::ButtonAction::Add, u"adicionar produto a lista de preços"_s);
    auto* del = platform::makeActionButton(m_surface, u"cmd_EXCLUIR_Lista"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s);
    auto* dup = platform::makeActionButton(m_surface, u"cmd_Duplicar"_s, platform::ButtonAction::Open, u"DUPLICAR"_s, platform::ButtonText::Shown);
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addWidget(dup);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_lstvListas = new platform::ListView(m_surface);
    m_lstvListas->setObjectName(u"lstv_Listas"_s);
    // Repeats the id shown in the next column. confirmSelectedList reads it from here for its
    // question, so the column has to stay although it is hidden.
    m_lstvListas->addColumn(u"id"_s, 0);
    m_lstvListas->setColumnHidden(0, true);
    m_lstvListas->addColumn(u"Número Lista"_s, 110, Qt::AlignCenter);
    m_lstvListas->addColumn(u"Nome Lista"_s, 420, Qt::AlignLeft | Qt::AlignVCenter);
    m_lstvListas->addColumn(u"Data Abertura"_s, 110, Qt::AlignCenter);
    m_lstvListas->addColumn(u"Qtde Itens"_s, 100);
    layout->addWidget(m_lstvListas);

    m_frmAguarde = new QFrame(m_surface);
    m_frmAguarde->setObjectName(u"frmAguarde"_s);
    m_frmAguarde->setFrameShape(QFrame::Box);
    auto* wait = new QVBoxLayout(m_frmAguarde);
    wait->addWidget(new QLabel(u"Aguarde atualizando sistema..."_s, m_frmAguarde));
    layout->addWidget(m_frmAguarde);
    m_frmAguarde->hide();

    connect(m_lstvListas, &QAbstractItemView::clicked, this, &Form_ListaPrecos::lstv_Listas_Click);
    connect(m_lstvListas, &QAbstractItemView::doubleClicked, this, &Form_ListaPrecos::lstv_Listas_DblClick);
    connect(add, &QPushButton::clicked, this, &Form_ListaPrecos::Cmd_ADDLISTA_Click);
    connect(del, &QPushButton::clicked, this, &Form_ListaPrecos::cmd_EXCLUIR_Lista_Click);
    connect(dup, &QPushButton::clicked, this, &Form_ListaPrecos::cmd_Duplicar_Click);
}

// The entry frame is a child of this frame, so leaving the list hides an open entry with it.
// cmd_Voltar_Lista_Click still hides it explicitly, or it would be open again when the next list
// is shown.
QFrame* Form_ListaPrecos::buildListFrame()
{
    m_frmLista = new QFrame(this);
    m_frmLista->setObjectName(u"frm_Lista"_s);
    auto* layout = new QVBoxLayout(m_frmLista);

    auto* header = new QGridLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    m_txtNumLista = addBox(m_frmLista, left, u"txt_num_lista"_s, u"Lista Nº"_s);
    m_txtNumLista->setReadOnly(true);
    m_txtNomeLista = addBox(m_frmLista, left, u"txt_NomeLista"_s, u"Lista Nome"_s);
    common::limitToColumn(m_txtNomeLista, u"LISTA_PRECO"_s, u"Nome_Lista"_s);
    m_txtDataAbertura = addBox(m_frmLista, right, u"txt_DataAbertura"_s, u"DT.Abertura"_s);
    m_txtObsCabecalho = addBox(m_frmLista, right, u"txt_OBS_Cabecalho"_s, u"Observações"_s);
    header->addLayout(left, 0, 0);
    header->addLayout(right, 0, 1);
    m_lblDtCriacao = new QLabel(m_frmLista);
    m_lblDtCriacao->setObjectName(u"lbl_DtCriacao"_s);
    m_lblUltimaAlteracao = new QLabel(m_frmLista);
    m_lblUltimaAlteracao->setObjectName(u"lbl_UltimaAlteracao"_s);
    header->addWidget(m_lblDtCriacao, 1, 0);
    header->addWidget(m_lblUltimaAlteracao, 1, 1);
    layout->addLayout(header);

    auto* buttons = new QHBoxLayout;
    auto* salvar = platform::makeActionButton(m_frmLista, u"cmd_Salvar_Lista"_s, platform::ButtonAction::Save, u"salvar informações"_s);
    auto* voltar = platform::makeActionButton(m_frmLista, u"cmd_Voltar_Lista"_s, platform::ButtonAction::Back, u"fechar janela"_s);
    auto* adicionar = platform::makeActionButton(m_frmLista, u"cmd_AdicionarLista"_s, platform::ButtonAction::Add,
                                                 u"adicionar produto a lista de preços"_s);
    auto* excluir = platform::makeActionButton(m_frmLista, u"cmd_EXCLUIR_ITENS"_s, platform::ButtonAction::Delete, u"EXCLUIR"_s);
    auto* importar = platform::makeActionButton(m_frmLista, u"cmd_Importar_ITENS"_s, platform::ButtonAction::Download,
                                                u"IMPORTAR TODOS OS ITENS PARA A LISTA DE PREÇO"_s);
    for (QPushButton* button : { salvar, voltar, adicionar, excluir, importar })
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    m_lstvListaPrecos = new platform::ListView(m_frmLista);
    m_lstvListaPrecos->setObjectName(u"lstv_ListaPrecos"_s);
    // Width 0 marks a column as hidden, and the second loop below applies it, so of the 13 columns
    // only code, description, unit price and remarks are visible.
    // CARREGA_LISTVIEW_LISTA_PRECO_ITENS fills its cells in this same order.
    const struct {
        const char16_t* caption;
        int width;
    } columns[] = { { u"ID_Lista_Preco_Item", 0 }, { u"ID_LISTA_PRECA", 0 }, { u"ID_Item", 0 }, { u"Cod. Produto", 130 },
                    { u"Descr. Produto", 300 }, { u"Cliente", 0 }, { u"Vl. Unitário", 120 }, { u"Vigência", 0 },
                    { u"Vendedor", 0 }, { u"Comissão", 0 }, { u"% IPI", 0 }, { u"% ICMS", 0 }, { u"Observações", 250 } };
    for (const auto& column : columns)
        m_lstvListaPrecos->addColumn(QString::fromUtf16(column.caption), column.width);
    for (int i = 0; i < static_cast<int>(std::size(columns)); ++i)
        m_lstvListaPrecos->setColumnHidden(i, columns[i].width == 0);
    layout->addWidget(m_lstvListaPrecos);
    layout->addWidget(buildEntryFrame());

    connect(salvar, &QPushButton::clicked, this, &Form_ListaPrecos::cmd_Salvar_Lista_Click);
    connect(voltar, &QPushButton::clicked, this, &Form_ListaPrecos::cmd_Voltar_Lista_Click);
    connect(adicionar, &QPushButton::clicked, this, &Form_ListaPrecos::cmd_AdicionarLista_Click);
    connect(excluir, &QPushButton::clicked, this, &Form_ListaPrecos::cmd_EXCLUIR_ITENS_Click);
    connect(importar, &QPushButton::clicked, this, &Form_ListaPrecos::cmd_Importar_ITENS_Click);
    connect(m_lstvListaPrecos, &QAbstractItemView::clicked, this, &Form_ListaPrecos::lstv_ListaPrecos_Click);
    connect(m_lstvListaPrecos, &QAbstractItemView::doubleClicked, this, &Form_ListaPrecos::lstv_ListaPrecos_DblClick);
    return m_frmLista;
}

// Both item combos choose the same item, one by code and one by description, and each passes its
// own kind to cbo_Item_Click. The hidden boxes are loaded and saved like the visible ones, which
// keeps a stored validity, commission, seller and offer name when only the price is edited.
QFrame* Form_ListaPrecos::buildEntryFrame()
{
    m_frameAdicionandoLista = new QFrame(m_frmLista);
    m_frameAdicionandoLista->setObjectName(u"frame_AdicionandoLista"_s);
    m_frameAdicionandoLista->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QGridLayout(m_frameAdicionandoLista);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;

    m_cboItem = new platform::ComboBox(m_frameAdicionandoLista);
    m_cboItem->setObjectName(u"cbo_Item"_s);
    left->addRow(u"Código do Produto"_s, m_cboItem);
    m_cboDescricaoItem = new platform::ComboBox(m_frameAdicionandoLista);
    m_cboDescricaoItem->setObjectName(u"cbo_DescricaoItem"_s);
    left->addRow(u"Descrição Interna"_s, m_cboDescricaoItem);
    m_txtValorUnitario = addBox(m_frameAdicionandoLista, right, u"txt_ValorUnitario"_s, u"Vl. Unitário"_s);
    m_txtObservacoes = addBox(m_frameAdicionandoLista, right, u"txt_Observacoes"_s, u"Observações"_s);

    // Loaded and written back, never shown.
    auto* hidden = new QWidget(m_frameAdicionandoLista);
    auto* hiddenForm = new QFormLayout(hidden);
    m_txtVigenciaValor = addBox(hidden, hiddenForm, u"txt_VigenciaValor"_s, u"Vigência até"_s);
    m_txtComissao = addBox(hidden, hiddenForm, u"txt_Comissao"_s, u"Comissão"_s);
    m_cboVendedor = new platform::ComboBox(hidden);
    m_cboVendedor->setObjectName(u"cbo_Vendedor"_s);
    hiddenForm->addRow(u"Vendedor"_s, m_cboVendedor);
    m_txtIdentificacao = addBox(hidden, hiddenForm, u"txt_Identificacao"_s, u"Nome de Oferta/Lista"_s);
    hidden->hide();

    m_lblDescrInterna = new QLabel(m_frameAdicionandoLista);
    m_lblDescrInterna->setObjectName(u"lbl_descr_Interna"_s);
    auto* salvar = platform::makeActionButton(m_frameAdicionandoLista, u"cmd_SalvarListaProduto"_s, platform::ButtonAction::Save,
                                              u"salvar informações"_s);
    auto* fechar = platform::makeActionButton(m_frameAdicionandoLista, u"cmd_FECHAR"_s, platform::ButtonAction::Close, u"fechar janela"_s);
    layout->addLayout(left, 0, 0);
    layout->addLayout(right, 0, 1);
    layout->addWidget(m_lblDescrInterna, 1, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(salvar);
    buttons->addWidget(fechar);
    layout->addLayout(buttons, 1, 1);
    layout->addWidget(hidden, 2, 0);
    m_frameAdicionandoLista->hide();

    connect(m_cboItem, &platform::ComboBox::clicked, this, [this] { cbo_Item_Click(m_cboItem, kCodigoInterno); });
    connect(m_cboDescricaoItem, &platform::ComboBox::clicked, this, [this] { cbo_Item_Click(m_cboDescricaoItem, kDescricaoInterna); });
    connect(m_cboItem, &platform::ComboBox::changed, this, &Form_ListaPrecos::cbo_Item_Change);
    connect(m_cboDescricaoItem, &platform::ComboBox::changed, this, &Form_ListaPrecos::cbo_Item_Change);
    // The seller combo has no click handler: a seller id comes only from a loaded item, and it is
    // dropped when the text is emptied.
    connect(m_cboVendedor, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idVendedorSelecionado = 0;
    });
    connect(salvar, &QPushButton::clicked, this, &Form_ListaPrecos::cmd_SalvarListaProduto_Click);
    connect(fechar, &QPushButton::clicked, this, &Form_ListaPrecos::cmd_FECHAR_Click);
    return m_frameAdicionandoLista;
}

void Form_ListaPrecos::showListFrame(bool shown)
{
    m_surface->setVisible(!shown);
    m_frmLista->setVisible(shown);
    // The list opens loaded, or cleared for a new one, and closes dropped.
    markSaved(m_frmLista);
}

// --- the list of lists and the header

void Form_ListaPrecos::CARREGA_LISTVIEW_LISTA_PRECO()
{
    // Rows are gathered first and added in one go, so a read that fails halfway leaves the list
    // empty, not partly filled. m_idListaPrecoEditando is not reset here, which is why
    // confirmSelectedList compares it with the current row.
    m_lstvListas->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const PriceListSummary& list : sales::CARREGA_LISTVIEW_LISTA_PRECO(database(), empresa())) {
            const QString id = QString::number(list.ID_LISTA_PRECO);
            rows.push_back(platform::ListRow::of(list.ID_LISTA_PRECO, { id, id, list.Nome_Lista, platform::formatDate(list.Data_Abertura),
                                                                        QString::number(list.itemCount) }));
        }
        m_lstvListas->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"As listas de preços não puderam ser lidas."_s, error.userText());
    }
}

void Form_ListaPrecos::lstv_Listas_Click()
{
    m_idListaPrecoEditando = m_lstvListas->currentKey();
}

// The header boxes are emptied before the load because CARREGA_LISTA_PRECO_EDITANDO skips empty
// stored fields, which would otherwise keep the previous list's text. The frame is shown after the
// load, so the mark set in showListFrame covers the loaded texts. Key 0 means no current row, and
// then the surface stays.
void Form_ListaPrecos::lstv_Listas_DblClick()
{
    m_idListaPrecoEditando = m_lstvListas->currentKey();
    if (m_idListaPrecoEditando == 0)
        return;
    m_listaEmEdicao = true;
    LIMPA_TEXT_CABECALHO();
    CARREGA_LISTA_PRECO_EDITANDO();
    CARREGA_LISTVIEW_LISTA_PRECO_ITENS();
    showListFrame(true);
    CARREGAR_DADOS_CRIACAO_EDICAO_LISTA_DE_PRECO();
}

// Opens the frame for a list not yet stored. Id 0 makes the add and import buttons refuse until
// the first save, and the cleared flag makes that save an insert. The header boxes need no
// clearing here: cmd_Voltar_Lista_Click emptied them when the previous list was left.
void Form_ListaPrecos::Cmd_ADDLISTA_Click()
{
    m_listaEmEdicao = false;
    showListFrame(true);
    m_idListaPrecoEditando = 0;
    LIMPA_TEXT();
    m_lstvListaPrecos->clear();
    m_lblDtCriacao->clear();
    m_lblUltimaAlteracao->clear();
    m_txtDataAbertura->setText(session().dataServidorText());
}

void Form_ListaPrecos::LIMPA_TEXT_CABECALHO()
{
    for (QLineEdit* box : { m_txtNumLista, m_txtNomeLista, m_txtDataAbertura, m_txtObsCabecalho })
        box->clear();
}

// Checks the date, writes the header, then shows what the database holds. Saving the opened list
// 12 again passes 12 as editing, while a list started with Cmd_ADDLISTA_Click passes 0 and takes
// its id from the return value. That id and the flag set at the end turn the next save into an
// update. An empty date is allowed; one that cannot be parsed stops the save before anything is
// written.
void Form_ListaPrecos::cmd_Salvar_Lista_Click()
{
    PriceListHeader header { m_txtNomeLista->text(), {}, m_txtObsCabecalho->text() };
    if (!m_txtDataAbertura->text().trimmed().isEmpty()) {
        const auto date = platform::parseDate(m_txtDataAbertura->text().trimmed());
        if (!date) {
            platform::tellError(u"Adicione uma data do tipo DD/MM/AAAA no campo DT.Abertura."_s, u"ATENÇÃO"_s);
            return;
        }
        header.Data_Abertura = *date;
    }
    const qint64 editing = m_listaEmEdicao ? m_idListaPrecoEditando : 0;
    qint64 saved = 0;
    bool refused = false;
    if (!attempt(u"A lista não foi salva."_s, [&] {
            try {
                // m_loaded may still describe a list opened earlier, so a new list passes an empty
                // LoadedRecord instead.
                saved = SALVAR_LISTA_PRECO(database(), common::AuditStamp::fromSession(), empresa(), editing, header,
                                           editing > 0 ? m_loaded : common::LoadedRecord());
            } catch (const common::DocumentRefused&) {
                // The refusal is noted and thrown on, so attempt still handles it as a failure
                // while the code below can tell it from other errors, after which the typed text
                // stays in the boxes.
                refused = true;
                throw;
            }
        })) {
        // Another workstation deleted or saved the list meanwhile: the boxes show what is stored.
        if (refused) {
            for (const QWidget* box : { m_txtNumLista, m_txtNomeLista, m_txtDataAbertura, m_txtObsCabecalho })
                markSaved(box);
            LIMPA_TEXT_CABECALHO();
            CARREGA_LISTA_PRECO_EDITANDO();
        }
        return;
    }
    m_idListaPrecoEditando = saved;
    // Only the header boxes are marked, because an item being typed in the entry frame is not part
    // of this save.
    for (const QWidget* box : { m_txtNumLista, m_txtNomeLista, m_txtDataAbertura, m_txtObsCabecalho })
        markSaved(box);
    LIMPA_TEXT_CABECALHO();
    CARREGA_LISTA_PRECO_EDITANDO();
    CARREGAR_DADOS_CRIACAO_EDICAO_LISTA_DE_PRECO();
    platform::tell(u"Salvo com Sucesso."_s, u"SALVANDO..."_s, platform::MessageIcon::Exclamation);
    m_listaEmEdicao = true;
}

// Fills the header from the stored record and keeps its state in m_loaded for the next save. Empty
// fields are not written, so callers clear the boxes beforehand. If there is no record, as when
// the list was deleted meanwhile, the boxes and m_loaded stay as they were.
void Form_ListaPrecos::CARREGA_LISTA_PRECO_EDITANDO()
{
    try {
        const auto record = sales::CARREGA_LISTA_PRECO_EDITANDO(database(), empresa(), m_idListaPrecoEditando);
        if (!record)
            return;
        m_loaded = record->loaded;
        m_txtNumLista->setText(QString::number(record->ID_LISTA_PRECO));
        if (!record->header.Nome_Lista.isEmpty())
            m_txtNomeLista->setText(record->header.Nome_Lista);
        if (record->header.Data_Abertura.isValid())
            m_txtDataAbertura->setText(platform::formatDate(record->header.Data_Abertura));
        if (!record->header.OBS.isEmpty())
            m_txtObsCabecalho->setText(record->header.OBS);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista não pôde ser lida."_s, error.userText());
    }
}

// Reads the record afresh for the two captions and leaves the header boxes alone, so it can run
// after an item is saved while header text is still being typed. Without a record the captions
// stay blank.
void Form_ListaPrecos::CARREGAR_DADOS_CRIACAO_EDICAO_LISTA_DE_PRECO()
{
    m_lblDtCriacao->clear();
    m_lblUltimaAlteracao->clear();
    try {
        const auto record = sales::CARREGA_LISTA_PRECO_EDITANDO(database(), empresa(), m_idListaPrecoEditando);
        if (!record)
            return;
        m_lblDtCriacao->setText(creationCaption(*record));
        m_lblUltimaAlteracao->setText(lastChangeCaption(*record));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista não pôde ser lida."_s, error.userText());
    }
}

// The question names the selected row, and only when it is the chosen list: nothing chosen,
// nothing asked.
bool Form_ListaPrecos::confirmSelectedList(const QString& prefix, const QString& verb, const QString& title)
{
    const int row = m_lstvListas->currentRow();
    // The stored id can outlast a refill of the list or a lost selection. Requiring the current
    // row to carry it keeps the action on the list the user sees marked.
    if (m_idListaPrecoEditando == 0 || row < 0 || m_lstvListas->key(row) != m_idListaPrecoEditando)
        return false;
    // For list 12 and the verb Excluir the text starts with "Item : 12" and ends with "Deseja
    // realmente Excluir essa Lista de Preço?".
    const QString question = prefix + m_lstvListas->listModel()->text(row, 0) + u"\n\nAtenção!! Deseja realmente "_s + verb
        + u" essa Lista de Preço?"_s;
    return platform::askYesNo(question, title) == platform::DialogAnswer::Yes;
}

void Form_ListaPrecos::cmd_EXCLUIR_Lista_Click()
{
    if (!confirmSelectedList(u"Item : "_s, u"Excluir"_s, u"EXCLUINDO"_s))
        return;
    // Refused or not, the list shows what is stored now.
    (void)attempt(u"A lista não foi excluída."_s,
        [&] { EXCLUIR_LISTA_PRECO(database(), common::AuditStamp::fromSession(), empresa(), m_idListaPrecoEditando); });
    CARREGA_LISTVIEW_LISTA_PRECO();
}

// Leaves the open list without saving. The lists are read again because their names and item
// counts may have changed, and the item list is enabled because a double click on an item may have
// left it disabled.
void Form_ListaPrecos::cmd_Voltar_Lista_Click()
{
    LIMPA_TEXT_CABECALHO();
    CARREGA_LISTVIEW_LISTA_PRECO();
    showListFrame(false);
    m_frameAdicionandoLista->hide();
    m_lstvListaPrecos->setEnabled(true);
}

void Form_ListaPrecos::cmd_Duplicar_Click()
{
    if (!confirmSelectedList(u"Lista Numero : "_s, u"Duplicar"_s, u"DUPLICANDO..."_s))
        return;
    m_frmAguarde->show();
    // The copy blocks the event loop, so pending paint events are handled here; otherwise the
    // waiting notice might not appear before the work is over.
    QApplication::processEvents();
    const bool copied = attempt(u"A lista não foi duplicada."_s, [&] {
        (void)DUPLICAR_LISTA_DE_PRECO(database(), common::AuditStamp::fromSession(), empresa(), m_idListaPrecoEditando);
    });
    m_frmAguarde->hide();
    if (copied)
        CARREGA_LISTVIEW_LISTA_PRECO();
}

void Form_ListaPrecos::refuseUnsavedList()
{
    platform::tellError(u"Ação não permitida pois a Lista não foi Salva.\n\nSalve a lista para continuar."_s);
}

void Form_ListaPrecos::cmd_Importar_ITENS_Click()
{
    if (m_idListaPrecoEditando == 0) {
        refuseUnsavedList();
        return;
    }
    if (platform::askYesNo(u"Deseja mesmo inserir TODOS os itens para essa lista?\nEssa ação é irreversível e pode levar um tempo."_s,
                           u"IMPORTANDO..."_s)
        != platform::DialogAnswer::Yes)
        return;
    const bool filled = attempt(u"Os itens não foram importados."_s, [&] {
        (void)INSERIR_TODOS_ITENS_NA_LISTA_DE_PRECO(database(), common::AuditStamp::fromSession(), empresa(), m_idListaPrecoEditando);
    });
    // Read again whether or not the import went through, so the frame shows what is stored; only
    // the success message depends on the result.
    CARREGA_LISTVIEW_LISTA_PRECO_ITENS();
    if (filled)
        platform::tell(u"Intens importados com sucesso."_s, u"IMPORTANDO..."_s, platform::MessageIcon::Exclamation);
}

// --- the items

void Form_ListaPrecos::LIMPA_TEXT()
{
    // Empties the entry frame only. m_idListaPrecoItemEditando and m_itemEmEdicao are left alone,
    // so a caller can set them first and load the row afterwards; a caller that wants a new item
    // has to reset them itself.
    m_idItemSelecionado = 0;
    m_idVendedorSelecionado = 0;
    m_cboItem->setCurrentText(QString());
    m_cboDescricaoItem->setCurrentText(QString());
    m_txtValorUnitario->clear();
    m_txtVigenciaValor->clear();
    m_cboVendedor->setCurrentText(QString());
    m_txtComissao->clear();
    m_txtObservacoes->clear();
    m_lblDescrInterna->clear();
    m_txtIdentificacao->clear();
}

void Form_ListaPrecos::LIMPA_DADOS_PRODUTO()
{
    m_idItemSelecionado = 0;
    m_cboItem->setCurrentText(QString());
    m_cboDescricaoItem->setCurrentText(QString());
}

// Shows the chosen item's code and description in both combos, whichever of them it was chosen
// from. With no item nothing is touched, so a text that matched nothing stays for the user to
// correct.
void Form_ListaPrecos::CARREGA_DADOS_PRODUTO()
{
    if (m_idItemSelecionado == 0)
        return;
    // Writing a combo can fire cbo_Item_Change, which drops the id when both texts are empty. If
    // both lookups for item 57 came back empty, the id would end as 0, so it is kept here and put
    // back last.
    const qint64 chosen = m_idItemSelecionado;
    m_cboItem->setCurrentText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), chosen, kCodigoInterno));
    m_cboDescricaoItem->setCurrentText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), chosen, kDescricaoInterna));
    m_idItemSelecionado = chosen;
}

// Resolves the clicked text to an item id; kind tells whether that text is a code or a
// description. The id is zeroed first so that a lookup that throws cannot leave the previous item
// selected under the new text.
void Form_ListaPrecos::cbo_Item_Click(platform::ComboBox* combo, int kind)
{
    m_idItemSelecionado = 0;
    m_idItemSelecionado = common::RETORNA_ID_ITEM(database(), combo->currentText(), kind);
    CARREGA_DADOS_PRODUTO();
}

// Emptying one combo keeps the chosen item, since the other still stands for it; the id is dropped
// once both are empty.
void Form_ListaPrecos::cbo_Item_Change()
{
    if (m_cboItem->currentText().isEmpty() && m_cboDescricaoItem->currentText().isEmpty())
        m_idItemSelecionado = 0;
}

// Opens an empty entry for a new item. The edit flag left by an earlier row click must be cleared,
// or the save would overwrite that row. The mark comes last, so the freshly cleared frame counts
// as holding no unsaved work.
void Form_ListaPrecos::cmd_AdicionarLista_Click()
{
    if (m_idListaPrecoEditando == 0) {
        refuseUnsavedList();
        return;
    }
    m_idListaPrecoItemEditando = 0;
    m_itemEmEdicao = false;
    LIMPA_TEXT();
    m_frameAdicionandoLista->show();
    markSaved(m_frameAdicionandoLista);
}

// Takes the ids from the members and lets readPriceListItemTexts parse the texts into the same
// entry. An empty refusal means they were accepted. On nullopt the failure has already been dealt
// with here, so the caller just stops.
std::optional<PriceListItemEntry> Form_ListaPrecos::entryValues()
{
    PriceListItemEntry entry;
    entry.ID_ITEM = m_idItemSelecionado;
    entry.ID_ENTIDADE_VENDEDOR = m_idVendedorSelecionado;
    const PriceListItemTexts texts { m_txtValorUnitario->text(), m_txtVigenciaValor->text(), m_txtComissao->text(),
        m_txtIdentificacao->text(), m_txtObservacoes->text() };
    QString refusal;
    if (!attempt(u"O item não foi salvo."_s, [&] { refusal = readPriceListItemTexts(database(), texts, entry); }))
        return std::nullopt;
    if (!refusal.isEmpty()) {
        platform::tellError(refusal, u"ATENÇÃO"_s);
        return std::nullopt;
    }
    return entry;
}

// Inserts or updates one item of the open list. After a click on row 340 the edit flag is set, so
// row is 340 and m_loadedItem goes along as the state it was read in. For an insert row is 0 and
// an empty LoadedRecord is passed, since m_loadedItem may belong to a row clicked before.
void Form_ListaPrecos::cmd_SalvarListaProduto_Click()
{
    if (m_idItemSelecionado == 0) {
        platform::tellError(u"Nenhum Item Válido Selecionado."_s);
        return;
    }
    const auto entry = entryValues();
    if (!entry)
        return;
    const qint64 row = m_itemEmEdicao ? m_idListaPrecoItemEditando : 0;
    bool refused = false;
    if (!attempt(u"O item não foi salvo."_s, [&] {
            try {
                (void)SALVAR_LISTA_PRECO_ITEM(database(), common::AuditStamp::fromSession(), empresa(), m_idListaPrecoEditando, row,
                                              *entry, row > 0 ? m_loadedItem : common::LoadedRecord());
            } catch (const common::DocumentRefused&) {
                refused = true;
                throw;
            }
        })) {
        // A refused insert has no stored row to show, so its typing stays in the frame.
        if (refused && row > 0)
            showStoredItemAfterRefusal(row);
        return;
    }
    // The frame stays open and empty with the flag off, so the next save inserts and the user can
    // go on typing further items from the code combo.
    m_itemEmEdicao = false;
    LIMPA_TEXT();
    CARREGA_LISTVIEW_LISTA_PRECO_ITENS();
    CARREGAR_DADOS_CRIACAO_EDICAO_LISTA_DE_PRECO();
    m_cboItem->setFocus();
}

// Drops the typing and gives back the item list that a double click disabled. The chosen row id is
// kept, so cmd_EXCLUIR_ITENS_Click can still act on that row.
void Form_ListaPrecos::cmd_FECHAR_Click()
{
    LIMPA_TEXT();
    m_lstvListaPrecos->setEnabled(true);
    m_frameAdicionandoLista->hide();
}

// Loads the clicked row into the entry boxes without opening the frame. If the frame is already
// open for a new item, its contents are replaced and the next save updates this row. Id and flag
// are set before the load, which reads the id and may take the flag back.
void Form_ListaPrecos::lstv_ListaPrecos_Click()
{
    m_idListaPrecoItemEditando = m_lstvListaPrecos->currentKey();
    if (m_idListaPrecoItemEditando == 0)
        return;
    m_itemEmEdicao = true;
    LIMPA_TEXT();
    CARREGA_LISTA_PRECO_EDITANDO_ITEM();
}

// Does what the single click does and opens the frame. The item list is disabled meanwhile so that
// a click on another row cannot swap the record being edited; cmd_FECHAR_Click and
// cmd_Voltar_Lista_Click enable it again.
void Form_ListaPrecos::lstv_ListaPrecos_DblClick()
{
    m_idListaPrecoItemEditando = m_lstvListaPrecos->currentKey();
    if (m_idListaPrecoItemEditando == 0)
        return;
    m_itemEmEdicao = true;
    LIMPA_TEXT();
    CARREGA_LISTA_PRECO_EDITANDO_ITEM();
    m_frameAdicionandoLista->show();
    m_lstvListaPrecos->setEnabled(false);
    markSaved(m_frameAdicionandoLista);
}

// Nothing was written. A row another workstation saved meanwhile is shown as stored and stays
// open for editing; a row it deleted leaves the list and keeps what was typed until FECHAR.
void Form_ListaPrecos::showStoredItemAfterRefusal(qint64 row)
{
    // The refreshed list decides the outcome: finding the row's key means it is still stored. A
    // list that could not be read is empty and is treated like a deleted row, which keeps the
    // typing.
    CARREGA_LISTVIEW_LISTA_PRECO_ITENS();
    bool listed = false;
    for (int i = 0; i < m_lstvListaPrecos->rowCount() && !listed; ++i)
        listed = m_lstvListaPrecos->key(i) == row;
    if (!listed)
        return;
    markSaved(m_frameAdicionandoLista);
    LIMPA_TEXT();
    m_idListaPrecoItemEditando = row;
    m_itemEmEdicao = true;
    CARREGA_LISTA_PRECO_EDITANDO_ITEM();
}

// Loads the row in m_idListaPrecoItemEditando. m_loadedItem is emptied first so that a failed read
// cannot leave another row's state behind. If the row is gone or cannot be read, the edit flag is
// taken back and the next save counts as an insert.
void Form_ListaPrecos::CARREGA_LISTA_PRECO_EDITANDO_ITEM()
{
    m_loadedItem = {};
    try {
        const auto entry = sales::CARREGA_LISTA_PRECO_EDITANDO_ITEM(database(), empresa(), m_idListaPrecoItemEditando);
        if (!entry) {
            m_itemEmEdicao = false;
            return;
        }
        const qint64 item = entry->ID_ITEM;
        const qint64 vendedor = entry->ID_ENTIDADE_VENDEDOR;
        m_cboItem->setCurrentText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), item, kCodigoInterno));
        m_cboDescricaoItem->setCurrentText(common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), item, kDescricaoInterna));
        m_txtValorUnitario->setText(platform::formatPlainNumber(entry->Valor_Unitario));
        m_txtVigenciaValor->setText(platform::formatDate(entry->Dt_Vigencia));
        m_cboVendedor->setCurrentText(vendedor > 0 ? common::RETORNA_NOME_ENTIDADE(database(), vendedor, kRazaoSocial) : QString());
        m_txtComissao->setText(platform::formatPlainNumber(entry->Comissao));
        m_txtObservacoes->setText(entry->OBS);
        m_txtIdentificacao->setText(entry->Identificacao);
        m_lblDescrInterna->setText(m_cboDescricaoItem->currentText());
        // Set last: the texts written above would otherwise clear them.
        m_idItemSelecionado = item;
        m_idVendedorSelecionado = vendedor;
        m_loadedItem = entry->loaded;
    } catch (const platform::DatabaseError& error) {
        m_itemEmEdicao = false;
        platform::tellFailure(u"O item não pôde ser lido."_s, error.userText());
    }
}

// Acts only on a row that is both stored as chosen and current in the list, the same test
// confirmSelectedList makes for lists. When they differ it ends without a message.
void Form_ListaPrecos::cmd_EXCLUIR_ITENS_Click()
{
    const int row = m_lstvListaPrecos->currentRow();
    if (m_idListaPrecoItemEditando == 0 || row < 0 || m_lstvListaPrecos->key(row) != m_idListaPrecoItemEditando)
        return;
    const QString question = u"Item : "_s + m_lstvListaPrecos->listModel()->text(row, kCodProdutoColumn)
        + u"\n\nAtenção!! Deseja realmente Excluir esse Item?"_s;
    if (platform::askYesNo(question, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    if (!attempt(u"O item não foi excluído."_s, [&] {
            EXCLUIR_LISTA_PRECO_ITEM(database(), common::AuditStamp::fromSession(), empresa(), m_idListaPrecoItemEditando);
        }))
        return;
    CARREGA_LISTVIEW_LISTA_PRECO_ITENS();
    CARREGAR_DADOS_CRIACAO_EDICAO_LISTA_DE_PRECO();
}

void Form_ListaPrecos::CARREGA_LISTVIEW_LISTA_PRECO_ITENS()
{
    m_lstvListaPrecos->clear();
    try {
        std::vector<platform::ListRow> rows;
        // The row key is the price list row's own id, not ID_ITEM, because loading and deleting
        // work on that row. A missing unit price is shown blank, which keeps it apart from a price
        // of zero. The cells must stay in the order of the columns table in buildListFrame.
        for (const PriceListItemRow& item : sales::CARREGA_LISTVIEW_LISTA_PRECO_ITENS(database(), empresa(), m_idListaPrecoEditando))
            rows.push_back(platform::ListRow::of(
                item.ID_LISTA_PRECO_ITEM,
                { QString::number(item.ID_LISTA_PRECO_ITEM), QString::number(item.ID_LISTA_PRECO), QString::number(item.ID_ITEM),
                  item.COD_INT_ITEM, item.DESCRI_INT_ITEM, item.cliente,
                  item.Valor_Unitario ? platform::formatCurrency(*item.Valor_Unitario) : QString(), platform::formatDate(item.Dt_Vigencia),
                  item.vendedor, platform::formatPlainNumber(item.Comissao), platform::formatPlainNumber(item.Aliq_IPI), platform::formatPlainNumber(item.Aliq_ICMS), item.OBS }));
        m_lstvListaPrecos->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os itens da lista não puderam ser lidos."_s, error.userText());
    }
}

} // namespace sales
