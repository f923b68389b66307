#pragma once

#include <QString>

#include <optional>

namespace platform {
class Database;
}

// The bank's sequence number of a slip (NOSSO_NUMERO), kept as text: numbers grow in whole
// steps of any length, never through floating point (9.999.999 is followed by 10000000).
namespace finance {

// The whole number after a text of digits ("000123" gives "124"); nothing for a text that
// is empty or holds anything but digits (blanks around the digits are allowed).
[[nodiscard]] std::optional<QString> nextWholeNumber(const QString& text);

// The number proposed for the company's next slip: the newest slip's number (highest
// ID_BOLETO, deleted slips included) plus 1, passing over newer slips whose number is empty
// or not a whole number; "1" when the company has none.
[[nodiscard]] QString GERA_NOVO_NOSSO_NUMERO(platform::Database& db, qint64 idEmpresa);

// Whether a slip of the company other than exceptId (deleted ones included) has the number.
[[nodiscard]] bool nossoNumeroUsed(platform::Database& db, qint64 idEmpresa, const QString& numero, qint64 exceptId = 0);

} // namespace finance
