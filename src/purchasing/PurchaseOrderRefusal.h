#pragma once

#include <QString>

#include <stdexcept>

namespace purchasing {

// A purchase order write refused for a reason the user can read; nothing was written.
class PurchaseOrderRefusal : public std::runtime_error {
public:
    explicit PurchaseOrderRefusal(const QString& message, QString title = QStringLiteral("ERRO."));
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
    [[nodiscard]] const QString& title() const { return m_title; }

private:
    QString m_title;
};

} // namespace purchasing
