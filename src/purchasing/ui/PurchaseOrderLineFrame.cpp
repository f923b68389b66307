/*
 * Shows and edits one line of a purchase order. open() clears the boxes, names the order and its
 * supplier and, for an existing line, fills in the stored values. Picks in the combos are held as
 * ids in the m_id members, while typed numbers, dates and notes stay text until the save reads
 * them. cmd_salvar_Itens_Click joins both into one line, stores it and emits saved with the totals
 * it got back; closing without saving emits closed. The loaded record kept from the last read goes
 * back with the save, so a line changed meanwhile can be refused and shown again as stored.
 */
#include "purchasing/ui/PurchaseOrderLineFrame.h"

#include "common/AuditStamp.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesItems.h"
#include "common/LookupRoutinesPartners.h"
#include "common/LookupRoutinesTrade.h"
#include "common/RegisterChecks.h"
#include "common/Session.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosItems.h"
#include "common/ui/LookupCombosPartners.h"
#include "common/ui/LookupCombosTrade.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/TypedValue.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/WorkedOut.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ComputedShown.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelLeaving.h"
#include "purchasing/PurchaseOrderLines.h"
#include "purchasing/PurchasingRefusal.h"
#include "purchasing/ui/ChoiceCombo.h"
#include "purchasing/ui/PurchasingWindowSupport.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchasing {

using namespace Qt::StringLiterals;
using namespace window_support;

namespace {

// Two decimals, used for the subtotal alone; the other numbers are shown through boxText with all
// the places their column keeps.
const QString kOrderLineMoney = u"###,##0.00"_s;
using common::kCodigoExterno;
using common::kDescricaoExterna;
using common::kRazaoSocial;
using common::kSemFinalidade;
// The currency id a cleared frame starts with, so a new line has one before anybody picks.
constexpr qint64 kMoedaPadrao = 1;

QString orderLineMoney(const platform::Decimal& value)
{
    return platform::formatNumber(value, kOrderLineMoney);
}

// The table whose columns boxText is asked about when a stored number is put into its box.
const QString kLineTable = u"COMPRAS_PEDIDO_ITENS"_s;

} // namespace

