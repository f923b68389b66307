/*
 * Keeps the text twice, as UTF-8 for what() and as the QString behind text().
 */
#include "platform/reports/ReportError.h"

namespace platform::reports {

ReportError::ReportError(const QString& text)
    : std::runtime_error(text.toStdString())
    , m_text(text)
{
}

} // namespace platform::reports
