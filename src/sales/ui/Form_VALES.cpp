/*
 * Runs a window for vouchers: a filtered list on top and, under it, a voucher frame that holds the
 * header boxes, the voucher's items and a nested frame for one item. Clicking a row loads that
 * voucher's header, double-clicking also opens it for editing, and ADICIONAR opens an empty one.
 * Saves read the boxes through VoucherBoxes, write through the sales functions inside written(),
 * then reload what is shown. m_idVale and m_idValeItem name the records being worked on, while
 * m_valeExistente and m_itemExistente decide between update and insert. A voucher must be stored
 * before it can take items, and the lists are disabled while a frame under them is open, so these
 * ids do not change meanwhile.
 */
#include "sales/ui/Form_VALES.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/RegisterChecks.h"
#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/WindowRoutines.h"
#include "finance/TitleRow.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/WorkedOut.h"
#include "sales/VoucherBoxes.h"
#include "sales/VoucherTitles.h"
#include "sales/Vouchers.h"
#include "sales/ui/OrderWidgets.h"
#include "sales/ui/SalesWindowSupport.h"
#include "common/ui/desk/Reports.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;
using namespace window_support;

namespace {

// Both tags register with the same partner search. The tag decides whether a found customer goes
// to the voucher being edited or to the list's filter.
const QString kTagVale = u"Form_VALES"_s;
const QString kTagPesquisa = u"Form_Vales_Pesquisa"_s;
// Groups thousands and keeps two decimals, with at least one digit before them, so a zero amount
// still shows as a number.
const QString kVoucherMoney = u"###,##0.00"_s;
using common::kRazaoSocial;
using common::kTodasEntidades;
using common::kDescricaoExterna;
using common::kSemFinalidade;

QString money(const platform::Decimal& value)
{
    return platform::formatNumber(value, kVoucherMoney);
}

// Titles are posted and created on the workstation's date.
finance::TitleAuthor titleAuthor()
{
    // Only the date is replaced; the rest of the stamp stays as the session gives it. The voucher
    // and item writes below use the session's stamp unchanged.
    common::AuditStamp stamp = common::AuditStamp::fromSession();
    stamp.date = QDate::currentDate();
    return { empresa(), stamp };
}

platform::ComboBox* addCombo(QWidget* parent, QFormLayout* form, const QString& name, const QString& label)
{
    auto* combo = new platform::ComboBox(parent);
    combo->setObjectName(name);
    form->addRow(label, combo);
    return combo;
}

} // namespace

// The order matters: the builders create every widget that connectHandlers() connects, and the
// filter dates are set before the first list is read. Building the voucher frame also builds the
// item frame, so both can be hidden right after.
Form_VALES::Form_VALES(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"Form_VALES"_s);
    setWindowTitle(u"Controle de Vales"_s);
    setClosesOnEscape(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildListArea(), 1);
    layout->addWidget(buildVoucherFrame(), 1);
    m_frameVale->hide();
    m_frameItem->hide();
    setMinimumSize(980, 620);
    connectHandlers();

    // One try covers the four combos, so a failure in one leaves those after it unfilled. The user
    // is told and the window still opens.
    try {
        common::CARREGA_COMBO_ENTIDADES(*m_cboPesquisaEntidade, kRazaoSocial, kTodasEntidades);
        common::CARREGA_COMBO_FORMA_PGTO(*m_cboFormaPagamento);
        common::CARREGA_COMBO_ITENS(*m_cboProduto, kDescricaoExterna, kSemFinalidade);
        common::CARREGA_COMBO_UNIDADES(*m_cboUnidade);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os clientes, as formas de pagamento e os itens."_s, error.userText());
    }
    // The filter starts with no customer chosen. The id is zeroed as well, because the list is
    // read by the id and not by the combo's text.
    m_cboPesquisaEntidade->setCurrentIndex(-1);
    m_idEntidadePesquisa = 0;
    const QString today = session().dataServidorText();
    // Both ends of the period start on the server's date, so the first list covers that single
    // day. Editing these boxes does not reload the list; ATUALIZAR does.
    m_txtDataInicial->setText(today);
    m_txtDataFinal->setText(today);
    CARREGA_LISTVIEW_VALES();

    common::searchProtocol(common::SearchKind::Partner).registerReceiver(kTagVale, this, [this](qint64 id) { RECEBE_ID_BUSCA_VALES(id); });
    common::searchProtocol(common::SearchKind::Partner)
        .registerReceiver(kTagPesquisa, this, [this](qint64 id) { RECEBE_ID_PESQUISA_VALES(id); });
}

void Form_VALES::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // Places the window only the first time it is shown, so hiding and showing it again does not
    // move it.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

