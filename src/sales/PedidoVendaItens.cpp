/*
 * Stores, deletes and writes off the lines of one company's sales orders. The three public writes
 * follow one pattern: inside a retried transaction they first lock the order through
 * requireOpenPedidoVenda, then touch the line, and commit last, so leaving early writes nothing.
 * Saving and deleting also recompute the order's totals before the commit; the write-off does not.
 * New lines get their number from GERAR_PROXIMO_NUM_ITEM by way of insertNumbered, which tries
 * again when another writer took the same number.
 */
#include "sales/PedidoVendaItens.h"

#include "sales/PedidoVendaItemBalance.h"
#include "sales/PedidoVendaLock.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/SalesOrderTotals.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace sales {

using namespace Qt::StringLiterals;

namespace {

QVariant dec(const platform::Decimal& value)
{
    return QVariant::fromValue(value);
}

// The one list of columns that a save writes, shared by inserts, changes and loadedOf. Identifiers
// of 0 or less are all stored as 0. The order key, the line number and the delivered quantity are
// left out, so a change cannot move a line, renumber it or touch its deliveries.
platform::ColumnValues itemValues(const PedidoVendaItem& item)
{
    platform::ColumnValues values {
        { u"ID_LISTA_PRECO"_s, 0 },
        { u"ID_ITEM"_s, item.idItem > 0 ? item.idItem : 0 },
        { u"ID_Unidade"_s, item.idUnidade > 0 ? item.idUnidade : 0 },
        { u"Quantidade"_s, dec(item.quantidade) },
        { u"Valor_Unitario"_s, dec(item.valorUnitario) },
        { u"Valor_SubTotal"_s, dec(item.valorSubTotal) },
        { u"Prazo_Entrega"_s, common::dateOrNull(item.prazoEntrega.value_or(QDate())) },
        { u"Pedido_Cliente"_s, common::textOrNull(item.pedidoCliente) },
        { u"Contrato"_s, common::textOrNull(item.contrato) },
        { u"OBS"_s, common::textOrNull(item.obs) },
        { u"ALIQ_ICMS"_s, dec(item.aliqIcms) },
        { u"ALIQ_IPI"_s, dec(item.aliqIpi) },
        { u"Valor_Frete"_s, dec(item.valorFrete) },
        { u"Valor_Seguro"_s, dec(item.valorSeguro) },
        { u"Valor_Outras"_s, dec(item.valorOutras) },
        { u"ID_NCM"_s, item.idNcm > 0 ? item.idNcm : 0 },
        { u"ID_ENTIDADE_VENDEDOR"_s, item.idVendedor > 0 ? item.idVendedor : 0 },
        { u"Percentual_Rep"_s, dec(item.percentualRep) },
        { u"N_Item_Pedido_Cliente"_s, common::textOrNull(item.nItemPedidoCliente) },
        { u"ID_RASTREIO"_s, item.idRastreio > 0 ? item.idRastreio : 0 },
    };
    if (item.destinadaProducao)
        values.emplace_back(u"Destinada_Producao"_s, *item.destinadaProducao);
    return values;
}

common::LiveRows liveItem(qint64 idPedidoVenda, qint64 idItemRow)
{
    // The order is part of the condition, so a line key paired with the wrong order matches no row
    // instead of changing a line of another order.
    return common::LiveRows::byKey(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s, idItemRow).where(u"ID_PEDIDO_VENDA"_s, idPedidoVenda);
}

// The open order locked first, as planning and invoicing lock it before its lines, then its live
// line, held for the checks on it; nothing when the line is gone.
std::optional<platform::Row> lockLiveLine(platform::Database& db, qint64 idEmpresa, qint64 idPedidoVenda, qint64 idItemRow,
                                          const QString& columns)
{
    (void)requireOpenPedidoVenda(db, idEmpresa, idPedidoVenda);
    // The lock suffix holds the row until the surrounding transaction ends, so callers must have
    // opened one; otherwise the values they check could change before they write. The columns are
    // pasted into the statement as text, so they must be names fixed in the code, never input.
    return db.selectOne(u"SELECT %1 FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ? AND ID_PEDIDO_VENDA = ? AND EXCLUIDO = ?"_s.arg(columns)
            + db.dialect().rowLockSuffix,
        { idItemRow, idPedidoVenda, false });
}

} // namespace

