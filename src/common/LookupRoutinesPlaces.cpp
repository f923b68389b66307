/*
 * Finds countries, states and cities by name, abbreviation or key, and describes their pick lists.
 * Lookups by text that want a column other than the key build a LookupSpec with byText or
 * cityByName and run it through lookupText; the others go straight from the shared table entry to
 * the engine. No error is caught here, so a DatabaseError from a lookup reaches the caller.
 */
#include "common/LookupRoutinesPlaces.h"

#include "common/LookupTables.h"

namespace common {

using namespace Qt::StringLiterals;

namespace {

// A city name can occur in several states, so name and abbreviation are always matched together.
LookupSpec cityByName(const QString& cidade, const QString& uf, const QString& column)
{
    return {.table = tables::CIDADES.table,
        .key = tables::CIDADES.key,
        .columns = {column},
        .where = u"Cidade = ? AND UF = ?"_s,
        .params = {cidade, uf}};
}

// Matches the table's own text column and reads another one: for ESTADOS, "SP" and Cod_Estado it
// reads Cod_Estado where UF = "SP". It adds no EXCLUIDO condition, so it suits only tables without
// deleted rows.
LookupSpec byText(const LookupTable& table, const QString& text, const QString& column)
{
    return {.table = table.table,
        .key = table.key,
        .columns = {column},
        .where = table.text + u" = ?"_s,
        .params = {text}};
}

} // namespace

QString RETORNA_COD_PAIS_POR_NOME(platform::Database& db, const QString& pais)
{
    return lookupText(db, byText(tables::PAIS, pais, u"Cod_Pais"_s));
}

qint64 RETORNA_ID_PAIS(platform::Database& db, const QString& pais)
{
    return idByText(db, tables::PAIS, pais);
}

QString RETORNA_NOME_PAIS(platform::Database& db, qint64 idPais)
{
    return textById(db, tables::PAIS, idPais);
}

QString RETORNA_COD_ESTADO_POR_UF(platform::Database& db, const QString& uf)
{
    return lookupText(db, byText(tables::ESTADOS, uf, u"Cod_Estado"_s));
}

QString RETORNA_COD_ESTADO(platform::Database& db, qint64 idEstado)
{
    return columnById(db, tables::ESTADOS, u"Cod_Estado"_s, idEstado);
}

qint64 RETORNA_ID_ESTADO(platform::Database& db, const QString& uf)
{
    return idByText(db, tables::ESTADOS, uf);
}

QString RETORNA_UF_ESTADO(platform::Database& db, qint64 idEstado)
{
    return textById(db, tables::ESTADOS, idEstado);
}

QString RETORNA_TIPO_CALC_ST_ESTADO(platform::Database& db, const QString& uf)
{
    return lookupText(db, byText(tables::ESTADOS, uf, u"TIPO_CALC_ST"_s));
}

QString RETORNA_COD_CIDADE_POR_NOME(platform::Database& db, const QString& cidade, const QString& uf)
{
    return lookupText(db, cityByName(cidade, uf, u"Cod_Cidade"_s));
}

qint64 RETORNA_ID_CIDADE(platform::Database& db, const QString& cidade, const QString& uf)
{
    // Only the key is wanted, so no column is named.
    return lookupId(db, cityByName(cidade, uf, {}));
}

QString RETORNA_NOME_CIDADE(platform::Database& db, qint64 idCidade)
{
    return textById(db, tables::CIDADES, idCidade);
}

namespace lists {

LookupSpec paises()
{
    LookupSpec spec = listOf(tables::PAIS);
    spec.foldedOrder = true;
    return spec;
}

LookupSpec estados()
{
    LookupSpec spec = listOf(tables::ESTADOS);
    spec.foldedOrder = true;
    return spec;
}

LookupSpec cidades(const QString& uf)
{
    LookupSpec spec = listOf(tables::CIDADES);
    if (!uf.isEmpty()) {
        spec.where = u"UF = ?"_s;
        spec.params = {uf};
    }
    // The key settles the order of cities with equal names, which do occur when no state narrows
    // the list.
    spec.orderBy = u"Cidade, ID_CIDADE"_s;
    spec.foldedOrder = true;
    return spec;
}

} // namespace lists

} // namespace common
