#include "fiscal/ui/Form_NaturezaOperacao.h"

#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QLineEdit>

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions naturezaOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"NATUREZA_OPERACAO"_s;
    o.keyColumn = u"ID_NATUREZA"_s;
    o.orderBy = u"NATUREZA_OPERACAO"_s;
    o.listName = u"lstv_NaturezaOperacao"_s;
    o.buttonBarName = u"frame_Controles"_s;
    o.editFrameName = u"Frame_Nat_Operacao"_s;
    o.addButtonName = u"cmd_Add_Motivo_Refugo"_s;
    o.deleteButtonName = u"cmd_Excluir"_s;
    o.saveButtonName = u"cmd_Salvar"_s;
    o.backButtonName = u"cmd_fechar_registro"_s;
    o.clickLoadsRow = true;
    // "ADICIONAR" starts a new nature: a later "EXCLUIR" has no row until one is clicked.
    o.addResetsCurrentRow = true;
    o.clearBeforeLoad = true;
    return o;
}

} // namespace

Form_NaturezaOperacao::Form_NaturezaOperacao(QWidget* parent)
    : common::RegisterFrame(naturezaOptions(), parent)
{
    setObjectName(u"Form_NaturezaOperacao"_s);
    setWindowTitle(u"Naturezas de Operação"_s);
    addListColumn(u"Descrição da Natureza de Operação"_s, 320, u"NATUREZA_OPERACAO"_s);
    m_texto = addTextBox(u"NATUREZA_OPERACAO"_s, u"txt_NaturezaOperacao"_s, u"Descrição da Natureza de Operação"_s, kTextLength);
    m_texto->setMinimumWidth(m_texto->fontMetrics().averageCharWidth() * 50);
}

bool Form_NaturezaOperacao::validate()
{
    // Blanks are a text: only an empty box is refused, and the focus stays where it is.
    if (!m_texto->text().isEmpty())
        return true;
    platform::tellError(u"Adicione um Nome Válido para a Natureza da Operação"_s);
    return false;
}

void Form_NaturezaOperacao::prepareNew()
{
    m_texto->setFocus();
}

// Names the nature as the list shows it, so the user sees which one goes.
QString Form_NaturezaOperacao::deleteQuestion(qint64) const
{
    const int row = list()->currentRow();
    const QString texto = row >= 0 ? list()->listModel()->text(row, 1) : QString();
    return u"Natureza da Operação: "_s + texto + u"\r\n\r\nAtenção!! Deseja realmente Excluir essa Natureza da Operação ?"_s;
}

} // namespace fiscal
