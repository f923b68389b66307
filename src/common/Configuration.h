#pragma once

#include "platform/data/ConnectionSettings.h"
#include "platform/data/Database.h"

#include <QString>

#include <memory>

namespace common {

// The values of the configuration file "Quintara_Config.INI" in the program folder.
struct Configuration {
    QString filePath;
    QString INI_PROVEDOR;
    QString INI_SERVIDOR_SQL;
    QString INI_NOME_BANCO;
    QString INI_USUARIO_SQL;
    QString INI_SENHA_SQL;
    // "SSL": PostgreSQL's sslmode for the connection; empty: the driver's default.
    QString INI_SSL;
    QString CAMINHO_RELATORIOS;
    QString CAMINHO_PLANO_FUNDO_INI;
    QString URL_ATUALIZACAO;
};

// The configuration file's place: the program folder, nowhere else.
QString configurationFilePath(const QString& programFolder);

QString LER_INI(const QString& section, const QString& key, const QString& file);
[[nodiscard]] bool GRAVAR_INI(const QString& section, const QString& key, const QString& value, const QString& file);

// Reads the file; connection values lose their surrounding blanks, the background path
// keeps them.
Configuration LE_CONFIGURACAO(const QString& programFolder);

// The connection the configuration asks for. An empty provider means the embedded SQLite
// database; its file name is taken relative to the program folder. Throws StartupError
// when a value cannot work.
platform::ConnectionSettings connectionSettings(const Configuration& configuration, const QString& programFolder);

// Opens the company database; throws StartupError with the driver's number and text.
std::unique_ptr<platform::Database> ABRE_BANCO(const Configuration& configuration, const QString& programFolder);

} // namespace common
