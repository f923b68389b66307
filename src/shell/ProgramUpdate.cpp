/*
 * Downloads the new program and its update script, checks both against their published SHA-256
 * digests and hands over to the script. BAIXANDO_ULTIMO_EXE drives the sequence: fetchChecked
 * fills a private work folder, the checked files move to Temp, the caller may decline, the report
 * folder is dealt with, and Executando_Atualizacao starts the script. The script's digest is
 * carried from the first step to the last, so the file that was checked can be compared with the
 * one about to run. A failure at one step ends the sequence there.
 */
#include "shell/ProgramUpdate.h"

#include "platform/net/FileTransfer.h"
#include "shell/PublishedChecksum.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>
#include <system_error>

namespace shell {

namespace {

constexpr qint64 maxProgramBytes = qint64(512) << 20;
// The shift by 20 counts in MiB: 1 << 20 is 1,048,576 bytes.
constexpr qint64 maxUpdateStepBytes = qint64(1) << 20;

const QString notRun = QStringLiteral("\nA atualização não foi executada.");

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Replaces an earlier file of the same name in one step.
bool moveInto(const QString& from, const QString& to)
{
    // With the error_code overload a failed rename comes back as false instead of an exception. A
    // rename works only within one file system, which holds here because the work folder lies
    // inside Temp.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdString()), std::filesystem::path(to.toStdString()), error);
    return !error;
}

} // namespace

ProgramUpdate::ProgramUpdate(UpdateSources sources)
    : m_sources(std::move(sources))
{
}

QString ProgramUpdate::tempFolder() const
{
    return QDir(m_sources.CAMINHO_APLICACAO).filePath(QStringLiteral("Temp"));
}

UpdateOutcome ProgramUpdate::fetchChecked(const QString& name, const QString& folder, qint64 maxBytes, QString& digest) const
{
    QString base = m_sources.URL_ATUALIZACAO;
    // Without the slash the file name would fuse with the last path segment: "pub" and "a.sh"
    // would give "puba.sh".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const QUrl fileUrl(base + name, QUrl::StrictMode);
    const QUrl checksumUrl(base + name + QLatin1String(PublishedChecksum::suffix), QUrl::StrictMode);

    // The published digest first: it is what the trust rests on, so it comes over HTTPS only.
    QString expected;
    if (UpdateOutcome published = PublishedChecksum::fetch(checksumUrl, folder, name, m_sources, expected); !published.ok)
        return UpdateOutcome::failure(published.description + notRun, published.noConnection);

    platform::TransferOptions options;
    options.certificateAuthorities = m_sources.certificateAuthorities;
    options.progress = m_sources.progress;
    options.maxBytes = maxBytes;
    const QString file = QDir(folder).filePath(name);
    const platform::TransferResult fetched = platform::FileTransfer::download(fileUrl, file, options);
    if (!fetched.ok())
        return UpdateOutcome::failure(QStringLiteral("Não foi possível baixar %1.\n%2").arg(name, fetched.description) + notRun,
            fetched.error == platform::TransferError::NoConnection);
    // The digest is set even when the comparison below fails, so callers may use it only after a
    // successful outcome.
    digest = PublishedChecksum::sha256OfFile(file);
    if (digest != expected)
        return UpdateOutcome::failure(
            QStringLiteral("O arquivo %1 baixado não confere com a soma de verificação publicada (SHA-256).").arg(name) + notRun);
    return UpdateOutcome::success();
}

UpdateOutcome ProgramUpdate::BAIXANDO_ULTIMO_EXE(const std::function<bool()>& mayRestart, bool withTime) const
{
    if (m_sources.URL_ATUALIZACAO.isEmpty())
        return UpdateOutcome::failure(
            QStringLiteral("O endereço de atualização não está configurado (chave URL da seção Atualizacao do arquivo de configuração).")
            + notRun);
    const QString temp = tempFolder();
    if (!QDir().mkpath(temp))
        return UpdateOutcome::failure(QStringLiteral("Não foi possível criar a pasta %1.").arg(native(temp)) + notRun);
    // Downloads land in a private folder; only checked files move on to their names in Temp.
    QTemporaryDir work(QDir(temp).filePath(QStringLiteral("baixando-XXXXXX")));
    // The folder is deleted with whatever is left in it when this method returns, so a rejected
    // download does not stay behind.
    if (!work.isValid())
        return UpdateOutcome::failure(QStringLiteral("Não foi possível criar uma pasta temporária em %1.").arg(native(temp)) + notRun);

    const QString program = QLatin1String(programFileName);
    const QString step = QLatin1String(updateStepFileName);
    QString programDigest;
    QString stepDigest;
    // Both files are checked before either is moved, so a bad script also keeps the new program
    // out of Temp.
    if (UpdateOutcome checked = fetchChecked(program, work.path(), maxProgramBytes, programDigest); !checked.ok)
        return checked;
    if (UpdateOutcome checked = fetchChecked(step, work.path(), maxUpdateStepBytes, stepDigest); !checked.ok)
        return checked;

    const auto executable
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    for (const QString& name : { program, step }) {
        const QString from = work.filePath(name);
        const QString to = QDir(temp).filePath(name);
        // Permissions (rwxr-xr-x) are set before the rename, so each file is already executable
        // when it appears under its final name.
        if (!QFile::setPermissions(from, executable) || !moveInto(from, to))
            return UpdateOutcome::failure(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(native(to)) + notRun);
    }

    // An empty mayRestart counts as consent. After a refusal the checked files stay in Temp, but
    // the report folder is untouched.
    if (mayRestart && !mayRestart())
        return UpdateOutcome::declinedByUser();
    const ReportFiles reports(m_sources);
    if (UpdateOutcome moved = withTime ? reports.ATULIZAR_PASTA_RELATORIO() : reports.RENOMEAR_PASTA_RELATORIOS(); !moved.ok)
        return UpdateOutcome::failure(moved.description + notRun);
    return Executando_Atualizacao(stepDigest);
}

UpdateOutcome ProgramUpdate::Executando_Atualizacao(const QString& digest) const
{
    const QString step = QDir(tempFolder()).filePath(QLatin1String(updateStepFileName));
    // The file is hashed again because time has passed since the download, including any wait for
    // the user's answer. An empty digest is refused before the comparison.
    if (digest.isEmpty() || PublishedChecksum::sha256OfFile(step) != digest)
        return UpdateOutcome::failure(QStringLiteral("O arquivo %1 mudou depois de conferido.").arg(native(step)) + notRun);
    // The script sees the application folder as $1 and this process's id as $2.
    const QStringList arguments { step, m_sources.CAMINHO_APLICACAO, QString::number(QCoreApplication::applicationPid()) };
    // The detached shell outlives this program. Success means only that it started, not that the
    // update worked.
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), arguments, m_sources.CAMINHO_APLICACAO))
        return UpdateOutcome::failure(QStringLiteral("Não foi possível iniciar %1.").arg(native(step)) + notRun);
    return UpdateOutcome::success();
}

} // namespace shell
