/*
 * Paints the pages of a layout on a paged device, and writes PDF files through the same path.
 * paint() scales the painter so that one unit is a point, makes the fonts for that device and
 * calls paintPage() for each wanted page. A page is drawn from the top down: header, column
 * captions, its bands, then the footer. Rows, captions and figures all end in paintCells(), which
 * keeps columns aligned. Vertical positions come only from the layout's heights, so drawing has to
 * stay within them.
 */
#include "platform/reports/ReportRenderer.h"

#include "platform/reports/ShapedTexts.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <memory>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::reports {

namespace {

const QColor kInk(0x20, 0x20, 0x20);
const QColor kMuted(0x60, 0x60, 0x60);
const QColor kRule(0x80, 0x80, 0x80);
const QColor kCaptionFill(0xE4, 0xE8, 0xEE);
const QColor kGroupFill(0xF0, 0xF2, 0xF5);
const QColor kShade(0xF7, 0xF7, 0xF7);
// Space in points kept free on each side of a cell's text.
constexpr double kCellPadding = 2.5;

QString totalText(const ColumnDefinition& c, const Decimal& sum, qint64 count)
{
    // A count shows the number of rows and ignores the sum and the mask.
    if (c.total == TotalKind::Count)
        return QString::number(count);
    // Without a mask, integer sums print with no decimals and other sums with two.
    const QString mask = c.kind == ValueKind::Integer ? (c.mask.isEmpty() ? QStringLiteral("###,##0") : c.mask) : c.mask;
    return formatNumber(sum, mask.isEmpty() ? QStringLiteral("###,##0.00") : mask);
}

// Several lines or tab stops: such a text goes through the painter's own layout.
bool hasBreaks(const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

} // namespace

namespace {

// Paints a one-line text vertically centred in the cell when it fits its width, from the one
// shaping that also measured it; false (nothing painted) when it has to be cut short.
bool paintFittingText(
    QPainter& painter, const ShapedText& text, const QRectF& cell, Qt::Alignment alignment, double lineHeight)
{
    const double natural = text.width;
    if (natural > cell.width())
        return false;
    // A text 40 wide in a cell from 10 to 110 starts at 10 when left-aligned, at 70 when
    // right-aligned and at 40 when centred.
    double x = cell.left();
    if (alignment & Qt::AlignRight)
        x = cell.right() - natural;
    else if (alignment & Qt::AlignHCenter)
        x = cell.left() + (cell.width() - natural) / 2;
    const QPointF origin(x, cell.top() + (cell.height() - lineHeight) / 2);
    // A shaping that carries a layout is drawn through it; otherwise its glyph runs are painted
    // one by one from the same origin.
    if (text.layout) {
        text.layout->draw(&painter, origin);
        return true;
    }
    for (const QGlyphRun& run : text.runs)
        painter.drawGlyphRun(origin, run);
    return true;
}

// Qt's PDF engine compresses each page through two fresh 10 MB buffers. With glibc's sliding
// thresholds they are carved from the heap's top and handed back to the kernel after every page,
// so each page faults them in again; a fixed threshold above their size keeps them warm.
void keepPageBuffersWarm()
{
#if defined(__GLIBC__)
    static std::once_flag once;
    // These settings hold for the whole process, so they are made once however many reports are
    // painted. The trim limit of 64 MB leaves room for both freed buffers to stay in the heap.
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    });
#endif
}

} // namespace

// Fonts sized in points of the page, whatever the device's resolution.
struct ReportRenderer::Fonts {
    QFont company, title, normal, small, bold, caption, subNormal;
    std::unique_ptr<QFontMetricsF> normalMetrics, boldMetrics, captionMetrics, subMetrics;
    // Mutable because the painting methods receive the fonts as const and still ask it for
    // shapings. It lives as long as one call of paint(), like the device the fonts are made for.
    mutable ShapedTexts shaped;

