/*
 * Drives a window that lists purchase requisitions by state and period and adds, edits, sends,
 * cancels or deletes them. The constructor builds the widgets, connects them and then fills the
 * list, in that order. Two selections live side by side: m_idRequisicao, the row last clicked,
 * serves editing and deletion, while the ticked rows serve sending and cancelling. An entry opens
 * through openEntry, which locks the list, and ends in cmd_SalvarItem_Click or cmd_Voltar_Click,
 * which unlock it. A write that succeeds is followed by a fresh read of the list.
 */
#include "purchasing/ui/form_Requisicao.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/RegisterChecks.h"
#include "common/ui/AttemptStep.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/WindowRoutines.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/TabOrder.h"
#include "platform/widgets/PanelLeaving.h"
#include "purchasing/Requisitions.h"
#include "purchasing/ui/PurchasingWindowSupport.h"

#include <QFormLayout>
#include <QItemSelectionModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace purchasing {

using namespace Qt::StringLiterals;
using namespace window_support;
using platform::ButtonAction;

namespace {

using common::kDescricaoExterna;
using common::kFinalidadeCompra;
// The hour box is written in this form and read back with it in cmd_SalvarItem_Click, so both
// directions have to share it: 14:05:09 goes in and comes out the same.
const QString kTimeForm = u"HH:mm:ss"_s;

// Text colours of the list rows by state. kCancelada also marks the deadline of a pending row once
// that day has come.
const QColor kPendente(0, 64, 64);
const QColor kEnviada(0, 192, 0);
const QColor kCancelada(255, 0, 0);

// colour.name() gives the #rrggbb form a style sheet accepts: (0, 192, 0) becomes #00c000. The
// button is made without a parent and gets one from the layout of the list area.
QRadioButton* option(const QString& name, const QString& caption, const QColor& colour)
{
    auto* button = new QRadioButton(caption);
    button->setObjectName(name);
    button->setStyleSheet(u"color: %1"_s.arg(colour.name()));
    return button;
}

} // namespace

form_Requisicao::form_Requisicao(QWidget* parent)
    : platform::FormBase(parent)
{
    setObjectName(u"form_Requisicao"_s);
    setWindowTitle(u"Requisição de Compras"_s);
    setClosesOnEscape(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildListArea(), 1);
    layout->addWidget(buildEntryFrame());
    m_frame->hide();
    setMinimumSize(1000, 600);
    // Needs the finished widgets, since it looks the buttons up by object name and uses the list's
    // selection model.
    connectHandlers();

    try {
        common::CARREGA_COMBO_ITENS(*m_cboProduto, kDescricaoExterna, kFinalidadeCompra);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os itens."_s, error.userText());
    }
    // Filling a combo can leave an entry current, so the choice is cleared here and m_idItem with
    // it: the window starts with no item picked.
    m_cboProduto->setCurrentIndex(-1);
    m_idItem = 0;
    const auto [first, last] = IMPUT_DATA(session().DATA_SERVIDOR);
    m_txtDataInicial->setText(platform::formatDate(first));
    m_txtDataFinal->setText(platform::formatDate(last));
    // setChecked does not emit clicked, so the handler connected to this option does not run and
    // the list needs the explicit call that follows. The dates are set earlier because the filter
    // reads them from their boxes.
    m_optPendente->setChecked(true);
    CARREGA_LISTVIEW_REQUSICOES();
}

void form_Requisicao::showEvent(QShowEvent* event)
{
    platform::FormBase::showEvent(event);
    // Only the first show places the window; hidden and shown again, it is not moved back.
    if (!m_placed) {
        m_placed = true;
        common::placeInMainWindow(this);
    }
}

