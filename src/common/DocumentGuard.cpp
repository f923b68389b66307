#include "common/DocumentGuard.h"

#include "common/AuditStamp.h"
#include "common/LiveRows.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/SharedRowLock.h"

#include <algorithm>

namespace common {

using namespace Qt::StringLiterals;

namespace {

bool feminine(const QString& name)
{
    for (const QString& article : {u"A "_s, u"As "_s, u"Esta "_s, u"Estas "_s, u"Uma "_s})
        if (name.startsWith(article))
            return true;
    return false;
}

// The masculine participle made to agree with the name.
QString agreeing(const QString& name, const QString& participle)
{
    if (!feminine(name) || !participle.endsWith(u'o'))
        return participle;
    return participle.chopped(1) + u'a';
}

// The same stored value, read twice: null only equals null; bytes are compared as bytes and
// everything else as its text, which is how both engines hand back one stored value alike. A
// value without text that does not compare equal counts as changed.
bool sameStored(const QVariant& loaded, const QVariant& stored)
{
    if (loaded.isNull() || stored.isNull())
        return loaded.isNull() == stored.isNull();
    if (loaded.typeId() == QMetaType::QByteArray || stored.typeId() == QMetaType::QByteArray)
        return loaded.toByteArray() == stored.toByteArray();
    if (loaded == stored)
        return true;
    const QString text = loaded.toString();
    return !text.isEmpty() && text == stored.toString();
}

// SELECT of the document's row (of its company) with the selected columns.
QString documentSelect(const GuardedDocument& document, const QStringList& selected, QVariantList& params)
{
    QString sql = u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(selected.join(u", "_s), platform::checkedIdentifier(document.table),
                                                           platform::sqlIdentifier(platform::checkedColumnName(document.keyColumn)));
    params << document.key;
    if (document.company) {
        sql += u" AND ID_EMPRESA = ?"_s;
        params << *document.company;
    }
    return sql;
}

} // namespace

LoadedRecord LoadedRecord::of(const platform::RowReader& row, const QStringList& columns)
{
    LoadedRecord record;
    for (const QString& column : columns) {
        record.m_columns << platform::checkedColumnName(column);
        record.m_values << row.value(column);
    }
    return record;
}

LoadedRecord LoadedRecord::of(const platform::RowReader& row, const std::vector<std::pair<QString, QVariant>>& written)
{
    QStringList columns;
    for (const auto& [column, value] : written)
        columns << column;
    return of(row, columns);
}

bool LoadedRecord::heldBy(const platform::RowReader& row) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (!sameStored(m_values.at(i), row.value(m_columns.at(i))))
            return false;
    return true;
}

DocumentRefused::DocumentRefused(const QString& message)
    : std::runtime_error(message.toStdString())
{
}

QString happenedElsewhere(const QString& name, const QString& participle)
{
    return u"%1 foi %2 em outra estação."_s.arg(name, agreeing(name, participle));
}

QString deletedElsewhere(const QString& name)
{
    return happenedElsewhere(name, u"excluído"_s);
}

QString GuardedDocument::happenedElsewhere(const QString& participle) const
{
    return common::happenedElsewhere(name, participle);
}

// Locks the row with the lock suffix given, live or deleted, and reads it with EXCLUIDO, the
// columns and those of what the window loaded.
static std::optional<platform::Row> lockRow(platform::Database& db, const GuardedDocument& document, const QStringList& columns,
                                            const QString& lockSuffix)
{
    // Outside a transaction the lock would end with the select itself.
    if (!db.inTransaction())
        throw platform::DatabaseError::usage(u"Trava de %1 fora de uma transação."_s.arg(document.table));
    // A table without the flag selects its key, so that a lock asking no column still reads one.
    QStringList selected {document.softDeleted ? u"EXCLUIDO"_s : platform::sqlIdentifier(platform::checkedColumnName(document.keyColumn))};
    for (const QString& column : columns + document.loaded.columns())
        selected << platform::sqlIdentifier(platform::checkedColumnName(column));
    QVariantList params;
    const QString sql = documentSelect(document, selected, params);
    return db.selectOne(sql + lockSuffix, params);
}