    Fonts(double scale, QPaintDevice* device)
    {
        // Made for the device once: a cell's layout then shares the font's resolved engines
        // instead of looking them up again for every cell.
        const auto make = [scale, device](double points, bool bold, bool italic = false) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setStyleHint(QFont::SansSerif);
            // The painter's scale enlarges the font again, so it is divided out here. At 600 dpi
            // the scale is 8.33: a 7.5 point font is made as 0.9 points, which is 7.5 device
            // pixels, and the painter enlarges it to 62.5 pixels, the true size of 7.5 points.
            f.setPointSizeF(points / scale);
            f.setBold(bold);
            f.setItalic(italic);
            return QFont(f, device);
        };
        company = make(11, true);
        title = make(14, true);
        normal = make(7.5, false);
        small = make(7, false);
        bold = make(7.5, true);
        caption = make(7.5, true);
        subNormal = make(7, false);
        normalMetrics = std::make_unique<QFontMetricsF>(normal, device);
        boldMetrics = std::make_unique<QFontMetricsF>(bold, device);
        captionMetrics = std::make_unique<QFontMetricsF>(caption, device);
        subMetrics = std::make_unique<QFontMetricsF>(subNormal, device);
    }

    // The bold and caption fonts are made alike, so a caption already matches the first test and
    // gets equal measures. A font not listed here falls back to the normal metrics, so a new cell
    // font needs its own case.
    const QFontMetricsF& metricsOf(const QFont& f) const
    {
        if (f == bold)
            return *boldMetrics;
        if (f == caption)
            return *captionMetrics;
        if (f == subNormal)
            return *subMetrics;
        return *normalMetrics;
    }
};

// The layout is built and paginated right here and keeps a reference to the content, so the
// content must outlive the renderer.
ReportRenderer::ReportRenderer(const ReportContent& content, ReportHeader header)
    : m_layout(content)
    , m_header(std::move(header))
{
}

bool ReportRenderer::paint(QPagedPaintDevice& device) const
{
    keepPageBuffersWarm();
    // Set before the painter begins, so that the first page already has the report's size and
    // orientation.
    device.setPageLayout(m_layout.pageLayout());
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // From here on coordinates are in points, the unit of the layout's heights and widths.
    const double scale = device.logicalDpiX() / 72.0;
    painter.scale(scale, scale);
    const Fonts fonts(scale, &device);
    const QPageRanges ranges = device.pageRanges();
    bool first = true;
    for (std::size_t page = 0; page < m_layout.pages().size(); ++page) {
        // Page ranges count from 1 and the layout's pages from 0. No ranges means the whole
        // report.
        if (!ranges.isEmpty() && !ranges.contains(static_cast<int>(page) + 1))
            continue;
        // The device is already on a page once painting begins, so a new one is asked for only
        // between printed pages; otherwise the output would open with a blank sheet.
        if (!first && !device.newPage())
            return false;
        first = false;
        // The page keeps its index in the full report, so printing only page 3 of 10 still shows
        // "Página 3 de 10".
        paintPage(painter, fonts, page);
    }
    return painter.end();
}

