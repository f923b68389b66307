// The header's choices: the customer the partner search picks with its addresses and payment
// terms, the combos whose click looks up the row they name, and the fiscal term added to the
// notes. Each keeps the row it chose in the window's variables, which the header's save reads.
#include "invoicing/ui/Form_FATURAMENTO.h"

#include "invoicing/InvoiceAddressTexts.h"
#include "invoicing/InvoiceCodeLists.h"
#include "invoicing/ui/InvoiceFormControls.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesPartners.h"
#include "common/Session.h"
#include "common/ui/LookupCombo.h"
#include "common/ui/LookupCombosPartners.h"
#include "platform/widgets/DialogService.h"

#include <QSignalBlocker>

namespace invoicing {

using namespace Qt::StringLiterals;

// Two signals drive each lookup combo: a click turns the text shown into a row id, and a change to
// empty text sets the id back to 0. Call it once, after the combos exist; a second call would
// connect every handler again, so one click would run its lookup twice.
void Form_FATURAMENTO::connectHeaderChoices()
{
    const auto onClick = [this](const QString& name, auto handler) { connect(combo(name), &platform::ComboBox::clicked, this, handler); };
    // An emptied choice forgets its row; a typed text that matches nothing keeps it.
    const auto onEmptied = [this](const QString& name, qint64* variable) {
        // The lambda holds a bare pointer to a member of the window. Passing this as the context
        // ends the connection with the window, so the pointer is not used after the member is
        // gone.
        connect(combo(name), &platform::ComboBox::changed, this, [variable](const QString& text) {
            if (text.isEmpty())
                *variable = 0;
        });
    };
    onEmptied(u"cbo_FormaPgto"_s, &ID_FORMA_PGTO_NF);
    onEmptied(u"cbo_Local_Entrega"_s, &ID_ENTIDADE_END);
    onEmptied(u"cbo_Local_Retirada"_s, &ID_ENTIDADE_END_RETIRADA);
    onEmptied(u"cbo_Transportadora"_s, &ID_TRANSPORTADORA);
    onEmptied(u"cbo_TermoFiscal"_s, &ID_TERMO_FISCAL_NF);
    // The id goes to 0 before the lookup, so a refused lookup leaves no choice instead of the
    // previous row under a new text. The other lookup clicks follow the same order.
    onClick(u"cbo_FormaPgto"_s, [this] {
        ID_FORMA_PGTO_NF = 0;
        guarded([this] {
            ID_FORMA_PGTO_NF = common::RETORNA_ID_FORMA_PGTO(common::lookupDatabase(), combo(u"cbo_FormaPgto"_s)->currentText());
        });
    });
    // Pickup addresses belong to the logged company, so its entity id narrows the lookup; the
    // delivery click uses the customer's id instead.
    onClick(u"cbo_Local_Retirada"_s, [this] {
        ID_ENTIDADE_END_RETIRADA = 0;
        guarded([this] {
            ID_ENTIDADE_END_RETIRADA = common::RETORNA_ID_ENDERECO_ENTIDADE(common::lookupDatabase(),
                combo(u"cbo_Local_Retirada"_s)->currentText(), common::currentSession().login.ID_ENTIDADE_EMPRESA_LOGADA);
        });
    });
    onClick(u"cbo_Transportadora"_s, [this] {
        ID_TRANSPORTADORA = 0;
        guarded([this] {
            ID_TRANSPORTADORA = common::RETORNA_ID_ENTIDADE(common::lookupDatabase(), combo(u"cbo_Transportadora"_s)->currentText(), common::kRazaoSocial);
        });
    });
    onClick(u"cbo_TermoFiscal"_s, [this] {
        ID_TERMO_FISCAL_NF = 0;
        guarded([this] {
            ID_TERMO_FISCAL_NF = common::RETORNA_ID_TERMO_FISCAL(common::lookupDatabase(), combo(u"cbo_TermoFiscal"_s)->currentText());
        });
    });
    // The marketplace is looked up by its kFantasia name, the carrier above by kRazaoSocial. After
    // a refusal the reminder is skipped, since guarded has already shown a message.
    onClick(u"cbo_MarketPlace"_s, [this] {
        ID_MARKETPLACE = 0;
        if (guarded([this] {
                ID_MARKETPLACE = common::RETORNA_ID_ENTIDADE(common::lookupDatabase(), combo(u"cbo_MarketPlace"_s)->currentText(), common::kFantasia);
            }))
            saveReminder();
    });
    onClick(u"cbo_Local_Entrega"_s, &Form_FATURAMENTO::cbo_Local_Entrega_Click);
    onClick(u"cbo_Meio_Pagamento"_s, &Form_FATURAMENTO::cbo_Meio_Pagamento_Click);
    onClick(u"cbo_Tipo_operacao"_s, &Form_FATURAMENTO::cbo_Tipo_operacao_Click);
}

// ID_CLIENTE is set first because every customer lookup below reads it.
void Form_FATURAMENTO::RECEBE_ID_BUSCA(qint64 idEntidade)
{
    ID_CLIENTE = idEntidade;
    guarded([this] {
        platform::Database& database = common::lookupDatabase();
        setControlText(control(u"txt_Entidade"_s), common::RETORNA_NOME_ENTIDADE(database, ID_CLIENTE, common::kRazaoSocial));
        fillAddresses(combo(u"cbo_Local_Entrega"_s), ID_CLIENTE);
        fillAddresses(combo(u"cbo_Local_Retirada"_s), common::currentSession().login.ID_ENTIDADE_EMPRESA_LOGADA);
        showAddress(CARREGA_DADOS_CLIENTE(database, ID_CLIENTE), kMainAddressMissing);
        setControlText(control(u"lbl_nome_fantasia"_s), u" / Fantasia : "_s + common::RETORNA_NOME_ENTIDADE(database, ID_CLIENTE, common::kFantasia));
        CLIENTE_CONTRIBUINTE_ICMS = common::RETORNA_CONTRIBUINTE_ICMS_ENTIDADE(database, ID_CLIENTE);
        // This comes last because it may show a message, by which time the customer's name,
        // addresses and tax flag are already filled in.
        CARREGA_DADOS_FORMA_PGTO(ID_CLIENTE);
    });
}

// The pick leaves the chosen places as they were: only the lists change.
void Form_FATURAMENTO::fillAddresses(platform::ComboBox* addresses, qint64 idEntidade)
{
    // Reloading the list or restoring the text could emit changed with an empty text, and the
    // handler from connectHeaderChoices would then zero the chosen address id. The blocker lasts
    // until the method returns, so it covers both steps.
    const QSignalBlocker blocker(addresses);
    const QString chosen = addresses->currentText();
    common::CARREGA_COMBO_ENDERECOS_ENTIDADE(*addresses, idEntidade);
    addresses->setEditText(chosen);
}

// Terms already on the invoice win over the customer's own: with ID_FORMA_PGTO_NF at 7, picking
// another customer keeps 7 and shows no message. Only at 0 are the customer's terms looked up.
void Form_FATURAMENTO::CARREGA_DADOS_FORMA_PGTO(qint64 idEntidade)
{
    if (ID_FORMA_PGTO_NF > 0)
        return;
    // The text is emptied before the id is assigned. In the opposite order, the handler for an
    // emptied choice could zero the id just found.
    setControlText(combo(u"cbo_FormaPgto"_s), QString());
    ID_FORMA_PGTO_NF = common::RETORNA_FORMA_PGTO_ENTIDADE(common::lookupDatabase(), idEntidade);
    if (ID_FORMA_PGTO_NF > 0)
        setControlText(combo(u"cbo_FormaPgto"_s), common::RETORNA_DESCRICAO_FORMA_PGTO(common::lookupDatabase(), ID_FORMA_PGTO_NF));
    platform::tell(
        u"Forma de Pagamento Alterada conforme Cadastro do Cliente."_s, u"Forma de Pagamento."_s, platform::MessageIcon::Exclamation);
}

// The address text is matched among the addresses of ID_CLIENTE, so the customer must be picked
// first. The id found then feeds the address display within the same guarded step.
void Form_FATURAMENTO::cbo_Local_Entrega_Click()
{
    ID_ENTIDADE_END = 0;
    guarded([this] {
        ID_ENTIDADE_END
            = common::RETORNA_ID_ENDERECO_ENTIDADE(common::lookupDatabase(), combo(u"cbo_Local_Entrega"_s)->currentText(), ID_CLIENTE);
        showAddress(CARREGA_DADOS_CLIENTE_ENDERECO(common::lookupDatabase(), ID_ENTIDADE_END), kDeliveryAddressMissing);
    });
}

// Each click replaces the description field with the text for the chosen means, including anything
// typed there before. For kOtherPaymentMeans the clerk is also asked to type a description.
void Form_FATURAMENTO::cbo_Meio_Pagamento_Click()
{
    const QString means = combo(u"cbo_Meio_Pagamento"_s)->currentText();
    setControlText(control(u"txt_YA02a_xPag_Meio_Pagamento_Descri"_s), paymentMeansDescription(means));
    if (means == kOtherPaymentMeans)
        platform::tell(u"Informe a Descrição do Meio de Pagamento."_s, u"Meio de Pagamento"_s, platform::MessageIcon::Exclamation);
}

// The exit operation fills three dependent combos with their usual values; any other text, an
// empty one included, empties them.
void Form_FATURAMENTO::cbo_Tipo_operacao_Click()
{
    const bool exit = combo(u"cbo_Tipo_operacao"_s)->currentText() == kExitOperation;
    const QStringList presets { u"1 - Operação interna"_s, u"1 - Emissão normal"_s, u"1 - NFe Normal"_s };
    const QStringList names { u"cbo_destino_operacao"_s, u"cbo_tipo_emissao"_s, u"cbo_finalidade_emissao"_s };
    // The two lists pair up by position, so they must keep the same order and length: at 1,
    // cbo_tipo_emissao gets "1 - Emissão normal".
    for (int at = 0; at < names.size(); ++at)
        setControlText(control(names[at]), exit ? presets[at] : QString());
}

// Works from the stored id, not from the combo's text, so a term must have been resolved
// beforehand. The description goes after the existing notes: "A" and a term "B" give "A / B", and
// a second click appends the term again.
void Form_FATURAMENTO::cmd_add_termo_fiscal_Click()
{
    if (ID_TERMO_FISCAL_NF == 0) {
        platform::tell(u"Selecione um termo fiscal"_s, u"ERRO"_s, platform::MessageIcon::Critical);
        return;
    }
    QString description;
    if (!guarded([&] { description = common::RETORNA_TERMO_FISCAL(common::lookupDatabase(), ID_TERMO_FISCAL_NF, common::kTermoFiscalDescricao); }))
        return;
    QWidget* notes = control(u"txt_ObservacoesNFe"_s);
    setControlText(notes, platform::shownText(notes) + u" / "_s + description);
    saveReminder();
}

// Stores nothing itself: the changed choice or note stays in the window until the clerk saves.
void Form_FATURAMENTO::saveReminder()
{
    platform::tell(u"Lembre-se de Salvar a Nota Fiscal ao Alterar/Adicionar informações"_s, u"Salve a Nota Fiscal"_s,
        platform::MessageIcon::Information);
    control(u"cmd_SalvarNF_2"_s)->setFocus();
}

} // namespace invoicing
