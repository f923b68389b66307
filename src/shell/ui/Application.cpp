#include "shell/ui/Application.h"

#include "platform/widgets/DialogService.h"
#include "shell/Startup.h"
#include "shell/StartupError.h"
#include "shell/ui/MDI.h"

#include <QTextStream>

namespace shell {

Application::Application(QString programFolder, platform::SchemaSteps schema)
    : m_programFolder(std::move(programFolder))
    , m_schema(std::move(schema))
{
}

Application::~Application()
{
    m_mainWindow.reset();
    if (hasCurrentSession() && &currentSession() == m_session.get())
        setCurrentSession(nullptr);
}

bool Application::start()
{
    try {
        m_session = startSession(m_programFolder, m_schema);
    } catch (const StartupError& error) {
        QTextStream(stderr) << error.text() << Qt::endl;
        platform::MessageRequest request;
        request.text = error.text();
        request.title = QStringLiteral("ERRO.");
        request.icon = platform::MessageIcon::Critical;
        platform::dialogs().message(request);
        return false;
    }
    setCurrentSession(m_session.get());
    m_mainWindow = std::make_unique<MDI>();
    m_mainWindow->show();
    return true;
}

} // namespace shell
