/*
 * Shows one supplier's offer for an item, lets the buyer edit it and hands it back as a
 * QuotationEntry without storing it. The constructor builds the boxes and then connects them, and
 * loadLists fills the combos. LIMPA_TEXT has to run before load, because load leaves the currency
 * and the tracker alone when the stored id is 0. A picked record lives twice, as text in its box
 * and as an id member, and code that sets one must set the other. Unit price and subtotal are
 * results of original price, discount and quantity, so read leaves them out.
 */
#include "purchasing/ui/QuotationEntryFrame.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/LookupRoutinesTrade.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/LookupCombosTrade.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/WorkedOut.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "purchasing/LastPurchases.h"
#include "purchasing/ui/ChoiceCombo.h"
#include "purchasing/ui/PurchasingWindowSupport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchasing {

using namespace Qt::StringLiterals;
using namespace window_support;
using platform::Decimal;

namespace {

// Display pattern with two decimals, for results and list cells. Boxes whose text is parsed again
// on load and save go through exact() instead, since rounding there would change the stored value.
const QString kQuotationMoney = u"###,##0.00"_s;
using common::kRazaoSocial;
// Currency id a cleared frame starts with; load replaces it only when the stored offer has a
// currency id above 0.
constexpr qint64 kMoedaProposta = 1;

QString money(const Decimal& value)
{
    return platform::formatNumber(value, kQuotationMoney);
}


const QString kQuotationTable = u"COMPRAS_COTACAO"_s;

// A stored value as its box shows it for editing: every place its column keeps, so that a
// quotation confirmed unchanged is written back as it was.
QString exact(const QString& column, const Decimal& value)
{
    return platform::boxText(database(), kQuotationTable, column, QVariant::fromValue(value));
}

} // namespace

