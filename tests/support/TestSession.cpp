#include "TestSession.h"

#include "FullSchema.h"

namespace testing_support {

TestSession::TestSession()
    : m_database(fullSchemaTemplate())
{
    shell::Configuration configuration = shell::LE_CONFIGURACAO(m_program.path());
    m_session = std::make_unique<shell::Session>(configuration, m_database.takeConnection(), m_program.path());
    m_session->INICIA_GLOBAIS();
    shell::setCurrentSession(m_session.get());
}

TestSession::~TestSession()
{
    if (shell::hasCurrentSession() && &shell::currentSession() == m_session.get())
        shell::setCurrentSession(nullptr);
    m_session.reset();
}

} // namespace testing_support
