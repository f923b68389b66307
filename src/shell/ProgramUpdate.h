#pragma once

#include "shell/ReportFiles.h"

#include <QString>

#include <functional>

namespace shell {

// The program update: the new program file and the update step that installs it are fetched
// from the update address into the "Temp" folder of the program folder. Each is checked
// against the SHA-256 published beside it ("<file>.sha256", fetched over HTTPS); the update
// step runs only when both match.
class ProgramUpdate {
public:
    static constexpr const char* programFileName = "quintara";
    static constexpr const char* updateStepFileName = "Atualiza.sh";

    explicit ProgramUpdate(UpdateSources sources);

    // CAMINHO_APLICACAO + "/Temp".
    [[nodiscard]] QString tempFolder() const;

    // Downloads and checks both files; when they match, asks mayRestart (the program's end asks
    // over the windows' work and tells the user), moves the reports folder aside (under the name
    // with date and time when withTime, else with the date alone) and starts the update step with
    // /bin/sh, giving it the program folder and this process's id so it can wait for the program
    // to end. On success the caller ends the program. A failure runs nothing, leaves the reports
    // folder where it is and no partial file; files of an earlier update with the same names are
    // replaced only by checked ones. mayRestart answering false ends it the same way, declined,
    // the checked files kept in Temp.
    [[nodiscard]] UpdateOutcome BAIXANDO_ULTIMO_EXE(const std::function<bool()>& mayRestart, bool withTime = false) const;

private:
    [[nodiscard]] UpdateOutcome fetchChecked(const QString& name, const QString& folder, qint64 maxBytes, QString& digest) const;
    // Starts the update step after checking once more that it is the file that was verified.
    [[nodiscard]] UpdateOutcome Executando_Atualizacao(const QString& digest) const;

    UpdateSources m_sources;
};

} // namespace shell
