/*
 * Finds out whether a newer program version is published than the one installed. The configuration
 * file gives the server's settings, one query reads the version marked current there, and the two
 * dotted texts are compared number by number. The settings, the query and the parsing each answer
 * with an empty optional when they have nothing usable, and the last step turns that into false.
 */
#include "shell/VersionNotice.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "common/Configuration.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>

#ifndef QUINTARA_VERSION
#error "QUINTARA_VERSION must be defined by the build"
#endif

namespace shell {

using common::LER_INI;

namespace {

const QString kVersionSection = QStringLiteral("Versao");
// Set for connecting and for statements separately. The check runs on the caller's thread, so
// these limits bound how long the window can stop answering.
constexpr int kTimeoutSeconds = 5;

} // namespace

QString installedVersion()
{
    return QStringLiteral(QUINTARA_VERSION);
}

std::optional<std::vector<int>> parseVersion(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    std::vector<int> parts;
    // split() keeps empty parts, so "18..3" and "18.3." reach the check below with an empty part
    // and are refused.
    for (const QString& part : trimmed.split(QLatin1Char('.'))) {
        // toInt() alone would also accept a sign; testing for the digits 0 to 9 refuses "18.-3".
        if (part.isEmpty() || !std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        bool ok = false;
        const int value = part.toInt(&ok);
        // Digits alone can still exceed an int, as in "18.99999999999": the whole version is then
        // unreadable.
        if (!ok)
            return std::nullopt;
        parts.push_back(value);
    }
    return parts;
}

int compareVersions(const std::vector<int>& a, const std::vector<int>& b)
{
    // The first differing part decides. For {18, 3} against {18, 3, 0, 10} the count is 4, the
    // shorter one reads 0 at indexes 2 and 3, and 0 < 10 gives -1; {18, 3} and {18, 3, 0} come out
    // equal.
    const std::size_t count = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int left = i < a.size() ? a[i] : 0;
        const int right = i < b.size() ? b[i] : 0;
        if (left != right)
            return left < right ? -1 : 1;
    }
    return 0;
}

bool isNewerVersion(const QString& published, const QString& installed)
{
    const auto p = parseVersion(published);
    const auto i = parseVersion(installed);
    // Compared as numbers, "18.10" is newer than "18.9", which a comparison of texts would
    // reverse.
    return p && i && compareVersions(*p, *i) > 0;
}

std::optional<platform::ConnectionSettings> versionServerSettings(const QString& configurationFile,
                                                                  const QString& programFolder)
{
    // Upper case lets "qsqlite" in the file match the driver name tested below.
    const QString provider = LER_INI(kVersionSection, QStringLiteral("Provedor"), configurationFile).trimmed().toUpper();
    const QString database = LER_INI(kVersionSection, QStringLiteral("Banco"), configurationFile).trimmed();
    if (provider.isEmpty() || database.isEmpty())
        return std::nullopt;

    platform::ConnectionSettings settings;
    settings.driver = provider;
    settings.connectTimeoutSeconds = kTimeoutSeconds;
    settings.statementTimeoutSeconds = kTimeoutSeconds;
    if (provider == QLatin1String("QSQLITE")) {
        // A relative path is taken from the program folder, not the working directory; an absolute
        // one stays as it is.
        settings.database = QFileInfo(QDir(programFolder), database).absoluteFilePath();
        // Opening a missing file would create it: a server that is not there gives no notice.
        if (!QFileInfo(settings.database).isFile())
            return std::nullopt;
        return settings;
    }
    const QString server = LER_INI(kVersionSection, QStringLiteral("Servidor"), configurationFile).trimmed();
    // "servidor:5433" gives host "servidor" and port 5433. Without a colon the whole text is the
    // host and the port keeps the settings' default; "servidor:" has no number after the colon and
    // gives nothing.
    const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
    settings.host = colon < 0 ? server : server.left(colon);
    if (colon >= 0) {
        bool ok = false;
        settings.port = server.mid(colon + 1).toInt(&ok);
        if (!ok || settings.port <= 0 || settings.port > 65535)
            return std::nullopt;
    }
    settings.database = database;
    settings.user = LER_INI(kVersionSection, QStringLiteral("Usuario"), configurationFile).trimmed();
    // Not trimmed like the other values, as a space at either end can belong to a password.
    settings.password = LER_INI(kVersionSection, QStringLiteral("Senha"), configurationFile);
    return settings;
}

std::optional<QString> publishedVersion(const platform::ConnectionSettings& server)
{
    try {
        const std::unique_ptr<platform::Database> db = platform::Database::open(server);
        const std::optional<platform::Row> row = db->selectOne(
            QStringLiteral("SELECT Versao FROM Versoes WHERE EXCLUIDO = FALSE AND Versao_Atual = TRUE LIMIT 1"));
        if (!row)
            return std::nullopt;
        return row->text(QStringLiteral("Versao"));
    } catch (const std::exception&) {
        // The notice only informs: every failure on the way means "no notice".
        return std::nullopt;
    }
}

bool VERIFICA_VERSAO_SISTEMA(const QString& configurationFile, const QString& programFolder, const QString& installed)
{
    const auto server = versionServerSettings(configurationFile, programFolder);
    // With the notice off, no connection is tried.
    if (!server)
        return false;
    const auto published = publishedVersion(*server);
    return published && isNewerVersion(*published, installed);
}

} // namespace shell
