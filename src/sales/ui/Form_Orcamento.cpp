/*
 * Runs the quotations window, which switches one stacked widget between a list with the selected
 * quotation's lines and a header panel for one quotation. A click in the list sets
 * ID_ORCAMENTO_ATUAL, a double click loads that quotation through ABRIR_ORCAMENTO, and a save
 * passes 0 instead of that identifier when EDITANDO_ORCAMENTO is false. Database work runs inside
 * attempt, which reports a failure and returns false, so handlers carry on or stop by that result.
 * Combo and customer texts are paired with identifier members, and emptying a text zeroes its
 * identifier; code that fills a text must therefore set the identifier afterwards. Work on the
 * lines is passed on by signals and through m_lines, and markSaved follows a fill so that loaded
 * values do not count as edits.
 */
#include "sales/ui/Form_Orcamento.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesPartners.h"
#include "common/RegisterChecks.h"
#include "common/SearchCallbackProtocol.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosFiscal.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/WindowRoutines.h"
#include "partners/ui/Form_Avisos.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"
#include "sales/QuotationFilter.h"
#include "sales/QuotationHeaderInput.h"
#include "sales/QuotationHeaders.h"
#include "sales/QuotationPartnerDetails.h"
#include "sales/QuotationTotals.h"
#include "sales/ui/Frame_ItemCotacao.h"
#include "sales/ui/OrderWidgets.h"
#include "sales/ui/QuotationListActions.h"
#include "sales/ui/SalesWindowSupport.h"

#include <QCheckBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sales {

using namespace Qt::StringLiterals;
using namespace window_support;
using common::attempt;

namespace {

// One constant serves as object name, as the tag under which partner searches are opened and
// answered, and as the window name given to the alert check.
const QString kTag = u"Form_Orcamento"_s;
const QString kMoney = u"###,##0.00"_s;
using common::kRazaoSocial;
using common::kFornecedores;

// The product value is derived by subtraction, since the total includes freight: a total of 1150
// with freight of 150 shows 1000 for products and 150 for freight.
QString totalsText(const platform::Decimal& total, const platform::Decimal& frete)
{
    return u"Valores do Produto : "_s + platform::formatCurrency(total - frete) + u"\n"_s + u"Valores de Frete : "_s
        + platform::formatCurrency(frete);
}

} // namespace

Form_Orcamento::Form_Orcamento(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(kTag);
    setWindowTitle(u"Orçamentos"_s);
    setClosesOnEscape(true);

    auto* layout = new QVBoxLayout(this);
    m_panels = new QStackedWidget(this);
    m_panels->addWidget(buildListPanel());
    m_panels->addWidget(buildHeaderPanel());
    layout->addWidget(m_panels);
    setMinimumSize(1000, 600);
    // The panels must be built by now, because the handlers find their buttons by object name
    // among this window's children and use the widgets the panels created.
    connectHandlers();
    connectLines();
    fillCombos();

    // The period goes into the boxes before the first load, because CARREGA_LISTVIEW_ORCAMENTOS
    // takes its dates from those boxes and drops the period when one is blank.
    IMPUT_DATA();
    ID_CLIENTE_FILTRO = 0;
    CARREGA_LISTVIEW_ORCAMENTOS();
    m_ssTab1->setCurrentIndex(0);
    showList();

    // The receiver is registered under the same tag that the search buttons pass when they open
    // the partner search, so a pick comes back to this window.
    common::searchProtocol(common::SearchKind::Partner).registerReceiver(kTag, this, [this](qint64 id) { RECEBE_ID_PARTICIPANTE(id); });
}

Form_Orcamento::~Form_Orcamento() = default;

void Form_Orcamento::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // A window gets a show event each time it is shown again; placing it only the first time keeps
    // the position the user gave it later.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