QWidget* Form_VALES::buildListArea()
{
    m_listArea = new QWidget(this);
    // The list's customer and period filters are no work of a save.
    platform::holdsNoWork(m_listArea);
    auto* layout = new QVBoxLayout(m_listArea);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(u"Cliente"_s));
    m_txtPesquisaEntidade = new QLineEdit;
    m_txtPesquisaEntidade->setObjectName(u"txt_Pesquisa_Entidade"_s);
    m_txtPesquisaEntidade->setMinimumWidth(220);
    filters->addWidget(m_txtPesquisaEntidade);
    auto* busca = makeOrderButton(u"cmd_Busca_Entidade_pesquisa"_s, u"PESQUISAR"_s);
    filters->addWidget(busca);
    m_cboPesquisaEntidade = new platform::ComboBox;
    m_cboPesquisaEntidade->setObjectName(u"cbo_Pesquisa_Entidade"_s);
    m_cboPesquisaEntidade->setMinimumWidth(220);
    filters->addWidget(m_cboPesquisaEntidade);
    filters->addWidget(new QLabel(u"Data Incial"_s));
    m_txtDataInicial = new QLineEdit;
    m_txtDataInicial->setObjectName(u"txt_Data_Inicial"_s);
    filters->addWidget(m_txtDataInicial);
    filters->addWidget(new QLabel(u"Data Final"_s));
    m_txtDataFinal = new QLineEdit;
    m_txtDataFinal->setObjectName(u"txt_Data_Final"_s);
    filters->addWidget(m_txtDataFinal);
    for (QLineEdit* date : { m_txtDataInicial, m_txtDataFinal }) {
        date->setAlignment(Qt::AlignCenter);
        date->setMaximumWidth(100);
    }
    auto* atualizar = makeOrderButton(u"cmd_atualizar"_s, u"ATUALIZAR"_s);
    filters->addWidget(atualizar);
    filters->addStretch();
    layout->addLayout(filters);

    // Columns of width 0 carry ids without showing them. The order here must match the ten cells
    // CARREGA_LISTVIEW_VALES() puts in each row.
    m_lstVales = makeOrderList(u"lstV_Vales"_s,
        { { u"ID_VALE"_s, 0, {} }, { u"Nº VALE"_s, 70, Qt::AlignCenter }, { u"ID_ENTIDADE"_s, 0, {} }, { u"CLIENTE"_s, 260, Qt::AlignLeft },
            { u"ID_FORMA_PGTO"_s, 0, {} }, { u"FORMA PGTO"_s, 150, Qt::AlignLeft }, { u"Data Vale"_s, 90, Qt::AlignCenter },
            { u"Valor Frete"_s, 100, Qt::AlignRight }, { u"Valor Total Vale"_s, 120, Qt::AlignRight },
            { u"Contas Geradas"_s, 100, Qt::AlignCenter } });
    layout->addWidget(m_lstVales, 1);

    auto* controls = new QFrame;
    controls->setObjectName(u"frame_Controles"_s);
    auto* buttons = new QHBoxLayout(controls);
    // connectHandlers() finds these buttons by object name. If a name changes here and not there,
    // findChild returns null, the connect fails with only a runtime warning, and the button does
    // nothing.
    const std::pair<const char16_t*, const char16_t*> names[] = { { u"cmd_Add", u"ADICIONAR" }, { u"cmd_EXCLUIR", u"EXCLUIR" },
        { u"cmd_BAIXAR", u"GERAR TITULOS" }, { u"cmd_Imprimir", u"IMPRIMIR" }, { u"cmd_Gerar_Contas_Todos_Litsa", u"Gerar Todos" } };
    for (const auto& [name, text] : names)
        buttons->addWidget(makeOrderButton(QString::fromUtf16(name), QString::fromUtf16(text)));
    buttons->addStretch();
    // Kept as a member because its enabled state follows whether the selected voucher already has
    // its titles. The lookup works here since adding the buttons to the layout has already made
    // them children of controls.
    m_cmdBaixar = controls->findChild<QPushButton*>(u"cmd_BAIXAR"_s);
    layout->addWidget(controls);

    connect(atualizar, &QPushButton::clicked, this, &Form_VALES::CARREGA_LISTVIEW_VALES);
    connect(busca, &QPushButton::clicked, this, [this] { partners::ABRIR_PESQUISA_ENTIDADE(kTagPesquisa, window()); });
    return m_listArea;
}

