/*
 * Lists, loads, saves, returns, deletes and marks as printed the purchase order headers kept in
 * COMPRAS_PEDIDO. Reads filter on company and EXCLUIDO in their SQL, while updates go through
 * liveOrder, so an order of another company matches no row. The save, the return and the deletion
 * open their Transaction inside the TransactionRetry body, and an early return or a throw leaves
 * before commit. The return reaches furthest: it locks the header, refuses received lines, deletes
 * header and lines, then reopens quotations and requisitions through returnGeneratedLine.
 */
#include "purchasing/PurchaseOrders.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "purchasing/PurchasingRefusal.h"
#include "purchasing/PurchasingWrites.h"

namespace purchasing {

using namespace Qt::StringLiterals;

namespace {

const QString kPedido = u"COMPRAS_PEDIDO"_s;
const QString kPedidoKey = u"ID_PEDIDO_COMPRA"_s;

// The supplier's name comes by join: a deleted supplier shows none.
const QString kHeaderSelect = u"SELECT P.ID_PEDIDO_COMPRA, P.ID_EMPRESA, P.ID_ENTIDADE, P.OBS, P.Impresso, E.RazaoSocial "
                              u"FROM COMPRAS_PEDIDO P LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE AND E.EXCLUIDO = ? "_s;

// Surrounding blanks are dropped before parsing: " 120 " gives 120, while "", "12a" and a number
// too large for 64 bits give nothing, which the list takes as no number filter.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The row set of the writes to an existing header. The company is part of the condition, so a key
// belonging to another company updates nothing instead of the wrong order.
common::LiveRows liveOrder(qint64 idEmpresa, qint64 idPedidoCompra)
{
    return common::LiveRows::byKey(kPedido, kPedidoKey, idPedidoCompra).where(u"ID_EMPRESA"_s, idEmpresa);
}

// Exactly one row must change for success; zero means the order was already deleted or is not this
// company's.
bool markDeleted(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra)
{
    return common::softDelete(db, liveOrder(idEmpresa, idPedidoCompra), stamp) == 1;
}

} // namespace

std::vector<PurchaseOrderListRow> CARREGA_LISTVIEW_PEDIDOS_COMPRA(
    platform::Database& db, qint64 idEmpresa, const PurchaseOrderFilter& filter)
{
    QString sql = kHeaderSelect + u"WHERE P.EXCLUIDO = ? AND P.ID_EMPRESA = ? AND P.Impresso = ?"_s;
    // The first value fills the E.EXCLUIDO placeholder inside the join of kHeaderSelect, ahead of
    // those in the WHERE clause. Later conditions must append their text and their values in the
    // same order.
    QVariantList params { false, false, idEmpresa, filter.printed };
    // The period applies only with both ends valid; a single date is ignored. Both limits are
    // inclusive.
    if (filter.from.isValid() && filter.to.isValid()) {
        sql += u" AND P.DATA_CADASTRO >= ? AND P.DATA_CADASTRO <= ?"_s;
        params << filter.from << filter.to;
    }
    // The number narrows the other conditions and does not replace them: 120 typed for a printed
    // order lists nothing while filter.printed is false.
    if (const auto number = wholeNumber(filter.number)) {
        sql += u" AND P.ID_PEDIDO_COMPRA = ?"_s;
        params << *number;
    }
    // Ordered by key, not by DATA_CADASTRO, which only filters.
    sql += u" ORDER BY P.ID_PEDIDO_COMPRA DESC"_s;
    std::vector<PurchaseOrderListRow> rows;
    platform::Query query = db.select(sql, params);
    while (query.next()) {
        rows.push_back({ query.int64(kPedidoKey), query.int64(u"ID_EMPRESA"_s), query.int64(u"ID_ENTIDADE"_s), query.text(u"RazaoSocial"_s),
            query.flag(u"Impresso"_s) });
    }
    return rows;
}

std::optional<PurchaseOrderHeader> loadPurchaseOrder(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra)
{
    // The leading false belongs to the supplier join and the trailing one to the order, so a
    // deleted supplier leaves the name blank but does not hide the order.
    const auto row = db.selectOne(kHeaderSelect + u"WHERE P.ID_PEDIDO_COMPRA = ? AND P.ID_EMPRESA = ? AND P.EXCLUIDO = ?"_s,
        { false, idPedidoCompra, idEmpresa, false });
    if (!row)
        return std::nullopt;
    // Only the supplier and the observations are recorded for comparison, being the columns the
    // header save writes besides the audit ones. Marking the order as printed in the meantime
    // changes neither of them.
    return PurchaseOrderHeader { row->int64(kPedidoKey), row->int64(u"ID_ENTIDADE"_s), row->text(u"RazaoSocial"_s), row->text(u"OBS"_s),
        row->flag(u"Impresso"_s), common::LoadedRecord::of(*row, { u"ID_ENTIDADE"_s, u"OBS"_s }) };
}

qint64 SALVAR_PEDIDO_COMPRA(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra,
    qint64 idEntidade, const QString& obs, const common::LoadedRecord& loaded)
{
    // Tested before any transaction opens, so this refusal takes no lock.
    if (idEntidade <= 0)
        throw PurchaseOrderRefusal(QString::fromUtf8(kOrderNoSupplierMessage));
    const bool insert = idPedidoCompra == 0;
    platform::ColumnValues values;
    // The company is written once, at insertion. A change leaves the column out and uses the
    // company only to find the row.
    if (insert)
        values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
    stamp.addTo(values, insert ? common::AuditWrite::Insert : common::AuditWrite::Change);
    values.insert(values.end(), { { u"ID_ENTIDADE"_s, idEntidade }, { u"OBS"_s, common::textOrNull(obs) } });
    // The columns are built outside and only read inside, so a repeated run of the body writes the
    // same values; key is set afresh on each run.
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        qint64 key = idPedidoCompra;
        if (insert) {
            key = db.insert(kPedido, kPedidoKey, values);
        } else {
            common::GuardedDocument order = purchaseOrderDocument(idEmpresa, key);
            // purchaseOrderDocument leaves the loaded values unset; without this line the save
            // would have nothing of the window's to compare with the stored row.
            order.loaded = loaded;
            (void)common::saveLoadedRecord(db, order, liveOrder(idEmpresa, key), values);
        }
        transaction.commit();
        return key;
    });
}

