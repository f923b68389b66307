#pragma once

#include <QString>

#include <stdexcept>

namespace common {

// Start-up cannot go on; the text tells the user what is wrong and where to fix it.
class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace common
