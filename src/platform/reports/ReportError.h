#pragma once

#include <QString>

#include <stdexcept>

namespace platform::reports {

// A run of a report that cannot go on: a definition that cannot be read, a selection formula
// outside the language, a query the engine refuses. The text is what the user is shown.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& text);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace platform::reports
