/*
 * Describes the edit window of the UNIDADES table to the common register frame: its options, list
 * columns and text boxes, with one check of its own before saving.
 */
#include "registers/ui/Form_UnidadeMedida.h"

#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QLineEdit>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions unidadeOptions()
{
    common::RegisterFrameOptions options;
    options.table = u"UNIDADES"_s;
    options.keyColumn = u"ID_Unidade"_s;
    options.listName = u"lstv_UnidadeMedida"_s;
    options.editFrameName = u"Frame_Unidade"_s;
    options.addButtonName = u"cmd_AddUnidadeMedida"_s;
    options.deleteButtonName = u"cmd_exlcuir_end"_s;
    options.saveButtonName = u"cmd_SalvarUnidadeMedida"_s;
    options.backButtonName = u"cmd_fechar_registro"_s;
    options.saveTooltip = u"SALVAR"_s;
    options.deleteQuestion = u"Deseja realmente Excluir essa Unidade?"_s;
    options.clearOnAdd = true;
    // Boxes are emptied before a row fills them and, by the option above, when a new unit is
    // begun, so values of the unit shown before do not linger.
    options.clearBeforeLoad = true;
    return options;
}

} // namespace

Form_UnidadeMedida::Form_UnidadeMedida(QWidget* parent)
    : common::RegisterFrame(unidadeOptions(), parent)
{
    setObjectName(u"Form_UnidadeMedida"_s);
    setWindowTitle(u"  Unidade de Medida"_s);
    addListColumn(u"Descrição"_s, 259, u"Descricao"_s);
    addListColumn(u"Sigla "_s, 106, u"Unidade"_s);
    addListColumn(u"Fator"_s, 106, u"Fator"_s);
    addTextBox(u"Descricao"_s, u"txt_DescriUnidadeMedida"_s, u"Descrição"_s, kDescricaoLength);
    // Kept as a member because validate() reads this box; the other two are reached through the
    // frame by their column names.
    m_sigla = addTextBox(u"Unidade"_s, u"txt_SiglaUnidadeMedida"_s, u"Sigla"_s);
    m_sigla->setAlignment(Qt::AlignCenter);
    addTextBox(u"Fator"_s, u"txt_FatorUndiadeMedida"_s, u"Fator"_s)->setAlignment(Qt::AlignCenter);
}

bool Form_UnidadeMedida::validate()
{
    // The abbreviation is the one entry demanded here; description and factor pass unchecked.
    if (!m_sigla->text().isEmpty())
        return true;
    platform::tellError(u"Unidade sem Sigla"_s, u"ERRO"_s);
    return false;
}

} // namespace registers
