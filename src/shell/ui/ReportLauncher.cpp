/*
 * Runs a report request from catalogue entry to preview or printer. The constructor registers
 * run() as the program's report runner; run() holds the busy flag and the wait cursor and turns
 * exceptions into messages, while runChecked() does the work. That work goes in a fixed order:
 * definitions, formula check, table check, data, company header, and last the preview. Both share
 * the log-off count taken at the start, which decides whether the finished report may still
 * appear.
 */
#include "shell/ui/ReportLauncher.h"

#include "platform/data/DatabaseError.h"
#include "platform/reports/DefinitionReader.h"
#include "platform/reports/ReportError.h"
#include "platform/reports/ReportLoader.h"
#include "platform/reports/SelectionFormula.h"
#include "platform/reports/ui/ReportPreview.h"
#include "platform/text/DateText.h"
#include "platform/widgets/DialogService.h"
#include "shell/ReportCatalogue.h"
#include "shell/ReportCompanyHeader.h"
#include "shell/ReportFiles.h"
#include "common/LogOffSteps.h"
#include "common/Session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QScopeGuard>

#include <cfenv>
#include <cmath>

namespace shell {

using common::Session;
using common::currentSession;

namespace reports = platform::reports;

namespace {

const QString kFailureTitle = QStringLiteral("Atenção. Entre em contato com suporte");

QString programTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Quintara") : name;
}

// Opens a definition of the reports folder, fetching it first when it is missing.
reports::ReportDefinition openDefinition(const ReportFiles& files, const QString& folder, const QString& fileName)
{
    const QString path = QDir(folder).filePath(fileName);
    // The outcome matters only if the file is absent afterwards: a failed fetch does not keep a
    // copy already in the folder from being read.
    const UpdateOutcome fetched = files.VERIFICIAR_RELATORIO_PASTA(path);
    if (!QFileInfo::exists(path))
        throw reports::ReportError(
            fetched.ok ? QStringLiteral("O arquivo de relatório %1 não existe.").arg(QDir::toNativeSeparators(path)) : fetched.description);
    return reports::DefinitionReader::readFile(path);
}

// The old runtime logged every table on and tested it; here a table that does not exist is the
// failed test. The first failure is reported once and the other tables are not tried.
bool tablesReachable(platform::Database& db, const QStringList& tables, const QString& message)
{
    for (const QString& table : tables) {
        bool ok = false;
        try {
            // A view counts as well as a table, and a database error during the lookup counts as
            // not reachable.
            ok = db.tableExists(table) || db.viewExists(table);
        } catch (const platform::DatabaseError&) {
            ok = false;
        }
        if (!ok) {
            platform::tell(message, programTitle(), platform::MessageIcon::None);
            return false;
        }
    }
    return true;
}

// A range needs both dates and a cut-off only the start; with a needed date invalid the result is
// empty, so the header carries no period.
QString periodText(reports::PeriodKind kind, const ReportRequest& request)
{
    switch (kind) {
    case reports::PeriodKind::Range:
        if (request.startDate.isValid() && request.endDate.isValid())
            return QStringLiteral("Período: %1 a %2").arg(platform::formatDate(request.startDate), platform::formatDate(request.endDate));
        break;
    case reports::PeriodKind::Start:
        if (request.startDate.isValid())
            return QStringLiteral("Data de corte: %1").arg(platform::formatDate(request.startDate));
        break;
    case reports::PeriodKind::None:
        break;
    }
    return {};
}

} // namespace

ReportLauncher::ReportLauncher()
{
    // The runner captures this, so the launcher must outlive every call through it; the static in
    // instance() lasts until the program ends.
    desk::setReportRunner([this](const ReportRequest& request) { return run(request); });
}

ReportLauncher& ReportLauncher::instance()
{
    static ReportLauncher launcher;
    return launcher;
}

// Asked for a new printer at each printed run; without a factory a high-resolution QPrinter is
// used.
void ReportLauncher::setPrinterFactory(std::function<std::unique_ptr<QPrinter>()> factory)
{
    m_printerFactory = std::move(factory);
}

void ReportLauncher::setPreviewOwner(QWidget* owner)
{
    m_previewOwner = owner;
}

int ReportLauncher::zoomLevel(double zoom)
{
    // Rounds halves to the even neighbour, whatever mode the thread was in: 112.5 gives 112 and
    // 113.5 gives 114. The previous mode is put back so other arithmetic is not affected.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double level = std::nearbyint(zoom);
    std::fesetround(previous);
    return static_cast<int>(level);
}

ReportRunResult ReportLauncher::run(const ReportRequest& request)
{
    // A second request can arrive while the first is still on the stack, because runChecked()
    // processes events before it shows anything.
    if (m_running) {
        platform::tell(QStringLiteral("Aguarde: outro relatório ainda está sendo carregado."), programTitle(), platform::MessageIcon::Information);
        return ReportRunResult::Refused;
    }
    m_running = true;
    // Taken before any work, so that a log-off at any point of the run makes the later comparison
    // differ.
    m_logOffsAtStart = common::logOffsSoFar();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Declared outside the try, so it covers every return and lets go only after a failure message
    // has been closed; until then further requests are refused.
    const auto done = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        m_running = false;
    });
    try {
        return runChecked(request);
    } catch (const reports::ReportError& e) {
        platform::tellError(e.text(), kFailureTitle);
    } catch (const platform::DatabaseError& e) {
        platform::tellError(e.userText(), kFailureTitle);
    } catch (const std::exception& e) {
        platform::tellError(QString::fromUtf8(e.what()), kFailureTitle);
    }
    return ReportRunResult::Failed;
}

