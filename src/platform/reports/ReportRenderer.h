#pragma once

#include "platform/reports/ReportHeader.h"
#include "platform/reports/ReportLayout.h"

class QPagedPaintDevice;
class QPainter;

namespace platform::reports {

// Paints a laid-out report on any paged device: the print preview's printer, a printer, or a
// PDF file.
class ReportRenderer {
public:
    ReportRenderer(const ReportContent& content, ReportHeader header);

    int pageCount() const { return static_cast<int>(m_layout.pages().size()); }
    const ReportLayout& layout() const { return m_layout; }
    QPageLayout pageLayout() const { return m_layout.pageLayout(); }

    // Sets the device's page layout and paints the pages the device asks for (all unless it
    // names a range). False when the device could not start or finish, as a printer that is not
    // there.
    [[nodiscard]] bool paint(QPagedPaintDevice& device) const;
    // Writes the report as PDF: to a temporary name first, renamed when complete. The error
    // text is filled when it fails.
    [[nodiscard]] bool writePdf(const QString& path, QString* error = nullptr) const;

private:
    struct Fonts;
    void paintPage(QPainter& painter, const Fonts& fonts, std::size_t page) const;
    double paintPageHeader(QPainter& painter, const Fonts& fonts, double width) const;
    void paintLine(
        QPainter& painter, const Fonts& fonts, const QFont& font, const QRectF& box, Qt::Alignment alignment, const QString& text) const;
    void paintCaptions(
        QPainter& painter, const Fonts& fonts, const ReportDefinition& definition, double x, double y, double width, double height) const;
    void paintBand(QPainter& painter, const Fonts& fonts, const Band& band, double y, double width) const;
    void paintCells(QPainter& painter, const Fonts& fonts, const ReportDefinition& definition, const QStringList& texts, double x, double y,
        double width, double height, bool bold) const;
    void paintTotals(QPainter& painter, const Fonts& fonts, const ReportDefinition& definition, const Band& band, double x, double y,
        double width, double height) const;

    ReportLayout m_layout;
    ReportHeader m_header;
};

} // namespace platform::reports
