/*
 * Builds the window that edits the fiscal terms, each a name with a long text, on top of the
 * shared register frame. The constructor binds the list columns and the two edit controls to NOME
 * and DESCRICAO, and the frame calls validate and prepareNew during its own cycle. The list shows
 * the long text flattened to one line, while the editor keeps its line breaks.
 */
#include "fiscal/ui/Form_TermoFiscal.h"

#include "platform/data/RowReader.h"
#include "platform/widgets/DialogService.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions termoOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"TERMOS_FISCAIS"_s;
    o.keyColumn = u"ID_TERMO_FISCAL"_s;
    o.orderBy = u"NOME"_s;
    o.listName = u"lstv_TermoFiscal"_s;
    o.buttonBarName = u"frame_Controles"_s;
    o.editFrameName = u"Frame_TermoFiscal"_s;
    o.addButtonName = u"cmd_AddTermoFiscal"_s;
    o.deleteButtonName = u"cmd_ExcluirTermoFiscal"_s;
    o.saveButtonName = u"cmd_SalvarTermoFiscal"_s;
    o.backButtonName = u"cmd_fechar_registro"_s;
    o.deleteQuestion = u"Deseja realmente Excluir essa Termo Fiscal?"_s;
    o.clearBeforeLoad = true;
    o.editColumns = 1;
    return o;
}

// A long text on one list line: its line breaks read as spaces.
QString oneLine(const QVariant& value)
{
    QString text = value.toString();
    // The pair goes first, so a Windows line break becomes one space: "A\r\nB" reads "A B".
    // Replacing the single characters first would leave two spaces.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

Form_TermoFiscal::Form_TermoFiscal(QWidget* parent)
    : common::RegisterFrame(termoOptions(), parent)
{
    setObjectName(u"Form_TermoFiscal"_s);
    setWindowTitle(u"  Termos e Observações de Orçamentos e Nota Fiscal"_s);

    addListColumn(u"Nome "_s, 200, u"NOME"_s);
    // Only the displayed copy is flattened; the row's own value is untouched.
    addListColumn(u"Termo Fiscal"_s, 2000, [](const platform::RowReader& row) { return oneLine(row.value(u"DESCRICAO"_s)); });

    m_nome = addTextBox(u"NOME"_s, u"txt_nome_termofiscal"_s, u"Nome do Termo"_s);
    auto* descricao = new QPlainTextEdit;
    descricao->setObjectName(u"txt_DescricaoTermoFiscal"_s);
    descricao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    descricao->setMinimumHeight(120);
    addEditControl(u"Descrição"_s, descricao);
    // Adding the control only places it in the frame. This call ties it to DESCRICAO, so that the
    // text takes part in loading and saving.
    addField(common::plainTextField(u"DESCRICAO"_s, descricao));
}

bool Form_TermoFiscal::validate()
{
    // Blanks are a name: only an empty box is refused.
    if (!m_nome->text().isEmpty())
        return true;
    platform::tellError(u"Adicione um nome para o Termo Fiscal."_s);
    // The focus moves once the message has been given, so the user can type the missing name at
    // once. The description is not checked here and may be empty.
    m_nome->setFocus();
    return false;
}

void Form_TermoFiscal::prepareNew()
{
    m_nome->setFocus();
}

} // namespace fiscal
