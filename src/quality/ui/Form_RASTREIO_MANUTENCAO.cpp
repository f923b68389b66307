/*
 * Runs the maintenance window, which shows one of two panels at a time: a filtered list, or one
 * record with its files tabs. A double click or ADICIONAR opens the record, CONFIRMAR saves it and
 * reads it back, and VOLTAR reloads the list. Filters and saves use item and customer ids kept
 * beside the boxes, so the text in a product box counts only once a method has turned it into an
 * id. m_idManutencao names the record in hand and m_editando tells a stored record from a new one;
 * m_editando must be set before the fields are locked.
 */
#include "quality/ui/Form_RASTREIO_MANUTENCAO.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/SearchCallbackProtocol.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/WindowRoutines.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "quality/MaintenanceRecords.h"
#include "quality/RecordRefusal.h"
#include "quality/ui/MaintenanceFilesTabs.h"
#include "quality/ui/QualityWindowSupport.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quality {

using namespace Qt::StringLiterals;
using namespace window_support;

namespace {

// Names the window, registers it as a receiver of partner searches and is passed along when a
// search is opened. The last two uses must agree for the chosen customer to come back here.
const QString kMaintenanceTag = u"Form_RASTREIO_MANUTENCAO"_s;
using common::kCodigoExterno;
using common::kDescricaoExterna;
using common::kSemFinalidade;
using common::kRazaoSocial;

platform::ComboBox* makeCombo(QWidget* parent, const QString& name, int width)
{
    auto* combo = new platform::ComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumWidth(width);
    return combo;
}

QLineEdit* makeBox(QWidget* parent, const QString& name, int width)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMinimumWidth(width);
    return box;
}

// Puts the item's external description and code into the two boxes; a missing item leaves
// them as they are. Only a box whose text differs is set, so the cursor of the box being typed
// in stays where it is.
void showProduct(qint64 idItem, platform::ComboBox* descricao, platform::ComboBox* codigo)
{
    if (idItem == 0)
        return;
    // Both texts are read before either box is touched. An item with a description but no code
    // still counts as found: the description is shown and the code box is emptied.
    const QString descricaoItem = common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), idItem, kDescricaoExterna);
    const QString codigoItem = common::RETORNA_CODIGO_DESCRICAO_ITEM(database(), idItem, kCodigoExterno);
    if (descricaoItem.isEmpty() && codigoItem.isEmpty())
        return;
    if (descricao->currentText() != descricaoItem)
        descricao->setCurrentText(descricaoItem);
    if (codigo->currentText() != codigoItem)
        codigo->setCurrentText(codigoItem);
}

// A label over its control, in the given cell of the grid.
void addLabelled(QGridLayout* grid, int row, int column, const QString& label, QWidget* control, int span = 1)
{
    // Each logical row takes two grid rows, the label in row * 2 and the control below it: row 0
    // fills grid rows 0 and 1, row 1 fills 2 and 3. Widgets added to the grid directly have to use
    // the doubled numbers.
    grid->addWidget(new QLabel(label), row * 2, column, 1, span);
    grid->addWidget(control, row * 2 + 1, column, 1, span);
}

} // namespace

