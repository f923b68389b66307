#pragma once

#include <QString>

namespace invoicing {

// A message an item rule asks the window to show, as it stands.
struct InvoiceItemMessage {
    enum class Icon { Information, Warning, Error };

    QString text;
    QString title;
    Icon icon = Icon::Information;

    bool operator==(const InvoiceItemMessage&) const = default;
};

} // namespace invoicing
