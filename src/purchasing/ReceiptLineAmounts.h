#pragma once

#include "platform/text/Decimal.h"

#include <QString>

#include <optional>

// The boxes of a supplier-invoice line as numbers, and the line arithmetic.
namespace purchasing {

inline constexpr auto kInvalidQuantityMessage = "Adicione uma quantidade válida.";

// The line's number boxes as typed (pt-BR text).
struct ReceiptLineTexts {
    QString quantidade;
    QString valorUnitario;
    QString ipi;
    QString icms;
    QString desconto;
    QString bcIcmsSt;
    QString vlIcmsSt;
};

// The boxes read: the optional ones are null when their box is empty; the discount and the
// ICMS-ST boxes count as 0 when empty.
struct ReceiptLineNumbers {
    platform::Decimal quantidade;
    std::optional<platform::Decimal> valorUnitario;
    std::optional<platform::Decimal> aliqIpi;
    std::optional<platform::Decimal> aliqIcms;
    platform::Decimal desconto;
    platform::Decimal bcIcmsSt;
    platform::Decimal vlIcmsSt;
};

// Reads the boxes. An empty or non-numeric quantity is refused with kInvalidQuantityMessage,
// any other box that holds no number with a message naming it (ReceiptRefusal, whose field
// is the box).
[[nodiscard]] ReceiptLineNumbers readReceiptLine(const ReceiptLineTexts& texts);

// What CALCULA_VALOR_SUBTOTAL_ITEM gives.
struct ReceiptLineAmounts {
    platform::Decimal subtotalExato; // quantity x unit value, unrounded
    platform::Decimal subtotal;      // at two places, as stored and shown
    platform::Decimal ipi;
    platform::Decimal icms;
};

// Subtotal = quantity x unit value; IPI and ICMS = (exact subtotal - discount) x rate / 100,
// each rounded to cents half away from zero. An empty rate gives 0.
[[nodiscard]] ReceiptLineAmounts CALCULA_VALOR_SUBTOTAL_ITEM(const ReceiptLineNumbers& line);

} // namespace purchasing