void Form_Orcamento::connectHandlers()
{
    // findChild gives null for a name that no button carries, and Qt then only logs a warning and
    // makes no connection. Renaming a button in the panels therefore needs the same change here.
    const auto button = [this](const QString& name) { return findChild<QPushButton*>(name); };
    // Both search buttons open the same search. What the pick changes is decided when it arrives,
    // by the panel RECEBE_ID_PARTICIPANTE then finds showing.
    const auto search = [this] { partners::ABRIR_PESQUISA_ENTIDADE(kTag, window()); };
    connect(button(u"cmd_Busca_Entidade_2"_s), &QPushButton::clicked, this, search);
    connect(button(u"cmd_Busca_entidade"_s), &QPushButton::clicked, this, search);
    connect(button(u"cmd_AtualizaList"_s), &QPushButton::clicked, this, &Form_Orcamento::CARREGA_LISTVIEW_ORCAMENTOS);
    connect(button(u"cmd_NovoRegistro"_s), &QPushButton::clicked, this, &Form_Orcamento::cmd_NovoRegistro_Click);
    connect(button(u"cmd_SalvarOrcamento"_s), &QPushButton::clicked, this, &Form_Orcamento::cmd_SalvarOrcamento_Click);
    connect(button(u"cmd_fechar_registro"_s), &QPushButton::clicked, this, &Form_Orcamento::cmd_fechar_registro_Click);
    connect(button(u"cmd_EXCLUIR"_s), &QPushButton::clicked, this, &Form_Orcamento::cmd_EXCLUIR_Click);
    connect(button(u"cmd_Duplicar_Orcamento"_s), &QPushButton::clicked, this, &Form_Orcamento::cmd_Duplicar_Orcamento_Click);
    connect(button(u"cmd_Exportar_PedVenda"_s), &QPushButton::clicked, this, &Form_Orcamento::cmd_Exportar_PedVenda_Click);
    connect(button(u"cmd_Status_Cliente"_s), &QPushButton::clicked, this, &Form_Orcamento::cmd_Status_Cliente_Click);
    connect(button(u"cmd_Imprimir"_s), &QPushButton::clicked, m_frameOptPrint, &QWidget::show);
    connect(button(u"cmd_ORCompleta"_s), &QPushButton::clicked, this, [this] { printQuotation(u"Orcamento"_s, true); });
    connect(button(u"cmd_ORSimples"_s), &QPushButton::clicked, this, [this] { printQuotation(u"OrcamentoSimples"_s, true); });
    connect(button(u"Command4"_s), &QPushButton::clicked, this, [this] { printQuotation(u"PedidoOrcamento"_s, true); });
    // This printout leaves the options frame as it is, while the three above hide it.
    connect(button(u"cmd_Print_ORGerencial"_s), &QPushButton::clicked, this, [this] { printQuotation(u"Orcamento_Gerencial"_s, false); });
    connect(button(u"cmd_Status_Aprovado_Todos_Itens"_s), &QPushButton::clicked, this, [this] {
        // The short circuit keeps the question from being asked when ESCOLHIDO says no.
        if (!quotation_actions::ESCOLHIDO(ID_ORCAMENTO_ATUAL)
            || platform::askYesNo(u"Deseja Aprovar Todos os Itens do Orçamento?"_s, u"Status..."_s) != platform::DialogAnswer::Yes)
            return;
        // This window does not change the lines itself. Directly connected receivers finish before
        // emit returns, so the reload that follows reads what they stored.
        emit aprovarTodosItens(ID_ORCAMENTO_ATUAL);
        reselectCurrent();
    });
    connect(button(u"cmd_Status_Declinado_Todos_Itens"_s), &QPushButton::clicked, this, [this] {
        if (!quotation_actions::ESCOLHIDO(ID_ORCAMENTO_ATUAL)
            || platform::askYesNo(u"Deseja Declinar Todos os Itens do Orçamento?"_s, u"Status..."_s) != platform::DialogAnswer::Yes)
            return;
        emit declinarTodosItens(ID_ORCAMENTO_ATUAL);
        reselectCurrent();
    });
    connect(
        m_cmdAvisos, &QPushButton::clicked, this, [this] { partners::Form_Avisos::ABRIR_AVISO_CLIENTE(ID_CLIENTE_ORCAMENTO, window()); });

    connect(m_lstvOrcamentos, &QAbstractItemView::clicked, this, &Form_Orcamento::lstv_Orcamentos_Click);
    connect(m_lstvOrcamentos, &QAbstractItemView::doubleClicked, this, &Form_Orcamento::lstv_Orcamentos_DblClick);
    // A line of the selected quotation: that quotation, then the line.
    connect(m_listViewItens, &QAbstractItemView::doubleClicked, this, [this] {
        // The line's key is taken before the quotation is opened, so it does not depend on what
        // the opening does to this list; 0 means no current line.
        const qint64 linha = m_listViewItens->currentKey();
        if (linha == 0)
            return;
        lstv_Orcamentos_DblClick();
        // When the header could not be read the list panel is still up and idOrcamentoAberto gives
        // 0, so no line is opened without its quotation.
        if (idOrcamentoAberto() != 0)
            m_lines->openLine(linha);
    });
    // Moving through the list with the keyboard selects as a click does.
    connect(m_lstvOrcamentos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Refilling the list also moves the current row. The focus test ignores such moves while
        // another widget has the focus, and the row test keeps a cleared list from zeroing
        // ID_ORCAMENTO_ATUAL, which reselectCurrent still needs after its reload.
        if (m_lstvOrcamentos->hasFocus() && m_lstvOrcamentos->currentRow() >= 0)
            lstv_Orcamentos_Click();
    });
    // Typing alone leaves the filter as it is: ID_CLIENTE_FILTRO changes only on a search pick or
    // when the box is emptied.
    connect(m_cboPesquisaEntidade, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        ID_CLIENTE_FILTRO = 0;
        CARREGA_LISTVIEW_ORCAMENTOS();
    });
    // textChanged also fires for setText, so an empty name set by code zeroes the customer too.
    // Code that fills this box sets ID_CLIENTE_ORCAMENTO after the text.
    connect(m_txtCliente, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            ID_CLIENTE_ORCAMENTO = 0;
    });

    // A pick looks the identifier up from the text; an emptied text zeroes it at once.
    const auto lookup = [this](platform::ComboBox* c, const QString& failure, auto pick, auto emptied) {
        // pick, emptied and failure are captured by value because the connections outlive this
        // call; captured by reference they would dangle.
        connect(c, &platform::ComboBox::clicked, this, [failure, pick] { attempt(failure, pick); });
        connect(c, &platform::ComboBox::changed, this, [emptied](const QString& text) {
            if (text.isEmpty())
                emptied();
        });
    };
    lookup(
        m_cboContato, u"O Contato não pôde ser lido."_s,
        [this] {
            // The contact's name is looked up within the current customer, so ID_CLIENTE_ORCAMENTO
            // must already be right. The boxes are cleared before loading because
            // CARREGA_DADOS_CONTATO skips values that are not stored, and the former contact's
            // would stay on screen.
            ID_CONTATO_ORCAMENTO = common::RETORNA_ID_CONTATO(database(), m_cboContato->currentText(), ID_CLIENTE_ORCAMENTO);
            LIMPA_TEXT_CONTATO();
            CARREGA_DADOS_CONTATO();
        },
        [this] {
            ID_CONTATO_ORCAMENTO = 0;
            LIMPA_TEXT_CONTATO();
        });
    lookup(
        m_cboTipoEnd, u"O Endereço não pôde ser lido."_s,
        [this] {
            ID_ENDERECO_ORCAMENTO = common::RETORNA_ID_ENDERECO_ENTIDADE(database(), m_cboTipoEnd->currentText(), ID_CLIENTE_ORCAMENTO);
            // Clearing first matters when no address is found: CARREGA_DADOS_ENDERECO then returns
            // without touching the boxes.
            LIMPA_TEXT_ENDERECO();
            CARREGA_DADOS_ENDERECO();
        },
        [this] {
            ID_ENDERECO_ORCAMENTO = 0;
            LIMPA_TEXT_ENDERECO();
        });
    lookup(
        m_cboFormaPgto, u"A Forma de Pagamento não pôde ser lida."_s,
        [this] { ID_FORMA_PGTO_ORCAMENTO = common::RETORNA_ID_FORMA_PGTO(database(), m_cboFormaPgto->currentText()); },
        [this] { ID_FORMA_PGTO_ORCAMENTO = 0; });
    lookup(
        m_cboTransp, u"A Transportadora não pôde ser lida."_s,
        [this] { ID_TRANSPORTADORA_ORCAMENTO = common::RETORNA_ID_ENTIDADE(database(), m_cboTransp->currentText(), kRazaoSocial); },
        [this] { ID_TRANSPORTADORA_ORCAMENTO = 0; });
    connect(m_cboObsCadastrada, &platform::ComboBox::clicked, this, &Form_Orcamento::cbo_OBS_Cadastrada_Click);
}

