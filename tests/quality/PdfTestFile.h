#pragma once

#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace quality_test {

// A real PDF of that many pages, one line of text each; its path.
inline QString writePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Página %1").arg(page + 1));
    }
    painter.end();
    return path;
}

} // namespace quality_test
