/*
 * Keeps sales-order lines and warehouse stock in step with the invoice items that draw on them.
 * Each change to a delivered quantity goes through moveOrderBalances, which locks the lines, works
 * out the new quantities in memory and writes them in one batch. The reversals read the item as
 * stored, turn it into an opposite move and post it, so they depend on the old row still being
 * there. The remaining functions only read, listing an order's lines and loading one for item
 * entry.
 */
#include "invoicing/SalesOrderBalances.h"

#include "common/LookupRoutinesTrade.h"
#include "common/SalesOrderLock.h"
#include "platform/data/Database.h"

#include <algorithm>
#include <map>

namespace invoicing {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

// The places of a quantity column; SQLite computes in binary floating point, so every sum is
// rounded back to them.
constexpr int kQuantityPlaces = 4;

// The stored item as the reversals read it; nothing for a missing item.
std::optional<platform::Row> storedItem(platform::Database& db, qint64 idNotaFiscalSaidaItem)
{
    if (idNotaFiscalSaidaItem <= 0)
        return std::nullopt;
    // Both reversals share this row and read it by column name, so a column that orderLineReturnOf
    // or stockReturnOf starts to use must be selected here too. EXCLUIDO is not tested, so an item
    // flagged as deleted is still found.
    return db.selectOne(u"SELECT ID_NOTA_FISCAL_SAIDA, QUANTIDADE, ID_PEDIDO_VENDA_ITEM, ID_ESTOQUE_DEPOSITO, ID_ITEM "
                        u"FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s,
        { idNotaFiscalSaidaItem });
}

} // namespace

bool ATUALIZA_SALDO_PEDIDO_VENDA(platform::Database& db, qint64 idPedidoVendaItem, const Decimal& quantidade, int tipoMovimento)
{
    // The returned set holds the lines written, so a line that is 0, deleted or unknown gives
    // false.
    return moveOrderBalances(db, { { idPedidoVendaItem, quantidade, tipoMovimento } }).contains(idPedidoVendaItem);
}

std::map<qint64, Decimal> lockOrderLines(platform::Database& db, std::vector<qint64> lines)
{
    (void)common::lockSalesOrdersOfLines(db, lines);
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](qint64 line) { return line <= 0; }), lines.end());
    // unique() drops only neighbouring duplicates, so the sort must come first. It also keeps the
    // batches below in ascending key order, and with them the locks.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::map<qint64, Decimal> delivered;
    // Each line takes a bound parameter, and databases limit how many one statement may have: 1200
    // lines are read as 500, 500 and 200.
    constexpr qsizetype perStatement = 500;
    for (qsizetype first = 0; first < qsizetype(lines.size()); first += perStatement) {
        const qsizetype count = std::min(perStatement, qsizetype(lines.size()) - first);
        QVariantList params { false };
        for (qsizetype i = first; i < first + count; ++i)
            params << lines[size_t(i)];
        // The quantity is read by the statement that takes the lock, so the caller computes from
        // the value it holds locked. A deleted line returns no row and gets no entry in the map,
        // which is how callers know to pass it over.
        platform::Query q = db.select(u"SELECT ID_PEDIDO_VENDA_ITEM, Quantidade_Entregue FROM PEDIDO_VENDA_ITENS "
                                      u"WHERE EXCLUIDO = ? AND ID_PEDIDO_VENDA_ITEM IN ("_s
                + QStringList(count, u"?"_s).join(u", "_s) + u") ORDER BY ID_PEDIDO_VENDA_ITEM"_s + db.dialect().rowLockSuffix,
            params);
        while (q.next())
            delivered[q.int64("ID_PEDIDO_VENDA_ITEM")] = q.decimal("Quantidade_Entregue");
    }
    return delivered;
}

std::set<qint64> moveOrderBalances(platform::Database& db, const std::vector<OrderLineMove>& moves)
{
    std::vector<qint64> lines;
    for (const OrderLineMove& move : moves)
        lines.push_back(move.idPedidoVendaItem);
    std::map<qint64, Decimal> delivered = lockOrderLines(db, std::move(lines));
    if (delivered.empty())
        return {};
    // Each move as its own statement would leave it: rounded, and never below 0 on the way.
    for (const OrderLineMove& move : moves) {
        const auto found = delivered.find(move.idPedidoVendaItem);
        if (found == delivered.end())
            continue;
        // Stays 0 for any other movement type, so such a move only rounds the balance and lifts a
        // negative one to 0.
        Decimal delta;
        if (move.tipoMovimento == kBalanceDeliver)
            delta = move.quantidade;
        else if (move.tipoMovimento == kBalanceReturn)
            delta = -move.quantidade;
        // Flooring at every step makes the order of moves matter: from 10, a return of 12 and then
        // a delivery of 5 gives 0 and then 5, where the plain sum would give 3.
        const Decimal after = (found->second + delta.rounded(kQuantityPlaces)).rounded(kQuantityPlaces);
        found->second = after < Decimal() ? Decimal() : after;
    }
    std::set<qint64> written;
    std::vector<QVariantList> rows;
    rows.reserve(delivered.size());
    for (const auto& [key, quantity] : delivered) {
        rows.push_back({ key, QVariant::fromValue(quantity) });
        written.insert(key);
    }
    // Every locked line is written, even one whose quantity came out unchanged, so the result
    // names the live lines found and not just those that differ.
    db.updateRows(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s, { u"Quantidade_Entregue"_s }, rows);
    return written;
}

