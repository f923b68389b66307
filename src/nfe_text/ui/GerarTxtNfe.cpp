/*
 * Generates an invoice's NF-e text file for the logged session, in the current or the previous
 * layout. Both entry points meet in generate, which pairs a questions object with a writer for
 * that single run and takes the options from the session. The reader of the referenced key sits in
 * one slot shared by the whole process, and each run takes it from there as it starts.
 */
#include "nfe_text/ui/GerarTxtNfe.h"

#include "common/Session.h"
#include "nfe_text/AuthorisedXmlReaders.h"
#include "nfe_text/ui/DialogNfeTxtQuestions.h"
#include "platform/widgets/DialogService.h"

#include <QStandardPaths>

#include <utility>

using namespace Qt::StringLiterals;

namespace nfe_text {

namespace {

// The referenced invoice's key comes from its authorised XML, which the user picks.
std::function<QString()>& keyReader()
{
    // Built on first use and returned by reference, so the setter replaces this very object and
    // later runs pick up the replacement.
    static std::function<QString()> reader = [] { return RETORNA_CHAVE_XML_AUTORIZADO(platform::dialogs(), QString()); };
    return reader;
}

NfeTxtResult generate(platform::Database& db, NfeLayout layout, qint64 idNotaFiscalSaida, const QString& outputFolder)
{
    // Declared before the writer, so it is destroyed after it.
    DialogNfeTxtQuestions questions(keyReader());
    NfeTxtWriter writer(db, questions, sessionRunOptions(layout, outputFolder));
    return writer.run(idNotaFiscalSaida);
}

} // namespace

void setReferencedKeyReader(std::function<QString()> reader)
{
    keyReader() = std::move(reader);
}

NfeRunOptions sessionRunOptions(NfeLayout layout, const QString& outputFolder)
{
    const common::Session& session = common::currentSession();
    NfeRunOptions options;
    options.layout = layout;
    options.companyId = session.login.ID_EMPRESA_LOGADA;
    options.emitterEntityId = session.login.ID_ENTIDADE_EMPRESA_LOGADA;
    // With CAMINHO_APLICACAO "C:/App" and no folder given, the proposal is "C:/App/TXT".
    options.proposedFolder = outputFolder.isEmpty() ? session.CAMINHO_APLICACAO + u"/TXT"_s : outputFolder;
    options.desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    options.today = QDate::currentDate();
    options.zone = QTimeZone::systemTimeZone();
    options.settings = NfeTxtSettings::read(session.configuration().filePath);
    return options;
}

NfeTxtResult GERAR_TXT_NFE(platform::Database& db, qint64 idNotaFiscalSaida, const QString& outputFolder)
{
    return generate(db, NfeLayout::Current, idNotaFiscalSaida, outputFolder);
}

NfeTxtResult GERAR_TXT_NFE_ANTERIOR(platform::Database& db, qint64 idNotaFiscalSaida, const QString& outputFolder)
{
    return generate(db, NfeLayout::Previous, idNotaFiscalSaida, outputFolder);
}

} // namespace nfe_text
