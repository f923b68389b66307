/*
 * Answers questions about a definition straight from its fields, walking the columns, the query
 * text or the links anew on each call.
 */
#include "platform/reports/ReportDefinition.h"

#include <QRegularExpression>

namespace platform::reports {

bool ReportDefinition::hasTotals() const
{
    for (const ColumnDefinition& c : columns)
        if (c.total != TotalKind::None)
            return true;
    return false;
}

QStringList ReportDefinition::tables() const
{
    static const QRegularExpression source(
        QStringLiteral("\\b(?:FROM|JOIN)\\s+([A-Za-z_][A-Za-z0-9_]*)"), QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    for (auto it = source.globalMatch(query); it.hasNext();) {
        const QString name = it.next().captured(1);
        // Names are compared without case, so "FROM Sales JOIN Items JOIN SALES" gives Sales and
        // Items, spelled as first met.
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

// The pointer leads into this definition's own list, so it lasts only while that list is
// unchanged; null means no link names the file.
const SubreportLink* ReportDefinition::subreport(const QString& file) const
{
    for (const SubreportLink& s : subreports)
        if (s.file == file)
            return &s;
    return nullptr;
}

} // namespace platform::reports
