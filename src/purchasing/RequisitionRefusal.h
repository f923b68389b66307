#pragma once

#include <QString>

#include <stdexcept>

namespace purchasing {

// A requisition or quotation write refused for a reason the user can read; nothing was
// written. what() is the text, title() the message box's title.
class RequisitionRefusal : public std::runtime_error {
public:
    explicit RequisitionRefusal(const QString& message, QString title = QStringLiteral("ATENÇÃO."))
        : std::runtime_error(message.toStdString())
        , m_title(std::move(title))
    {
    }
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
    [[nodiscard]] const QString& title() const { return m_title; }

private:
    QString m_title;
};

} // namespace purchasing
