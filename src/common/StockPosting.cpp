#include "common/StockPosting.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"

#include <QTime>

#include <algorithm>
#include <map>
#include <set>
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

// The movement row of a balance changed by delta to after.
QVariantList movementRow(const StockPostingAuthor& author, qint64 idDeposito, qint64 idItem, const Decimal& delta,
    const Decimal& after, const QTime& time, const StockDocuments& documents)
{
    const Decimal before = (after - delta).rounded(kQuantityPlaces);
    return { idDeposito, idItem, author.dataLancamento, time, QVariant::fromValue(before),
        QVariant::fromValue(after.rounded(kQuantityPlaces)), author.usuario, documents.numNFeSaida, documents.idNotaFiscalSaida,
        documents.numNFeEntrada, documents.idNotaFiscalEntrada, documents.idOpLancamento, documents.idProductionPosting };
}

const QStringList& movementColumns()
{
    static const QStringList columns { QStringLiteral("ID_ESTOQUE_DEPOSITO"), QStringLiteral("ID_ITEM"),
        QStringLiteral("DATA_LANCAMENTO"), QStringLiteral("HORA_LANCAMENTO"), QStringLiteral("QUANTIDADE_ORIGINAL"),
        QStringLiteral("QUANTIDADE_ALTERADA"), QStringLiteral("USUARIO_CADASTRO"), QStringLiteral("NUM_NFe_Saida"),
        QStringLiteral("ID_NOTA_FISCAL_SAIDA"), QStringLiteral("NUM_NFe_Entrada"), QStringLiteral("ID_NOTA_FISCAL_ENTRADA"),
        QStringLiteral("ID_OP_LANCAMENTO"), QStringLiteral("ProductionPostingId") };
    return columns;
}

// A warehouse and the kind of a move that names it.
using WarehouseUse = std::pair<qint64, StockMoveKind>;

std::set<qint64> lockWarehouses(platform::Database& db, const std::vector<WarehouseUse>& uses);

// A move clearing a deleted warehouse takes no more than its balance holds.
void requireCleared(platform::Database& db, const std::set<qint64>& deleted, qint64 idDeposito, StockMoveKind kind,
    const Decimal& delta, const Decimal& after)
{
    if (kind == StockMoveKind::Clearing && deleted.contains(idDeposito) && after.isNegative())
        throw DocumentRefused(warehouseClearingRefusal(db, (after - delta).rounded(kQuantityPlaces)));
}

// Changes one balance by delta and logs the balance before and after.
void post(platform::Database& db, const StockPostingAuthor& author, qint64 idDeposito, qint64 idItem, const Decimal& delta,
    const StockDocuments& documents, StockMoveKind kind)
{
    const std::set<qint64> deleted = lockWarehouses(db, { { idDeposito, kind } });
    std::optional<Decimal> after = changeBalance(db, idDeposito, idItem, delta);
    if (!after) {
        createBalance(db, idDeposito, idItem);
        after = changeBalance(db, idDeposito, idItem, delta);
    }
    if (!after)
        throw platform::DatabaseError::usage(QStringLiteral("Saldo de estoque não encontrado."));
    requireCleared(db, deleted, idDeposito, kind, delta, *after);
    db.insertRows(QStringLiteral("ESTOQUE_MOVIMENTOS"), movementColumns(),
        { movementRow(author, idDeposito, idItem, delta, *after, QTime::currentTime(), documents) });
}

// One balance change of a posting that moves several balances.
struct Move {
    qint64 idDeposito;
    qint64 idItem;
    Decimal delta;
    StockMoveKind kind = StockMoveKind::New;
};

using Pair = std::pair<qint64, qint64>; // (item, warehouse), the order balances are locked in

struct LockedBalance {
    qint64 key = 0;
    Decimal quantity;
};