qint64 GERAR_PROXIMO_NUM_ITEM(platform::Database& db, qint64 idPedidoVenda)
{
    if (idPedidoVenda == 0)
        return 0;
    const QVariant highest = db.scalar(u"SELECT MAX(NUM_ITEM) FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ? AND EXCLUIDO = ?"_s,
        { idPedidoVenda, false });
    return highest.isNull() ? 1 : highest.toLongLong() + 1;
}

PedidoVendaItens::PedidoVendaItens(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

// Tells a clash on the number from other insert failures, by looking for a live line that now
// holds it.
bool PedidoVendaItens::numberTaken(qint64 idPedidoVenda, qint64 number)
{
    return m_db
        .selectOne(u"SELECT ID_PEDIDO_VENDA_ITEM FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ? AND NUM_ITEM = ? AND EXCLUIDO = ?"_s,
            { idPedidoVenda, number, false })
        .has_value();
}

qint64 PedidoVendaItens::insertNumbered(qint64 idPedidoVenda, platform::ColumnValues values)
{
    values.push_back({ u"ID_PEDIDO_VENDA"_s, idPedidoVenda });
    // NUM_ITEM has to be the last entry, because each attempt overwrites values.back() with a
    // fresh number.
    values.push_back({ u"NUM_ITEM"_s, 0 });
    // The loop ends only by returning the key or by throwing. Say the highest number is 3: this
    // attempt picks 4, another writer stores 4 first and the insert fails; numberTaken then finds
    // 4, and the next attempt reads 5. After kNumberAttempts failures, the last error is thrown.
    for (int attempt = 1;; ++attempt) {
        const qint64 number = GERAR_PROXIMO_NUM_ITEM(m_db, idPedidoVenda);
        values.back().second = number;
        // The error is carried out of the inner block so that the uncommitted savepoint is undone
        // before numberTaken runs its query and before the error is thrown again.
        std::optional<platform::DatabaseError> failure;
        {
            // A savepoint, so that a number taken meanwhile spoils only this attempt.
            platform::Transaction savepoint(m_db);
            try {
                const qint64 key = m_db.insert(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s, values);
                savepoint.commit();
                return key;
            } catch (const platform::DatabaseError& error) {
                failure = error;
            }
        }
        // Only a clash on the number is worth another try; any other refusal goes up.
        if (attempt >= kNumberAttempts || !numberTaken(idPedidoVenda, number))
            throw *failure;
    }
}

common::LoadedRecord PedidoVendaItens::loadedOf(const platform::RowReader& row)
{
    // An empty item serves only to name the columns, which keeps the loaded record in step with
    // what a save writes. Its production flag is unset, so Destinada_Producao is not among them.
    return common::LoadedRecord::of(row, itemValues({}));
}

qint64 PedidoVendaItens::SALVAR_PEDIDO_VENDA_ITEM(qint64 idPedidoVenda, qint64 idItemRow, const PedidoVendaItem& item,
                                                  const common::AuditStamp& stamp, const common::LoadedRecord& loaded)
{
    platform::ColumnValues values = itemValues(item);
    return platform::TransactionRetry::run(m_db, [&, values]() mutable {
        platform::Transaction transaction(m_db);
        (void)requireOpenPedidoVenda(m_db, m_idEmpresa, idPedidoVenda);
        qint64 key = idItemRow;
        // Only 0 means a new line; any other key is treated as an existing one.
        if (idItemRow == 0) {
            stamp.addTo(values, common::AuditWrite::Insert);
            // insertNumbered works on its own copy of the values, so the order key and the number
            // it appends do not come back here.
            key = insertNumbered(idPedidoVenda, values);
        } else {
            stamp.addTo(values, common::AuditWrite::Change);
            (void)common::saveLoadedRecord(m_db, pedidoVendaItemDocument(idItemRow, loaded), liveItem(idPedidoVenda, idItemRow), values);
        }
        // Has to follow the line's write, so that the totals include it, and precede the commit,
        // so that line and totals are stored together or not at all.
        common::ATUALIZA_TOTAIS_PEDIDO(m_db, idPedidoVenda);
        transaction.commit();
        return key;
    });
}

std::optional<platform::Row> PedidoVendaItens::carregar(qint64 idItemRow)
{
    // The line itself has no company condition here, so the join to its order supplies it. Deleted
    // lines are not filtered out, unlike in lista.
    return m_db.selectOne(u"SELECT I.* FROM PEDIDO_VENDA_ITENS I JOIN PEDIDO_VENDA P ON P.ID_PEDIDO_VENDA = I.ID_PEDIDO_VENDA "
                          u"WHERE I.ID_PEDIDO_VENDA_ITEM = ? AND P.ID_EMPRESA = ?"_s,
        { idItemRow, m_idEmpresa });
}

ItemDeleteOutcome PedidoVendaItens::EXCLUIR_PEDIDO_VENDA_ITEM(qint64 idPedidoVenda, qint64 idItemRow, const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        const auto row = lockLiveLine(m_db, m_idEmpresa, idPedidoVenda, idItemRow, u"Adicionado_PCP"_s);
        if (!row)
            throw common::DocumentRefused(common::salesOrderLineGoneMessage());
        // Leaves without a commit; nothing has been written by then, so only the locks are given
        // up.
        if (row->flag(u"Adicionado_PCP"_s))
            return ItemDeleteOutcome::InPlanning;
        common::requireChanged(common::softDelete(m_db, liveItem(idPedidoVenda, idItemRow), stamp), common::salesOrderLineGoneMessage());
        // Runs after the soft delete, so that the removed line no longer counts in the totals.
        common::ATUALIZA_TOTAIS_PEDIDO(m_db, idPedidoVenda);
        transaction.commit();
        return ItemDeleteOutcome::Deleted;
    });
}

