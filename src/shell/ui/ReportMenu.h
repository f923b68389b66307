#pragma once

#include "shell/MainMenuEntries.h"
#include "shell/ReportMenuDates.h"

#include <QHash>
#include <QObject>

#include <functional>

namespace shell {

class MDI;

// Runs the report and bookkeeping-export entries of the main menu: asks an entry's dates through
// the dialog service, then shows its report with IMPRIMIR_RELATORIO in a preview or hands the
// period to the export routine. A child of the main window, so the shared dates last as long as
// it does (a log-off only hides it).
class ReportMenu : public QObject {
    Q_OBJECT
public:
    // IMPRIMIR_RELATORIO's signature.
    using PrintRoutine = std::function<void(const QString& key, const QDate& startDate, const QDate& endDate, bool payables,
        const QString& identifiers, double recordId, double zoom, bool print, double documentId, bool spare)>;
    // A bookkeeping export: the period and the company; the text it returns is not used here.
    using ExportRoutine = std::function<QString(const QDate& startDate, const QDate& endDate, double companyId)>;

    explicit ReportMenu(MDI* mainWindow, PrintRoutine print = {});

    void runReport(const MainMenuEntry& entry);
    void runExport(const MainMenuEntry& entry);

    // Registers the routine that export entries name as their target (GERAR_TXT_BLOCO_C_SAIDAS,
    // GERAR_TXT_BLOCO_C_ENTRADAS). The main window's export entries stay disabled until every
    // one of them has its routine.
    void setExportRoutine(const QString& routine, ExportRoutine run);

    [[nodiscard]] const ReportMenuDates& dates() const { return m_dates; }

    // The refusal of a period whose start is after its end.
    [[nodiscard]] static QString startAfterEndText(const QDate& start, const QDate& end);

private:
    [[nodiscard]] PeriodOutcome askPeriod(const MainMenuEntry& entry);
    [[nodiscard]] bool everyExportHasItsRoutine() const;

    MDI* m_mainWindow;
    PrintRoutine m_print;
    QHash<QString, ExportRoutine> m_exports;
    ReportMenuDates m_dates;
};

} // namespace shell