void Form_Orcamento::fillCombos()
{
    // The three fills share one attempt, so a failure in one also skips those after it and gives a
    // single message.
    attempt(u"Não foi possível carregar as transportadoras, as formas de pagamento e as observações."_s, [this] {
        common::CARREGA_COMBO_ENTIDADES(*m_cboTransp, kRazaoSocial, kFornecedores);
        common::CARREGA_COMBO_FORMA_PGTO(*m_cboFormaPgto);
        common::CARREGA_COMBO_TERMOS_FISCAIS(*m_cboObsCadastrada);
    });
    // This stands outside the attempt so that the combos start cleared even when a read failed.
    for (platform::ComboBox* c : { m_cboTransp, m_cboFormaPgto, m_cboObsCadastrada, m_cboTipoFrete, m_cboStatus })
        common::clearCombo(c);
}

// Tells the open quotation from the merely selected one. With quotation 57 selected in the list
// this gives 0, with its header showing it gives 57, and for a new, unsaved header it gives 0
// again.
qint64 Form_Orcamento::idOrcamentoAberto() const
{
    return m_panels->currentWidget() == m_header ? ID_ORCAMENTO_ATUAL : 0;
}

void Form_Orcamento::IMPUT_DATA()
{
    // The period is worked out from the server's date, so a wrong workstation clock does not shift
    // it.
    const auto [from, to] = quotationListPeriod(session().DATA_SERVIDOR);
    m_txtDataInicio->setText(platform::formatDate(from));
    m_txtDataFim->setText(platform::formatDate(to));
}

bool Form_Orcamento::hasUnsavedChanges() const
{
    // The list panel's boxes are only filters, so while the list is showing the answer is no,
    // whatever the base class finds.
    return m_panels->currentWidget() != m_frameOrcamento && FormBase::hasUnsavedChanges();
}

void Form_Orcamento::showList()
{
    m_panels->setCurrentWidget(m_frameOrcamento);
}

void Form_Orcamento::showHeader()
{
    m_frameOptPrint->hide();
    m_panels->setCurrentWidget(m_header);
}

void Form_Orcamento::CARREGA_LISTVIEW_ORCAMENTOS()
{
    // Clearing before the read means that a failed read leaves an empty list, not rows of an
    // earlier filter. ID_ORCAMENTO_ATUAL is left alone; callers decide whether the selection
    // survives.
    m_lstvOrcamentos->clear();
    QuotationFilter filter { ID_CLIENTE_FILTRO, platform::parseDate(m_txtDataInicio->text()), platform::parseDate(m_txtDataFim->text()) };
    // The period counts only as a pair. A valid start date with a blank or unreadable end date
    // drops both, and the list is then limited by the customer filter alone.
    if (!filter.dataInicial || !filter.dataFinal)
        filter.dataInicial = filter.dataFinal = std::nullopt;
    attempt(u"A lista de Orçamentos não pôde ser lida."_s, [&] {
        fillOrderList(
            m_lstvOrcamentos, QuotationHeaders(database(), empresa()).lista(filter), u"ID_ORCAMENTO"_s, [](const platform::Query& row) {
                // The first text is the quotation number, and reselectCurrent finds its row again
                // by that text.
                return QStringList { QString::number(row.int64(u"ID_ORCAMENTO"_s)), platform::formatDate(row.date(u"DATA_CADASTRO"_s)),
                    QString::number(row.int64(u"N_ITENS"_s)), platform::formatCurrency(row.decimal(u"Valor_Total"_s)),
                    row.text(u"RazaoSocial"_s), row.text(u"Nome"_s), platform::formatDate(row.date(u"Prazo"_s)), row.text(u"Status"_s),
                    QString::number(row.int64(u"N_Pedido_Venda"_s)) };
            });
    });
}