// Builds the whole frame in code. The object names are set explicitly, so renaming one affects
// whatever finds or styles the widget by that name.
QuotationEntryFrame::QuotationEntryFrame(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"frame_AdicionarItens"_s);
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"Cotando"_s, this);
    title->setStyleSheet(u"font-weight: bold"_s);
    layout->addWidget(title);
    m_lblProduto = new QLabel(this);
    m_lblProduto->setObjectName(u"lbl_nome_Produto"_s);
    m_lblProduto->setWordWrap(true);
    layout->addWidget(m_lblProduto);

    // Must exist before the first call of box() or combo(), which both place their widgets in this
    // grid.
    m_grid = new QGridLayout;
    layout->addLayout(m_grid);
    auto* supplier = new QWidget(this);
    auto* supplierRow = new QHBoxLayout(supplier);
    supplierRow->setContentsMargins(0, 0, 0, 0);
    m_cboFornecedor = new QLineEdit(supplier);
    m_cboFornecedor->setObjectName(u"cbo_fornecedor"_s);
    supplierRow->addWidget(m_cboFornecedor, 1);
    auto* busca = platform::makeActionButton(supplier, u"cmd_Busca_entidade"_s, platform::ButtonAction::Search, u"PESQUISAR CLIENTE"_s);
    supplierRow->addWidget(busca);
    m_grid->addWidget(new QLabel(u"Fornecedor"_s), 0, 0);
    // The supplier box and its search button share one cell spanning columns 1 to 3, so the next
    // label and box pair on this row starts at column 4.
    m_grid->addWidget(supplier, 0, 1, 1, 3);
    m_txtDtNecessidade = box(u"txt_Dt_Necessidade"_s, u"Dt. Necessidade"_s, 0, 4);
    // Shown for reference only: setNeedDate fills it and read() does not take it into the offer.
    m_txtDtNecessidade->setReadOnly(true);
    m_txtContato = box(u"txt_Contato"_s, u"Contato"_s, 1, 0);
    m_txtTelefone = box(u"txt_telefone"_s, u"Telefones"_s, 1, 2);
    m_txtEmail = box(u"txt_email"_s, u"Email"_s, 1, 4);
    m_cboMoeda = combo(u"cbo_Moeda"_s, u"Moeda"_s, 2, 0);
    m_txtDtCambio = box(u"txt_dt_cambio"_s, u"Dt.Cambio"_s, 2, 2);
    m_txtValorCambio = box(u"txt_valor_Cambio"_s, u"Valor Cambial"_s, 2, 4);
    m_txtQtde = box(u"txt_Qtde"_s, u"Qtde"_s, 3, 0);
    m_txtOriginal = box(u"txt_vl_Unitario_Original"_s, u"Valor Unit.Orig."_s, 3, 2);
    m_txtDesconto = box(u"txt_PercentualDesconto"_s, u"% Desconto"_s, 3, 4);
    m_txtUnitario = box(u"txt_valor_unitario"_s, u"Valor Unitário"_s, 4, 0);
    m_txtIpi = box(u"txt_IPI"_s, u"% IPI"_s, 4, 2);
    m_txtIcms = box(u"txt_ICMS"_s, u"% ICMS"_s, 4, 4);
    m_txtSubTotal = box(u"txt_subTotal"_s, u"Sub Total"_s, 5, 0);
    m_txtFrete = box(u"txt_Valor_Frete"_s, u"Valor Frete"_s, 5, 2);
    m_txtFrete->setToolTip(u"VALOR APENAS DE REFERÊNCIA"_s);
    m_txtPrazoEntrega = box(u"txt_Prazo_Entrega"_s, u"Prazo Entrega"_s, 5, 4);
    m_cboFormaPgto = combo(u"cbo_forma_pgto"_s, u"Forma de Pagamento"_s, 6, 0);
    m_cboCentroCusto = combo(u"cbo_Centro_Custo"_s, u"Centro de Custo"_s, 6, 2);
    m_cboTracker = combo(u"cbo_tracker_id"_s, u"Tracker"_s, 6, 4);
    for (QLineEdit* number : { m_txtValorCambio, m_txtQtde, m_txtOriginal, m_txtDesconto, m_txtUnitario, m_txtIpi, m_txtIcms, m_txtSubTotal, m_txtFrete })
        number->setAlignment(Qt::AlignRight);
    // The unit price and the subtotal are worked out from the original price, the discount and
    // the quantity, which the save takes and works them out from again: they hold no work of
    // their own, so leaving never asks over them.
    platform::holdsNoWork(m_txtUnitario);
    platform::holdsNoWork(m_txtSubTotal);

    auto* lower = new QHBoxLayout;
    auto* obs = new QVBoxLayout;
    obs->addWidget(new QLabel(u"Observações Diversas"_s));
    m_txtObs = new QPlainTextEdit(this);
    m_txtObs->setObjectName(u"txt_Obs"_s);
    m_txtObs->setMaximumHeight(70);
    obs->addWidget(m_txtObs);
    m_chkGerarPedido = new QCheckBox(u"GERAR PEDIDO DE COMPRA DESTE ITEM"_s, this);
    m_chkGerarPedido->setObjectName(u"chk_gerar_pedido"_s);
    obs->addWidget(m_chkGerarPedido);
    lower->addLayout(obs, 2);
    auto* history = new QVBoxLayout;
    history->addWidget(new QLabel(u"Histórico das Últimos Pedidos ( O 5 mais recentes )"_s));
    // The two columns of width 0 are hidden by makeList but still count, so every row must supply
    // nine cells in this order.
    m_lstUltimasCompras = makeList(this, u"ListV_UltimasCompras"_s,
        { { u"ID_Pedido_Compra_Item"_s, 0, Qt::AlignLeft }, { u"Ped. Compra"_s, 70, Qt::AlignCenter }, { u"Cotação"_s, 60, Qt::AlignCenter },
            { u"Dt.Pedido"_s, 80, Qt::AlignCenter }, { u"ID FORNECEDOR"_s, 0, Qt::AlignLeft }, { u"Fornecedor"_s, 180, Qt::AlignLeft },
            { u"Qtde"_s, 70, Qt::AlignRight }, { u"Valor Unit."_s, 90, Qt::AlignRight }, { u"Valor Total"_s, 90, Qt::AlignRight } });
    m_lstUltimasCompras->setMaximumHeight(130);
    history->addWidget(m_lstUltimasCompras);
    lower->addLayout(history, 3);
    layout->addLayout(lower);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(platform::makeSaveButton(this, u"cmd_SalvarItem"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm));
    buttons->addWidget(platform::makeActionButton(this, u"cmd_FecharAdicionaItens"_s, platform::ButtonAction::Back, u"VOLTAR"_s));
    layout->addLayout(buttons);

    connect(busca, &QPushButton::clicked, this, [this] { partners::ABRIR_PESQUISA_ENTIDADE(u"Form_Cotacao"_s, window()); });
    // Comes last because it connects the boxes, the combos and the list made above; run earlier,
    // it would work on null pointers.
    connectRules();
}

