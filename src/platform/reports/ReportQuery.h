#pragma once

#include "platform/reports/ReportDefinition.h"
#include "platform/reports/SelectionFormula.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace platform::reports {

// The values a definition's query may name: :start, :end, :company, :record, :document, and
// for a subreport the parameters it takes from the main row.
using QueryParameters = QHash<QString, QVariant>;

// Puts a definition's query together: the selection formula's condition and the company clause
// go to the spot {selection}, and every :name becomes a bound "?".
class ReportQuery {
public:
    // company 0: the rows of every company.
    [[nodiscard]] static SqlCondition build(
        const ReportDefinition& definition, const QString& formula, qint64 company, const QueryParameters& parameters);
};

} // namespace platform::reports