Form_RASTREIO_MANUTENCAO::Form_RASTREIO_MANUTENCAO(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(kMaintenanceTag);
    setWindowTitle(u"Rastreabilidade de Manutenções"_s);
    setClosesOnEscape(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildSearchPanel(), 1);
    layout->addWidget(buildRecordPanel(), 1);
    m_frameRecord->hide();
    setMinimumSize(1000, 560);
    // Needs both panels built, because it looks the buttons up by name and connects to the boxes
    // they created.
    connectHandlers();

    // One try covers the four fills: the first failure skips the rest, gives one message and still
    // lets the window open.
    try {
        common::CARREGA_COMBO_ITENS(*m_cboProdutos, kDescricaoExterna, kSemFinalidade);
        common::CARREGA_COMBO_ITENS(*m_cboProdutosPesquisa, kDescricaoExterna, kSemFinalidade);
        common::CARREGA_COMBO_ITENS(*m_cboProdutosCodigo, kCodigoExterno, kSemFinalidade);
        common::CARREGA_COMBO_ITENS(*m_cboProdutosCodigoPesquisa, kCodigoExterno, kSemFinalidade);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os produtos."_s, error.userText());
    }
    // Index -1 means nothing chosen, so neither the filter nor the record starts on some product
    // from the lists.
    for (platform::ComboBox* combo : {m_cboProdutos, m_cboProdutosCodigo, m_cboProdutosPesquisa, m_cboProdutosCodigoPesquisa})
        combo->setCurrentIndex(-1);
    // The period must be in its boxes before the list is loaded, as the list reads its dates from
    // there.
    IMPUT_DATA();
    CARREGA_LISTVIEW_MANUTENCOES();

    common::searchProtocol(common::SearchKind::Partner)
        .registerReceiver(kMaintenanceTag, this, [this](qint64 id) { RECEBE_ID_BUSCA_RASTREIO_MANUTENCAO(id); });
}

void Form_RASTREIO_MANUTENCAO::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // Qt sends a show event each time the window is shown; the flag limits the placing to the
    // first, so a later show does not move the window again.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

