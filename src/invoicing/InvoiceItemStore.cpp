#include "invoicing/InvoiceItemStore.h"

#include "common/LiveRows.h"
#include "common/NumberCells.h"
#include "common/SalesOrderLock.h"
#include "common/StockPosting.h"
#include "invoicing/InvoiceGuard.h"
#include "invoicing/InvoiceHeaderRecord.h"
#include "invoicing/InvoiceItemColumns.h"
#include "invoicing/InvoiceItemTaxRules.h"
#include "invoicing/InvoiceTotals.h"
#include "invoicing/IssuedInvoices.h"
#include "invoicing/SalesOrderBalances.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Dialect.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/NumberFormat.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace invoicing {

const QStringList& transportRouteTypes()
{
    static const QStringList list{QStringLiteral("1 - Marítima"), QStringLiteral("2 - Fluvial"), QStringLiteral("3 - Lacustre"),
        QStringLiteral("4 - Aérea"), QStringLiteral("5 - Postal"), QStringLiteral("6 - Ferroviária"),
        QStringLiteral("7 - Rodoviária"), QStringLiteral("8 - Conduto / Rede Transmissão"), QStringLiteral("9 - Meios Próprios"),
        QStringLiteral("10 - Entrada / Saída Ficta"), QStringLiteral("11 - Courier"), QStringLiteral("12 - Handcarry")};
    return list;
}

const QStringList& intermediationTypes()
{
    static const QStringList list{QStringLiteral("1 - Por Conta Própria"), QStringLiteral("2 - Por Conta e Ordem"),
        QStringLiteral("3 - Por Encomenda")};
    return list;
}

