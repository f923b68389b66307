/*
 * Builds the form for one payable or receivable title and moves its data between the boxes and the
 * rest of the program. A stored title is written into the boxes by showTitle, and texts gathers
 * them again, unchecked, for whoever saves. The chosen cost centre, bank, currency and accounts
 * are held as ids beside the boxes, and the change handlers set an id back to 0 when its text is
 * emptied. Because programmatic changes can run those handlers too, the order of the assignments
 * matters in several places. Saving, closing and account searching are only signalled to the
 * owner, while settlements are handled by the embedded panel.
 */
#include "finance/ui/TitleDetailFrame.h"

#include "common/LookupKinds.h"
#include "common/ui/SessionWindowSupport.h"
#include "finance/ui/PaymentMeans.h"
#include "finance/ui/SettlementPanel.h"

#include "common/LookupRoutinesFinance.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesTrade.h"
#include "common/Session.h"
#include "common/ui/LookupCombosFinance.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosTrade.h"
#include "platform/text/DateText.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/BoxLeaving.h"
#include "platform/widgets/ComboBox.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

// The text of an amount box with nothing in it, written with the decimal comma the form uses.
// LIMPA_TEXT_FINANCEIRO puts it in the amount boxes instead of leaving them empty.
const QString kZero = u"0,00"_s;

using common::window_support::database;

QString wholeText(int value)
{
    return QString::number(value);
}

// Each form row takes two grid rows, the label above its field: row 1 puts the label in grid row 2
// and the field in grid row 3. Code that adds to the grid directly has to count in grid rows.
void addLabelled(QGridLayout* grid, const QString& label, QWidget* field, int row, int column, int span = 1)
{
    grid->addWidget(new QLabel(label), row * 2, column, 1, span);
    grid->addWidget(field, row * 2 + 1, column, 1, span);
}

} // namespace

