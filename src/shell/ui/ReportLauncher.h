#pragma once

#include "common/ui/desk/Reports.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;

namespace platform::reports {
class ReportPreview;
}

namespace shell {

using desk::ReportRequest;
using desk::ReportRunResult;

// Runs the reports of the catalogue: finds the key, opens its definition (fetched first when it
// is missing) and its subreports, checks that their tables can be read, reads the data and shows
// it in a new "Visualizando Relatório" window of the preview owner. Windows of earlier runs stay
// open. One run at a time: a run asked for while another is loading is refused; one whose clerk
// logged off while it loaded shows and prints nothing. Once created
// it is the desk's report runner, so the windows' IMPRIMIR_RELATORIO runs through it.
class ReportLauncher : public QObject {
    Q_OBJECT
public:
    static ReportLauncher& instance();

    ReportRunResult run(const ReportRequest& request);
    bool isRunning() const { return m_running; }

    // Where the print flag sends the pages: the system's default printer unless set.
    void setPrinterFactory(std::function<std::unique_ptr<QPrinter>()> factory);

    // The window every preview belongs to (the main window): previews are its own windows and
    // close with it at log-off, whichever window asked for the report. None: previews stand
    // alone.
    void setPreviewOwner(QWidget* owner);

    // The zoom a caller's value gives: the nearest whole number, a half to the even neighbour.
    [[nodiscard]] static int zoomLevel(double zoom);

signals:
    void previewShown(platform::reports::ReportPreview* preview);

private:
    ReportLauncher();
    ReportRunResult runChecked(const ReportRequest& request);

    bool m_running = false;
    // The log-offs before the run loading began (common::logOffsSoFar).
    quint64 m_logOffsAtStart = 0;
    std::function<std::unique_ptr<QPrinter>()> m_printerFactory;
    QPointer<QWidget> m_previewOwner;
};

} // namespace shell
