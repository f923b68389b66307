#pragma once

#include "platform/data/Query.h"

#include <optional>

namespace platform {
class Database;
}

namespace nfe_text {

class NfeRun;

// A partner's live main address (TIPO_END "Principal" in any case); the lowest key when
// there are several.
[[nodiscard]] std::optional<platform::Row> readMainAddress(platform::Database& db, qint64 idEntidade);

// The records before the items, in file order: NOTA FISCAL, A, B, BA/BA02 (identification);
// C, C02/C02a, C05 (emitter); E, E02/E03/E03a, E05 (recipient); F/F02 (pick-up, current
// layout only), G/G02 (delivery), GA/GA02 (authorised access). A missing recipient or
// recipient address throws NfeStop.
void writeIdentificationRecords(NfeRun& run);
void writeEmitterRecords(NfeRun& run);
void writeRecipientRecords(NfeRun& run);
void writePlaceRecords(NfeRun& run);

} // namespace nfe_text
