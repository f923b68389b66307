/*
 * Runs a definition's query and turns every record into texts ready for print, exact numbers for
 * the totals and keys for grouping. load() reads the main rows first, because each one carries the
 * values its linked subreports need, then the subreports that print once, and then the linked ones
 * row by row. Subreports are read with rows() and not load(), so nesting stops at one level.
 */
#include "platform/reports/ReportLoader.h"

#include "platform/data/Database.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

#include <QDateTime>

#include <algorithm>

namespace platform::reports {

namespace {

// The first ten characters of a text hold yyyy-MM-dd, so a time after them is dropped. Text in
// another form gives an invalid date, which Month and Year show as blank.
QDate dateOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // SQLite keeps dates as ISO text.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Values that are not booleans are judged by their text: empty, "0", "false" and "f" in either
// case mean no, and anything else means yes.
bool flagOf(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    return !(text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("f"));
}

// Null and unreadable values count as zero, so one such value does not stop a total.
Decimal numberOf(const QVariant& v, ValueKind kind)
{
    if (v.isNull())
        return {};
    if (kind == ValueKind::Integer)
        return Decimal::fromInt(v.toLongLong());
    return Decimal::fromVariant(v).value_or(Decimal {});
}

} // namespace

ReportLoader::ReportLoader(Database& db)
    : m_db(db)
{
}

QString ReportLoader::format(const QVariant& value, ValueKind kind, const QString& mask)
{
    // A null prints as blank, which keeps it apart from a real zero or a "Não".
    if (value.isNull())
        return {};
    switch (kind) {
    case ValueKind::Text:
        return value.toString().trimmed();
    case ValueKind::Integer:
        return QString::number(value.toLongLong());
    case ValueKind::Number:
        return formatNumber(numberOf(value, kind), mask.isEmpty() ? QStringLiteral("###,##0.00") : mask);
    case ValueKind::Date:
        return formatDate(dateOf(value));
    case ValueKind::Flag:
        return flagOf(value) ? QStringLiteral("Sim") : QStringLiteral("Não");
    case ValueKind::Month: {
        const QDate d = dateOf(value);
        return d.isValid() ? d.toString(QStringLiteral("MM/yyyy")) : QString();
    }
    case ValueKind::Year: {
        const QDate d = dateOf(value);
        return d.isValid() ? QString::number(d.year()) : QString();
    }
    }
    return value.toString();
}

std::vector<ReportRow> ReportLoader::rows(
    const ReportDefinition& definition, const QString& formula, qint64 company, const QueryParameters& parameters)
{
    const SqlCondition sql = ReportQuery::build(definition, formula, company, parameters);
    Query query = m_db.select(sql.sql, sql.values);

    // Positions are looked up once, before the first record, and kept in the order of the
    // definition's columns, groups and links.
    std::vector<int> columnIndex;
    for (const ColumnDefinition& c : definition.columns)
        columnIndex.push_back(query.indexOf(c.field));
    std::vector<int> groupKeyIndex;
    std::vector<int> groupTextIndex;
    for (const GroupDefinition& g : definition.groups) {
        groupKeyIndex.push_back(query.indexOf(g.key));
        groupTextIndex.push_back(query.indexOf(g.textField.isEmpty() ? g.key : g.textField));
    }

    std::vector<std::vector<int>> linkIndex;
    for (const SubreportLink& link : definition.subreports) {
        std::vector<int> indexes;
        for (const auto& parameter : link.parameters)
            indexes.push_back(query.indexOf(parameter.second));
        linkIndex.push_back(std::move(indexes));
    }

    std::vector<ReportRow> rows;
    while (query.next()) {
        ReportRow row;
        row.texts.reserve(static_cast<qsizetype>(columnIndex.size()));
        for (std::size_t i = 0; i < columnIndex.size(); ++i) {
            const ColumnDefinition& c = definition.columns[i];
            const QVariant v = query.valueAt(columnIndex[i]);
            row.texts << format(v, c.kind, c.mask);
            // Columns that are not numeric still get a zero, because totals match numbers to
            // columns by position.
            row.numbers.push_back(c.kind == ValueKind::Number || c.kind == ValueKind::Integer ? numberOf(v, c.kind) : Decimal {});
        }
        for (std::size_t g = 0; g < groupKeyIndex.size(); ++g) {
            const GroupDefinition& group = definition.groups[g];
            const QVariant key = query.valueAt(groupKeyIndex[g]);
            // A month or a year groups the dates inside it.
            const bool byPeriod = group.kind == ValueKind::Month || group.kind == ValueKind::Year;
            // Two days of the same month give the same "MM/yyyy" key and so fall in one group.
            // Other kinds compare the value's own text, not its masked form.
            row.groupKeys << (byPeriod ? format(key, group.kind, {}) : key.toString());
            row.groupTexts << format(query.valueAt(groupTextIndex[g]), group.kind, group.mask);
        }
        // Values are kept in the order of the link's parameters, which is how load() pairs them
        // with the names.
        for (const std::vector<int>& indexes : linkIndex) {
            QVariantList values;
            for (int index : indexes)
                values << query.valueAt(index);
            row.links.push_back(values);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

ReportContent ReportLoader::load(const ReportDefinition& definition, std::vector<ReportDefinition> subreports, const QString& formula,
    qint64 company, const QueryParameters& parameters, const std::vector<bool>& unreadableSubreports)
{
    ReportContent content;
    content.definition = definition;
    content.subreports = std::move(subreports);
    content.rows = rows(definition, formula, company, parameters);
    const std::size_t linked = std::min(content.subreports.size(), definition.subreports.size());
    // A subreport past the end of the flags counts as readable, so the default empty list lets all
    // of them be read.
    const auto readable = [&](std::size_t s) { return s >= unreadableSubreports.size() || !unreadableSubreports[s]; };
    for (std::size_t s = 0; s < linked; ++s) {
        const bool once = definition.subreports[s].trailing() && readable(s);
        // Linked and unreadable subreports get an empty list, so that the position stays the
        // subreport's index. The selection formula is for the main query alone; the company is
        // passed on to the subreports too.
        content.trailing.push_back(once ? rows(content.subreports[s], {}, company, parameters) : std::vector<ReportRow> {});
    }
    for (ReportRow& row : content.rows) {
        for (std::size_t s = 0; s < linked; ++s) {
            // The empty list holds this subreport's place, or those after it would shift to the
            // wrong definition.
            if (!readable(s) || definition.subreports[s].trailing()) {
                row.subreports.emplace_back();
                continue;
            }
            // Copied afresh each time, so the values of one row or link do not carry over to the
            // next. A link parameter replaces a run parameter of the same name.
            QueryParameters subParameters = parameters;
            const auto& names = definition.subreports[s].parameters;
            for (std::size_t p = 0; p < names.size(); ++p)
                subParameters.insert(names[p].first, row.links[s].value(static_cast<qsizetype>(p)));
            // Each main row runs one query per readable linked subreport: 200 rows with 2 of them
            // make 400 queries.
            row.subreports.push_back(rows(content.subreports[s], {}, company, subParameters));
        }
    }
    return content;
}

} // namespace platform::reports