WriteOffOutcome PedidoVendaItens::BAIXA_ITEM_PEDIDO_MANUALMENTE(qint64 idPedidoVenda, qint64 idItemRow,
                                                                const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        const auto row = lockLiveLine(m_db, m_idEmpresa, idPedidoVenda, idItemRow, u"Quantidade, Quantidade_Entregue"_s);
        // A missing line is an outcome here, whereas deleting throws for it. An order that is no
        // longer open still throws, from inside lockLiveLine.
        if (!row)
            return WriteOffOutcome::NotFound;
        // Ordered 10 and delivered 4 leaves 6 to write off; delivered 12 gives -2 and ends as
        // NothingOpen. An earlier write-off is not subtracted.
        const platform::Decimal open = quantidadeAFaturar(row->decimal(u"Quantidade"_s), row->decimal(u"Quantidade_Entregue"_s));
        if (open <= platform::Decimal())
            return WriteOffOutcome::NothingOpen;
        // The amount replaces the stored one instead of adding to it. A first call may store 6; if
        // deliveries then rise from 4 to 7 of 10, a second call stores 3.
        platform::ColumnValues values { { u"Baixado_Manualmente"_s, dec(open) } };
        stamp.addTo(values, common::AuditWrite::Change);
        common::requireChanged(common::updateLiveRows(m_db, liveItem(idPedidoVenda, idItemRow), values), common::salesOrderLineGoneMessage());
        transaction.commit();
        return WriteOffOutcome::WrittenOff;
    });
}

platform::Query PedidoVendaItens::lista(qint64 idPedidoVenda)
{
    return m_db.select(u"SELECT * FROM CON_PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ? AND ID_EMPRESA = ? AND EXCLUIDO = ? "
                       u"ORDER BY NUM_ITEM"_s,
        { idPedidoVenda, m_idEmpresa, false });
}

} // namespace sales
