#pragma once

#include <QString>

// Text routines shared by the windows; no database, no state.
namespace common {

// Strips punctuation and folds accented letters of a text received from the
// company-registry services, then upper-cases it: "Av. São João, nº 12"
// becomes "AV SAO JOAO N 12". A tilde followed by a vowel counts as that
// vowel's accent; a tilde elsewhere stays.
[[nodiscard]] QString LIMPA_CARACTERES(const QString& text);

// A typed count of rows to list: a plain whole number from 1 to 999,999,999 (spaces around
// it allowed); anything else ("", "0", "-3", "2,5", "1.000", letters) gives 0, no limit.
// The limit goes into the query bound, never as text.
[[nodiscard]] qint64 rowLimit(const QString& text);

} // namespace common