QWidget* form_Requisicao::buildListArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    auto* filters = new QHBoxLayout;
    m_optPendente = option(u"opt_pendente"_s, u"Requisições Aguardando"_s, QColor(0, 0, 192));
    m_optAprovadas = option(u"opt_aprovadas"_s, u"Requisições Enviadas para Cotação"_s, kPendente);
    m_optCanceladas = option(u"opt_canceladas"_s, u"Requisições Canceladas"_s, kCancelada);
    for (QRadioButton* button : { m_optPendente, m_optAprovadas, m_optCanceladas })
        filters->addWidget(button);
    filters->addStretch();
    filters->addWidget(new QLabel(u"Dt. Incial"_s));
    m_txtDataInicial = new QLineEdit;
    m_txtDataInicial->setObjectName(u"txt_DataInicial"_s);
    filters->addWidget(m_txtDataInicial);
    filters->addWidget(new QLabel(u"Dt. Final"_s));
    m_txtDataFinal = new QLineEdit;
    m_txtDataFinal->setObjectName(u"txt_DataFinal"_s);
    filters->addWidget(m_txtDataFinal);
    for (QLineEdit* date : { m_txtDataInicial, m_txtDataFinal }) {
        date->setAlignment(Qt::AlignCenter);
        date->setMaximumWidth(100);
        // The list's period holds no work a close could lose.
        platform::holdsNoWork(date);
    }
    auto* atualizar = platform::makeActionButton(area, u"cmd_atualizar"_s, ButtonAction::Refresh, u"ATUALIZAR"_s);
    filters->addWidget(atualizar);
    // The options and dates were made without a parent, and this call gives them area as theirs.
    // The shared parent makes the three radio buttons exclude each other. Qt links the tab order
    // only within one window, so the tabInOrder call has to come after it.
    layout->addLayout(filters);
    // ATUALIZAR was made before the options and dates on its left.
    platform::tabInOrder({ m_optPendente, m_optAprovadas, m_optCanceladas, m_txtDataInicial, m_txtDataFinal, atualizar });

    // The column order is the order of the texts in CARREGA_LISTVIEW_REQUSICOES, which also
    // colours Prazo by its index 6; a column moved here has to move there too. The two columns of
    // width 0 carry the number again and the item's id.
    m_list = makeList(area, u"ListV_ItensRequisicao"_s,
        { { u"Nª Req."_s, px(1500), Qt::AlignLeft }, { u"Nº Req."_s, 0, Qt::AlignLeft }, { u"ID_Item"_s, 0, Qt::AlignLeft },
            { u"Descrição do Produto / Item"_s, px(8100), Qt::AlignLeft }, { u"Un."_s, px(750), Qt::AlignLeft },
            { u"Qtde"_s, px(1100), Qt::AlignRight }, { u"Prazo"_s, px(1440), Qt::AlignCenter }, { u"Dt.Req."_s, px(1440), Qt::AlignCenter },
            { u"Hr.Req. "_s, px(1440), Qt::AlignLeft }, { u"Solicitante"_s, px(1800), Qt::AlignLeft }, { u"OBS"_s, px(4500), Qt::AlignLeft },
            { u"Referencia"_s, px(4500), Qt::AlignLeft } });
    layout->addWidget(m_list, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(platform::makeActionButton(area, u"cmd_AdicionarItens"_s, ButtonAction::Add, u"ADICIONAR"_s));
    auto* enviar = textButton(area, u"cmd_aprovar_Req"_s, u"Enviar para Cotação"_s, u"ENVIAR PARA COTAÇÃO"_s);
    auto* cancelar = textButton(area, u"cmd_cancelar_req"_s, u"X"_s, u"CANCELAR REQUISIÇÃO"_s);
    buttons->addWidget(enviar);
    buttons->addWidget(cancelar);
    buttons->addWidget(platform::makeActionButton(area, u"cmd_excluir_req"_s, ButtonAction::Delete, u"EXCLUIR"_s));
    buttons->addStretch();
    layout->addLayout(buttons);
    return area;
}