void Form_Orcamento::lstv_Orcamentos_Click()
{
    // Zeroed before the row test, so that with no current row the buttons have no quotation left
    // to act on.
    ID_ORCAMENTO_ATUAL = 0;
    m_listViewItens->clear();
    if (m_lstvOrcamentos->currentRow() < 0)
        return;
    ID_ORCAMENTO_ATUAL = m_lstvOrcamentos->currentKey();
    attempt(u"Os itens do Orçamento não puderam ser lidos."_s, [this] {
        fillOrderList(m_listViewItens, QuotationHeaders(database(), empresa()).linhas(ID_ORCAMENTO_ATUAL), u"ID_ORCAMENTO_ITEM"_s,
            [](const platform::Query& row) {
                // A line with an ID_ITEM above 0 shows DESCRI_EXT_ITEM; one with 0 shows
                // DESCRI_INT_ITEM.
                const QString descricao = row.int64(u"ID_ITEM"_s) > 0 ? row.text(u"DESCRI_EXT_ITEM"_s) : row.text(u"DESCRI_INT_ITEM"_s);
                // The quantity goes through the same pattern as the amounts, so 3 units are shown
                // with two decimals.
                const auto money = [&row](const QString& column) { return platform::formatNumber(row.decimal(column), kMoney); };
                return QStringList { QString::number(row.int64(u"ID_ORCAMENTO_ITEM"_s)), descricao, money(u"Quantidade"_s),
                    money(u"Valor_Unitario"_s), money(u"Valor_Frete"_s), money(u"Valor_Seguro"_s), money(u"Valor_SubTotal"_s),
                    row.text(u"Status"_s), row.flag(u"Pedido_Gerado"_s) ? u"SIM"_s : u"NÃO"_s };
            });
    });
}

// After a change through the list: the list again, with the current quotation selected and its
// lines below, or none current when the list no longer shows it.
void Form_Orcamento::reselectCurrent()
{
    CARREGA_LISTVIEW_ORCAMENTOS();
    const int row = ID_ORCAMENTO_ATUAL > 0 ? m_lstvOrcamentos->findRow(QString::number(ID_ORCAMENTO_ATUAL), platform::FindCriterion::Text)
                                           : -1;
    if (row >= 0)
        m_lstvOrcamentos->scrollToAndSelect(row);
    // Called directly because the row-change handler ignores a selection made by code while the
    // focus is elsewhere, as it is after a button click.
    lstv_Orcamentos_Click();
}

void Form_Orcamento::lstv_Orcamentos_DblClick()
{
    // Qt sends clicked for the first click of a double click, so lstv_Orcamentos_Click has
    // normally set the identifier by now.
    if (ID_ORCAMENTO_ATUAL > 0)
        ABRIR_ORCAMENTO(ID_ORCAMENTO_ATUAL);
}

void Form_Orcamento::ABRIR_ORCAMENTO(qint64 ID_ORCAMENTO_ABRIR)
{
    if (ID_ORCAMENTO_ABRIR <= 0)
        return;
    // Both members are set before the read because CARREGA_CABECALHO_ORCAMENTO_EDITANDO looks up
    // ID_ORCAMENTO_ATUAL. If the read fails they are put back to nothing open, and the panel does
    // not change.
    ID_ORCAMENTO_ATUAL = ID_ORCAMENTO_ABRIR;
    EDITANDO_ORCAMENTO = true;
    if (!reloadHeader()) {
        ID_ORCAMENTO_ATUAL = 0;
        EDITANDO_ORCAMENTO = false;
        return;
    }
    // The panel changes before the signal, because idOrcamentoAberto gives 0 to a receiver that
    // asks while the list is still showing. markSaved comes last so that the filled boxes count as
    // stored.
    showHeader();
    emit orcamentoAberto(ID_ORCAMENTO_ATUAL);
    markSaved();
}

bool Form_Orcamento::reloadHeader()
{
    // The order matters: clear, read the row and its identifiers, read the details by those
    // identifiers, then refill the combos. When the row cannot be read, false is returned with the
    // boxes already cleared.
    LIMPA_TEXT_CABECALHO();
    if (!CARREGA_CABECALHO_ORCAMENTO_EDITANDO())
        return false;
    CARREGA_CNPJ_ENTIDADE();
    CARREGA_DADOS_CONTATO();
    CARREGA_DADOS_ENDERECO();
    refillContactAndAddress(NOME_CONTATO_CARREGADO, TIPO_END_CARREGADO);
    // The alert button is brought up to date without the message, which is kept for the moment a
    // customer is picked.
    showAlertButton(ID_CLIENTE_ORCAMENTO, false);
    return true;
}