QFrame* Form_VALES::buildVoucherFrame()
{
    m_frameVale = new QFrame(this);
    m_frameVale->setObjectName(u"frame_AdicionarVales"_s);
    m_frameVale->setFrameShape(QFrame::Box);
    auto* layout = new QHBoxLayout(m_frameVale);

    auto* header = new QVBoxLayout;
    auto* form = new QFormLayout;
    auto* cliente = new QHBoxLayout;
    // A plain line edit that shows the customer's name. The id that gets saved, m_idEntidade,
    // comes from the partner search or from a loaded voucher, not from this text.
    m_cboEntidade = new QLineEdit(m_frameVale);
    m_cboEntidade->setObjectName(u"cbo_Entidade"_s);
    cliente->addWidget(m_cboEntidade);
    auto* busca = makeOrderButton(u"cmd_Busca_entidade"_s, u"PESQUISAR"_s);
    cliente->addWidget(busca);
    form->addRow(u"Cliente"_s, cliente);
    m_txtNumVale = addBox(m_frameVale, form, u"txt_Num_Vale"_s, u"Numero Vale"_s);
    m_txtDataVale = addBox(m_frameVale, form, u"txt_DataVale"_s, u"Data"_s);
    m_cboFormaPagamento = addCombo(m_frameVale, form, u"cbo_FormaPagamento"_s, u"Forma Pagamento"_s);
    m_txtValorFrete = addBox(m_frameVale, form, u"txt_ValorFrete"_s, u"Valor Frete"_s);
    m_txtObservacoes = addBox(m_frameVale, form, u"txt_Observacoes"_s, u"Observações"_s);
    m_txtValorTotalVale = addBox(m_frameVale, form, u"txt_Valor_Total_Vale"_s, u"VALOR TOTAL VALE"_s);
    // The total is never typed: it shows the stored voucher's total, or the one returned by the
    // last item write.
    m_txtValorTotalVale->setReadOnly(true);
    m_txtValorTotalVale->setAlignment(Qt::AlignRight);
    m_txtValorFrete->setAlignment(Qt::AlignRight);
    header->addLayout(form);
    m_cmdSalvar = makeOrderSaveButton(u"cmd_Salvar"_s, u"CONFIRMAR"_s);
    header->addWidget(m_cmdSalvar);
    header->addStretch();
    layout->addLayout(header, 2);
    // PESQUISAR joined the frame after the boxes under it.
    setTabOrder(m_cboEntidade, busca);

    auto* lines = new QVBoxLayout;
    m_lstItens = makeOrderList(u"lstV_ValesItens"_s,
        { { u"ID_VALE_ITEM"_s, 0, {} }, { u"ID_VALE"_s, 0, {} }, { u"ID_ITEM"_s, 0, {} }, { u"Produto"_s, 240, Qt::AlignLeft },
            { u"Quantidade"_s, 90, Qt::AlignRight }, { u"Valor Unit"_s, 90, Qt::AlignRight }, { u"Valor SubTotal"_s, 100, Qt::AlignRight } });
    lines->addWidget(m_lstItens, 1);
    auto* frame1 = new QFrame(m_frameVale);
    frame1->setObjectName(u"Frame1"_s);
    auto* buttons = new QHBoxLayout(frame1);
    m_cmdAdicionarItens = makeOrderButton(u"cmd_AdicionarItens"_s, u"ADICIONAR"_s);
    m_cmdExcluirItem = makeOrderButton(u"cmd_ExcluirItem"_s, u"EXCLUIR"_s);
    auto* fechar = makeOrderButton(u"cmd_FECHAR"_s, u"VOLTAR"_s);
    buttons->addWidget(m_cmdAdicionarItens);
    buttons->addWidget(m_cmdExcluirItem);
    buttons->addWidget(fechar);
    buttons->addStretch();
    lines->addWidget(frame1);
    // The item frame is a child of m_frameVale, so m_frameVale has to exist before this call, and
    // hiding the voucher frame hides the item frame too.
    lines->addWidget(buildLineFrame());
    layout->addLayout(lines, 3);

    connect(busca, &QPushButton::clicked, this, [this] { partners::ABRIR_PESQUISA_ENTIDADE(kTagVale, window()); });
    connect(fechar, &QPushButton::clicked, this, &Form_VALES::cmd_FECHAR_Click);
    return m_frameVale;
}

QFrame* Form_VALES::buildLineFrame()
{
    m_frameItem = new QFrame(m_frameVale);
    m_frameItem->setObjectName(u"Frame_AdicionaItem"_s);
    m_frameItem->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(m_frameItem);
    auto* columns = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    m_cboProduto = addCombo(m_frameItem, left, u"cbo_Produto"_s, u"Produto"_s);
    m_cboUnidade = addCombo(m_frameItem, left, u"cbo_Unidade"_s, u"Un."_s);
    m_txtPlaca = addBox(m_frameItem, left, u"txt_Placa"_s, u"Placa"_s);
    m_txtQuantidade = addBox(m_frameItem, right, u"txt_Quantidade"_s, u"Quantidade"_s);
    m_txtValorUnitario = addBox(m_frameItem, right, u"txt_ValorUnitario"_s, u"Valor Unitário"_s);
    m_txtValorTotal = addBox(m_frameItem, right, u"txt_ValorTotal"_s, u"Vl. SubTotal"_s);
    for (QLineEdit* number : { m_txtQuantidade, m_txtValorUnitario, m_txtValorTotal })
        number->setAlignment(Qt::AlignRight);
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    layout->addLayout(columns);
    auto* buttons = new QHBoxLayout;
    m_cmdSalvarItem = makeOrderSaveButton(u"cmd_SalvarItem"_s, u"CONFIRMAR"_s);
    auto* fechar = makeOrderButton(u"cmd_FecharItem"_s, u"VOLTAR"_s);
    buttons->addStretch();
    buttons->addWidget(m_cmdSalvarItem);
    buttons->addWidget(fechar);
    layout->addLayout(buttons);
    connect(fechar, &QPushButton::clicked, this, &Form_VALES::cmd_FecharItem_Click);
    return m_frameItem;
}

