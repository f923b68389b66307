/*
 * Builds a one-page tab for editing a boleto, fills it from a database row with show and hands its
 * contents back through input. Its state is of two kinds: texts, reached through m_columns by
 * column name, and the identifiers of payer, guarantor, bank, account and agreement, kept in
 * members beside their combos. Picking an entry sets an identifier, and emptying the text drops
 * it. Bank, account and agreement form a chain, so a change higher up refills or empties what lies
 * below. loadLists fills only the lists that depend on no other choice.
 */
#include "finance/ui/BoletoEditTab.h"

#include "common/LookupKinds.h"
#include "finance/BoletosRegister.h"

#include "common/LookupRoutinesFinance.h"
#include "common/LookupRoutinesPartners.h"
#include "common/ui/ColumnBoxes.h"
#include "common/ui/LookupCombo.h"
#include "common/ui/LookupCombosFinance.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/RowReader.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

// A pair is a label and its control, so a full row spans eight grid columns.
constexpr int kPairsPerRow = 4;

// The whole entry text is the value, and the position is not the code: there is no 31, so "32
// Triplicata Mercantil" sits at index 30, and 99 follows 38.
const QStringList kEspecies{
    u"01 Duplicata Mercantil"_s, u"02 Nota Promissória"_s, u"03 Nota de Seguro"_s, u"04 Duplicata de Serviço"_s,
    u"05 Recibo"_s, u"06 Letra de Câmbio"_s, u"07 Nota de Débito"_s, u"08 Boleto de Proposta"_s,
    u"09 Letra de Câmbio"_s, u"10 Warrant"_s, u"11 Cheque"_s, u"12 Cobrança Seriada"_s,
    u"13 Mensalidade Escolar"_s, u"14 Apólice de Seguro"_s, u"15 Documento de Dívida"_s,
    u"16 Encargos Condominiais"_s, u"17 Conta de Prestação de Serviço"_s, u"18 Contrato"_s, u"19 Cosseguro"_s,
    u"20 Duplicata Rural"_s, u"21 Nota Promissória Rural"_s, u"22 Dívida Ativa da União"_s,
    u"23 Dívida Ativa de Estado"_s, u"24 Dívida Ativa de Município"_s, u"25 Duplicata Mercantil por Indicação"_s,
    u"26 Duplicata de Serviço por Indicação"_s, u"27 Nota de Crédito Comercial"_s,
    u"28 Nota de Crédito para Exportação"_s, u"29 Nota de Crédito Industrial"_s, u"30 Nota de Crédito Rural"_s,
    u"32 Triplicata Mercantil"_s, u"33 Triplicata de Serviço"_s, u"34 Fatura"_s, u"35 Parcela de Consórcio"_s,
    u"36 Nota Fiscal"_s, u"37 Cédula de Produto Rural"_s, u"38 Cartão de crédito"_s, u"99 Outros"_s};
const QStringList kDescontos{
    u"0 - Sem instrução de desconto."_s, u"1 - Valor Fixo Até a Data Informada."_s,
    u"2 - Percentual Até a Data Informada."_s, u"3 - Valor por Antecipação Dia Corrido."_s,
    u"4 - Valor por Antecipação Dia Útil."_s, u"5 - Percentual Sobre o Valor Nominal Dia Corrido."_s,
    u"6 - Percentual Sobre o Valor Nominal Dia Útil."_s, u"7 - Cancelamento de Desconto."_s};
const QStringList kJuros{u"1 - Valor por dia."_s, u"2 - Taxa mensal."_s, u"3 - Isento."_s};
const QStringList kMultas{u"0 - Não registra a multa."_s, u"1 - Valor em Reais (Fixo)."_s,
                          u"2 - Valor em percentual com duas casas decimais."_s};

// Reads the two kinds of control that bind is used with; anything else gives an empty text.
// Testing for QComboBox also covers platform::ComboBox.
QString boxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(box))
        return combo->currentText();
    return {};
}

