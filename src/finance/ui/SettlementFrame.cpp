/*
 * Shows and reads the fields of one settlement: date, amount, payment means, bank, bank account,
 * notes and the credit and debit accounts. The boxes hold texts, while the keys to be stored live
 * in four members for the bank, its account and the two ledger accounts; choosing, clearing and
 * showing an entry must keep both sides in step. readEntry() joins the checked texts with those
 * keys and leaves the storing to its caller. The bank lists are not filled by the constructor, so
 * loadCombos() has to run before a bank can be picked.
 */
#include "finance/ui/SettlementFrame.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesFinance.h"
#include "common/SearchCallbackProtocol.h"
#include "common/Session.h"
#include "common/ui/desk/AccountSearch.h"
#include "common/ui/ListAndComboRoutines.h"
#include "common/ui/LookupCombosFinance.h"
#include "common/ui/SessionWindowSupport.h"
#include "finance/ui/PaymentMeans.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ActionButton.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/PanelLeaving.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

// Each tag is used twice, to open the search and to register the receiver of its pick. The two
// uses must match, and the tags must differ, for a pick to land in the right account box.
const QString kCreditTag = u"Form_Financeiro_Lancamento_Credito"_s;
const QString kSettlementDebitTag = u"Form_Financeiro_Lancamento_Debito"_s;

using common::window_support::database;

} // namespace

