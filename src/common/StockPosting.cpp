#include "common/StockPosting.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include <QTime>

#include <algorithm>
#include <map>
#include <tuple>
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
                              "NUM_NFe_Entrada, ID_NOTA_FISCAL_ENTRADA, ID_OP_LANCAMENTO, ProductionPostingId) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { idDeposito, idItem, author.dataLancamento, QTime::currentTime(), QVariant::fromValue(before),
            QVariant::fromValue(after->rounded(kQuantityPlaces)), author.usuario, documents.numNFeSaida, documents.idNotaFiscalSaida,
            documents.numNFeEntrada, documents.idNotaFiscalEntrada, documents.idOpLancamento, documents.idProductionPosting });
}

// One balance change of a posting that moves several balances.
struct Move {
    qint64 idDeposito;
    qint64 idItem;
    Decimal delta;
};

// Changes the balances in one transaction, locked in the order of their items (then
// warehouses), so that two postings sharing balances never wait for each other crosswise.
void postInKeyOrder(platform::Database& db, const StockPostingAuthor& author, std::vector<Move> moves, const StockDocuments& documents)
{
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
        return std::tie(a.idItem, a.idDeposito) < std::tie(b.idItem, b.idDeposito);
    });
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        for (const Move& move : moves)
            post(db, author, move.idDeposito, move.idItem, move.delta, documents);
        transaction.commit();
    });
}

// Warehouse 0 stands for the live "Principal".
qint64 productionDeposit(platform::Database& db, qint64 idDeposito)
{
    if (idDeposito != 0)
        return idDeposito;
    idDeposito = RETORNA_ID_DEPOSITO_PRINCIPAL(db);
    if (idDeposito == 0)
        throw platform::DatabaseError::usage(QStringLiteral("Depósito \"Principal\" não cadastrado."));
    return idDeposito;
}

struct BomLine {
    qint64 component;
    Decimal perUnit;
};

// The item's live bill of materials, one level.
std::vector<BomLine> billOfMaterials(platform::Database& db, qint64 idItem)
{
    std::vector<BomLine> lines;
    platform::Query bom = db.select(QStringLiteral("SELECT ID_ITEM_PRODUTO, Quantidade FROM ITEM_ESTRUTURA "
                                                   "WHERE ID_ITEM = ? AND EXCLUIDO = ? ORDER BY ID_ITEM_ESTRUTURA"),
        { idItem, false });
    while (bom.next())
        lines.push_back({ bom.int64(QStringLiteral("ID_ITEM_PRODUTO")), bom.decimal(QStringLiteral("Quantidade")) });
    return lines;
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
    idDeposito = productionDeposit(db, idDeposito);
    std::vector<Move> moves;
    for (const BomLine& line : billOfMaterials(db, idItem))
        moves.push_back({ idDeposito, line.component, signedQuantity(quantidade * line.perUnit, direction) });
    if (!moves.empty())
        postInKeyOrder(db, author, std::move(moves), documents);
}

void postProduction(platform::Database& db, const StockPostingAuthor& author, qint64 idDeposito, qint64 idProduct,
    const Decimal& quantidade, StockDirection productDirection, const StockDocuments& documents)
{
    idDeposito = productionDeposit(db, idDeposito);
    const StockDirection components = productDirection == StockDirection::In ? StockDirection::Out : StockDirection::In;
    std::vector<Move> moves { { idDeposito, idProduct, signedQuantity(quantidade, productDirection) } };
    for (const BomLine& line : billOfMaterials(db, idProduct))
        moves.push_back({ idDeposito, line.component, signedQuantity(quantidade * line.perUnit, components) });
    postInKeyOrder(db, author, std::move(moves), documents);
}

bool reverseProductionPosting(platform::Database& db, const StockPostingAuthor& author, const StockDocuments& documents)
{
    if (documents.idProductionPosting <= 0)
        return false;
    // Summed here, exactly: SQLite would sum the quantities in binary floating point.
    std::map<std::pair<qint64, qint64>, Decimal> moved; // (item, warehouse) -> net change
    platform::Query rows = db.select(QStringLiteral("SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA "
                                                    "FROM ESTOQUE_MOVIMENTOS WHERE ProductionPostingId = ?"),
        { documents.idProductionPosting });
    while (rows.next())
        moved[{ rows.int64(QStringLiteral("ID_ITEM")), rows.int64(QStringLiteral("ID_ESTOQUE_DEPOSITO")) }]
            += rows.decimal(QStringLiteral("QUANTIDADE_ALTERADA")) - rows.decimal(QStringLiteral("QUANTIDADE_ORIGINAL"));
    std::vector<Move> moves;
    for (const auto& [pair, net] : moved) {
        if (net != Decimal())
            moves.push_back({ pair.second, pair.first, -net });
    }
    if (moves.empty())
        return false;
    postInKeyOrder(db, author, std::move(moves), documents);
    return true;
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
