#pragma once

#include <QString>

// Text routines shared by the windows; no database, no state.
namespace common {

// Strips punctuation and folds accented letters of a text received from the
// company-registry services, then upper-cases it: "Av. São João, nº 12"
// becomes "AV SAO JOAO N 12". A tilde followed by a vowel counts as that
// vowel's accent; a tilde elsewhere stays.
[[nodiscard]] QString LIMPA_CARACTERES(const QString& text);

} // namespace common
