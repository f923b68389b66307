#pragma once

#include "bookkeeping/EfdDirection.h"

#include <QString>

namespace platform {
class RowReader;
}

namespace bookkeeping {

// C100, from a row of the direction's documents view: 28 fields, every document "00"
// (regular) but a complementary NF-e "06", exits always the company's own issue. An exit that
// moves no money (common::movesNoMoney) says "2" (Outros) of its payment, as its NF-e says "90".
[[nodiscard]] QString efdDocumentLine(const platform::RowReader& document, EfdDirection direction, const QString& participant);

// Whether the C100 carries the document's series as stored: none, or one of three characters at
// most (written with zeros before). A longer one (older invoices, whose box took any text) would
// be written empty, and the file's reader refuse the document against its key.
[[nodiscard]] bool efdSeriesCarried(const platform::RowReader& document);

// C170, from a row of the direction's lines view, with its number within the document: 37
// fields. CST_ICMS is the origin and the ICMS situation, three characters. Entries compute PIS
// and COFINS exactly from the line's subtotal and rates, and carry as the ICMS and IPI base the
// one those taxes were computed on, the subtotal less the discount.
[[nodiscard]] QString efdDocumentItemLine(const platform::RowReader& line, EfdDirection direction, int itemNumber);

// What keeps a line's CST_ICMS from its three characters: "Origem da mercadoria" when neither
// the item nor the CFOP gives an origin, "CST ICMS" when no ICMS situation is given; empty when
// both are there.
[[nodiscard]] QString missingIcmsCode(const platform::RowReader& line);

} // namespace bookkeeping
