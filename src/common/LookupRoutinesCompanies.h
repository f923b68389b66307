#pragma once

#include "common/LookupEngine.h"
#include "platform/text/Decimal.h"

#include <QString>

#include <optional>

namespace platform {
class Database;
}

// Companies, their users and the logged company's own values. A company is named by the
// legal name of its own partner row.
namespace common {

// Whether the users table has at least one live row (the login's first-access test).
[[nodiscard]] bool EXISTE_USUARIO(platform::Database& db);

// The live company whose own partner row is idEntidade; 0 when there is none.
[[nodiscard]] qint64 RETORNA_ID_EMPRESA(platform::Database& db, qint64 idEntidade);
// The partner row of a company, deleted companies included; 0 when there is none.
[[nodiscard]] qint64 RETORNA_ID_ENTIDADE_EMPRESA(platform::Database& db, qint64 idEmpresa);
// The legal name of a live company; empty when there is none or its partner is deleted.
[[nodiscard]] QString RETORNA_NOME_EMPRESA(platform::Database& db, qint64 idEmpresa);

// The company's PIS and COFINS rates (0 for a company that does not exist).
[[nodiscard]] platform::Decimal RETORNA_ALIQ_PIS_EMPRESA(platform::Database& db, qint64 idEmpresa);
[[nodiscard]] platform::Decimal RETORNA_ALIQ_COFINS_EMPRESA(platform::Database& db, qint64 idEmpresa);
// The company's Simples Nacional ICMS credit rate; nothing while it is not registered.
[[nodiscard]] std::optional<platform::Decimal> RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA(platform::Database& db, qint64 idEmpresa);

namespace lists {
// Live companies by legal name, in the order of their partner rows; key ID_EMPRESA.
[[nodiscard]] LookupSpec empresas();
// Live companies as "<legal name> / <CNPJ 00.000.000/0000-00>"; key ID_EMPRESA.
[[nodiscard]] LookupSpec empresasGrupo();
// The users enabled for a company, "<Usuario> / <Nome_Completo>" by Usuario; key ID_USUARIO.
[[nodiscard]] LookupSpec usuariosEmpresa(qint64 idEmpresa);
} // namespace lists

} // namespace common
