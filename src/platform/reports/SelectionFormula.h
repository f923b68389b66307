#pragma once

#include "platform/reports/ReportDefinition.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace platform::reports {

// A piece of SQL with its values, to be bound in order to its "?" placeholders.
struct SqlCondition {
    QString sql;
    QVariantList values;
};

// The selection formulas of the report catalogue, turned into a WHERE condition with every value
// bound. The language: {TABLE.COLUMN} fields, {@Name} formula fields of the definition,
// #MM/dd/yyyy# dates, True/False, whole numbers, quoted texts, the comparisons = <> < > <= >=,
// + and - between operands, "in [a,b,...]", AND, OR and parentheses. A date bound is a whole
// day, so that ranges include both ends also on columns that carry a time.
// Anything else throws ReportError with the user's message.
class SelectionFormula {
public:
    [[nodiscard]] static SqlCondition toSql(const QString& formula, const std::vector<FormulaField>& formulaFields = {});
    // The {TABLE.COLUMN} fields the formula names, as "TABLE.COLUMN", in order of appearance.
    [[nodiscard]] static QStringList fields(const QString& formula);
};

} // namespace platform::reports
