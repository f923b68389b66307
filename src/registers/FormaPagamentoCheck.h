#pragma once


#include "platform/data/TypedValue.h"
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

// The caption of the interest box, as its refusals name it.
inline constexpr auto kTaxaCaption = "% de Juros por Parcela";

// Reads the boxes: description, instalments, first due and interval are required; the
// counts and day numbers must be whole numbers of at least 0 (instalments at least 1); the
// interest, when given, a number of at least 0 that its column (FORMA_PGTO.Taxa, declared as
// taxaColumn) keeps exactly: a fifth place is refused, not rounded.
[[nodiscard]] FormaPagamentoCheck checkFormaPagamento(const FormaPagamentoTexts& texts, const platform::BoxColumn& taxaColumn);

// The interest typed in pt-BR, read by the one box check against its column; the refusal
// names the box. An empty box is no interest (a null value).
[[nodiscard]] platform::TypedValue taxaValue(const QString& text, const platform::BoxColumn& taxaColumn);

// FORMA_PGTO.Taxa as the database declares it.
[[nodiscard]] platform::BoxColumn taxaColumn(platform::Database& db);

// The interest as the boxes and the list show it: "2,5000", "1.234,5000"; empty for none.
[[nodiscard]] QString formatTaxa(const std::optional<platform::Decimal>& taxa);

} // namespace registers