namespace {

// A save back without what its window loaded could write over another workstation's save.
void requireLoaded(const GuardedDocument& document)
{
    if (document.loaded.empty())
        throw platform::DatabaseError::usage(u"Gravação de %1 sem o que a janela carregou."_s.arg(document.table));
}

// What a window loaded is compared only by the locks of a save back, which require it: a
// plain lock handed a loaded record would compare it only when the caller remembered to.
void requireNothingLoaded(const GuardedDocument& document)
{
    if (!document.loaded.empty())
        throw platform::DatabaseError::usage(u"Trava de %1 com o que a janela carregou fora da gravação que o compara."_s.arg(document.table));
}

// Locks the row with the lock suffix given and checks it, as lockLiveDocument tells, and, for
// a save back, that it still holds what the window loaded.
GuardedRow lockAndCheck(platform::Database& db, const GuardedDocument& document, const QStringList& columns,
                        const DocumentStateCheck& allows, const QString& lockSuffix)
{
    // A deleted row is locked and read too, so that the refusal can say it was deleted.
    const std::optional<platform::Row> row = lockRow(db, document, columns, lockSuffix);
    if (!row)
        return {std::nullopt, u"%1 não foi %2."_s.arg(document.name, agreeing(document.name, u"encontrado"_s))};
    if (document.softDeleted && row->flag(u"EXCLUIDO"_s))
        return {std::nullopt, document.deletedElsewhere()};
    if (allows) {
        const QString refusal = allows(*row);
        if (!refusal.isEmpty())
            return {std::nullopt, refusal};
    }
    if (!document.loaded.empty() && !document.loaded.heldBy(*row))
        return {std::nullopt, document.happenedElsewhere(u"alterado"_s)};
    return {row, {}};
}

} // namespace

GuardedRow lockLiveDocument(platform::Database& db, const GuardedDocument& document, const QStringList& columns,
                            const DocumentStateCheck& allows)
{
    requireNothingLoaded(document);
    return lockAndCheck(db, document, columns, allows, db.dialect().rowLockSuffix);
}

GuardedRow lockLiveRowShared(platform::Database& db, const GuardedDocument& document, const QStringList& columns,
                             const DocumentStateCheck& allows)
{
    requireNothingLoaded(document);
    return lockAndCheck(db, document, columns, allows, platform::sharedRowLockSuffix(db.dialect()));
}

std::optional<platform::Row> lockRowShared(platform::Database& db, const GuardedDocument& document, const QStringList& columns)
{
    requireNothingLoaded(document);
    return lockRow(db, document, columns, platform::sharedRowLockSuffix(db.dialect()));
}

// The locked row, or its refusal thrown.
static platform::Row rowOrRefused(GuardedRow guarded)
{
    if (!guarded)
        throw DocumentRefused(guarded.refusal);
    return std::move(*guarded.row);
}

platform::Row requireLiveDocument(platform::Database& db, const GuardedDocument& document, const QStringList& columns,
                                  const DocumentStateCheck& allows)
{
    return rowOrRefused(lockLiveDocument(db, document, columns, allows));
}

LockedRecord requireLoadedRecord(platform::Database& db, const GuardedDocument& document, const QStringList& columns,
                                 const DocumentStateCheck& allows)
{
    LockedRecord record = lockLoadedRecord(db, document, columns, allows);
    if (!record)
        throw DocumentRefused(record.refusal);
    return record;
}

LockedRecord lockLoadedRecord(platform::Database& db, const GuardedDocument& document, const QStringList& columns,
                              const DocumentStateCheck& allows)
{
    requireLoaded(document);
    return {lockAndCheck(db, document, columns, allows, db.dialect().rowLockSuffix), db, document};
}

namespace {

// The record's own row: by key, of its company.
LiveRows recordRows(const GuardedDocument& document)
{
    LiveRows rows = LiveRows::byKey(document.table, document.keyColumn, document.key);
    if (document.company)
        rows = rows.where(u"ID_EMPRESA"_s, *document.company);
    return rows;
}

// A save back writes only what it compared: a column written but not compared would be
// written over another workstation's save. Audit columns and what the write works out itself
// aside.
void requireCompared(const GuardedDocument& document, const platform::ColumnValues& values)
{
    requireLoaded(document);
    QStringList stamped;
    for (const auto& [column, value] : AuditStamp {}.columns(AuditWrite::Insert))
        stamped << column;
    for (const auto& [column, value] : values) {
        if (!stamped.contains(column, Qt::CaseInsensitive) && !document.loaded.columns().contains(column, Qt::CaseInsensitive))
            throw platform::DatabaseError::usage(u"Gravação de %1.%2 sem o valor que a janela carregou."_s.arg(document.table, column));
    }
}

// `rows` must name the record's own row: its table and its key.
void requireRecordRows(const GuardedDocument& document, const LiveRows& rows)
{
    const bool keyed = std::any_of(rows.match.begin(), rows.match.end(), [&document](const auto& match) {
        return match.first.compare(document.keyColumn, Qt::CaseInsensitive) == 0 && match.second.toLongLong() == document.key;
    });
    if (rows.table.compare(document.table, Qt::CaseInsensitive) != 0 || !keyed)
        throw platform::DatabaseError::usage(u"Gravação de %1 fora da linha travada."_s.arg(document.table));
}

} // namespace