// Runs once from the constructor, after the builders. It connects what they left open and keeps
// each combo's id in step with its text: picking an entry looks the id up by name, emptying the
// text sets it to 0.
void Form_VALES::connectHandlers()
{
    const auto button = [this](const QString& name) { return findChild<QPushButton*>(name); };
    connect(button(u"cmd_Add"_s), &QPushButton::clicked, this, &Form_VALES::cmd_Add_Click);
    connect(button(u"cmd_EXCLUIR"_s), &QPushButton::clicked, this, &Form_VALES::cmd_EXCLUIR_Click);
    connect(m_cmdBaixar, &QPushButton::clicked, this, &Form_VALES::cmd_BAIXAR_Click);
    connect(button(u"cmd_Imprimir"_s), &QPushButton::clicked, this, &Form_VALES::cmd_Imprimir_Click);
    connect(button(u"cmd_Gerar_Contas_Todos_Litsa"_s), &QPushButton::clicked, this, &Form_VALES::cmd_Gerar_Contas_Todos_Litsa_Click);
    connect(m_cmdSalvar, &QPushButton::clicked, this, &Form_VALES::cmd_Salvar_Click);
    connect(m_cmdAdicionarItens, &QPushButton::clicked, this, &Form_VALES::cmd_AdicionarItens_Click);
    connect(m_cmdExcluirItem, &QPushButton::clicked, this, &Form_VALES::cmd_ExcluirItem_Click);
    connect(m_cmdSalvarItem, &QPushButton::clicked, this, &Form_VALES::cmd_SalvarItem_Click);

    connect(m_lstVales, &QAbstractItemView::clicked, this, &Form_VALES::lstV_Vales_Click);
    connect(m_lstVales, &QAbstractItemView::doubleClicked, this, &Form_VALES::lstV_Vales_DblClick);
    connect(m_lstItens, &QAbstractItemView::clicked, this, &Form_VALES::lstV_ValesItens_Click);
    connect(m_lstItens, &QAbstractItemView::doubleClicked, this, &Form_VALES::lstV_ValesItens_DblClick);
    // Moving through the list with the keyboard loads each voucher, as a click does.
    connect(m_lstVales->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // The focus check ignores row changes made by code, such as those from refilling the list.
        // The row check matters because lstV_Vales_Click() reports an error when nothing is
        // current.
        if (m_lstVales->hasFocus() && m_lstVales->currentRow() >= 0)
            lstV_Vales_Click();
    });

    // The customer combo and the searched customer's box both write m_idEntidadePesquisa, so the
    // last one used decides the filter.
    connect(m_cboPesquisaEntidade, &platform::ComboBox::clicked, this, [this] {
        m_idEntidadePesquisa = common::RETORNA_ID_ENTIDADE(database(), m_cboPesquisaEntidade->currentText(), kRazaoSocial);
        CARREGA_LISTVIEW_VALES();
    });
    connect(m_cboPesquisaEntidade, &platform::ComboBox::changed, this, [this](const QString& text) {
        // Only an emptied box lifts the filter. While a name is partly typed the last chosen
        // customer stays in force and the list is not read on each keystroke.
        if (!text.isEmpty())
            return;
        m_idEntidadePesquisa = 0;
        CARREGA_LISTVIEW_VALES();
    });
    connect(m_txtPesquisaEntidade, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        m_idEntidadePesquisa = 0;
        CARREGA_LISTVIEW_VALES();
    });
    connect(m_cboFormaPagamento, &platform::ComboBox::clicked, this,
        [this] { m_idFormaPgto = common::RETORNA_ID_FORMA_PGTO(database(), m_cboFormaPagamento->currentText()); });
    connect(m_cboFormaPagamento, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idFormaPgto = 0;
    });
    connect(m_cboProduto, &platform::ComboBox::clicked, this, &Form_VALES::cbo_Produto_Click);
    connect(m_cboProduto, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idProduto = 0;
    });
    connect(m_cboUnidade, &platform::ComboBox::clicked, this,
        [this] { m_idUnidade = common::RETORNA_ID_UNIDADE(database(), m_cboUnidade->currentText()); });
    connect(m_cboUnidade, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idUnidade = 0;
    });
    // The line's subtotal as leaving its boxes works it out, and the save when they changed since.
    m_subtotal = new platform::WorkedOut(m_frameItem, platform::WorkedOut::StaleOn::AnyChange, [this] { return CALCULA_SUB_TOTAL_FRETE(); });
    // Quantity and unit price are the inputs of the subtotal, so these two boxes are watched and
    // the subtotal's own box is not.
    m_subtotal->watch({ m_txtQuantidade, m_txtValorUnitario });
}

// Runs one write and turns its expected failures into messages. A VoucherRefusal brings its own
// text and title, while a database error is shown under the caller's failure text. Returns true
// only when the write finished, so callers can stop on false without telling the user again; other
// exceptions pass through.
template <typename Write> bool Form_VALES::written(const QString& failure, Write&& write)
{
    try {
        write();
        return true;
    } catch (const VoucherRefusal& refusal) {
        platform::tellError(refusal.message(), refusal.title());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(failure, error.userText());
    }
    return false;
}

// Receives the customer chosen for the voucher being edited. It changes only the box and the id;
// nothing is stored until CONFIRMAR.
void Form_VALES::RECEBE_ID_BUSCA_VALES(qint64 idEntidade)
{
    m_cboEntidade->setText(common::RETORNA_NOME_ENTIDADE(database(), idEntidade, kRazaoSocial));
    m_idEntidade = idEntidade;
}

void Form_VALES::RECEBE_ID_PESQUISA_VALES(qint64 idEntidade)
{
    m_txtPesquisaEntidade->setText(common::RETORNA_NOME_ENTIDADE(database(), idEntidade, kRazaoSocial));
    // Set after the text, because an empty name would make the box's textChanged handler zero the
    // id. In this order the found customer still ends up as the filter when the list is read.
    m_idEntidadePesquisa = idEntidade;
    CARREGA_LISTVIEW_VALES();
}

void Form_VALES::CARREGA_LISTVIEW_VALES()
{
    // Emptied before reading, so after a failed read the list is blank and does not show rows of
    // an earlier filter.
    m_lstVales->clear();
    VoucherFilter filter { m_idEntidadePesquisa, {}, {} };
    const auto from = platform::parseDate(m_txtDataInicial->text());
    const auto to = platform::parseDate(m_txtDataFinal->text());
    // The period is used only when both dates can be read. With a valid start and an empty end,
    // neither is passed and the filter keeps its default dates.
    if (from && to) {
        filter.from = *from;
        filter.to = *to;
    }
    try {
        std::vector<platform::ListRow> rows;
        // ID_VALE is given as the row's key as well as its first cell. The click handler and the
        // batch of titles take the voucher id from the key. A voucher without freight shows a zero
        // amount here, while its box in the voucher frame stays empty.
        for (const VoucherRecord& vale : sales::CARREGA_LISTVIEW_VALES(database(), empresa(), filter))
            rows.push_back(platform::ListRow::of(vale.ID_VALE,
                { QString::number(vale.ID_VALE), QString::number(vale.NUMERO_VALE), QString::number(vale.header.ID_ENTIDADE),
                    vale.RazaoSocial, QString::number(vale.header.ID_FORMA_PGTO), vale.DescricaoFormaPgto,
                    platform::formatDate(vale.header.Data_Vale), money(vale.header.Valor_Frete.value_or(platform::Decimal())),
                    money(vale.Valor_Total_Vale), vale.CReceber_Gerado ? u"SIM"_s : u"NÃO"_s }));
        m_lstVales->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista de Vales não pôde ser lida."_s, error.userText());
    }
}

