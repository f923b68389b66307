#pragma once

#include "common/AuditStamp.h"

namespace platform {
class Database;
}

namespace sales {

// Copies the company's live quotation and its live lines, in line order, into a new
// quotation in one transaction and returns the copy's number (0 for source 0, which copies
// nothing). The copy starts over: "Em Aberto", no sales order, lines "Em Aberto" without
// order mark or tracker, the default delivery term of the table; prices, discounts and
// totals are the source's as stored. The header keeps the source's creator, the lines get
// the stamp's. Components and follow-ups are not copied. Another company's quotation, or a
// deleted one, is refused with common::DocumentRefused.
[[nodiscard]] qint64 DUPLICAR_ORCAMENTO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idOrcamento);

// "Orçamento [<source>] Duplicado com Exito."
[[nodiscard]] QString duplicatedMessage(qint64 idOrcamento);

} // namespace sales
