#pragma once

#include <QString>

#include <vector>

namespace platform {
class Database;
}

namespace items {

// One live especificação of an item as its list shows it.
struct EspecificacaoRow {
    qint64 idEspecificacao = 0;
    qint64 idItem = 0;
    QString numero;
    QString revisao;
    QString obs;
    bool atual = false;
};

// The live specifications of the item: the one in force first, then by number and revision.
[[nodiscard]] std::vector<EspecificacaoRow> especificacaoRows(platform::Database& db, qint64 idItem);

// Takes the mark "Em uso" from every other especificação of the item, deleted ones included,
// so that the one just saved is the only one in force. Runs inside the save's transaction.
void clearOtherCurrentMarks(platform::Database& db, qint64 idItem, qint64 keptEspecificacao);

} // namespace items