QFrame* form_Requisicao::buildEntryFrame()
{
    m_frame = new QFrame(this);
    m_frame->setObjectName(u"frame_AdicionarItens"_s);
    m_frame->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(m_frame);
    auto* columns = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* middle = new QFormLayout;
    auto* right = new QFormLayout;
    m_txtNumero = addBox(m_frame, left, u"txt_N_Requisicao"_s, u"Nº"_s);
    m_txtData = addBox(m_frame, left, u"txt_DataRequisicao"_s, u"Dt.Requisição"_s);
    m_txtHora = addBox(m_frame, left, u"txt_hora_requisicao"_s, u"Hr.Requisição"_s);
    m_txtSolicitante = addBox(m_frame, left, u"txt_Solicitante"_s, u"Solicitante"_s);
    m_txtReferencia = addBox(m_frame, middle, u"txt_ReferenciaCliente"_s, u"Referencia Cliente"_s);
    m_cboProduto = new platform::ComboBox(m_frame);
    m_cboProduto->setObjectName(u"cbo_Produto"_s);
    m_cboProduto->setMinimumWidth(320);
    middle->addRow(u"Item"_s, m_cboProduto);
    m_txtUnidade = addBox(m_frame, middle, u"txt_UnidadeMedida"_s, u"Unid."_s);
    m_txtQuantidade = addBox(m_frame, middle, u"txt_Quantidade"_s, u"Quantidade"_s);
    m_txtQuantidade->setAlignment(Qt::AlignRight);
    m_txtPrazo = addBox(m_frame, middle, u"txt_PrazoEntrega"_s, u"Prz.Necessidade"_s);
    m_txtObs = new QPlainTextEdit(m_frame);
    m_txtObs->setObjectName(u"txt_Obs"_s);
    m_txtObs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_txtObs->setMaximumHeight(110);
    right->addRow(u"Observações"_s, m_txtObs);
    // The window fills these boxes, the user does not type in them. Of the five, the save reads
    // only the hour.
    for (QLineEdit* readOnly : { m_txtNumero, m_txtData, m_txtHora, m_txtSolicitante, m_txtUnidade })
        readOnly->setReadOnly(true);
    m_txtReferencia->setMaxLength(50);
    columns->addLayout(left, 2);
    columns->addLayout(middle, 3);
    columns->addLayout(right, 3);
    layout->addLayout(columns);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* salvar = platform::makeSaveButton(m_frame, u"cmd_SalvarItem"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    auto* voltar = platform::makeActionButton(m_frame, u"cmd_Voltar"_s, ButtonAction::Back, u"VOLTAR"_s);
    buttons->addWidget(salvar);
    buttons->addWidget(voltar);
    layout->addLayout(buttons);
    // Column by column, the unit where it stands between the item and the quantity.
    platform::tabInOrder({ m_txtNumero, m_txtData, m_txtHora, m_txtSolicitante, m_txtReferencia, m_cboProduto, m_txtUnidade,
        m_txtQuantidade, m_txtPrazo, m_txtObs, salvar, voltar });
    return m_frame;
}

void form_Requisicao::connectHandlers()
{
    // Finds a button by the object name given when it was built. The compiler doesn't check the
    // names: after a rename in one place only, findChild returns null and that button does nothing
    // when clicked.
    const auto button = [this](const QString& name) { return findChild<QPushButton*>(name); };
    connect(button(u"cmd_atualizar"_s), &QPushButton::clicked, this, &form_Requisicao::CARREGA_LISTVIEW_REQUSICOES);
    connect(button(u"cmd_AdicionarItens"_s), &QPushButton::clicked, this, &form_Requisicao::cmd_AdicionarItens_Click);
    connect(button(u"cmd_aprovar_Req"_s), &QPushButton::clicked, this, &form_Requisicao::cmd_aprovar_Req_Click);
    connect(button(u"cmd_cancelar_req"_s), &QPushButton::clicked, this, &form_Requisicao::cmd_cancelar_req_Click);
    connect(button(u"cmd_excluir_req"_s), &QPushButton::clicked, this, &form_Requisicao::cmd_excluir_req_Click);
    connect(button(u"cmd_SalvarItem"_s), &QPushButton::clicked, this, &form_Requisicao::cmd_SalvarItem_Click);
    connect(button(u"cmd_Voltar"_s), &QPushButton::clicked, this, &form_Requisicao::cmd_Voltar_Click);
    connect(m_optPendente, &QRadioButton::clicked, this, &form_Requisicao::CARREGA_LISTVIEW_REQUSICOES);
    for (QRadioButton* other : { m_optAprovadas, m_optCanceladas }) {
        // Ticks belong to the pending list, the only one that is checkable, so switching to either
        // of these states drops them before the reload.
        connect(other, &QRadioButton::clicked, this, [this] {
            LIMPAR_REQUISICOES_SELECIONADA();
            CARREGA_LISTVIEW_REQUSICOES();
        });
    }
    connect(m_list, &QAbstractItemView::clicked, this, &form_Requisicao::ListV_ItensRequisicao_Click);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &form_Requisicao::ListV_ItensRequisicao_DblClick);
    // The invalid index makes the click routine drop the selection and tell that there is nothing
    // to select.
    common::onClickBelowRows(m_list, [this] { ListV_ItensRequisicao_Click({}); });
    // Moving through the list with the keyboard selects as a click does.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // The focus test leaves out changes of row made while the user is working elsewhere in the
        // window. The validity test leaves out a change to no row at all, which would otherwise
        // bring up the click routine's error message.
        if (m_list->hasFocus() && current.isValid())
            ListV_ItensRequisicao_Click(current);
    });
    connect(m_cboProduto, &platform::ComboBox::clicked, this, &form_Requisicao::cbo_Produto_Click);
    // Emptying the text also drops the item behind it, so that a save can't write an item the
    // combo no longer shows.
    connect(m_cboProduto, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        m_idItem = 0;
        m_txtUnidade->clear();
    });
}