PurchaseOrderLineFrame::PurchaseOrderLineFrame(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"frame_add_PedCompra_Item"_s);
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    auto* captions = new QHBoxLayout;
    m_lblPedCompra = new QLabel(this);
    m_lblPedCompra->setObjectName(u"lbl_ped_Compra"_s);
    m_lblNomeFornecedor = new QLabel(this);
    m_lblNomeFornecedor->setObjectName(u"lbl_nome_Fornecedor"_s);
    captions->addWidget(m_lblPedCompra);
    captions->addWidget(m_lblNomeFornecedor, 1);
    layout->addLayout(captions);

    auto* columns = new QHBoxLayout;
    auto* left = new QFormLayout;
    auto* middle = new QFormLayout;
    auto* right = new QFormLayout;
    // The label serves twice, as the caption of the row and, through addBox, as the accessible
    // name of the box.
    const auto combo = [this](QFormLayout* form, const QString& name, const QString& label) {
        auto* box = new platform::ComboBox(this);
        form->addRow(label, addBox(name, label, box));
        return box;
    };
    const auto line = [this](QFormLayout* form, const QString& name, const QString& label) {
        auto* box = new QLineEdit(this);
        box->setAlignment(Qt::AlignCenter);
        form->addRow(label, addBox(name, label, box));
        return box;
    };
    m_cboItem = combo(left, u"cbo_Item"_s, u"Produto - Descrição"_s);
    m_cboItemCodigo = combo(left, u"cbo_Item_Codigo"_s, u"Produto - Código"_s);
    m_txtUnidade = line(left, u"txt_unidade"_s, u"Unidade"_s);
    // The item's own unit, shown: the line stores the item, never a unit typed here.
    m_txtUnidade->setReadOnly(true);
    m_cboFormaPgto = combo(left, u"cbo_forma_pgto"_s, u"Forma de Pagamento"_s);
    m_cboCentroCusto = combo(left, u"cbo_Centro_Custo"_s, u"Centro de Custo"_s);
    m_txtQtde = line(middle, u"txt_Qtde"_s, u"Qtde"_s);
    m_txtValorUnitario = line(middle, u"txt_valor_unitario"_s, u"Valor Unitário"_s);
    m_txtIPI = line(middle, u"txt_IPI"_s, u"% IPI"_s);
    m_txtICMS = line(middle, u"txt_ICMS"_s, u"% ICMS"_s);
    m_txtSubTotal = line(right, u"txt_subTotal"_s, u"Sub Total"_s);
    m_txtValorFrete = line(right, u"txt_Valor_Frete"_s, u"Valor Frete"_s);
    m_txtPrazoEntrega = line(right, u"txt_Prazo_Entrega"_s, u"Prazo Entrega"_s);
    m_cboMoeda = combo(right, u"cbo_Moeda"_s, u"Moeda"_s);
    m_cboTracker = combo(right, u"cbo_tracker_id"_s, u"Tracker"_s);
    columns->addLayout(left, 3);
    columns->addLayout(middle, 2);
    columns->addLayout(right, 2);
    layout->addLayout(columns);
    m_txtObsItem = new QPlainTextEdit(this);
    m_txtObsItem->setMaximumHeight(60);
    layout->addWidget(new QLabel(u"Observações"_s, this));
    layout->addWidget(addBox(u"txt_obs_Item"_s, u"Observações"_s, m_txtObsItem));

    auto* buttons = new QHBoxLayout;
    auto* salvar = new QPushButton(u"Salvar"_s, this);
    salvar->setObjectName(u"cmd_salvar_Itens"_s);
    salvar->setToolTip(u"salvar item do pedido"_s);
    platform::tellMadeFor(salvar, platform::ButtonAction::Save);
    auto* fechar = new QPushButton(u"Fechar"_s, this);
    fechar->setObjectName(u"cmd_FecharAdicionaItens"_s);
    buttons->addStretch();
    buttons->addWidget(salvar);
    buttons->addWidget(fechar);
    layout->addLayout(buttons);

    connect(salvar, &QPushButton::clicked, this, &PurchaseOrderLineFrame::cmd_salvar_Itens_Click);
    connect(fechar, &QPushButton::clicked, this, &PurchaseOrderLineFrame::cmd_FecharAdicionaItens_Click);
    // The subtotal as leaving its boxes works it out, and the save when they changed since.
    m_subtotal = new platform::WorkedOut(this, platform::WorkedOut::StaleOn::AnyChange, [this] { return CALCULA_VALOR_SUBTOTAL(); });
    // Only quantity and unit price feed the subtotal; a change to IPI, ICMS or freight does not
    // make it out of date.
    m_subtotal->watch({ m_txtQtde, m_txtValorUnitario });
    // Comes after all the boxes are made, because the connections take the combo pointers as they
    // are now.
    connectCombos();
}

// Hands the box back so that naming it can sit inside the addRow or addWidget call.
QWidget* PurchaseOrderLineFrame::addBox(const QString& name, const QString& label, QWidget* box)
{
    box->setObjectName(name);
    box->setAccessibleName(label);
    return box;
}

