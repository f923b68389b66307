#pragma once

#include "platform/data/SchemaStep.h"

#include <QString>

#include <memory>

namespace shell {

class Session;
class MDI;

// One run of the program: start-up, then the first window. When start-up fails the user is
// told why (through the dialog service) and the run ends with a non-zero status.
class Application {
public:
    Application(QString programFolder, platform::SchemaSteps schema);
    ~Application();

    // Starts the session and shows the first window; false after reporting a failure.
    [[nodiscard]] bool start();
    Session* session() const { return m_session.get(); }
    MDI* mainWindow() const { return m_mainWindow.get(); }

private:
    QString m_programFolder;
    platform::SchemaSteps m_schema;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<MDI> m_mainWindow;
};

} // namespace shell
