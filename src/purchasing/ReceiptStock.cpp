#include "purchasing/ReceiptStock.h"

#include "purchasing/ReceiptOrderImport.h"

#include "common/StockPosting.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"

namespace purchasing {

using namespace Qt::StringLiterals;

namespace {

// The live line with its invoice's number, locked for the write that follows.
std::optional<platform::Row> liveLine(platform::Database& db, qint64 idLinha)
{
    return db.selectOne(u"SELECT L.ID_NOTA_FISCAL_ENTRADA, L.ID_ESTOQUE_DEPOSITO, L.ID_ITEM, L.QUANTIDADE, "
                        u"L.ID_PEDIDO_COMPRA_ITEM, N.NUMERO_NFe FROM NOTA_FISCAL_ENTRADA_ITENS L "
                        u"JOIN NOTA_FISCAL_ENTRADA N ON N.ID_NOTA_FISCAL_ENTRADA = L.ID_NOTA_FISCAL_ENTRADA "
                        u"WHERE L.ID_NOTA_FISCAL_ENTRADA_ITEM = ? AND L.EXCLUIDO = ?"_s
            + db.dialect().rowLockSuffix,
        { idLinha, false });
}

void move(platform::Database& db, const ReceiptAuthor& author, const platform::Row& line, common::StockDirection direction)
{
    const qint64 deposito = line.int64(u"ID_ESTOQUE_DEPOSITO"_s);
    if (deposito <= 0 || line.isNull(u"QUANTIDADE"_s))
        return;
    common::StockDocuments documents;
    documents.idNotaFiscalEntrada = line.int64(u"ID_NOTA_FISCAL_ENTRADA"_s);
    documents.numNFeEntrada = line.int64(u"NUMERO_NFe"_s);
    common::MOVIMENTA_ESTOQUE(db, author.stockAuthor(), deposito, line.int64(u"ID_ITEM"_s), line.decimal(u"QUANTIDADE"_s),
        direction, documents);
}

} // namespace

void postReceiptLine(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntradaItem)
{
    platform::Transaction transaction(db);
    if (const auto line = liveLine(db, idNotaFiscalEntradaItem))
        move(db, author, *line, common::StockDirection::In);
    transaction.commit();
}

bool reverseReceiptLine(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntradaItem,
    bool freeOrderLine)
{
    platform::Transaction transaction(db);
    const auto line = liveLine(db, idNotaFiscalEntradaItem);
    if (!line)
        return false;
    move(db, author, *line, common::StockDirection::Out);
    if (freeOrderLine && line->int64(u"ID_PEDIDO_COMPRA_ITEM"_s) > 0)
        EXTORNANDO_PEDIDO_COMPRA_ITEN_RECEBIDO(db, line->int64(u"ID_PEDIDO_COMPRA_ITEM"_s));
    transaction.commit();
    return true;
}

bool ESTORNAR_ESTOQUE_ITEM_DBL_CLICK(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntradaItem)
{
    return reverseReceiptLine(db, author, idNotaFiscalEntradaItem, true);
}

void ESTORNAR_ESTOQUE_TODOS_ITENS(platform::Database& db, const ReceiptAuthor& author, qint64 idNotaFiscalEntrada)
{
    platform::Transaction transaction(db);
    std::vector<qint64> lines;
    {
        platform::Query q = db.select(u"SELECT ID_NOTA_FISCAL_ENTRADA_ITEM FROM NOTA_FISCAL_ENTRADA_ITENS "
                                  u"WHERE ID_NOTA_FISCAL_ENTRADA = ? AND EXCLUIDO = ? ORDER BY ID_NOTA_FISCAL_ENTRADA_ITEM"_s,
            { idNotaFiscalEntrada, false });
        while (q.next())
            lines.push_back(q.int64(u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s));
    }
    for (const qint64 line : lines)
        reverseReceiptLine(db, author, line, true);
    transaction.commit();
}

} // namespace purchasing
