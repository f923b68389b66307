#pragma once

#include <QHash>
#include <QString>

namespace finance {

// One bank slip as the slip window's boxes hold it: texts as typed, by column name, and the
// identifiers its picks set (0 for none).
struct BoletoInput {
    QHash<QString, QString> texts; // the text, amount and date columns of BoletosRegister
    bool aceite = false;
    qint64 ID_ENTIDADE_SACADO = 0;
    qint64 ID_ENTIDADE_AVALISTA = 0;
    qint64 ID_BANCO = 0;
    qint64 ID_BANCO_CONTA = 0;
    qint64 ID_BANCO_CONTA_CONVENIO = 0;
    // NOSSO_NUMERO still holds the number the window proposed: the save takes the next free
    // one inside its transaction instead, so two workstations never store the same.
    bool numeroProposto = false;
};

} // namespace finance
