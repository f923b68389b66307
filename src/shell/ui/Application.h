#pragma once

#include "platform/data/SchemaStep.h"
#include "shell/ui/ReportMenu.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace common {
class Session;
}

namespace shell {

class MDI;
class Form_LOGIN;

// One run of the program: start-up, then the login window. A successful login shows the
// main window and hides the login; log-off brings the login back; closing the login window
// ends the program. When start-up fails the user is told why (through the dialog service)
// and the run ends with a non-zero status.
class Application {
public:
    Application(QString programFolder, platform::SchemaSteps schema);
    ~Application();

    // Starts the session (a new demo database gets its demo rows when the configuration
    // asks for them) and shows the login; false after reporting a failure.
    [[nodiscard]] bool start();
    // The login and the (hidden) main window on the session already installed as current;
    // start() ends with it.
    void showFirstWindow();

    // The routine behind an export entry of the menu, handed to the main window's report menu.
    void setExportRoutine(const QString& routine, ReportMenu::ExportRoutine run);
    // A step an area runs on the session at every start, before the login; a database failure
    // in it is told with failureText and the start goes on.
    void addStartStep(QString failureText, std::function<void(common::Session&)> step);

    common::Session* session() const { return m_session.get(); }
    MDI* mainWindow() const { return m_mainWindow.get(); }
    Form_LOGIN* loginWindow() const { return m_login.get(); }

private:
    void seedDemoData();
    void runStartSteps();

    QString m_programFolder;
    platform::SchemaSteps m_schema;
    std::unique_ptr<common::Session> m_session;
    std::unique_ptr<MDI> m_mainWindow;
    std::unique_ptr<Form_LOGIN> m_login;
    std::vector<std::pair<QString, ReportMenu::ExportRoutine>> m_exports;
    std::vector<std::pair<QString, std::function<void(common::Session&)>>> m_startSteps;
};

} // namespace shell