void form_Requisicao::CARREGA_LISTVIEW_REQUSICOES()
{
    m_list->clear();
    RequisitionFilter filter;
    // Pending is the fallback when neither of the other two options is checked.
    filter.state = m_optAprovadas->isChecked() ? RequisitionState::Sent
        : m_optCanceladas->isChecked()         ? RequisitionState::Cancelled
                                               : RequisitionState::Pending;
    const auto from = platform::parseDate(m_txtDataInicial->text());
    const auto to = platform::parseDate(m_txtDataFinal->text());
    // The period counts only as a pair: if one date is empty or can't be read, from and to both
    // keep the filter's defaults, even when the other date is good.
    if (from && to) {
        filter.from = *from;
        filter.to = *to;
    }
    m_list->setCheckable(filter.state == RequisitionState::Pending);
    // The session's date decides what is due, not the clock of the workstation. With it on the
    // 10th, a pending deadline on the 10th turns red and one on the 11th keeps the row's colour.
    const QDate today = session().DATA_SERVIDOR;
    try {
        std::vector<platform::ListRow> rows;
        // Qualified because this member hides the free function of the same name; without the
        // prefix the call would not find it. Each row's key is ID_REQUISICAO, which clicks and
        // ticks later give back.
        for (const RequisitionRecord& r : purchasing::CARREGA_LISTVIEW_REQUSICOES(database(), empresa(), filter)) {
            const QString number = QString::number(r.ID_REQUISICAO);
            platform::ListRow row = platform::ListRow::of(r.ID_REQUISICAO,
                { number, number, QString::number(r.entry.ID_ITEM), r.DESCRI_EXT_ITEM, r.Unidade,
                    platform::formatNumber(r.entry.QUANTIDADE, u"###,##0.00"), platform::formatDate(r.entry.PRAZO_REQUISICAO),
                    platform::formatDate(r.DATA_CADASTRO), r.entry.HORA_REQUISICAO.toString(kTimeForm), r.SOLICITANTE, r.entry.OBS,
                    r.entry.Referencia_Cliente });
            // REPROVADA is tested first, so a requisition with both flags set shows as cancelled.
            // A row with neither flag is pending.
            const QColor colour = r.REPROVADA ? kCancelada : r.APROVADA ? kEnviada : kPendente;
            row.foreground.fill(colour, row.texts.size());
            // An invalid QColor: the number in the first column does not take the state's colour.
            row.foreground[0] = QColor();
            // Needed by today or earlier and still waiting.
            if (r.pending() && r.entry.PRAZO_REQUISICAO.isValid() && r.entry.PRAZO_REQUISICAO <= today)
                row.foreground[6] = kCancelada;
            rows.push_back(std::move(row));
        }
        m_list->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A lista de requisições não pôde ser lida."_s, error.userText());
    }
}

