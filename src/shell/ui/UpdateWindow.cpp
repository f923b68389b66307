/*
 * Shows the wait window and runs the report-file and program-update downloads, turning their
 * outcomes into messages and a bool. A download first passes refuseWhileBusy, then holds a
 * BusyGuard until it returns; the order matters, because the guard sets the very flag that is
 * tested. ATULIZAR_PASTA_RELATORIO downloads nothing: it leaves moveAsideWithTime for the next
 * BAIXANDO_ULTIMO_EXE.
 */
#include "shell/ui/UpdateWindow.h"

#include "common/ui/WindowRoutines.h"
#include "platform/widgets/DialogService.h"
#include "shell/ProgramUpdate.h"
#include "shell/ReportFiles.h"
#include "common/Session.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace shell {

using common::currentSession;

// The window has no parent: mainWindow serves only to centre it in showEvent, and null leaves it
// uncentred.
UpdateWindow::UpdateWindow(QWidget* mainWindow)
    : QWidget(nullptr, Qt::Dialog)
    , m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("Form_Aguarde"));
    setWindowTitle(QStringLiteral("ATUALIZANDO...."));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(64, 64));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    setFixedSize(260, 120);
}

void UpdateWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_mainWindow)
        common::CENTRALIZA_FORM(m_mainWindow, this);
}

namespace Form_CONTROLES_FTP {

namespace {

// Needed although input is held back: processEvents runs inside a download, so other code can call
// in before it ends.
bool busy = false;
// Set by ATULIZAR_PASTA_RELATORIO, taken by the program update that follows it.
bool moveAsideWithTime = false;

// Marks a download as running for the life of one call.
class BusyGuard {
public:
    BusyGuard() { busy = true; }
    // Clears the flag on every way out of the call, early returns included.
    ~BusyGuard() { busy = false; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;
};

// True means refused, and the user has been told.
bool refuseWhileBusy()
{
    if (!busy)
        return false;
    platform::tell(QStringLiteral("Uma atualização já está em andamento."), QStringLiteral("ATUALIZANDO."), platform::MessageIcon::Information);
    return true;
}

UpdateSources sources()
{
    UpdateSources sources = UpdateSources::fromSession(currentSession());
    // Repaint the wait window, but let no click start anything while a download runs.
    sources.progress = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    return sources;
}

void closeWaitWindow(QWidget* waitWindow)
{
    if (waitWindow)
        waitWindow->close();
}

} // namespace

bool VERIFICIAR_RELATORIO_PASTA(const QString& path)
{
    if (refuseWhileBusy())
        return false;
    const BusyGuard guard;
    const UpdateOutcome outcome = ReportFiles(sources()).VERIFICIAR_RELATORIO_PASTA(path);
    if (!outcome.ok)
        platform::tellError(outcome.description);
    return outcome.ok;
}

bool ATUALIZACAO_COMPLETA(QWidget* waitWindow)
{
    if (refuseWhileBusy())
        return false;
    const BusyGuard guard;
    const UpdateOutcome outcome = ReportFiles(sources()).ATUALIZACAO_COMPLETA();
    if (!outcome.ok) {
        closeWaitWindow(waitWindow);
        // A missing connection is told as information, other failures as an error.
        platform::tell(outcome.description, QStringLiteral("ERRO."), outcome.noConnection ? platform::MessageIcon::Information : platform::MessageIcon::Critical);
    }
    return outcome.ok;
}

bool ATULIZAR_PASTA_RELATORIO()
{
    if (refuseWhileBusy())
        return false;
    moveAsideWithTime = true;
    return true;
}

bool BAIXANDO_ULTIMO_EXE(QWidget* waitWindow, const std::function<bool()>& mayEnd)
{
    // Read and cleared in one step, before anything can return, so the request counts for one call
    // only, even a refused or failed one.
    const bool withTime = std::exchange(moveAsideWithTime, false);
    if (refuseWhileBusy())
        return false;
    const BusyGuard guard;
    const UpdateOutcome outcome = ProgramUpdate(sources()).BAIXANDO_ULTIMO_EXE(
        [&mayEnd] {
            // Consent comes before the restart notice; without a mayEnd it is taken as given.
            if (mayEnd && !mayEnd())
                return false;
            platform::tell(QStringLiteral("Sistema Atualizando.\nReiniciando o Quintara para pegar a nova Versão."),
                QStringLiteral("ATUALIZANDO..."), platform::MessageIcon::Exclamation);
            return true;
        },
        withTime);
    if (!outcome.ok) {
        closeWaitWindow(waitWindow);
        // A refusal was the user's own choice, so it closes the wait window without an error.
        if (!outcome.declined)
            platform::tellError(outcome.description);
        return false;
    }
    return true;
}

void ACESSO_REMOTO() { }

} // namespace Form_CONTROLES_FTP

} // namespace shell
