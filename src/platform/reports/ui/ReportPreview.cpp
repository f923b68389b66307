/*
 * Shows a report in a window of its own and sends the same pages to paper or PDF. The renderer,
 * built on the content the window owns, does all the painting. The viewer asks for pages through
 * its paintRequested signal, answered on the screen printer. Printing makes a separate printer and
 * passes through printOn, while saving a PDF goes straight to the renderer.
 */
#include "platform/reports/ui/ReportPreview.h"

#include "platform/reports/ReportRenderer.h"
#include "platform/widgets/DialogService.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace platform::reports {

// The content must not be null. The renderer is built from *m_content, so m_content has to stay
// declared before m_renderer.
ReportPreview::ReportPreview(std::unique_ptr<ReportContent> content, ReportHeader header, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_content(std::move(content))
    , m_renderer(std::make_unique<ReportRenderer>(*m_content, std::move(header)))
    , m_printer(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
{
    setObjectName(QStringLiteral("form_Preview_Relat"));
    setWindowTitle(caption());
    // Closing deletes the window, so it must be created with new and not be used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 760);

    m_printer->setPageLayout(m_renderer->pageLayout());
    m_viewer = new QPrintPreviewWidget(m_printer.get(), this);
    m_viewer->setObjectName(QStringLiteral("CRViewer1"));
    connect(m_viewer, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintRequested);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tools"));
    // The viewer is the context of each connection, so the actions stop calling it once the
    // destructor has deleted it. It must exist before the first add.
    const auto add = [&](const QString& name, const QString& text, auto slot) {
        QAction* action = tools->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, m_viewer, slot);
    };
    // Pages count from 1. The viewer ignores a number outside its pages, so the previous and next
    // buttons need no check at either end.
    add(QStringLiteral("cmd_PrimeiraPagina"), QStringLiteral("|<"), [this] { m_viewer->setCurrentPage(1); });
    add(QStringLiteral("cmd_PaginaAnterior"), QStringLiteral("<"), [this] { m_viewer->setCurrentPage(m_viewer->currentPage() - 1); });
    add(QStringLiteral("cmd_ProximaPagina"), QStringLiteral(">"), [this] { m_viewer->setCurrentPage(m_viewer->currentPage() + 1); });
    add(QStringLiteral("cmd_UltimaPagina"), QStringLiteral(">|"), [this] { m_viewer->setCurrentPage(m_viewer->pageCount()); });
    tools->addSeparator();
    // These two steps change the viewer alone: zoomLevel() goes on giving the last level passed to
    // setZoomLevel.
    add(QStringLiteral("cmd_Ampliar"), QStringLiteral("+"), [this] { m_viewer->zoomIn(); });
    add(QStringLiteral("cmd_Reduzir"), QStringLiteral("-"), [this] { m_viewer->zoomOut(); });
    add(QStringLiteral("cmd_LarguraPagina"), QStringLiteral("Largura da página"), [this] { setZoomLevel(1); });
    add(QStringLiteral("cmd_PaginaInteira"), QStringLiteral("Página inteira"), [this] { setZoomLevel(2); });
    tools->addSeparator();
    add(QStringLiteral("cmd_Imprimir"), QStringLiteral("Imprimir"), [this] { printWithDialog(); });
    add(QStringLiteral("cmd_SalvarPDF"), QStringLiteral("Salvar PDF"), [this] { savePdf(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_viewer, 1);
    // Comes after the signal is connected and the page layout set, as the pages are painted
    // through both.
    m_viewer->updatePreview();
}

// Defined where ReportRenderer and QPrinter are complete types, which their unique_ptr members
// need. Left to QWidget's destructor, the viewer would go only after m_printer.
ReportPreview::~ReportPreview()
{
    // The viewer paints on the printer until it goes, and does not own it.
    delete m_viewer;
}

int ReportPreview::pageCount() const
{
    return m_renderer->pageCount();
}

void ReportPreview::setZoomLevel(int level)
{
    // Kept as given, even when the percentage is limited below: 150 zooms to 1.5, 5 to 0.1 and
    // 1000 to 4.0. Zero or less is recorded and leaves the view as it is.
    m_zoomLevel = level;
    if (level == 1)
        m_viewer->fitToWidth();
    else if (level == 2)
        m_viewer->fitInView();
    else if (level > 2)
        m_viewer->setZoomFactor(std::clamp(level, 10, 400) / 100.0);
}

bool ReportPreview::printOn(QPrinter& printer) const
{
    // The state is read after painting, so an error met while the pages were sent also counts as
    // not printed.
    if (m_renderer->paint(printer) && printer.printerState() != QPrinter::Error)
        return true;
    QString text;
    // Asked first, so that output to a PDF is reported by its file and not by a printer name.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        text = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QDir::toNativeSeparators(printer.outputFileName()));
    else if (printer.printerName().isEmpty())
        text = QStringLiteral("Nenhuma impressora está disponível.");
    else
        text = QStringLiteral("Não foi possível iniciar a impressora %1.").arg(printer.printerName());
    tell(text + QStringLiteral("\nO relatório não foi impresso."), QStringLiteral("IMPRESSÃO"), MessageIcon::Exclamation);
    return false;
}

void ReportPreview::printWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    // Layout and name are set before the dialog, which receives this printer.
    printer.setPageLayout(m_renderer->pageLayout());
    printer.setDocName(documentName());
    if (!dialogs().print(printer, { documentName(), pageCount() }))
        return;
    // The result can be dropped because printOn has already told the user of a failure.
    static_cast<void>(printOn(printer));
}

void ReportPreview::savePdf()
{
    // A slash would read as a folder in the suggested name: "Vendas 01/02" becomes "Vendas
    // 01-02.pdf".
    QString path = dialogs().saveFile({ QStringLiteral("Salvar PDF"), QStringLiteral("PDF|*.pdf"), {},
        QString(documentName()).replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".pdf") });
    if (path.isEmpty())
        return;
    // "a" becomes "a.pdf", while "a.PDF" stays as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    QString error;
    if (!m_renderer->writePdf(path, &error))
        tell(QStringLiteral("Não foi possível gravar o arquivo %1.\n%2").arg(QDir::toNativeSeparators(path), error), QStringLiteral("Salvar PDF"), MessageIcon::Exclamation);
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString ReportPreview::documentName() const
{
    const QString title = m_content->definition.title.trimmed();
    return title.isEmpty() ? caption() : title;
}

void ReportPreview::paintRequested(QPrinter* printer) const
{
    // The preview's own pages; a failure shows as an empty preview.
    static_cast<void>(m_renderer->paint(*printer));
}

} // namespace platform::reports