// Adds a label and its edit side by side, so a pair takes two grid columns. For example, row 4 and
// column 2 put the label at (4, 2) and the box at (4, 3); callers therefore use columns 0, 2 and
// 4.
QLineEdit* QuotationEntryFrame::box(const QString& name, const QString& label, int row, int column)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    m_grid->addWidget(new QLabel(label), row, column);
    m_grid->addWidget(edit, row, column + 1);
    return edit;
}

// Same placement as box(), with an empty combo that loadLists fills later.
platform::ComboBox* QuotationEntryFrame::combo(const QString& name, const QString& label, int row, int column)
{
    auto* box = new platform::ComboBox(this);
    box->setObjectName(name);
    m_grid->addWidget(new QLabel(label), row, column);
    m_grid->addWidget(box, row, column + 1);
    return box;
}

// Ties each id member to its box and sets when the subtotal is worked out again.
void QuotationEntryFrame::connectRules()
{
    // Only an empty box drops the supplier. Any other text leaves the id as it is, so code that
    // puts in another supplier's name must set m_idFornecedor too.
    connect(m_cboFornecedor, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idFornecedor = 0;
    });
    followCombo(m_cboMoeda, m_idMoeda, [](const QString& text) { return common::RETORNA_ID_MOEDA(database(), text); });
    followCombo(m_cboFormaPgto, m_idFormaPgto, [](const QString& text) { return common::RETORNA_ID_FORMA_PGTO(database(), text); });
    followCombo(m_cboCentroCusto, m_idCentroCusto, [](const QString& text) { return common::RETORNA_ID_CCUSTO(database(), text); });
    // The tracker's id is taken from the data of the selected entry, while the other three combos
    // look theirs up in the database by the text.
    followCombo(m_cboTracker, m_idTracker, [this](const QString&) { return m_cboTracker->currentData().toLongLong(); });
    // The subtotal as leaving its boxes works it out, and the save when they changed since.
    m_subtotal = new platform::WorkedOut(this, platform::WorkedOut::StaleOn::AnyChange, [this] { return CALCULA_VALOR_SUBTOTAL(); });
    // These three are the inputs of the calculation; a change in one of them makes the shown unit
    // price and subtotal stale.
    m_subtotal->watch({ m_txtQtde, m_txtOriginal, m_txtDesconto });
    // Leaving these boxes runs the calculation too, although neither is an input to it. A unit
    // price typed by hand is therefore replaced by the one worked out from original price and
    // discount.
    for (QLineEdit* box : { m_txtFrete, m_txtUnitario })
        m_subtotal->runOnLeaving(box);
    connect(m_lstUltimasCompras, &QAbstractItemView::doubleClicked, this, &QuotationEntryFrame::ListV_UltimasCompras_DblClick);
}

void QuotationEntryFrame::loadLists()
{
    // The four loads share one try, so the first failure skips the loads after it and is told
    // once.
    try {
        common::CARREGA_COMBO_MOEDAS(*m_cboMoeda);
        common::CARREGA_COMBO_FORMA_PGTO(*m_cboFormaPgto);
        common::CARREGA_COMBO_CCUSTO(*m_cboCentroCusto);
        common::CARREGA_COMBO_RASTREIOS(*m_cboTracker);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar moedas, formas de pagamento e centros de custo."_s, error.userText());
    }
    // Runs after a failure as well, so that no combo starts with an entry the buyer did not pick.
    for (platform::ComboBox* box : { m_cboMoeda, m_cboFormaPgto, m_cboCentroCusto, m_cboTracker })
        box->setCurrentIndex(-1);
}