void Form_Orcamento::LIMPA_TEXT_CABECALHO()
{
    NOME_CONTATO_CARREGADO.clear();
    TIPO_END_CARREGADO.clear();
    for (QLineEdit* edit : { m_txtNumOrcamento, m_txtDataAbertura, m_txtCliente, m_txtCnpj, m_txtPais, m_txtUf, m_txtMunicipio,
             m_txtDepartamento, m_txtCargo, m_txtEmail, m_txtTelefone, m_txtPrazoOrcamento, m_txtTotalOrcamento })
        edit->clear();
    for (platform::ComboBox* c : { m_cboTipoEnd, m_cboContato, m_cboFormaPgto, m_cboTipoFrete, m_cboTransp })
        common::clearCombo(c);
    m_txtObsOrcamento->clear();
    // A new quotation starts with this status, and a stored one whose Status is empty keeps it.
    m_cboStatus->setEditText(u"Em Aberto"_s);
    // Zeroed explicitly because the change handlers run only when a text really changes; a combo
    // that was already empty would leave its old identifier behind.
    ID_CLIENTE_ORCAMENTO = ID_ENDERECO_ORCAMENTO = ID_CONTATO_ORCAMENTO = 0;
    ID_FORMA_PGTO_ORCAMENTO = ID_TRANSPORTADORA_ORCAMENTO = 0;
    m_txtDescontoGeral->setText(u"0,00"_s);
    m_txtPrazoEntregaPadrao->setText(u"0"_s);
    m_chkDiasUteisPadrao->setChecked(true);
}

void Form_Orcamento::LIMPA_TEXT_CONTATO()
{
    for (QLineEdit* edit : { m_txtDepartamento, m_txtCargo, m_txtEmail, m_txtTelefone })
        edit->clear();
}

void Form_Orcamento::LIMPA_TEXT_ENDERECO()
{
    for (QLineEdit* edit : { m_txtPais, m_txtUf, m_txtMunicipio })
        edit->clear();
}

// Returns true only when the row was found. A failed read is told by attempt and a missing row by
// the message here, so callers need not tell the user again.
bool Form_Orcamento::CARREGA_CABECALHO_ORCAMENTO_EDITANDO()
{
    std::optional<platform::Row> row;
    if (!attempt(u"O Orçamento não pôde ser lido."_s, [&] { row = QuotationHeaders(database(), empresa()).carregar(ID_ORCAMENTO_ATUAL); }))
        return false;
    if (!row) {
        platform::tellError(u"Orçamento %1 não encontrado."_s.arg(ID_ORCAMENTO_ATUAL));
        return false;
    }
    // Kept for the next save, which hands it over so that a quotation changed or deleted meanwhile
    // can be refused.
    m_loaded = QuotationHeaders::loadedOf(*row);
    m_txtNumOrcamento->setText(QString::number(row->int64(u"ID_ORCAMENTO"_s)));
    m_txtDataAbertura->setText(platform::formatDate(row->date(u"DATA_CADASTRO"_s)));
    m_cboTipoFrete->setEditText(row->text(u"Tipo_Frete"_s));
    m_txtObsOrcamento->setPlainText(row->text(u"OBS"_s));
    if (!row->text(u"Status"_s).isEmpty())
        m_cboStatus->setEditText(row->text(u"Status"_s));
    m_txtPrazoOrcamento->setText(platform::formatDate(row->date(u"Prazo"_s)));
    m_txtDescontoGeral->setText(platform::formatPlainNumber(row->decimal(u"Desconto_Geral"_s)));
    m_txtPrazoEntregaPadrao->setText(platform::formatPlainNumber(row->decimal(u"Prazo_Entrega_Padrao"_s)));
    m_chkDiasUteisPadrao->setChecked(row->flag(u"PrazoDiasUteis_Padrao"_s));
    m_txtTotalOrcamento->setText(platform::formatCurrency(row->decimal(u"Valor_Total"_s)));
    m_lblValores->setText(totalsText(row->decimal(u"Valor_Total"_s), row->decimal(u"Valor_Frete"_s)));
    const qint64 cliente = row->int64(u"ID_ENTIDADE"_s);
    const qint64 transp = row->int64(u"ID_ENTIDADE_TRANSP"_s);
    const qint64 forma = row->int64(u"ID_FORMA_PGTO"_s);
    attempt(u"Os nomes do Orçamento não puderam ser lidos."_s, [&] {
        platform::Database& db = database();
        m_txtCliente->setText(common::RETORNA_NOME_ENTIDADE(db, cliente, kRazaoSocial));
        NOME_CONTATO_CARREGADO = common::RETORNA_NOME_CONTATO(db, row->int64(u"ID_ENTIDADE_CONTATO"_s));
        TIPO_END_CARREGADO = common::RETORNA_TIPO_END_ENDERECO(db, row->int64(u"ID_ENTIDADE_END"_s));
        // An identifier of 0 or less gives an empty text without a query; the carrier below
        // follows the same rule.
        m_cboFormaPgto->setEditText(forma > 0 ? common::RETORNA_DESCRICAO_FORMA_PGTO(db, forma) : QString());
        m_cboTransp->setEditText(transp > 0 ? common::RETORNA_NOME_ENTIDADE(db, transp, kRazaoSocial) : QString());
    });
    // The texts above run the combos' change handlers; the identifiers go in after them.
    ID_CLIENTE_ORCAMENTO = std::max<qint64>(cliente, 0);
    // A stored value below 0 becomes 0, the value this window uses for nothing chosen: -1 gives 0
    // and 8 stays 8.
    ID_ENDERECO_ORCAMENTO = std::max<qint64>(row->int64(u"ID_ENTIDADE_END"_s), 0);
    ID_CONTATO_ORCAMENTO = std::max<qint64>(row->int64(u"ID_ENTIDADE_CONTATO"_s), 0);
    ID_FORMA_PGTO_ORCAMENTO = std::max<qint64>(forma, 0);
    ID_TRANSPORTADORA_ORCAMENTO = std::max<qint64>(transp, 0);
    return true;
}