// Locks the live balances of the pairs (sorted, distinct) in their order: (warehouse, item) -> balance.
std::map<std::pair<qint64, qint64>, LockedBalance> lockBalances(platform::Database& db, const std::vector<Pair>& pairs)
{
    std::map<std::pair<qint64, qint64>, LockedBalance> balances;
    // A few hundred pairs a statement, each statement's pairs after the previous one's.
    constexpr size_t perStatement = 500;
    for (size_t first = 0; first < pairs.size(); first += perStatement) {
        std::vector<QVariantList> rows;
        QVariantList params { false };
        for (size_t i = first; i < std::min(pairs.size(), first + perStatement); ++i) {
            rows.push_back({ pairs[i].second, pairs[i].first });
            params << pairs[i].second << pairs[i].first;
        }
        platform::Query q = db.select(QStringLiteral("SELECT ID_ESTOQUE_DEPOSITO_PROD, ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE "
                                                     "FROM ESTOQUE_DEPOSITOS_PROD WHERE EXCLUIDO = ? AND (ID_ESTOQUE_DEPOSITO, ID_ITEM) IN "
                                                     "(SELECT column1, column2 FROM (")
                + db.valuesList(rows) + QStringLiteral(") AS p) ORDER BY ID_ITEM, ID_ESTOQUE_DEPOSITO") + db.dialect().rowLockSuffix,
            params);
        while (q.next())
            balances[{ q.int64("ID_ESTOQUE_DEPOSITO"), q.int64("ID_ITEM") }]
                = { q.int64("ID_ESTOQUE_DEPOSITO_PROD"), q.decimal("QUANTIDADE") };
    }
    return balances;
}

// The (item, warehouse) pairs sorted and distinct: the order every posting locks its balances in.
std::vector<Pair> keyOrder(std::vector<Pair> pairs)
{
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

// Changes the balances as post() would one move after the other, in a few statements
// whatever the number of moves: every balance is locked first, in the order of the items
// (then warehouses), so that two postings sharing balances never wait for each other
// crosswise; then the balances are written in one statement and the movement rows, in the
// order of the moves, in another. Runs in the caller's transaction.
void postTogether(platform::Database& db, const StockPostingAuthor& author, const std::vector<Move>& moves,
    const StockDocuments& documents)
{
    std::vector<Pair> moved;
    std::vector<WarehouseUse> uses;
    for (const Move& move : moves) {
        moved.emplace_back(move.idItem, move.idDeposito);
        uses.emplace_back(move.idDeposito, move.kind);
    }
    const std::set<qint64> deleted = lockWarehouses(db, uses);
    const std::vector<Pair> pairs = keyOrder(std::move(moved));
    auto balances = lockBalances(db, pairs);
    if (balances.size() < pairs.size()) {
        for (const auto& [idItem, idDeposito] : pairs) {
            if (!balances.contains({ idDeposito, idItem }))
                createBalance(db, idDeposito, idItem);
        }
        balances = lockBalances(db, pairs);
        if (balances.size() < pairs.size())
            throw platform::DatabaseError::usage(QStringLiteral("Saldo de estoque não encontrado."));
    }
    const QTime now = QTime::currentTime();
    std::vector<QVariantList> log;
    log.reserve(moves.size());
    for (const Move& move : moves) {
        LockedBalance& balance = balances[{ move.idDeposito, move.idItem }];
        balance.quantity = (balance.quantity + move.delta).rounded(kQuantityPlaces);
        requireCleared(db, deleted, move.idDeposito, move.kind, move.delta, balance.quantity);
        log.push_back(movementRow(author, move.idDeposito, move.idItem, move.delta, balance.quantity, now, documents));
    }
    std::vector<QVariantList> changed;
    changed.reserve(balances.size());
    for (const auto& [pair, balance] : balances)
        changed.push_back({ balance.key, QVariant::fromValue(balance.quantity) });
    db.updateRows(QStringLiteral("ESTOQUE_DEPOSITOS_PROD"), QStringLiteral("ID_ESTOQUE_DEPOSITO_PROD"), { QStringLiteral("QUANTIDADE") },
        changed);
    db.insertRows(QStringLiteral("ESTOQUE_MOVIMENTOS"), movementColumns(), log);
}

// Changes the balances in one transaction, in the order of their items (then warehouses).
void postInKeyOrder(platform::Database& db, const StockPostingAuthor& author, std::vector<Move> moves, const StockDocuments& documents)
{
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
        return std::tie(a.idItem, a.idDeposito) < std::tie(b.idItem, b.idDeposito);
    });
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        postTogether(db, author, moves, documents);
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

GuardedDocument warehouseDocument(qint64 idDeposito)
{
    return { QStringLiteral("ESTOQUE_DEPOSITOS"), QStringLiteral("ID_ESTOQUE_DEPOSITO"), idDeposito, QStringLiteral("O Depósito"),
        std::nullopt };
}

QString warehouseDeletedMessage()
{
    return QStringLiteral("O Depósito foi excluído.");
}

QString warehouseClearingRefusal(platform::Database& db, const Decimal& balance)
{
    return QStringLiteral("Quantidade Superior a Quantidade em Estoque: o Depósito foi excluído e tem %1 em estoque.")
        .arg(platform::boxText(db, QStringLiteral("ESTOQUE_DEPOSITOS_PROD"), QStringLiteral("QUANTIDADE"), QVariant::fromValue(balance)));
}