// Leaves m_idRequisicao, m_alterando and m_loaded alone. ListV_ItensRequisicao_DblClick relies on
// that, as it clears the boxes first and then loads by m_idRequisicao.
void form_Requisicao::LIMPA_TEXT()
{
    for (QLineEdit* box : { m_txtNumero, m_txtData, m_txtHora, m_txtSolicitante, m_txtUnidade, m_txtQuantidade, m_txtPrazo, m_txtReferencia })
        box->clear();
    common::clearCombo(m_cboProduto);
    m_idItem = 0;
    m_txtObs->clear();
}

void form_Requisicao::CARREGA_REQUSISICAO_EDITANDO()
{
    std::optional<RequisitionRecord> r;
    try {
        r = purchasing::CARREGA_REQUSISICAO_EDITANDO(database(), empresa(), m_idRequisicao);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A requisição não pôde ser lida."_s, error.userText());
    }
    // r is empty after a failed read as well as when no requisition was found. Both callers clear
    // the boxes beforehand, so nothing of another requisition is left in them.
    if (!r)
        return;
    m_loaded = r->loaded;
    m_txtData->setText(platform::formatDate(r->DATA_CADASTRO));
    m_txtNumero->setText(QString::number(r->ID_REQUISICAO));
    m_txtHora->setText(r->entry.HORA_REQUISICAO.toString(kTimeForm));
    m_txtSolicitante->setText(r->SOLICITANTE);
    m_cboProduto->setEditText(r->DESCRI_EXT_ITEM);
    // Set after the combo's text on purpose: should the description be empty, the combo's changed
    // handler could reset the item and the unit, and would undo them if they came first.
    m_idItem = r->entry.ID_ITEM;
    m_txtUnidade->setText(r->Unidade);
    // boxText is given the table and column the quantity is stored in, so the box need not follow
    // the fixed two decimals of the list.
    m_txtQuantidade->setText(platform::boxText(database(), u"COMPRAS_REQUISICAO"_s, u"QUANTIDADE"_s, QVariant::fromValue(r->entry.QUANTIDADE)));
    m_txtPrazo->setText(platform::formatDate(r->entry.PRAZO_REQUISICAO));
    m_txtObs->setPlainText(r->entry.OBS);
    m_txtReferencia->setText(r->entry.Referencia_Cliente);
}

std::vector<qint64> form_Requisicao::AGLUTINAR_IDs_REQUISICOES() const
{
    return common::checkedKeys(*m_list);
}

void form_Requisicao::LIMPAR_REQUISICOES_SELECIONADA()
{
    for (int row = 0; row < m_list->rowCount(); ++row)
        m_list->setChecked(row, false);
}

void form_Requisicao::openEntry()
{
    // Locked so that no click on another row can change m_idRequisicao during an edit, which is
    // saved under that id.
    m_list->setEnabled(false);
    m_frame->show();
    common::fitSubWindow(this);
    // What the opening routine goes on to fill in is the request as loaded, or a new one.
    markSaved(m_frame);
}

void form_Requisicao::cbo_Produto_Click()
{
    try {
        // The item is looked up by the combo's text, with the same kDescricaoExterna that filled
        // the combo. If none is found, the unit box is emptied too.
        m_idItem = common::RETORNA_ID_ITEM(database(), m_cboProduto->currentText(), kDescricaoExterna);
        m_txtUnidade->setText(m_idItem > 0 ? common::RETORNA_ID_UNIDADE_ITEM(database(), m_idItem) : QString());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O item não pôde ser lido."_s, error.userText());
    }
}