// Brings the frame to the state of a new offer. The list of last purchases is not touched here;
// its own loader clears it.
void QuotationEntryFrame::LIMPA_TEXT()
{
    for (QLineEdit* edit : { m_txtDtNecessidade, m_cboFornecedor, m_txtContato, m_txtTelefone, m_txtEmail, m_txtDtCambio, m_txtValorCambio,
             m_txtQtde, m_txtUnitario, m_txtIpi, m_txtIcms, m_txtFrete, m_txtSubTotal, m_txtPrazoEntrega, m_txtOriginal, m_txtDesconto })
        edit->clear();
    for (platform::ComboBox* box : { m_cboMoeda, m_cboFormaPgto, m_cboCentroCusto, m_cboTracker })
        common::clearCombo(box);
    m_txtObs->clear();
    m_chkGerarPedido->setChecked(false);
    m_lblProduto->clear();
    // Zeroed after the boxes and combos are cleared, so the ids end at 0 whatever the clearing
    // signals did to them.
    m_idFornecedor = m_idFormaPgto = m_idCentroCusto = m_idTracker = 0;
    // Set before the lookup of the symbol, so id and text agree when it succeeds; the catch takes
    // the id back when it fails.
    m_idMoeda = kMoedaProposta;
    try {
        m_cboMoeda->setEditText(common::RETORNA_SIMBOLO_MOEDA(database(), kMoedaProposta));
    } catch (const platform::DatabaseError&) {
        // No currency 1 registered: the box stays empty and the offer without currency.
        m_idMoeda = 0;
    }
    // Emptying the watched boxes counts as a change; without this the blank frame would be seen as
    // having a subtotal still to work out.
    m_subtotal->markWorkedOut();
}