QFrame* Form_RASTREIO_MANUTENCAO::buildSearchPanel()
{
    m_frameSearch = new QFrame(this);
    m_frameSearch->setObjectName(u"Frame_Manutencao"_s);
    auto* layout = new QVBoxLayout(m_frameSearch);
    auto* filters = new QGridLayout;
    m_cboProdutosPesquisa = makeCombo(m_frameSearch, u"cbo_Produtos_Pesquisa"_s, 300);
    m_cboProdutosCodigoPesquisa = makeCombo(m_frameSearch, u"cbo_Produtos_Codigo_Pesquisa"_s, 180);
    m_txtDataInicio = makeBox(m_frameSearch, u"txt_Data_Inicio"_s, 100);
    m_txtDataFim = makeBox(m_frameSearch, u"txt_Data_Fim"_s, 100);
    addLabelled(filters, 0, 0, u"Produto - Descrição"_s, m_cboProdutosPesquisa);
    addLabelled(filters, 0, 1, u"Produto - Código"_s, m_cboProdutosCodigoPesquisa);
    addLabelled(filters, 0, 2, u"Data Inicial"_s, m_txtDataInicio);
    addLabelled(filters, 0, 3, u"Data Final"_s, m_txtDataFim);
    // The list's product and period hold no work a close could lose.
    for (QWidget* filter : std::initializer_list<QWidget*> {m_cboProdutosPesquisa, m_cboProdutosCodigoPesquisa, m_txtDataInicio, m_txtDataFim})
        platform::holdsNoWork(filter);
    auto* atualizar = platform::makeActionButton(m_frameSearch, u"cmd_atualizar"_s, platform::ButtonAction::Refresh, u"ATUALIZAR"_s);
    // Grid row 1 is where addLabelled puts the controls of logical row 0, so the button lines up
    // with the boxes and not with their labels.
    filters->addWidget(atualizar, 1, 4);
    filters->setColumnStretch(5, 1);
    layout->addLayout(filters);

    m_lstManutencoes = new platform::ListView(m_frameSearch);
    m_lstManutencoes->setObjectName(u"lstv_Manutencoes"_s);
    // The id columns have zero width but keep their place: each row built in
    // CARREGA_LISTVIEW_MANUTENCOES supplies six texts in this same order.
    m_lstManutencoes->addColumn(u"ID"_s, 0);
    m_lstManutencoes->addColumn(u"ID_EMPRESA"_s, 0);
    m_lstManutencoes->addColumn(u"Produto"_s, 300);
    m_lstManutencoes->addColumn(u"Cod Produto"_s, 300);
    m_lstManutencoes->addColumn(u"Cliente"_s, 280);
    m_lstManutencoes->addColumn(u"Dt. Manut."_s, 96, Qt::AlignCenter);
    layout->addWidget(m_lstManutencoes, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(platform::makeActionButton(m_frameSearch, u"cmd_NOVO"_s, platform::ButtonAction::Add, u"ADICIONAR"_s));
    layout->addLayout(bottom);
    return m_frameSearch;
}

QFrame* Form_RASTREIO_MANUTENCAO::buildRecordPanel()
{
    m_frameRecord = new QFrame(this);
    m_frameRecord->setObjectName(u"Frame_Manutencao_Item"_s);
    m_frameRecord->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(m_frameRecord);
    auto* grid = new QGridLayout;
    m_cboProdutos = makeCombo(m_frameRecord, u"cbo_Produtos"_s, 320);
    m_cboProdutosCodigo = makeCombo(m_frameRecord, u"cbo_Produtos_Codigo"_s, 180);
    m_txtNumManutencao = makeBox(m_frameRecord, u"txt_Num_Manutencao"_s, 90);
    // The number comes from the stored record and is filled in by CARREGAR_MANUTENCAO_EDITANDO; it
    // stays blank for a new one.
    m_txtNumManutencao->setReadOnly(true);
    m_txtNumManutencao->setAlignment(Qt::AlignCenter);
    m_txtNumManutencao->setStyleSheet(u"QLineEdit { color: red; font-weight: bold; }"_s);
    addLabelled(grid, 0, 0, u"Produto - Descrição"_s, m_cboProdutos);
    addLabelled(grid, 0, 1, u"Produto - Código"_s, m_cboProdutosCodigo);
    addLabelled(grid, 0, 2, u"Número"_s, m_txtNumManutencao);

    auto* cliente = new QHBoxLayout;
    m_txtEntidade = makeBox(m_frameRecord, u"txt_Entidade"_s, 320);
    // Read-only, so that the name shown cannot drift from m_idCliente: both are set together, by
    // the partner search or by loading a record.
    m_txtEntidade->setReadOnly(true);
    m_cmdBuscaEntidade = platform::makeActionButton(m_frameRecord, u"cmd_Busca_entidade"_s, platform::ButtonAction::Search, u"PESQUISAR"_s);
    cliente->addWidget(m_txtEntidade, 1);
    cliente->addWidget(m_cmdBuscaEntidade);
    // The name box and its button share a layout, which addLabelled cannot take, so logical row 1
    // is written out here as grid rows 2 and 3.
    grid->addWidget(new QLabel(u"Cliente"_s), 2, 0);
    grid->addLayout(cliente, 3, 0);
    m_txtDtManutencao = makeBox(m_frameRecord, u"txt_Dt_Manutencao"_s, 100);
    m_txtDtManutencao->setAlignment(Qt::AlignCenter);
    addLabelled(grid, 1, 1, u"Data da Manutenção"_s, m_txtDtManutencao);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(platform::makeActionButton(m_frameRecord, u"cmd_FECHAR"_s, platform::ButtonAction::Back, u"VOLTAR"_s));
    buttons->addWidget(platform::makeSaveButton(m_frameRecord, u"cmd_CONFIRMAR"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm));
    grid->addLayout(buttons, 3, 2);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);

    // Lives inside the record frame, so it is shown and hidden with it, and markRecordSaved has to
    // leave it out by hand.
    m_files = new MaintenanceFilesTabs(m_frameRecord);
    layout->addWidget(m_files, 1);
    return m_frameRecord;
}

