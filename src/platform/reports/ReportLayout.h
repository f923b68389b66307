#pragma once

#include "platform/reports/ReportContent.h"

#include <QPageLayout>
#include <QRectF>

#include <utility>
#include <vector>

namespace platform::reports {

enum class BandKind { GroupHeader, Detail, GroupFooter, GrandTotal, SubCaption, SubHeader, SubDetail, SubTotal, Message };

// One horizontal strip of a page body. Sizes are in points.
struct Band {
    BandKind kind = BandKind::Detail;
    double height = 0;
    int level = 0; // group level, or the subreport's index
    const ReportRow* row = nullptr;
    QString text;
    std::vector<Decimal> totals;
    qint64 count = 0;
    bool shaded = false;
};

// The bands of a report and how they fall on pages: every page repeats the page header and the
// column captions, and ends with the page footer. Geometry is fixed in points, so a report has
// the same pages on the screen, the printer and in a PDF.
class ReportLayout {
public:
    static constexpr double kPageHeader = 72;
    static constexpr double kCaptions = 16;
    static constexpr double kFooter = 18;
    static constexpr double kRow = 11.5;
    static constexpr double kGroupHeader = 15;
    static constexpr double kTotal = 14;
    static constexpr double kGrandTotal = 18;
    static constexpr double kSubIndent = 18;

    explicit ReportLayout(const ReportContent& content);

    const ReportContent& content() const { return m_content; }
    const std::vector<Band>& bands() const { return m_bands; }
    // Band ranges [first, end) of each page.
    const std::vector<std::pair<std::size_t, std::size_t>>& pages() const { return m_pages; }
    QPageLayout pageLayout() const;
    // The printable area in points, from its own top-left corner.
    QSizeF bodySize() const;
    // Widths of a definition's columns filling `width` points in proportion to their widths.
    static std::vector<double> columnWidths(const ReportDefinition& definition, double width);
    // A total line's label takes the columns left of the first total; when the first column
    // has a total there is no room, and the label goes on a line of its own above the figures.
    static bool labelAboveTotals(const ReportDefinition& definition);

private:
    void build();
    void addSubreports(const ReportRow& row);
    void addSubreport(std::size_t index, const std::vector<ReportRow>& rows, const ReportRow* owner);
    void paginate();

    const ReportContent& m_content;
    std::vector<Band> m_bands;
    std::vector<std::pair<std::size_t, std::size_t>> m_pages;
};

} // namespace platform::reports
