#pragma once

#include <QString>

#include <optional>

namespace platform {
class Database;
class Query;
}

// The numbered test lines of a certificate (CERTIFICADO_MATERIAL_ITENS). Their numbers are
// labels the user may repeat; the register frame writes the lines under their certificate.
namespace quality {

// A whole number as the certificate numbering and the line numbers take it: digits only,
// no sign, no blanks, no separators ("1,5" and "abc" are none).
[[nodiscard]] std::optional<qint64> wholeNumber(const QString& text);

// The certificate's highest line number plus 1 (deleted lines included, lines without a
// number ignored); 1 for a certificate without numbered lines.
[[nodiscard]] qint64 RETORNAR_NOVO_NUMERO_ITEM_ENSAIO(platform::Database& db, qint64 idCertificado);

// The certificate's live lines with the names of their test and standard, by number (lines
// without one first), then in the order they were added.
[[nodiscard]] platform::Query CARREGA_LISTVIEW_CERTIFICADO_ITENS(platform::Database& db, qint64 idCertificado);

} // namespace quality
