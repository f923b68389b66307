#pragma once

#include "platform/reports/ReportDefinition.h"
#include "platform/text/Decimal.h"

#include <QStringList>
#include <QVariantList>

#include <vector>

namespace platform::reports {

// One row of a report as it is printed: the column texts, the column values that add up, the
// group keys and texts, and the rows of each subreport that belong to it.
struct ReportRow {
    QStringList texts;
    std::vector<Decimal> numbers;
    QStringList groupKeys;
    QStringList groupTexts;
    std::vector<std::vector<ReportRow>> subreports;
    // The values the subreports take from this row, subreport by subreport.
    std::vector<QVariantList> links;
};

// A report read from the database, ready to be laid out.
struct ReportContent {
    ReportDefinition definition;
    // The definitions of the subreports, in the order the main definition links them.
    std::vector<ReportDefinition> subreports;
    std::vector<ReportRow> rows;
    // The rows of the subreports that take nothing from a main row: they print once, after the
    // grand total. Empty for the linked ones.
    std::vector<std::vector<ReportRow>> trailing;
    // False when the report's tables could not be reached: it prints without data.
    bool dataRead = true;
};

} // namespace platform::reports