bool ReportRenderer::writePdf(const QString& path, QString* error) const
{
    // The data goes to a temporary file that takes the target's place on commit, so a failed run
    // leaves an existing PDF as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // The writer lives in its own block so that it is destroyed, and done with the file,
        // before the commit below.
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Quintara"));
        writer.setTitle(m_layout.content().definition.title);
        if (!paint(writer)) {
            // Marks the file as abandoned, so the partial PDF never replaces the target.
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("Não foi possível gerar o PDF.");
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void ReportRenderer::paintPage(QPainter& painter, const Fonts& fonts, std::size_t page) const
{
    const QSizeF body = m_layout.bodySize();
    const double width = body.width();
    const ReportDefinition& d = m_layout.content().definition;

    // The header returns the height it takes, which is where the column captions start.
    double y = paintPageHeader(painter, fonts, width);
    paintCaptions(painter, fonts, d, 0, y, width, ReportLayout::kCaptions);
    y += ReportLayout::kCaptions;

    // The second index is one past the page's last band.
    const auto [first, end] = m_layout.pages()[page];
    for (std::size_t i = first; i < end; ++i) {
        const Band& band = m_layout.bands()[i];
        paintBand(painter, fonts, band, y, width);
        // Advances by the height paginate() counted, whatever was drawn, or the bands could run
        // into the footer.
        y += band.height;
    }

    // Footer: report title and page number.
    const double footerTop = body.height() - ReportLayout::kFooter + 4;
    // Of the 18 points kept for the footer, 4 stay blank above the rule and the text box takes the
    // last 12, ending at the foot of the body.
    painter.setPen(QPen(kRule, 0.5));
    painter.drawLine(QPointF(0, footerTop), QPointF(width, footerTop));
    painter.setFont(fonts.small);
    painter.setPen(kMuted);
    const QRectF footer(0, footerTop + 2, width, ReportLayout::kFooter - 6);
    paintLine(painter, fonts, fonts.small, footer, Qt::AlignLeft, d.title);
    paintLine(painter, fonts, fonts.small, footer, Qt::AlignRight, QStringLiteral("Página %1 de %2").arg(page + 1).arg(pageCount()));
}

double ReportRenderer::paintPageHeader(QPainter& painter, const Fonts& fonts, double width) const
{
    const double logoHeight = 44;
    double textLeft = 0;
    if (!m_header.logo.isNull()) {
        // The logo is fitted into 110 by 44 points without distortion: an image of 400 by 100
        // becomes 110 by 27.5, and the text then starts at 120.
        const QSizeF size = QSizeF(m_header.logo.size()).scaled(QSizeF(110, logoHeight), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF(0, 0), size), m_header.logo);
        textLeft = size.width() + 10;
    }
    painter.setPen(kInk);
    painter.setFont(fonts.company);
    paintLine(painter, fonts, fonts.company, QRectF(textLeft, 0, width * 0.62 - textLeft, 16), Qt::AlignLeft, m_header.companyName);
    painter.setFont(fonts.small);
    painter.setPen(kMuted);
    if (m_header.printedAt.isValid())
        paintLine(painter, fonts, fonts.small, QRectF(width * 0.6, 0, width * 0.4, 12), Qt::AlignRight,
            QStringLiteral("Emitido em %1 %2")
                .arg(formatDate(m_header.printedAt.date()), m_header.printedAt.time().toString(QStringLiteral("HH:mm"))));
    painter.setPen(kInk);
    painter.setFont(fonts.title);
    paintLine(painter, fonts, fonts.title, QRectF(textLeft, 20, width - textLeft, 22), Qt::AlignLeft, m_layout.content().definition.title);
    if (!m_header.period.isEmpty()) {
        painter.setFont(fonts.normal);
        painter.setPen(kMuted);
        paintLine(painter, fonts, fonts.normal, QRectF(textLeft, 44, width - textLeft, 12), Qt::AlignLeft, m_header.period);
    }
    // The rule lies 8 points above the end of the header, clear of the logo's 44 points and of the
    // period line, which ends at 56.
    const double rule = ReportLayout::kPageHeader - 8;
    painter.setPen(QPen(kInk, 1.2));
    painter.drawLine(QPointF(0, rule), QPointF(width, rule));
    // The height is the same with or without logo and period, because paginate() reserved exactly
    // this much on every page.
    return ReportLayout::kPageHeader;
}

// A one-line text vertically centred in its box exactly where QPainter::drawText paints it, from
// the kept shaping: drawText centres the line's unrounded height, and puts the line below the
// font's leading rounded up (so only fonts without leading take this way). A text that does not
// fit the box whole is left to drawText, which clips it.
void ReportRenderer::paintLine(
    QPainter& painter, const Fonts& fonts, const QFont& font, const QRectF& box, Qt::Alignment alignment, const QString& text) const
{
    if (!hasBreaks(text)) {
        const ShapedText& shaped = fonts.shaped.shaped(font, text, painter.device());
        // paintFittingText() must be the last test, since it paints when it succeeds; a true
        // result means the text is already on the page.
        if (shaped.leading == 0 && shaped.height <= box.height() && paintFittingText(painter, shaped, box, alignment, shaped.exactHeight))
            return;
    }
    painter.drawText(box, alignment | Qt::AlignVCenter, text);
}

void ReportRenderer::paintCaptions(
    QPainter& painter, const Fonts& fonts, const ReportDefinition& definition, double x, double y, double width, double height) const
{
    // The fill goes first, as it would cover the captions otherwise.
    painter.fillRect(QRectF(x, y, width, height), kCaptionFill);
    QStringList captions;
    for (const ColumnDefinition& c : definition.columns)
        captions << c.caption;
    paintCells(painter, fonts, definition, captions, x, y, width, height, true);
    painter.setPen(QPen(kRule, 0.6));
    painter.drawLine(QPointF(x, y + height), QPointF(x + width, y + height));
}

void ReportRenderer::paintCells(QPainter& painter, const Fonts& fonts, const ReportDefinition& definition, const QStringList& texts,
    double x, double y, double width, double height, bool bold) const
{
    // The left edge tells the two tables apart: the main one starts at 0 and subreports at their
    // indent. A main table drawn at another x would get the smaller subreport font.
    const QFont& font = bold ? fonts.caption : (x > 0 ? fonts.subNormal : fonts.normal);
    const QFontMetricsF& metrics = fonts.metricsOf(font);
    painter.setFont(font);
    painter.setPen(kInk);
    // Widths depend only on the definition and the total width, so captions, rows and totals of
    // one table share the same column edges.
    const std::vector<double> widths = ReportLayout::columnWidths(definition, width);
    double left = x;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // A list shorter than the columns gives empty texts here, and those cells stay blank.
        const QString text = texts.value(static_cast<qsizetype>(i));
        if (!text.isEmpty()) {
            // A column 50 points wide leaves 45 for its text.
            const QRectF cell(left + kCellPadding, y, widths[i] - 2 * kCellPadding, height);
            bool painted = false;
            if (!hasBreaks(text)) {
                const ShapedText& shaped = fonts.shaped.shaped(font, text, painter.device());
                painted = paintFittingText(painter, shaped, cell, definition.columns[i].alignment, shaped.height);
            }
            // Reached by texts that are too wide, which are cut with an ellipsis, and by those
            // with line breaks or tabs.
            if (!painted)
                painter.drawText(cell, definition.columns[i].alignment | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, cell.width()));
        }
        // Moves on for blank cells too, or later texts would slide into the wrong column.
        left += widths[i];
    }
}