// The order of the steps matters: the boxes and lookups are built first, then the settlement panel
// and buttons, then the connections, and the clearing comes last because it touches widgets from
// all of them.
TitleDetailFrame::TitleDetailFrame(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"Frame_DetalheTitulo"_s);
    auto* outer = new QVBoxLayout(this);
    // The title, its settlements and the settlement being entered are taller than a small
    // screen leaves them: they scroll, and the frame's buttons stay in view below.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(u"scroll_DetalheTitulo"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* kinds = new QHBoxLayout;
    m_pagar = new QRadioButton(u"Título a PAGAR"_s);
    m_pagar->setObjectName(u"opt_APagar"_s);
    m_receber = new QRadioButton(u"Título a RECEBER"_s);
    m_receber->setObjectName(u"opt_AReceber"_s);
    // The group makes the two options exclude each other; setKind has to suspend that to leave
    // both unchecked.
    m_kind = new QButtonGroup(this);
    m_kind->addButton(m_pagar);
    m_kind->addButton(m_receber);
    kinds->addWidget(m_pagar);
    kinds->addWidget(m_receber);
    kinds->addStretch();
    m_status = new QLabel;
    m_status->setObjectName(u"lbl_status_titulo"_s);
    kinds->addWidget(m_status);
    m_cancelado = new QFrame;
    m_cancelado->setObjectName(u"frm_CANCELADO"_s);
    auto* canceladoLayout = new QHBoxLayout(m_cancelado);
    canceladoLayout->addWidget(new QLabel(u" LANÇAMENTO CANCELADO"_s));
    m_cancelado->setStyleSheet(u"QLabel { color: rgb(192, 0, 0); font-weight: bold; }"_s);
    m_cancelado->hide();
    kinds->addWidget(m_cancelado);
    layout->addLayout(kinds);

    layout->addWidget(buildBoxes());
    layout->addWidget(buildLookups());

    m_settlementHost = new QWidget;
    // Keep the object names of this form stable: the settlement panel, for one, finds the save
    // button by its name.
    m_settlementHost->setObjectName(u"frame_Movimentos_host"_s);
    auto* settlementLayout = new QVBoxLayout(m_settlementHost);
    settlementLayout->setContentsMargins(0, 0, 0, 0);
    m_settlements = new SettlementPanel(m_settlementHost);
    settlementLayout->addWidget(m_settlements);
    layout->addWidget(m_settlementHost, 1);

    auto* buttons = new QHBoxLayout;
    // The buttons go into the outer layout, not the scrolled body, which is what keeps them in
    // view.
    m_baixarTitulo = platform::makeActionButton(this, u"cmd_BaixarTitulo"_s, platform::ButtonAction::Add, u"LANÇAR BAIXA"_s);
    m_baixarTitulo->setEnabled(false); // until a stored title is shown
    buttons->addWidget(m_baixarTitulo);
    buttons->addStretch();
    auto* salvar = platform::makeSaveButton(this, u"cmd_Salvar_Financeiro"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    auto* fechar = platform::makeActionButton(this, u"cmd_FecharFrame"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    buttons->addWidget(salvar);
    buttons->addWidget(fechar);
    outer->addLayout(buttons);

    connect(salvar, &QPushButton::clicked, this, &TitleDetailFrame::saveClicked);
    // Goes straight to the panel, which checks by itself whether the title is saved and can take a
    // settlement.
    connect(m_baixarTitulo, &QPushButton::clicked, m_settlements, &SettlementPanel::startNewSettlement);
    connect(m_settlements, &SettlementPanel::titleChanged, this, &TitleDetailFrame::settlementsChanged);
    connect(fechar, &QPushButton::clicked, this, &TitleDetailFrame::closeClicked);
    // The clicked signal comes from the user's action and not from setChecked, so showing or
    // clearing a title through setKind does not announce a kind change.
    connect(m_pagar, &QRadioButton::clicked, this, [this] { emit kindClicked(true); });
    connect(m_receber, &QRadioButton::clicked, this, [this] { emit kindClicked(false); });
    // Unlike clicked, textChanged also fires when code sets the text, so showTitle and
    // LIMPA_TEXT_FINANCEIRO run this handler as well and must write the title number after the
    // invoice number.
    connect(m_nfe, &QLineEdit::textChanged, this, &TitleDetailFrame::txt_NFe_Change);
    connectLookups();
    // Starts the form in the same state as a later clearing: amounts at zero, ids at 0 and no
    // title in the settlement panel.
    LIMPA_TEXT_FINANCEIRO();
}

// Makes the box without a parent; it gets one when it is placed in a layout that belongs to a
// widget, so a box made here must be added to one.
QLineEdit* TitleDetailFrame::box(const QString& objectName, Qt::Alignment alignment, bool readOnly)
{
    auto* result = new QLineEdit;
    result->setObjectName(objectName);
    result->setAlignment(alignment);
    result->setReadOnly(readOnly);
    return result;
}

// Creates the title's own boxes and lays them out four to a row. The read-only ones show stored or
// calculated values, which the user changes only indirectly through the other boxes or through
// settlements.
QWidget* TitleDetailFrame::buildBoxes()
{
    auto* boxes = new QWidget;
    auto* grid = new QGridLayout(boxes);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_nfe = box(u"txt_NFe"_s);
    m_dataLancamento = box(u"txt_DataLancamento"_s);
    m_dataEmissao = box(u"txt_DataEmissao"_s);
    m_titulo = box(u"txt_Titulo"_s);
    m_vencimento = box(u"txt_Vencimento"_s);
    m_parcelaAtual = box(u"txt_Parcela_Atual"_s);
    m_parcelasTotais = box(u"txt_Parcelas_Totais"_s);
    m_vencimentoOriginal = box(u"txt_vencimento_Original"_s, Qt::AlignCenter, true);
    m_valorOriginal = box(u"txt_ValorTitulo_Original"_s, right, true);
    m_valor = box(u"txt_ValorTitulo"_s, right);
    m_desconto = box(u"txt_Desconto"_s, right);
    m_acrescimo = box(u"txt_Acrescimo"_s, right);
    m_valorFinal = box(u"txt_valor_final"_s, right, true);
    m_valorPago = box(u"txt_valor_Pago"_s, right, true);
    m_saldo = box(u"txt_SaldoaBaixar"_s, right, true);
    m_saldo->setStyleSheet(u"color: rgb(0, 0, 255);"_s);

    addLabelled(grid, u"NF-e"_s, m_nfe, 0, 0);
    addLabelled(grid, u"Dt. Lanç"_s, m_dataLancamento, 0, 1);
    addLabelled(grid, u"Dt. Emissão"_s, m_dataEmissao, 0, 2);
    addLabelled(grid, u"Titulo"_s, m_titulo, 0, 3);
    addLabelled(grid, u"Vencimento"_s, m_vencimento, 1, 0);
    addLabelled(grid, u"Parcela"_s, m_parcelaAtual, 1, 1);
    addLabelled(grid, u"Total Parcelas"_s, m_parcelasTotais, 1, 2);
    addLabelled(grid, u"Vencimento (Original)"_s, m_vencimentoOriginal, 1, 3);
    addLabelled(grid, u"Valor do Título (Original)"_s, m_valorOriginal, 2, 0);
    addLabelled(grid, u"Valor do Título"_s, m_valor, 2, 1);
    addLabelled(grid, u"Desconto (-)"_s, m_desconto, 2, 2);
    addLabelled(grid, u"Acréscimo (+)"_s, m_acrescimo, 2, 3);
    addLabelled(grid, u"Valor Final"_s, m_valorFinal, 3, 0);
    addLabelled(grid, u"Valor Pago / Recebido"_s, m_valorPago, 3, 1);
    addLabelled(grid, u"Saldo a Baixar"_s, m_saldo, 3, 2);

    // The final value as leaving an amount works it out; the save works it out again whatever.
    for (QLineEdit* amount : { m_valor, m_desconto, m_acrescimo })
        platform::onClerkLeaving(amount, [this] { CALCULAR_VALOR_FINAL(); });
    // The names are the table's column names, not the object names, so a renamed column has to be
    // changed here too.
    m_columns.add(u"NotaFiscal"_s, m_nfe);
    m_columns.add(u"Titulo"_s, m_titulo);
    m_columns.add(u"Valor"_s, m_valor);
    m_columns.add(u"Valor_Desconto"_s, m_desconto);
    m_columns.add(u"Valor_Acrescimo"_s, m_acrescimo);
    return boxes;
}

// Creates the combos, account boxes and note, and fills the combos. The constructor calls it
// before connectLookups, so nothing the filling may emit reaches the ids.
QWidget* TitleDetailFrame::buildLookups()
{
    auto* lookups = new QWidget;
    auto* grid = new QGridLayout(lookups);
    m_centroCusto = new platform::ComboBox;
    m_centroCusto->setObjectName(u"cbo_CentroCusto"_s);
    m_meioPagamento = new platform::ComboBox;
    m_meioPagamento->setObjectName(u"cbo_Meio_Pagamento"_s);
    // The items carry no id of their own: the payment means is kept as text, which texts reads
    // from the combo.
    for (const QString& means : paymentMeans(4))
        m_meioPagamento->addItem(means, 0);
    m_banco = new platform::ComboBox;
    m_banco->setObjectName(u"cbo_Banco"_s);
    m_codBanco = new platform::ComboBox;
    m_codBanco->setObjectName(u"cbo_cod_banco"_s);
    m_moeda = new platform::ComboBox;
    m_moeda->setObjectName(u"cbo_Moeda"_s);
    m_contaCredito = box(u"cbo_Conta_Contabil"_s, Qt::AlignLeft | Qt::AlignVCenter);
    m_contaDebito = box(u"cbo_Conta_Contabil_Debito"_s, Qt::AlignLeft | Qt::AlignVCenter);
    m_observacoes = new QPlainTextEdit;
    m_observacoes->setObjectName(u"txt_Observacoes"_s);
    m_observacoes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_observacoes->setMaximumHeight(70);
    m_replicar = box(u"txt_Replicar"_s);
    // Two characters at most, so the number of copies cannot go above 99.
    m_replicar->setMaxLength(2);
    m_replicar->setToolTip(u"Indicar a quantidade de vezes que este título será replicado - Será gerado títulos a cada 30 dias, "
                           u"conforme a quantidade indicada."_s);

    auto* credito = new QWidget;
    auto* creditoLayout = new QHBoxLayout(credito);
    creditoLayout->setContentsMargins(0, 0, 0, 0);
    creditoLayout->addWidget(m_contaCredito);
    auto* pickCredito = platform::makeActionButton(this, u"cmd_Carregar_List_PlanoContas"_s, platform::ButtonAction::Search, u"PESQUISAR"_s);
    creditoLayout->addWidget(pickCredito);
    auto* debito = new QWidget;
    auto* debitoLayout = new QHBoxLayout(debito);
    debitoLayout->setContentsMargins(0, 0, 0, 0);
    debitoLayout->addWidget(m_contaDebito);
    auto* pickDebito = platform::makeActionButton(this, u"cmd_carregar_list_planoContas_debito"_s, platform::ButtonAction::Search, u"PESQUISAR"_s);
    debitoLayout->addWidget(pickDebito);
    // The search itself belongs to the owner, which hands the account picked back through
    // setCreditAccount or setDebitAccount.
    connect(pickCredito, &QPushButton::clicked, this, &TitleDetailFrame::creditPickerClicked);
    connect(pickDebito, &QPushButton::clicked, this, &TitleDetailFrame::debitPickerClicked);

    addLabelled(grid, u"Centro de Custo"_s, m_centroCusto, 0, 0);
    addLabelled(grid, u"Meio de Pagamento"_s, m_meioPagamento, 0, 1);
    addLabelled(grid, u"Banco"_s, m_banco, 0, 2);
    addLabelled(grid, u"N° Banco"_s, m_codBanco, 0, 3);
    addLabelled(grid, u"Conta Contábil (Crédito)"_s, credito, 1, 0, 2);
    addLabelled(grid, u"Conta Contábil (Débito)"_s, debito, 1, 2, 2);
    auto* moedaLabel = new QLabel(u"Moeda"_s);
    // Placed by grid rows: 4 and 5 are the label and field rows of form row 2, in the column after
    // the copies box.
    grid->addWidget(moedaLabel, 4, 4);
    grid->addWidget(m_moeda, 5, 4);
    // The currency is kept, never chosen here.
    moedaLabel->hide();
    // The hidden combo still takes part: showTitle writes the symbol into it and keeps the id in
    // ID_MOEDA_TITULO, which texts returns unchanged.
    m_moeda->hide();
    addLabelled(grid, u"Observações"_s, m_observacoes, 2, 0, 3);
    addLabelled(grid, u"Indique a quantidade de vezes que deseja replicar este registro:"_s, m_replicar, 2, 3);

    common::CARREGA_COMBO_MOEDAS(*m_moeda);
    common::CARREGA_COMBO_CCUSTO(*m_centroCusto);
    common::CARREGA_COMBO_BANCOS(*m_banco, false);
    common::CARREGA_COMBO_COD_BANCOS(*m_codBanco);
    m_columns.add(u"MODO_PAGAMENTO"_s, m_meioPagamento);
    m_columns.add(u"OBS"_s, m_observacoes);
    return lookups;
}

// Keeps the ids in step with the boxes: picking an item stores its id, and emptying the text sets
// the id to 0. The two bank combos share one id and write each other's text.
void TitleDetailFrame::connectLookups()
{
    connect(m_centroCusto, &platform::ComboBox::clicked, this, [this](int index) { ID_CCUSTO_TITULO = m_centroCusto->idAt(index); });
    connect(m_centroCusto, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            ID_CCUSTO_TITULO = 0;
    });
    connect(m_banco, &platform::ComboBox::clicked, this, [this](int index) {
        // The id is stored before the partner's text is written, since writing that text may run
        // the partner's own change handler.
        ID_BANCO_TITULO = m_banco->idAt(index);
        m_codBanco->setEditText(common::RETORNA_COD_BANCO(database(), ID_BANCO_TITULO).value_or(QString()));
    });
    connect(m_banco, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        // Without a bank name there is no bank, so the number is emptied together with the id.
        ID_BANCO_TITULO = 0;
        m_codBanco->setEditText(QString());
    });
    connect(m_codBanco, &platform::ComboBox::clicked, this, [this](int index) {
        ID_BANCO_TITULO = m_codBanco->idAt(index);
        m_banco->setEditText(common::RETORNA_BANCO(database(), ID_BANCO_TITULO, false));
    });
    connect(m_codBanco, &platform::ComboBox::changed, this, [this](const QString& text) {
        // An empty number drops the bank only when the name is empty too. A bank without a number
        // empties this combo right after it was picked, and the id just stored must survive that.
        if (!text.isEmpty() || !m_banco->currentText().isEmpty())
            return;
        ID_BANCO_TITULO = 0;
    });
    // There is no handler for picking a currency, because the combo is hidden; the id comes from
    // showTitle.
    connect(m_moeda, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            ID_MOEDA_TITULO = 0;
    });
    // The account boxes are plain text, so only an emptied box is acted on here. A new id comes
    // through setCreditAccount, which relies on this handler running first.
    connect(m_contaCredito, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            ID_CONTA_CREDITO_TITULO = 0;
    });
    connect(m_contaDebito, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            ID_CONTA_DEBITO_TITULO = 0;
    });
}

