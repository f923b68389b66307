#pragma once

#include "platform/text/Decimal.h"

#include <QString>
#include <QVariant>

#include <optional>

#include <stdexcept>

// A write of the supplier-invoice receipt refused for a reason the user can mend; nothing
// was written. what() is the message to show, field the control it names (its objectName,
// empty when none) and title the message box's title.
namespace platform {
class Database;
}

namespace purchasing {

class ReceiptRefusal : public std::runtime_error {
public:
    ReceiptRefusal(const QString& message, QString field = {}, QString title = QStringLiteral("ERRO."))
        : std::runtime_error(message.toStdString())
        , m_field(std::move(field))
        , m_title(std::move(title))
    {
    }

    [[nodiscard]] QString message() const { return QString::fromStdString(what()); }
    [[nodiscard]] const QString& field() const { return m_field; }
    [[nodiscard]] const QString& title() const { return m_title; }

private:
    QString m_field;
    QString m_title;
};

// A number box: nothing when empty; text that is no number is refused with a message naming
// the box by its label.
[[nodiscard]] std::optional<platform::Decimal> readNumberBox(const QString& text, const QString& label, const QString& field);

// Refuses, naming the box by its caption, a value the column cannot hold exactly on both
// engines.
void refuseUnfitValue(platform::Database& db, const QString& table, const QString& column, const QVariant& value,
    const QString& field, const QString& caption);

} // namespace purchasing