void Form_RASTREIO_MANUTENCAO::connectHandlers()
{
    // The names must match those given in the two build methods. A name that finds no button gives
    // null, and connect then makes no connection, leaving that button without effect.
    const auto button = [this](const QString& name) { return findChild<QPushButton*>(name); };
    connect(button(u"cmd_atualizar"_s), &QPushButton::clicked, this, &Form_RASTREIO_MANUTENCAO::CARREGA_LISTVIEW_MANUTENCOES);
    connect(button(u"cmd_NOVO"_s), &QPushButton::clicked, this, &Form_RASTREIO_MANUTENCAO::cmd_NOVO_Click);
    connect(button(u"cmd_CONFIRMAR"_s), &QPushButton::clicked, this, &Form_RASTREIO_MANUTENCAO::cmd_CONFIRMAR_Click);
    connect(button(u"cmd_FECHAR"_s), &QPushButton::clicked, this, &Form_RASTREIO_MANUTENCAO::cmd_FECHAR_Click);
    connect(m_cmdBuscaEntidade, &QPushButton::clicked, this, [this] { partners::ABRIR_PESQUISA_ENTIDADE(kMaintenanceTag, window()); });

    connect(m_lstManutencoes, &QAbstractItemView::clicked, this, [this] { m_idManutencao = m_lstManutencoes->currentKey(); });
    connect(m_lstManutencoes, &QAbstractItemView::doubleClicked, this, &Form_RASTREIO_MANUTENCAO::lstv_Manutencoes_DblClick);

    // The kind says whether the text is a description or a code. The id found from one box then
    // fills the other, so choosing a code also brings up its description, and the reverse.
    const auto pickProduct = [this](platform::ComboBox* box, int kind) {
        m_idProduto = common::RETORNA_ID_ITEM(database(), box->currentText(), kind);
        CARREGA_DADOS_PRODUTO();
    };
    connect(m_cboProdutos, &platform::ComboBox::clicked, this, [=, this] { pickProduct(m_cboProdutos, kDescricaoExterna); });
    connect(m_cboProdutosCodigo, &platform::ComboBox::clicked, this, [=, this] { pickProduct(m_cboProdutosCodigo, kCodigoExterno); });
    for (platform::ComboBox* box : {m_cboProdutos, m_cboProdutosCodigo}) {
        // Emptying one box alone keeps the product; only when both are empty is the id dropped,
        // after which CONFIRMAR asks for a product.
        connect(box, &platform::ComboBox::changed, this, [this] {
            if (m_cboProdutos->currentText().isEmpty() && m_cboProdutosCodigo->currentText().isEmpty())
                LIMPA_DADOS_PRODUTO();
        });
    }

    connect(m_cboProdutosPesquisa, &platform::ComboBox::clicked, this, [this] { searchProductChosen(m_cboProdutosPesquisa, kDescricaoExterna); });
    connect(m_cboProdutosCodigoPesquisa, &platform::ComboBox::clicked, this,
        [this] { searchProductChosen(m_cboProdutosCodigoPesquisa, kCodigoExterno); });
    for (platform::ComboBox* box : {m_cboProdutosPesquisa, m_cboProdutosCodigoPesquisa}) {
        connect(box, &platform::ComboBox::changed, this, &Form_RASTREIO_MANUTENCAO::searchProductChanged);
        // Lets eventFilter see the keys typed in the search boxes, so the list follows the typing
        // and not just a choice from the drop-down.
        box->lineEdit()->installEventFilter(this);
    }
}

bool Form_RASTREIO_MANUTENCAO::eventFilter(QObject* watched, QEvent* event)
{
    // The release is used because the press has already changed the text by then, so the lookup
    // sees the new character. Each released key in these boxes costs an item lookup and a fresh
    // list query.
    if (event->type() == QEvent::KeyRelease) {
        if (watched == m_cboProdutosPesquisa->lineEdit())
            searchProductChosen(m_cboProdutosPesquisa, kDescricaoExterna);
        else if (watched == m_cboProdutosCodigoPesquisa->lineEdit())
            searchProductChosen(m_cboProdutosCodigoPesquisa, kCodigoExterno);
    }
    // Passed on in every case, so the box still gets its key.
    return platform::FormBase::eventFilter(watched, event);
}