void ReportRenderer::paintTotals(QPainter& painter, const Fonts& fonts, const ReportDefinition& definition, const Band& band, double x,
    double y, double width, double height) const
{
    QStringList texts;
    for (std::size_t i = 0; i < definition.columns.size(); ++i) {
        const ColumnDefinition& c = definition.columns[i];
        // The band must hold one total per column of this same definition; at() throws when there
        // are fewer. Columns without a total get an empty text, which leaves room for the label.
        texts << (c.total == TotalKind::None ? QString() : totalText(c, band.totals.at(i), band.count));
    }
    // The label takes the columns left of the first total, or a line of its own above them.
    const std::vector<double> widths = ReportLayout::columnWidths(definition, width);
    double labelWidth = 0;
    // With widths of 100, 80 and 60 and a total only in the third column, the label gets 180
    // points. When the first column has a total the sum is 0, and the label takes the full width
    // on its own line.
    for (std::size_t i = 0; i < definition.columns.size() && definition.columns[i].total == TotalKind::None; ++i)
        labelWidth += widths[i];
    if (labelWidth <= 0)
        labelWidth = width;
    // A group footer with the label above is 25.5 points high and passes 24.5 here: 11.5 go to the
    // label and 13 to the figures. Otherwise both share the full height.
    const double labelHeight = ReportLayout::labelAboveTotals(definition) ? ReportLayout::kRow : height;
    const double figuresTop = labelHeight < height ? y + labelHeight : y;
    paintCells(painter, fonts, definition, texts, x, figuresTop, width, height - (figuresTop - y), true);
    painter.setFont(fonts.bold);
    // The label is drawn in the ink colour that paintCells() has just set, so it must come after
    // that call.
    painter.drawText(QRectF(x + kCellPadding, y, labelWidth - 2 * kCellPadding, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
        fonts.boldMetrics->elidedText(band.text, Qt::ElideRight, labelWidth - 2 * kCellPadding));
}

void ReportRenderer::paintBand(QPainter& painter, const Fonts& fonts, const Band& band, double y, double width) const
{
    const ReportContent& content = m_layout.content();
    const ReportDefinition& d = content.definition;
    const double subX = ReportLayout::kSubIndent;
    const double subWidth = width - subX;
    // The band's level is a group level for group bands and a subreport index for subreport bands,
    // so each case reads it in its own way.
    switch (band.kind) {
    case BandKind::Message:
        painter.setFont(fonts.normal);
        painter.setPen(kMuted);
        painter.drawText(QRectF(0, y, width, band.height), Qt::AlignLeft | Qt::AlignVCenter, band.text);
        break;
    case BandKind::GroupHeader: {
        // Each group level moves its header 8 points to the right.
        const double indent = band.level * 8.0;
        // A header band of 15 points is filled for 12 of them, with 2 left blank above and 1
        // below.
        painter.fillRect(QRectF(indent, y + 2, width - indent, band.height - 3), kGroupFill);
        painter.setFont(fonts.bold);
        painter.setPen(kInk);
        painter.drawText(QRectF(indent + kCellPadding, y + 2, width - indent, band.height - 3), Qt::AlignLeft | Qt::AlignVCenter,
            fonts.boldMetrics->elidedText(band.text, Qt::ElideRight, width - indent - 2 * kCellPadding));
        break;
    }
    case BandKind::Detail:
        if (band.shaded)
            painter.fillRect(QRectF(0, y, width, band.height), kShade);
        paintCells(painter, fonts, d, band.row->texts, 0, y, width, band.height, false);
        break;
    case BandKind::GroupFooter: {
        if (band.shaded)
            painter.fillRect(QRectF(0, y, width, band.height), kShade);
        // The rule sets a subtotal apart from the lines above it. The innermost group of a report
        // without details is itself an ordinary line, so it gets none.
        if (d.showDetails || band.level + 1 < static_cast<int>(d.groups.size())) {
            painter.setPen(QPen(kRule, 0.5));
            painter.drawLine(QPointF(0, y + 1), QPointF(width, y + 1));
        }
        // The band is shared by every repaint and is const, so the row count is appended to a
        // copy.
        Band shown = band;
        shown.text = band.text + QStringLiteral(" (%1)").arg(band.count);
        paintTotals(painter, fonts, d, shown, 0, y + 1, width, band.height - 1);
        break;
    }
    case BandKind::GrandTotal: {
        painter.setPen(QPen(kInk, 0.8));
        // Two rules, at 3 and 5 points, mark the grand total; its text and figures use the rest of
        // the band below them.
        painter.drawLine(QPointF(0, y + 3), QPointF(width, y + 3));
        painter.drawLine(QPointF(0, y + 5), QPointF(width, y + 5));
        Band shown = band;
        // Replaces the band's own text with one that has the row count, as in "Total geral (1
        // registro)" or "Total geral (2 registros)".
        shown.text = QStringLiteral("Total geral (%1 %2)")
                         .arg(band.count)
                         .arg(band.count == 1 ? QStringLiteral("registro") : QStringLiteral("registros"));
        paintTotals(painter, fonts, d, shown, 0, y + 5, width, band.height - 5);
        break;
    }
    case BandKind::SubCaption:
        painter.setFont(fonts.caption);
        painter.setPen(kMuted);
        // Aligned to the bottom, so the extra 2 points of a caption band separate it from the row
        // above.
        painter.drawText(QRectF(subX, y, subWidth, band.height), Qt::AlignLeft | Qt::AlignBottom, band.text);
        break;
    case BandKind::SubHeader: {
        const ReportDefinition& sub = content.subreports[static_cast<std::size_t>(band.level)];
        QStringList captions;
        for (const ColumnDefinition& c : sub.columns)
            captions << c.caption;
        painter.setPen(QPen(kRule, 0.4));
        painter.drawLine(QPointF(subX, y + band.height), QPointF(width, y + band.height));
        paintCells(painter, fonts, sub, captions, subX, y, subWidth, band.height, true);
        break;
    }
    case BandKind::SubDetail:
        // Subreport tables are narrower by their indent, so their right edge still meets that of
        // the main table.
        paintCells(painter, fonts, content.subreports[static_cast<std::size_t>(band.level)], band.row->texts, subX, y, subWidth,
            band.height, false);
        break;
    case BandKind::SubTotal:
        painter.setPen(QPen(kRule, 0.4));
        painter.drawLine(QPointF(subX, y + 1), QPointF(width, y + 1));
        // Totals follow the subreport's own columns, not the main ones, since the band's sums were
        // made with one slot for each of them.
        paintTotals(painter, fonts, content.subreports[static_cast<std::size_t>(band.level)], band, subX, y + 1, subWidth, band.height - 1);
        break;
    }
}

} // namespace platform::reports