// Throws for a missing entry, definition or sub-report, leaving the message to run(). Unreachable
// tables do not throw: they are told to the user and the report goes on without that data.
ReportRunResult ReportLauncher::runChecked(const ReportRequest& request)
{
    Session& session = currentSession();
    const ReportEntry* entry = ReportCatalogue::find(request.key);
    if (!entry)
        throw reports::ReportError(QStringLiteral("O relatório \"%1\" não existe no catálogo de relatórios.").arg(request.key));

    const QString folder = session.CAMINHO_RELATORIOS;
    const ReportFiles files(UpdateSources::fromSession(session));
    const reports::ReportDefinition main = openDefinition(files, folder, entry->file);

    const qint64 loggedCompany = session.login.ID_EMPRESA_LOGADA;
    const std::optional<QString> formula = ReportCatalogue::formula(*entry, request, loggedCompany);
    if (formula) // a formula outside the language stops the run before anything is read
        static_cast<void>(reports::SelectionFormula::toSql(*formula, main.formulaFields));

    // Each sub-report the catalogue names must be linked in the main definition, otherwise the run
    // stops before the database is asked anything.
    for (const QString& name : entry->subreports)
        if (!main.subreport(name))
            throw reports::ReportError(QStringLiteral("O relatório %1 não tem o sub-relatório %2.").arg(entry->file, name));
    std::vector<reports::ReportDefinition> subreports;
    // Filled in the order of main.subreports, so one index serves the links, these definitions and
    // the unreadable flags.
    for (const reports::SubreportLink& link : main.subreports)
        subreports.push_back(openDefinition(files, folder, link.file));

    platform::Database& db = session.database();
    const bool mainReadable = tablesReachable(db, main.tables(), QStringLiteral("Erro"));
    std::vector<bool> unreadable(subreports.size(), false);
    // n is the place in the catalogue entry and s the place among the links. If the catalogue
    // lists only B and the definition links A then B, a failure of B sets unreadable[1] but reads
    // "Erro - Sub 1". Links the catalogue does not list are not tested here.
    for (qsizetype n = 0; n < entry->subreports.size(); ++n) {
        for (std::size_t s = 0; s < main.subreports.size(); ++s) {
            if (main.subreports[s].file != entry->subreports[n])
                continue;
            unreadable[s] = !tablesReachable(db, subreports[s].tables(), QStringLiteral("Erro - Sub %1").arg(n + 1));
        }
    }

    // Zero goes to the loader for an entry that spans companies; the "company" parameter below
    // still carries the logged one.
    const qint64 company = entry->spansCompanies() ? 0 : loggedCompany;
    // An invalid date is passed as a null that keeps the QDate type, and the ids, held as floating
    // point, are rounded rather than cut: 41.9999 becomes 42.
    const reports::QueryParameters parameters = {
        { QStringLiteral("start"), request.startDate.isValid() ? QVariant(request.startDate) : QVariant(QMetaType::fromType<QDate>()) },
        { QStringLiteral("end"), request.endDate.isValid() ? QVariant(request.endDate) : QVariant(QMetaType::fromType<QDate>()) },
        { QStringLiteral("company"), loggedCompany },
        { QStringLiteral("record"), static_cast<qint64>(std::llround(request.recordId)) },
        { QStringLiteral("document"), static_cast<qint64>(std::llround(request.documentId)) },
    };
    // With the main tables unreachable the content still gets its definitions, and dataRead =
    // false marks that no rows were fetched, so a preview can be built either way.
    auto content = std::make_unique<reports::ReportContent>();
    if (mainReadable) {
        *content
            = reports::ReportLoader(db).load(main, std::move(subreports), formula.value_or(QString()), company, parameters, unreadable);
    } else {
        content->definition = main;
        content->subreports = std::move(subreports);
        content->dataRead = false;
    }

    const ReportCompanyHeader company_ = ReportCompanyHeader::read(db, loggedCompany);
    reports::ReportHeader header { company_.name, {}, periodText(main.period, request), QDateTime::currentDateTime() };
    // A logo path whose file is gone leaves the header without a picture instead of failing the
    // report.
    if (!company_.logoPath.isEmpty() && QFileInfo::exists(company_.logoPath))
        header.logo.load(company_.logoPath);

    // The window system goes on while the report loads; a run asked for now is refused.
    QCoreApplication::processEvents();
    // A log-off meanwhile (LOGIN pressed) took the clerk who asked: nothing of theirs is shown
    // over the log-in window, nor to the clerk who logs in next.
    if (common::logOffsSoFar() != m_logOffsAtStart)
        return ReportRunResult::Dropped;

    auto* preview = new reports::ReportPreview(std::move(content), std::move(header), m_previewOwner.data());
    // Zero or a negative zoom leaves the preview at its own level.
    if (request.zoom > 0)
        preview->setZoomLevel(zoomLevel(request.zoom));
    // Printing goes through a preview that is never shown, so it is scheduled for deletion here
    // instead of waiting for a user to close it.
    if (request.print) {
        std::unique_ptr<QPrinter> printer = m_printerFactory ? m_printerFactory() : std::make_unique<QPrinter>(QPrinter::HighResolution);
        const bool printed = preview->printOn(*printer);
        preview->deleteLater();
        return printed ? ReportRunResult::Printed : ReportRunResult::Failed;
    }
    preview->show();
    // Emitted only for a preview on screen; printed, dropped and failed runs do not reach it.
    emit previewShown(preview);
    return ReportRunResult::Shown;
}

} // namespace shell