// A combo gets its edit text rather than an index, so a stored value that matches no entry is
// still shown and goes back unchanged through input.
void setBoxText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setEditText(text);
}

void emptyCombo(platform::ComboBox* combo)
{
    combo->clear();
    combo->setEditText({});
}

// A list whose read fails says so and stays empty.
template <typename Fill> void fillOrTell(platform::ComboBox* combo, Fill fill)
{
    try {
        fill();
    } catch (const platform::DatabaseError& error) {
        // Drops whatever was added before the failure, so a partial list can't pass for a complete
        // one. Only DatabaseError is handled; other exceptions go on to the caller.
        emptyCombo(combo);
        platform::tellFailure(u"Não foi possível carregar a lista."_s, error.userText());
    }
}

} // namespace

BoletoEditTab::BoletoEditTab(QWidget* parent)
    : QTabWidget(parent)
    , m_grid(new QGridLayout)
{
    setObjectName(u"SSTab_Boletos"_s);
    auto* page = new QWidget;
    page->setLayout(m_grid);
    addTab(page, u"GERAL"_s);

    // These seven combos are not bound to columns. Their choices leave the tab as five
    // identifiers, since bank and account each have two combos showing the same record. The order
    // of the calls from here on is also the order on screen, because place gives each control the
    // next free cell.
    m_participante = addCombo(u"cbo_Participante"_s, u"Sacado / Cliente"_s);
    m_avalista = addCombo(u"cbo_Avalista"_s, u"Avalista / Emitente"_s);
    m_banco = addCombo(u"cbo_Banco"_s, u"Banco"_s);
    m_codBanco = addCombo(u"cbo_CodBanco"_s, u"Cod.Banco"_s);
    m_cc = addCombo(u"cbo_CC"_s, u"Conta"_s);
    m_contaApelido = addCombo(u"cbo_ContaApelido"_s, u"Conta Apelido"_s);
    m_convenio = addCombo(u"cbo_Convenio"_s, u"Convênio Número"_s);
    m_nossoNumero = addBox(u"txt_NossoNumero"_s, u"Nosso Número"_s);
    bind(u"NOSSO_NUMERO"_s, m_nossoNumero);
    common::limitToColumn(m_nossoNumero, u"BOLETOS"_s, u"NOSSO_NUMERO"_s);
    bind(u"NUMERO_DOCUMENTO"_s, addBox(u"txt_Documento"_s, u"Documento"_s));
    bind(u"VALOR"_s, addBox(u"txt_Valor"_s, u"Valor"_s));
    bind(u"OUTROS_ACRESCIMENTOS"_s, addBox(u"txt_OutrosAcrescimos"_s, u"Outros Acréscimos"_s));
    m_dtEmissao = addBox(u"txt_DtEmissao"_s, u"Dt.Emissão"_s, 10);
    bind(u"DATA_EMISSAO"_s, m_dtEmissao);
    bind(u"DATA_VENCIMENTO"_s, addBox(u"txt_DtVencimento"_s, u"Dt.Vencimento"_s, 10));
    bind(u"DOC_ESPECIE"_s, addCombo(u"cbo_Especie"_s, u"Espécie"_s, kEspecies));
    m_aceite = new QCheckBox(u"Aceite"_s);
    m_aceite->setObjectName(u"chk_Aceite"_s);
    // Left out of m_columns because boxText and setBoxText do not handle check boxes; show, input
    // and LIMPA_TEXT_BOLETO each treat it separately.
    place({}, m_aceite);
    bind(u"LOCAL_PAGAMENTO"_s, addBox(u"txt_Pagamento"_s, u"Local de Pagamento"_s, 200));
    bind(u"COD_DESCONTO"_s, addCombo(u"cbo_CodDesconto"_s, u"Cód.Desconto"_s, kDescontos));
    bind(u"DATA_DESCONTO"_s, addBox(u"txt_DtDesconto"_s, u"Dt.Desconto"_s, 10));
    bind(u"VALOR_DESCONTO_TAXA"_s, addBox(u"txt_Valor_DescTx"_s, u"Valor/Taxa Desconto"_s));
    bind(u"COD_DESCONTO2"_s, addCombo(u"cbo_CodDesconto2"_s, u"Cód.Desconto 2"_s, kDescontos));
    bind(u"DATA_DESCONTO2"_s, addBox(u"txt_DtDesconto2"_s, u"Dt.Desconto 2"_s, 10));
    bind(u"VALOR_DESCONTO_TAXA2"_s, addBox(u"txt_Valor_DescTx2"_s, u"Valor/Taxa Desconto 2"_s));
    m_codJuros = addCombo(u"cbo_CodJuros"_s, u"Cód.Juros"_s, kJuros);
    bind(u"CODIGO_JUROS"_s, m_codJuros);
    bind(u"DATA_JUROS"_s, addBox(u"txt_DtJuros"_s, u"Dt.Juros"_s, 10));
    bind(u"VALOR_JUROS"_s, addBox(u"txt_Valor_Juros"_s, u"Valor Juros"_s));
    bind(u"CODIGO_MULTA"_s, addCombo(u"cbo_CodMulta"_s, u"Cód.Multa"_s, kMultas));
    bind(u"DATA_MULTA"_s, addBox(u"txt_DtMulta"_s, u"Dt.Multa"_s, 10));
    bind(u"VALOR_MULTA_TAXA"_s, addBox(u"txt_Valor_Multa"_s, u"Valor Multa"_s));
    // addCombo leaves every combo without a selection, so this default must be set afterwards. The
    // box is bound, so LIMPA_TEXT_BOLETO empties it like the others and does not bring the default
    // back.
    m_codJuros->setEditText(kJuros.first()); // the window opens with it

    connect(m_participante, &platform::ComboBox::clicked, this, &BoletoEditTab::cbo_Participante_Click);
    // Only an empty text drops the identifier; while some text remains, the last pick stands.
    connect(m_participante, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idSacado = 0;
    });
    connect(m_avalista, &platform::ComboBox::clicked, this, &BoletoEditTab::cbo_Avalista_Click);
    connect(m_avalista, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idAvalista = 0;
    });
    connect(m_banco, &platform::ComboBox::clicked, this, &BoletoEditTab::cbo_Banco_Click);
    connect(m_codBanco, &platform::ComboBox::clicked, this, &BoletoEditTab::cbo_CodBanco_Click);
    // Both bank combos share one handler because the bank counts as removed only when neither
    // shows a text; the two account combos below work the same way.
    connect(m_banco, &platform::ComboBox::changed, this, &BoletoEditTab::bankTextChanged);
    connect(m_codBanco, &platform::ComboBox::changed, this, &BoletoEditTab::bankTextChanged);
    connect(m_cc, &platform::ComboBox::clicked, this, &BoletoEditTab::cbo_CC_Click);
    connect(m_contaApelido, &platform::ComboBox::clicked, this, &BoletoEditTab::cbo_ContaApelido_Click);
    connect(m_cc, &platform::ComboBox::changed, this, &BoletoEditTab::accountTextChanged);
    connect(m_contaApelido, &platform::ComboBox::changed, this, &BoletoEditTab::accountTextChanged);
    connect(m_convenio, &platform::ComboBox::clicked, this, &BoletoEditTab::cbo_Convenio_Click);
    connect(m_convenio, &platform::ComboBox::changed, this, [this](const QString& text) {
        if (text.isEmpty())
            m_idConvenio = 0;
    });
}

