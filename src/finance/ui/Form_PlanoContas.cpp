/*
 * Sets up a generic register frame to edit the accounts in PLANO_DE_CONTAS and adds two decisions
 * of its own: whether an entry may be saved and how a deletion is asked. The options name the
 * table, its key and company columns and the widgets; the constructor adds the list columns and
 * text boxes, each named after a column. Both overrides query whether the account is in use, and
 * they treat a failed query differently: validate() refuses the save, while deleteQuestion() falls
 * back to the stronger warning.
 */
#include "finance/ui/Form_PlanoContas.h"

#include "common/LookupRoutinesFinance.h"
#include "common/Session.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"

#include <QLineEdit>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions planoContasOptions()
{
    common::RegisterFrameOptions options;
    options.table = u"PLANO_DE_CONTAS"_s;
    options.keyColumn = u"ID_PLANO_DE_CONTA"_s;
    options.companyColumn = u"ID_EMPRESA"_s;
    options.orderBy = u"Conta_Contabil"_s;
    options.listName = u"lstv_PlanodeContas"_s;
    options.editFrameName = u"Frame_CC"_s;
    options.addButtonName = u"cmd_AddUnidadeMedida"_s;
    options.deleteButtonName = u"cmd_exlcuir_end"_s;
    options.saveButtonName = u"cmd_SalvaCC"_s;
    options.backButtonName = u"cmd_fechar_registro"_s;
    options.deleteQuestionTitle = u"EXCLUINDO."_s;
    options.saveTooltip = u"SALVAR"_s;
    options.saveFailureText = u"A conta contábil não foi salva."_s;
    options.emptyListClickMessage = u"Nada para selecionar."_s;
    options.clearOnAdd = true;
    options.clearBeforeLoad = true;
    options.editColumns = 1;
    return options;
}

// %1 takes the action, "edição" or "exclusão". The text ends in a blank line so that a question
// can be appended to it directly.
const QString kEmUso = u"Conta Contábil em Uso. A %1 afetará os itens onde está conta está vinculada!\r\n\r\n"_s;

} // namespace

Form_PlanoContas::Form_PlanoContas(QWidget* parent)
    : common::RegisterFrame(planoContasOptions(), parent)
{
    setObjectName(u"Form_PlanoContas"_s);
    setWindowTitle(u"Plano de Contas para Integração com Contábil"_s);
    addListColumn(u"Conta Contabil"_s, 150, u"Conta_Contabil"_s, Qt::AlignLeft);
    addListColumn(u"Descrição"_s, 380, u"DESCRICAO"_s, Qt::AlignLeft);
    addListColumn(u"Conta Reduzida"_s, 120, u"CONTA_REDUZIDA"_s, Qt::AlignLeft);
    m_contaContabil = addTextBox(u"Conta_Contabil"_s, u"txt_ContaContabil"_s, u"Conta Contábil"_s);
    m_descricao = addTextBox(u"DESCRICAO"_s, u"txt_DescricaoConta"_s, u"Descrição"_s);
    m_contaReduzida = addTextBox(u"CONTA_REDUZIDA"_s, u"txt_Conta_Reduzida"_s, u"Conta Reduzida"_s);
}

bool Form_PlanoContas::inUse(qint64 key) const
{
    return common::VERIFICA_CONTA_CONTABIL_EM_USO(common::currentSession().database(), key);
}

bool Form_PlanoContas::validate()
{
    // Code and description are required; the short code is not checked here, so it may stay empty.
    if (m_contaContabil->text().isEmpty()) {
        platform::tellError(u"Campo Conta Contábil vazio. Adicione alguma conta para poder prosseguir."_s);
        return false;
    }
    if (m_descricao->text().isEmpty()) {
        platform::tellError(u"Campo Descrição vazio. Adicione uma descrição para poder prosseguir."_s);
        return false;
    }
    // Only an account that already has a key can be in use, so an entry being added skips the
    // query and the question.
    if (mode() != Mode::Editing)
        return true;
    try {
        if (!inUse(editedRowId()))
            return true;
    } catch (const platform::DatabaseError& error) {
        // Without an answer from the database the user could not be warned, so the save is
        // refused.
        showError(options().saveFailureText, error.userText());
        return false;
    }
    // An answer other than Yes makes this false and refuses the save.
    return platform::askYesNo(kEmUso.arg(u"edição"_s) + u"Deseja realmente Alterar essa Conta_Contábil?"_s, u"ALTERANDO."_s)
        == platform::DialogAnswer::Yes;
}

QString Form_PlanoContas::deleteQuestion(qint64 key) const
{
    const QString question = u"Deseja realmente Excluir essa Conta_Contábil?"_s;
    try {
        // Key 0 skips the query and gets the plain question.
        if (key != 0 && inUse(key))
            return kEmUso.arg(u"exclusão"_s) + question;
    } catch (const platform::DatabaseError&) {
        // Unknown use: the longer question is the careful one.
        return kEmUso.arg(u"exclusão"_s) + question;
    }
    return question;
}

} // namespace finance
