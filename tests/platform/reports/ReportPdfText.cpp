/*
 * Reads PDF files back through QPdfDocument so that tests can check their text or look at a page.
 * A file that does not load gives an empty list or a null image.
 */
#include "ReportPdfText.h"

#include <QPdfDocument>
#include <QPdfSelection>

namespace testing_support {

QStringList pdfPageTexts(const QString& path)
{
    QPdfDocument document;
    QStringList pages;
    if (document.load(path) != QPdfDocument::Error::None)
        return pages;
    for (int p = 0; p < document.pageCount(); ++p)
        pages << document.getAllText(p).text();
    return pages;
}

QImage pdfPageImage(const QString& path, int page, int width)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return {};
    // The height follows the page's own ratio: 595 by 842 points at width 1240 gives 1754 pixels.
    const QSizeF points = document.pagePointSize(page);
    const QSize size(width, static_cast<int>(width * points.height() / points.width()));
    return document.render(page, size);
}

} // namespace testing_support