bool warehouseDeleted(platform::Database& db, qint64 idDeposito)
{
    return db.scalar(QStringLiteral("SELECT EXCLUIDO FROM ESTOQUE_DEPOSITOS WHERE ID_ESTOQUE_DEPOSITO = ?"), { idDeposito }).toBool();
}

namespace {

// A warehouse deleted meanwhile is another workstation's doing; one that never existed is not.
void requireWarehouse(const GuardedRow& warehouse, qint64 idDeposito)
{
    if (warehouse)
        return;
    if (warehouse.refusal == warehouseDocument(idDeposito).deletedElsewhere())
        throw DocumentRefused(warehouse.refusal);
    throw platform::DatabaseError::usage(warehouse.refusal);
}

// The warehouses the moves name locked shared, in key order (0 is passed over): one that a new
// posting names must be live; one that only returns and clearings name is locked live or
// deleted, so that a delete still waits for them. The deleted ones among them.
std::set<qint64> lockWarehouses(platform::Database& db, const std::vector<WarehouseUse>& uses)
{
    std::map<qint64, bool> mustBeLive;
    for (const auto& [idDeposito, kind] : uses) {
        if (idDeposito != 0)
            mustBeLive[idDeposito] = mustBeLive[idDeposito] || kind == StockMoveKind::New;
    }
    std::set<qint64> deleted;
    for (const auto& [idDeposito, live] : mustBeLive) {
        if (live) {
            requireWarehouse(lockLiveRowShared(db, warehouseDocument(idDeposito)), idDeposito);
            continue;
        }
        const std::optional<platform::Row> row = lockRowShared(db, warehouseDocument(idDeposito));
        if (!row)
            throw platform::DatabaseError::usage(QStringLiteral("O Depósito não foi encontrado."));
        if (row->flag(QStringLiteral("EXCLUIDO")))
            deleted.insert(idDeposito);
    }
    return deleted;
}

} // namespace

void lockLiveWarehouses(platform::Database& db, std::vector<qint64> idDepositos)
{
    std::vector<WarehouseUse> uses;
    for (const qint64 idDeposito : idDepositos)
        uses.emplace_back(idDeposito, StockMoveKind::New);
    (void)lockWarehouses(db, uses);
}

void lockWarehouseOutright(platform::Database& db, qint64 idDeposito)
{
    requireWarehouse(lockLiveDocument(db, warehouseDocument(idDeposito)), idDeposito);
}

void lockStockOf(platform::Database& db, const std::vector<StockMove>& moves)
{
    std::vector<Pair> moved;
    std::vector<WarehouseUse> uses;
    for (const StockMove& move : moves) {
        if (move.idDeposito != 0) {
            moved.emplace_back(move.idItem, move.idDeposito);
            uses.emplace_back(move.idDeposito, move.kind);
        }
    }
    (void)lockWarehouses(db, uses);
    static_cast<void>(lockBalances(db, keyOrder(std::move(moved))));
}

void MOVIMENTA_ESTOQUE(platform::Database& db, const StockPostingAuthor& author, qint64 idDeposito, qint64 idItem,
    const Decimal& quantidade, StockDirection direction, const StockDocuments& documents, StockMoveKind kind)
{
    if (idDeposito == 0)
        return;
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        post(db, author, idDeposito, idItem, signedQuantity(quantidade, direction), documents, kind);
        transaction.commit();
    });
}

void postStockMoves(platform::Database& db, const StockPostingAuthor& author, const std::vector<StockMove>& moves,
    const StockDocuments& documents)
{
    std::vector<Move> wanted;
    for (const StockMove& move : moves) {
        if (move.idDeposito != 0)
            wanted.push_back({ move.idDeposito, move.idItem, signedQuantity(move.quantidade, move.direction), move.kind });
    }
    if (wanted.empty())
        return;
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        postTogether(db, author, wanted, documents);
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
    const Decimal& quantidade, StockDirection productDirection, const StockDocuments& documents, StockMoveKind kind)
{
    idDeposito = productionDeposit(db, idDeposito);
    const StockDirection components = productDirection == StockDirection::In ? StockDirection::Out : StockDirection::In;
    std::vector<Move> moves { { idDeposito, idProduct, signedQuantity(quantidade, productDirection), kind } };
    for (const BomLine& line : billOfMaterials(db, idProduct))
        moves.push_back({ idDeposito, line.component, signedQuantity(quantidade * line.perUnit, components), kind });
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
            moves.push_back({ pair.second, pair.first, -net, StockMoveKind::Return });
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