bool returnPurchaseOrderToQuotation(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The header lock comes first, so two returns of the same order cannot both go on: the
        // second waits, then finds the order no longer live and returns false.
        if (!lockLiveOrder(db, idEmpresa, idPedidoCompra))
            return false;
        // Checked before the first write, with the lines left locked, so a receipt cannot take one
        // between this test and their deletion.
        refuseReceivedLines(db, idPedidoCompra);
        // The header must be deleted before returnGeneratedLine runs, because its requisition test
        // counts only quotations whose order is live.
        if (!markDeleted(db, stamp, idEmpresa, idPedidoCompra))
            return false;
        // The pairs are collected first because the lines are deleted before they are used; the
        // query for live lines would find none afterwards. Lines with ID_COTACAO 0 came from no
        // quotation and are deleted with nothing to give back.
        std::vector<std::pair<qint64, qint64>> generated;
        platform::Query lines = db.select(u"SELECT ID_COTACAO, ID_REQUISICAO FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? "
                                          u"AND EXCLUIDO = ? AND ID_COTACAO > ?"_s,
            { idPedidoCompra, false, 0 });
        while (lines.next())
            generated.emplace_back(lines.int64(u"ID_COTACAO"_s), lines.int64(u"ID_REQUISICAO"_s));
        (void)common::softDelete(db, { u"COMPRAS_PEDIDO_ITENS"_s, { { kPedidoKey, idPedidoCompra } } }, stamp);
        // After the lines, so that the requisition test sees this order gone.
        for (const auto& [cotacao, requisicao] : generated)
            returnGeneratedLine(db, stamp, idPedidoCompra, cotacao, requisicao);
        transaction.commit();
        return true;
    });
}

bool deletePurchaseOrder(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The short circuit matters: the deletion is tried only once the lock was obtained.
        if (!lockLiveOrder(db, idEmpresa, idPedidoCompra) || !markDeleted(db, stamp, idEmpresa, idPedidoCompra))
            return false;
        transaction.commit();
        return true;
    });
}

std::optional<bool> VERIFICAR_SE_JA_FOI_IMPRESSO(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra)
{
    // Three answers are possible: printed, not printed, or no live order. A caller must test for
    // the empty optional before reading the flag.
    const auto row = db.selectOne(u"SELECT Impresso FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
        { idPedidoCompra, idEmpresa, false });
    if (!row)
        return std::nullopt;
    return row->flag(u"Impresso"_s);
}

bool MARCAR_COMO_IMPRESSO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra)
{
    platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
    // The flag and its date go in one update, so neither is stored without the other. A reprint
    // overwrites Data_Impressao with the new stamp's date.
    values.insert(values.end(), { { u"Impresso"_s, true }, { u"Data_Impressao"_s, stamp.date } });
    return common::updateLiveRows(db, liveOrder(idEmpresa, idPedidoCompra), values) == 1;
}

QString appendFiscalTerm(const QString& obs, const QString& description)
{
    // The separator is added even when the observations are empty: "" and "ICMS" give " / ICMS".
    return obs + u" / "_s + description;
}

QString returnQuestion(qint64 idPedidoCompra)
{
    return u"Pedido de Compra Nº: %1\r\n\r\nAtenção!! Deseja realmente Estornar esse Pedido e RETORNAR para COTAÇÂO ?"_s.arg(
        idPedidoCompra);
}

QString returnedNotice(qint64 idPedidoCompra)
{
    return u"Itens Estornados para Cotação. O Pedido de Compra Nº: %1 foi cancelado."_s.arg(idPedidoCompra);
}

QString deleteQuestion(qint64 idPedidoCompra)
{
    return u"Pedido de Compra Nº: %1\r\n\r\nAtenção!! Deseja realmente Excluir por Definitivo esse Pedido? "_s.arg(idPedidoCompra);
}

QString reprintQuestion(qint64 idPedidoCompra)
{
    return u"Pedido de Compra Nº: %1 Já foi impresso!!\r\n\r\nDeseja Reimprmir esse Pedido ?"_s.arg(idPedidoCompra);
}

} // namespace purchasing