// Fills the grid from left to right, four pairs to a row. With m_placed at 14, row is 14 / 4 = 3
// and column is (14 % 4) * 2 = 4, so the label goes to column 4 and the control to column 5. An
// empty label leaves its cell blank, which keeps the controls aligned.
void BoletoEditTab::place(const QString& label, QWidget* control)
{
    const int row = m_placed / kPairsPerRow;
    const int column = (m_placed % kPairsPerRow) * 2;
    if (!label.isEmpty()) {
        auto* caption = new QLabel(label);
        caption->setBuddy(control);
        m_grid->addWidget(caption, row, column);
    }
    m_grid->addWidget(control, row, column + 1);
    ++m_placed;
}

platform::ComboBox* BoletoEditTab::addCombo(const QString& objectName, const QString& label, const QStringList& entries)
{
    auto* combo = new platform::ComboBox;
    combo->setObjectName(objectName);
    for (const QString& entry : entries)
        combo->addItem(entry, 0);
    // A QComboBox selects the first entry added to it; without this reset a new boleto would start
    // with the first kind and discount code already chosen.
    combo->setCurrentIndex(-1);
    combo->setMinimumContentsLength(12);
    // The width follows the 12 characters set above instead of the longest entry, so long texts
    // such as those in kEspecies do not stretch the grid.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    place(label, combo);
    return combo;
}

