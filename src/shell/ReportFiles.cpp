/*
 * Supplies the reports folder from the update servers, either one missing file at a time or as a
 * whole set. Both routes read the UpdateSources that the constructor stores, and each step that
 * fails returns at once with the text for the user. The whole refresh downloads the archive into a
 * temporary folder, compares its digest, unpacks it and only then touches the reports folder. The
 * swap goes through moveAside, which the two routines that merely rename the folder also use.
 */
#include "shell/ReportFiles.h"

#include "platform/net/FileTransfer.h"
#include "platform/net/ZipArchive.h"
#include "platform/text/DateText.h"
#include "shell/PublishedChecksum.h"
#include "common/Configuration.h"
#include "common/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

namespace shell {

using common::Session;
using common::LER_INI;

namespace {

// The user messages below spell out this section name themselves, so a change here has to be made
// there too.
const QString updateSection = QStringLiteral("Atualizacao");
// 16 shifted left by 20 bits is 16,777,216 bytes, the limit VERIFICIAR_RELATORIO_PASTA sets for
// one downloaded report file.
constexpr qint64 maxReportFileBytes = qint64(16) << 20;

// For message texts; the paths handed to QDir and QFileInfo keep Qt's forward slashes.
QString nativeReportPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// QFileInfo::exists() follows a link and is false when its target is gone, yet the link still
// occupies the name. The second test makes such a link count as present.
bool existsOrLinks(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QString notRefreshed(const QString& reason)
{
    return QStringLiteral("Não foi possivel Atualizar Relatórios.\n%1").arg(reason);
}

// A sentence fragment without capital or full stop, because both messages that use it insert it
// before their own final stop.
const QString noUpdateAddress
    = QStringLiteral("o endereço de atualização não está configurado (chave URL da seção Atualizacao do arquivo de configuração)");

// URL_ATUALIZACAO + relative, the base ending with "/".
QUrl below(QString base, const QString& relative)
{
    // Without the slash, a base ending in "app" would give "appRELATORIOS/..." instead of
    // "app/RELATORIOS/...".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // Strict mode yields an invalid QUrl for a malformed address instead of quietly correcting it.
    return QUrl(base + relative, QUrl::StrictMode);
}

} // namespace

UpdateSources UpdateSources::fromSession(const Session& session)
{
    // The FTP account and the certificate file are read from this configuration file, the folders,
    // address and date from the session. The progress callback stays empty until a caller sets it.
    const QString file = session.configuration().filePath;
    UpdateSources sources;
    sources.CAMINHO_APLICACAO = session.CAMINHO_APLICACAO;
    sources.CAMINHO_RELATORIOS = session.CAMINHO_RELATORIOS;
    sources.URL_ATUALIZACAO = session.URL_ATUALIZACAO;
    sources.DATA_SERVIDOR = session.DATA_SERVIDOR;
    // Trimming makes a setting of blanks alone count as empty, which is what ATUALIZACAO_COMPLETA
    // tests for the server.
    sources.ftpServer = LER_INI(updateSection, QStringLiteral("FTP_Servidor"), file).trimmed();
    sources.ftpUser = LER_INI(updateSection, QStringLiteral("FTP_Usuario"), file).trimmed();
    sources.ftpPassword = LER_INI(updateSection, QStringLiteral("FTP_Senha"), file).trimmed();
    sources.certificateAuthorities = LER_INI(updateSection, QStringLiteral("Certificados_CA"), file).trimmed();
    return sources;
}

ReportFiles::ReportFiles(UpdateSources sources)
    : m_sources(std::move(sources))
    , m_clock([] { return QTime::currentTime(); })
{
    // cleanPath drops a trailing slash. With it left on, appending "_OLD_" would name a folder
    // inside the reports folder instead of one beside it.
    m_sources.CAMINHO_RELATORIOS = QDir::cleanPath(m_sources.CAMINHO_RELATORIOS);
}

void ReportFiles::setClock(std::function<QTime()> clock)
{
    // The function must not be empty: movedAsideName(true) calls it without a test.
    m_clock = std::move(clock);
}

QString ReportFiles::movedAsideName(bool withTime) const
{
    // The server's date is preferred, and the workstation's stands in when the session gave none.
    // The time comes from m_clock in either case.
    const QDate date = m_sources.DATA_SERVIDOR.isValid() ? m_sources.DATA_SERVIDOR : QDate::currentDate();
    // Slashes would split the name into subfolders and Windows forbids colons in names, so both
    // become hyphens: 14:07:09 ends up as 14-07-09.
    QString name
        = m_sources.CAMINHO_RELATORIOS + QStringLiteral("_OLD_") + platform::formatDate(date).replace(QLatin1Char('/'), QLatin1Char('-'));
    if (withTime)
        name += QLatin1Char('_') + platform::formatTime(m_clock()).replace(QLatin1Char(':'), QLatin1Char('-'));
    return name;
}

UpdateOutcome ReportFiles::moveAside(const QString& target) const
{
    // A missing or unset folder counts as success because there is nothing to move, so callers
    // that need to know whether something was moved must test beforehand.
    const QString folder = m_sources.CAMINHO_RELATORIOS;
    if (folder.isEmpty() || !existsOrLinks(folder))
        return UpdateOutcome::success();
    // Refuses rather than merging with or replacing a folder kept from an earlier move.
    if (existsOrLinks(target))
        return UpdateOutcome::failure(QStringLiteral("A pasta %1 já existe.").arg(nativeReportPath(target)));
    if (!QDir().rename(folder, target))
        return UpdateOutcome::failure(QStringLiteral("Não foi possível mover a pasta %1 para %2.").arg(nativeReportPath(folder), nativeReportPath(target)));
    return UpdateOutcome::success();
}

UpdateOutcome ReportFiles::ATULIZAR_PASTA_RELATORIO() const
{
    return moveAside(movedAsideName(true));
}

UpdateOutcome ReportFiles::RENOMEAR_PASTA_RELATORIOS() const
{
    // With the date alone the name repeats within a day, so a second move on the same day fails if
    // the first one's folder is still there.
    return moveAside(movedAsideName(false));
}

UpdateOutcome ReportFiles::VERIFICIAR_RELATORIO_PASTA(const QString& path) const
{
    const QString folder = m_sources.CAMINHO_RELATORIOS;
    // Cleaning first resolves ".." parts, so "RELATORIOS/../a.rpt" is judged as a file beside the
    // folder and refused. Both folders are then compared as absolute paths.
    const QFileInfo file(QDir::cleanPath(path));
    const QString name = file.fileName();
    // The name goes into the download address and the file stays in the reports folder itself.
    if (folder.isEmpty() || name.isEmpty() || name == QLatin1String("..")
        || QDir::cleanPath(file.absolutePath()) != QFileInfo(folder).absoluteFilePath())
        return UpdateOutcome::failure(
            QStringLiteral("O arquivo de relatório %1 não está na pasta de relatórios %2.").arg(nativeReportPath(path), nativeReportPath(folder)));

    // Has to come before the download, which writes straight into this folder.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        return UpdateOutcome::failure(QStringLiteral("Não foi possível criar a pasta de relatórios %1.").arg(nativeReportPath(folder)));
    if (file.exists())
        return UpdateOutcome::success();

    // Tested only now, so a report that is already on disk opens without any update address.
    if (m_sources.URL_ATUALIZACAO.isEmpty())
        return UpdateOutcome::failure(
            QStringLiteral("O arquivo de relatório %1 não existe e %2.").arg(nativeReportPath(file.filePath()), noUpdateAddress));
    // The name is encoded because a "#" or "?" in it would end the path: "Vendas #1.rpt" is
    // requested as "Vendas%20%231.rpt".
    const QUrl url = below(m_sources.URL_ATUALIZACAO, QStringLiteral("RELATORIOS/") + QString::fromLatin1(QUrl::toPercentEncoding(name)));

    platform::TransferOptions options;
    options.httpsOnly = true;
    options.maxBytes = maxReportFileBytes;
    options.certificateAuthorities = m_sources.certificateAuthorities;
    options.progress = m_sources.progress;
    const platform::TransferResult result = platform::FileTransfer::download(url, file.filePath(), options);
    // The flag lets a caller tell an unreachable server from a download that failed for another
    // reason.
    if (!result.ok())
        return UpdateOutcome::failure(
            QStringLiteral("Não foi possível baixar o arquivo de relatório %1.\n%2").arg(name, result.description),
            result.error == platform::TransferError::NoConnection);
    return UpdateOutcome::success();
}

UpdateOutcome ReportFiles::ATUALIZACAO_COMPLETA() const
{
    // A bare host name without a scheme parses as a path and leaves host() empty, so it is refused
    // here as not configured.
    QUrl server(m_sources.ftpServer, QUrl::StrictMode);
    if (m_sources.ftpServer.isEmpty() || !server.isValid() || server.host().isEmpty())
        return UpdateOutcome::failure(notRefreshed(QStringLiteral(
            "O servidor de relatórios não está configurado (chave FTP_Servidor da seção Atualizacao do arquivo de configuração).")));
    // The account's password goes with the request: only over TLS (ftp:// turns to it before login).
    const QString scheme = server.scheme().toLower();
    if (scheme != QLatin1String("ftps") && scheme != QLatin1String("ftp") && scheme != QLatin1String("https"))
        return UpdateOutcome::failure(notRefreshed(QStringLiteral(
            "O endereço do servidor de relatórios (chave FTP_Servidor da seção Atualizacao do arquivo de configuração) deve começar "
            "com ftps://, ftp:// (com TLS) ou https://; nada foi enviado.")));
    // Replaces whatever path the setting carries; only its scheme, host and port decide where the
    // archive comes from.
    server.setPath(QLatin1Char('/') + QLatin1String(archivePath));

    // mkpath also succeeds when the folder is already there, so this stops only for an unset path
    // or one that cannot be created.
    const QString program = m_sources.CAMINHO_APLICACAO;
    if (program.isEmpty() || !QDir().mkpath(program))
        return UpdateOutcome::failure(notRefreshed(QStringLiteral("Não foi possível criar a pasta %1.").arg(nativeReportPath(program))));
    // Everything is fetched and unpacked beside the reports folder first, on the same disk, so
    // that the folder is swapped with two renames and a failure leaves it as it was.
    QTemporaryDir work(QDir(program).filePath(QStringLiteral("RELATORIOS.atualizando-XXXXXX")));
    // The temporary folder deletes itself with its contents on each return below. A successful run
    // has renamed the unpacked reports out of it by then.
    if (!work.isValid())
        return UpdateOutcome::failure(
            notRefreshed(QStringLiteral("Não foi possível criar uma pasta temporária em %1.").arg(nativeReportPath(program))));

    // The archive holds the SQL the reports run: it is unpacked only when it matches the digest
    // published over HTTPS.
    if (m_sources.URL_ATUALIZACAO.isEmpty())
        return UpdateOutcome::failure(
            notRefreshed(QStringLiteral("Sem a soma de verificação do arquivo %1: %2.").arg(QLatin1String(archiveName), noUpdateAddress)));
    const QString name = QLatin1String(archiveName);
    platform::TransferOptions options;
    options.user = m_sources.ftpUser;
    options.password = m_sources.ftpPassword;
    options.certificateAuthorities = m_sources.certificateAuthorities;
    options.progress = m_sources.progress;
    const QString archive = work.filePath(name);
    const platform::TransferResult fetched = platform::FileTransfer::download(server, archive, options);
    // Tested ahead of the general failure so that a missing connection gets its own text and sets
    // the flag.
    if (fetched.error == platform::TransferError::NoConnection)
        return UpdateOutcome::failure(
            QStringLiteral("Sem conexão com o Servidor de Atualização.\nNão foi possivel Atualizar Relatórios."), true);
    if (!fetched.ok())
        return UpdateOutcome::failure(notRefreshed(fetched.description));
    // Filled by fetch and compared only once published.ok has been confirmed.
    QString expected;
    if (const UpdateOutcome published = PublishedChecksum::fetch(
            below(m_sources.URL_ATUALIZACAO, name + QLatin1String(PublishedChecksum::suffix)), work.path(), name, m_sources, expected);
        !published.ok)
        return UpdateOutcome::failure(notRefreshed(published.description), published.noConnection);
    if (PublishedChecksum::sha256OfFile(archive) != expected)
        return UpdateOutcome::failure(
            notRefreshed(QStringLiteral("O arquivo %1 baixado não confere com a soma de verificação publicada (SHA-256).").arg(name)));

    // A subfolder of its own keeps the archive out of what later becomes the reports folder.
    const QString staging = work.filePath(QStringLiteral("RELATORIOS"));
    if (!QDir().mkdir(staging))
        return UpdateOutcome::failure(notRefreshed(QStringLiteral("Não foi possível criar a pasta %1.").arg(nativeReportPath(staging))));
    const platform::ZipResult unpacked = platform::ZipArchive::extractAll(archive, staging);
    if (!unpacked.ok)
        return UpdateOutcome::failure(notRefreshed(unpacked.description));
    // An archive without files would otherwise replace the reports with an empty folder.
    if (unpacked.files.isEmpty())
        return UpdateOutcome::failure(notRefreshed(QStringLiteral("O arquivo RELATORIOS.zip não contém relatórios.")));

    const QString folder = m_sources.CAMINHO_RELATORIOS;
    // Must be read before moveAside, which also reports success when there was no folder. Only a
    // folder that really was moved can be brought back below.
    const bool hadFolder = existsOrLinks(folder);
    // Computed once and kept: a second call could read a later second, and the rename back would
    // look for a name that does not exist.
    const QString old = movedAsideName(true);
    if (const UpdateOutcome moved = moveAside(old); !moved.ok)
        return UpdateOutcome::failure(notRefreshed(moved.description));
    if (!QDir().rename(staging, folder)) {
        if (hadFolder)
            QDir().rename(old, folder);
        return UpdateOutcome::failure(notRefreshed(QStringLiteral("Não foi possível criar a pasta de relatórios %1.").arg(nativeReportPath(folder))));
    }
    return UpdateOutcome::success();
}

} // namespace shell
