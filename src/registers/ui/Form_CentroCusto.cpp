/*
 * Sets up a register window for the table CCUSTO, whose list and edit box show a single text, the
 * description. The shared RegisterFrame does the work from the options, the list column and the
 * text box given here; this class adds only the check that validate() makes.
 */
#include "registers/ui/Form_CentroCusto.h"

#include "platform/widgets/DialogService.h"

#include <QLineEdit>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// A free function, because the base class needs the options before any member of the window
// exists.
common::RegisterFrameOptions centroCustoOptions()
{
    common::RegisterFrameOptions options;
    options.table = u"CCUSTO"_s;
    options.keyColumn = u"ID_CCusto"_s;
    options.orderBy = u"Descricao"_s;
    options.listName = u"lstv_CentroCusto"_s;
    options.editFrameName = u"Frame_CentrodeCusto"_s;
    options.editFrameCaption = u"Descrição do Centro de Custo"_s;
    options.addButtonName = u"cmd_AddCentroCusto"_s;
    options.deleteButtonName = u"cmd_fechar_excluir"_s;
    options.saveButtonName = u"cmd_SalvarCentrodeCusto"_s;
    options.backButtonName = u"cmd_fechar_registro"_s;
    options.saveTooltip = u"CONFIRMAR"_s;
    options.deleteQuestion = u"Deseja realmente Excluir esse Centro de Custo?"_s;
    // "ADICIONAR" keeps the boxes' text, so a loaded description can be added again.
    options.clearOnAdd = false;
    options.clearResetsCurrentRow = true;
    options.askDeleteWithoutRow = true;
    options.clearBeforeLoad = false;
    return options;
}

} // namespace

Form_CentroCusto::Form_CentroCusto(QWidget* parent)
    : common::RegisterFrame(centroCustoOptions(), parent)
{
    setObjectName(u"Form_CentroCusto"_s);
    setWindowTitle(u" Centro de Custo"_s);
    addListColumn(u"Centro de Custo"_s, 470, u"Descricao"_s);
    m_descricao = addTextBox(u"Descricao"_s, u"txt_DescriUnidadeMedida"_s, QString());
}

// Refuses an empty description and tells the user itself, so the caller needs only the false.
bool Form_CentroCusto::validate()
{
    if (!m_descricao->text().isEmpty())
        return true;
    platform::tellError(u"Preencha a Descrição"_s, u"ERRO"_s);
    return false;
}

} // namespace registers