// Proposes the title number from the invoice number and the instalment: invoice 123 and instalment
// 2 give 123-2. It replaces whatever the title box held, including a number the user typed.
void TitleDetailFrame::txt_NFe_Change()
{
    m_titulo->setText(m_nfe->text() + u"-"_s + m_parcelaAtual->text());
}

void TitleDetailFrame::setKind(bool pagar, bool receber)
{
    // An exclusive group does not let its checked button be unchecked, so without this pause
    // setKind(false, false) would leave the old choice in place.
    m_kind->setExclusive(false);
    m_pagar->setChecked(pagar);
    m_receber->setChecked(receber);
    m_kind->setExclusive(true);
}

// Returns the form to its empty state. Call it before showTitle or startNewTitle, because both
// leave some boxes untouched.
void TitleDetailFrame::LIMPA_TEXT_FINANCEIRO()
{
    setKind(false, false);
    // Cleared ahead of the others because it triggers txt_NFe_Change, which writes at least a dash
    // into the title box; the loop below then empties that box.
    m_nfe->clear();
    for (QLineEdit* text : { m_dataLancamento, m_dataEmissao, m_titulo, m_vencimento, m_parcelaAtual, m_parcelasTotais,
             m_vencimentoOriginal, m_contaCredito, m_contaDebito, m_replicar })
        text->clear();
    for (QLineEdit* amount : { m_valor, m_desconto, m_acrescimo, m_saldo, m_valorPago, m_valorFinal, m_valorOriginal })
        amount->setText(kZero);
    for (platform::ComboBox* combo : { m_moeda, m_centroCusto, m_banco, m_codBanco, m_meioPagamento })
        combo->setEditText(QString());
    m_observacoes->clear();
    m_status->clear();
    m_cancelado->hide();
    m_baixarTitulo->setEnabled(false);
    // A title id of 0 empties the settlement list and closes a settlement still open in the panel.
    m_settlements->showTitle(0);
    // Set explicitly although the handlers do it too: a box that was already empty raises no
    // change, and its id could otherwise outlive the text.
    ID_CCUSTO_TITULO = 0;
    ID_BANCO_TITULO = 0;
    ID_MOEDA_TITULO = 0;
    ID_CONTA_CREDITO_TITULO = 0;
    ID_CONTA_DEBITO_TITULO = 0;
}

