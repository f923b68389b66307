#pragma once

#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <vector>

namespace platform {
class Database;
}

// Stock per warehouse and item (ESTOQUE_DEPOSITOS_PROD) and its movement log
// (ESTOQUE_MOVIMENTOS). Every posting runs inside the caller's transaction (as a savepoint),
// keeps quantities exact at the column's four places, creates the balance row of a pair
// on its first posting, and logs one movement row per balance it changes.
//
// Workstations post at the same time: a balance changes in one statement, the first
// postings to a pair agree on one row, and a posting that runs in a transaction of its own
// is run again when the server broke a deadlock with it (TransactionRetry). Inside the
// caller's transaction the error goes to the caller, whose transaction it has spoilt.
//
// Every posting locks the rows of its warehouses (ESTOQUE_DEPOSITOS) before its balances, in
// key order and shared, so that postings go on side by side while a warehouse delete, which
// locks the row outright, waits for them and then finds their balances. A new posting into a
// warehouse deleted meanwhile throws DocumentRefused with the guard's message ("O Depósito foi
// excluído em outra estação.": every window offers live warehouses only), one that never
// existed DatabaseError; nothing is written. A return always goes through (StockMoveKind).
namespace common {

enum class StockDirection { Out = 0, In = 1 };

// What a move is to the warehouse it names.
enum class StockMoveKind {
    // A new posting (a save, a correction, a transfer into the warehouse): the warehouse must
    // be live.
    New,
    // Puts back what a document took, or takes back what it put, because that document is
    // cancelled, edited or deleted: it goes into the warehouse the original movement used,
    // deleted since or not, so that goods are never lost and an undo is never blocked.
    Return,
    // Takes goods out of a warehouse (a transfer out): from a deleted one only as far as its
    // balance holds them, so that goods returned into it can be moved to a live one; beyond
    // it, DocumentRefused with warehouseClearingRefusal.
    Clearing,
};

// The refusal of a write whose warehouse is deleted, where the window may have shown it so.
[[nodiscard]] QString warehouseDeletedMessage();
// The refusal of a transfer out of a deleted warehouse beyond what it holds: the transfers'
// "more than in stock" text, naming the balance the warehouse holds (as its box shows it).
[[nodiscard]] QString warehouseClearingRefusal(platform::Database& db, const platform::Decimal& balance);
// Whether the warehouse's row is marked deleted (false for one that is not there).
[[nodiscard]] bool warehouseDeleted(platform::Database& db, qint64 idDeposito);

// The documents a posting belongs to; 0 for each one it does not name.
struct StockDocuments {
    qint64 idNotaFiscalEntrada = 0;
    qint64 numNFeEntrada = 0;
    qint64 idNotaFiscalSaida = 0;
    qint64 numNFeSaida = 0;
    qint64 idOpLancamento = 0; // the manufacturing order
    qint64 idProductionPosting = 0; // the production posting whose save or delete moved it
};

// Who posts, as the log records it: the server's date of the run and the logged user.
struct StockPostingAuthor {
    QDate dataLancamento;
    QString usuario;
};

// The warehouse as the guard names it.
[[nodiscard]] GuardedDocument warehouseDocument(qint64 idDeposito);

// Inside the caller's transaction: the live warehouses locked shared, in key order (0 is passed
// over); throws DocumentRefused when one was deleted, DatabaseError when one never existed. For
// new postings only: lockStockOf and the postings take each move's kind into account.
void lockLiveWarehouses(platform::Database& db, std::vector<qint64> idDepositos);

// The same for the warehouse's own delete: locked outright, so that it waits for every posting
// into it that has not ended, and they for it.
void lockWarehouseOutright(platform::Database& db, qint64 idDeposito);

// Moves the quantity of one item into or out of one warehouse and logs it. Warehouse 0
// moves and writes nothing. The balance may become negative.
void MOVIMENTA_ESTOQUE(platform::Database& db, const StockPostingAuthor& author, qint64 idDeposito, qint64 idItem,
    const platform::Decimal& quantidade, StockDirection direction, const StockDocuments& documents = {},
    StockMoveKind kind = StockMoveKind::New);

// One move of postStockMoves: the quantity of the item into or out of the warehouse.
struct StockMove {
    qint64 idDeposito = 0;
    qint64 idItem = 0;
    platform::Decimal quantidade;
    StockDirection direction = StockDirection::In;
    StockMoveKind kind = StockMoveKind::New;
};

// Moves many balances as MOVIMENTA_ESTOQUE would one move after the other, in the order
// given (a pair may come again), each move logged in its own movement row, but in a few
// statements whatever their number: the balances are locked together in the order of their
// items (then warehouses) before any is written. Moves from warehouse 0 are passed over.
void postStockMoves(platform::Database& db, const StockPostingAuthor& author, const std::vector<StockMove>& moves,
    const StockDocuments& documents = {});

// Inside the caller's transaction: the warehouses of the moves, then the balances they would
// change (those that exist), locked together in key order as one posting of them all would
// lock them. For a write that posts them one after another (a line's edit: the old posting
// taken back, then the new one made), so that two such writes never wait for each other
// crosswise. Throws DocumentRefused as a posting would (a move's kind counts as there).
void lockStockOf(platform::Database& db, const std::vector<StockMove>& moves);

// Moves every component of the item's live bill of materials by quantidade x the line's
// Quantidade (one level; the item itself is not moved), all components or none, in the
// order of the components' keys.
// Warehouse 0 means the live warehouse named "Principal"; without one it throws
// DatabaseError and writes nothing.
void MOVIMENTA_ESTOQUE_PRODUCAO(platform::Database& db, const StockPostingAuthor& author, qint64 idItem,
    const platform::Decimal& quantidade, StockDirection direction, qint64 idDeposito, const StockDocuments& documents = {});

// A production posting's stock: the product moved in the given direction and every component
// of its live bill of materials (one level) by quantidade x the line's Quantidade the other way,
// all in warehouse idDeposito (0 means "Principal"; without one it throws DatabaseError and
// writes nothing). The balances of the product and its components are locked together in the
// order of their items, so that postings of a product and of its sub-assembly never wait for
// each other crosswise.
// A posting's own undo passes kind Return.
void postProduction(platform::Database& db, const StockPostingAuthor& author, qint64 idDeposito, qint64 idProduct,
    const platform::Decimal& quantidade, StockDirection productDirection, const StockDocuments& documents,
    StockMoveKind kind = StockMoveKind::New);

// Moves back every balance the movement rows of documents.idProductionPosting changed, by their
// net amount, whatever the routing or the bill of materials say now, in the order of the items
// and into the warehouses they used, deleted since or not; the reversal rows are logged under
// the same documents. Whether any balance moved.
bool reverseProductionPosting(platform::Database& db, const StockPostingAuthor& author, const StockDocuments& documents);

// Whether the warehouse has a live balance row whose quantity is not zero.
[[nodiscard]] bool DEPOSITO_TEM_SALDO(platform::Database& db, qint64 idDeposito);
// Whether any live warehouse exists (of any company).
[[nodiscard]] bool EXISTE_DEPOSITO(platform::Database& db);
// The live warehouse named "Principal" (the first by key when there are several); 0 when
// there is none.
[[nodiscard]] qint64 RETORNA_ID_DEPOSITO_PRINCIPAL(platform::Database& db);
// The item's live balance in the warehouse (0 means "Principal"); 0 when the item has no
// balance row there yet, or there is no "Principal".
[[nodiscard]] platform::Decimal RETORNA_SALDO_ESTOQUE_ITEM(platform::Database& db, qint64 idItem, qint64 idDeposito);

} // namespace common