// Fills the boxes from a stored offer, expecting a frame already reset by LIMPA_TEXT. It does not
// set the item text or the need date, which have setters of their own.
void QuotationEntryFrame::load(const QuotationRecord& r)
{
    const QuotationEntry& e = r.entry;
    try {
        m_idFornecedor = e.ID_ENTIDADE;
        m_cboFornecedor->setText(r.RazaoSocial);
        // An offer whose supplier has no name is treated as having no supplier. The id is zeroed
        // here because setting an empty text on an already empty box emits no textChanged, so the
        // rule in connectRules would not fire.
        if (r.RazaoSocial.isEmpty())
            m_idFornecedor = 0;
        m_txtContato->setText(e.Contato);
        m_txtTelefone->setText(e.Telefone);
        m_txtEmail->setText(e.Email);
        // A stored id of 0 keeps the current currency: after LIMPA_TEXT that is the proposed one,
        // and its symbol is what the next line shows.
        if (e.ID_MOEDA > 0)
            m_idMoeda = e.ID_MOEDA;
        m_cboMoeda->setEditText(common::RETORNA_SIMBOLO_MOEDA(database(), m_idMoeda));
        m_txtDtCambio->setText(platform::formatDate(e.Data_Cambio));
        m_txtValorCambio->setText(exact(u"Valor_Cambial"_s, e.Valor_Cambial));
        m_txtQtde->setText(exact(u"Quantidade"_s, e.Quantidade));
        // Unit price and subtotal are shown as the record brings them, not worked out again, so
        // two decimals are enough here.
        m_txtUnitario->setText(money(r.Valor_Unitario));
        m_txtIpi->setText(exact(u"IPI"_s, e.IPI));
        m_txtIcms->setText(exact(u"ICMS"_s, e.ICMS));
        m_txtFrete->setText(exact(u"Valor_Frete"_s, e.Valor_Frete));
        m_txtSubTotal->setText(money(r.SubTotal));
        m_txtPrazoEntrega->setText(platform::formatDate(e.Prazo_Entrega));
        m_idFormaPgto = e.ID_FORMA_PG0TO;
        m_cboFormaPgto->setEditText(common::RETORNA_DESCRICAO_FORMA_PGTO(database(), m_idFormaPgto));
        m_idCentroCusto = e.ID_CCusto;
        m_cboCentroCusto->setEditText(common::RETORNA_DESCRICAO_CCUSTO(database(), m_idCentroCusto));
        m_txtObs->setPlainText(e.OBS);
        m_chkGerarPedido->setChecked(e.Gerar_Pedido);
        m_txtOriginal->setText(exact(u"Valor_Original"_s, e.Valor_Original));
        m_txtDesconto->setText(exact(u"Valor_Desconto"_s, e.Valor_Desconto));
        if (e.ID_RASTREIO > 0) {
            m_idTracker = e.ID_RASTREIO;
            m_cboTracker->setEditText(common::RETORNA_DESCRICAO_RASTREIO(database(), m_idTracker));
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A cotação não pôde ser lida por inteiro."_s, error.userText());
    }
    // The boxes were just filled by code, not by the buyer, so the stored amounts count as current
    // until an input changes.
    m_subtotal->markWorkedOut();
}

void QuotationEntryFrame::RECEBE_ID_BUSCA(qint64 idEntidade)
{
    // Clearing comes before the id is set: the textChanged rule zeroes m_idFornecedor, and in the
    // opposite order it would wipe the new pick.
    m_cboFornecedor->clear();
    m_idFornecedor = idEntidade;
    QString name;
    try {
        name = common::RETORNA_NOME_ENTIDADE(database(), idEntidade, kRazaoSocial);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O fornecedor não pôde ser lido."_s, error.userText());
    }
    m_cboFornecedor->setText(name);
    // Covers both a failed lookup and a partner without a name. The box was already empty, so no
    // signal would reset the id, and an offer could carry a supplier the buyer cannot see.
    if (name.isEmpty())
        m_idFornecedor = 0;
}

// Passes the texts of the three input boxes to the routine of the same name, which parses and
// calculates. On a refusal or a database failure no box is changed, so earlier results stay
// visible.
bool QuotationEntryFrame::CALCULA_VALOR_SUBTOTAL()
{
    QuotationRecalculation result;
    try {
        // The namespace is spelled out because the member function hides the free one; without it
        // the name would resolve to this method.
        result = purchasing::CALCULA_VALOR_SUBTOTAL(database(), m_txtOriginal->text(), m_txtDesconto->text(), m_txtQtde->text());
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O subtotal da cotação não pôde ser calculado."_s, error.userText());
        return false;
    }
    if (!result.refusal.isEmpty()) {
        platform::tellError(result.refusal);
        return false;
    }
    m_txtUnitario->setText(money(result.amounts.Valor_Unitario));
    // The original price goes back as the routine understood it, with the places its column keeps,
    // because this box is parsed again by the next calculation and by read().
    m_txtOriginal->setText(exact(u"Valor_Original"_s, result.original));
    m_txtSubTotal->setText(money(result.amounts.SubTotal));
    return true;
}

void QuotationEntryFrame::CARREGA_LISTVIEW_PRODUTOS_COM_PEDIDOS_GERADOS(qint64 idItem)
{
    // Emptied before the query, so a failed read leaves an empty list and not the purchases of the
    // item shown before.
    m_lstUltimasCompras->clear();
    try {
        std::vector<platform::ListRow> rows;
        for (const LastPurchase& p : purchasing::CARREGA_LISTVIEW_PRODUTOS_COM_PEDIDOS_GERADOS(database(), empresa(), idItem)) {
            platform::ListRow row = platform::ListRow::of(p.ID_PEDIDO_COMPRA_ITEM,
                { QString::number(p.ID_PEDIDO_COMPRA_ITEM), QString::number(p.ID_PEDIDO_COMPRA), QString::number(p.ID_COTACAO),
                    platform::formatDate(p.Data_Pedido), QString::number(p.ID_ENTIDADE), p.RazaoSocial, money(p.Quantidade),
                    platform::formatCurrency(p.Valor_Unitario), platform::formatCurrency(p.SubTotal) });
            // The exact price and the supplier ride with the row for the double-click.
            row.tag = QString::number(p.ID_ENTIDADE) + u'|' + p.Valor_Unitario.toSql();
            rows.push_back(std::move(row));
        }
        // Rows are collected first and added in one go, so an error while reading adds none of
        // them.
        m_lstUltimasCompras->appendRows(std::move(rows));
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"As últimas compras do item não puderam ser lidas."_s, error.userText());
    }
}

