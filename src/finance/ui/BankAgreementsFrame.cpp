/*
 * Describes the register of an account's billing agreements to common::RegisterFrame and handles
 * three API credentials apart from the ordinary fields. Plain inputs are tied to their columns by
 * field objects, while a credential is shown by showCredential and written by addColumns, which
 * encrypts it. The two share the unreadable flag in each Credential: it is raised when a stored
 * value can't be decrypted, and it makes an update leave that column out. validate has to pass
 * before addColumns runs, because addColumns itself reports no missing key.
 */
#include "finance/ui/BankAgreementsFrame.h"

#include "finance/CredentialCipher.h"

#include "common/NullableValues.h"
#include "common/Session.h"
#include "common/ui/LookupCombo.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/ListView.h"

#include <QCheckBox>
#include <QLineEdit>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

common::RegisterFrameOptions agreementOptions()
{
    common::RegisterFrameOptions o;
    o.table = u"BANCOS_CONTAS_CONVENIOS"_s;
    o.keyColumn = u"ID_BANCO_CONTA_CONVENIO"_s;
    // The owner is the account, not the bank, which is why addColumns has to find and write
    // ID_BANCO itself on an insert.
    o.ownerColumn = u"ID_BANCO_CONTA"_s;
    o.listName = u"LstV_Convenios"_s;
    o.buttonBarName = u"frame_ControlesConvenio"_s;
    o.editFrameName = u"Frame_Convenio"_s;
    o.addButtonName = u"cmd_Add_Convenio"_s;
    o.deleteButtonName = u"cmd_Excluir_Convenio"_s;
    o.saveButtonName = u"cmd_Salvar_Convenio"_s;
    o.backButtonName = u"cmd_Fechar_Convenio"_s;
    o.deleteQuestion = u"Deseja realmente Excluir esse Convênio?"_s;
    o.saveFailureText = u"O convênio não foi salvo."_s;
    o.emptyListClickMessage = u"Nada para selecionar."_s;
    // The credentials depend on clearing first: showCredential neither lowers the unreadable flag
    // on success nor empties the box on failure, so without it one agreement's state would carry
    // over to the next.
    o.clearBeforeLoad = true;
    o.editColumns = 4;
    return o;
}

// Empty when the configuration gives no usable key. No cipher is kept in the frame, so each caller
// asks for one and must handle its absence.
std::optional<CredentialCipher> configuredCipher()
{
    return CredentialCipher::fromConfiguration(common::currentSession().configuration().filePath);
}

// The entries carry the number 0 because the columns are tied to the text, such as "240" or "400".
// The combo has no parent yet; the caller must place it.
platform::ComboBox* choiceCombo(const QString& objectName, std::initializer_list<QString> entries)
{
    auto* combo = new platform::ComboBox;
    combo->setObjectName(objectName);
    for (const QString& entry : entries)
        combo->addItem(entry, 0);
    return combo;
}

QCheckBox* flagBox(const QString& objectName, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(objectName);
    return box;
}

} // namespace

BankAgreementsFrame::BankAgreementsFrame(QWidget* parent)
    : common::RegisterFrame(agreementOptions(), parent)
{
    setObjectName(u"frame_Convenios"_s);
    addListColumn(u"ID_BANCO_CONTA"_s, 0, u"ID_BANCO_CONTA"_s);
    addListColumn(u"ID_BANCO"_s, 0, u"ID_BANCO"_s);
    addListColumn(u"Número"_s, 120, u"ConvenioNumero"_s, Qt::AlignCenter);
    addListColumn(u"Descrição"_s, 220, u"ConvenioDescricao"_s, Qt::AlignCenter);
    addListColumn(u"Carteira"_s, 90, u"ConvenioCarteira"_s, Qt::AlignCenter);
    addListColumn(u"Espécie"_s, 90, u"ConvenioEspecie"_s, Qt::AlignCenter);

    addTextBox(u"ConvenioNumero"_s, u"txt_ConvenioNumero"_s, u"Número"_s);
    addTextBox(u"ConvenioDescricao"_s, u"txt_ConvenioDescricao"_s, u"Descrição"_s);
    addTextBox(u"ConvenioCarteira"_s, u"txt_ConvenioCarteira"_s, u"Carteira"_s);
    addTextBox(u"ConvenioEspecie"_s, u"txt_ConvenioEspecie"_s, u"Espécie"_s);
    auto* cnab = choiceCombo(u"cbo_ConvenioPadraoCNAB"_s, {u"240"_s, u"400"_s});
    addEditControl(u"Padrão CNAB"_s, cnab);
    addField(common::comboTextField(u"ConvenioPadraoCNAB"_s, cnab));
    auto* reiniciar = flagBox(u"chk_ConvenioReiniciarDiariamente"_s, u"Reiniciar Diariamente "_s);
    // Field order and screen order are separate: this box is tied to its column here but is placed
    // only by the loop at the end of the constructor.
    addField(common::checkField(u"ConvenioReiniciarDiariamente"_s, reiniciar));
    addTextBox(u"ConvenioNumeroRemessa"_s, u"txt_ConvenioNumeroRemessa"_s, u"Número Remessa"_s);
    auto* van = flagBox(u"chk_ConvenioUtilizaVan"_s, u"Utilizar Van"_s);
    addField(common::checkField(u"ConvenioUtilizaVan"_s, van));
    auto* densidade = choiceCombo(u"cbo_ConvenioDensidaDeRemessa"_s, {u"1600"_s, u"6250"_s});
    addField(common::comboTextField(u"ConvenioDensidaDeRemessa"_s, densidade));
    auto* instantaneo = flagBox(u"chk_ConvenioRegistroInstantaneo"_s, u"Transmissão Instantânea"_s);
    addField(common::checkField(u"ConvenioRegistroInstantaneo"_s, instantaneo));
    addCredential(m_credentials[0], u"ConvenioApiId"_s, u"txt_ConvenioAPI_ID"_s, u"API ID"_s);
    addCredential(m_credentials[1], u"ConvenioApiKey"_s, u"txt_ConvenioAPI_KEY"_s, u"API KEY"_s);
    addCredential(m_credentials[2], u"ConvenioApiSecret"_s, u"txt_ConvenioAPI_Secret"_s, u"API Secret"_s);
    addTextBox(u"ConvenioEstacao"_s, u"txt_ConvenioEstacao"_s, u"Estação"_s);
    addEditControl(u"Densida Remessa"_s, densidade);
    auto* nossoNumero = flagBox(u"chk_ConvenioNossoNumeroBanco"_s, u"Nosso Número Banco\t"_s);
    addField(common::checkField(u"ConvenioNossoNumeroBanco"_s, nossoNumero));
    for (QCheckBox* box : {nossoNumero, van, reiniciar, instantaneo})
        addEditControl({}, box);
}

