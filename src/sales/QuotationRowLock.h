#pragma once

#include "platform/data/Database.h"

namespace sales {

// Locks the company's live quotation until the transaction ends, so that the writers of its
// lines and totals take turns; false when the company has no such live quotation.
[[nodiscard]] bool lockLiveOrcamento(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento);

} // namespace sales