// Writes a stored title into the form. It expects a cleared form, since the cost centre and bank
// are written only when the title has one and would otherwise keep the previous title's values.
void TitleDetailFrame::showTitle(const StoredTitle& title)
{
    const TitleRow& row = title.row;
    // A row marked as both kinds is shown as receivable, because pagar counts only when receber is
    // not set.
    setKind(row.pagar && !row.receber, row.receber);
    // Has to precede the title number: this change makes txt_NFe_Change compose one, which the
    // stored number written further down replaces.
    m_nfe->setText(row.notaFiscal);
    m_vencimento->setText(platform::formatDate(row.dataVencimento));
    m_dataLancamento->setText(platform::formatDate(row.dataLancamento));
    m_valor->setText(amountText(row.valor));
    m_desconto->setText(amountText(row.valorDesconto));
    m_acrescimo->setText(amountText(row.valorAcrescimo));
    m_saldo->setText(amountText(title.valorSaldo));
    m_titulo->setText(row.titulo);
    m_parcelaAtual->setText(wholeText(row.parcelaAtual));
    m_parcelasTotais->setText(wholeText(row.parcelasTotais));
    m_dataEmissao->setText(platform::formatDate(row.dataEmissao));
    m_observacoes->setPlainText(row.obs);
    ID_MOEDA_TITULO = row.idMoeda;
    m_moeda->setEditText(common::RETORNA_SIMBOLO_MOEDA(database(), row.idMoeda));
    m_valorPago->setText(amountText(title.valorPago));
    m_valorFinal->setText(amountText(title.valorFinal));
    if (row.idCCusto > 0) {
        ID_CCUSTO_TITULO = row.idCCusto;
        m_centroCusto->setEditText(common::RETORNA_DESCRICAO_CCUSTO(database(), row.idCCusto));
    }
    if (row.idBanco > 0) {
        ID_BANCO_TITULO = row.idBanco;
        m_banco->setEditText(common::RETORNA_BANCO(database(), row.idBanco, false));
        m_codBanco->setEditText(common::RETORNA_COD_BANCO(database(), row.idBanco).value_or(QString()));
    }
    // Enables the settlement button for a title that is not cancelled; until this call it stays
    // disabled from the construction or the clearing.
    CONTROLE_ITEM_CANCELADO(m_baixarTitulo, m_cancelado, title.cancelada);
    m_settlements->showTitle(title.id);
    m_meioPagamento->setEditText(row.modoPagamento);
    setCreditAccount(row.idContaContabil);
    setDebitAccount(row.idContaContabilDebito);
    m_vencimentoOriginal->setText(platform::formatDate(title.dataVencimentoInicial));
    m_valorOriginal->setText(amountText(title.valorInicial));
    const TitleStatus status = STATUS_TITULO(title.dataVencimentoInicial, row.dataVencimento);
    m_status->setText(status.text);
    // The colour is written as six hexadecimal digits padded with zeros, as a style sheet needs:
    // the value 255 becomes #0000ff, where unpadded it would be only #ff.
    m_status->setStyleSheet(u"color: #%1;"_s.arg(status.rgb, 6, 16, QLatin1Char('0')));
}

