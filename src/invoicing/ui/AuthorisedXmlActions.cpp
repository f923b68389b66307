/*
 * Moves the authorised XML between files the user picks and the document stored with an invoice.
 * Import reads the file once and hands number, key and bytes to storeAuthorisedXml for the logged
 * company; export goes from the stored record to an atomic file write. A third action puts a key
 * into a text box. Database errors of import and export end here as a message and a false result.
 */
#include "invoicing/ui/AuthorisedXmlActions.h"

#include "common/AuditStamp.h"
#include "common/Session.h"
#include "invoicing/AuthorisedXml.h"
#include "nfe_text/AuthorisedXmlReaders.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/FileWriting.h"
#include "platform/widgets/DialogService.h"

#include <QLineEdit>

namespace invoicing {

using namespace Qt::StringLiterals;

bool cmd_Add_XML(platform::Database& db, qint64 invoice)
{
    const QString path = platform::dialogs().openFile({.title = u"BUSCANDO ARQUIVO XML"_s, .filter = u"Arquivos XML(.xml)|*.xml"_s});
    if (path.isEmpty()) {
        platform::tell(u"Arquivo XML não encontrado."_s, u"Arquivo XML."_s, platform::MessageIcon::Critical);
        return false;
    }
    return SALVANDO_DOCUMENTO_E_CHAVE_XML(db, invoice, path);
}

bool SALVANDO_DOCUMENTO_E_CHAVE_XML(platform::Database& db, qint64 invoice, const QString& path)
{
    // One read gives the number, the key and the bytes stored.
    const auto file = nfe_text::openAuthorisedXml(platform::dialogs(), path);
    if (!file)
        return false;
    if (file->content.chNFe.isEmpty()) {
        platform::tellError(u"O XML autorizado não traz a chave de acesso (chNFe). Nada foi gravado."_s);
        return false;
    }
    // Caught here because Qt does not support exceptions passing through its event loop, and these
    // calls start from button clicks. A refusal is no exception: it comes back as an outcome other
    // than Stored, with its own message.
    try {
        const XmlStoreResult result = storeAuthorisedXml(db, common::currentSession().login.ID_EMPRESA_LOGADA, invoice,
                                                         file->content.nNF, file->content.chNFe, file->bytes,
                                                         common::AuditStamp::fromSession());
        if (result.outcome != XmlStoreResult::Outcome::Stored) {
            platform::tellError(result.message);
            return false;
        }
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O XML não foi gravado na Nota Fiscal."_s, error.userText());
        return false;
    }
    return true;
}

bool BAIXANDO_XML(platform::Database& db, qint64 invoice)
{
    std::optional<XmlExport> file;
    try {
        // Read before the save dialog opens, since the record supplies the proposed file name.
        file = authorisedXmlExport(db, common::currentSession().login.ID_EMPRESA_LOGADA, invoice);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"O XML da Nota Fiscal não pôde ser lido."_s, error.userText());
        return false;
    }
    if (!file)
        return false;
    const QString path = platform::dialogs().saveFile({.filter = u"XML| *.xml"_s, .fileName = file->proposedName});
    if (path.isEmpty())
        return false;
    // The writer reports by text: empty means written, anything else is the reason shown to the
    // user.
    if (const QString problem = platform::writeFileAtomically(path, file->bytes); !problem.isEmpty()) {
        platform::tellFailure(u"O arquivo XML não foi gravado."_s, problem);
        return false;
    }
    return true;
}

void cmd_Caminho_XML_refNFe(QLineEdit* txt_BA02_refNFe)
{
    // Changes the box and stores nothing, hence the reminder, which appears whether or not a key
    // was found.
    txt_BA02_refNFe->setText(nfe_text::RETORNA_CHAVE_XML_AUTORIZADO(platform::dialogs(), QString()));
    platform::tell(u"Lembre-se de Salvar a Nota Fiscal ao Alterar/Adicionar informações"_s, u"Salve a Nota Fiscal"_s,
                   platform::MessageIcon::Information);
}

} // namespace invoicing
