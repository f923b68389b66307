/*
 * Holds the state of one run and a process-wide pointer to it. setCurrentSession() must come
 * before currentSession(), which throws otherwise, and INICIA_GLOBAIS() before dataServidorText(),
 * which formats the date read there.
 */
#include "common/Session.h"

#include "platform/text/DateText.h"

#include <stdexcept>

namespace common {

namespace {
Session* installed = nullptr;
}

Session::Session(Configuration configuration, std::unique_ptr<platform::Database> database, QString programFolder)
    : CAMINHO_APLICACAO(std::move(programFolder))
    , m_configuration(std::move(configuration))
    , m_database(std::move(database))
{
}

void Session::INICIA_GLOBAIS()
{
    CAMINHO_RELATORIOS = m_configuration.CAMINHO_RELATORIOS;
    URL_ATUALIZACAO = m_configuration.URL_ATUALIZACAO;
    DATA_SERVIDOR = m_database->currentDate();
}

std::shared_ptr<platform::BackgroundCounts> Session::backgroundCounts()
{
    // A refusal is not remembered: while m_counts is empty, each call tests the settings again and
    // returns null if they do not reach.
    if (!m_counts && platform::BackgroundCounts::reaches(m_database->settings()))
        m_counts = std::make_shared<platform::BackgroundCounts>(m_database->settings());
    return m_counts;
}

QString Session::dataServidorText() const
{
    return platform::formatDate(DATA_SERVIDOR);
}

Session& currentSession()
{
    if (!installed)
        throw std::logic_error("no session installed");
    return *installed;
}

bool hasCurrentSession()
{
    return installed != nullptr;
}

void setCurrentSession(Session* session)
{
    // Not owned: the caller keeps the session alive while installed.
    installed = session;
}

} // namespace common