// Writes only the launch date; the other boxes keep what they hold, so a blank form depends on the
// clearing done before.
void TitleDetailFrame::startNewTitle(const QDate& dataLancamento)
{
    m_dataLancamento->setText(platform::formatDate(dataLancamento));
}

// Recalculates the final value and the balance from the texts on screen, including the amount
// already paid, and only updates the two read-only boxes. Nothing is stored.
void TitleDetailFrame::CALCULAR_VALOR_FINAL()
{
    // Qualified because the member of the same name hides the free function that does the
    // calculation.
    const TitleAmounts amounts = finance::CALCULAR_VALOR_FINAL(m_valor->text(), m_desconto->text(), m_acrescimo->text(), m_valorPago->text());
    m_valorFinal->setText(amountText(amounts.valorFinal));
    m_saldo->setText(amountText(amounts.saldo));
}

// Takes the boxes as typed, without trimming, converting or checking. The ids come from the
// members rather than the combo texts, and the final value and balance are left out because they
// can be derived.
TitleFormTexts TitleDetailFrame::texts() const
{
    TitleFormTexts t;
    t.pagar = m_pagar->isChecked();
    t.receber = m_receber->isChecked();
    t.nfe = m_nfe->text();
    t.dataLancamento = m_dataLancamento->text();
    t.dataEmissao = m_dataEmissao->text();
    t.titulo = m_titulo->text();
    t.vencimento = m_vencimento->text();
    t.parcelaAtual = m_parcelaAtual->text();
    t.parcelasTotais = m_parcelasTotais->text();
    t.valor = m_valor->text();
    t.desconto = m_desconto->text();
    t.acrescimo = m_acrescimo->text();
    t.valorPago = m_valorPago->text();
    t.obs = m_observacoes->toPlainText();
    t.modoPagamento = m_meioPagamento->currentText();
    t.idMoeda = ID_MOEDA_TITULO;
    t.idCCusto = ID_CCUSTO_TITULO;
    t.idBanco = ID_BANCO_TITULO;
    t.idContaCredito = ID_CONTA_CREDITO_TITULO;
    t.idContaDebito = ID_CONTA_DEBITO_TITULO;
    return t;
}

