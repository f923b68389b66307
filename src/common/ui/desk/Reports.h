#pragma once

#include "common/ui/desk/ReportRequest.h"

#include <QDate>
#include <QString>

#include <functional>

namespace desk {

// How a report run ended.
enum class ReportRunResult {
    Shown, // a new preview window is open
    Printed, // the pages went to the printer, no window
    Failed, // the user was told why; no window
    Refused, // another run was still loading, or no runner is installed
    Dropped, // the clerk who asked logged off while it loaded: nothing shown or printed
};

// The shell's report launcher installs itself here when it is created; the windows print
// through runReport or IMPRIMIR_RELATORIO without knowing the shell.
using ReportRunner = std::function<ReportRunResult(const ReportRequest&)>;
void setReportRunner(ReportRunner runner);

ReportRunResult runReport(const ReportRequest& request);

// The one routine every window and menu entry prints with.
void IMPRIMIR_RELATORIO(const QString& key, const QDate& startDate, const QDate& endDate, bool payables, const QString& identifiers,
    double recordId, double zoom, bool print, double documentId, bool spare);

} // namespace desk
