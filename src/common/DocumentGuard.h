#pragma once

#include "platform/data/Query.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform {
class Database;
}

namespace common {

struct LiveRows;

// The guard every write to a document (or to one of its lines) passes first, inside the
// write's own transaction, so that a window opened before another workstation acted never
// writes over what that workstation did:
//
//     platform::Transaction transaction(db);
//     const platform::Row invoice = common::requireLiveDocument(db, document, {u"CANCELADA"_s}, notCancelled);
//     ... writes, each count checked with requireChanged ...
//     transaction.commit();

// A write refused because its document went away or changed on another workstation; nothing
// was written. what() is the one message to show.
class DocumentRefused : public std::runtime_error {
public:
    explicit DocumentRefused(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// "<name> foi <participle> em outra estação.", for a document or any row a window holds: the
// name begins with its article or demonstrative ("A Nota Fiscal", "Este boleto", "Esta
// Máquina"), and the participle, given in the masculine, agrees with it. Every message of a
// row that went away or changed on another workstation is made here.
[[nodiscard]] QString happenedElsewhere(const QString& name, const QString& participle);
// The same for a row deleted meanwhile ("Este boleto foi excluído em outra estação.").
[[nodiscard]] QString deletedElsewhere(const QString& name);

// What a window loaded of a record and saves back: the stored values of the columns its save
// writes, taken from the very row it loaded (after its own save, from the row as stored). The
// guard compares them on the locked row, so a save never writes over what another workstation
// saved meanwhile. Derived figures that other writes keep (totals, balances) stay out of it.
class LoadedRecord {
public:
    LoadedRecord() = default;
    // The values of the columns as the row holds them.
    [[nodiscard]] static LoadedRecord of(const platform::RowReader& row, const QStringList& columns);
    // The same for the columns of the values a save writes (platform::ColumnValues).
    [[nodiscard]] static LoadedRecord of(const platform::RowReader& row, const std::vector<std::pair<QString, QVariant>>& written);

    [[nodiscard]] bool empty() const { return m_columns.isEmpty(); }
    [[nodiscard]] const QStringList& columns() const { return m_columns; }
    // Whether the row (read with these columns) still holds every loaded value.
    [[nodiscard]] bool heldBy(const platform::RowReader& row) const;

    bool operator==(const LoadedRecord&) const = default;

private:
    QStringList m_columns;
    QVariantList m_values;
};

// The header row a write belongs to, and how messages name it.
struct GuardedDocument {
    QString table;
    QString keyColumn;
    qint64 key = 0;
    // As a message begins, with its article: "A Nota Fiscal", "O Pedido de Venda".
    QString name;
    // The company the row must belong to (ID_EMPRESA); nothing for a table without one.
    std::optional<qint64> company;
    // What the saving window loaded of the row; empty for a write that saves nothing loaded
    // (a line added, a deletion, a cancellation).
    LoadedRecord loaded {};
    // Whether the table marks deleted rows (EXCLUIDO); a table whose rows are never deleted
    // (the states' rates) has no flag to check.
    bool softDeleted = true;

    // "<name> foi <participle> em outra estação.", the participle given in the masculine and
    // agreeing with the name ("cancelado": "A Nota Fiscal foi cancelada em outra estação.").
    [[nodiscard]] QString happenedElsewhere(const QString& participle) const;
    // The message for a row deleted meanwhile ("... foi excluída em outra estação.").
    [[nodiscard]] QString deletedElsewhere() const { return happenedElsewhere(QStringLiteral("excluído")); }
};

// A check of the locked row's state: the refusal's message, or empty when the write may go on.
using DocumentStateCheck = std::function<QString(const platform::Row& locked)>;

// The locked row, or the message of the refusal.
struct GuardedRow {
    std::optional<platform::Row> row;
    QString refusal;
    explicit operator bool() const { return row.has_value(); }
};

// A record a window loaded, locked for its save back (requireLoadedRecord, lockLoadedRecord):
// the locked row or the refusal, as GuardedRow, and the one way to write the record, which
// takes only the columns whose loaded value the guard compared.
class LockedRecord : public GuardedRow {
public:
    LockedRecord(GuardedRow guarded, platform::Database& db, GuardedDocument document);

    // The locked row; a usage error when the lock was refused.
    [[nodiscard]] const platform::Row& locked() const;
    // UPDATE of the record's row (by key, of its company, still live where the table marks
    // deleted rows) with `values`: each a column whose loaded value was compared, or an audit
    // column; `derived` holds what the write works out itself on the locked rows (a balance
    // from the amount paid, a total), never a box of the window. Any other column, or a write
    // after a refusal, is a usage error and nothing is written. The count of rows written.
    int write(const std::vector<std::pair<QString, QVariant>>& values, const std::vector<std::pair<QString, QVariant>>& derived = {}) const;
    // The same into the record's row narrowed further: `rows` names the record's table and key
    // and adds its owner's column or a condition the statement decides; 0 when they left the
    // row out.
    int writeInto(const LiveRows& rows, const std::vector<std::pair<QString, QVariant>>& values,
                  const std::vector<std::pair<QString, QVariant>>& derived = {}) const;

private:
    platform::Database* m_db;
    GuardedDocument m_document;
};

// Inside the caller's transaction (a usage error outside one): locks the header row until
// that transaction ends (SELECT ... FOR UPDATE on PostgreSQL; on SQLite the write transaction
// already keeps every other writer out), re-reads it with `columns`, and checks on it that
// the row is there, of its company, not deleted (EXCLUIDO) and that `allows` lets the write
// go on. It compares nothing a window loaded: handed a loaded record it is a usage error, so
// that a save back compares only through the routines below that require one.
[[nodiscard]] GuardedRow lockLiveDocument(platform::Database& db, const GuardedDocument& document,
                                          const QStringList& columns = {}, const DocumentStateCheck& allows = {});

// The same under a shared lock, for a row a write only leans on (the warehouse of a posting):
// such writes go on side by side, while a write locking the row itself (its delete) waits
// until they end, and they until it ends, and then each finds what the other left.
[[nodiscard]] GuardedRow lockLiveRowShared(platform::Database& db, const GuardedDocument& document,
                                           const QStringList& columns = {}, const DocumentStateCheck& allows = {});

// The row locked shared whether live or deleted, for a write that only puts back into it what
// an earlier write took (a return into a warehouse deleted since): the row read with EXCLUIDO
// and `columns`; nothing when it is not there. Inside the caller's transaction.
[[nodiscard]] std::optional<platform::Row> lockRowShared(platform::Database& db, const GuardedDocument& document,
                                                         const QStringList& columns = {});

// The same as lockLiveDocument, throwing DocumentRefused when refused.
platform::Row requireLiveDocument(platform::Database& db, const GuardedDocument& document, const QStringList& columns = {},
                                  const DocumentStateCheck& allows = {});

// The lock of a record a window loaded and saves back, for a save that writes it its own way
// (several tables, derived figures): requireLiveDocument's checks, and document.loaded
// required and compared on the locked row ("... foi alterada em outra estação."): an empty
// one is a usage error, so an editor cannot save a loaded record back without comparing what
// it loaded. The record is then written through what it hands back (LockedRecord::write),
// which takes only the columns compared. saveLoadedRecord locks through it.
LockedRecord requireLoadedRecord(platform::Database& db, const GuardedDocument& document, const QStringList& columns = {},
                                 const DocumentStateCheck& allows = {});
// The same, the refusal returned rather than thrown (lockLiveDocument's way).
[[nodiscard]] LockedRecord lockLoadedRecord(platform::Database& db, const GuardedDocument& document, const QStringList& columns = {},
                                            const DocumentStateCheck& allows = {});

// The one write of a record a window loaded and saves back (an editor's update): locks the
// document's row as lockLiveDocument does, refuses (DocumentRefused, nothing written) when
// the row is gone, not allowed, or no longer holds document.loaded, and writes `values` into
// it. The save path requires what the window loaded: an empty document.loaded, or a written
// column the window did not load (audit columns aside), is a usage error, so an editor cannot
// write a loaded record back without comparing every column it writes. The locked row, read
// with `columns` (and the loaded ones) before the write.
platform::Row saveLoadedRecord(platform::Database& db, const GuardedDocument& document, const std::vector<std::pair<QString, QVariant>>& values,
                               const QStringList& columns = {}, const DocumentStateCheck& allows = {});
// The same, writing into `rows` (the document's row narrowed further: its owner's) rather than
// the row by its key and company.
platform::Row saveLoadedRecord(platform::Database& db, const GuardedDocument& document, const LiveRows& rows,
                               const std::vector<std::pair<QString, QVariant>>& values, const QStringList& columns = {},
                               const DocumentStateCheck& allows = {});

// The refusal of a write whose row, locked by the writer its own way and read with the columns
// of document.loaded, no longer holds what the window loaded ("O Item da Nota Fiscal foi
// alterado em outra estação."); empty when it still does. An empty document.loaded is a usage
// error, as for requireLoadedRecord.
[[nodiscard]] QString changedRefusal(const GuardedDocument& document, const platform::RowReader& locked);

// The document's row as stored now, with the columns of what a window loads of it; empty when
// the row is not there. Read after the window's own save (inside its transaction, so that
// nothing comes between), it is what the window's next save compares.
[[nodiscard]] LoadedRecord loadedRecord(platform::Database& db, const GuardedDocument& document, const QStringList& columns);

// The company's row (EMPRESAS) locked as a document's is, so that the writes numbering one
// company's documents take their numbers one workstation at a time.
void lockCompanyRow(platform::Database& db, qint64 idEmpresa);

// The count of an update or soft delete of the document or one of its rows: 0 (the row went
// away meanwhile) throws DocumentRefused with `refusal`, or the document's deleted message.
int requireChanged(int count, const QString& refusal);
int requireChanged(int count, const GuardedDocument& document);

} // namespace common
