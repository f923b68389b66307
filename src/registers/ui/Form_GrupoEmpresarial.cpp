/*
 * Builds the business group register on common::RegisterFrame, with the description as its single
 * editable field. Deletion removes the row itself, so the database can refuse it while companies
 * still refer to the group. explainFailedDelete() then counts those companies to decide whether
 * the refusal gets a message of its own. Starting a new group and loading an existing one both put
 * the cursor in the description box.
 */
#include "registers/ui/Form_GrupoEmpresarial.h"

#include "registers/GrupoEmpresarialRegister.h"

#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "common/Session.h"

#include <QLineEdit>

namespace registers {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions grupoOptions()
{
    common::RegisterFrameOptions options;
    options.table = u"GRUPOS_EMPRESAS"_s;
    options.keyColumn = u"ID_GRUPO"_s;
    options.orderBy = u"Descricao_Grupo"_s;
    options.listName = u"lstv_GrupoEmpesarial"_s;
    options.editFrameName = u"Frame_Grupo"_s;
    options.addButtonName = u"cmd_AddGrupo"_s;
    options.deleteButtonName = u"cmd_exlcuir_Grupo"_s;
    options.saveButtonName = u"cmd_SalvarGrupo"_s;
    options.backButtonName = u"cmd_fechar_registro"_s;
    options.saveTooltip = u"SALVAR"_s;
    options.deleteQuestion = u"Deseja realmente Excluir esse Grupo?"_s;
    options.emptyListClickMessage = u"Nada para selecionar."_s;
    options.clearOnAdd = true;
    options.addResetsCurrentRow = true;
    options.clearBeforeLoad = true;
    options.lockListWhileAdding = true;
    options.auditColumns = common::AuditColumns::CreationOnly;
    // explainFailedDelete() depends on this: a row that was merely marked as deleted would not
    // trip the companies' foreign key.
    options.hardDelete = true;
    return options;
}

} // namespace

Form_GrupoEmpresarial::Form_GrupoEmpresarial(QWidget* parent)
    : common::RegisterFrame(grupoOptions(), parent)
{
    setObjectName(u"Form_GrupoEmpresarial"_s);
    setWindowTitle(u"Criação de Grupo Empresarial"_s);
    addListColumn(u"Descrição Grupo"_s, 300, u"Descricao_Grupo"_s);
    m_descricao = addTextBox(u"Descricao_Grupo"_s, u"txt_DescrGrupo"_s, u"Descrição"_s);
}

bool Form_GrupoEmpresarial::validate()
{
    if (!m_descricao->text().isEmpty())
        return true;
    platform::tellError(u"Adicione uma Descrição válida."_s);
    return false;
}

void Form_GrupoEmpresarial::prepareNew()
{
    m_descricao->setFocus();
}

void Form_GrupoEmpresarial::afterLoad(const platform::RowReader&)
{
    m_descricao->setFocus();
}

// The member companies' foreign key refuses the delete. Any other failure keeps the
// database's own words, so the user is not sent to delete companies that are not there.
bool Form_GrupoEmpresarial::explainFailedDelete(qint64 key, const platform::DatabaseError&)
{
    try {
        // The count is taken after the delete has failed. Zero companies means the cause lies
        // elsewhere, so false leaves the original error to the caller.
        if (GrupoEmpresarialRegister(common::currentSession().database()).companyCount(key) == 0)
            return false;
    } catch (const platform::DatabaseError&) {
        // A failing count proves nothing about the companies, so this second error is dropped in
        // favour of the first one.
        return false;
    }
    platform::tellError(u"Já existe pelo menos uma empresa cadastrada nesse Grupo. Apague todas "
                                          u"as empresas cadastradas e tente novamente."_s);
    // True tells the caller that the user has already been given the reason.
    return true;
}

} // namespace registers
