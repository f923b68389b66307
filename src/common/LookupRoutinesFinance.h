#pragma once

#include "common/LookupEngine.h"

#include <QString>

#include <optional>

namespace platform {
class Database;
}

// Banks, their accounts and billing agreements, and the chart of accounts. Banks belong to
// no company; the text lookups of banks find deleted ones too.
namespace common {

[[nodiscard]] qint64 RETORNA_ID_BANCO(platform::Database& db, const QString& banco);
[[nodiscard]] qint64 RETORNA_ID_BANCO_POR_COD(platform::Database& db, const QString& cod);
// The bank's code (byCode) or name; empty for 0 and on any error.
[[nodiscard]] QString RETORNA_BANCO(platform::Database& db, qint64 idBanco, bool byCode);

// The routines below answer nothing when the row is missing; their window routines of the
// same name then tell the user ("Nenhum Código Encontrado." / "Nenhuma Conta Corrente
// Encontrada.") and give the empty text or 0.
[[nodiscard]] std::optional<QString> RETORNA_COD_BANCO(platform::Database& db, qint64 idBanco);
// Format kContaNumero the account number, kContaAgenciaEConta "<agency>-<digit> <account>-<digit>",
// kContaApelido the nickname (LookupKinds.h), any other the empty text (of a row that exists).
[[nodiscard]] std::optional<QString> RETORNA_DADOS_CONTA_BANCO(platform::Database& db, qint64 idConta, int format);
// A live account of the bank by number or by nickname.
[[nodiscard]] std::optional<qint64> RETORNA_ID_CONTA_BANCO_POR_CONTA(platform::Database& db, qint64 idBanco, const QString& conta);
[[nodiscard]] std::optional<qint64> RETORNA_ID_CONTA_BANCO_POR_APELIDO(platform::Database& db, qint64 idBanco, const QString& apelido);
// A live agreement of the account by number.
[[nodiscard]] std::optional<qint64> RETORNA_ID_CONVENIO(platform::Database& db, qint64 idConta, const QString& numero);
[[nodiscard]] std::optional<QString> RETORNA_NUMERO_CONVENIO(platform::Database& db, qint64 idConvenio);

// Form kContaContabilCodigo the account code, kContaContabilDescricao the description,
// kContaContabilDescricaoECodigo "<description> / <code>"; any other empty.
[[nodiscard]] QString RETORNA_CONTA_CONTABIL(platform::Database& db, qint64 idConta, int form);
// Whether any title (of any company, deleted or not) has the account as its credit account.
[[nodiscard]] bool VERIFICA_CONTA_CONTABIL_EM_USO(platform::Database& db, qint64 idConta);

namespace lists {
// Live banks by code (byCode) or by name.
[[nodiscard]] LookupSpec bancos(bool byCode);
// The bank's live accounts by nickname, or as "<account>-<digit>" by account number.
[[nodiscard]] LookupSpec contasBanco(qint64 idBanco, bool byNickname);
[[nodiscard]] LookupSpec conveniosConta(qint64 idConta);
} // namespace lists

} // namespace common