SettlementFrame::SettlementFrame(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(u"frame_Movimentos"_s);
    setFrameShape(QFrame::StyledPanel);
    auto* outer = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    outer->addLayout(m_grid);
    auto* grid = m_grid;

    auto* kindBox = new QGroupBox(this);
    auto* kindLayout = new QHBoxLayout(kindBox);
    m_kinds = new QButtonGroup(this);
    // The position in this array becomes the button's id, which is cast to MovementKind when
    // clicked, so the order here must follow that enumeration.
    const std::pair<const char*, QString> kinds[] = { { "Opt_Lan_Mov_Titulo", u"Título"_s },
                                                     { "Opt_Lan_Mov_Desconto", u"Desconto"_s },
                                                     { "Opt_Lan_Mov_Acrescimo", u"Acréscimo"_s } };
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(kinds[i].second, kindBox);
        option->setObjectName(QString::fromLatin1(kinds[i].first));
        kindLayout->addWidget(option);
        m_kinds->addButton(option, i);
    }
    // The box covers grid rows 0 and 1, the pair that field row 0 would use, so the fields below
    // start at row 1.
    grid->addWidget(kindBox, 0, 0, 2, 4);
    // A kind only proposes the amount and the accounts, which are what the settlement stores: the
    // choice is work where it moved them, and none where it left them as they were.
    platform::holdsNoWork(kindBox);

    m_data = addBox(u"txt_DtBaixa"_s, u"Data Baixa"_s, 1, 0);
    m_data->setToolTip(u"Formato - (DD/MM/AAAA)"_s);
    m_valor = addBox(u"txt_Valor"_s, u"Valor"_s, 1, 1);
    m_meioPagamento = addCombo(u"cbo_Meio_Pgto_MOV"_s, u"Meio de Pagamento"_s, 1, 2);
    m_meioPagamento->addItems(paymentMeans(2));
    m_banco = addCombo(u"cbo_Banco_Mov"_s, u"Banco"_s, 2, 0);
    m_numBanco = addCombo(u"cbo_NumBanco"_s, u"N° Banco"_s, 2, 1);
    m_contaCorrente = addCombo(u"cbo_ContaCorrente_Mov"_s, u"Conta Corrente"_s, 2, 2);
    m_obs = addBox(u"txt_OBS_Movimento"_s, u"Observações da Baixa"_s, 3, 0);
    m_contaCredito = addBox(u"cbo_Conta_Contabil_lancamento"_s, u"Conta Contábil (Crédito)"_s, 3, 1);
    m_contaDebito = addBox(u"cbo_Conta_Contabil_Debito_Lancamento"_s, u"Conta Contábil (Débito)"_s, 3, 2);
    m_columns.add(u"MODO_PAGAMENTO"_s, m_meioPagamento);
    m_columns.add(u"OBS"_s, m_obs);
    // The account boxes show the picked account; only the search changes them.
    m_contaCredito->setReadOnly(true);
    m_contaDebito->setReadOnly(true);

    // Each account's search sits under its box; the frame's own buttons share one row at its foot.
    auto* pickCredit = platform::makeActionButton(this, u"cmd_load_conta_contabil_credito_lancamento"_s, platform::ButtonAction::Search,
                                                  u"Conta Contábil (Crédito)"_s);
    auto* pickDebit = platform::makeActionButton(this, u"cmd_load_conta_contabil_debito_lancamento"_s, platform::ButtonAction::Search,
                                                 u"Conta Contábil (Débito)"_s);
    // Field row 3 takes grid rows 6 and 7, which makes 8 the first free row under the account
    // boxes.
    grid->addWidget(pickCredit, 8, 1, Qt::AlignRight);
    grid->addWidget(pickDebit, 8, 2, Qt::AlignRight);
    m_save = platform::makeSaveButton(this, u"cmd_SalvarMovimento"_s, u"CONFIRMAR"_s, platform::ButtonAction::Confirm);
    m_back = platform::makeActionButton(this, u"cmd_FECHAR"_s, platform::ButtonAction::Back, u"VOLTAR"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_back);
    outer->addLayout(buttons);

    // idClicked follows clicks and not setChecked(), so clearing the options in
    // LIMPA_TEXT_MOVIMENTOS() does not announce a kind.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int id) { emit kindChosen(static_cast<MovementKind>(id)); });
    connect(pickCredit, &QPushButton::clicked, this, [this] { desk::ABRIR_PESQUISA_PLANO_CONTAS(kCreditTag, this); });
    connect(pickDebit, &QPushButton::clicked, this, [this] { desk::ABRIR_PESQUISA_PLANO_CONTAS(kSettlementDebitTag, this); });
    auto& search = common::searchProtocol(common::SearchKind::Account);
    search.registerReceiver(kCreditTag, this, [this](qint64 id) { RECEBE_ID_PESQUISA_PLANO_CONTAS_LANCAMENTO(id); });
    search.registerReceiver(kSettlementDebitTag, this, [this](qint64 id) { RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO_LANCAMENTO(id); });

    // The two combos show the same bank, one by name and one by code. A choice in either hands the
    // other over to be filled, and the flag says whether that other one shows the code.
    connect(m_banco, &platform::ComboBox::clicked, this, [this](int index) { bankChosen(m_banco->idAt(index), m_numBanco, true); });
    connect(m_numBanco, &platform::ComboBox::clicked, this, [this](int index) { bankChosen(m_numBanco->idAt(index), m_banco, false); });
    for (platform::ComboBox* combo : { m_banco, m_numBanco }) {
        // The bank's key is dropped only when both boxes are empty. While one of them still has
        // text, the bank stays chosen, which also covers the moment when one box is being
        // rewritten from the other.
        connect(combo, &platform::ComboBox::changed, this, [this] {
            if (m_banco->currentText().isEmpty() && m_numBanco->currentText().isEmpty())
                m_idBanco = 0;
        });
    }
    connect(m_contaCorrente, &platform::ComboBox::clicked, this, [this](int index) { m_idContaBanco = m_contaCorrente->idAt(index); });
    // Emptying the text has to drop the key too, or readEntry() would return an account that the
    // frame no longer shows.
    connect(m_contaCorrente, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idContaBanco = 0;
    });
}

void SettlementFrame::place(QWidget* control, const QString& objectName, const QString& label, int row, int column)
{
    control->setObjectName(objectName);
    // A field row takes two grid rows, the label above its control: row 3 puts the label in grid
    // row 6 and the control in 7.
    m_grid->addWidget(new QLabel(label, this), row * 2, column);
    m_grid->addWidget(control, row * 2 + 1, column);
}

