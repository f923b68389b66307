/*
 * Loads, checks, stores and deletes the lines of a purchase order. Typed texts pass through
 * readPurchaseOrderLineTexts into a PurchaseOrderLine, which SALVAR_PEDIDO_COMPRA_ITEM turns into
 * column values with lineValues; stored rows come back through lineFrom, for the list and the
 * single line alike. Save and delete keep one order of steps inside a retried transaction: check
 * the order, write the line, recompute the header's totals from the stored lines, commit. The
 * record that loadPurchaseOrderLine remembers is meant to come back with the save, which checks it
 * against the stored row.
 */
#include "purchasing/PurchaseOrderLines.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/RegisterChecks.h"
#include "platform/data/Database.h"
#include "platform/text/NumberFormat.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "purchasing/PurchasingRefusal.h"
#include "purchasing/PurchaseOrders.h"
#include "purchasing/PurchasingWrites.h"

namespace purchasing {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

const QString kItens = u"COMPRAS_PEDIDO_ITENS"_s;
const QString kItemKey = u"ID_PEDIDO_COMPRA_ITEM"_s;

// The left joins keep a line in the result when its item or unit has no row. The text ends in a
// space because callers append their WHERE directly, and it must select each column that lineFrom
// reads by name.
const QString kLineSelect = u"SELECT L.ID_PEDIDO_COMPRA_ITEM, L.ID_PEDIDO_COMPRA, L.NUM_ITEM, L.ID_COTACAO, L.ID_REQUISICAO, L.ID_ITEM, "
                            u"L.ID_ENTIDADE, L.ID_FORMA_PG0TO, L.ID_CCusto, L.ID_MOEDA, L.ID_RASTREIO, L.Quantidade, L.Valor_Unitario, "
                            u"L.IPI, L.ICMS, L.Valor_Frete, L.SubTotal, L.Prazo_Entrega, L.OBS, I.DESCRI_EXT_ITEM, U.Unidade "
                            u"FROM COMPRAS_PEDIDO_ITENS L LEFT JOIN ITEM I ON I.ID_ITEM = L.ID_ITEM "
                            u"LEFT JOIN UNIDADES U ON U.ID_Unidade = I.ID_Unidade "_s;

// Takes the common reader type, so a running query and a single fetched row are read the same way.
// The loaded member stays empty here; loadPurchaseOrderLine fills it.
PurchaseOrderLineRecord lineFrom(const platform::RowReader& row)
{
    PurchaseOrderLineRecord record;
    record.ID_PEDIDO_COMPRA_ITEM = row.int64(kItemKey);
    record.ID_PEDIDO_COMPRA = row.int64(u"ID_PEDIDO_COMPRA"_s);
    record.NUM_ITEM = row.int64(u"NUM_ITEM"_s);
    record.ID_COTACAO = row.int64(u"ID_COTACAO"_s);
    record.ID_REQUISICAO = row.int64(u"ID_REQUISICAO"_s);
    PurchaseOrderLine& line = record.line;
    line.ID_ITEM = row.int64(u"ID_ITEM"_s);
    line.ID_ENTIDADE = row.int64(u"ID_ENTIDADE"_s);
    line.ID_FORMA_PG0TO = row.int64(u"ID_FORMA_PG0TO"_s);
    line.ID_CCusto = row.int64(u"ID_CCusto"_s);
    line.ID_MOEDA = row.int64(u"ID_MOEDA"_s);
    line.ID_RASTREIO = row.int64(u"ID_RASTREIO"_s);
    line.Quantidade = row.decimal(u"Quantidade"_s);
    line.Valor_Unitario = row.decimal(u"Valor_Unitario"_s);
    line.IPI = row.decimal(u"IPI"_s);
    line.ICMS = row.decimal(u"ICMS"_s);
    line.Valor_Frete = row.decimal(u"Valor_Frete"_s);
    line.SubTotal = row.decimal(u"SubTotal"_s);
    line.Prazo_Entrega = row.date(u"Prazo_Entrega"_s);
    line.OBS = row.text(u"OBS"_s);
    record.DESCRI_EXT_ITEM = row.text(u"DESCRI_EXT_ITEM"_s);
    record.Unidade = row.text(u"Unidade"_s);
    return record;
}

// Keeps the exact Decimal inside the variant; refuseReceivedChange takes it out again as a
// Decimal.
QVariant number(const Decimal& value)
{
    return QVariant::fromValue(value);
}

// Negative identifiers are stored as 0, meaning none: -1 becomes 0, 7 stays 7. ID_ITEM does not
// pass through here because the save refuses it at 0 or below.
qint64 positiveOrZero(qint64 id)
{
    return id > 0 ? id : 0;
}

// The columns a line's save writes from the frame.
platform::ColumnValues lineValues(const PurchaseOrderLine& line)
{
    // The order, quotation, requisition and line number are left out on purpose: the insert adds
    // them itself, and a change must not touch them.
    return { { u"ID_ITEM"_s, line.ID_ITEM }, { u"ID_ENTIDADE"_s, positiveOrZero(line.ID_ENTIDADE) },
        { u"ID_FORMA_PG0TO"_s, positiveOrZero(line.ID_FORMA_PG0TO) }, { u"ID_CCusto"_s, positiveOrZero(line.ID_CCusto) },
        { u"Quantidade"_s, number(line.Quantidade) }, { u"Valor_Unitario"_s, number(line.Valor_Unitario) },
        { u"IPI"_s, number(line.IPI) }, { u"ICMS"_s, number(line.ICMS) }, { u"Valor_Frete"_s, number(line.Valor_Frete) },
        { u"SubTotal"_s, number(line.SubTotal) }, { u"Prazo_Entrega"_s, line.Prazo_Entrega },
        { u"OBS"_s, common::textOrNull(line.OBS) }, { u"ID_MOEDA"_s, positiveOrZero(line.ID_MOEDA) },
        { u"ID_RASTREIO"_s, positiveOrZero(line.ID_RASTREIO) } };
}

// The line's columns a supplier-invoice receipt copies into its own line, with RECEBIDO.
const QStringList& receiptCopiedColumns()
{
    // Used twice by a save: as the additional columns asked of the locked row, and as the list of
    // columns frozen once the line is received. RECEBIDO is in it so that refuseReceivedChange can
    // read the flag from that row.
    static const QStringList columns { u"RECEBIDO"_s, u"ID_ITEM"_s, u"ID_CCusto"_s, u"Quantidade"_s, u"Valor_Unitario"_s, u"IPI"_s,
        u"ICMS"_s, u"SubTotal"_s };
    return columns;
}

// A line already received keeps what the receipt copied from it, so that order and receipt
// agree ("Item já recebido.", as its delete says); what the receipt never reads stays editable.
void refuseReceivedChange(const platform::Row& stored, const platform::ColumnValues& values)
{
    if (!stored.flag(u"RECEBIDO"_s))
        return;
    for (const auto& [column, value] : values) {
        if (!receiptCopiedColumns().contains(column))
            continue;
        // Columns starting with ID_ compare as integers and the others as decimals, so a text or
        // date column added to the list would need its own comparison. With a stored Quantidade of
        // 10, saving 10 again passes and 12 is refused, while a new OBS is skipped above.
        const bool same = column.startsWith(u"ID_"_s) ? stored.int64(column) == value.toLongLong()
                                                      : stored.decimal(column) == value.value<Decimal>();
        if (!same)
            throw PurchaseOrderRefusal(QString::fromUtf8(kReceivedLineMessage), u"ATENÇÃO."_s);
    }
}

} // namespace