// The lists share one try, so when one fails those after it are not filled either; the user is
// told once. The items are loaded twice, by description and by code, for the two item combos.
void PurchaseOrderLineFrame::loadCombos()
{
    try {
        common::CARREGA_COMBO_ITENS(*m_cboItem, kDescricaoExterna, kSemFinalidade);
        common::CARREGA_COMBO_ITENS(*m_cboItemCodigo, kCodigoExterno, kSemFinalidade);
        common::CARREGA_COMBO_FORMA_PGTO(*m_cboFormaPgto);
        common::CARREGA_COMBO_CCUSTO(*m_cboCentroCusto);
        common::CARREGA_COMBO_MOEDAS(*m_cboMoeda);
        common::CARREGA_COMBO_RASTREIOS(*m_cboTracker);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível carregar os itens e as listas do pedido."_s, error.userText());
    }
    // Runs after a failed load too, so that no combo is left showing an entry nobody picked. The
    // currency is blanked as well; open() puts its default back.
    for (platform::ComboBox* box : { m_cboItem, m_cboItemCodigo, m_cboFormaPgto, m_cboCentroCusto, m_cboMoeda, m_cboTracker })
        common::clearCombo(box);
}

void PurchaseOrderLineFrame::connectCombos()
{
    // Turns the picked text into the item's id, then refills both item combos from that id so they
    // name the same item. The kind must be the one the combo was loaded with, or a code would be
    // looked up as a description.
    const auto pickItem = [this](platform::ComboBox* box, int kind) {
        m_idItem = common::RETORNA_ID_ITEM(database(), box->currentText(), kind);
        CARREGA_DADOS_PRODUTO();
    };
    connect(m_cboItem, &platform::ComboBox::clicked, this, [this, pickItem] { pickItem(m_cboItem, kDescricaoExterna); });
    connect(m_cboItemCodigo, &platform::ComboBox::clicked, this, [this, pickItem] { pickItem(m_cboItemCodigo, kCodigoExterno); });
    // Ties the two item combos both ways: emptying either one drops the item, its unit and the
    // text of the other.
    for (auto [box, other] : { std::pair { m_cboItem, m_cboItemCodigo }, std::pair { m_cboItemCodigo, m_cboItem } }) {
        connect(box, &platform::ComboBox::changed, this, [this, other](const QString& text) {
            if (!text.isEmpty())
                return;
            m_idItem = 0;
            m_txtUnidade->clear();
            // Stops the two boxes from clearing each other in turn. Emptying the description
            // clears the code; the code's own change then finds the description already empty and
            // ends there.
            if (!other->currentText().isEmpty())
                common::clearCombo(other);
        });
    }
    // From here each combo is tied to the id member that the save writes into the line.
    followCombo(m_cboFormaPgto, m_idFormaPgto, [](const QString& text) { return common::RETORNA_ID_FORMA_PGTO(database(), text); });
    followCombo(m_cboCentroCusto, m_idCCusto, [](const QString& text) { return common::RETORNA_ID_CCUSTO(database(), text); });
    followCombo(m_cboMoeda, m_idMoeda, [](const QString& text) { return common::RETORNA_ID_MOEDA(database(), text); });
    // The tracker's id comes from the combo's current entry, not from a database lookup by text as
    // with the three above.
    followCombo(m_cboTracker, m_idRastreio, [this](const QString&) { return m_cboTracker->currentId(); });
}

// An idLinha of 0 means a new line. Both ids are set first because the steps below read them, and
// the clearing comes before the captions because it empties those too. An error thrown by the
// reads leaves before show(), so it reaches the caller.
void PurchaseOrderLineFrame::open(qint64 idPedidoCompra, qint64 idLinha)
{
    m_idPedido = idPedidoCompra;
    m_idLinha = idLinha;
    LIMPA_TEXT_PED_COMPRA_ITENS();
    PREENCHER_N_PED_FORNECEDOR();
    if (idLinha != 0)
        CARREGA_PEDIDO_COMPRA_ITEM_EDITANDO();
    show();
    m_cboItem->setFocus();
    // What the frame shows now (a new line's first currency included) is what leaving compares
    // with, not what it showed when the window first took its boxes.
    platform::panelLoadedAfresh(this);
}

