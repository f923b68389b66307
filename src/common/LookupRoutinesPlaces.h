#pragma once

#include "common/LookupEngine.h"

#include <QString>

namespace platform {
class Database;
}

// Countries, states and cities. None of them has deleted rows.
namespace common {

[[nodiscard]] QString RETORNA_COD_PAIS_POR_NOME(platform::Database& db, const QString& pais);
[[nodiscard]] qint64 RETORNA_ID_PAIS(platform::Database& db, const QString& pais);
[[nodiscard]] QString RETORNA_NOME_PAIS(platform::Database& db, qint64 idPais);

[[nodiscard]] QString RETORNA_COD_ESTADO_POR_UF(platform::Database& db, const QString& uf);
[[nodiscard]] QString RETORNA_COD_ESTADO(platform::Database& db, qint64 idEstado);
[[nodiscard]] qint64 RETORNA_ID_ESTADO(platform::Database& db, const QString& uf);
[[nodiscard]] QString RETORNA_UF_ESTADO(platform::Database& db, qint64 idEstado);
// The state's way of computing ICMS-ST ("Convencional", "Convenio 52/17" ...).
[[nodiscard]] QString RETORNA_TIPO_CALC_ST_ESTADO(platform::Database& db, const QString& uf);

// A city is found by its name within its state.
[[nodiscard]] QString RETORNA_COD_CIDADE_POR_NOME(platform::Database& db, const QString& cidade, const QString& uf);
[[nodiscard]] qint64 RETORNA_ID_CIDADE(platform::Database& db, const QString& cidade, const QString& uf);
[[nodiscard]] QString RETORNA_NOME_CIDADE(platform::Database& db, qint64 idCidade);

namespace lists {
[[nodiscard]] LookupSpec paises();
[[nodiscard]] LookupSpec estados();
// The cities of a state by name; every city of the country for an empty abbreviation.
[[nodiscard]] LookupSpec cidades(const QString& uf);
} // namespace lists

} // namespace common
