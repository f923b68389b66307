#pragma once

#include <QString>

namespace platform {
class Database;
}

namespace shell {

// The company a report's page header names: its legal name and the logo file it registered.
struct ReportCompanyHeader {
    QString name;
    QString logoPath;

    // Empty texts when the company is not registered.
    [[nodiscard]] static ReportCompanyHeader read(platform::Database& db, qint64 company);
};

} // namespace shell