// Turns the text of one search box into an item id, fills the other box from it and reloads the
// list. With a match the list narrows to that item; with id 0 the boxes are left alone, so a
// half-typed text survives, and the list is not limited to a product.
void Form_RASTREIO_MANUTENCAO::searchProductChosen(platform::ComboBox* box, int kind)
{
    // Reset first, so that a lookup that throws does not leave the list filtered by the previous
    // product.
    m_idProdutoPesquisa = 0;
    try {
        m_idProdutoPesquisa = common::RETORNA_ID_ITEM(database(), box->currentText(), kind);
    } catch (const platform::DatabaseError&) {
        // An unreadable product lists every product, as a text that names none does.
    }
    CARREGA_DADOS_PRODUTO_PESQUISA();
    CARREGA_LISTVIEW_MANUTENCOES();
}

void Form_RASTREIO_MANUTENCAO::searchProductChanged()
{
    // Acts only when both boxes are empty. The flag stops re-entry: setting the indexes below can
    // raise the changed signal again while both texts are still empty, and each nested call would
    // reload the list.
    if (m_clearingSearch || !m_cboProdutosPesquisa->currentText().isEmpty() || !m_cboProdutosCodigoPesquisa->currentText().isEmpty())
        return;
    m_clearingSearch = true;
    m_idProdutoPesquisa = 0;
    m_cboProdutosPesquisa->setCurrentIndex(-1);
    m_cboProdutosCodigoPesquisa->setCurrentIndex(-1);
    m_clearingSearch = false;
    CARREGA_LISTVIEW_MANUTENCOES();
}

void Form_RASTREIO_MANUTENCAO::IMPUT_DATA()
{
    // The quality:: prefix is needed, since the plain name would find this method and not the free
    // function. The same holds for the other calls here that share a name with a method.
    const DateRange range = quality::IMPUT_DATA(QDate::currentDate());
    m_txtDataInicio->setText(platform::formatDate(range.from));
    m_txtDataFim->setText(platform::formatDate(range.to));
}

void Form_RASTREIO_MANUTENCAO::CARREGA_LISTVIEW_MANUTENCOES()
{
    // Emptied before the query, so a failure leaves an empty list and not rows of an earlier
    // filter.
    m_lstManutencoes->clear();
    MaintenanceFilter filter {m_idProdutoPesquisa, {}, {}};
    const std::optional<QDate> from = platform::parseDate(m_txtDataInicio->text());
    const std::optional<QDate> to = platform::parseDate(m_txtDataFim->text());
    // The period counts only when both dates can be read. With 01/03/2024 in the first box and
    // nothing in the second, both filter dates stay unset and the first is not applied alone.
    if (from && to) {
        filter.from = *from;
        filter.to = *to;
    }
    try {
        // Collected in full before the list is touched, so an error halfway through adds no
        // partial rows.
        std::vector<platform::ListRow> rows;
        // The first argument of ListRow::of is the row's key, which currentKey gives back when a
        // row is clicked.
        for (const MaintenanceListRow& row : quality::CARREGA_LISTVIEW_MANUTENCOES(database(), empresa(), filter))
            rows.push_back(platform::ListRow::of(row.ID_MANUTENCAO,
                {QString::number(row.ID_MANUTENCAO), QString::number(row.ID_EMPRESA), row.DESCRI_EXT_ITEM, row.COD_EXT_ITEM,
                    row.RazaoSocial, platform::formatDate(row.Data_Manutencao)}));
        m_lstManutencoes->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível listar as manutenções."_s, error.userText());
    }
}

void Form_RASTREIO_MANUTENCAO::LIMPA_DADOS_PRODUTO()
{
    // The id goes together with the texts; left behind, it would let a save go through with a
    // product that is no longer shown.
    m_idProduto = 0;
    m_cboProdutosCodigo->setCurrentIndex(-1);
    m_cboProdutos->setCurrentIndex(-1);
}

