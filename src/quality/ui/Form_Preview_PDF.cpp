/*
 * Finds or creates the PDF window through viewerInstance and loads a file into its document. The
 * view is tied to the document once, in the constructor, so loading or closing the document is
 * enough to change the pages shown.
 */
#include "quality/ui/Form_Preview_PDF.h"

#include "platform/widgets/DialogService.h"
#include "quality/ui/ViewerWindows.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

namespace quality {

using namespace Qt::StringLiterals;

Form_Preview_PDF::Form_Preview_PDF(QWidget* parent)
    : platform::FormBase(parent)
    , m_document(new QPdfDocument(this))
    , m_view(new QPdfView(this))
{
    setObjectName(kName);
    setWindowTitle(u"Visualizando Arquivo PDF"_s);
    m_view->setObjectName(u"pdfmain"_s);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    // The view fills the window at any size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void Form_Preview_PDF::Abre_PDF(const QString& caminho)
{
    if (caminho.isEmpty()) {
        m_document->close();
    } else if (m_document->load(caminho) != QPdfDocument::Error::None) {
        // Closing leaves the view blank, so no pages of an earlier file stay on screen beside a
        // message about this one.
        m_document->close();
        platform::tellError(u"Não foi possível abrir o arquivo PDF \"%1\"."_s.arg(caminho));
    }
    maximiseWindow(this);
}

Form_Preview_PDF* Form_Preview_PDF::show(QWidget* caller, const QString& caminho, desk::WindowRegistry* registry)
{
    // A null registry falls back to the one desk::windowRegistry() gives; a null viewer is
    // returned without loading.
    auto* viewer = qobject_cast<Form_Preview_PDF*>(viewerInstance(
        caller, kName, [] { return new Form_Preview_PDF; }, registry ? *registry : desk::windowRegistry(), false));
    if (viewer)
        viewer->Abre_PDF(caminho);
    return viewer;
}

} // namespace quality
