/*
 * Turns a chosen main-menu entry into a report or a bookkeeping export. Both paths go through
 * askPeriod first; an accepted period is then read back from m_dates, which is shared by reports
 * and exports. Exports are found by the entry's target text, and the main window gets its export
 * runner only once the set of routines is complete.
 */
#include "shell/ui/ReportMenu.h"

#include "platform/text/DateText.h"
#include "platform/widgets/DialogService.h"
#include "common/Session.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ReportLauncher.h"

#include <algorithm>

namespace shell {

using common::currentSession;

// An empty `print` falls back to IMPRIMIR_RELATORIO, so m_print can be called from the start.
ReportMenu::ReportMenu(MDI* mainWindow, PrintRoutine print)
    : QObject(mainWindow)
    , m_mainWindow(mainWindow)
    , m_print(print ? std::move(print) : PrintRoutine(desk::IMPRIMIR_RELATORIO))
{
}

QString ReportMenu::startAfterEndText(const QDate& start, const QDate& end)
{
    return QStringLiteral("A data inicial (%1) é posterior à data final (%2).").arg(platform::formatDate(start), platform::formatDate(end));
}

PeriodOutcome ReportMenu::askPeriod(const MainMenuEntry& entry)
{
    // The callbacks only show dialogs: what follows an invalid date is decided in m_dates.
    const AskedPeriod period = m_dates.ask(
        entry, currentSession().DATA_SERVIDOR,
        [](const DateQuestion& question) {
            return platform::dialogs().input({ question.prompt, question.title, question.proposed });
        },
        [](const DateQuestion&) {
            platform::tell(QStringLiteral("Data inválida."), QStringLiteral("ATENÇÃO."), platform::MessageIcon::Exclamation);
        });
    if (period.outcome == PeriodOutcome::StartAfterEnd)
        platform::tell(startAfterEndText(period.start, period.end), QStringLiteral("ATENÇÃO."), platform::MessageIcon::Exclamation);
    return period.outcome;
}

void ReportMenu::runReport(const MainMenuEntry& entry)
{
    switch (askPeriod(entry)) {
    case PeriodOutcome::Undated:
        // Dates of this call alone: the shared ones are neither read nor changed.
        m_print(entry.targetText(), QDate(), QDate(), entry.payables, QString(), 0, 0, false, 0, false);
        break;
    case PeriodOutcome::Accepted:
        m_print(entry.targetText(), m_dates.DATA_INICIAL_RELATORIO(), m_dates.DATA_FINAL_RELATORIO(), entry.payables, QString(), 0, 0,
            false, 0, false);
        break;
    // Nothing to tell here: askPeriod has already told of a start after the end.
    case PeriodOutcome::Abandoned:
    case PeriodOutcome::StartAfterEnd:
        break;
    }
}

void ReportMenu::runExport(const MainMenuEntry& entry)
{
    // Looked up before the dates are asked, so an entry without a routine asks nothing.
    const auto routine = m_exports.constFind(entry.targetText());
    if (routine == m_exports.cend())
        return;
    // Stricter than runReport: an undated entry runs no export, since the routine needs a period.
    if (askPeriod(entry) != PeriodOutcome::Accepted)
        return;
    const double company = static_cast<double>(currentSession().login.ID_EMPRESA_LOGADA);
    static_cast<void>((*routine)(m_dates.DATA_INICIAL_RELATORIO(), m_dates.DATA_FINAL_RELATORIO(), company));
}

void ReportMenu::setExportRoutine(const QString& routine, ExportRoutine run)
{
    m_exports.insert(routine, std::move(run));
    if (everyExportHasItsRoutine())
        m_mainWindow->setExportRunner([this](const MainMenuEntry& entry) { runExport(entry); });
}

bool ReportMenu::everyExportHasItsRoutine() const
{
    const auto entries = mainMenuEntries();
    // value() gives an empty function for a name not registered, which counts as false, as does an
    // empty function that was registered.
    return std::ranges::all_of(entries,
        [this](const MainMenuEntry& e) { return e.kind != MenuKind::Export || static_cast<bool>(m_exports.value(e.targetText())); });
}

} // namespace shell