// Rereads the row but writes only the two totals, so edits waiting in the other header boxes are
// kept. With the list showing or a new quotation open there is nothing to read.
void Form_Orcamento::CARREGA_TOTAIS_CABECALHO()
{
    const qint64 id = idOrcamentoAberto();
    if (id == 0)
        return;
    attempt(u"Os totais do Orçamento não puderam ser lidos."_s, [&] {
        const auto row = QuotationHeaders(database(), empresa()).carregar(id);
        if (!row)
            return;
        m_txtTotalOrcamento->setText(platform::formatCurrency(row->decimal(u"Valor_Total"_s)));
        m_lblValores->setText(totalsText(row->decimal(u"Valor_Total"_s), row->decimal(u"Valor_Frete"_s)));
        // The stored total, read afresh: nothing a close could lose.
        markSaved(m_txtTotalOrcamento);
    });
}

void Form_Orcamento::CARREGA_CNPJ_ENTIDADE()
{
    // The sales:: prefix is needed: inside the class the plain name finds this member, which hides
    // the free function.
    attempt(u"O CNPJ do Cliente não pôde ser lido."_s,
        [this] { m_txtCnpj->setText(sales::CARREGA_CNPJ_ENTIDADE(database(), ID_CLIENTE_ORCAMENTO)); });
}

void Form_Orcamento::CARREGA_DADOS_CONTATO()
{
    std::optional<QuotationContactDetails> contato;
    attempt(u"O Contato não pôde ser lido."_s, [&] { contato = sales::CARREGA_DADOS_CONTATO(database(), ID_CONTATO_ORCAMENTO); });
    if (!contato)
        return;
    // Each pair points into contato, which lives until the method ends. A value that is not stored
    // leaves its box untouched, so callers clear the boxes first.
    const std::pair<QLineEdit*, const std::optional<QString>*> boxes[]
        = { { m_txtDepartamento, &contato->departamento }, { m_txtCargo, &contato->cargo }, { m_txtEmail, &contato->email } };
    for (const auto& [edit, value] : boxes) {
        if (*value)
            edit->setText(**value);
    }
    m_txtTelefone->setText(contato->telefones);
}

void Form_Orcamento::CARREGA_DADOS_ENDERECO()
{
    std::optional<QuotationAddressDetails> endereco;
    attempt(u"O Endereço não pôde ser lido."_s, [&] { endereco = sales::CARREGA_DADOS_ENDERECO(database(), ID_ENDERECO_ORCAMENTO); });
    if (!endereco)
        return;
    m_txtMunicipio->setText(endereco->municipio);
    m_txtUf->setText(endereco->uf);
    m_txtPais->setText(endereco->pais);
}

// Refills the customer's contacts and addresses and puts back the chosen texts, keeping the
// identifiers that the texts' change handlers would zero.
void Form_Orcamento::refillContactAndAddress(const QString& contato, const QString& tipoEnd)
{
    const qint64 idContato = ID_CONTATO_ORCAMENTO;
    const qint64 idEndereco = ID_ENDERECO_ORCAMENTO;
    attempt(u"Os contatos e endereços do Cliente não puderam ser lidos."_s, [this] {
        common::CARREGA_COMBO_CONTATOS_ENTIDADE(*m_cboContato, ID_CLIENTE_ORCAMENTO);
        common::CARREGA_COMBO_ENDERECOS_ENTIDADE(*m_cboTipoEnd, ID_CLIENTE_ORCAMENTO);
    });
    // findText gives -1 when the text is not in the refilled list, and setCurrentIndex then
    // selects nothing. setEditText still shows the text, so a stored contact or address that is no
    // longer offered stays visible.
    m_cboContato->setCurrentIndex(m_cboContato->findText(contato));
    m_cboContato->setEditText(contato);
    m_cboTipoEnd->setCurrentIndex(m_cboTipoEnd->findText(tipoEnd));
    m_cboTipoEnd->setEditText(tipoEnd);
    // An identifier is put back only beside a text: contact 12 with its name returns as 12, while
    // with an empty name it becomes 0.
    ID_CONTATO_ORCAMENTO = contato.isEmpty() ? 0 : idContato;
    ID_ENDERECO_ORCAMENTO = tipoEnd.isEmpty() ? 0 : idEndereco;
}

void Form_Orcamento::showAlertButton(qint64 idEntidade, bool withMessage)
{
    // Starts as false so that a failed read hides the button. An identifier of 0 or less hides it
    // too, without a query.
    bool alert = false;
    attempt(u"As observações comerciais do Cliente não puderam ser lidas."_s,
        [&] { alert = idEntidade > 0 && common::ALERTA_ENTIDADE_NA_TELA(database(), idEntidade, kTag); });
    m_cmdAvisos->setVisible(alert);
    if (alert && withMessage)
        platform::tell(u"Cliente com Observações Comerciais a serem revisadas. Clique no Botão de Alerta!"_s, u"ATENÇÃO."_s,
            platform::MessageIcon::Exclamation);
}