QLineEdit* BoletoEditTab::addBox(const QString& objectName, const QString& label, int maxLength)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    // Zero or less keeps QLineEdit's own limit.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    place(label, box);
    return box;
}

void BoletoEditTab::bind(const QString& column, QWidget* control)
{
    // The key must be the column name exactly as the row gives it, because show searches the row
    // by it and input returns the text under it.
    m_columns.insert(column, control);
}

// The account and agreement lists are missing on purpose: they need a bank or an account, and are
// filled by bankPicked, accountPicked and show.
void BoletoEditTab::loadLists()
{
    fillOrTell(m_participante, [this] { common::CARREGA_COMBO_ENTIDADES(*m_participante, common::kRazaoSocial, common::kClientes); });
    fillOrTell(m_avalista, [this] { common::CARREGA_COMBO_ENTIDADES(*m_avalista, common::kRazaoSocial, common::kClientes); });
    common::CARREGA_COMBO_BANCOS(*m_banco, false);
    common::CARREGA_COMBO_COD_BANCOS(*m_codBanco);
}

void BoletoEditTab::LIMPA_TEXT_BOLETO()
{
    for (QWidget* box : std::as_const(m_columns))
        setBoxText(box, {});
    for (platform::ComboBox* combo : {m_participante, m_avalista, m_banco, m_codBanco, m_contaApelido, m_cc, m_convenio})
        combo->setEditText({});
    m_aceite->setChecked(false);
    // Zeroed directly, so the result does not depend on which change handlers the emptied texts
    // set off.
    m_idSacado = m_idAvalista = m_idBanco = m_idConta = m_idConvenio = 0;
}

