#include "common/StockPosting.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QTime>

#include <algorithm>
#include <vector>

namespace common {

using platform::Decimal;

namespace {

// The places of ESTOQUE_DEPOSITOS_PROD.QUANTIDADE and of the log's quantities.
constexpr int kQuantityPlaces = 4;

std::optional<Decimal> liveBalance(platform::Database& db, qint64 idDeposito, qint64 idItem)
{
    const auto row = db.selectOne(QStringLiteral("SELECT QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD "
                                                 "WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ? AND EXCLUIDO = ?"),
        { idDeposito, idItem, false });
    if (!row)
        return std::nullopt;
    return row->decimal(QStringLiteral("QUANTIDADE"));
}

// Changes the pair's live balance in one statement, so that postings of two workstations
// never overwrite each other; the new balance, or nothing when the pair has no live row.
std::optional<Decimal> changeBalance(platform::Database& db, qint64 idDeposito, qint64 idItem, const Decimal& delta)
{
    const auto row = db.selectOne(QStringLiteral("UPDATE ESTOQUE_DEPOSITOS_PROD SET QUANTIDADE = ROUND(QUANTIDADE + ?, 4) "
                                                 "WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ? AND EXCLUIDO = ? "
                                                 "RETURNING QUANTIDADE"),
        { QVariant::fromValue(delta), idDeposito, idItem, false });
    if (!row)
        return std::nullopt;
    return row->decimal(QStringLiteral("QUANTIDADE"));
}

// The pair's first posting makes its balance row. A pair holds one row at most, so a
// deleted one is brought back, starting from zero. Both statements are safe when another
// workstation does the same at the same moment: only a row still deleted is revived (never a
// live balance someone has just posted to), and the insert yields to a row that appeared
// meanwhile instead of failing on the pair's unique index.
void createBalance(platform::Database& db, qint64 idDeposito, qint64 idItem)
{
    const QVariant zero = QVariant::fromValue(Decimal::fromInt(0).rounded(kQuantityPlaces));
    const int revived = db.execute(QStringLiteral("UPDATE ESTOQUE_DEPOSITOS_PROD SET EXCLUIDO = ?, QUANTIDADE = ? "
                                                  "WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ? AND EXCLUIDO = ?"),
        { false, zero, idDeposito, idItem, true });
    if (revived > 0)
        return;
    db.execute(QStringLiteral("INSERT INTO ESTOQUE_DEPOSITOS_PROD (ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE, EXCLUIDO) "
                              "VALUES (?, ?, ?, ?) ON CONFLICT (ID_ESTOQUE_DEPOSITO, ID_ITEM) DO NOTHING"),
        { idDeposito, idItem, zero, false });
}

// Changes one balance by delta and logs the balance before and after.
void post(platform::Database& db, const StockPostingAuthor& author, qint64 idDeposito, qint64 idItem, const Decimal& delta,
    const StockDocuments& documents)
{
    std::optional<Decimal> after = changeBalance(db, idDeposito, idItem, delta);
    if (!after) {
        createBalance(db, idDeposito, idItem);
        after = changeBalance(db, idDeposito, idItem, delta);
    }
    if (!after)
        throw platform::DatabaseError::usage(QStringLiteral("Saldo de estoque não encontrado."));
    const Decimal before = (*after - delta).rounded(kQuantityPlaces);

    db.execute(QStringLiteral("INSERT INTO ESTOQUE_MOVIMENTOS (ID_ESTOQUE_DEPOSITO, ID_ITEM, DATA_LANCAMENTO, HORA_LANCAMENTO, "
                              "QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA, USUARIO_CADASTRO, NUM_NFe_Saida, ID_NOTA_FISCAL_SAIDA, "
                              "NUM_NFe_Entrada, ID_NOTA_FISCAL_ENTRADA, ID_OP_LANCAMENTO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { idDeposito, idItem, author.dataLancamento, QTime::currentTime(), QVariant::fromValue(before),
            QVariant::fromValue(after->rounded(kQuantityPlaces)), author.usuario, documents.numNFeSaida, documents.idNotaFiscalSaida,
            documents.numNFeEntrada, documents.idNotaFiscalEntrada, documents.idOpLancamento });
}

Decimal signedQuantity(const Decimal& quantity, StockDirection direction)
{
    const Decimal moved = quantity.rounded(kQuantityPlaces);
    return direction == StockDirection::In ? moved : -moved;
}

} // namespace

void MOVIMENTA_ESTOQUE(platform::Database& db, const StockPostingAuthor& author, qint64 idDeposito, qint64 idItem,
    const Decimal& quantidade, StockDirection direction, const StockDocuments& documents)
{
    if (idDeposito == 0)
        return;
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        post(db, author, idDeposito, idItem, signedQuantity(quantidade, direction), documents);
        transaction.commit();
    });
}

