/*
 * Posts the stock of invoice lines and takes it back, working from the stored row and not from
 * values of the caller. Each public operation on a line reads and locks it through liveLine, then
 * move turns it into a stock movement. So a line must be written before it is posted, and reversed
 * before its warehouse, item or quantity is overwritten. A reversal leaves the line itself live;
 * marking it deleted or rewriting it is the caller's step in the same transaction.
 */
#include "purchasing/ReceiptStock.h"

#include "purchasing/ReceiptOrderImport.h"
#include "purchasing/ReceiptRefusal.h"

#include "common/StockPosting.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace purchasing {

using namespace Qt::StringLiterals;

namespace {

// The live line with its invoice's number, locked for the write that follows.
std::optional<platform::Row> liveLine(platform::Database& db, qint64 idLinha)
{
    // The lock suffix comes from the dialect and must stay at the end of the statement. No row
    // comes back for a deleted line or one whose invoice row is missing.
    return db.selectOne(u"SELECT L.ID_NOTA_FISCAL_ENTRADA, L.ID_ESTOQUE_DEPOSITO, L.ID_ITEM, L.QUANTIDADE, "
                        u"L.ID_PEDIDO_COMPRA_ITEM, N.NUMERO_NFe FROM NOTA_FISCAL_ENTRADA_ITENS L "
                        u"JOIN NOTA_FISCAL_ENTRADA N ON N.ID_NOTA_FISCAL_ENTRADA = L.ID_NOTA_FISCAL_ENTRADA "
                        u"WHERE L.ID_NOTA_FISCAL_ENTRADA_ITEM = ? AND L.EXCLUIDO = ?"_s
            + db.dialect().rowLockSuffix,
        { idLinha, false });
}

// Runs a step of the stock; a warehouse deleted on another workstation is told as the
// receipt's refusal.
template <typename Step> void refusingDeletedWarehouse(Step step)
{
    // Only DocumentRefused is translated; other exceptions pass through unchanged. The field stays
    // empty, as no control is named.
    try {
        step();
    } catch (const common::DocumentRefused& refused) {
        throw ReceiptRefusal(refused.message(), {}, u"ATENÇÃO."_s);
    }
}

// The line's stock posted (In, a new posting) or taken back (Out, a return into the warehouse
// it was posted to, deleted since or not).
void move(platform::Database& db, const ReceiptAuthor& author, const platform::Row& line, common::StockDirection direction)
{
    const qint64 deposito = line.int64(u"ID_ESTOQUE_DEPOSITO"_s);
    // Applies to both directions, so a line that posted nothing, such as an imported one with
    // warehouse 0, also takes nothing back.
    if (deposito <= 0 || line.isNull(u"QUANTIDADE"_s))
        return;
    common::StockDocuments documents;
    documents.idNotaFiscalEntrada = line.int64(u"ID_NOTA_FISCAL_ENTRADA"_s);
    documents.numNFeEntrada = line.int64(u"NUMERO_NFe"_s);
    refusingDeletedWarehouse([&] {
        // The kind follows the direction: a line of 5 units is posted as 5 In/New and reversed as
        // 5 Out/Return, with the same warehouse, item and invoice reference.
        common::MOVIMENTA_ESTOQUE(db, author.stockAuthor(), deposito, line.int64(u"ID_ITEM"_s), line.decimal(u"QUANTIDADE"_s),
            direction, documents, direction == common::StockDirection::In ? common::StockMoveKind::New : common::StockMoveKind::Return);
    });
}

} // namespace

void lockReceiptStock(platform::Database& db, const std::vector<common::StockMove>& moves)
{
    refusingDeletedWarehouse([&] { common::lockStockOf(db, moves); });
}

void postReceiptLine(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntradaItem)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // A line that is not live posts nothing, and the caller is not told.
        if (const auto line = liveLine(db, idNotaFiscalEntradaItem))
            move(db, author, *line, common::StockDirection::In);
        transaction.commit();
    });
}

bool reverseReceiptLine(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntradaItem,
    bool freeOrderLine)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        const auto line = liveLine(db, idNotaFiscalEntradaItem);
        // Leaves before anything is written, so there is nothing to commit.
        if (!line)
            return false;
        move(db, author, *line, common::StockDirection::Out);
        // An edit of a line passes false, so that its order line stays received while the stock is
        // posted anew. A key of 0 means there is no order line to free.
        if (freeOrderLine && line->int64(u"ID_PEDIDO_COMPRA_ITEM"_s) > 0)
            EXTORNANDO_PEDIDO_COMPRA_ITEN_RECEBIDO(db, line->int64(u"ID_PEDIDO_COMPRA_ITEM"_s));
        transaction.commit();
        return true;
    });
}

bool ESTORNAR_ESTOQUE_ITEM_DBL_CLICK(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntradaItem)
{
    return reverseReceiptLine(db, author, idNotaFiscalEntradaItem, true);
}

void ESTORNAR_ESTOQUE_TODOS_ITENS(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntrada)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        std::vector<qint64> lines;
        std::vector<common::StockMove> moves;
        {
            // The inner block ends the query before the locks and writes below begin.
            platform::Query q = db.select(u"SELECT ID_NOTA_FISCAL_ENTRADA_ITEM, ID_ESTOQUE_DEPOSITO, ID_ITEM FROM NOTA_FISCAL_ENTRADA_ITENS "
                                      u"WHERE ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ? ORDER BY ID_NOTA_FISCAL_ENTRADA_ITEM"_s,
                { idNotaFiscalEntrada, false });
            while (q.next()) {
                lines.push_back(q.int64(u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s));
                // The quantity is left at its default because this list serves only the locking;
                // reverseReceiptLine reads the real one from each line.
                moves.push_back({ q.int64(u"ID_ESTOQUE_DEPOSITO"_s), q.int64(u"ID_ITEM"_s), {}, common::StockDirection::Out,
                    common::StockMoveKind::Return });
            }
        }
        // Every balance the lines moved, locked together in key order before any is taken back.
        lockReceiptStock(db, moves);
        // Runs inside the transaction opened above, so a failure on one line undoes the reversal
        // of those before it.
        for (const qint64 line : lines)
            reverseReceiptLine(db, author, line, true);
        transaction.commit();
    });
}

} // namespace purchasing
