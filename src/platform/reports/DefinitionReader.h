#pragma once

#include "platform/reports/ReportDefinition.h"

#include <QByteArray>
#include <QString>

namespace platform::reports {

// Reads report definition files: XML with no DTD and no entities, read as data only. Anything
// outside the format (an unknown element or attribute value, a query that is not one SELECT)
// throws ReportError naming the file and the line.
class DefinitionReader {
public:
    [[nodiscard]] static ReportDefinition read(const QByteArray& xml, const QString& fileName);
    [[nodiscard]] static ReportDefinition readFile(const QString& path);
};

} // namespace platform::reports