QString TitleDetailFrame::copiesText() const
{
    return m_replicar->text();
}

// True when the instalment box holds something other than spaces, so a box with only blanks counts
// as empty.
bool TitleDetailFrame::numbersCopies() const
{
    return !m_parcelaAtual->text().trimmed().isEmpty();
}

void TitleDetailFrame::setCopiesEnabled(bool enabled)
{
    m_replicar->setEnabled(enabled);
}

void TitleDetailFrame::showAccount(QLineEdit* box, qint64 id)
{
    // An id of 0 or below means no account: the box is emptied without asking the database.
    box->setText(id > 0 ? common::RETORNA_CONTA_CONTABIL(database(), id, common::kContaContabilDescricaoECodigo) : QString());
}

void TitleDetailFrame::setCreditAccount(qint64 id)
{
    // The text goes first and the id second. If the text turns out empty, the change handler sets
    // the id to 0, and the assignment below then puts the intended value in place; in the reverse
    // order the handler would have the last word.
    showAccount(m_contaCredito, id);
    ID_CONTA_CREDITO_TITULO = id;
}

void TitleDetailFrame::setDebitAccount(qint64 id)
{
    // Same order as for the credit account, for the same reason.
    showAccount(m_contaDebito, id);
    ID_CONTA_DEBITO_TITULO = id;
}

// False also when neither option is checked, as after a clearing, so false alone does not mean
// that the title is receivable.
bool TitleDetailFrame::isPagar() const
{
    return m_pagar->isChecked();
}

} // namespace finance
