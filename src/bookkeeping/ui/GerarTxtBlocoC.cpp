/*
 * Carries one export from the save dialog to the closing message. The two menu entries differ only
 * in direction and share run, which adds the session's database, the program folder and today's
 * date. GERAR_TXT_BLOCO_C then lets the writer hand over its lines one at a time and gathers them
 * in memory as encoded bytes. The chosen file is touched only after the last line, so a stop or an
 * exception midway leaves it as it was.
 */
#include "bookkeeping/ui/GerarTxtBlocoC.h"

#include "common/LookupRoutinesCompanies.h"
#include "common/Session.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/text/FileWriting.h"
#include "platform/text/Windows1252.h"
#include "platform/widgets/DialogService.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace bookkeeping {

namespace {

const QString kFailure = QStringLiteral("Não foi possível gravar o arquivo TXT BLOCO C.");

QString companyName(platform::Database& db, qint64 companyId)
{
    try {
        return common::RETORNA_NOME_EMPRESA(db, companyId);
    } catch (const platform::DatabaseError&) {
        return {}; // no live company row: the proposal simply has no name part
    }
}

QString run(EfdDirection direction, const QDate& start, const QDate& end, double companyId)
{
    common::Session& session = common::currentSession();
    // The id arrives as a double and the cast drops any fraction. The empty third option is the
    // observer, so a run from the menu has none.
    GERAR_TXT_BLOCO_C(session.database(), direction, start, end, static_cast<qint64>(companyId),
        {session.CAMINHO_APLICACAO, QDate::currentDate(), {}});
    return {};
}

} // namespace

void GERAR_TXT_BLOCO_C(platform::Database& db, EfdDirection direction, const QDate& start, const QDate& end, qint64 companyId,
    const EfdExportOptions& options)
{
    const QString proposal = QDir(options.programFolder).filePath(proposedEfdFileName(companyName(db, companyId), direction, options.today));
    // Creates the proposed folder with its parents before the dialog opens; it stays even when the
    // clerk cancels.
    QDir().mkpath(QFileInfo(proposal).absolutePath());

    platform::FileRequest request;
    request.title = QStringLiteral("SALVANDO ARQUIVO TXT BLOCO C");
    request.filter = QStringLiteral("Arquivos Textos (*.txt)|*.txt");
    request.fileName = proposal;
    const QString path = platform::dialogs().saveFile(request);
    if (path.isEmpty())
        return;

    QByteArray bytes;
    // Declared outside the try because its notice of left-out documents is read after the file is
    // on disk.
    EfdBlockCWriter writer(db, direction, {start, end, companyId});
    try {
        writer.write([&](const QString& line) {
            if (options.observer)
                options.observer(line);
            platform::appendWindows1252(bytes, line);
            bytes += "\r\n";
        });
    } catch (const EfdStop& stop) {
        // EfdStop derives from std::runtime_error, so its handler must stay ahead of the
        // std::exception one, or the stop would be told as a plain failure.
        platform::tell(stop.message(), QStringLiteral("Erro."), platform::MessageIcon::Critical);
        return;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(kFailure, error.userText());
        return;
    } catch (const std::exception& error) {
        platform::tellFailure(kFailure, QString::fromLocal8Bit(error.what()));
        return;
    }
    // An empty reason means the write succeeded.
    if (const QString reason = platform::writeFileAtomically(path, bytes); !reason.isEmpty()) {
        platform::tellFailure(kFailure, reason);
        return;
    }
    // The file is written without the documents it could not take, and the clerk learns
    // which and why before being told it was written, never only that it was.
    if (const QString notice = writer.leftOutNotice(); !notice.isEmpty())
        platform::tell(notice, QStringLiteral("ATENÇÃO."), platform::MessageIcon::Exclamation);
    platform::tell(QStringLiteral("TXT BLOCO C (C100) GERADO COM EXITO"), QString(), platform::MessageIcon::Exclamation);
}

QString GERAR_TXT_BLOCO_C_SAIDAS(const QDate& start, const QDate& end, double companyId)
{
    return run(EfdDirection::Exits, start, end, companyId);
}

QString GERAR_TXT_BLOCO_C_ENTRADAS(const QDate& start, const QDate& end, double companyId)
{
    return run(EfdDirection::Entries, start, end, companyId);
}

} // namespace bookkeeping
