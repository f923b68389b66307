/*
 * Carries one run from the database start-up to the login and main windows. start() obtains the
 * session, makes it current, seeds demo rows, runs the added steps and builds both windows, whose
 * signals then switch between them. Steps and export routines are only stored when added and are
 * read once during the start, so they have to be added before it.
 */
#include "shell/ui/Application.h"

#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "shell/LoginDemoData.h"
#include "shell/Startup.h"
#include "common/StartupError.h"
#include "shell/ui/Form_LOGIN.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ReportLauncher.h"
#include "shell/ui/ReportMenu.h"
#include "shell/ui/UpgradeWindow.h"

#include <QCoreApplication>
#include <QTextStream>

namespace shell {

using common::currentSession;
using common::hasCurrentSession;
using common::setCurrentSession;
using common::StartupError;

using namespace Qt::StringLiterals;

Application::Application(QString programFolder, platform::SchemaSteps schema)
    : m_programFolder(std::move(programFolder))
    , m_schema(std::move(schema))
{
}

Application::~Application()
{
    // The windows go while the session still exists: the login's service was built on the
    // session's database.
    m_login.reset();
    m_mainWindow.reset();
    // The current-session pointer would outlive its object otherwise. A session that other code
    // has installed since is left in place.
    if (m_session && hasCurrentSession() && &currentSession() == m_session.get())
        setCurrentSession(nullptr);
}

bool Application::start()
{
    try {
        // Shown only while the database is upgraded, or another start upgrades it.
        UpgradeWindow upgradeWindow;
        // The upgrade window belongs to the try block, so it is gone before the handler shows its
        // message or the login appears.
        m_session = startSession(m_programFolder, m_schema, &upgradeWindow);
    } catch (const StartupError& error) {
        QTextStream(stderr) << error.text() << Qt::endl;
        platform::MessageRequest request;
        request.text = error.text();
        request.title = u"ERRO."_s;
        request.icon = platform::MessageIcon::Critical;
        platform::dialogs().message(request);
        return false;
    }
    // Has to come before showFirstWindow(): Form_LOGIN's constructor reads the current session.
    setCurrentSession(m_session.get());
    seedDemoData();
    runStartSteps();
    showFirstWindow();
    return true;
}

// A failure here leaves an empty demo database, which still works: the user is told.
void Application::seedDemoData()
{
    try {
        (void)seedDemoDataIfNew(m_session->database(), m_session->configuration().filePath, m_session->DATA_SERVIDOR);
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(u"Não foi possível gravar os dados de demonstração."_s, error.userText());
    }
}

void Application::runStartSteps()
{
    // Each step has its own try, so a database failure in one does not keep the next from running.
    // Any other exception leaves start().
    for (const auto& [failureText, step] : m_startSteps) {
        try {
            step(*m_session);
        } catch (const platform::DatabaseError& error) {
            platform::tellFailure(failureText, error.userText());
        }
    }
}

void Application::addStartStep(QString failureText, std::function<void(common::Session&)> step)
{
    m_startSteps.emplace_back(std::move(failureText), std::move(step));
}

void Application::setExportRoutine(const QString& routine, ReportMenu::ExportRoutine run)
{
    m_exports.emplace_back(routine, std::move(run));
}

void Application::showFirstWindow()
{
    m_mainWindow = std::make_unique<MDI>();
    m_login = std::make_unique<Form_LOGIN>();
    MDI* mdi = m_mainWindow.get();
    Form_LOGIN* login = m_login.get();
    auto* reports = new ReportMenu(mdi); // a child of the main window: its report dates last as long as it
    ReportLauncher::instance().setPreviewOwner(mdi);
    mdi->setReportRunner([reports](const MainMenuEntry& entry) { reports->runReport(entry); });
    for (const auto& [routine, run] : m_exports)
        reports->setExportRoutine(routine, run);

    // The main window shows before the login hides, so one of the two is visible throughout the
    // switch.
    QObject::connect(login, &Form_LOGIN::loggedIn, mdi, [mdi, login] {
        mdi->showLoggedIn();
        login->hide();
    });
    // Form_LOGIN emits this after loggedIn, so the notice's prefix goes onto the caption
    // showLoggedIn() has just written. In the reverse order that caption would replace the prefix.
    QObject::connect(login, &Form_LOGIN::loginAttempted, mdi, [mdi] { (void)mdi->applyVersionNotice(); });
    // The rights are dropped before the login shows again, and showing it reloads the companies
    // through its showEvent().
    QObject::connect(mdi, &MDI::loggedOff, login, [login] {
        login->logOff();
        login->show();
        login->raise();
        login->activateWindow();
    });
    QObject::connect(login, &Form_LOGIN::closed, mdi, [] { QCoreApplication::quit(); });
    login->show();
}

} // namespace shell
