/*
 * Builds the read queries of the stock windows, with values passed as parameters. The item list is
 * put together from the filter piece by piece, while the balance reads have fixed conditions and
 * leave out deleted rows. Database errors reach the caller, except in the item count, which turns
 * them into an empty text.
 */
#include "items/EstoqueConsulta.h"

#include "common/TextSearch.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <stdexcept>

namespace items {

using namespace Qt::StringLiterals;

namespace {

// The name is joined into the SQL text, since a placeholder cannot stand for a column, so it must
// come from this fixed set. Another kind throws before a query is built.
QString itemColumn(int kind)
{
    switch (kind) {
    case 0:
        return u"COD_INT_ITEM"_s;
    case 1:
        return u"COD_EXT_ITEM"_s;
    case 2:
        return u"DESCRI_INT_ITEM"_s;
    case 3:
        return u"DESCRI_EXT_ITEM"_s;
    default:
        throw std::invalid_argument("itensEstoque: coluna de item inválida");
    }
}

} // namespace

platform::Query itensEstoque(platform::Database& db, const FiltroItensEstoque& filtro)
{
    const QString column = itemColumn(filtro.kind);
    QString sql = u"SELECT "_s + column
        + u" AS Nome, ID_ITEM, Estoque_Atual, Estoque_Reservado, (Estoque_Atual + Estoque_Reservado) AS TT "
          u"FROM ITEM WHERE EXCLUIDO = ?"_s;
    // Values must follow the order of their placeholders, so each condition adds its text and
    // value together: idItem 7 with limit 50 gives false, 7, 50.
    QVariantList params { false };
    if (filtro.idItem > 0) {
        sql += u" AND ID_ITEM = ?"_s;
        params << filtro.idItem;
    } else if (!filtro.searchText.isEmpty()) {
        // The typed text is matched literally: its own % and _ are not wildcards.
        const common::TextSearch search = common::textSearch(db.dialect(), u"ITEM"_s, column, filtro.searchText);
        sql += u" AND "_s + search.sql;
        params << search.pattern;
    }
    // ID_ITEM settles ties between equal names, so the limit cuts the list at a defined place.
    sql += u" ORDER BY Nome, ID_ITEM"_s;
    if (filtro.limit > 0) {
        sql += u" LIMIT ?"_s;
        params << filtro.limit;
    }
    return db.select(sql, params);
}

platform::Query saldosDoItem(platform::Database& db, qint64 idItem)
{
    return db.select(u"SELECT ID_ESTOQUE_DEPOSITO_PROD, ID_ITEM, ID_ESTOQUE_DEPOSITO, QUANTIDADE, Reserva_Estoque, Nome_Deposito, "
                     u"(SELECT D.EXCLUIDO FROM ESTOQUE_DEPOSITOS D "
                     u"WHERE D.ID_ESTOQUE_DEPOSITO = CON_ESTOQUE_DEPOSITO_PROD.ID_ESTOQUE_DEPOSITO) AS DEPOSITO_EXCLUIDO "
                     u"FROM CON_ESTOQUE_DEPOSITO_PROD WHERE ID_ITEM = ? AND EXCLUIDO = ? "
                     u"ORDER BY Nome_Deposito, ID_ESTOQUE_DEPOSITO_PROD"_s,
        { idItem, false });
}

std::optional<platform::Row> saldo(platform::Database& db, qint64 idEstoqueDepositoProd, bool lockForUpdate)
{
    // The lock suffix has to end the statement, after the last condition; without lockForUpdate an
    // empty text is added instead.
    return db.selectOne(u"SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD "
                        u"WHERE ID_ESTOQUE_DEPOSITO_PROD = ? AND EXCLUIDO = ?"_s
            + (lockForUpdate ? db.dialect().rowLockSuffix : QString()),
        { idEstoqueDepositoProd, false });
}

platform::Query saldosDoDeposito(platform::Database& db, qint64 idDeposito)
{
    return db.select(u"SELECT ID_ESTOQUE_DEPOSITO_PROD, ID_ITEM, ID_ESTOQUE_DEPOSITO, DESCRI_EXT_ITEM, QUANTIDADE, "
                     u"Estoque_Atual, Estoque_Reservado FROM CON_ESTOQUE_DEPOSITO_PROD "
                     u"WHERE ID_ESTOQUE_DEPOSITO = ? AND EXCLUIDO = ? ORDER BY DESCRI_EXT_ITEM, ID_ESTOQUE_DEPOSITO_PROD"_s,
        { idDeposito, false });
}

QString MOSTRAR_QTDE_REGISTROS(platform::Database& db)
{
    try {
        return db.scalar(u"SELECT COUNT(ID_ITEM) AS CONT FROM ITEM WHERE EXCLUIDO = ?"_s, { false }).toString();
    } catch (const platform::DatabaseError&) {
        // The empty text keeps a failed count apart from "0", the count when no live item exists.
        return {};
    }
}

} // namespace items