void PurchaseOrderLineFrame::LIMPA_TEXT_PED_COMPRA_ITENS()
{
    // The currency combo is left out here, since it gets the default further down instead of going
    // blank.
    for (platform::ComboBox* box : { m_cboItem, m_cboItemCodigo, m_cboFormaPgto, m_cboCentroCusto, m_cboTracker })
        common::clearCombo(box);
    for (QLineEdit* box :
        { m_txtQtde, m_txtValorUnitario, m_txtIPI, m_txtICMS, m_txtValorFrete, m_txtSubTotal, m_txtPrazoEntrega, m_txtUnidade })
        box->clear();
    m_lblPedCompra->clear();
    m_lblNomeFornecedor->clear();
    m_txtObsItem->clear();
    m_idItem = 0;
    m_idFormaPgto = 0;
    m_idCCusto = 0;
    m_idRastreio = 0;
    m_idMoeda = kMoedaPadrao;
    try {
        m_cboMoeda->setEditText(common::RETORNA_SIMBOLO_MOEDA(database(), kMoedaPadrao));
    } catch (const platform::DatabaseError&) {
        // Without the symbol the box is blank, but the id still becomes the default.
        m_cboMoeda->setEditText({});
    }
    // Set again after the text, so that the default stands whatever the combo's change handling
    // did to the member meanwhile.
    m_idMoeda = kMoedaPadrao;
    // Emptying quantity and price counts as a change, so the subtotal is marked current; otherwise
    // an untouched frame would look in need of a new calculation.
    m_subtotal->markWorkedOut();
}

// Takes the supplier from the order itself, within the logged company. When no such order is found
// the id stays 0 and the name is looked up with 0.
void PurchaseOrderLineFrame::PREENCHER_N_PED_FORNECEDOR()
{
    m_idEntidade = 0;
    const auto row = database().selectOne(
        u"SELECT ID_ENTIDADE FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ? AND ID_EMPRESA = ?"_s, { m_idPedido, empresa() });
    if (row)
        m_idEntidade = row->int64(u"ID_ENTIDADE"_s);
    m_lblPedCompra->setText(u"Pedido Compra Nº - %1"_s.arg(m_idPedido));
    m_lblNomeFornecedor->setText(u"Fornecedor - "_s + common::RETORNA_NOME_ENTIDADE(database(), m_idEntidade, kRazaoSocial));
}

