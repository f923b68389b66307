// The selection-formula parser on any text, with formula fields that may name each other: it
// must end and either refuse with ReportError or give SQL in which every value is bound: one
// "?" per value and no quote, so that no text of the formula reaches the SQL.
#include "FuzzInput.h"

#include "platform/reports/ReportError.h"
#include "platform/reports/SelectionFormula.h"

#include <cstdio>
#include <cstdlib>

using namespace platform::reports;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QList<QByteArray> in = fuzzing::parts(data, size, 3);
    std::vector<FormulaField> fields;
    for (const QByteArray& definition : { in[1], in[2] }) {
        const qsizetype eq = definition.indexOf('=');
        if (eq > 0)
            fields.push_back({ QString::fromUtf8(definition.left(eq)), QString::fromUtf8(definition.mid(eq + 1)) });
    }
    try {
        const SqlCondition condition = SelectionFormula::toSql(QString::fromUtf8(in[0]), fields);
        if (condition.sql.count(QLatin1Char('?')) != condition.values.size()) {
            std::fprintf(stderr, "%s: %lld values\n", qPrintable(condition.sql), static_cast<long long>(condition.values.size()));
            std::abort();
        }
        if (condition.sql.contains(QLatin1Char('\'')) || condition.sql.contains(QLatin1Char('"'))
            || condition.sql.contains(QLatin1Char(';'))) {
            std::fprintf(stderr, "text in the SQL: %s\n", qPrintable(condition.sql));
            std::abort();
        }
        static_cast<void>(SelectionFormula::fields(QString::fromUtf8(in[0])));
    } catch (const ReportError&) {
    }
    return 0;
}
