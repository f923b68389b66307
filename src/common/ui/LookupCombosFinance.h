#pragma once

#include <QString>

namespace platform {
class ComboBox;
}

// Combo boxes of banks, accounts and billing agreements, filled from the session's
// database; and the bank lookups that tell the user when they find nothing.
namespace common {

// Live banks by code (byCode) or name, each carrying ID_BANCO; errors leave the box empty.
void CARREGA_COMBO_BANCOS(platform::ComboBox& combo, bool byCode);
void CARREGA_COMBO_COD_BANCOS(platform::ComboBox& combo);
// The bank's live accounts by nickname or as "<account>-<digit>", each carrying ID_BANCO_CONTA.
void CARREGA_COMBO_CONTAS_BANCO(platform::ComboBox& combo, qint64 idBanco, bool byNickname);
void CARREGA_COMBO_CONVENIOS_CONTA(platform::ComboBox& combo, qint64 idConta);

// These say "Nenhum Código Encontrado." when the row is missing and give the empty text.
[[nodiscard]] QString RETORNA_COD_BANCO(qint64 idBanco);
[[nodiscard]] QString RETORNA_DADOS_CONTA_BANCO(qint64 idConta, int format);
[[nodiscard]] QString RETORNA_NUMERO_CONVENIO(qint64 idConvenio);
// These say "Nenhuma Conta Corrente Encontrada." when no live row matches and give 0.
[[nodiscard]] qint64 RETORNA_ID_CONTA_BANCO_POR_CONTA(qint64 idBanco, const QString& conta);
[[nodiscard]] qint64 RETORNA_ID_CONTA_BANCO_POR_APELIDO(qint64 idBanco, const QString& apelido);
[[nodiscard]] qint64 RETORNA_ID_CONVENIO(qint64 idConta, const QString& numero);

} // namespace common
