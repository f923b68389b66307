#pragma once

#include <QtGlobal>

namespace platform {
class Database;
class Query;
}

namespace items {

// The live process sheets of the item: the one in force first, then by number and revision.
// Columns ID_ITEM_ESPECIFICACOES, ID_ITEM, Numero, Revisao, OBS and Especificacao_Atual.
[[nodiscard]] platform::Query especificacaoRows(platform::Database& db, qint64 idItem);

// Takes the mark "Em uso" from every other especificação of the item, deleted ones included,
// so that the one just saved is the only one in force. Runs inside the save's transaction;
// it first takes the item's row lock, so that two workstations marking two process sheets
// of one item at once run one after the other and the later one clears the earlier.
void clearOtherCurrentMarks(platform::Database& db, qint64 idItem, qint64 keptEspecificacao);

} // namespace items
