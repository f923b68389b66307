#include "TestSession.h"

#include "FullSchema.h"

namespace testing_support {

TestSession::TestSession()
    : m_database(fullSchemaTemplate())
{
    common::Configuration configuration = common::LE_CONFIGURACAO(m_program.path());
    m_session = std::make_unique<common::Session>(configuration, m_database.takeConnection(), m_program.path());
    m_session->INICIA_GLOBAIS();
    common::setCurrentSession(m_session.get());
}

TestSession::~TestSession()
{
    if (common::hasCurrentSession() && &common::currentSession() == m_session.get())
        common::setCurrentSession(nullptr);
    m_session.reset();
}

} // namespace testing_support
