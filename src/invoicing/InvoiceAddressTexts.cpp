/*
 * Builds the one-line address text from a row of ENTIDADE_ENDERECO, found either by its owner or
 * by its own key. Both lookups share the column list and the formatting. Both also keep two cases
 * apart: an id of 0 gives an empty text without a query, and a row that is not found gives
 * nullopt.
 */
#include "invoicing/InvoiceAddressTexts.h"

#include "common/LookupRoutinesPlaces.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"

namespace invoicing {

using namespace Qt::StringLiterals;

namespace {

// Ends in WHERE so that each lookup appends its own condition; addressText reads all five columns.
const QString kAddressSelect = u"SELECT Rua, Numero, ID_CIDADE, ID_ESTADO, CEP FROM ENTIDADE_ENDERECO WHERE "_s;

QString addressText(platform::Database& db, const platform::Row& row)
{
    return row.text(u"Rua"_s) + u", "_s + row.text(u"Numero"_s) + u", "_s + common::RETORNA_NOME_CIDADE(db, row.int64(u"ID_CIDADE"_s))
        + u" - "_s + common::RETORNA_UF_ESTADO(db, row.int64(u"ID_ESTADO"_s)) + u" - "_s + row.text(u"CEP"_s);
}

} // namespace

std::optional<QString> CARREGA_DADOS_CLIENTE(platform::Database& db, qint64 idCliente)
{
    if (idCliente == 0)
        return QString();
    // TIPO_END is compared in upper case, so the bound word must be upper case too.
    const auto row = db.selectOne(kAddressSelect
            + u"ID_ENTIDADE = ? AND UPPER(TIPO_END) = ? AND EXCLUIDO = ? "
              "ORDER BY ID_ENTIDADE_END"_s,
        { idCliente, u"PRINCIPAL"_s, false });
    if (!row)
        return std::nullopt;
    return addressText(db, *row);
}

std::optional<QString> CARREGA_DADOS_CLIENTE_ENDERECO(platform::Database& db, qint64 idEntidadeEnd)
{
    if (idEntidadeEnd == 0)
        return QString();
    const auto row = db.selectOne(kAddressSelect + u"ID_ENTIDADE_END = ? AND EXCLUIDO = ?"_s, { idEntidadeEnd, false });
    if (!row)
        return std::nullopt;
    return addressText(db, *row);
}

} // namespace invoicing
