#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace testing_support {

// Reads back a PDF the reports wrote: the text of each page, and a page as a picture.
QStringList pdfPageTexts(const QString& path);
QImage pdfPageImage(const QString& path, int page, int width);

} // namespace testing_support