// Reads the items of m_idVale, so that id must be set before the call. The item's id becomes the
// row key, which lstV_ValesItens_Click() copies to m_idValeItem.
void Form_VALES::CARREGA_LISTVIEW_VALES_ITENS()
{
    m_lstItens->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const VoucherLineRecord& item : sales::CARREGA_LISTVIEW_VALES_ITENS(database(), empresa(), m_idVale))
            rows.push_back(platform::ListRow::of(item.ID_VALE_ITEM,
                { QString::number(item.ID_VALE_ITEM), QString::number(item.ID_VALE), QString::number(item.line.ID_ITEM),
                    item.DESCRI_EXT_ITEM, money(item.line.Quantidade), money(item.line.Valor_Unit), money(item.line.Valor_SubTotal) }));
        m_lstItens->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Os itens do Vale não puderam ser lidos."_s, error.userText());
    }
}

// Blanks the header's boxes and the ids behind them, but leaves m_idVale, m_valeExistente and
// m_loadedVale alone. That lets callers clear and then call CARREGA_VALE_EDITANDO() for the same
// voucher.
void Form_VALES::LIMPA_TEXT()
{
    m_idEntidade = 0;
    m_idFormaPgto = 0;
    m_contasGeradas = false;
    for (QLineEdit* box : { m_cboEntidade, m_txtDataVale, m_txtValorFrete, m_txtObservacoes, m_txtValorTotalVale, m_txtNumVale })
        box->clear();
    common::clearCombo(m_cboFormaPagamento);
}

void Form_VALES::LIMPA_TEXT_ITENS()
{
    m_idProduto = 0;
    m_idUnidade = 0;
    for (platform::ComboBox* combo : { m_cboProduto, m_cboUnidade })
        common::clearCombo(combo);
    for (QLineEdit* box : { m_txtQuantidade, m_txtValorUnitario, m_txtValorTotal, m_txtPlaca })
        box->clear();
    // Emptying quantity and price counts as a change to watched boxes. Marking the subtotal as
    // worked out keeps a blank item from looking as if it needed a calculation.
    m_subtotal->markWorkedOut();
}

// Fills the header from the stored m_idVale. When the read fails or finds no record the boxes are
// left untouched, so callers run LIMPA_TEXT() first to avoid showing another voucher's data.
void Form_VALES::CARREGA_VALE_EDITANDO()
{
    std::optional<VoucherRecord> vale;
    try {
        vale = sales::CARREGA_VALE_EDITANDO(database(), empresa(), m_idVale);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O Vale não pôde ser lido."_s, error.userText());
    }
    if (!vale)
        return;
    // The state as read is kept and handed back to SALVAR_VALE() when this voucher is saved, so it
    // must be renewed with every load.
    m_loadedVale = vale->loaded;
    m_idEntidade = vale->header.ID_ENTIDADE;
    m_idFormaPgto = vale->header.ID_FORMA_PGTO;
    m_contasGeradas = vale->CReceber_Gerado;
    m_cboEntidade->setText(vale->RazaoSocial);
    m_txtDataVale->setText(platform::formatDate(vale->header.Data_Vale));
    // A voucher stored without freight leaves the box empty, which keeps it distinct from a
    // freight of zero.
    m_txtValorFrete->setText(vale->header.Valor_Frete ? money(*vale->header.Valor_Frete) : QString());
    // The combo's changed handler resets the id only when the text is empty, so setting a name
    // here keeps the m_idFormaPgto assigned above.
    m_cboFormaPagamento->setEditText(vale->DescricaoFormaPgto);
    m_txtObservacoes->setText(vale->header.OBS);
    m_txtValorTotalVale->setText(money(vale->Valor_Total_Vale));
    m_txtNumVale->setText(QString::number(vale->NUMERO_VALE));
}

// Like the header's load, it leaves the boxes as they are when nothing is read. Both callers run
// LIMPA_TEXT_ITENS() first.
void Form_VALES::CARREGA_VALE_ITEM_EDITANDO()
{
    std::optional<VoucherLineRecord> item;
    try {
        item = sales::CARREGA_VALE_ITEM_EDITANDO(database(), empresa(), m_idValeItem);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O item do Vale não pôde ser lido."_s, error.userText());
    }
    if (!item)
        return;
    m_loadedItem = item->loaded;
    m_idProduto = item->line.ID_ITEM;
    m_cboProduto->setEditText(item->DESCRI_EXT_ITEM);
    m_txtQuantidade->setText(money(item->line.Quantidade));
    m_txtValorUnitario->setText(money(item->line.Valor_Unit));
    m_txtValorTotal->setText(money(item->line.Valor_SubTotal));
    // An item stored without a unit keeps the 0 left by LIMPA_TEXT_ITENS().
    if (item->line.ID_UNIDADE > 0)
        m_idUnidade = item->line.ID_UNIDADE;
    m_cboUnidade->setEditText(item->Unidade);
    m_txtPlaca->setText(item->line.Placa);
    // The stored subtotal is taken as it is. Without this, filling quantity and price above would
    // count as a change and the next save would calculate it again.
    m_subtotal->markWorkedOut();
}

