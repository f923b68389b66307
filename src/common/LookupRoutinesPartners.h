#pragma once

#include "common/LookupEngine.h"

#include <QString>

#include <optional>

namespace platform {
class Database;
}

// Business partners, their addresses and contacts, and the payment terms. Partners belong to
// no company.
namespace common {

// Which name of a partner (LookupKinds.h): kRazaoSocial, kFantasia, kCnpj (only where said).
// Which partners a list holds: kTodasEntidades, kClientes, kFornecedores, kFuncionarios,
// kClientesOuFornecedores, kFuncionarioFornecedor. Deleted partners never.

// The live partner with this legal name (tipoNome kRazaoSocial) or trade name (kFantasia); 0 when none.
[[nodiscard]] qint64 RETORNA_ID_ENTIDADE(platform::Database& db, const QString& nome, int tipoNome);
// A live partner's legal name, trade name or CNPJ (tipoNome kRazaoSocial, kFantasia, kCnpj);
// empty when the partner is deleted or missing, and on any error.
[[nodiscard]] QString RETORNA_NOME_ENTIDADE(platform::Database& db, qint64 idEntidade, int tipoNome);
// Whether a live partner is an ICMS taxpayer; false for a missing or deleted partner.
[[nodiscard]] bool RETORNA_CONTRIBUINTE_ICMS_ENTIDADE(platform::Database& db, qint64 idEntidade);
// By trade name and by key, deleted partners included.
[[nodiscard]] qint64 RETORNA_ID_ENTIDADE_POR_FANTASIA(platform::Database& db, const QString& fantasia);
[[nodiscard]] QString RETORNA_FANTASIA_ENTIDADE(platform::Database& db, qint64 idEntidade);
// The state of the partner's live main address ("Principal"); nothing when it has none.
// (The window routine of the same name tells the user so.)
[[nodiscard]] std::optional<QString> RETORNA_UF_ENDERECO_PRINCIPAL(platform::Database& db, qint64 idEntidade);
// The partner's default payment term and carrier; 0 when it has none (or the partner none).
[[nodiscard]] qint64 RETORNA_FORMA_PGTO_ENTIDADE(platform::Database& db, qint64 idEntidade);
[[nodiscard]] qint64 RETORNA_TRANSPORTADORA_ENTIDADE(platform::Database& db, qint64 idEntidade);

// Addresses by type name ("Principal" ...).
[[nodiscard]] QString RETORNA_TIPO_END_ENDERECO(platform::Database& db, qint64 idEnderecoEntidade);
[[nodiscard]] qint64 RETORNA_ID_ENDERECO_ENTIDADE(platform::Database& db, const QString& tipoEnd, qint64 idEntidade);

// Contacts of one partner, by name.
[[nodiscard]] qint64 RETORNA_ID_CONTATO(platform::Database& db, const QString& nome, qint64 idEntidade);
[[nodiscard]] QString RETORNA_NOME_CONTATO(platform::Database& db, qint64 idContato);

// Payment terms; the text lookup also finds deleted terms.
[[nodiscard]] qint64 RETORNA_ID_FORMA_PGTO(platform::Database& db, const QString& descricao);
[[nodiscard]] QString RETORNA_DESCRICAO_FORMA_PGTO(platform::Database& db, qint64 idFormaPgto);

namespace lists {
[[nodiscard]] LookupSpec entidades(int tipoNome, int tipoEntidade);
[[nodiscard]] LookupSpec fornecedores();
[[nodiscard]] LookupSpec entidadesMarketplace();
[[nodiscard]] LookupSpec enderecosEntidade(qint64 idEntidade);
[[nodiscard]] LookupSpec contatosEntidade(qint64 idEntidade);
[[nodiscard]] LookupSpec formasPgto();
} // namespace lists

} // namespace common
