/*
 * Moves purchase-order lines into a supplier invoice and reopens them when that receipt is undone.
 * openOrderLines lists what is still open and keeps with each line a snapshot of the values the
 * question shows; the import receives the chosen lines back, marks each one received, and only
 * then compares the stored row with that snapshot. RECEBIDO is the state all of this turns on: the
 * listing filters on it, the import sets it and the reversal clears it. The order test is one
 * shared SQL fragment, so listing and import cannot drift apart on which orders count.
 */
#include "purchasing/ReceiptOrderImport.h"

#include "purchasing/ReceiptInvoiceLock.h"
#include "purchasing/ReceiptLines.h"
#include "purchasing/ReceiptRefusal.h"
#include "purchasing/ReceiptTotals.h"

#include "common/LiveRows.h"
#include "common/LookupRoutinesItems.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/NumberFormat.h"

namespace purchasing {

using namespace Qt::StringLiterals;

namespace {

// The line's order is live and the company's. Binds: the company, EXCLUIDO false.
QString liveOrderOfCompany(const QString& line)
{
    // %1 is an alias or a table name: the listing passes L, while the import's update has no alias
    // and passes COMPRAS_PEDIDO_ITENS itself. The inner P.ID_EMPRESA = ? comes before P.EXCLUIDO =
    // ?, so the company is bound first.
    return u"EXISTS (SELECT 1 FROM COMPRAS_PEDIDO P WHERE P.ID_PEDIDO_COMPRA = %1.ID_PEDIDO_COMPRA AND P.ID_EMPRESA = ? "
           u"AND P.EXCLUIDO = ?)"_s.arg(line);
}

// An order line is open while it and its order are live, the order is the company's and no
// invoice holds it.
// Binds: EXCLUIDO false, RECEBIDO false, the company, EXCLUIDO false.
QString openLine(const QString& line)
{
    return u"%1.EXCLUIDO = ? AND %1.RECEBIDO = ? AND "_s.arg(line) + liveOrderOfCompany(line);
}

// What the question lists of a line, and what the import compares on it.
const QStringList kListedColumns { u"ID_ITEM"_s, u"Quantidade"_s, u"Valor_Unitario"_s, u"SubTotal"_s };

// The description is put in last, so a percent marker inside it is left as text. Item 12 named
// Parafuso gives "(12) - Parafuso".
QString describe(qint64 idItem, const QString& descricao)
{
    return u"(%1) - %2"_s.arg(idItem).arg(descricao);
}

} // namespace

std::vector<OpenOrderLine> openOrderLines(platform::Database& db, qint64 company, qint64 idPedidoCompra)
{
    std::vector<OpenOrderLine> lines;
    // The order key is bound ahead of the four values of openLine because its placeholder stands
    // first in the text. The LEFT JOIN keeps a line whose ITEM row is missing, and the key in
    // ORDER BY settles equal NUM_ITEM values.
    platform::Query q = db.select(u"SELECT L.ID_PEDIDO_COMPRA_ITEM, L.ID_ITEM, I.DESCRI_EXT_ITEM, L.Quantidade, L.Valor_Unitario, L.SubTotal "
                                  u"FROM COMPRAS_PEDIDO_ITENS L LEFT JOIN ITEM I ON I.ID_ITEM = L.ID_ITEM "
                                  u"WHERE L.ID_PEDIDO_COMPRA = ? AND "_s
            + openLine(u"L"_s) + u" ORDER BY L.NUM_ITEM, L.ID_PEDIDO_COMPRA_ITEM"_s,
        { idPedidoCompra, false, false, company, false });
    // Only the columns of kListedColumns enter the snapshot. A later change of IPI, ICMS or cost
    // centre therefore does not stop the import, which copies those as it finds them.
    while (q.next())
        lines.push_back({ q.int64(u"ID_PEDIDO_COMPRA_ITEM"_s), q.int64(u"ID_ITEM"_s), q.text(u"DESCRI_EXT_ITEM"_s),
            q.decimal(u"SubTotal"_s), common::LoadedRecord::of(q, kListedColumns) });
    return lines;
}

QString receiptQuestionOf(const OpenOrderLine& line)
{
    return u"Confirma Recebimento do Item: "_s + describe(line.idItem, line.descricao) + u"\nValor: "_s
        + platform::formatCurrency(line.subTotal);
}

OrderImportResult IMPORTAR_ITENS_DO_PEDIDO_DE_COMPRA(platform::Database& db, const ReceiptAuthor& author,
    qint64 idNotaFiscalEntrada, qint64 idCfopPadrao, const std::vector<OpenOrderLine>& orderLines)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        if (const common::GuardedRow invoice = lockReceipt(db, author.company, idNotaFiscalEntrada, QString::fromUtf8(kNoInvoiceMessage));
            !invoice)
            throw ReceiptRefusal(invoice.refusal, u"cmd_SalvarNFRecebimento"_s);
        // Created inside the lambda, so a repeated run of the body starts again from zero imported
        // and an empty skipped list.
        OrderImportResult result;
        for (const OpenOrderLine& listed : orderLines) {
            const qint64 orderLine = listed.id;
            // Taken in one statement, so that two workstations never both take the line.
            const int taken = common::updateLiveRows(db,
                common::LiveRows::byKey(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s, orderLine)
                    .where(u"RECEBIDO"_s, false)
                    .meeting(liveOrderOfCompany(u"COMPRAS_PEDIDO_ITENS"_s), { author.company, false }),
                { { u"RECEBIDO"_s, true } });
            // Read after the update, so the values are those of the row this transaction holds.
            // The query has no condition beyond the key, which lets a line that could not be taken
            // still be named in the skipped list.
            const auto line = db.selectOne(u"SELECT L.ID_ITEM, L.ID_CCusto, L.Quantidade, L.Valor_Unitario, L.IPI, L.ICMS, "
                                           u"L.SubTotal, I.DESCRI_EXT_ITEM FROM COMPRAS_PEDIDO_ITENS L "
                                           u"LEFT JOIN ITEM I ON I.ID_ITEM = L.ID_ITEM WHERE L.ID_PEDIDO_COMPRA_ITEM = ?"_s,
                { orderLine });
            // taken is 0 when the line was already received or its order is no longer a live one
            // of the company. The same key listed twice also ends here the second time, since the
            // first pass set RECEBIDO. A row that is gone altogether is named with item 0.
            if (taken != 1 || !line) {
                result.skipped << (line ? describe(line->int64(u"ID_ITEM"_s), line->text(u"DESCRI_EXT_ITEM"_s))
                                        : describe(0, QString()));
                continue;
            }
            // Taken, the line is locked (by the update above) and read: it is stored as the
            // question listed it, or not at all.
            const common::GuardedDocument document { u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s, orderLine,
                u"Este item do Pedido de Compra"_s, std::nullopt, listed.loaded };
            // Unlike a skipped line, a changed one ends the whole import: the throw leaves before
            // commit, so the lines marked and inserted earlier in the loop are undone with it.
            if (const QString changed = common::changedRefusal(document, *line); !changed.isEmpty())
                throw ReceiptRefusal(changed, {}, u"ATENÇÃO."_s);
            const qint64 idItem = line->int64(u"ID_ITEM"_s);
            // Amounts and rates are copied from the order line, not calculated again, while unit
            // and NCM are looked up from the item. A default CFOP of zero or less is stored as 0.
            // Warehouse 0 makes the stock posting pass over the line, and ID_PEDIDO_COMPRA_ITEM is
            // what a later reversal reads to find the order line to free.
            platform::ColumnValues row { { u"ID_NOTA_FISCAL_ENTRADA"_s, idNotaFiscalEntrada },
                { u"ID_CFOP"_s, idCfopPadrao > 0 ? idCfopPadrao : 0 }, { u"ID_ITEM"_s, idItem },
                { u"ID_Unidade"_s, common::RETORNA_UNIDADE_ITEM(db, idItem) }, { u"ID_CCusto"_s, line->int64(u"ID_CCusto"_s) },
                { u"ID_ESTOQUE_DEPOSITO"_s, 0 }, { u"ID_NCM"_s, common::RETORNA_ID_NCM_ITEM(db, idItem) },
                { u"QUANTIDADE"_s, QVariant::fromValue(line->decimal(u"Quantidade"_s)) },
                { u"VALOR_UNITARIO"_s, QVariant::fromValue(line->decimal(u"Valor_Unitario"_s)) },
                { u"ALIQ_IPI"_s, QVariant::fromValue(line->decimal(u"IPI"_s)) },
                { u"ALIQ_ICMS"_s, QVariant::fromValue(line->decimal(u"ICMS"_s)) },
                { u"VALOR_SUBTOTAL"_s, QVariant::fromValue(line->decimal(u"SubTotal"_s)) },
                { u"ID_PEDIDO_COMPRA_ITEM"_s, orderLine }, { u"EXCLUIDO"_s, false } };
            author.stamp.addTo(row, common::AuditWrite::Insert);
            db.insert(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s, row);
            ++result.imported;
        }
        // Once after the loop and before commit, so the new lines and the totals become visible
        // together.
        CALCULA_VALOR_TOTAL_NOTA_FISCAL_ENTRADA(db, idNotaFiscalEntrada);
        transaction.commit();
        return result;
    });
}

// Opens no transaction of its own: reverseReceiptLine calls it within the one that takes the stock
// back. The result is discarded.
void EXTORNANDO_PEDIDO_COMPRA_ITEN_RECEBIDO(platform::Database& db, qint64 idPedidoCompraItem)
{
    (void)common::updateMatchingRows(db, u"COMPRAS_PEDIDO_ITENS"_s, { { u"ID_PEDIDO_COMPRA_ITEM"_s, idPedidoCompraItem } },
                                     { { u"RECEBIDO"_s, false } });
}

} // namespace purchasing
