#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

namespace platform::reports {

// What the page header shows besides the report's title: the company, its logo, the period
// and when the report was made.
struct ReportHeader {
    QString companyName;
    QImage logo;
    QString period;
    QDateTime printedAt;
};

} // namespace platform::reports