// Expects an emptied tab: run LIMPA_TEXT_BOLETO first when another boleto was on screen, since
// columns without a value are passed over.
void BoletoEditTab::show(const platform::RowReader& row)
{
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it) {
        const int index = row.indexOf(it.key());
        // A column that is absent or null leaves its box untouched, so an old text would stay and
        // later be returned by input.
        if (index < 0 || row.isNullAt(index))
            continue;
        if (BoletosRegister::amountColumns().contains(it.key()))
            setBoxText(it.value(), platform::formatNumber(row.decimalAt(index), u"###,##0.00"));
        else if (BoletosRegister::dateColumns().contains(it.key()))
            setBoxText(it.value(), platform::formatDate(row.dateAt(index)));
        else
            setBoxText(it.value(), row.textAt(index));
    }
    // Only "S" ticks the box; null and every other text untick it.
    m_aceite->setChecked(!row.isNull(u"ACEITE"_s) && row.text(u"ACEITE"_s) == u"S"_s);
    platform::Database& db = common::lookupDatabase();
    // Brings a missing reference to the single value 0: null gives 0, -1 gives 0 and 57 stays 57.
    const auto id = [&row](const QString& column) { return row.isNull(column) ? 0 : std::max<qint64>(row.int64(column), 0); };
    m_idSacado = id(u"ID_ENTIDADE_SACADO"_s);
    m_participante->setEditText(common::RETORNA_NOME_ENTIDADE(db, m_idSacado, common::kRazaoSocial));
    m_idAvalista = id(u"ID_ENTIDADE_AVALISTA"_s);
    m_avalista->setEditText(common::RETORNA_NOME_ENTIDADE(db, m_idAvalista, common::kRazaoSocial));
    const qint64 banco = id(u"ID_BANCO"_s);
    const qint64 conta = id(u"ID_BANCO_CONTA"_s);
    const qint64 convenio = id(u"ID_BANCO_CONTA_CONVENIO"_s);
    // The lists come before the texts, because a failed fill empties its combo and would wipe a
    // text already set. They use the row's own identifiers, as the members still hold the earlier
    // ones at this point.
    fillOrTell(m_cc, [&] { common::CARREGA_COMBO_CONTAS_BANCO(*m_cc, banco, false); });
    fillOrTell(m_contaApelido, [&] { common::CARREGA_COMBO_CONTAS_BANCO(*m_contaApelido, banco, true); });
    fillOrTell(m_convenio, [&] { common::CARREGA_COMBO_CONVENIOS_CONTA(*m_convenio, conta); });
    // Texts go from bank to account to agreement. An empty bank pair clears the account and
    // agreement combos, and an empty account pair clears the agreement, so the reverse order could
    // erase texts just set.
    m_banco->setEditText(common::RETORNA_BANCO(db, banco, false));
    m_codBanco->setEditText(banco == 0 ? QString() : common::RETORNA_COD_BANCO(banco));
    m_contaApelido->setEditText(conta == 0 ? QString() : common::RETORNA_DADOS_CONTA_BANCO(conta, common::kContaApelido));
    m_cc->setEditText(conta == 0 ? QString() : common::RETORNA_DADOS_CONTA_BANCO(conta, common::kContaNumero));
    m_convenio->setEditText(convenio == 0 ? QString() : common::RETORNA_NUMERO_CONVENIO(convenio));
    // The texts set above may have emptied identifiers through the change rules.
    m_idBanco = banco;
    m_idConta = conta;
    m_idConvenio = convenio;
}

// Texts go out as they stand in the boxes, amounts and dates included, with no parsing here. For
// the combos outside m_columns only the identifier is passed on, never the text.
BoletoInput BoletoEditTab::input() const
{
    BoletoInput input;
    for (auto it = m_columns.cbegin(); it != m_columns.cend(); ++it)
        input.texts.insert(it.key(), boxText(it.value()));
    input.aceite = m_aceite->isChecked();
    input.ID_ENTIDADE_SACADO = m_idSacado;
    input.ID_ENTIDADE_AVALISTA = m_idAvalista;
    input.ID_BANCO = m_idBanco;
    input.ID_BANCO_CONTA = m_idConta;
    input.ID_BANCO_CONTA_CONVENIO = m_idConvenio;
    return input;
}

void BoletoEditTab::cbo_Participante_Click(int index)
{
    m_idSacado = m_participante->idAt(index);
    // An entry that carries no identifier is looked up by its name instead.
    if (m_idSacado == 0)
        m_idSacado = common::RETORNA_ID_ENTIDADE(common::lookupDatabase(), m_participante->itemText(index), common::kRazaoSocial);
}

void BoletoEditTab::cbo_Avalista_Click(int index)
{
    m_idAvalista = m_avalista->idAt(index);
    if (m_idAvalista == 0)
        m_idAvalista = common::RETORNA_ID_ENTIDADE(common::lookupDatabase(), m_avalista->itemText(index), common::kRazaoSocial);
}

// A bank pick refills both account lists and forgets the account and agreement.
void BoletoEditTab::bankPicked(qint64 idBanco)
{
    // Also runs with 0, when the pick could not be matched to a bank.
    m_idBanco = idBanco;
    emptyCombo(m_cc);
    fillOrTell(m_cc, [&] { common::CARREGA_COMBO_CONTAS_BANCO(*m_cc, idBanco, false); });
    fillOrTell(m_contaApelido, [&] { common::CARREGA_COMBO_CONTAS_BANCO(*m_contaApelido, idBanco, true); });
    m_idConta = 0;
    m_idConvenio = 0;
    // The agreements listed belong to the account just forgotten, so they go until accountPicked
    // fills the list again.
    emptyCombo(m_convenio);
}

