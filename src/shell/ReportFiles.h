#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>

namespace common {
class Session;
}

namespace shell {

// Where report files and program updates come from and where they go. The addresses and the
// FTP account are settings of section "Atualizacao" of the configuration file.
struct UpdateSources {
    QString CAMINHO_APLICACAO {};
    QString CAMINHO_RELATORIOS {};
    // Ends with "/"; "RELATORIOS/<file>" and the program files lie below it.
    QString URL_ATUALIZACAO {};
    QDate DATA_SERVIDOR {};
    // "ftp://host" of the report archive, its account and password.
    QString ftpServer {};
    QString ftpUser {};
    QString ftpPassword {};
    // PEM file of certificate authorities trusted instead of the system's for the update
    // server; empty for the system's store.
    QString certificateAuthorities {};
    // Lets a wait window repaint while a download runs.
    std::function<void()> progress {};

    static UpdateSources fromSession(const common::Session& session);
};

// How a routine ended. A failure carries the description the user is shown; one the user
// declined has nothing to tell.
struct UpdateOutcome {
    bool ok = true;
    // The archive server could not be reached at all.
    bool noConnection = false;
    QString description {};
    bool declined = false;

    static UpdateOutcome success() { return {}; }
    static UpdateOutcome failure(QString description, bool noConnection = false) { return { false, noConnection, std::move(description) }; }
    static UpdateOutcome declinedByUser() { return { false, false, {}, true }; }
};

// The report files of the reports folder: a missing one is fetched on its own before its report
// opens, and the whole set is refreshed from the archive on the FTP server. The folder is never
// emptied: a refresh moves it aside under a dated name, and the new one takes its place only
// when the archive was fetched and unpacked completely.
class ReportFiles {
public:
    static constexpr const char* archivePath = "RELAT_ZIP/RELATORIOS.zip";
    static constexpr const char* archiveName = "RELATORIOS.zip";

    explicit ReportFiles(UpdateSources sources);

    // The workstation's clock, for the names of the folders moved aside.
    void setClock(std::function<QTime()> clock);

    // Fetches URL_ATUALIZACAO + "RELATORIOS/" + file name, over HTTPS only (a definition holds the
    // SQL the engine runs), when the file at path (a file directly in the reports folder) is
    // missing. An existing file is never replaced.
    [[nodiscard]] UpdateOutcome VERIFICIAR_RELATORIO_PASTA(const QString& path) const;

    // Fetches the archive over FTP with TLS, checks it against the SHA-256 published at
    // URL_ATUALIZACAO + "RELATORIOS.zip.sha256" (fetched over HTTPS), unpacks it and puts it in
    // place of the reports folder, which is kept as RELATORIOS_OLD_dd-mm-yyyy_HH-MM-SS. A failure
    // leaves the folder as it was.
    [[nodiscard]] UpdateOutcome ATUALIZACAO_COMPLETA() const;

    // Moves the reports folder aside under the name with date and time; nothing when it is missing.
    [[nodiscard]] UpdateOutcome ATULIZAR_PASTA_RELATORIO() const;

    // Moves the reports folder aside under the name with the date alone; nothing when it is missing.
    [[nodiscard]] UpdateOutcome RENOMEAR_PASTA_RELATORIOS() const;

    // CAMINHO_RELATORIOS + "_OLD_dd-mm-yyyy", with "_HH-MM-SS" when withTime.
    [[nodiscard]] QString movedAsideName(bool withTime) const;

private:
    [[nodiscard]] UpdateOutcome moveAside(const QString& target) const;

    UpdateSources m_sources;
    std::function<QTime()> m_clock;
};

} // namespace shell