namespace {

const QString kItems = itemTableName(ItemTable::Item);
const QString kItemKey = itemTableKey(ItemTable::Item);

// A failure that ends the transaction with its message.
struct WriteRefused {
    QString message;
    bool stale = false; // the invoice or the item changed on another workstation
};

// VALOR_TRIB: the item's ICMS, IPI, PIS and COFINS; 0 when one of them is not a number.
platform::Decimal approximateTaxes(const InvoiceItemRecord& item)
{
    InvoiceItemTaxBoxes boxes;
    boxes.txt_ValICMSItem = item.txt_ValICMSItem;
    boxes.txt_vl_IPI_Item = item.txt_vl_IPI_Item;
    boxes.txt_vl_PIS_Item = item.txt_vl_PIS_Item;
    boxes.txt_vl_COFINS_Item = item.txt_vl_COFINS_Item;
    const auto total = InvoiceItemTaxRules::VALOR_TRIB(boxes).value_or(platform::Decimal());
    return total > platform::Decimal() ? total.rounded(2) : platform::Decimal();
}

common::StockPostingAuthor authorOf(const common::AuditStamp& stamp)
{
    return {stamp.date, stamp.user};
}

// The item's first import row of the table, or 0.
qint64 importRowOf(platform::Database& db, const QString& table, const QString& key, qint64 idItem)
{
    return db.scalar(u"SELECT MIN(%1) FROM %2 WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s.arg(key, table), {idItem}).toLongLong();
}

const QString kItemGone = u"Item da Nota Fiscal não encontrado. Ele pode ter sido excluído em outra estação."_s;

// The item's import row as the guard names it.
common::GuardedDocument importRowDocument(ItemTable table, qint64 id, const common::LoadedRecord& loaded)
{
    return {itemTableName(table), itemTableKey(table), id,
            table == ItemTable::Declaration ? u"A DI do Item da Nota Fiscal"_s : u"A Adição do Item da Nota Fiscal"_s, std::nullopt, loaded};
}

// The import row is a record the frame loaded beside the item: a stored one is written only
// while it still holds what the frame loaded (`loaded`, empty when the item had none).
void saveImportRow(platform::Database& db, ItemTable table, const InvoiceItemRecord& item, const common::AuditStamp& stamp,
                   const common::LoadedRecord& loaded)
{
    const QString name = itemTableName(table);
    const QString key = itemTableKey(table);
    ItemColumnValues values = itemColumnValues(db, table, item);
    if (!values.message.isEmpty())
        throw WriteRefused{values.message};
    // Only the item's first row is kept up to date; a later one is left alone.
    if (const qint64 existing = importRowOf(db, name, key, item.ID_NF_Saida_Item); existing > 0) {
        // A row the frame did not load was written by another workstation meanwhile.
        if (loaded.empty())
            throw WriteRefused{importRowDocument(table, existing, {}).happenedElsewhere(u"alterado"_s), true};
        const common::LockedRecord row = common::lockLoadedRecord(db, importRowDocument(table, existing, loaded));
        if (!row)
            throw WriteRefused{row.refusal, true};
        stamp.addTo(values.values, common::AuditWrite::Change);
        if (row.write(values.values) == 0)
            throw WriteRefused{kItemGone, true};
    } else {
        stamp.addTo(values.values, common::AuditWrite::Insert);
        db.insert(name, key, values.values);
    }
}

// The item's columns with VALOR_TRIB, or the message of the first box that does not fit.
ItemColumnValues checkedItem(platform::Database& db, const InvoiceItemRecord& item)
{
    ItemColumnValues values = itemColumnValues(db, ItemTable::Item, item);
    if (values.message.isEmpty()) {
        for (ItemTable table : {ItemTable::Declaration, ItemTable::Addition}) {
            if (const ItemColumnValues import = itemColumnValues(db, table, item); !import.message.isEmpty()) {
                values.message = import.message;
                break;
            }
        }
    }
    values.values.emplace_back(u"VALOR_TRIB"_s, QVariant::fromValue(approximateTaxes(item)));
    return values;
}

// The live item, locked: two workstations changing or deleting one item take turns, and the
// second puts back what the first stored, or finds the item gone.
std::optional<platform::Row> liveItem(platform::Database& db, qint64 idNotaFiscalSaidaItem)
{
    return db.selectOne(u"SELECT * FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ? AND EXCLUIDO = ?"_s
            + db.dialect().rowLockSuffix,
        {idNotaFiscalSaidaItem, false});
}

// The item row as the guard names it, with what the frame loaded of it.
common::GuardedDocument itemDocument(qint64 idNotaFiscalSaidaItem, const common::LoadedRecord& loaded)
{
    return {kItems, kItemKey, idNotaFiscalSaidaItem, u"O Item da Nota Fiscal"_s, std::nullopt, loaded};
}

// The item's invoice, locked before anything of it is read or written: live, of the company,
// neither cancelled nor returned; else the refusal naming what happened. Read with its number
// and customer.
platform::Row lockInvoiceForItems(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida)
{
    if (idNotaFiscalSaida <= 0)
        throw WriteRefused{u"Salve Primeiramente o Cabeçalho da Nota Fiscal"_s};
    const common::GuardedRow invoice = lockOpenInvoice(db, idEmpresa, idNotaFiscalSaida, {u"NUMERO_NFe"_s, u"ID_ENTIDADE_CLIENTE"_s});
    if (!invoice)
        throw WriteRefused{invoice.refusal, true};
    return *invoice.row;
}

// An order line an item is taken from, with the order the entry named for it.
struct OrderLineRef {
    qint64 idPedidoVenda = 0;
    qint64 idPedidoVendaItem = 0;
};

// Every write of items taken from order lines, after the invoice: the orders of the lines are
// locked in key order and each must be live, neither cancelled nor closed, of the company and
// of the invoice's customer, and each line live on the order named; else the refusal, and
// nothing is written. So an order cancelled, closed or deleted on another workstation takes no
// item, and the item never lands on a dead line.
void lockOrdersOfLines(platform::Database& db, qint64 idEmpresa, qint64 idCliente, const std::vector<OrderLineRef>& lines)
{
    std::vector<qint64> orders;
    for (const OrderLineRef& line : lines) {
        // Whose the order is never changes: read before the lock, it names the order to lock.
        const auto owner = db.selectOne(u"SELECT p.ID_PEDIDO_VENDA, p.ID_EMPRESA, p.ID_ENTIDADE FROM PEDIDO_VENDA_ITENS i "
                                        u"JOIN PEDIDO_VENDA p ON p.ID_PEDIDO_VENDA = i.ID_PEDIDO_VENDA WHERE i.ID_PEDIDO_VENDA_ITEM = ?"_s,
            {line.idPedidoVendaItem});
        if (!owner || (line.idPedidoVenda > 0 && owner->int64(u"ID_PEDIDO_VENDA"_s) != line.idPedidoVenda)
            || owner->int64(u"ID_EMPRESA"_s) != idEmpresa || owner->int64(u"ID_ENTIDADE"_s) != idCliente)
            throw WriteRefused{orderNotForInvoiceMessage(line.idPedidoVenda)};
        orders.push_back(owner->int64(u"ID_PEDIDO_VENDA"_s));
    }
    std::sort(orders.begin(), orders.end());
    orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
    for (const qint64 order : orders) {
        if (const common::GuardedRow locked = common::lockOpenSalesOrder(db, common::salesOrderDocument(idEmpresa, order)); !locked)
            throw WriteRefused{locked.refusal};
    }
    for (const OrderLineRef& line : lines) {
        if (!db.selectOne(u"SELECT ID_PEDIDO_VENDA_ITEM FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ? AND EXCLUIDO = ?"_s,
                {line.idPedidoVendaItem, false}))
            throw WriteRefused{common::salesOrderLineGoneMessage()};
    }
}

void recomputeTotals(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida)
{
    if (!InvoiceTotals::CALCULA_VALOR_TOTAL_NOTA_FISCAL(db, idEmpresa, idNotaFiscalSaida))
        throw WriteRefused{u"Nota Fiscal não encontrada."_s};
}

} // namespace

namespace {

// A failure of the database, told in the database layer's words. A write whose COMMIT answer
// was lost may be stored: it is told as unknown, and the window shows what is stored.
template <typename Result> Result databaseFailure(const QString& notDone, const platform::DatabaseError& error)
{
    if (error.failure() == platform::DatabaseFailure::OutcomeUnknown)
        return {false, error.userText(), 0, true};
    return {false, notDone.arg(error.userText()), 0};
}

} // namespace

QString orderNotForInvoiceMessage(qint64 idPedidoVenda)
{
    return u"O Pedido de Venda %1 não é desta Empresa para o Cliente da Nota Fiscal. Nenhum item foi adicionado."_s.arg(idPedidoVenda);
}

QString orderForInvoiceRefusal(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida, qint64 idPedidoVenda)
{
    const bool ours = db.selectOne(u"SELECT p.ID_PEDIDO_VENDA FROM PEDIDO_VENDA p JOIN NOTA_FISCAL_SAIDA n "
                                   u"ON n.ID_ENTIDADE_CLIENTE = p.ID_ENTIDADE AND n.ID_EMPRESA = p.ID_EMPRESA "
                                   u"WHERE p.ID_PEDIDO_VENDA = ? AND n.ID_NOTA_FISCAL_SAIDA = ? AND n.ID_EMPRESA = ? AND p.EXCLUIDO = ?"_s,
                          {idPedidoVenda, idNotaFiscalSaida, idEmpresa, false})
                          .has_value();
    return ours ? QString() : orderNotForInvoiceMessage(idPedidoVenda);
}

InvoiceItemWriteResult saveInvoiceItem(platform::Database& db, qint64 idEmpresa, const InvoiceItemRecord& typed,
    const common::AuditStamp& stamp, const common::LoadedRecord& loaded, const LoadedImportRows& imports)
{
    const ItemColumnValues checked = checkedItem(db, typed);
    if (!checked.message.isEmpty())
        return {false, checked.message, 0};
    // A rewrite saves the import rows back too: without what the frame loaded of them it could
    // write over another workstation's.
    if (typed.ID_NF_Saida_Item > 0 && !imports.read)
        return {false, u"Gravação de %1 sem o que a janela carregou."_s.arg(itemTableName(ItemTable::Declaration)), 0};
    const auto quantity = platform::parseNumber(typed.txt_Qtde).value_or(platform::Decimal());
    qint64 saved = 0;
    try {
        // Run again, from the start, when the server broke a deadlock with it.
        saved = platform::TransactionRetry::run(db, [&] {
            InvoiceItemRecord item = typed;
            ItemColumnValues values = checked;
            platform::Transaction transaction(db);
            // The invoice first, then the item, then the order and the stock they lean on: the
            // order every writer of the invoice locks in.
            const platform::Row invoice = lockInvoiceForItems(db, idEmpresa, item.ID_NF_Saida);
            std::optional<platform::Row> stored;
            if (item.ID_NF_Saida_Item > 0) {
                stored = liveItem(db, item.ID_NF_Saida_Item);
                if (!stored || stored->int64(u"ID_NOTA_FISCAL_SAIDA"_s) != item.ID_NF_Saida)
                    throw WriteRefused{kItemGone, true};
                if (const QString changed = common::changedRefusal(itemDocument(item.ID_NF_Saida_Item, loaded), *stored); !changed.isEmpty())
                    throw WriteRefused{changed, true};
            }
            // An item that keeps its stored order line leans only on that line's balance: its
            // order may have been deleted, cancelled or closed since it was invoiced. Only a new
            // or another line needs its order open, of the company and the customer. The orders
            // of the old and the new line are locked first, in key order, as every writer of
            // order lines locks them, whether the edit keeps its line or not.
            const qint64 storedLine = stored ? stored->int64(u"ID_PEDIDO_VENDA_ITEM"_s) : 0;
            const bool keepsOrderLine = stored && storedLine == item.ID_Pedido_Venda_Item_Sel;
            (void)common::lockSalesOrdersOfLines(db, {storedLine, item.ID_Pedido_Venda_Item_Sel});
            if (item.ID_Pedido_Venda_Item_Sel > 0 && !keepsOrderLine)
                lockOrdersOfLines(db, idEmpresa, invoice.int64(u"ID_ENTIDADE_CLIENTE"_s),
                    {{item.ID_Pedido_Venda_Sel, item.ID_Pedido_Venda_Item_Sel}});
            // The item's own warehouse, deleted since the item took from it, takes back what it
            // gave but posts nothing new: the window may have loaded the item after the delete.
            if (stored && item.ID_Deposito_Sel > 0 && stored->int64(u"ID_ESTOQUE_DEPOSITO"_s) == item.ID_Deposito_Sel
                && common::warehouseDeleted(db, item.ID_Deposito_Sel))
                throw WriteRefused{common::warehouseDeletedMessage()};
            // What the stored item delivered comes off its line and what the item delivers now
            // goes on (without a warehouse nothing leaves): the lines locked after their orders,
            // each written once, a kept line too.
            std::vector<OrderLineMove> balances;
            if (const auto back = stored ? orderLineReturnOf(*stored) : std::nullopt)
                balances.push_back(*back);
            if (item.ID_Deposito_Sel > 0)
                balances.push_back({item.ID_Pedido_Venda_Item_Sel, quantity, kBalanceDeliver});
            (void)moveOrderBalances(db, balances);
            // The stock the edit puts back and the stock the item takes move together, their
            // balances locked in key order whatever the edit.
            std::vector<common::StockMove> moves;
            if (stored) {
                if (const auto back = stockReturnOf(*stored))
                    moves.push_back(*back);
                stamp.addTo(values.values, common::AuditWrite::Change);
                if (db.update(kItems, kItemKey, item.ID_NF_Saida_Item, values.values) == 0)
                    throw WriteRefused{kItemGone, true};
            } else {
                stamp.addTo(values.values, common::AuditWrite::Insert);
                item.ID_NF_Saida_Item = db.insert(kItems, kItemKey, values.values);
            }
            saveImportRow(db, ItemTable::Declaration, item, stamp, imports.declaration);
            saveImportRow(db, ItemTable::Addition, item, stamp, imports.addition);
            moves.push_back({item.ID_Deposito_Sel, item.ID_Item_Sel, quantity, common::StockDirection::Out});
            common::StockDocuments documents;
            documents.idNotaFiscalSaida = item.ID_NF_Saida;
            documents.numNFeSaida = invoice.value(u"NUMERO_NFe"_s).toLongLong(); // a null number moves as 0
            common::postStockMoves(db, authorOf(stamp), moves, documents);
            recomputeTotals(db, idEmpresa, item.ID_NF_Saida);
            transaction.commit();
            return item.ID_NF_Saida_Item;
        });
    } catch (const WriteRefused& refused) {
        return {false, refused.message, 0, refused.stale};
    } catch (const common::DocumentRefused& refused) {
        // A row the item leans on (its warehouse) went away on another workstation.
        return {false, refused.message(), 0};
    } catch (const platform::DatabaseError& error) {
        return databaseFailure<InvoiceItemWriteResult>(u"Não foi possível salvar o item: %1"_s, error);
    }
    return {true, {}, saved};
}

OrderItemsAddResult addOrderLineItems(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida,
    const std::vector<InvoiceItemRecord>& items, const common::AuditStamp& stamp)
{
    OrderItemsAddResult result;
    std::vector<platform::ColumnValues> rows;
    for (const InvoiceItemRecord& item : items) {
        ItemColumnValues values = checkedItem(db, item);
        if (!values.message.isEmpty()) {
            result.message = values.message;
            return result;
        }
        stamp.addTo(values.values, common::AuditWrite::Insert);
        rows.push_back(std::move(values.values));
    }
    try {
        platform::TransactionRetry::run(db, [&] {
            result.added = 0;
            platform::Transaction transaction(db);
            // The header row locked: two workstations adding the same order take turns, and the
            // second finds the lines the first stored.
            const common::GuardedRow invoice = lockOpenInvoice(db, idEmpresa, idNotaFiscalSaida, {u"ID_ENTIDADE_CLIENTE"_s});
            if (!invoice)
                throw WriteRefused{invoice.refusal, true};
            std::vector<OrderLineRef> lines;
            for (const InvoiceItemRecord& item : items)
                lines.push_back({item.ID_Pedido_Venda_Sel, item.ID_Pedido_Venda_Item_Sel});
            lockOrdersOfLines(db, idEmpresa, invoice.row->int64(u"ID_ENTIDADE_CLIENTE"_s), lines);
            QSet<qint64> onInvoice;
            auto stored = db.select(u"SELECT ID_PEDIDO_VENDA_ITEM FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? "
                                    u"AND EXCLUIDO = ?"_s,
                {idNotaFiscalSaida, false});
            while (stored.next())
                onInvoice.insert(stored.int64(u"ID_PEDIDO_VENDA_ITEM"_s));
            for (size_t i = 0; i < items.size(); ++i) {
                const qint64 line = items[i].ID_Pedido_Venda_Item_Sel;
                if (items[i].ID_NF_Saida != idNotaFiscalSaida || line <= 0 || onInvoice.contains(line))
                    continue;
                db.insert(kItems, kItemKey, rows[i]);
                onInvoice.insert(line);
                ++result.added;
            }
            recomputeTotals(db, idEmpresa, idNotaFiscalSaida);
            transaction.commit();
        });
    } catch (const WriteRefused& refused) {
        return {false, refused.message, 0, refused.stale};
    } catch (const platform::DatabaseError& error) {
        return databaseFailure<OrderItemsAddResult>(u"Não foi possível adicionar os itens do pedido: %1"_s, error);
    }
    result.ok = true;
    return result;
}

InvoiceItemWriteResult deleteInvoiceItem(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaidaItem,
    const common::AuditStamp& stamp, const common::LoadedRecord& loaded)
{
    try {
        platform::TransactionRetry::run(db, [&] {
            platform::Transaction transaction(db);
            // The item names its invoice, which is locked before the item, as every writer does.
            const QVariant owner
                = db.scalar(u"SELECT ID_NOTA_FISCAL_SAIDA FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s,
                    {idNotaFiscalSaidaItem});
            if (owner.isNull())
                throw WriteRefused{kItemGone, true};
            const qint64 idNotaFiscalSaida = owner.toLongLong();
            (void)lockInvoiceForItems(db, idEmpresa, idNotaFiscalSaida);
            const auto stored = liveItem(db, idNotaFiscalSaidaItem);
            if (!stored || stored->int64(u"ID_NOTA_FISCAL_SAIDA"_s) != idNotaFiscalSaida)
                throw WriteRefused{kItemGone, true};
            // An item changed since the window showed it is not deleted unseen.
            if (const QString changed = common::changedRefusal(itemDocument(idNotaFiscalSaidaItem, loaded), *stored); !changed.isEmpty())
                throw WriteRefused{changed, true};
            // Its order before its line, as every writer of order lines locks them.
            if (const auto back = orderLineReturnOf(*stored))
                (void)moveOrderBalances(db, {*back});
            ESTORNAR_ESTOQUE_ITEM_DBL_CLICK(db, authorOf(stamp), idNotaFiscalSaidaItem);
            if (common::softDelete(db, common::LiveRows::byKey(kItems, kItemKey, idNotaFiscalSaidaItem), stamp) == 0)
                throw WriteRefused{kItemGone, true};
            recomputeTotals(db, idEmpresa, idNotaFiscalSaida);
            transaction.commit();
        });
    } catch (const WriteRefused& refused) {
        return {false, refused.message, 0, refused.stale};
    } catch (const common::DocumentRefused& refused) {
        return {false, refused.message(), 0};
    } catch (const platform::DatabaseError& error) {
        return databaseFailure<InvoiceItemWriteResult>(u"Não foi possível excluir o item: %1"_s, error);
    }
    return {true, {}, idNotaFiscalSaidaItem};
}

std::optional<LoadedInvoiceItem> loadInvoiceItem(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaidaItem,
    const QString& cbo_finalidade_emissao)
{
    const auto row = db.selectOne(u"SELECT i.*, p.COD_INT_ITEM AS COD_INT_ITEM FROM NOTA_FISCAL_SAIDA_ITENS i "
                                  u"JOIN NOTA_FISCAL_SAIDA n ON n.ID_NOTA_FISCAL_SAIDA = i.ID_NOTA_FISCAL_SAIDA "
                                  u"LEFT JOIN ITEM p ON p.ID_ITEM = i.ID_ITEM WHERE i.ID_NOTA_FISCAL_SAIDA_ITEM = ? AND n.ID_EMPRESA = ?"_s,
        {idNotaFiscalSaidaItem, idEmpresa});
    if (!row)
        return std::nullopt;
    LoadedInvoiceItem loaded;
    InvoiceItemRecord& item = loaded.record;
    item.ID_NF_Saida_Item = idNotaFiscalSaidaItem;
    fillItemFromRow(db, *row, ItemTable::Item, item);
    // The code shown is the product's internal code, whatever the row kept.
    item.cbo_Produtos_Codigo = row->text(u"COD_INT_ITEM"_s);
    for (ItemTable table : {ItemTable::Declaration, ItemTable::Addition}) {
        const auto import = db.selectOne(u"SELECT * FROM %1 WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ? ORDER BY %2"_s.arg(
                                             itemTableName(table), itemTableKey(table)),
            {idNotaFiscalSaidaItem});
        if (import) {
            fillItemFromRow(db, *import, table, item);
            (table == ItemTable::Declaration ? loaded.imports.declaration : loaded.imports.addition)
                = common::LoadedRecord::of(*import, itemColumns(table));
        }
    }
    loaded.imports.read = true;
    loaded.cbo_Pedido = QString::number(item.ID_Pedido_Venda_Sel);
    // VALOR_TRIB stays out: every save of the invoice's items recomputes it on all of them.
    loaded.loaded = common::LoadedRecord::of(*row, itemColumns(ItemTable::Item));
    // The gross base as the base step forms it, so a recomputation matches the save.
    InvoiceItemTaxBoxes boxes;
    boxes.cbo_finalidade_emissao = cbo_finalidade_emissao;
    boxes.txt_Qtde = item.txt_Qtde;
    boxes.txt_ValorUnitario = item.txt_ValorUnitario;
    boxes.txt_ValorTotal = item.txt_ValorTotal;
    boxes.txt_ValorDesconto_Item = item.txt_ValorDesconto_Item;
    boxes.txt_OutrosItem = item.txt_OutrosItem;
    boxes.txt_ValorFreteItem = item.txt_ValorFreteItem;
    boxes.txt_ValorSeguroItem = item.txt_ValorSeguroItem;
    boxes.txt_PercentReducao = item.txt_PercentReducao;
    loaded.baseCalculoBruta = InvoiceItemTaxRules::grossBase(boxes);
    loaded.baseCalculoItem = InvoiceItemTaxRules::workingBase(boxes);
    return loaded;
}

std::vector<InvoiceItemListRow> listInvoiceItems(platform::Database& db, qint64 idNotaFiscalSaida)
{
    std::vector<InvoiceItemListRow> rows;
    auto query = db.select(u"SELECT * FROM CON_NF_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ? "
                           u"ORDER BY ID_NOTA_FISCAL_SAIDA_ITEM"_s,
        {idNotaFiscalSaida, false});
    const auto masked = [&query](const QString& column, QStringView mask) {
        return common::numberOrEmpty(query, column, mask);
    };
    while (query.next()) {
        InvoiceItemListRow row;
        row.idNotaFiscalSaidaItem = query.int64(kItemKey);
        for (const QString& column : {kItemKey, u"ID_NOTA_FISCAL_SAIDA"_s, u"ID_ITEM"_s, u"COD_INT_ITEM"_s, u"DESCRI_ITEM"_s,
                 u"NCM"_s, u"CFOP"_s, u"Unidade"_s})
            row.texts << query.text(column);
        row.texts << masked(u"QUANTIDADE"_s, u"###,##0.0000") << masked(u"VALOR_UNITARIO"_s, u"###,##0.00#######");
        for (const QString& column : {u"VALOR_SUBTOTAL"_s, u"VALOR_BC_ICMS"_s, u"VALOR_ICMS"_s, u"VALOR_IPI"_s, u"ALIQ_ICMS"_s,
                 u"ALIQ_IPI"_s})
            row.texts << masked(column, u"###,##0.00");
        row.loaded = common::LoadedRecord::of(query, {u"ID_ITEM"_s, u"DESCRI_ITEM"_s, u"QUANTIDADE"_s, u"VALOR_UNITARIO"_s,
                                                      u"VALOR_SUBTOTAL"_s, u"VALOR_BC_ICMS"_s, u"VALOR_ICMS"_s, u"VALOR_IPI"_s,
                                                      u"ALIQ_ICMS"_s, u"ALIQ_IPI"_s});
        rows.push_back(std::move(row));
    }
    return rows;
}

QString CARREGA_DADOS_ULTIMA_ALTERACAO_ITENS(platform::Database& db, qint64 idNotaFiscalSaida)
{
    // Deleted items count: a delete is a change too.
    const auto row = db.selectOne(u"SELECT USUARIO_ULT_ALT, DATA_ULT_ALT, HORA_ULT_ALT FROM NOTA_FISCAL_SAIDA_ITENS "
                                  u"WHERE ID_NOTA_FISCAL_SAIDA = ? ORDER BY DATA_ULT_ALT DESC, HORA_ULT_ALT DESC, "
                                  u"ID_NOTA_FISCAL_SAIDA_ITEM DESC LIMIT 1"_s,
        {idNotaFiscalSaida});
    return row ? InvoiceHeaderRecord::lastChangeText(*row) : QString();
}

} // namespace invoicing
