#include "invoicing/InvoiceCancellation.h"

#include "common/LiveRows.h"
#include "common/StockPosting.h"
#include "finance/TitleWriter.h"
#include "invoicing/InvoiceGuard.h"
#include "invoicing/SalesOrderBalances.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"

#include <vector>

namespace invoicing {

using namespace Qt::StringLiterals;

bool reasonAllowsCancellation(const QString& motivo)
{
    return motivo.size() >= kMinimumCancellationReason;
}

void CANCELAR_NOTA_FISCAL(platform::Database& db, const finance::TitleAuthor& author, qint64 idNotaFiscalSaida,
    const QString& motivo, const std::function<void()>& writeHeader)
{
    if (!reasonAllowsCancellation(motivo))
        throw CancellationError(kShortReasonMessage);
    // The reason is read as its box, before anything is locked: a NUL or a text longer than the
    // column keeps is refused naming the box, not by the database.
    if (const platform::TypedValue reason
        = platform::typedValue(db, u"NOTA_FISCAL_SAIDA"_s, u"MOTIVO_CANCELAMENTO"_s, QString::fromUtf8(kReasonCaption), motivo);
        !reason.ok())
        throw CancellationError(reason.refusal.toStdString());
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The header is locked first: a second workstation cancelling the same invoice waits
        // here and then finds it cancelled, so nothing is put back twice.
        const common::GuardedDocument document = invoiceDocument(author.company, idNotaFiscalSaida);
        const common::GuardedRow invoice
            = common::lockLiveDocument(db, document, { u"CANCELADA"_s, u"DEVOLUCAO"_s }, [](const platform::Row& locked) {
                  if (locked.flag(u"CANCELADA"_s))
                      return QString::fromUtf8(kAlreadyCancelledMessage);
                  return locked.flag(u"DEVOLUCAO"_s) ? QString::fromUtf8(kReturnedMessage) : QString();
              });
        if (!invoice)
            throw CancellationError(invoice.refusal.toStdString(), true);
        if (writeHeader)
            writeHeader();
        platform::ColumnValues header { { u"CANCELADA"_s, true }, { u"MOTIVO_CANCELAMENTO"_s, motivo } };
        author.stamp.addTo(header, common::AuditWrite::Change);
        if (common::updateLiveRows(db, common::LiveRows::byKey(document.table, document.keyColumn, idNotaFiscalSaida), header) == 0)
            throw CancellationError(document.deletedElsewhere().toStdString(), true);
        // The goods go back into the warehouses they left, deleted since or not.
        ESTORNAR_ESTOQUE_SALDOS_TODOS_ITENS(db, author.stamp, idNotaFiscalSaida);
        CANCELAR_TITULOS_AO_CANCELAR_NOTA(db, author, idNotaFiscalSaida);
        transaction.commit();
    });
}

void ESTORNAR_ESTOQUE_SALDOS_TODOS_ITENS(platform::Database& db, const common::AuditStamp& stamp, qint64 idNotaFiscalSaida)
{
    // The items in one fixed order, so that their movement rows come in it too; the stock
    // posting and the order balances lock what they change in their own key order.
    std::vector<common::StockMove> moves;
    std::vector<OrderLineMove> returns;
    {
        platform::Query q = db.select(u"SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, ID_PEDIDO_VENDA_ITEM, QUANTIDADE "
                                      u"FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ? "
                                      u"AND ID_ESTOQUE_DEPOSITO > 0 ORDER BY ID_ESTOQUE_DEPOSITO, ID_ITEM, ID_NOTA_FISCAL_SAIDA_ITEM"_s,
            { idNotaFiscalSaida, false });
        while (q.next()) {
            const platform::Decimal quantidade = q.decimal("QUANTIDADE");
            moves.push_back(
                { q.int64("ID_ESTOQUE_DEPOSITO"), q.int64("ID_ITEM"), quantidade, common::StockDirection::In, common::StockMoveKind::Return });
            returns.push_back({ q.int64("ID_PEDIDO_VENDA_ITEM"), quantidade, kBalanceReturn });
        }
    }
    common::StockDocuments documents;
    documents.idNotaFiscalSaida = idNotaFiscalSaida;
    // Orders and their lines before balances, as an item's save takes them.
    (void)moveOrderBalances(db, returns);
    common::postStockMoves(db, { stamp.date, stamp.user }, moves, documents);
}

void CANCELAR_TITULOS_AO_CANCELAR_NOTA(platform::Database& db, const finance::TitleAuthor& author, qint64 idNotaFiscalSaida)
{
    finance::cancelDocumentTitles(db, author,
        { finance::TitleDocumentKind::NotaFiscalSaida, idNotaFiscalSaida });
}

} // namespace invoicing
