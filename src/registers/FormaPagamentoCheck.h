#pragma once


#include "platform/text/Decimal.h"

#include <QString>

#include <optional>

namespace registers {

// Payment terms: instalment k falls due fator + (k - 1) * incremental days after the
// document's date; taxa is the interest per instalment in percent (none: 0 %).
struct FormaPagamentoRecord {
    QString descricao;
    std::optional<platform::Decimal> taxa;
    qint64 parcelas = 0;
    qint64 fator = 0;
    qint64 incremental = 0;
};

// The boxes of the payment-terms window as typed.
struct FormaPagamentoTexts {
    QString descricao;
    QString taxa;
    QString parcelas;
    QString fator;
    QString incremental;
};

// The outcome of reading the boxes: a record, or why none could be made.
struct FormaPagamentoCheck {
    enum class Problem { None, EmptyFields, InvalidNumber };
    Problem problem = Problem::None;
    // For InvalidNumber: which box and what it must hold.
    QString message;
    std::optional<FormaPagamentoRecord> record;
};

// Reads the boxes: description, instalments, first due and interval are required; the
// counts and day numbers must be whole numbers of at least 0 (instalments at least 1); the
// interest, when given, a number (kept at four places, as the column holds it).
[[nodiscard]] FormaPagamentoCheck checkFormaPagamento(const FormaPagamentoTexts& texts);

// The interest typed in pt-BR at the column's four places; nothing for an empty box or for a
// text that is not an interest of 0 to 99.999,9999.
[[nodiscard]] std::optional<platform::Decimal> taxaValue(const QString& text);

// The interest as the boxes and the list show it: "2,5000", "1.234,5000"; empty for none.
[[nodiscard]] QString formatTaxa(const std::optional<platform::Decimal>& taxa);

} // namespace registers