std::optional<OrderLineMove> orderLineReturnOf(const platform::RowReader& item)
{
    // Only an item with a warehouse delivered anything: the save moves the order line, like
    // the stock, only when a warehouse was chosen, and the cancellation returns only those.
    if (item.int64(u"ID_ESTOQUE_DEPOSITO"_s) <= 0 || item.int64(u"ID_PEDIDO_VENDA_ITEM"_s) <= 0)
        return std::nullopt;
    // The quantity is passed on as stored; kBalanceReturn is what makes moveOrderBalances subtract
    // it.
    return OrderLineMove { item.int64(u"ID_PEDIDO_VENDA_ITEM"_s), item.decimal(u"QUANTIDADE"_s), kBalanceReturn };
}

void ESTORNAR_PEDIDO_VENDA_ITEM_DBL_CLICK(platform::Database& db, qint64 idNotaFiscalSaidaItem)
{
    const auto item = storedItem(db, idNotaFiscalSaidaItem);
    // A missing item and one that delivered nothing both end up as no move here, so neither takes
    // a lock.
    if (const auto back = item ? orderLineReturnOf(*item) : std::nullopt)
        (void)moveOrderBalances(db, { *back });
}

std::optional<common::StockMove> stockReturnOf(const platform::RowReader& item)
{
    if (item.int64(u"ID_ESTOQUE_DEPOSITO"_s) <= 0)
        return std::nullopt;
    return common::StockMove { item.int64(u"ID_ESTOQUE_DEPOSITO"_s), item.int64(u"ID_ITEM"_s), item.decimal(u"QUANTIDADE"_s),
        common::StockDirection::In, common::StockMoveKind::Return };
}

void ESTORNAR_ESTOQUE_ITEM_DBL_CLICK(platform::Database& db, const common::StockPostingAuthor& author, qint64 idNotaFiscalSaidaItem)
{
    const auto item = storedItem(db, idNotaFiscalSaidaItem);
    const auto back = item ? stockReturnOf(*item) : std::nullopt;
    if (!back)
        return;
    // The stock move carries no document, so the invoice is named separately from the same item
    // row. A null invoice number becomes 0 through toLongLong().
    common::StockDocuments documents;
    documents.idNotaFiscalSaida = item->int64(u"ID_NOTA_FISCAL_SAIDA"_s);
    // The movement names the invoice by its number too, as the exit it takes back did.
    documents.numNFeSaida = db.scalar(u"SELECT NUMERO_NFe FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
                                  {documents.idNotaFiscalSaida})
                                .toLongLong();
    common::MOVIMENTA_ESTOQUE(db, author, back->idDeposito, back->idItem, back->quantidade, back->direction, documents, back->kind);
}

std::vector<common::LookupItem> offeredOrderLines(platform::Database& db, qint64 idPedidoVenda)
{
    if (idPedidoVenda <= 0)
        return {};
    return common::lookupItems(db, common::lists::itensPedidoVenda(idPedidoVenda));
}

std::optional<OrderLineEntry> CARREGA_DADOS_PEDIDO_VENDA(platform::Database& db, qint64 idPedidoVendaItem)
{
    if (idPedidoVendaItem <= 0)
        return std::nullopt;
    // Read without a lock, so the figures are a snapshot for the entry screen; moveOrderBalances
    // reads the delivered quantity again under its lock.
    const auto line = db.selectOne(u"SELECT * FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ? AND EXCLUIDO = ?"_s,
        { idPedidoVendaItem, false });
    if (!line)
        return std::nullopt;
    OrderLineEntry entry;
    entry.idPedidoVenda = line->int64(u"ID_PEDIDO_VENDA"_s);
    entry.idPedidoVendaItem = idPedidoVendaItem;
    entry.numItem = line->int64(u"NUM_ITEM"_s);
    entry.idItem = line->int64(u"ID_ITEM"_s);
    entry.idUnidade = line->int64(u"ID_Unidade"_s);
    entry.idNcm = line->int64(u"ID_NCM"_s);
    entry.idVendedor = line->int64(u"ID_ENTIDADE_VENDEDOR"_s);
    entry.valorUnitario = line->decimal(u"Valor_Unitario"_s);
    // With 10 ordered and 4 delivered this proposes 6. Deliveries have no upper bound, so 12
    // delivered of 10 gives -2.
    entry.quantidadeProposta = line->decimal(u"Quantidade"_s) - line->decimal(u"Quantidade_Entregue"_s);
    entry.percentualRep = line->decimal(u"Percentual_Rep"_s);
    entry.aliqIcms = line->decimal(u"ALIQ_ICMS"_s);
    entry.aliqIpi = line->decimal(u"ALIQ_IPI"_s);
    entry.valorFrete = line->decimal(u"Valor_Frete"_s);
    entry.valorSeguro = line->decimal(u"Valor_Seguro"_s);
    entry.valorOutras = line->decimal(u"Valor_Outras"_s);
    entry.pedidoCliente = line->text(u"Pedido_Cliente"_s);
    entry.itemPedidoCliente = line->text(u"N_Item_Pedido_Cliente"_s);
    entry.contrato = line->text(u"Contrato"_s);
    return entry;
}

} // namespace invoicing