// An order without live lines gives an empty vector. These records carry no loaded state, unlike
// the one from loadPurchaseOrderLine.
std::vector<PurchaseOrderLineRecord> CARREGA_LISTVIEW_ITENS_PEDIDO_COMPRA(platform::Database& db, qint64 idEmpresa, qint64 idPedidoCompra)
{
    std::vector<PurchaseOrderLineRecord> records;
    platform::Query query = db.select(kLineSelect
            + u"WHERE L.ID_PEDIDO_COMPRA = ? AND L.ID_EMPRESA = ? AND L.EXCLUIDO = ? "
              u"ORDER BY L.NUM_ITEM"_s,
        { idPedidoCompra, idEmpresa, false });
    while (query.next())
        records.push_back(lineFrom(query));
    return records;
}

std::optional<PurchaseOrderLineRecord> loadPurchaseOrderLine(platform::Database& db, qint64 idEmpresa, qint64 idLinha)
{
    const auto row = db.selectOne(
        kLineSelect + u"WHERE L.ID_PEDIDO_COMPRA_ITEM = ? AND L.ID_EMPRESA = ? AND L.EXCLUIDO = ?"_s, { idLinha, idEmpresa, false });
    if (!row)
        return std::nullopt;
    PurchaseOrderLineRecord record = lineFrom(*row);
    // An empty line is enough here, since lineValues is called for its columns: what is remembered
    // covers the same columns a save writes.
    record.loaded = common::LoadedRecord::of(*row, lineValues({}));
    return record;
}