// Once titles exist for the voucher, neither it nor its items can be changed from the frame,
// though it still opens for viewing. It reads m_contasGeradas, so call it after that flag has been
// loaded or cleared.
void Form_VALES::BLOQUEAR_EDICAO_SE_GERADO_CONTAS_RECEBER()
{
    for (QPushButton* button : { m_cmdSalvar, m_cmdSalvarItem, m_cmdAdicionarItens, m_cmdExcluirItem })
        button->setEnabled(!m_contasGeradas);
}

// Works out the open item's subtotal from the quantity and unit price texts. Returns false after
// telling the user why when the texts are refused or the database fails.
bool Form_VALES::CALCULA_SUB_TOTAL_FRETE()
{
    VoucherBoxes boxes;
    boxes.quantidade = m_txtQuantidade->text();
    boxes.valorUnitario = m_txtValorUnitario->text();
    VoucherBoxes::Subtotal subtotal;
    try {
        subtotal = boxes.CALCULA_SUB_TOTAL_FRETE(&database());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O valor do item não pôde ser calculado."_s, error.userText());
        return false;
    }
    if (!subtotal.refusal.isEmpty()) {
        platform::tellError(subtotal.refusal);
        return false;
    }
    // No shown value means there is nothing to put in the box, which then keeps its text; this
    // still counts as success.
    if (subtotal.shown)
        m_txtValorTotal->setText(*subtotal.shown);
    return true;
}

void Form_VALES::cmd_Add_Click()
{
    // With the id at 0, cmd_AdicionarItens_Click() refuses items until the voucher has been saved.
    m_idVale = 0;
    m_valeExistente = false;
    m_lstItens->clear();
    LIMPA_TEXT();
    // LIMPA_TEXT() has just cleared m_contasGeradas, so this enables the buttons again if the
    // voucher opened before had locked them.
    BLOQUEAR_EDICAO_SE_GERADO_CONTAS_RECEBER();
    m_txtDataVale->setText(session().dataServidorText());
    // Keeps the user from choosing another voucher under the open frame, which would change
    // m_idVale. cmd_FECHAR_Click() enables the list again.
    m_lstVales->setEnabled(false);
    m_frameVale->show();
    m_txtNumVale->setFocus();
    // Comes last so that the date filled in above is part of the starting state and does not count
    // as typed work when the frame is left.
    markSaved(m_frameVale);
}

// Checks the customer, reads the boxes into a header and saves it as a new or an existing voucher.
// Each refusal returns with the frame still open and the typing in place.
void Form_VALES::cmd_Salvar_Click()
{
    if (m_idEntidade == 0) {
        platform::tellError(u"Selecione um Cliente Válido"_s);
        return;
    }
    VoucherHeader header;
    // VoucherBoxes takes three header texts and then three item texts. Only the header is read
    // here, so the item's texts stay empty.
    const QString refusal = VoucherBoxes { m_txtNumVale->text(), m_txtDataVale->text(), m_txtValorFrete->text(), {}, {}, {} }.readHeaderInto(header);
    if (!refusal.isEmpty()) {
        platform::tellError(refusal);
        return;
    }
    header.ID_ENTIDADE = m_idEntidade;
    header.ID_FORMA_PGTO = m_idFormaPgto;
    header.OBS = m_txtObservacoes->text();
    qint64 saved = 0;
    const auto run = [this](const auto& step) { return written(u"O Vale não foi salvo."_s, step); };
    if (!common::attemptSaveBack<VoucherRefusal>(
            run, voucherChangedMessage(),
            [&] {
                // Id 0 with an empty LoadedRecord asks for a new voucher; an existing one passes
                // its id and the state it was loaded with.
                saved = SALVAR_VALE(database(), common::AuditStamp::fromSession(), empresa(), m_valeExistente ? m_idVale : 0, header,
                                    m_valeExistente ? m_loadedVale : common::LoadedRecord());
            },
            [&] {
                // Puts the stored voucher back in the boxes and renews m_loadedVale. Only the
                // header's boxes are marked as saved.
                LIMPA_TEXT();
                CARREGA_VALE_EDITANDO();
                markHeaderSaved();
            }))
        return;
    // The id must be set before CARREGA_VALE_EDITANDO() reads by it. With m_valeExistente true, a
    // second CONFIRMAR updates this voucher and does not create another.
    m_idVale = saved;
    m_valeExistente = true;
    markHeaderSaved();
    LIMPA_TEXT();
    CARREGA_VALE_EDITANDO();
    CARREGA_LISTVIEW_VALES();
    platform::tell(u"Vale Salvo com Exito!"_s, u"Vales"_s, platform::MessageIcon::Information);
    // Goes straight on to entering an item, which is accepted because m_idVale now holds the saved
    // voucher.
    cmd_AdicionarItens_Click();
}

// The header's boxes hold what is stored; the open item's typing stays work of its own.
void Form_VALES::markHeaderSaved()
{
    for (const QWidget* box : std::initializer_list<const QWidget*> {
             m_cboEntidade, m_txtNumVale, m_txtDataVale, m_cboFormaPagamento, m_txtValorFrete, m_txtObservacoes })
        markSaved(box);
}

