#pragma once

#include "bookkeeping/EfdDirection.h"

#include <QString>

namespace platform {
class RowReader;
}

namespace bookkeeping {

// C100, from a row of the direction's documents view: 28 fields, every document "00"
// (regular), exits always the company's own issue.
[[nodiscard]] QString efdDocumentLine(const platform::RowReader& document, EfdDirection direction, const QString& participant);

// C170, from a row of the direction's lines view, with its number within the document: 37
// fields. Entries compute PIS and COFINS exactly from the line's subtotal and rates.
[[nodiscard]] QString efdDocumentItemLine(const platform::RowReader& line, EfdDirection direction, int itemNumber);

} // namespace bookkeeping
