/*
 * Builds the payment terms register on common::RegisterFrame, with a description, an interest rate
 * and three whole numbers: instalments, first due day and interval. validate() passes the raw box
 * texts to checkFormaPagamento and turns its verdict into messages. The field lambdas then convert
 * the same texts again when the values are written, so they count on that check having passed. A
 * change in the first due day is copied into the interval, which makes the order of the fields
 * matter.
 */
#include "registers/ui/Form_FormaPagamento.h"

#include "registers/FormaPagamentoCheck.h"

#include "common/NumberCells.h"
#include "common/Session.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"

#include <QLineEdit>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions formaPagamentoOptions()
{
    common::RegisterFrameOptions options;
    options.table = u"FORMA_PGTO"_s;
    options.keyColumn = u"ID_FORMA_PGTO"_s;
    options.listName = u"lstv_FormaPagamento"_s;
    options.editFrameName = u"Frame_FormaPagamento"_s;
    options.addButtonName = u"cmd_AddFormaPagamento"_s;
    options.deleteButtonName = u"cmd_excluir_registro"_s;
    options.saveButtonName = u"cmd_SalvarFormaPagamento"_s;
    options.backButtonName = u"cmd_fechar_forma_pgto"_s;
    options.saveTooltip = u"CONFIRMAR"_s;
    options.deleteQuestion = u"Deseja realmente Excluir esse Item?"_s;
    options.clearOnAdd = true;
    return options;
}

// Asks the session's database for the rate column at each call. Both the check and the written
// value use it, so they work with the same column description; validate() handles the
// DatabaseError it may raise.
platform::BoxColumn sessionTaxaColumn()
{
    return taxaColumn(common::currentSession().database());
}

} // namespace

Form_FormaPagamento::Form_FormaPagamento(QWidget* parent)
    : common::RegisterFrame(formaPagamentoOptions(), parent)
{
    setObjectName(u"Form_FormaPagamento"_s);
    setWindowTitle(u"  Formas de Pagamento"_s);
    addListColumn(u"Descrição"_s, 423, u"Descricao"_s);
    addListColumn(u"% Juros"_s, 176,
        [](const platform::RowReader& row) { return common::numberOrEmpty(row, u"Taxa"_s, formatTaxa); });
    addListColumn(u"Qtde. Parcelas"_s, 176, [](const platform::RowReader& row) { return common::wholeNumberOrEmpty(row, u"Parcelas"_s); });
    addListColumn(u"1º Vencimento"_s, 176, [](const platform::RowReader& row) { return common::wholeNumberOrEmpty(row, u"Fator"_s); });
    addListColumn(u"Incremental"_s, 165, [](const platform::RowReader& row) { return common::wholeNumberOrEmpty(row, u"Incremental"_s); });

    m_descricao = addTextBox(u"Descricao"_s, u"txt_DescriFormaPagamento"_s, u"Descrição da Forma de Pagamento"_s);
    m_juros = addBox(u"txt_JurosParcela"_s, u"% de Juros por Parcela"_s);
    addField({ u"Taxa"_s,
        // Written only once validate() has read the box.
        [this]() -> QVariant { return taxaValue(m_juros->text(), sessionTaxaColumn()).value; },
        [this](const QVariant& stored) { m_juros->setText(formatTaxa(platform::Decimal::fromVariant(stored))); },
        [this] { m_juros->clear(); }, {}, m_juros });
    m_parcelas = addBox(u"txt_QtdeParcelas"_s, u"Qtde. de Parcelas"_s);
    addWholeNumberField(u"Parcelas"_s, m_parcelas);
    // The first due day is loaded before the interval, so an empty interval shows it.
    m_primeiroVencimento = addBox(u"txt_PrimeiroVencimento"_s, u"1º  Venc."_s);
    addWholeNumberField(u"Fator"_s, m_primeiroVencimento);
    m_incremental = addBox(u"txt_Incremental"_s, u"Incremental"_s);
    addWholeNumberField(u"Incremental"_s, m_incremental);
    // textChanged also fires on setText, so loading a record triggers the copy too. With a first
    // due day of 30 and an interval of 15, the interval box first becomes 30 and then gets its own
    // 15. Were the two fields added the other way round, it would end at 30 and a save would lose
    // the 15.
    connect(m_primeiroVencimento, &QLineEdit::textChanged, this, &Form_FormaPagamento::txt_PrimeiroVencimento_Change);
}

QLineEdit* Form_FormaPagamento::addBox(const QString& objectName, const QString& label)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignCenter);
    addEditControl(label, box);
    return box;
}

// Blanks around the number are dropped, so " 12 " is written as 12. toLongLong() gives 0 for text
// that is no number, which is why validate() has to see these boxes before their values are used.
// The lambdas hold the box pointer itself, so the box must live as long as the field.
void Form_FormaPagamento::addWholeNumberField(const QString& column, QLineEdit* box)
{
    addField({ column, [box]() -> QVariant { return box->text().trimmed().toLongLong(); },
        [box](const QVariant& stored) { box->setText(QString::number(stored.toLongLong())); }, [box] { box->clear(); }, {}, box });
}

// The copy runs one way and on every change: with 30 and 15 in the boxes, changing the 30 to 28
// replaces the 15 with 28. Clearing the first box clears the interval as well.
void Form_FormaPagamento::txt_PrimeiroVencimento_Change(const QString& text)
{
    m_incremental->setText(text);
}

bool Form_FormaPagamento::validate()
{
    FormaPagamentoCheck check;
    try {
        // The texts are matched by position and are all strings, so swapping two of them would
        // still compile but check the wrong box.
        check = checkFormaPagamento(
            { m_descricao->text(), m_juros->text(), m_parcelas->text(), m_primeiroVencimento->text(), m_incremental->text() },
            sessionTaxaColumn());
    } catch (const platform::DatabaseError& error) {
        // If the rate column cannot be read, the input cannot be judged, so the save is refused
        // and the boxes keep what was typed.
        platform::tellFailure(u"A Forma de Pagamento não foi salva."_s, error.userText());
        return false;
    }
    switch (check.problem) {
    case FormaPagamentoCheck::Problem::None:
        return true;
    case FormaPagamentoCheck::Problem::EmptyFields:
        platform::tellError(u"Campos Vazios ou Nulos"_s, u"ERRO"_s);
        platform::tell(u"Somente Taxa não é obrigatório. Todos os outros campos são obrigatórios."_s, u"ATENÇÃO"_s, platform::MessageIcon::Information);
        return false;
    case FormaPagamentoCheck::Problem::InvalidNumber:
        platform::tellError(check.message, u"ERRO"_s);
        return false;
    }
    // Reached only by a value outside the cases above, which counts as a refusal.
    return false;
}

} // namespace registers