void Form_VALES::cmd_FECHAR_Click()
{
    // VOLTAR over typed work (the voucher's or its open item's) asks first.
    if (!platform::leavePanel(m_frameVale))
        return;
    m_valeExistente = false;
    LIMPA_TEXT();
    m_lstVales->setEnabled(true);
    // The item frame may still be open when the voucher is left. It is hidden and its list enabled
    // here, or the next voucher would open with both in the wrong state.
    m_frameItem->hide();
    m_lstItens->setEnabled(true);
    m_frameVale->hide();
}

void Form_VALES::cmd_AdicionarItens_Click()
{
    // Items are stored under a voucher's id, so a voucher not yet saved cannot take one.
    if (m_idVale <= 0) {
        platform::tellError(u"Operação não permitida. Salve o Vale para prosseguir."_s);
        return;
    }
    m_idValeItem = 0;
    m_itemExistente = false;
    LIMPA_TEXT_ITENS();
    m_frameItem->show();
    // While an item is open its list is disabled, so a click cannot point m_idValeItem at another
    // item before the save.
    m_lstItens->setEnabled(false);
    m_cboProduto->setFocus();
    markSaved(m_frameItem);
}

void Form_VALES::cmd_SalvarItem_Click()
{
    // Must come before the boxes are read: it brings the subtotal up to date if quantity or price
    // changed since the last calculation. If that fails, nothing is saved.
    if (!platform::workOutBeforeSave(m_frameItem))
        return;
    VoucherLine line;
    // The mirror of the header's save: the first three texts are empty because only the item is
    // read.
    const QString refusal
        = VoucherBoxes { {}, {}, {}, m_txtQuantidade->text(), m_txtValorUnitario->text(), m_txtValorTotal->text() }.readLineInto(line);
    if (!refusal.isEmpty()) {
        platform::tellError(refusal);
        return;
    }
    line.ID_ITEM = m_idProduto;
    line.ID_UNIDADE = m_idUnidade;
    line.Placa = m_txtPlaca->text();
    VoucherLineWrite result;
    const auto run = [this](const auto& step) { return written(u"O item do Vale não foi salvo."_s, step); };
    if (!common::attemptSaveBack<VoucherRefusal>(
            run, voucherLineChangedMessage(),
            [&] {
                // Id 0 adds a new item to m_idVale; an item opened from the list passes its own id
                // and loaded state.
                result = SALVAR_VALE_ITEM(database(), common::AuditStamp::fromSession(), empresa(), m_idVale,
                                          m_itemExistente ? m_idValeItem : 0, line, m_itemExistente ? m_loadedItem : common::LoadedRecord());
            },
            [&] {
                LIMPA_TEXT_ITENS();
                CARREGA_VALE_ITEM_EDITANDO();
                markSaved(m_frameItem);
            }))
        return;
    m_idValeItem = result.ID_VALE_ITEM;
    m_itemExistente = false;
    markSaved(m_frameItem);
    LIMPA_TEXT_ITENS();
    CARREGA_LISTVIEW_VALES_ITENS();
    m_frameItem->hide();
    // The write returns the voucher's new total, so the box is updated without reloading the
    // header, which could hold typing not saved yet.
    m_txtValorTotalVale->setText(money(result.total));
    m_lstItens->setEnabled(true);
    // The voucher list shows the total too, so it is read again after an item changes.
    CARREGA_LISTVIEW_VALES();
}

// Leaves the item without saving. If leavePanel() returns false the frame stays open as it was.
void Form_VALES::cmd_FecharItem_Click()
{
    if (!platform::leavePanel(m_frameItem))
        return;
    m_itemExistente = false;
    m_frameItem->hide();
    m_lstItens->setEnabled(true);
}

