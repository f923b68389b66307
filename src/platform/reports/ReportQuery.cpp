/*
 * Rewrites a definition's query in one pass from left to right, copying its text and swapping
 * placeholders for "?". The marks are matched to values by position, so each value must be
 * appended at the moment its mark is written.
 */
#include "platform/reports/ReportQuery.h"

#include "platform/reports/ReportError.h"

namespace platform::reports {

namespace {

const QString kSelection = QStringLiteral("{selection}");

SqlCondition selection(const ReportDefinition& definition, const QString& formula, qint64 company)
{
    QStringList parts;
    SqlCondition result;
    if (!formula.trimmed().isEmpty()) {
        SqlCondition f = SelectionFormula::toSql(formula, definition.formulaFields);
        // The parentheses keep an OR inside the formula from reaching past the company clause
        // joined after it.
        parts << QLatin1Char('(') + f.sql + QLatin1Char(')');
        result.values += f.values;
    }
    if (company > 0 && !definition.companyColumn.isEmpty()) {
        parts << definition.companyColumn + QStringLiteral(" = ?");
        result.values << company;
    }
    // With nothing to select, the spot still needs a valid condition, and "1 = 1" keeps every row.
    result.sql = parts.isEmpty() ? QStringLiteral("1 = 1") : parts.join(QStringLiteral(" AND "));
    return result;
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

SqlCondition ReportQuery::build(
    const ReportDefinition& definition, const QString& formula, qint64 company, const QueryParameters& parameters)
{
    const QString& query = definition.query;
    // Uses the same two tests as selection(). A condition with nowhere to go stops the run, as the
    // report would otherwise show rows outside the selection.
    const bool wantsSelection = !formula.trimmed().isEmpty() || (company > 0 && !definition.companyColumn.isEmpty());
    if (wantsSelection && !query.contains(kSelection))
        throw ReportError(QStringLiteral("A consulta do relatório \"%1\" não tem lugar para a seleção.").arg(definition.title));

    SqlCondition out;
    const int n = static_cast<int>(query.size());
    int i = 0;
    QChar quote;
    while (i < n) {
        const QChar c = query[i];
        // A colon in a literal such as 'HH:mm' is therefore not read as a parameter. A doubled
        // quote closes the literal and opens it again at once, so it also comes through unchanged.
        if (!quote.isNull()) { // inside a literal of the definition: copied as it stands
            out.sql += c;
            if (c == quote)
                quote = QChar();
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            out.sql += c;
            ++i;
        } else if (query.mid(i, kSelection.size()) == kSelection) {
            const SqlCondition s = selection(definition, formula, company);
            out.sql += QLatin1Char('(') + s.sql + QLatin1Char(')');
            out.values += s.values;
            i += static_cast<int>(kSelection.size());
        } else if (c == QLatin1Char(':') && i + 1 < n && query[i + 1] == QLatin1Char(':')) {
            // Both colons are taken together; otherwise the second one in "::date" would start a
            // parameter named date.
            out.sql += QStringLiteral("::");
            i += 2;
        } else if (c == QLatin1Char(':') && i + 1 < n && (query[i + 1].isLetter() || query[i + 1] == QLatin1Char('_'))) {
            int end = i + 1;
            while (end < n && isNameChar(query[end]))
                ++end;
            const QString name = query.mid(i + 1, end - i - 1);
            if (!parameters.contains(name))
                throw ReportError(QStringLiteral("O relatório \"%1\" usa o parâmetro desconhecido :%2.").arg(definition.title, name));
            // A name used twice is bound twice, once for each mark.
            out.sql += QLatin1Char('?');
            out.values << parameters.value(name);
            i = end;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace platform::reports
