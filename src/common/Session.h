#pragma once

#include "platform/data/BackgroundCounts.h"
#include "platform/data/Database.h"
#include "common/Configuration.h"

#include <QDate>
#include <QString>

#include <memory>

namespace common {

// Who is logged in, to which company. Empty until the login window fills it; it survives a
// log-off and is overwritten by the next login.
struct LoginState {
    qint64 ID_EMPRESA_LOGADA = 0;
    qint64 ID_ENTIDADE_EMPRESA_LOGADA = 0;
    QString UF_EMPRESA_LOGADA;
    QString USUARIO_LOGADO;
    qint64 ID_USUARIO_LOGADO = 0;
};

// Everything a run of the program shares: the configuration, the connection, the values
// fixed at start-up and the login state.
class Session {
public:
    Session(Configuration configuration, std::unique_ptr<platform::Database> database, QString programFolder);

    platform::Database& database() { return *m_database; }
    // Counts on a connection of their own, opened at the first; nothing where a second
    // connection would not reach this database.
    std::shared_ptr<platform::BackgroundCounts> backgroundCounts();
    const Configuration& configuration() const { return m_configuration; }

    // Fills the values fixed for the whole run; DATA_SERVIDOR is the server's date, read once.
    void INICIA_GLOBAIS();

    QString CAMINHO_APLICACAO;
    QString CAMINHO_RELATORIOS;
    QString URL_ATUALIZACAO;
    QDate DATA_SERVIDOR;
    // DATA_SERVIDOR as "dd/mm/yyyy".
    QString dataServidorText() const;

    LoginState login;

private:
    Configuration m_configuration;
    std::unique_ptr<platform::Database> m_database;
    std::shared_ptr<platform::BackgroundCounts> m_counts;
};

// The session of this run, installed by the start-up (or by a test).
Session& currentSession();
bool hasCurrentSession();
void setCurrentSession(Session* session);

} // namespace common