QLineEdit* SettlementFrame::addBox(const QString& objectName, const QString& label, int row, int column)
{
    auto* box = new QLineEdit(this);
    place(box, objectName, label, row, column);
    return box;
}

platform::ComboBox* SettlementFrame::addCombo(const QString& objectName, const QString& label, int row, int column)
{
    auto* combo = new platform::ComboBox(this);
    place(combo, objectName, label, row, column);
    return combo;
}

void SettlementFrame::loadCombos()
{
    common::CARREGA_COMBO_BANCOS(*m_banco, false);
    common::CARREGA_COMBO_BANCOS(*m_numBanco, true);
    // Index -1 leaves the combos without a selected entry, so no bank or payment means looks
    // chosen before the user picks one.
    for (platform::ComboBox* combo : { m_banco, m_numBanco, m_contaCorrente, m_meioPagamento })
        combo->setCurrentIndex(-1);
}

// Makes the given bank the chosen one after a click in either bank combo. An account belongs to
// its bank, so the account key is dropped and the account list loaded again for the new bank;
// otherwise the settlement could join one bank with another's account.
void SettlementFrame::bankChosen(qint64 idBanco, platform::ComboBox* other, bool otherByCode)
{
    m_idBanco = idBanco;
    other->setEditText(common::RETORNA_BANCO(database(), idBanco, otherByCode));
    m_idContaBanco = 0;
    common::CARREGA_COMBO_CONTAS_BANCO(*m_contaCorrente, idBanco, false);
    common::clearCombo(m_contaCorrente);
}

// Empties the frame for another settlement. The keys are reset along with the texts because
// nothing watches the two ledger account boxes: clearing only their texts would leave the former
// keys for readEntry() to return.
void SettlementFrame::LIMPA_TEXT_MOVIMENTOS()
{
    m_idBanco = 0;
    m_idContaBanco = 0;
    m_idCredito = 0;
    m_idDebito = 0;
    for (platform::ComboBox* combo : { m_banco, m_numBanco, m_contaCorrente, m_meioPagamento })
        combo->setEditText(QString());
    for (QLineEdit* box : { m_valor, m_data, m_obs, m_contaCredito, m_contaDebito })
        box->clear();
    // An exclusive group keeps one option checked; unchecking all needs it lifted for a moment.
    m_kinds->setExclusive(false);
    for (QAbstractButton* option : m_kinds->buttons())
        option->setChecked(false);
    // Exclusivity is restored so that the next click again leaves just one kind checked.
    m_kinds->setExclusive(true);
}

void SettlementFrame::setAmount(const platform::Decimal& amount)
{
    // The pattern asks for grouped thousands, at least one whole digit and two decimals.
    m_valor->setText(platform::formatNumber(amount, u"###,##0.00"));
}

void SettlementFrame::setDate(const QDate& date)
{
    m_data->setText(platform::formatDate(date));
}

void SettlementFrame::setPaymentMeans(const QString& text)
{
    // This sets the text and does not look for a list entry, so a stored text that matches no
    // entry can still be shown.
    m_meioPagamento->setEditText(text);
}

// Takes a proposed pair, credit first and debit second. Without a pair the accounts already in the
// frame stay; with one, both are replaced, even where a key in it is 0.
void SettlementFrame::setAccounts(const std::optional<std::pair<qint64, qint64>>& accounts)
{
    if (!accounts)
        return;
    m_idCredito = accounts->first;
    m_idDebito = accounts->second;
    showAccounts();
}

// Rewrites both account boxes from their keys, so it has to be called after the keys are set.
void SettlementFrame::showAccounts()
{
    m_contaCredito->setText(common::RETORNA_CONTA_CONTABIL(database(), m_idCredito, common::kContaContabilDescricaoECodigo));
    m_contaDebito->setText(common::RETORNA_CONTA_CONTABIL(database(), m_idDebito, common::kContaContabilDescricaoECodigo));
}