void Form_Orcamento::RECEBE_ID_PARTICIPANTE(qint64 idEntidade)
{
    QString nome;
    attempt(u"O Participante não pôde ser lido."_s, [&] { nome = common::RETORNA_NOME_ENTIDADE(database(), idEntidade, kRazaoSocial); });
    // On the list panel the pick only filters the list; on the header panel the code further down
    // makes it the quotation's customer and takes over that customer's defaults.
    if (m_panels->currentWidget() == m_frameOrcamento) {
        ID_CLIENTE_FILTRO = idEntidade;
        m_cboPesquisaEntidade->setText(nome);
        CARREGA_LISTVIEW_ORCAMENTOS();
        showAlertButton(idEntidade, true);
        return;
    }
    m_txtCliente->setText(nome);
    // Set after the text, because an empty name would run the box's handler and zero the customer
    // again.
    ID_CLIENTE_ORCAMENTO = idEntidade;
    CARREGA_CNPJ_ENTIDADE();
    // The contact and address belonged to the former customer, so they are dropped with their
    // detail boxes before the new customer's choices are loaded.
    ID_CONTATO_ORCAMENTO = 0;
    ID_ENDERECO_ORCAMENTO = 0;
    LIMPA_TEXT_CONTATO();
    LIMPA_TEXT_ENDERECO();
    refillContactAndAddress({}, {});
    // These stay 0 if the read fails. The customer's own payment form and carrier replace whatever
    // was chosen before, and a customer without a default leaves an empty text and 0.
    qint64 forma = 0;
    qint64 transp = 0;
    attempt(u"Os dados padrão do Cliente não puderam ser lidos."_s, [&] {
        platform::Database& db = database();
        forma = common::RETORNA_FORMA_PGTO_ENTIDADE(db, idEntidade);
        m_cboFormaPgto->setEditText(forma > 0 ? common::RETORNA_DESCRICAO_FORMA_PGTO(db, forma) : QString());
        transp = common::RETORNA_TRANSPORTADORA_ENTIDADE(db, idEntidade);
        m_cboTransp->setEditText(transp > 0 ? common::RETORNA_NOME_ENTIDADE(db, transp, kRazaoSocial) : QString());
    });
    // Assigned after the texts, whose change handlers zero these members when a text becomes
    // empty.
    ID_FORMA_PGTO_ORCAMENTO = std::max<qint64>(forma, 0);
    ID_TRANSPORTADORA_ORCAMENTO = std::max<qint64>(transp, 0);
    showAlertButton(ID_CLIENTE_ORCAMENTO, true);
}

QuotationHeaderBoxes Form_Orcamento::headerBoxes() const
{
    QuotationHeaderBoxes boxes;
    // The values are matched by position, and the first five are all identifiers of one type, so
    // two swapped ones would still compile. Keep the order of the fields in the struct.
    boxes.fields = { ID_CLIENTE_ORCAMENTO, ID_ENDERECO_ORCAMENTO, ID_CONTATO_ORCAMENTO, ID_FORMA_PGTO_ORCAMENTO,
        ID_TRANSPORTADORA_ORCAMENTO, m_cboTipoFrete->currentText(), m_txtObsOrcamento->toPlainText(), m_cboStatus->currentText() };
    // Deadline, discount and delivery term go over as typed; readQuotationHeader turns them into
    // values or into a message.
    boxes.prazo = m_txtPrazoOrcamento->text();
    boxes.descontoGeral = m_txtDescontoGeral->text();
    boxes.prazoEntregaPadrao = m_txtPrazoEntregaPadrao->text();
    boxes.prazoDiasUteisPadrao = m_chkDiasUteisPadrao->isChecked();
    return boxes;
}

void Form_Orcamento::cmd_NovoRegistro_Click()
{
    ID_ORCAMENTO_ATUAL = 0;
    EDITANDO_ORCAMENTO = false;
    LIMPA_TEXT_CABECALHO();
    // For display only: headerBoxes does not pass the opening date to the save.
    m_txtDataAbertura->setText(session().dataServidorText());
    m_lblValores->setText(totalsText({}, {}));
    m_cmdAvisos->hide();
    showHeader();
    emit orcamentoAberto(0);
    // The defaults just filled in do not count as edits, so an untouched new quotation has nothing
    // unsaved.
    markSaved();
}

void Form_Orcamento::cmd_SalvarOrcamento_Click()
{
    // Holds either the checked header or the message saying what is wrong. Nothing is written
    // until the message case has been ruled out.
    std::variant<QuotationHeader, QString> checked;
    if (!attempt(u"O Orçamento não foi salvo."_s, [&] { checked = readQuotationHeader(database(), headerBoxes()); }))
        return;
    if (const auto* message = std::get_if<QString>(&checked)) {
        platform::tellError(*message);
        return;
    }
    QuotationHeaderSaved saved;
    // attempt turns an exception into a message and false, which hides its type. The flag is set
    // before rethrowing, so a refusal can be told from other failures and only a refusal reloads
    // the window, while after other failures the typed values stay.
    bool refused = false;
    const bool stored = attempt(u"O Orçamento não foi salvo."_s, [&] {
        try {
            // A new quotation passes 0 and an empty LoadedRecord; an edited one passes its number
            // and the record taken when it was loaded.
            saved = QuotationHeaders(database(), empresa())
                        .SALVAR_CABECALHO_ORCAMENTO(EDITANDO_ORCAMENTO ? ID_ORCAMENTO_ATUAL : 0, std::get<QuotationHeader>(checked),
                                                    common::AuditStamp::fromSession(), EDITANDO_ORCAMENTO ? m_loaded : common::LoadedRecord());
        } catch (const common::DocumentRefused&) {
            refused = true;
            throw;
        }
    });
    if (!stored) {
        if (refused)
            reloadAfterRefusal();
        return;
    }
    // Editing 57 gives 57 on both sides and refreshes in place. A new quotation stored as 57
    // compares 0 with 57 and goes through ABRIR_ORCAMENTO, which turns the window to editing it.
    if (idOrcamentoAberto() == saved.id) {
        // The header alone is reloaded: a follow-up note being typed stays as it is.
        (void)reloadHeader();
        // Runs after the reload, so the lines get their defaults from the header as it was stored.
        m_lines->setLineDefaults(m_txtDescontoGeral->text(), m_txtPrazoEntregaPadrao->text(), m_chkDiasUteisPadrao->isChecked());
        m_lines->CARREGA_LISTVIEW_ORCAMENTOS_ITEM();
    } else {
        ABRIR_ORCAMENTO(saved.id);
    }
    platform::tell(u"Salvo com Sucesso."_s, u"SALVANDO"_s, platform::MessageIcon::Information);
    // Stays false when the discount did not change or the lines could not be read, and the
    // question is then not asked.
    bool hasLines = false;
    if (saved.descontoAlterado)
        attempt(u"Os itens do Orçamento não puderam ser lidos."_s,
            [&] { hasLines = VERIFICAR_SE_ITEM_CADASTRADO(database(), empresa(), saved.id); });
    if (hasLines
        && platform::askYesNo(u"Isso irá alterar o valor de desconto em todos o itens.\nDeseja Continuar ?"_s, u"IMPORTANDO..."_s)
            == platform::DialogAnswer::Yes) {
        // The header with its new discount is already stored; the answer decides only whether the
        // lines follow. The totals are reread after the signal because the lines' values make them
        // up.
        emit descontoGeralConfirmado(saved.id);
        CARREGA_TOTAIS_CABECALHO();
    }
    if (saved.prazoPadraoAlterado)
        emit prazoPadraoAlterado(saved.id);
}

