#pragma once

#include "common/AuditStamp.h"

namespace platform {
class Database;
}

namespace sales {

// Copies the company's live list and its live rows into a new list named "...DUPLICADA..."
// followed by the source's name, with the stamp's date as opening date and no notes. All in
// one transaction; the rows go to the key the header insert returned. Returns that key.
// Another company's list, or a deleted one, is refused with common::DocumentRefused.
[[nodiscard]] qint64 DUPLICAR_LISTA_DE_PRECO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
                                             qint64 idLista);

// Adds one row per live item of the register to the company's live list, with the item's
// IPI and ICMS rates and no price, in one transaction. Rows already there are not skipped.
// Returns the count of rows added. Another company's list, or a deleted one, is refused with
// common::DocumentRefused.
qint64 INSERIR_TODOS_ITENS_NA_LISTA_DE_PRECO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
                                             qint64 idLista);

} // namespace sales
