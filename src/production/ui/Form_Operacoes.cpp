#include "production/ui/Form_Operacoes.h"

#include "platform/widgets/DialogService.h"

#include <QLineEdit>

namespace production {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions operacoesOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"OPERACOES"_s;
    o.keyColumn = u"ID_OPERACOES"_s;
    o.orderBy = u"Operacao_Nome"_s;
    o.listName = u"lstv_Operacoes"_s;
    o.editFrameName = u"Frame_Operacoes"_s;
    o.addButtonName = u"cmd_Add_Operacoes"_s;
    o.deleteButtonName = u"cmd_EXCLUIR"_s;
    o.saveButtonName = u"cmd_Salvar"_s;
    o.backButtonName = u"cmd_fechar_registro"_s;
    o.deleteQuestion = u"Deseja realmente Excluir essa Operação?"_s;
    o.editColumns = 1;
    return o;
}

} // namespace

Form_Operacoes::Form_Operacoes(QWidget* parent)
    : common::RegisterFrame(operacoesOptions(), parent)
{
    setObjectName(u"Form_Operacoes"_s);
    setWindowTitle(u"Operações"_s);
    addListColumn(u"Descrição da Operação"_s, 420, u"Operacao_Nome"_s);
    // The name box has no caption of its own: it is labelled with what it holds.
    m_nome = addTextBox(u"Operacao_Nome"_s, u"txt_Operacoes"_s, u"Descrição da Operação"_s, 100);
}

bool Form_Operacoes::validate()
{
    // Blanks are a name: only an empty box is refused.
    if (!m_nome->text().isEmpty())
        return true;
    platform::tellError(u"Digite uma Operação"_s, u"ERRO"_s);
    return false;
}

void Form_Operacoes::prepareNew()
{
    m_nome->setFocus();
}

} // namespace production