LockedRecord::LockedRecord(GuardedRow guarded, platform::Database& db, GuardedDocument document)
    : GuardedRow(std::move(guarded))
    , m_db(&db)
    , m_document(std::move(document))
{
}

const platform::Row& LockedRecord::locked() const
{
    if (!row)
        throw platform::DatabaseError::usage(u"Gravação de %1 recusada: %2"_s.arg(m_document.table, refusal));
    return *row;
}

int LockedRecord::write(const platform::ColumnValues& values, const platform::ColumnValues& derived) const
{
    return writeInto(recordRows(m_document), values, derived);
}

int LockedRecord::writeInto(const LiveRows& rows, const platform::ColumnValues& values, const platform::ColumnValues& derived) const
{
    (void)locked();
    requireCompared(m_document, values);
    requireRecordRows(m_document, rows);
    LiveRows written = rows;
    if (m_document.company && std::none_of(rows.match.begin(), rows.match.end(), [](const auto& match) {
            return match.first.compare(u"ID_EMPRESA"_s, Qt::CaseInsensitive) == 0;
        }))
        written = written.where(u"ID_EMPRESA"_s, *m_document.company);
    platform::ColumnValues all = values;
    all.insert(all.end(), derived.begin(), derived.end());
    return m_document.softDeleted ? updateLiveRows(*m_db, written, all)
                                  : updateMatchingRows(*m_db, written.table, written.match, all, written.conditions);
}

platform::Row saveLoadedRecord(platform::Database& db, const GuardedDocument& document, const platform::ColumnValues& values,
                               const QStringList& columns, const DocumentStateCheck& allows)
{
    return saveLoadedRecord(db, document, recordRows(document), values, columns, allows);
}

platform::Row saveLoadedRecord(platform::Database& db, const GuardedDocument& document, const LiveRows& rows,
                               const platform::ColumnValues& values, const QStringList& columns, const DocumentStateCheck& allows)
{
    // Refused before anything is locked.
    requireCompared(document, values);
    const LockedRecord record = requireLoadedRecord(db, document, columns, allows);
    (void)requireChanged(record.writeInto(rows, values), document);
    return record.locked();
}

QString changedRefusal(const GuardedDocument& document, const platform::RowReader& locked)
{
    requireLoaded(document);
    return document.loaded.heldBy(locked) ? QString() : document.happenedElsewhere(u"alterado"_s);
}

LoadedRecord loadedRecord(platform::Database& db, const GuardedDocument& document, const QStringList& columns)
{
    if (columns.isEmpty())
        return {};
    QStringList selected;
    for (const QString& column : columns)
        selected << platform::sqlIdentifier(platform::checkedColumnName(column));
    QVariantList params;
    const QString sql = documentSelect(document, selected, params);
    const std::optional<platform::Row> row = db.selectOne(sql, params);
    return row ? LoadedRecord::of(*row, columns) : LoadedRecord();
}

void lockCompanyRow(platform::Database& db, qint64 idEmpresa)
{
    // The lock is what counts here: a company deleted meanwhile is the caller's own check.
    static_cast<void>(lockLiveDocument(db, {u"EMPRESAS"_s, u"ID_EMPRESA"_s, idEmpresa, u"A Empresa"_s, std::nullopt}));
}

int requireChanged(int count, const QString& refusal)
{
    if (count == 0)
        throw DocumentRefused(refusal);
    return count;
}

int requireChanged(int count, const GuardedDocument& document)
{
    return requireChanged(count, document.deletedElsewhere());
}

} // namespace common