// The lambdas keep a reference to the credential, so it must be an element of m_credentials, which
// lives as long as the frame; a local or a copy would leave them dangling.
void BankAgreementsFrame::addCredential(Credential& credential, const QString& column, const QString& objectName, const QString& label)
{
    credential.column = column;
    credential.caption = label;
    credential.box = new QLineEdit;
    credential.box->setObjectName(objectName);
    credential.box->setEchoMode(QLineEdit::Password);
    // The limit counts characters of the plain text; what is stored is the encrypted form.
    credential.box->setMaxLength(100);
    addEditControl(label, credential.box);
    // Written by addColumns, sealed; the field only shows and clears the box.
    addField({column, {}, [this, &credential](const QVariant& stored) { showCredential(credential, stored.toString()); },
              [&credential] {
                  // clear() does not emit textEdited, so the flag has to be lowered separately
                  // here.
                  credential.box->clear();
                  credential.unreadable = false;
              },
              {}, nullptr});
    // A text typed over an unreadable value replaces it.
    connect(credential.box, &QLineEdit::textEdited, this, [&credential] { credential.unreadable = false; });
}

// A stored value that is not sealed is shown as it stands, and the next save with its text in the
// box writes it back encrypted.
void BankAgreementsFrame::showCredential(Credential& credential, const QString& stored)
{
    // The key is read from the configuration only for a sealed value.
    std::optional<QString> plain;
    if (!CredentialCipher::isSealed(stored))
        plain = stored;
    else if (const std::optional<CredentialCipher> cipher = configuredCipher())
        plain = cipher->decrypt(stored);
    if (plain) {
        // setText does not emit textEdited, so loading a value is never taken for typing.
        credential.box->setText(*plain);
        return;
    }
    credential.unreadable = true;
    platform::tellError(u"A credencial \"%1\" não pôde ser lida com a chave configurada; ela será mantida como está."_s
                            .arg(credential.caption));
}

void BankAgreementsFrame::ownerMissing()
{
    platform::tellError(u"Selecione uma Conta para Adicionar o Convênio."_s);
}

bool BankAgreementsFrame::validate()
{
    // An agreement with three empty credential boxes needs no key and passes.
    const bool anyCredential = std::any_of(m_credentials.begin(), m_credentials.end(),
                                           [](const Credential& credential) { return !credential.box->text().isEmpty(); });
    if (anyCredential && !configuredCipher()) {
        platform::tellError(u"Chave das credenciais não configurada."_s);
        return false;
    }
    return true;
}

void BankAgreementsFrame::addColumns(platform::ColumnValues& values, bool inserting)
{
    const std::optional<CredentialCipher> cipher = configuredCipher();
    for (const Credential& credential : m_credentials) {
        // An empty box has two meanings. If the stored value was unreadable and nobody typed, an
        // update skips the column and the old value stays. Otherwise null is written, also when a
        // text was typed over an unreadable value and then erased, since typing lowers the flag.
        const QString text = credential.box->text();
        if (text.isEmpty() && credential.unreadable && !inserting)
            continue;
        values.emplace_back(credential.column, text.isEmpty() || !cipher ? common::textOrNull({}) : QVariant(cipher->encrypt(text)));
    }
    // The agreement's bank is its account's, whatever bank the window shows.
    if (inserting) {
        // Read from the account row through owner(); a null result becomes 0, so the column gets a
        // number on every insert.
        const QVariant bank = common::lookupDatabase().scalar(u"SELECT ID_BANCO FROM BANCOS_CONTAS WHERE ID_BANCO_CONTA = ?"_s, {owner()});
        values.emplace_back(u"ID_BANCO"_s, bank.isNull() ? QVariant(qint64(0)) : bank);
    }
}

} // namespace finance
