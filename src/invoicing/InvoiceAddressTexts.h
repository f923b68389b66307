#pragma once

#include <QString>

#include <optional>

namespace platform {
class Database;
}

// The one-line address texts shown under the invoice's customer:
// "<Rua>, <Numero>, <city> - <UF> - <CEP>".
namespace invoicing {

// CARREGA_DADOS_CLIENTE: the customer's live main address ("Principal" in any letter
// case); empty for partner 0, nothing when the customer has none.
[[nodiscard]] std::optional<QString> CARREGA_DADOS_CLIENTE(platform::Database& db, qint64 idCliente);
// CARREGA_DADOS_CLIENTE_ENDERECO: the live delivery address; empty for 0, nothing when the
// address is gone.
[[nodiscard]] std::optional<QString> CARREGA_DADOS_CLIENTE_ENDERECO(platform::Database& db, qint64 idEntidadeEnd);

inline const QString kMainAddressMissing = QStringLiteral("Endereço ''Principal'' do Cliente Não encontrado. Verifique.");
inline const QString kDeliveryAddressMissing = QStringLiteral("Endereço de Entrega do Cliente Não encontrado. Verifique.");

} // namespace invoicing