void form_Requisicao::cmd_AdicionarItens_Click()
{
    m_alterando = false;
    LIMPA_TEXT();
    // No row stands behind a new entry, so the id of the row last clicked is dropped.
    m_idRequisicao = 0;
    openEntry();
    try {
        // For display only: the save passes 0 as the id of a new requisition and does not read
        // this box. A failed read therefore leaves the number blank and the entry usable.
        m_txtNumero->setText(QString::number(Numero_Requisicao(database())));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O número da requisição não pôde ser lido."_s, error.userText());
    }
    // The date comes from the session, the hour further down from the clock of this workstation.
    m_txtData->setText(session().dataServidorText());
    m_txtSolicitante->setText(session().login.USUARIO_LOGADO);
    m_txtHora->setText(QTime::currentTime().toString(kTimeForm));
    m_cboProduto->setFocus();
}

void form_Requisicao::cmd_SalvarItem_Click()
{
    // Tests the id and not the combo's text: the item must have come from the lookup in
    // cbo_Produto_Click or from a loaded requisition.
    if (m_idItem == 0) {
        platform::tellError(u"Adicione um Item válido."_s);
        return;
    }
    RequisitionEntry entry;
    entry.ID_ITEM = m_idItem;
    // The box is read-only, so an edited requisition keeps the hour it was loaded with.
    entry.HORA_REQUISICAO = QTime::fromString(m_txtHora->text(), kTimeForm);
    const RequisitionTexts texts { m_txtQuantidade->text(), m_txtPrazo->text(), m_txtReferencia->text(), m_txtObs->toPlainText() };
    QString refusal;
    // There are two ways to stop here: written returns false when the step itself fails, while a
    // typed text that can't be accepted comes back in refusal. Both leave the entry open with its
    // texts.
    if (!written(u"A requisição não foi salva."_s, [&] { refusal = readRequisitionTexts(database(), texts, entry); }))
        return;
    if (!refusal.isEmpty()) {
        platform::tellError(refusal);
        return;
    }
    // 0 stands for a new requisition and goes with an empty LoadedRecord. An edit of requisition
    // 57 passes 57 and the record that was loaded for it.
    const qint64 editing = m_alterando ? m_idRequisicao : 0;
    const auto run = [](const auto& step) { return written(u"A requisição não foi salva."_s, step); };
    // The first lambda saves; the second puts the stored requisition back in the entry. That
    // second one also renews m_loaded, so a later confirm is compared with what is stored now. A
    // false result returns before the closing steps, and the entry stays open.
    if (!common::attemptSaveBack<RequisitionRefusal>(
            run, requisitionDocument(empresa(), editing).happenedElsewhere(u"alterado"_s),
            [&] {
                (void)SALVAR_REQUISICAO(database(), common::AuditStamp::fromSession(), empresa(), editing, entry,
                                        m_alterando ? m_loaded : common::LoadedRecord());
            },
            [&] {
                LIMPA_TEXT();
                CARREGA_REQUSISICAO_EDITANDO();
                markSaved(m_frame);
            }))
        return;
    m_alterando = false;
    markSaved(m_frame);
    LIMPA_TEXT();
    // Releases the lock set by openEntry; each way out of the entry has to do this.
    m_list->setEnabled(true);
    CARREGA_LISTVIEW_REQUSICOES();
    m_frame->hide();
}

void form_Requisicao::cmd_Voltar_Click()
{
    // VOLTAR drops the typed requisition on purpose.
    markSaved(m_frame);
    // m_alterando may stay as it is, because both ways of opening an entry set it again.
    LIMPA_TEXT();
    m_list->setEnabled(true);
    m_frame->hide();
}