// Deleted lines are not filtered out, so a deleted generated line still answers true; an unknown
// line or another company's answers false. The save uses this to explain a change that matched no
// row.
bool CHECAR_REQUISICAO_PED_COMPRA_ITEM(platform::Database& db, qint64 idEmpresa, qint64 idLinha)
{
    const auto row = db.selectOne(
        u"SELECT ID_COTACAO FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ? AND ID_EMPRESA = ?"_s, { idLinha, idEmpresa });
    return row && row->int64(u"ID_COTACAO"_s) > 0;
}

Decimal CALCULA_VALOR_SUBTOTAL(const Decimal& quantidade, const Decimal& valorUnitario)
{
    // Rounds once, after the exact product: 3 x 1.335 = 4.005 gives 4.01.
    return (quantidade * valorUnitario).rounded(2);
}

platform::ComputedValue CALCULA_VALOR_SUBTOTAL(platform::Database& db, const PurchaseOrderLineTexts& texts)
{
    // Tested before the boxes are checked, so text that is not a number yet ends with neither
    // value nor refusal instead of a message while the user is still typing.
    if (!platform::parseNumber(texts.quantidade) || !platform::parseNumber(texts.valorUnitario))
        return {};
    platform::TypedBoxes boxes(db, kItens);
    const Decimal quantidade = boxes.decimal(u"Quantidade"_s, u"Qtde"_s, texts.quantidade);
    const Decimal valor = boxes.decimal(u"Valor_Unitario"_s, u"Valor Unitário"_s, texts.valorUnitario);
    if (!boxes.ok())
        return { std::nullopt, boxes.refusal() };
    // Declared outside the callback, which assigns it, so that the value returned is the very one
    // tested against the SubTotal column.
    Decimal subtotal;
    const QString refusal = platform::fitComputed(boxes, u"Sub Total"_s, [&]() -> std::vector<platform::ComputedBox> {
        subtotal = CALCULA_VALOR_SUBTOTAL(quantidade, valor);
        return { { u"SubTotal"_s, u"Sub Total"_s, subtotal } };
    });
    if (!refusal.isEmpty())
        return { std::nullopt, refusal };
    return { subtotal, {} };
}

QString readPurchaseOrderLineTexts(platform::Database& db, const PurchaseOrderLineTexts& texts, PurchaseOrderLine& line,
    QString PurchaseOrderLineTexts::**refusedBox)
{
    using Texts = PurchaseOrderLineTexts;
    // Cleared first, so a caller finds null here when every box fits.
    if (refusedBox)
        *refusedBox = nullptr;
    platform::TypedBoxes boxes(db, kItens);
    const auto check = [&](const QString& column, const QString& caption, QString Texts::*box, const platform::BoxRule& rule) {
        const platform::TypedValue value = boxes.check(column, caption, texts.*box, rule);
        // Only the first failure is kept: with both IPI and freight wrong, the IPI box is
        // reported. The later boxes are still checked.
        if (!value.ok() && refusedBox && !*refusedBox)
            *refusedBox = box;
        return value;
    };
    platform::BoxRule zeroOrMore = platform::BoxRule::notNegative();
    zeroOrMore.emptyIsZero = true;
    platform::BoxRule required;
    required.required = true;
    // The order of these calls decides which box counts as the first refused. The line is filled
    // even when a box fails, so the caller must look at the returned refusal before using it.
    line.Quantidade = check(u"Quantidade"_s, u"Qtde"_s, &Texts::quantidade, zeroOrMore).decimal();
    line.Valor_Unitario = check(u"Valor_Unitario"_s, u"Valor Unitário"_s, &Texts::valorUnitario, zeroOrMore).decimal();
    line.IPI = check(u"IPI"_s, u"% IPI"_s, &Texts::ipi, zeroOrMore).decimal();
    line.ICMS = check(u"ICMS"_s, u"% ICMS"_s, &Texts::icms, zeroOrMore).decimal();
    line.SubTotal = check(u"SubTotal"_s, u"Sub Total"_s, &Texts::subTotal, zeroOrMore).decimal();
    line.Valor_Frete = check(u"Valor_Frete"_s, u"Valor Frete"_s, &Texts::frete, zeroOrMore).decimal();
    line.Prazo_Entrega = check(u"Prazo_Entrega"_s, u"Prazo Entrega"_s, &Texts::prazoEntrega, required).date();
    line.OBS = check(u"OBS"_s, u"Observações"_s, &Texts::obs, {}).text();
    return boxes.refusal();
}