// Another workstation deleted or saved the quotation meanwhile, and the user was told: the
// window shows what is stored, or the list when the quotation is gone.
void Form_Orcamento::reloadAfterRefusal()
{
    // Read once more to tell a deleted quotation from a changed one; going straight to
    // reloadHeader would add a not-found message to the refusal already told. A row that cannot be
    // read is handled like a deleted one.
    std::optional<platform::Row> live;
    attempt(u"O Orçamento não pôde ser lido."_s, [&] { live = QuotationHeaders(database(), empresa()).carregar(ID_ORCAMENTO_ATUAL); });
    if (!live) {
        cmd_fechar_registro_Click();
        return;
    }
    (void)reloadHeader();
    markSaved();
}

void Form_Orcamento::cmd_fechar_registro_Click()
{
    // Zeroed first, so receivers and buttons no longer see an open quotation. markSaved comes last
    // because clearing the boxes changes them too.
    ID_ORCAMENTO_ATUAL = 0;
    LIMPA_TEXT_CABECALHO();
    CARREGA_LISTVIEW_ORCAMENTOS();
    showList();
    m_listViewItens->clear();
    emit orcamentoAberto(0);
    markSaved();
}

void Form_Orcamento::cmd_EXCLUIR_Click()
{
    if (!quotation_actions::EXCLUIR(ID_ORCAMENTO_ATUAL))
        return;
    // Reached only after EXCLUIR reports success. The identifier is dropped at once so that no
    // later button acts on the deleted quotation; otherwise the selection stays.
    ID_ORCAMENTO_ATUAL = 0;
    m_listViewItens->clear();
    CARREGA_LISTVIEW_ORCAMENTOS();
}

void Form_Orcamento::cmd_Duplicar_Orcamento_Click()
{
    quotation_actions::DUPLICAR(ID_ORCAMENTO_ATUAL);
    CARREGA_LISTVIEW_ORCAMENTOS();
}

void Form_Orcamento::cmd_Exportar_PedVenda_Click()
{
    if (!quotation_actions::EXPORTAR_PEDIDO_VENDA(ID_ORCAMENTO_ATUAL))
        return;
    CARREGA_LISTVIEW_ORCAMENTOS();
    m_listViewItens->clear();
}

void Form_Orcamento::cmd_Status_Cliente_Click()
{
    // The customer is known only while a header is loaded or a partner has been picked there,
    // since closing the header zeroes it.
    if (ID_CLIENTE_ORCAMENTO == 0) {
        platform::tell(
            u"Para Gerar Consulta Financeira, Adicione um Participante Válido."_s, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    // The identifier passed here is the customer's, whereas printQuotation passes the quotation's.
    quotation_actions::IMPRIMIR(u"Dash_Cliente_Vendas"_s, ID_CLIENTE_ORCAMENTO);
}

void Form_Orcamento::printQuotation(const QString& key, bool closeOptions)
{
    if (quotation_actions::ESCOLHIDO(ID_ORCAMENTO_ATUAL))
        quotation_actions::IMPRIMIR(key, ID_ORCAMENTO_ATUAL);
    // Applies even when no quotation was chosen and nothing was printed.
    if (closeOptions)
        m_frameOptPrint->hide();
}

void Form_Orcamento::cbo_OBS_Cadastrada_Click()
{
    // The text is copied before the combo is cleared. If building the new observation fails,
    // setPlainText is not reached and the observation stays as typed, while the combo is cleared
    // either way.
    const QString termo = m_cboObsCadastrada->currentText();
    attempt(u"A Observação não pôde ser lida."_s,
        [&] { m_txtObsOrcamento->setPlainText(quotation_actions::OBSERVACAO_COM_TERMO(m_txtObsOrcamento->toPlainText(), termo)); });
    common::clearCombo(m_cboObsCadastrada);
}

} // namespace sales