// Fills the boxes from the stored line. When the line is gone it returns without touching
// anything, m_loaded included, which is why showStoredLine empties m_loaded beforehand.
void PurchaseOrderLineFrame::CARREGA_PEDIDO_COMPRA_ITEM_EDITANDO()
{
    platform::Database& db = database();
    const auto record = loadPurchaseOrderLine(db, empresa(), m_idLinha);
    if (!record)
        return;
    // Kept for the save, which hands it over to be compared with what is stored by then.
    m_loaded = record->loaded;
    const PurchaseOrderLine& line = record->line;
    // Must be set before CARREGA_DADOS_PRODUTO, which reads the item from this member.
    m_idItem = line.ID_ITEM;
    CARREGA_DADOS_PRODUTO();
    // A supplier stored on the line wins over the one read from the order.
    if (line.ID_ENTIDADE > 0)
        m_idEntidade = line.ID_ENTIDADE;
    if (line.ID_FORMA_PG0TO > 0) {
        m_cboFormaPgto->setEditText(common::RETORNA_DESCRICAO_FORMA_PGTO(db, line.ID_FORMA_PG0TO));
        // The id follows the text here and in the blocks below, so that the stored id is what
        // remains after the combo has reacted to its new text.
        m_idFormaPgto = line.ID_FORMA_PG0TO;
    }
    if (line.ID_CCusto > 0) {
        m_cboCentroCusto->setEditText(common::RETORNA_DESCRICAO_CCUSTO(db, line.ID_CCusto));
        m_idCCusto = line.ID_CCusto;
    }
    // On opening, a line stored without a currency keeps the default set by the clearing.
    if (line.ID_MOEDA > 0) {
        m_cboMoeda->setEditText(common::RETORNA_SIMBOLO_MOEDA(db, line.ID_MOEDA));
        m_idMoeda = line.ID_MOEDA;
    }
    if (line.ID_RASTREIO > 0) {
        m_cboTracker->setEditText(common::RETORNA_DESCRICAO_RASTREIO(db, line.ID_RASTREIO));
        m_idRastreio = line.ID_RASTREIO;
    }
    // Every place each column keeps, so that a line confirmed unchanged is written back as it was.
    const auto exact = [&db](const QString& column, const platform::Decimal& value) {
        return platform::boxText(db, kLineTable, column, QVariant::fromValue(value));
    };
    m_txtQtde->setText(exact(u"Quantidade"_s, line.Quantidade));
    m_txtIPI->setText(exact(u"IPI"_s, line.IPI));
    m_txtICMS->setText(exact(u"ICMS"_s, line.ICMS));
    m_txtValorUnitario->setText(exact(u"Valor_Unitario"_s, line.Valor_Unitario));
    m_txtValorFrete->setText(exact(u"Valor_Frete"_s, line.Valor_Frete));
    // The stored subtotal is shown, not a new product of quantity and price.
    m_txtSubTotal->setText(orderLineMoney(line.SubTotal));
    m_txtPrazoEntrega->setText(platform::formatDate(line.Prazo_Entrega));
    m_txtObsItem->setPlainText(line.OBS);
    // Written again because the line's own supplier may differ from the order's, which the caption
    // showed so far.
    m_lblNomeFornecedor->setText(u"Fornecedor - "_s + common::RETORNA_NOME_ENTIDADE(db, m_idEntidade, kRazaoSocial));
    // Filling quantity and price made the subtotal look out of date. Marked current, a stored
    // 99.90 for 10 at 10.00 stays 99.90 until one of the two is changed.
    m_subtotal->markWorkedOut();
}

// Another workstation deleted or saved the line meanwhile: the frame shows the stored line, or
// closes when it is gone.
void PurchaseOrderLineFrame::showStoredLine()
{
    // Emptied first so that the test below can tell whether a line was read. It stays empty when
    // the line is gone, when the read failed and when there is no line id; in all three cases the
    // frame closes.
    m_loaded = {};
    try {
        if (m_idLinha > 0)
            CARREGA_PEDIDO_COMPRA_ITEM_EDITANDO();
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O item do pedido não pôde ser lido."_s, error.userText());
    }
    if (m_loaded.empty()) {
        hide();
        emit closed();
    } else {
        // The stored values just shown become what leaving compares with, in place of those the
        // user had typed.
        platform::panelLoadedAfresh(this);
    }
}

void PurchaseOrderLineFrame::CARREGA_DADOS_PRODUTO()
{
    if (m_idItem == 0)
        return;
    // Held aside because setting the combo texts can run their changed handlers, which zero
    // m_idItem on an empty text; the last line puts it back.
    const qint64 item = m_idItem;
    platform::Database& db = database();
    m_txtUnidade->setText(common::RETORNA_ID_UNIDADE_ITEM(db, item));
    m_cboItem->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(db, item, kDescricaoExterna));
    m_cboItemCodigo->setEditText(common::RETORNA_CODIGO_DESCRICAO_ITEM(db, item, kCodigoExterno));
    m_idItem = item;
}

// Answers whether a subtotal could be worked out; if not, the box keeps its former text. Only
// quantity and unit price are handed over.
bool PurchaseOrderLineFrame::CALCULA_VALOR_SUBTOTAL()
{
    PurchaseOrderLineTexts texts;
    texts.quantidade = m_txtQtde->text();
    texts.valorUnitario = m_txtValorUnitario->text();
    // The qualified name is needed: inside the class the plain one would find this method, not the
    // routine.
    const auto subtotal = platform::computedForShow(
        u"O subtotal do item não pôde ser calculado."_s, [&] { return purchasing::CALCULA_VALOR_SUBTOTAL(database(), texts); });
    if (subtotal)
        m_txtSubTotal->setText(orderLineMoney(*subtotal));
    return subtotal.has_value();
}