// Takes supplier and price of a past purchase into the current offer. Quantity and discount stay
// as typed, so the new subtotal is for this offer and not for the old order.
void QuotationEntryFrame::ListV_UltimasCompras_DblClick(const QModelIndex& index)
{
    if (!index.isValid() || index.row() >= m_lstUltimasCompras->rowCount())
        return;
    // The tag is "supplier id|price": "42|10.5" gives supplier 42 and price 10.5. It is read in
    // place of the cells, whose price is formatted as currency. A missing part falls back to 0.
    const QStringList kept = m_lstUltimasCompras->listModel()->tag(index.row()).split(u'|');
    RECEBE_ID_BUSCA(kept.value(0).toLongLong());
    m_txtOriginal->setText(money(Decimal::fromSql(kept.value(1)).value_or(Decimal())));
    // The result can be ignored, since a refusal has already been told and there is nothing
    // further to stop.
    CALCULA_VALOR_SUBTOTAL();
}

void QuotationEntryFrame::setItemText(const QString& text)
{
    m_lblProduto->setText(text);
}

void QuotationEntryFrame::setNeedDate(const QString& text)
{
    m_txtDtNecessidade->setText(text);
}

// Leaves the subtotal alone; the quantity is a watched box, so the change marks the amounts for a
// new calculation.
void QuotationEntryFrame::setQuantity(const Decimal& quantity)
{
    // Every place the requisition asked for: confirmed unchanged, the offer quotes all of it.
    m_txtQtde->setText(exact(u"Quantidade"_s, quantity));
}

void QuotationEntryFrame::focusSupplier()
{
    m_cboFornecedor->setFocus();
}

// Parses the typed texts first and adds the picked ids only when every text was accepted. It works
// out no amounts itself.
std::optional<QuotationEntry> QuotationEntryFrame::read() const
{
    using Texts = QuotationEntryTexts;
    // Filled by position, and all the values are strings: a swapped pair would compile and
    // silently land in the wrong field, so this order must follow the members of
    // QuotationEntryTexts.
    const Texts texts { m_txtContato->text(), m_txtTelefone->text(), m_txtEmail->text(), m_txtDtCambio->text(), m_txtValorCambio->text(),
        m_txtQtde->text(), m_txtOriginal->text(), m_txtDesconto->text(), m_txtIpi->text(), m_txtIcms->text(), m_txtFrete->text(),
        m_txtPrazoEntrega->text(), m_txtObs->toPlainText() };
    QuotationEntry e;
    // Pointer to the member whose text was refused, set by the parser, which thus needs to know
    // nothing of the widgets.
    QString Texts::*refusedBox = nullptr;
    QString refusal;
    try {
        refusal = readQuotationEntryTexts(database(), texts, e, &refusedBox);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A cotação não foi salva."_s, error.userText());
        return std::nullopt;
    }
    if (!refusal.isEmpty()) {
        platform::tellError(refusal);
        // Maps each text member back to its box so the focus can go to the refused one. A field
        // added to QuotationEntryTexts needs a row here; a member without a row, or a null
        // pointer, leaves the focus where it was.
        const std::pair<QString Texts::*, QWidget*> boxes[] = { { &Texts::contato, m_txtContato }, { &Texts::telefone, m_txtTelefone },
            { &Texts::email, m_txtEmail }, { &Texts::dataCambio, m_txtDtCambio }, { &Texts::valorCambial, m_txtValorCambio },
            { &Texts::quantidade, m_txtQtde }, { &Texts::valorOriginal, m_txtOriginal }, { &Texts::desconto, m_txtDesconto },
            { &Texts::ipi, m_txtIpi }, { &Texts::icms, m_txtIcms }, { &Texts::frete, m_txtFrete },
            { &Texts::prazoEntrega, m_txtPrazoEntrega }, { &Texts::obs, m_txtObs } };
        for (const auto& [member, box] : boxes) {
            if (member == refusedBox)
                box->setFocus();
        }
        return std::nullopt;
    }
    // The ids come from the members and not from the box texts. An id of 0 means nothing was
    // picked and is passed on as it is, without a refusal here.
    e.ID_ENTIDADE = m_idFornecedor;
    e.ID_MOEDA = m_idMoeda;
    e.ID_FORMA_PG0TO = m_idFormaPgto;
    e.ID_CCusto = m_idCentroCusto;
    e.ID_RASTREIO = m_idTracker;
    e.Gerar_Pedido = m_chkGerarPedido->isChecked();
    return e;
}

} // namespace purchasing
