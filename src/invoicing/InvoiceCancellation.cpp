#include "invoicing/InvoiceCancellation.h"

#include "common/LiveRows.h"
#include "common/StockPosting.h"
#include "finance/TitleWriter.h"
#include "invoicing/InvoiceGuard.h"
#include "invoicing/SalesOrderBalances.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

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
        ESTORNAR_ESTOQUE_SALDOS_TODOS_ITENS(db, author.stamp, idNotaFiscalSaida);
        CANCELAR_TITULOS_AO_CANCELAR_NOTA(db, author, idNotaFiscalSaida);
        transaction.commit();
    });
}

void ESTORNAR_ESTOQUE_SALDOS_TODOS_ITENS(platform::Database& db, const common::AuditStamp& stamp, qint64 idNotaFiscalSaida)
{
    struct Item {
        qint64 deposito;
        qint64 item;
        qint64 orderLine;
        platform::Decimal quantidade;
    };
    std::vector<Item> items;
    {
        // Balances are locked in one fixed order (warehouse, product) by every cancellation.
        platform::Query q = db.select(u"SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, ID_PEDIDO_VENDA_ITEM, QUANTIDADE "
                                      u"FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ? "
                                      u"AND ID_ESTOQUE_DEPOSITO > 0 ORDER BY ID_ESTOQUE_DEPOSITO, ID_ITEM, ID_NOTA_FISCAL_SAIDA_ITEM"_s,
            { idNotaFiscalSaida, false });
        while (q.next())
            items.push_back({ q.int64(u"ID_ESTOQUE_DEPOSITO"_s), q.int64(u"ID_ITEM"_s), q.int64(u"ID_PEDIDO_VENDA_ITEM"_s),
                q.decimal(u"QUANTIDADE"_s) });
    }
    const common::StockPostingAuthor poster { stamp.date, stamp.user };
    common::StockDocuments documents;
    documents.idNotaFiscalSaida = idNotaFiscalSaida;
    for (const Item& item : items) {
        common::MOVIMENTA_ESTOQUE(db, poster, item.deposito, item.item, item.quantidade, common::StockDirection::In, documents);
        ATUALIZA_SALDO_PEDIDO_VENDA(db, item.orderLine, item.quantidade, kBalanceReturn);
    }
}

void CANCELAR_TITULOS_AO_CANCELAR_NOTA(platform::Database& db, const finance::TitleAuthor& author, qint64 idNotaFiscalSaida)
{
    finance::cancelDocumentTitles(db, author,
        { finance::TitleDocumentKind::NotaFiscalSaida, idNotaFiscalSaida });
}

} // namespace invoicing
