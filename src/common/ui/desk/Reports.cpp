/*
 * Keeps one report runner for the whole program and passes it each request, whether made through
 * runReport or packed from separate arguments by IMPRIMIR_RELATORIO.
 */
#include "common/ui/desk/Reports.h"

#include <QtGlobal>

namespace desk {

namespace {

ReportRunner& installedRunner()
{
    static ReportRunner runner;
    return runner;
}

} // namespace

void setReportRunner(ReportRunner runner)
{
    installedRunner() = std::move(runner);
}

ReportRunResult runReport(const ReportRequest& request)
{
    // Calling an empty std::function would throw, so a request made before a runner is set is
    // refused.
    if (!installedRunner()) {
        qWarning("No report runner is installedRunner; report %s not run.", qPrintable(request.key));
        return ReportRunResult::Refused;
    }
    return installedRunner()(request);
}

void IMPRIMIR_RELATORIO(const QString& key, const QDate& startDate, const QDate& endDate, bool payables, const QString& identifiers,
    double recordId, double zoom, bool print, double documentId, bool spare)
{
    // Fields are filled by position: this order must match ReportRequest.
    static_cast<void>(runReport({ key, startDate, endDate, payables, identifiers, recordId, zoom, print, documentId, spare }));
}

} // namespace desk