void Form_VALES::cmd_ExcluirItem_Click()
{
    if (m_idValeItem <= 0) {
        platform::tellError(u"Nada Para selecionar."_s);
        return;
    }
    if (platform::askYesNo(u"Deseja realmente Excluir esse Item?"_s, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    VoucherLineWrite result;
    if (!written(u"O item do Vale não foi excluído."_s,
            [&] { result = EXCLUIR_VALE_ITEM(database(), common::AuditStamp::fromSession(), empresa(), m_idVale, m_idValeItem); }))
        return;
    // The deleted item must not stay selected: with 0, pressing EXCLUIR again asks for a selection
    // and does not repeat the delete.
    m_idValeItem = 0;
    m_txtValorTotalVale->setText(money(result.total));
    CARREGA_LISTVIEW_VALES_ITENS();
    CARREGA_LISTVIEW_VALES();
}

void Form_VALES::cmd_EXCLUIR_Click()
{
    if (m_idVale == 0)
        return;
    if (platform::askYesNo(u"Deseja realmente Excluir esse Vale?"_s, u"EXCLUINDO"_s) != platform::DialogAnswer::Yes)
        return;
    // m_idVale is cleared only after the delete succeeds, so after a failure the voucher stays
    // selected and its boxes stay filled.
    if (!written(u"O Vale não foi excluído."_s,
            [&] { excluirValeCancelandoTitulos(database(), common::AuditStamp::fromSession(), empresa(), m_idVale); }))
        return;
    m_idVale = 0;
    LIMPA_TEXT();
    CARREGA_LISTVIEW_VALES();
}

void Form_VALES::cmd_BAIXAR_Click()
{
    if (m_idVale == 0)
        return;
    if (platform::askYesNo(u"Deseja realmente criar os Títulos para esse Vale?"_s, u"TÍTULOS"_s) != platform::DialogAnswer::Yes)
        return;
    // Starts as an outcome other than Written, so a write that fails partway cannot lead to the
    // success message.
    VoucherTitlesOutcome outcome = VoucherTitlesOutcome::NothingToSplit;
    const bool ran = written(u"Os títulos não foram gerados."_s, [&] { outcome = GERAR_CONTAS_RECEBER(database(), titleAuthor(), m_idVale); });
    if (ran && outcome == VoucherTitlesOutcome::Written) {
        // Records that titles now exist and turns the button off for this voucher. Selecting
        // another row sets the button again from that voucher's own flag.
        m_contasGeradas = true;
        m_cmdBaixar->setEnabled(false);
        platform::tell(u"Titulos Gerados com Exito"_s, u"Contas a Receber"_s, platform::MessageIcon::Information);
    }
    CARREGA_LISTVIEW_VALES();
}

void Form_VALES::cmd_Gerar_Contas_Todos_Litsa_Click()
{
    if (m_lstVales->rowCount() == 0)
        return;
    if (platform::askYesNo(u"Deseja realmente criar os Títulos para todos os Vales da Lista?"_s, u"TÍTULOS"_s) != platform::DialogAnswer::Yes)
        return;
    // The ids are collected from the rows on screen, so the batch covers what the last reading of
    // the list returned, not every voucher stored.
    std::vector<qint64> ids;
    for (int row = 0; row < m_lstVales->rowCount(); ++row)
        ids.push_back(m_lstVales->key(row));
    const VoucherBatchResult result = GERAR_CONTAS_TODOS_ITENS_LISTA(database(), titleAuthor(), ids,
        [](const QString& message, const QString& title) { platform::tellError(message, title); });
    // Failures take precedence in the closing message. With 3 vouchers written and 2 failed, only
    // the error for 2 is told; with none written and none failed, nothing is told.
    if (result.failed > 0)
        platform::tellError(u"Títulos não gerados para %1 Vale(s) da lista."_s.arg(result.failed), u"Contas a Receber"_s);
    else if (result.written > 0)
        platform::tell(u"Titulos Gerados com Exito"_s, u"Contas a Receber"_s, platform::MessageIcon::Information);
    CARREGA_LISTVIEW_VALES();
}

void Form_VALES::cmd_Imprimir_Click()
{
    if (m_idVale <= 0)
        return;
    // The voucher id travels as a double, which holds whole numbers exactly up to 2^53.
    desk::IMPRIMIR_RELATORIO(u"VALES"_s, {}, {}, false, {}, static_cast<double>(m_idVale), 0, false, 0, false);
}

void Form_VALES::lstV_Vales_Click()
{
    const qint64 key = m_lstVales->currentKey();
    if (key == 0) {
        platform::tellError(u"Nada para selecionar."_s);
        return;
    }
    // Set before loading, because CARREGA_VALE_EDITANDO() reads the voucher by this id.
    m_idVale = key;
    LIMPA_TEXT();
    CARREGA_VALE_EDITANDO();
    // Relies on the flag just loaded: a voucher that already has its titles cannot generate them
    // again from this button.
    m_cmdBaixar->setEnabled(!m_contasGeradas);
    // The loaded texts become the starting state, so closing the frame asks about them only if the
    // user changes something.
    markSaved(m_frameVale);
}

// Selects and loads the voucher through the click handler, then opens the frame. The lock comes
// after the load because it depends on that voucher's m_contasGeradas.
void Form_VALES::lstV_Vales_DblClick()
{
    lstV_Vales_Click();
    if (m_idVale == 0)
        return;
    m_valeExistente = true;
    CARREGA_LISTVIEW_VALES_ITENS();
    m_lstVales->setEnabled(false);
    BLOQUEAR_EDICAO_SE_GERADO_CONTAS_RECEBER();
    m_frameVale->show();
}

void Form_VALES::lstV_ValesItens_Click()
{
    const qint64 key = m_lstItens->currentKey();
    if (key == 0) {
        platform::tellError(u"Nada Para selecionar."_s);
        return;
    }
    m_idValeItem = key;
}

void Form_VALES::lstV_ValesItens_DblClick()
{
    lstV_ValesItens_Click();
    if (m_idValeItem == 0)
        return;
    // Makes the next CONFIRMAR update this item; cmd_AdicionarItens_Click() sets it to false for a
    // new one.
    m_itemExistente = true;
    LIMPA_TEXT_ITENS();
    CARREGA_VALE_ITEM_EDITANDO();
    m_frameItem->show();
    m_lstItens->setEnabled(false);
    // Runs after the load, so the item's stored values do not count as typed work.
    markSaved(m_frameItem);
}

// Picking a product also proposes its unit: the product's id is looked up by name, the unit's text
// is put in the combo, and the unit's id is looked up from that text.
void Form_VALES::cbo_Produto_Click()
{
    platform::Database& db = database();
    m_idProduto = common::RETORNA_ID_ITEM(db, m_cboProduto->currentText(), kDescricaoExterna);
    // Cleared first, so if the lookup below throws, the unit of the product chosen before does not
    // remain.
    m_cboUnidade->setEditText({});
    try {
        m_cboUnidade->setEditText(common::RETORNA_ID_UNIDADE_ITEM(db, m_idProduto));
    } catch (const platform::DatabaseError&) {
        // An item without a unit leaves the unit empty.
    }
    m_idUnidade = common::RETORNA_ID_UNIDADE(db, m_cboUnidade->currentText());
}

} // namespace sales
