/*
 * Saves, loads, soft-deletes and lists the sales order headers of one company. A new header is a
 * plain insert; updates and deletes run in a transaction that may be retried, take the order's row
 * first and commit last. Leaving before the commit, by exception or early return, keeps nothing of
 * the attempt.
 */
#include "sales/PedidosVenda.h"

#include "sales/PedidoVendaLock.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/SalesOrderTotals.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace sales {

using namespace Qt::StringLiterals;

PedidosVenda::PedidosVenda(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

namespace {

// The single list of columns a header save writes. loadedOf builds its record from the same list,
// so a column added here is also covered by the check against what the window loaded. Payment form
// and carrier ids below 1 become 0, while idEntidade is written as given.
platform::ColumnValues orderHeaderValues(const PedidoVendaHeader& header)
{
    return {
        { u"ID_ENTIDADE"_s, header.idEntidade },
        { u"ID_FORMA_PGTO"_s, header.idFormaPgto > 0 ? header.idFormaPgto : 0 },
        { u"Data_Pedido"_s, common::dateOrNull(header.dataPedido.value_or(QDate())) },
        { u"Tipo_Frete"_s, common::textOrNull(header.tipoFrete) },
        { u"ID_ENTIDADE_TRANSP"_s, header.idEntidadeTransp > 0 ? header.idEntidadeTransp : 0 },
    };
}

} // namespace

common::LoadedRecord PedidosVenda::loadedOf(const platform::RowReader& row)
{
    return common::LoadedRecord::of(row, orderHeaderValues({}));
}

qint64 PedidosVenda::SALVAR_PEDIDO_VENDA(qint64 id, const PedidoVendaHeader& header, const common::AuditStamp& stamp,
                                         const common::LoadedRecord& loaded)
{
    platform::ColumnValues values = orderHeaderValues(header);
    // The company is set only on insert. An update never writes it, so it cannot move an order to
    // another company.
    if (id == 0) {
        values.push_back({ u"ID_EMPRESA"_s, m_idEmpresa });
        stamp.addTo(values, common::AuditWrite::Insert);
        return m_db.insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, values);
    }
    stamp.addTo(values, common::AuditWrite::Change);
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        common::GuardedDocument order = common::salesOrderDocument(m_idEmpresa, id);
        order.loaded = loaded;
        (void)common::saveLoadedRecord(m_db, order, values, { u"CANCELADO"_s, u"ENCERRADO"_s }, common::salesOrderStillOpen(order));
        transaction.commit();
        return id;
    });
}

std::optional<platform::Row> PedidosVenda::carregar(qint64 id)
{
    return m_db.selectOne(u"SELECT * FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA = ? AND ID_EMPRESA = ?"_s, { id, m_idEmpresa });
}

PedidoDeleted PedidosVenda::EXCLUIR_PEDIDO_VENDA(qint64 id, const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(m_db, [&]() -> PedidoDeleted {
        platform::Transaction transaction(m_db);
        // The header's lock keeps items from being added or planned while the order goes.
        (void)requireOpenPedidoVenda(m_db, m_idEmpresa, id);
        const qint64 inPlanning = common::CONTA_ITENS_PEDIDO_NO_PCP(m_db, id);
        // Returning here skips the commit, so the order stays as it was; the count goes back to
        // the caller with the outcome.
        if (inPlanning > 0)
            return { PedidoDeleteOutcome::InPlanning, inPlanning };
        platform::ColumnValues values { { u"EXCLUIDO"_s, true } };
        stamp.addTo(values, common::AuditWrite::Change);
        common::requireChanged(common::updateLiveRows(m_db, common::LiveRows::byKey(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, id), values),
            common::salesOrderDocument(m_idEmpresa, id));
        // There is no EXCLUIDO condition, so items deleted earlier take this date, time and user
        // as well.
        m_db.execute(u"UPDATE PEDIDO_VENDA_ITENS SET EXCLUIDO = ?, DATA_ULT_ALT = ?, HORA_ULT_ALT = ?, USUARIO_ULT_ALT = ? "
                     u"WHERE ID_PEDIDO_VENDA = ?"_s,
            { true, stamp.date, stamp.time, stamp.user, id });
        transaction.commit();
        return { PedidoDeleteOutcome::Deleted, 0 };
    });
}

platform::Query PedidosVenda::lista(const PedidoVendaFilter& filter)
{
    QString sql = u"SELECT * FROM CON_PEDIDO_VENDA WHERE ID_EMPRESA = ? AND EXCLUIDO = ?"_s;
    QVariantList params { m_idEmpresa, false };
    if (filter.idEntidade > 0) {
        sql += u" AND ID_ENTIDADE = ?"_s;
        params << filter.idEntidade;
    }
    // The period counts only when both dates are set; a single date is ignored and does not narrow
    // the list.
    if (filter.dataInicial && filter.dataFinal) {
        sql += u" AND Data_Pedido >= ? AND Data_Pedido <= ?"_s;
        params << *filter.dataInicial << *filter.dataFinal;
    }
    return m_db.select(sql + u" ORDER BY ID_PEDIDO_VENDA DESC"_s, params);
}

} // namespace sales