void MOVIMENTA_ESTOQUE_PRODUCAO(platform::Database& db, const StockPostingAuthor& author, qint64 idItem, const Decimal& quantidade,
    StockDirection direction, qint64 idDeposito, const StockDocuments& documents)
{
    if (idDeposito == 0) {
        idDeposito = RETORNA_ID_DEPOSITO_PRINCIPAL(db);
        if (idDeposito == 0)
            throw platform::DatabaseError::usage(QStringLiteral("Depósito \"Principal\" não cadastrado."));
    }

    struct Line {
        qint64 component;
        Decimal perUnit;
    };
    std::vector<Line> lines;
    platform::Query bom = db.select(QStringLiteral("SELECT ID_ITEM_PRODUTO, Quantidade FROM ITEM_ESTRUTURA "
                                                   "WHERE ID_ITEM = ? AND EXCLUIDO = ? ORDER BY ID_ITEM_ESTRUTURA"),
        { idItem, false });
    while (bom.next())
        lines.push_back({ bom.int64(QStringLiteral("ID_ITEM_PRODUTO")), bom.decimal(QStringLiteral("Quantidade")) });
    if (lines.empty())
        return;
    // Balances are locked in the order of their items, so that two postings that share
    // components never wait for each other crosswise.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.component < b.component; });

    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        for (const Line& line : lines)
            post(db, author, idDeposito, line.component, signedQuantity(quantidade * line.perUnit, direction), documents);
        transaction.commit();
    });
}

bool DEPOSITO_TEM_SALDO(platform::Database& db, qint64 idDeposito)
{
    return db
        .selectOne(QStringLiteral("SELECT ID_ESTOQUE_DEPOSITO_PROD FROM ESTOQUE_DEPOSITOS_PROD "
                                  "WHERE ID_ESTOQUE_DEPOSITO = ? AND QUANTIDADE <> 0 AND EXCLUIDO = ? LIMIT 1"),
            { idDeposito, false })
        .has_value();
}

bool EXISTE_DEPOSITO(platform::Database& db)
{
    return db.selectOne(QStringLiteral("SELECT ID_ESTOQUE_DEPOSITO FROM ESTOQUE_DEPOSITOS WHERE EXCLUIDO = ? LIMIT 1"), { false })
        .has_value();
}

qint64 RETORNA_ID_DEPOSITO_PRINCIPAL(platform::Database& db)
{
    return db
        .scalar(QStringLiteral("SELECT ID_ESTOQUE_DEPOSITO FROM ESTOQUE_DEPOSITOS WHERE EXCLUIDO = ? "
                               "AND Nome_Deposito = ? ORDER BY ID_ESTOQUE_DEPOSITO LIMIT 1"),
            { false, QStringLiteral("Principal") })
        .toLongLong();
}

Decimal RETORNA_SALDO_ESTOQUE_ITEM(platform::Database& db, qint64 idItem, qint64 idDeposito)
{
    if (idDeposito == 0)
        idDeposito = RETORNA_ID_DEPOSITO_PRINCIPAL(db);
    if (idDeposito == 0)
        return {};
    return liveBalance(db, idDeposito, idItem).value_or(Decimal());
}

} // namespace common
