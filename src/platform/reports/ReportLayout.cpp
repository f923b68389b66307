/*
 * Turns loaded rows into one flat list of bands and then cuts that list into page ranges. The
 * constructor runs both steps in that order, since paginate() works from the heights build() gave
 * the bands. Bands point at the rows of the content and the layout holds the content by reference,
 * so the content must outlive the layout and its row lists must not change meanwhile.
 */
#include "platform/reports/ReportLayout.h"

#include <QPageSize>

namespace platform::reports {

namespace {

// Running sums and row count of one group level, one subreport or the whole report, with one sum
// per column of the definition.
struct Accumulator {
    std::vector<Decimal> sums;
    qint64 count = 0;

    explicit Accumulator(std::size_t columns)
        : sums(columns)
    {
    }
    void add(const ReportRow& row)
    {
        // Stops at the shorter list, so a row with fewer numbers leaves the remaining sums as they
        // are.
        for (std::size_t i = 0; i < sums.size() && i < row.numbers.size(); ++i)
            sums[i] += row.numbers[i];
        ++count;
    }
};

} // namespace

ReportLayout::ReportLayout(const ReportContent& content)
    : m_content(content)
{
    build();
    paginate();
}

QPageLayout ReportLayout::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), m_content.definition.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

QSizeF ReportLayout::bodySize() const
{
    // An A4 portrait page of about 595 by 842 points loses 28.35 on each side, which leaves
    // roughly 538 by 785.
    return pageLayout().paintRect(QPageLayout::Point).size();
}

std::vector<double> ReportLayout::columnWidths(const ReportDefinition& definition, double width)
{
    double total = 0;
    for (const ColumnDefinition& c : definition.columns)
        total += c.widthMm;
    std::vector<double> widths;
    // Columns of 30 and 60 mm in 450 points become 150 and 300. When the widths add up to nothing
    // each column gets 0, which avoids a division by zero.
    for (const ColumnDefinition& c : definition.columns)
        widths.push_back(total > 0 ? width * c.widthMm / total : 0);
    return widths;
}

bool ReportLayout::labelAboveTotals(const ReportDefinition& definition)
{
    return !definition.columns.empty() && definition.columns.front().total != TotalKind::None;
}

void ReportLayout::build()
{
    const ReportDefinition& d = m_content.definition;
    // A message takes the place of all other bands, the grand total included.
    if (!m_content.dataRead) {
        m_bands.push_back(
            { BandKind::Message, kGroupHeader, 0, nullptr, QStringLiteral("Os dados do relatório não puderam ser lidos."), {}, 0, false });
        return;
    }
    if (m_content.rows.empty()) {
        m_bands.push_back(
            { BandKind::Message, kGroupHeader, 0, nullptr, QStringLiteral("Nenhum registro encontrado para a seleção."), {}, 0, false });
        return;
    }

    const std::size_t columns = d.columns.size();
    const std::size_t levels = d.groups.size();
    const double labelLine = labelAboveTotals(d) ? kRow : 0;
    std::vector<Accumulator> groups(levels, Accumulator(columns));
    Accumulator grand(columns);
    const ReportRow* previous = nullptr;
    bool shaded = false;

    // Closes groups from the innermost level out to `from`, so inner subtotals print above outer
    // ones. Labels come from `previous`, the last row of the closing groups, so it must be set
    // whenever there are groups to close.
    const auto closeGroups = [&](std::size_t from) {
        for (std::size_t level = levels; level-- > from;) {
            const GroupDefinition& g = d.groups[level];
            // Without details the innermost group's footer is its only line, so it is added even
            // when its subtotals are off, and it carries the plain group text as label.
            const bool summary = !d.showDetails && level + 1 == levels;
            if (g.subtotals || summary) {
                const QString label = summary ? previous->groupTexts[static_cast<qsizetype>(level)]
                                              : QStringLiteral("Total %1%2")
                                                    .arg(g.caption.isEmpty() ? QString() : g.caption + QLatin1Char(' '),
                                                        previous->groupTexts[static_cast<qsizetype>(level)]);
                m_bands.push_back({ BandKind::GroupFooter, (summary ? kRow + 1 : kTotal) + labelLine, static_cast<int>(level), previous, label,
                    groups[level].sums, groups[level].count, summary && (shaded = !shaded) });
            }
            // Reset even when no footer was added, or the next group would start with this one's
            // sums.
            groups[level] = Accumulator(columns);
        }
    };

    for (const ReportRow& row : m_content.rows) {
        // The value `levels` stands for no change. A change also restarts every level inside it:
        // going from keys (A, 1) to (B, 1) gives 0, so levels 1 and 0 close and 0 and 1 open,
        // although the inner key is the same.
        std::size_t changed = levels;
        for (std::size_t level = 0; level < levels; ++level) {
            if (!previous || previous->groupKeys[static_cast<qsizetype>(level)] != row.groupKeys[static_cast<qsizetype>(level)]) {
                changed = level;
                break;
            }
        }
        // This has to come before the row is added below, or the closing subtotals would include a
        // row of the next group.
        if (previous && changed < levels)
            closeGroups(changed);
        for (std::size_t level = (previous ? changed : 0); level < levels; ++level) {
            if (!d.showDetails && level + 1 == levels)
                continue; // a summary shows the innermost group as one line
            const GroupDefinition& g = d.groups[level];
            const QString caption = g.caption.isEmpty() ? row.groupTexts[static_cast<qsizetype>(level)]
                                                        : g.caption + QStringLiteral(": ") + row.groupTexts[static_cast<qsizetype>(level)];
            m_bands.push_back({ BandKind::GroupHeader, kGroupHeader, static_cast<int>(level), &row, caption, {}, 0, false });
            // The first detail under a header flips this to true, so each group starts with a
            // shaded row.
            shaded = false;
        }
        // Every level takes every row directly, so an outer total does not depend on the inner
        // ones being printed.
        for (Accumulator& a : groups)
            a.add(row);
        grand.add(row);
        if (d.showDetails) {
            shaded = !shaded;
            m_bands.push_back({ BandKind::Detail, kRow, 0, &row, {}, {}, 0, shaded });
            addSubreports(row);
        }
        previous = &row;
    }
    // No later row closes the last groups. There is at least one row here, so `previous` is set.
    closeGroups(0);
    m_bands.push_back({ BandKind::GrandTotal, kGrandTotal + labelLine, 0, nullptr, QStringLiteral("Total geral"), grand.sums, grand.count, false });
    for (std::size_t s = 0; s < m_content.trailing.size() && s < m_content.subreports.size(); ++s)
        if (m_content.definition.subreports[s].trailing())
            addSubreport(s, m_content.trailing[s], &m_content.rows.front());
}