void Form_RASTREIO_MANUTENCAO::CARREGA_DADOS_PRODUTO()
{
    showProduct(m_idProduto, m_cboProdutos, m_cboProdutosCodigo);
}

void Form_RASTREIO_MANUTENCAO::CARREGA_DADOS_PRODUTO_PESQUISA()
{
    showProduct(m_idProdutoPesquisa, m_cboProdutosPesquisa, m_cboProdutosCodigoPesquisa);
}

// A stored record keeps its product and customer, so these controls work only for a new one; the
// date stays open in both cases. It reads m_editando, so call it after that flag is set.
void Form_RASTREIO_MANUTENCAO::TRAVAR_CAMPOS_SE_ALTERANDO()
{
    for (QWidget* control : std::initializer_list<QWidget*> {m_cboProdutos, m_cboProdutosCodigo, m_cmdBuscaEntidade})
        control->setEnabled(!m_editando);
}

// Clears the boxes with their product and customer ids but leaves m_idManutencao and m_editando
// alone. Callers rely on that to clear first and then load the record by its id.
void Form_RASTREIO_MANUTENCAO::LIMPA_TEXT()
{
    m_txtNumManutencao->clear();
    m_idCliente = 0;
    LIMPA_DADOS_PRODUTO();
    m_txtEntidade->clear();
    m_txtDtManutencao->clear();
}

void Form_RASTREIO_MANUTENCAO::RECEBE_ID_BUSCA_RASTREIO_MANUTENCAO(qint64 idEntidade)
{
    if (m_editando)
        return; // a stored record keeps its customer
    m_idCliente = idEntidade;
    m_txtEntidade->setText(common::RETORNA_NOME_ENTIDADE(database(), idEntidade, kRazaoSocial));
}

void Form_RASTREIO_MANUTENCAO::cmd_NOVO_Click()
{
    m_editando = false;
    TRAVAR_CAMPOS_SE_ALTERANDO();
    // Zero stands for a record not stored yet; the files tabs get the same zero below.
    m_idManutencao = 0;
    LIMPA_TEXT();
    m_files->showRecord(0);
    showRecordPanel(true);
}

void Form_RASTREIO_MANUTENCAO::cmd_CONFIRMAR_Click()
{
    if (m_idProduto == 0) {
        platform::tellError(QString::fromUtf8(kSelectProductMessage));
        return;
    }
    // A refused or failed save has already told the user why, so nothing more is done and the
    // panel stays open.
    if (!SALVAR_MANUTENCAO())
        return;
    markRecordSaved();
    LIMPA_TEXT();
    // From here the record is a stored one. If a new record was saved and got id 42, the next
    // CONFIRMAR passes 42 in place of 0 and updates it. The reload also renews m_loaded, which
    // that next save hands over.
    m_editando = true;
    CARREGAR_MANUTENCAO_EDITANDO();
    TRAVAR_CAMPOS_SE_ALTERANDO();
    // The tabs were opened with id 0 for a new record, so they need the id that the save has just
    // given.
    m_files->showRecord(m_idManutencao);
}

