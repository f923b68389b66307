/*
 * Describes the register of a bank's accounts to common::RegisterFrame. accountOptions names the
 * table, its key and owner columns, the controls and the messages, and goes to the base
 * constructor first. The constructor then adds the list columns and the edit controls, tying each
 * input to a column of BANCOS_CONTAS. The code here runs no query and keeps no state of its own;
 * its one override supplies the message for a missing bank.
 */
#include "finance/ui/BankAccountsFrame.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QCheckBox>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions accountOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"BANCOS_CONTAS"_s;
    o.keyColumn = u"ID_BANCO_CONTA"_s;
    // An account hangs from its bank through this column; BankAgreementsFrame uses the account's
    // key in the same role, one level further down.
    o.ownerColumn = u"ID_BANCO"_s;
    o.listName = u"lstv_CCorrente"_s;
    o.buttonBarName = u"frame_ControlesCCorrente"_s;
    o.editFrameName = u"Frame_CCorrente"_s;
    o.addButtonName = u"cmd_Add_CCorrente"_s;
    o.deleteButtonName = u"cmd_Excluir_CCorrente"_s;
    o.saveButtonName = u"cmd_Salvar_CCorrente"_s;
    o.backButtonName = u"cmd_Fechar_CCorrente"_s;
    o.deleteQuestion = u"Deseja realmente Excluir essa Conta?"_s;
    o.saveFailureText = u"A conta não foi salva."_s;
    o.emptyListClickMessage = u"Nada para selecionar."_s;
    o.clearBeforeLoad = true;
    o.editColumns = 4;
    return o;
}

} // namespace

BankAccountsFrame::BankAccountsFrame(QWidget* parent)
    : common::RegisterFrame(accountOptions(), parent)
{
    setObjectName(u"frame_CCorrente"_s);
    addListColumn(u"ID_Banco"_s, 0, u"ID_BANCO"_s);
    addListColumn(u"Agência"_s, 90, u"Agencia"_s);
    addListColumn(u"Dig"_s, 40, u"Agencia_Digito"_s);
    addListColumn(u"Conta Corrente"_s, 130, u"Conta"_s);
    addListColumn(u"Dig"_s, 40, u"Conta_Digito"_s);
    addListColumn(u"Apelido da CC"_s, 200, u"Apelido_Conta"_s);

    addTextBox(u"Agencia"_s, u"txt_Agencia"_s, u"Agencia"_s);
    addTextBox(u"Agencia_Digito"_s, u"txt_Agencia_Dig"_s, u"Dígito"_s);
    addTextBox(u"Conta"_s, u"txt_Numero_Conta"_s, u"Nº Conta Corrente"_s);
    addTextBox(u"Conta_Digito"_s, u"txt_Numero_Conta_Dig"_s, u"Dígito"_s);
    addTextBox(u"Apelido_Conta"_s, u"txt_Apelido_Conta"_s, u"Apelido da Conta Corrente"_s);
    auto* tipo = new platform::ComboBox;
    tipo->setObjectName(u"cbo_ContaTipo"_s);
    // Both entries carry the number 0, so only the text tells them apart; the field below
    // therefore has to work with the text, and rewording an entry changes the value it stands for.
    tipo->addItem(u"Corrente"_s, 0);
    tipo->addItem(u"Poupança"_s, 0);
    addEditControl(u"Tipo da Conta"_s, tipo);
    addField(common::comboTextField(u"ContaTipo"_s, tipo));
    addTextBox(u"ContaCodigoBeneficiario"_s, u"txt_ContaCodigoBeneficiario"_s, u"Código do Beneficiário"_s);
    addTextBox(u"ContaCodigoEmpresa"_s, u"txt_ContaCodigoEmpresa"_s, u"Código da Empresa (Bradesco)"_s);
    auto* validacao = new QCheckBox(u"Validação Ativa"_s);
    validacao->setObjectName(u"chk_ContaValidacaoAtiva"_s);
    // The check box carries its own caption, so the label is left empty.
    addEditControl({}, validacao);
    addField(common::checkField(u"ContaValidacaoAtiva"_s, validacao));
    auto* impressao = new QCheckBox(u"Impressão Atualizada"_s);
    impressao->setObjectName(u"chk_ContaImpressaoAtualizada"_s);
    addEditControl({}, impressao);
    addField(common::checkField(u"ContaImpressaoAtualizada"_s, impressao));
}

void BankAccountsFrame::ownerMissing()
{
    platform::tellError(u"Selecione um Banco para Adicionar a Conta."_s);
}

} // namespace finance
