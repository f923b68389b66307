#pragma once

#include <QString>

namespace platform {
class Database;
}

namespace nfe_text {

// What keeps the live items of an invoice out of the NF-e text: an item whose CFOP or ICMS
// situation (CST or CSOSN) reads as no code, one line per fault naming the item by its place
// in the file ("Item 1 sem CFOP."). Empty when every item has both.
[[nodiscard]] QString missingItemCodes(platform::Database& db, qint64 idNotaFiscalSaida);

} // namespace nfe_text