bool Form_RASTREIO_MANUTENCAO::SALVAR_MANUTENCAO()
{
    const QString dateText = m_txtDtManutencao->text().trimmed();
    // A stored record carries the m_loaded it was read with, so that a change made elsewhere in
    // the meantime can be refused; a new one has nothing to compare and carries an empty value.
    MaintenanceRecord record {m_idManutencao, m_idProduto, m_idCliente, {}, m_editando ? m_loaded : common::LoadedRecord()};
    // The date is optional: a blank box saves the record without one, while a text such as
    // 31/02/2024, which is no date, stops the save before the database is reached.
    if (!dateText.isEmpty()) {
        const std::optional<QDate> date = platform::parseDate(dateText);
        if (!date) {
            platform::tellError(u"Data da manutenção inválida: \"%1\". Use dd/mm/aaaa."_s.arg(dateText));
            return false;
        }
        record.Data_Manutencao = *date;
    }
    try {
        // Passing 0 asks for a new record. The id is assigned only if the call returns, so a
        // refusal or an error leaves m_idManutencao as it was.
        m_idManutencao = quality::SALVAR_MANUTENCAO(database(), common::AuditStamp::fromSession(), empresa(),
            m_editando ? m_idManutencao : 0, record);
        return true;
    } catch (const RecordRefusal& refusal) {
        // The boxes are not touched here, so the user can correct the entry and confirm again.
        platform::tellError(refusal.message());
    } catch (const common::DocumentRefused& refused) {
        // Saved or deleted on another workstation since it was opened: what is stored is
        // shown, so the next save starts from it.
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        // The typed values are about to be replaced, so they are marked as saved first. The false
        // returned below keeps cmd_CONFIRMAR_Click from treating this reload as a successful save.
        markRecordSaved();
        LIMPA_TEXT();
        CARREGAR_MANUTENCAO_EDITANDO();
        TRAVAR_CAMPOS_SE_ALTERANDO();
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A manutenção não foi salva."_s, error.userText());
    }
    return false;
}

void Form_RASTREIO_MANUTENCAO::markRecordSaved()
{
    // The record's boxes only: its files tabs save on their own.
    const auto parts = m_frameRecord->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* part : parts)
        if (part != m_files)
            markSaved(part);
}

// Fills the record panel from the record m_idManutencao names. Call LIMPA_TEXT first: a missing
// date, an unknown item, a failed read or a record not found leaves the boxes as they are, and old
// values would remain.
void Form_RASTREIO_MANUTENCAO::CARREGAR_MANUTENCAO_EDITANDO()
{
    std::optional<MaintenanceRecord> record;
    try {
        record = quality::CARREGAR_MANUTENCAO_EDITANDO(database(), empresa(), m_idManutencao);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível ler a manutenção."_s, error.userText());
        return;
    }
    if (!record) {
        platform::tellError(QString::fromUtf8(kRecordNotFoundMessage));
        return;
    }
    m_txtNumManutencao->setText(QString::number(m_idManutencao));
    m_loaded = record->loaded;
    // Must be set before CARREGA_DADOS_PRODUTO, which takes the item to show from it.
    m_idProduto = record->ID_ITEM;
    CARREGA_DADOS_PRODUTO();
    m_idCliente = record->ID_ENTIDADE;
    m_txtEntidade->setText(common::RETORNA_NOME_ENTIDADE(database(), m_idCliente, kRazaoSocial));
    if (record->Data_Manutencao.isValid())
        m_txtDtManutencao->setText(platform::formatDate(record->Data_Manutencao));
}

void Form_RASTREIO_MANUTENCAO::cmd_FECHAR_Click()
{
    // VOLTAR drops what was typed in the record on purpose.
    markSaved(m_frameRecord);
    // Reloaded before the panel is swapped, so that the list comes back with the records saved
    // meanwhile.
    CARREGA_LISTVIEW_MANUTENCOES();
    showRecordPanel(false);
}

void Form_RASTREIO_MANUTENCAO::lstv_Manutencoes_DblClick()
{
    m_idManutencao = m_lstManutencoes->currentKey();
    // No row is current, so there is no record to open and the list stays in view.
    if (m_idManutencao == 0)
        return;
    m_editando = true;
    LIMPA_TEXT();
    CARREGAR_MANUTENCAO_EDITANDO();
    TRAVAR_CAMPOS_SE_ALTERANDO();
    m_files->showRecord(m_idManutencao);
    showRecordPanel(true);
}

void Form_RASTREIO_MANUTENCAO::showRecordPanel(bool shown)
{
    m_frameSearch->setVisible(!shown);
    m_frameRecord->setVisible(shown);
    // Comes after the two visibility changes, so the window is fitted to the panel now on show.
    common::fitSubWindow(this);
    // The record opens loaded, or cleared for a new one, and closes dropped.
    markSaved(m_frameRecord);
}

} // namespace quality