void PurchaseOrderLineFrame::cmd_salvar_Itens_Click()
{
    // Comes before the texts are read, because it may still rewrite the subtotal box.
    if (!platform::workOutBeforeSave(this))
        return;
    if (m_idItem == 0) {
        platform::tellError(QString::fromUtf8(kNoItemMessage));
        return;
    }
    using Texts = PurchaseOrderLineTexts;
    // Filled by position, and all eight are strings, so a swapped pair would compile and store one
    // value as another.
    const Texts texts { m_txtQtde->text(), m_txtValorUnitario->text(), m_txtIPI->text(), m_txtICMS->text(), m_txtSubTotal->text(),
        m_txtValorFrete->text(), m_txtPrazoEntrega->text(), m_txtObsItem->toPlainText() };
    PurchaseOrderLine line;
    // Points at the text that was refused, so the cursor can be put into its box; while it is null
    // no box matches and the focus stays put.
    QString Texts::*refusedBox = nullptr;
    QString refusal;
    try {
        refusal = readPurchaseOrderLineTexts(database(), texts, line, &refusedBox);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O item do pedido não foi salvo."_s, error.userText());
        return;
    }
    if (!refusal.isEmpty()) {
        platform::tellError(refusal);
        const std::pair<QString Texts::*, QWidget*> boxes[] = { { &Texts::quantidade, m_txtQtde },
            { &Texts::valorUnitario, m_txtValorUnitario }, { &Texts::ipi, m_txtIPI }, { &Texts::icms, m_txtICMS },
            { &Texts::subTotal, m_txtSubTotal }, { &Texts::frete, m_txtValorFrete }, { &Texts::prazoEntrega, m_txtPrazoEntrega },
            { &Texts::obs, m_txtObsItem } };
        for (const auto& [member, box] : boxes) {
            if (member == refusedBox)
                box->setFocus();
        }
        return;
    }
    // The picked ids are not among the texts, so they are added once the texts have been accepted.
    line.ID_ITEM = m_idItem;
    line.ID_ENTIDADE = m_idEntidade;
    line.ID_FORMA_PG0TO = m_idFormaPgto;
    line.ID_CCusto = m_idCCusto;
    line.ID_MOEDA = m_idMoeda;
    line.ID_RASTREIO = m_idRastreio;
    try {
        // A new line has nothing to compare with and passes an empty record, whatever m_loaded
        // still holds from a line edited earlier.
        const PurchaseOrderTotals totals
            = SALVAR_PEDIDO_COMPRA_ITEM(database(), common::AuditStamp::fromSession(), empresa(), m_idPedido, m_idLinha, line,
                m_idLinha > 0 ? m_loaded : common::LoadedRecord());
        // Reached only when the save went through; after a refusal or an error the boxes are not
        // hidden here.
        hide();
        emit saved(totals);
    } catch (const PurchaseOrderRefusal& refusal) {
        // The typed values stay, so the user can correct them and save again.
        platform::tellError(refusal.message(), refusal.title());
    } catch (const common::DocumentRefused& refused) {
        platform::tell(refused.message(), u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
        // Replaces what was typed with the line as it is stored now, or closes the frame; it
        // follows the message so that the user learns why first.
        showStoredLine();
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O item do pedido não foi salvo."_s, error.userText());
    }
}

// Drops whatever was typed without asking. The ids of the order and the line stay as they were
// until the next open().
void PurchaseOrderLineFrame::cmd_FecharAdicionaItens_Click()
{
    LIMPA_TEXT_PED_COMPRA_ITENS();
    hide();
    emit closed();
}

} // namespace purchasing
