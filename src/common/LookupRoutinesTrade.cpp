/*
 * Looks up currencies, sales order lines, price lists and trackers, and describes the pick lists
 * of trade documents. The lookups query at once, while the list functions only return a
 * LookupSpec, most of the document ones through numbers. Company, customer and order keys are all
 * qint64, so a swapped pair would compile and quietly filter by the wrong column.
 */
#include "common/LookupRoutinesTrade.h"

#include "common/LookupKinds.h"
#include "common/LookupTables.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

namespace common {

using namespace Qt::StringLiterals;

namespace {

// A list whose entries are the document numbers themselves.
LookupSpec numbers(const QString& table, const QString& key, const QString& where, const QVariantList& params,
    const QString& orderBy)
{
    // The key serves as the shown column too, so the entry the user picks is the key itself.
    return {.table = table, .key = key, .columns = {key}, .where = where, .params = params, .orderBy = orderBy};
}

// Composes the entry of one order line for itensPedidoVenda, empty when nothing is left open. With
// 10 ordered, 6 delivered and 3 closed by hand, 10 > 9 gives the number; with 4 closed, 10 > 10
// fails and the text is empty, as it is after delivering too much.
QString openItemNumber(const platform::RowReader& row)
{
    const platform::Decimal taken = row.decimal(u"Quantidade_Entregue"_s) + row.decimal(u"Baixado_Manualmente"_s);
    if (row.decimal(u"Quantidade"_s) > taken)
        return row.text(u"NUM_ITEM"_s);
    return {};
}

} // namespace

qint64 RETORNA_ID_MOEDA(platform::Database& db, const QString& simbolo)
{
    return idByText(db, tables::MOEDAS, simbolo);
}

QString RETORNA_SIMBOLO_MOEDA(platform::Database& db, qint64 idMoeda)
{
    return textById(db, tables::MOEDAS, idMoeda);
}

// The number counts within the order and is not a key; the key returned here is what
// RETORNA_ID_ITEM_PEDIDO_VENDA takes to reach the product.
qint64 RETORNA_ID_PEDIDO_VENDA_ITEM(platform::Database& db, qint64 idPedidoVenda, qint64 numItem)
{
    return lookupId(db, {.table = u"PEDIDO_VENDA_ITENS"_s,
        .key = u"ID_PEDIDO_VENDA_ITEM"_s,
        .where = u"ID_PEDIDO_VENDA = ? AND EXCLUIDO = FALSE AND NUM_ITEM = ?"_s,
        .params = {idPedidoVenda, numItem}});
}

qint64 RETORNA_ID_ITEM_PEDIDO_VENDA(platform::Database& db, qint64 idPedidoVendaItem)
{
    const auto row = lookupRow(db, u"PEDIDO_VENDA_ITENS"_s, {u"ID_ITEM"_s},
        u"ID_PEDIDO_VENDA_ITEM = ? AND EXCLUIDO = FALSE"_s, {idPedidoVendaItem});
    return row ? row->int64(u"ID_ITEM"_s) : 0;
}

qint64 RETORNA_ID_LISTA_PRECO(platform::Database& db, const QString& nome)
{
    return lookupId(db, {.table = tables::LISTA_PRECO.table,
        .key = tables::LISTA_PRECO.key,
        .where = u"UPPER(Nome_Lista) = UPPER(?)"_s,
        .params = {nome}});
}

QString RETORNA_DESCRICAO_RASTREIO(platform::Database& db, qint64 idRastreio)
{
    try {
        return textById(db, tables::RASTREIO, idRastreio);
    } catch (const platform::DatabaseError&) {
        // The one lookup here that swallows a DatabaseError.
        return {};
    }
}

namespace lists {

LookupSpec moedas()
{
    return listOf(tables::MOEDAS);
}

LookupSpec pedidosVendaSaldo(qint64 idEmpresa, qint64 idEntidade)
{
    // No quantity is tested here: CON_PEDIDO_VENDA_SALDO decides which orders still have a
    // balance.
    return numbers(u"CON_PEDIDO_VENDA_SALDO"_s, u"ID_PEDIDO_VENDA"_s,
        u"EXCLUIDO = FALSE AND ID_EMPRESA = ? AND ID_ENTIDADE = ?"_s, {idEmpresa, idEntidade}, u"ID_PEDIDO_VENDA"_s);
}

LookupSpec itensPedidoVenda(qint64 idPedidoVenda)
{
    return {.table = u"PEDIDO_VENDA_ITENS"_s,
        .key = u"ID_PEDIDO_VENDA_ITEM"_s,
        .columns = {u"NUM_ITEM"_s, u"Quantidade"_s, u"Quantidade_Entregue"_s, u"Baixado_Manualmente"_s},
        .where = u"EXCLUIDO = FALSE AND ID_PEDIDO_VENDA = ?"_s,
        .params = {idPedidoVenda},
        .orderBy = u"NUM_ITEM"_s,
        .compose = openItemNumber};
}

LookupSpec pedidosVenda(qint64 idEmpresa)
{
    return numbers(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, u"EXCLUIDO = FALSE AND ID_EMPRESA = ?"_s, {idEmpresa},
        u"ID_PEDIDO_VENDA DESC"_s);
}

LookupSpec orcamentos(qint64 idEmpresa)
{
    return numbers(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s, u"EXCLUIDO = FALSE AND ID_EMPRESA = ?"_s, {idEmpresa},
        u"ID_ORCAMENTO"_s);
}

LookupSpec listasPreco(qint64 idEmpresa, int mode)
{
    LookupSpec spec = listOf(tables::LISTA_PRECO);
    // Any other mode keeps the list by name. Columns and order change together so that the numbers
    // shown are also sorted as numbers.
    if (mode == kListasPorNumero) {
        spec.columns = {tables::LISTA_PRECO.key};
        spec.orderBy = tables::LISTA_PRECO.key;
    }
    // Appended to the live-rows condition that listOf sets for this table; on an empty where text
    // it would begin with a stray AND.
    spec.where += u" AND ID_EMPRESA = ?"_s;
    spec.params = {idEmpresa};
    return spec;
}

LookupSpec pedidosCompraRecebidos(qint64 idEmpresa)
{
    return numbers(u"CON_COMPRAS_PEDIDO_ITENS_RECEBIDOS"_s, u"ID_PEDIDO_COMPRA"_s, u"ID_EMPRESA = ?"_s, {idEmpresa},
        u"ID_PEDIDO_COMPRA DESC"_s);
}

LookupSpec rastreios()
{
    LookupSpec spec = listOf(tables::RASTREIO);
    // Newest first holds as long as keys grow with time.
    spec.orderBy = tables::RASTREIO.key + u" DESC"_s;
    return spec;
}

} // namespace lists

} // namespace common
