/*
 * Sets up a session of the program for a test and takes it down again. TestSession gives its
 * database's connection to the session and makes that session the current one; ShortTimeOutSession
 * stands in for it for a while on a second connection.
 */
#include "TestSession.h"

#include "FullSchema.h"

#include <QDir>
#include <QFile>

namespace testing_support {

TestSession::TestSession()
    : m_database(fullSchemaTemplate())
{
    // The session takes over the connection here, so m_database.db() must not be used afterwards;
    // db() goes through the session.
    common::Configuration configuration = common::LE_CONFIGURACAO(m_program.path());
    m_session = std::make_unique<common::Session>(configuration, m_database.takeConnection(), m_program.path());
    m_session->INICIA_GLOBAIS();
    common::setCurrentSession(m_session.get());
}

bool TestSession::installReportDefinitions()
{
    const QString folder = m_session->CAMINHO_RELATORIOS;
    const QFileInfoList definitions = QDir(QStringLiteral(QUINTARA_REPORTS_SOURCE)).entryInfoList({ QStringLiteral("*.rpt") }, QDir::Files);
    if (definitions.isEmpty() || !QDir().mkpath(folder))
        return false;
    for (const QFileInfo& file : definitions) {
        // QFile::copy does not overwrite, so a second call finds the files there and gives false.
        if (!QFile::copy(file.filePath(), QDir(folder).filePath(file.fileName())))
            return false;
    }
    return true;
}

TestSession::~TestSession()
{
    // Another session may have been made current since; that one is left in place.
    if (common::hasCurrentSession() && &common::currentSession() == m_session.get())
        common::setCurrentSession(nullptr);
    m_session.reset();
}

ShortTimeOutSession::ShortTimeOutSession(TestSession& run, int seconds)
    : m_run(run)
{
    platform::ConnectionSettings settings = run.db().settings();
    settings.statementTimeoutSeconds = seconds;
    m_session = std::make_unique<common::Session>(common::LE_CONFIGURACAO(run.programFolder()), platform::Database::open(settings),
                                                  run.programFolder());
    m_session->INICIA_GLOBAIS();
    // Copied after INICIA_GLOBAIS, so the test session's login and date replace whatever it set.
    m_session->login = run.session().login;
    m_session->DATA_SERVIDOR = run.session().DATA_SERVIDOR;
    common::setCurrentSession(m_session.get());
}

ShortTimeOutSession::~ShortTimeOutSession()
{
    // The pointer goes back before m_session is destroyed, and m_run must outlive this object.
    common::setCurrentSession(&m_run.session());
}

} // namespace testing_support
