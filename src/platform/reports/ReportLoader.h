#pragma once

#include "platform/reports/ReportContent.h"
#include "platform/reports/ReportQuery.h"

namespace platform {
class Database;
}

namespace platform::reports {

// Reads a report's rows, and under every row the rows of its subreports, formatted for print.
// Database failures come through as DatabaseError.
class ReportLoader {
public:
    explicit ReportLoader(Database& db);

    // subreports: the definitions for definition.subreports, in the same order; a subreport
    // marked unreadable prints with no rows. company 0: every company's rows.
    [[nodiscard]] ReportContent load(const ReportDefinition& definition, std::vector<ReportDefinition> subreports, const QString& formula,
        qint64 company, const QueryParameters& parameters, const std::vector<bool>& unreadableSubreports = {});

    // Reads the rows of one definition.
    [[nodiscard]] std::vector<ReportRow> rows(
        const ReportDefinition& definition, const QString& formula, qint64 company, const QueryParameters& parameters);

    // A value as a report prints it.
    [[nodiscard]] static QString format(const QVariant& value, ValueKind kind, const QString& mask);

private:
    Database& m_db;
};

} // namespace platform::reports