// Shows a stored settlement. The kind options are not touched, and an empty payment means or note
// leaves the box as it was, so the frame should be cleared with LIMPA_TEXT_MOVIMENTOS() first when
// it may still hold another settlement's texts.
void SettlementFrame::showEntry(const SettlementEntry& entry)
{
    setAmount(entry.Valor_Baixa);
    // A settlement without a valid date gets an empty box.
    m_data->setText(entry.Data_Baixa.isValid() ? platform::formatDate(entry.Data_Baixa) : QString());
    m_idBanco = entry.ID_BANCO;
    m_idContaBanco = entry.ID_BANCO_CONTA;
    // The bank boxes show the stored bank; the account box its bare number, its list untouched.
    m_banco->setEditText(common::RETORNA_BANCO(database(), m_idBanco, false));
    m_numBanco->setEditText(common::RETORNA_BANCO(database(), m_idBanco, true));
    // An account key of 0 means that none is stored, so the lookup is skipped and the box emptied.
    m_contaCorrente->setEditText(m_idContaBanco > 0 ? common::RETORNA_DADOS_CONTA_BANCO(m_idContaBanco, common::kContaNumero) : QString());
    // Setting the texts may have run the change rules; the stored keys stand.
    m_idBanco = entry.ID_BANCO;
    m_idContaBanco = entry.ID_BANCO_CONTA;
    if (!entry.MODO_PAGAMENTO.isEmpty())
        m_meioPagamento->setEditText(entry.MODO_PAGAMENTO);
    if (!entry.OBS.isEmpty())
        m_obs->setText(entry.OBS);
    // The ledger account keys are set before showAccounts(), which looks its texts up by them.
    m_idCredito = entry.ID_Conta_Contabil;
    m_idDebito = entry.ID_Conta_Contabil_Debito;
    showAccounts();
}

// Builds the entry from what the frame shows, or returns nothing when it can't be accepted. The
// user has been told the reason by then, so the caller only needs to stop.
std::optional<SettlementEntry> SettlementFrame::readEntry() const
{
    SettlementEntry entry;
    QString refusal;
    try {
        // The texts go in the order date, amount, payment means, notes. The accepted values are
        // put into the entry; a text in return is the refusal to show, and an empty one means that
        // all were accepted.
        refusal = readSettlementTexts(database(), { m_data->text(), m_valor->text(), m_meioPagamento->currentText(), m_obs->text() }, entry);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"A Baixa não foi salva."_s, error.userText());
        return std::nullopt;
    }
    if (!refusal.isEmpty()) {
        platform::tellError(refusal);
        return std::nullopt;
    }
    // The keys come from the members, not from the box texts, because the texts are only what the
    // lookups returned for them. A key of 0 stands for nothing chosen.
    entry.ID_BANCO = m_idBanco;
    entry.ID_BANCO_CONTA = m_idContaBanco;
    entry.ID_Conta_Contabil = m_idCredito;
    entry.ID_Conta_Contabil_Debito = m_idDebito;
    return entry;
}

// Receives the pick of the credit search. Key and text are set together, since the box is
// read-only and cannot correct itself later.
void SettlementFrame::RECEBE_ID_PESQUISA_PLANO_CONTAS_LANCAMENTO(qint64 idConta)
{
    m_idCredito = idConta;
    m_contaCredito->setText(common::RETORNA_CONTA_CONTABIL(database(), idConta, common::kContaContabilDescricaoECodigo));
}

// Does the same for the debit search and leaves the credit account alone.
void SettlementFrame::RECEBE_ID_PESQUISA_PLANO_CONTAS_DEBITO_LANCAMENTO(qint64 idConta)
{
    m_idDebito = idConta;
    m_contaDebito->setText(common::RETORNA_CONTA_CONTABIL(database(), idConta, common::kContaContabilDescricaoECodigo));
}

} // namespace finance
