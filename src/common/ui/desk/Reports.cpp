#include "common/ui/desk/Reports.h"

#include <QtGlobal>

namespace desk {

namespace {

ReportRunner& installed()
{
    static ReportRunner runner;
    return runner;
}

} // namespace

void setReportRunner(ReportRunner runner)
{
    installed() = std::move(runner);
}

ReportRunResult runReport(const ReportRequest& request)
{
    if (!installed()) {
        qWarning("No report runner is installed; report %s not run.", qPrintable(request.key));
        return ReportRunResult::Refused;
    }
    return installed()(request);
}

void IMPRIMIR_RELATORIO(const QString& key, const QDate& startDate, const QDate& endDate, bool payables, const QString& identifiers,
    double recordId, double zoom, bool print, double documentId, bool spare)
{
    static_cast<void>(runReport({ key, startDate, endDate, payables, identifiers, recordId, zoom, print, documentId, spare }));
}

} // namespace desk