bool form_Requisicao::clickedStillPending()
{
    bool acted = false;
    try {
        // Despite its name, the routine's true result means the requisition was already acted on,
        // so the answer is inverted at the end. A failed read counts as not pending and stops the
        // action that asked.
        acted = VERIFICAR_REQUISICAO_PENDENDTE(database(), empresa(), m_idRequisicao);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A requisição não pôde ser lida."_s, error.userText());
        return false;
    }
    if (acted)
        platform::tell(QString::fromUtf8(kRequisitionActedMessage), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
    return !acted;
}

void form_Requisicao::changeTicked(bool send)
{
    // Looks at the row last clicked, which need not be among the ticked ones. If that one was
    // already acted on, the whole action stops, whatever else is ticked.
    if (!clickedStillPending())
        return;
    const std::vector<qint64> ids = AGLUTINAR_IDs_REQUISICOES();
    if (ids.empty()) {
        platform::tell(send ? u"Selecione pelo menos uma Requisição para Aprovar."_s : u"Selecione pelo menos uma Requisição para Cancelar."_s,
            u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    const QString question
        = send ? u"Deseja Realmente ENVIAR essa(s) Requisição(ões) para COTAR ?"_s : u"Deseja realmente Cancelar essa(s) Requisição(ões)?"_s;
    const QString title = send ? u"APROVANDO"_s : u"CANCELANDO"_s;
    if (platform::askYesNo(question, title) != platform::DialogAnswer::Yes)
        return;
    const common::AuditStamp stamp = common::AuditStamp::fromSession();
    int changed = 0;
    // changed is filled in by the step; when the step fails, the method returns before using it.
    if (!written(send ? u"As requisições não foram enviadas."_s : u"As requisições não foram canceladas."_s, [&] {
            changed = send ? APROVAR_REQUISICAO(database(), stamp, empresa(), ids) : CANCELAR_REQUISICAO(database(), stamp, empresa(), ids);
        }))
        return;
    // Reloaded before the result is told, so the list behind the message already shows the new
    // state, also when nothing was changed.
    CARREGA_LISTVIEW_REQUSICOES();
    // Any count above 0 gets the success message: with three ticked and two changed, the user is
    // told of success.
    if (changed == 0) {
        platform::tell(QString::fromUtf8(kNoRequisitionChangedMessage), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        return;
    }
    platform::tell(send ? u"Requisição(ões) Enviada(s) com Sucesso."_s : u"Requisição(ões) Cancelada(s) com Sucesso."_s, title + u"."_s,
        platform::MessageIcon::Information);
}

void form_Requisicao::cmd_aprovar_Req_Click()
{
    changeTicked(true);
}

void form_Requisicao::cmd_cancelar_req_Click()
{
    changeTicked(false);
}

void form_Requisicao::cmd_excluir_req_Click()
{
    // Deletion goes by the row last clicked and ignores the ticks, which is why the question names
    // the number.
    if (m_idRequisicao == 0)
        return;
    if (!clickedStillPending())
        return;
    if (platform::askYesNo(u"Requisição Nº %1\nDeseja realmente Excluir essa Requisição?"_s.arg(m_idRequisicao), u"EXCLUINDO"_s)
        != platform::DialogAnswer::Yes)
        return;
    if (!written(u"A requisição não foi excluída."_s,
            [&] { EXCLUIR_REQUISICAO(database(), common::AuditStamp::fromSession(), empresa(), m_idRequisicao); }))
        return;
    CARREGA_LISTVIEW_REQUSICOES();
}

void form_Requisicao::ListV_ItensRequisicao_Click(const QModelIndex& index)
{
    // Reset before the test, so that a click on no row leaves nothing selected for editing or
    // deletion.
    m_idRequisicao = 0;
    if (!index.isValid() || index.row() >= m_list->rowCount()) {
        platform::tellError(u"Nada para selecionar."_s, u"Erro."_s);
        return;
    }
    m_idRequisicao = m_list->key(index.row());
}

// Takes no index: it relies on the click that Qt reports ahead of the double click having set
// m_idRequisicao.
void form_Requisicao::ListV_ItensRequisicao_DblClick()
{
    if (m_idRequisicao == 0)
        return;
    m_alterando = true;
    LIMPA_TEXT();
    CARREGA_REQUSISICAO_EDITANDO();
    openEntry();
}

} // namespace purchasing
