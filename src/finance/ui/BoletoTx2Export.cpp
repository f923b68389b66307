/*
 * Asks where to save a slip's TX2 text, builds it from the database for the logged company and
 * writes it to the chosen path. The path comes first, so a cancel ends the run before the database
 * is read. Messages from the build do not end the run by themselves; its stopped flag does.
 */
#include "finance/ui/BoletoTx2Export.h"

#include "finance/BoletoTx2.h"

#include "common/Session.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/FileWriting.h"
#include "platform/widgets/DialogService.h"

#include <QDir>
#include <QFileInfo>

namespace finance {

using namespace Qt::StringLiterals;

namespace {

const QString kErrorTitle = u"Erro. "_s;

void tellRunError(const QString& text)
{
    platform::tell(text, kErrorTitle, platform::MessageIcon::Critical);
}

} // namespace

bool GERAR_ARQUIVO_TX2_BOLETO(QWidget* parent, qint64 idBoleto)
{
    Q_UNUSED(parent);
    common::Session& session = common::currentSession();
    const QString folder = QDir(session.CAMINHO_APLICACAO).filePath(u"BOLETOS/INCLUSAO"_s);
    QDir().mkpath(folder);
    // Slip 57 on a server date of 4 March 2024 gives Boleto_2024_03_04_NumBoleto_57_.txt.
    const QString proposed = u"Boleto_%1_NumBoleto_%2_.txt"_s.arg(session.DATA_SERVIDOR.toString(u"yyyy_MM_dd"_s)).arg(idBoleto);
    const QString path = platform::dialogs().saveFile(
        {u"SALVANDO ARQUIVO TX2 BOLETO"_s, u"Arquivos Textos (*.txt)|*.txt"_s, folder, proposed});
    if (path.isEmpty())
        return false;

    BoletoTx2 tx2;
    try {
        tx2 = BoletoTx2::build(session.database(), session.login.ID_EMPRESA_LOGADA, idBoleto);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível ler o boleto."_s, error.userText(), kErrorTitle);
        return false;
    }
    // Shown before the stopped check, so the user learns the reason also when no file follows.
    for (const QString& message : tx2.messages)
        tellRunError(message);
    if (tx2.stopped)
        return false;

    // An empty result means the file was written; other text is the reason it was not.
    if (const QString why = platform::writeFileAtomically(path, tx2.bytes()); !why.isEmpty()) {
        platform::tellFailure(u"Não foi possível gravar o arquivo %1."_s.arg(QDir::toNativeSeparators(path)), why, kErrorTitle);
        return false;
    }
    platform::tell(u"BOLETO GERADO COM EXITO!"_s, QString(), platform::MessageIcon::Exclamation);
    return true;
}

} // namespace finance