void BoletoEditTab::cbo_Banco_Click(int index)
{
    qint64 id = m_banco->idAt(index);
    if (id == 0)
        id = common::RETORNA_ID_BANCO(common::lookupDatabase(), m_banco->itemText(index));
    // The other combo is updated before bankPicked, so that whatever its change signal does,
    // bankPicked sets the final state. An unmatched bank leaves the code empty.
    m_codBanco->setEditText(id == 0 ? QString() : common::RETORNA_COD_BANCO(id));
    bankPicked(id);
}

// Works from the code's text instead of idAt, then mirrors the result into the bank name.
void BoletoEditTab::cbo_CodBanco_Click(int index)
{
    const qint64 id = common::RETORNA_ID_BANCO_POR_COD(common::lookupDatabase(), m_codBanco->itemText(index));
    m_banco->setEditText(common::RETORNA_BANCO(common::lookupDatabase(), id, false));
    bankPicked(id);
}

void BoletoEditTab::bankTextChanged()
{
    // Clearing the name while the code still shows a text changes nothing; only when both are
    // empty is the bank dropped. This also lets a pick rewrite one combo while the other still
    // holds its text.
    if (!m_banco->currentText().isEmpty() || !m_codBanco->currentText().isEmpty())
        return;
    m_idBanco = 0;
    emptyAccounts();
}

// Leaves m_idBanco alone, so the caller must reset it. Emptying the two account combos can set off
// accountTextChanged, which only repeats part of this work and touches neither of them, so there
// is no loop.
void BoletoEditTab::emptyAccounts()
{
    m_idConta = 0;
    m_idConvenio = 0;
    emptyCombo(m_cc);
    emptyCombo(m_convenio);
    emptyCombo(m_contaApelido);
}

void BoletoEditTab::accountPicked(qint64 idConta)
{
    m_idConta = idConta;
    // m_idConvenio is not reset here by assignment; it falls to 0 through m_convenio's change
    // handler when the text is emptied.
    emptyCombo(m_convenio);
    fillOrTell(m_convenio, [&] { common::CARREGA_COMBO_CONVENIOS_CONTA(*m_convenio, idConta); });
}

void BoletoEditTab::cbo_CC_Click(int index)
{
    const qint64 id = m_cc->idAt(index);
    m_contaApelido->setEditText(id == 0 ? QString() : common::RETORNA_DADOS_CONTA_BANCO(id, common::kContaApelido));
    accountPicked(id);
}

void BoletoEditTab::cbo_ContaApelido_Click(int index)
{
    // The nickname is looked up within m_idBanco, so the bank must be set first; the number list
    // needs no such search because its entries carry the identifier.
    const qint64 id = common::RETORNA_ID_CONTA_BANCO_POR_APELIDO(m_idBanco, m_contaApelido->itemText(index));
    m_cc->setEditText(id == 0 ? QString() : common::RETORNA_DADOS_CONTA_BANCO(id, common::kContaNumero));
    accountPicked(id);
}

void BoletoEditTab::accountTextChanged()
{
    if (!m_cc->currentText().isEmpty() || !m_contaApelido->currentText().isEmpty())
        return;
    // Reached once number and nickname are both empty; the bank and its account lists stay, so
    // another account can be picked at once.
    m_idConta = 0;
    m_idConvenio = 0;
    emptyCombo(m_convenio);
}

void BoletoEditTab::cbo_Convenio_Click(int index)
{
    // The number is looked up within the current account, so m_idConta must already be set by a
    // pick or by show.
    m_idConvenio = common::RETORNA_ID_CONVENIO(m_idConta, m_convenio->itemText(index));
}

} // namespace finance
