#pragma once

#include <QString>

#include <stdexcept>

namespace purchasing {

// A purchasing write refused for a reason the user can read; nothing was written. what() is
// the text, title() the message box's title.
class PurchasingRefusal : public std::runtime_error {
public:
    PurchasingRefusal(const QString& message, QString title)
        : std::runtime_error(message.toStdString())
        , m_title(std::move(title))
    {
    }
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
    [[nodiscard]] const QString& title() const { return m_title; }

private:
    QString m_title;
};

// A requisition or quotation write refused.
class RequisitionRefusal : public PurchasingRefusal {
public:
    explicit RequisitionRefusal(const QString& message, QString title = QStringLiteral("ATENÇÃO."))
        : PurchasingRefusal(message, std::move(title))
    {
    }
};

// A purchase order write refused.
class PurchaseOrderRefusal : public PurchasingRefusal {
public:
    explicit PurchaseOrderRefusal(const QString& message, QString title = QStringLiteral("ERRO."))
        : PurchasingRefusal(message, std::move(title))
    {
    }
};

} // namespace purchasing