PurchaseOrderTotals SALVAR_PEDIDO_COMPRA_ITEM(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    qint64 idPedidoCompra, qint64 idLinha, const PurchaseOrderLine& line, const common::LoadedRecord& loaded)
{
    // Both checks need no database and run before the transaction opens.
    if (line.ID_ITEM <= 0)
        throw PurchaseOrderRefusal(QString::fromUtf8(kNoItemMessage));
    if (!line.Prazo_Entrega.isValid())
        throw PurchaseOrderRefusal(QString::fromUtf8(kBadDeliveryDateMessage));
    const bool insert = idLinha == 0;
    platform::ColumnValues values = lineValues(line);
    stamp.addTo(values, insert ? common::AuditWrite::Insert : common::AuditWrite::Change);
    // The block can run again after a failed attempt, so it leaves the captured values unchanged:
    // the insert adds its keys to a copy, and the next line number is read anew each time.
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Must precede the line number and the sums, which rely on the order staying locked until
        // the commit.
        requireLiveOrder(db, idEmpresa, idPedidoCompra);
        if (insert) {
            platform::ColumnValues inserted = values;
            inserted.insert(inserted.end(),
                { { u"ID_EMPRESA"_s, idEmpresa }, { u"ID_COTACAO"_s, 0 }, { u"ID_REQUISICAO"_s, 0 },
                    { u"ID_PEDIDO_COMPRA"_s, idPedidoCompra },
                    { u"NUM_ITEM"_s, common::PROXIMO_NUM_ITEM_PEDIDO_COMPRA(db, idPedidoCompra) } });
            (void)db.insert(kItens, kItemKey, inserted);
        } else {
            // Locks the stored line and refuses it if it no longer matches what the window loaded.
            const common::LockedRecord stored = common::requireLoadedRecord(
                db, { kItens, kItemKey, idLinha, u"Este item do Pedido de Compra"_s, idEmpresa, loaded }, receiptCopiedColumns());
            refuseReceivedChange(stored.locked(), values);
            // The added conditions make a generated line, or a line of another order, match no
            // row, so the count below is 0 instead of the wrong line being written.
            const int changed = stored.writeInto(
                common::LiveRows::byKey(kItens, kItemKey, idLinha).where(u"ID_PEDIDO_COMPRA"_s, idPedidoCompra).where(u"ID_COTACAO"_s, 0),
                values);
            // No row changed has two explanations: the line came from a quotation, or it is no
            // longer there. The query picks the message, and either throw leaves before the
            // commit.
            if (changed != 1) {
                if (CHECAR_REQUISICAO_PED_COMPRA_ITEM(db, idEmpresa, idLinha))
                    throw PurchaseOrderRefusal(QString::fromUtf8(kGeneratedLineMessage));
                throw common::DocumentRefused(purchaseOrderLineGoneMessage());
            }
        }
        // Runs after the line is written because it sums the stored rows; a total that does not
        // fit throws and takes the line's write with it.
        const PurchaseOrderTotals totals = CALCULA_VALOR_PEDIDO_COMPRA(db, idEmpresa, idPedidoCompra);
        transaction.commit();
        return totals;
    });
}

PurchaseOrderTotals EXCLUIR_PEDIDO_ITEM(
    platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idPedidoCompra, qint64 idLinha)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        requireLiveOrder(db, idEmpresa, idPedidoCompra);
        // Read before the deletion, since the filter takes live lines only and the quotation and
        // requisition are needed afterwards.
        const auto line = db.selectOne(u"SELECT ID_COTACAO, ID_REQUISICAO FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ? "
                                       u"AND ID_PEDIDO_COMPRA = ? AND EXCLUIDO = ?"_s,
            { idLinha, idPedidoCompra, false });
        if (!line)
            throw common::DocumentRefused(purchaseOrderLineGoneMessage());
        // Must come before the deletion, so a received line is refused while still untouched.
        refuseReceivedLines(db, idPedidoCompra, idLinha);
        common::requireChanged(
            common::softDelete(db, common::LiveRows::byKey(kItens, kItemKey, idLinha).where(u"ID_PEDIDO_COMPRA"_s, idPedidoCompra), stamp),
            purchaseOrderLineGoneMessage());
        // A typed line has ID_COTACAO 0 and nothing to give back.
        if (line->int64(u"ID_COTACAO"_s) > 0)
            returnGeneratedLine(db, stamp, idPedidoCompra, line->int64(u"ID_COTACAO"_s), line->int64(u"ID_REQUISICAO"_s));
        // The deleted line no longer counts here; deleting the last one brings the totals to zero.
        const PurchaseOrderTotals totals = CALCULA_VALOR_PEDIDO_COMPRA(db, idEmpresa, idPedidoCompra);
        transaction.commit();
        return totals;
    });
}

} // namespace purchasing
