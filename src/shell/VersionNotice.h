#pragma once

#include "platform/data/ConnectionSettings.h"

#include <QString>

#include <optional>
#include <vector>

namespace shell {

// The installed program's version (the build's project version, "major.minor.patch").
[[nodiscard]] QString installedVersion();

// A dotted version as its numbers ("18.3.0.10" -> 18, 3, 0, 10); nothing when a part is not
// a whole number or the text is empty.
[[nodiscard]] std::optional<std::vector<int>> parseVersion(const QString& text);

// Part by part, a missing part counting as 0: negative when a is older than b, 0 when equal.
[[nodiscard]] int compareVersions(const std::vector<int>& a, const std::vector<int>& b);

// True only when both texts read as versions and the published one is newer.
[[nodiscard]] bool isNewerVersion(const QString& published, const QString& installed);

// The maker's version server, section "Versao" of the configuration file: "Provedor"
// (QPSQL, or QSQLITE for a file), "Servidor" (host[:port]), "Banco", "Usuario", "Senha".
// Nothing when the section names no provider or no database: the notice is then off.
// The connection and its statements time out after 5 seconds.
[[nodiscard]] std::optional<platform::ConnectionSettings> versionServerSettings(const QString& configurationFile,
                                                                                const QString& programFolder);

// The current version published in Versoes (live row marked current); nothing on any failure
// (server unreachable, login refused, no table, no row).
[[nodiscard]] std::optional<QString> publishedVersion(const platform::ConnectionSettings& server);

// Whether a newer version than the installed one is published. Every failure means no
// notice; an unreachable server costs at most its time-out.
[[nodiscard]] bool VERIFICA_VERSAO_SISTEMA(const QString& configurationFile, const QString& programFolder,
                                           const QString& installed = installedVersion());

} // namespace shell