void ReportLayout::addSubreports(const ReportRow& row)
{
    // The lists are matched by position; the slot of a trailing subreport is skipped here because
    // it prints after the grand total.
    for (std::size_t s = 0; s < row.subreports.size() && s < m_content.subreports.size(); ++s)
        if (!m_content.definition.subreports[s].trailing())
            addSubreport(s, row.subreports[s], &row);
}

void ReportLayout::addSubreport(std::size_t s, const std::vector<ReportRow>& rows, const ReportRow* owner)
{
    {
        const ReportRow& row = *owner;
        const ReportDefinition& sub = m_content.subreports[s];
        const SubreportLink& link = m_content.definition.subreports[s];
        const int index = static_cast<int>(s);
        m_bands.push_back({ BandKind::SubCaption, kRow + 2, index, &row, link.caption.isEmpty() ? sub.title : link.caption, {}, 0, false });
        // With no rows there are just two caption bands: no column captions and no total.
        if (rows.empty()) {
            m_bands.push_back({ BandKind::SubCaption, kRow, index, &row, QStringLiteral("(nenhum registro)"), {}, 0, false });
            return;
        }
        m_bands.push_back({ BandKind::SubHeader, kRow, index, &row, {}, {}, 0, false });
        Accumulator sum(sub.columns.size());
        for (const ReportRow& subRow : rows) {
            m_bands.push_back({ BandKind::SubDetail, kRow - 0.5, index, &subRow, {}, {}, 0, false });
            sum.add(subRow);
        }
        if (sub.hasTotals())
            m_bands.push_back({ BandKind::SubTotal, kRow + 1 + (labelAboveTotals(sub) ? kRow : 0), index, &row, QStringLiteral("Total"), sum.sums, sum.count, false });
    }
}

void ReportLayout::paginate()
{
    // Header, captions and footer take 106 points of every page, which leaves about 679 on A4
    // portrait, or 59 detail rows of 11.5.
    const double available = bodySize().height() - kPageHeader - kCaptions - kFooter;
    std::size_t first = 0;
    double used = 0;
    for (std::size_t i = 0; i < m_bands.size(); ++i) {
        double needed = m_bands[i].height;
        // A group header or a subreport caption does not stay alone at the foot of a page.
        if ((m_bands[i].kind == BandKind::GroupHeader || m_bands[i].kind == BandKind::SubCaption) && i + 1 < m_bands.size())
            needed += m_bands[i + 1].height;
        // With 679 points available and 655 used, a group header of 15 would fit, but with its
        // 11.5 detail it needs 681.5, so both move on. The test on `first` lets a band taller than
        // the page have a page of its own instead of leaving an empty range.
        if (used + needed > available && i > first) {
            m_pages.emplace_back(first, i);
            first = i;
            used = 0;
        }
        // Only the band's own height counts here; the one looked at ahead is added on its own
        // turn.
        used += m_bands[i].height;
    }
    // build() leaves at least one band on every path, so there is always a last page to close.
    m_pages.emplace_back(first, m_bands.size());
}

} // namespace platform::reports
