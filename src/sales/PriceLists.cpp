/*
 * Reads and writes price list headers in LISTA_PRECO, with every read and write bound to a
 * company. The saves and the delete run inside a transaction and describe the list through the
 * same two helpers: one names it for the guard that locks it, the other selects the live row an
 * update may touch. Deleting only sets EXCLUIDO, so reads decide for themselves whether to filter
 * on it. The load keeps the stored columns beside the header, and the save takes them back to
 * detect a change made in between. The captions are formatted from a loaded record without
 * touching the database.
 */
#include "sales/PriceLists.h"

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/DateText.h"

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// The company's live list, locked until the write's transaction ends; refused (DocumentRefused)
// when it is another company's, or was deleted meanwhile.
void requireOwnList(platform::Database& db, qint64 idEmpresa, qint64 idLista)
{
    (void)common::requireLiveDocument(db, priceListDocument(idEmpresa, idLista));
}

} // namespace

// Saves, deletes and the lock helper all build their guard here, so a refusal names the list the
// same way whichever step raised it. The `loaded` columns are left at their default;
// SALVAR_LISTA_PRECO sets them on its own copy.
common::GuardedDocument priceListDocument(qint64 idEmpresa, qint64 idLista)
{
    return { u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, idLista, u"A Lista de Preço"_s, idEmpresa };
}

// The company is part of the row condition itself, so an update through it changes nothing when
// the key belongs to another company, even if the caller had not checked first.
common::LiveRows ownList(qint64 idEmpresa, qint64 idLista)
{
    return common::LiveRows::byKey(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, idLista).where(u"ID_EMPRESA"_s, idEmpresa);
}

std::vector<PriceListSummary> CARREGA_LISTVIEW_LISTA_PRECO(platform::Database& db, qint64 idEmpresa)
{
    // The live items are counted per list in a subquery and joined afterwards, which gives one row
    // per list. The LEFT JOIN keeps a list without live items, and COALESCE turns its missing
    // count into 0. Parameters follow the placeholders from left to right: EXCLUIDO of the items,
    // then the company, then EXCLUIDO of the lists.
    platform::Query query = db.select(
        u"SELECT L.ID_LISTA_PRECO, L.Nome_Lista, L.Data_Abertura, COALESCE(C.QTDE, 0) AS QTDE "
        u"FROM LISTA_PRECO L LEFT JOIN (SELECT ID_LISTA_PRECO, COUNT(*) AS QTDE FROM LISTA_PRECO_ITENS "
        u"WHERE EXCLUIDO = ? GROUP BY ID_LISTA_PRECO) C ON C.ID_LISTA_PRECO = L.ID_LISTA_PRECO "
        u"WHERE L.ID_EMPRESA = ? AND L.EXCLUIDO = ? ORDER BY L.ID_LISTA_PRECO"_s,
        { false, idEmpresa, false });
    std::vector<PriceListSummary> rows;
    while (query.next())
        rows.push_back({ query.int64(u"ID_LISTA_PRECO"_s), query.text(u"Nome_Lista"_s), query.date(u"Data_Abertura"_s),
                         query.int64(u"QTDE"_s) });
    return rows;
}

qint64 SALVAR_LISTA_PRECO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idLista,
                          const PriceListHeader& header, const common::LoadedRecord& loaded)
{
    // Decided once, before the body below assigns the new key to idLista. If the body runs again
    // after a failed attempt, idLista may no longer be 0, and testing it there would turn the
    // insert into an update of a row that was rolled back.
    const bool insert = idLista == 0;
    platform::ColumnValues values;
    // Written on insert only; an update has to find the list under this company already and never
    // moves it to another.
    if (insert)
        values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
    stamp.addTo(values, insert ? common::AuditWrite::Insert : common::AuditWrite::Change);
    // Leaving a column out of `values` is what keeps it untouched: with an empty name and a valid
    // date, an update writes the date and the stamp while the stored name stays.
    if (!header.Nome_Lista.isEmpty())
        values.emplace_back(u"Nome_Lista"_s, header.Nome_Lista);
    if (header.Data_Abertura.isValid())
        values.emplace_back(u"Data_Abertura"_s, header.Data_Abertura);
    if (!header.OBS.isEmpty())
        values.emplace_back(u"OBS"_s, header.OBS);

    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        if (insert) {
            idLista = db.insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, values);
        } else {
            common::GuardedDocument list = priceListDocument(idEmpresa, idLista);
            // Hands the guard the columns the window loaded, so the comparison and the write
            // happen in the same transaction.
            list.loaded = loaded;
            (void)common::saveLoadedRecord(db, list, ownList(idEmpresa, idLista), values);
        }
        transaction.commit();
        return idLista;
    });
}

std::optional<PriceListRecord> CARREGA_LISTA_PRECO_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idLista)
{
    // There is no EXCLUIDO condition here, unlike in the list of lists, so a deleted list can
    // still be opened by its key.
    const auto row = db.selectOne(u"SELECT * FROM LISTA_PRECO WHERE ID_LISTA_PRECO = ? AND ID_EMPRESA = ?"_s, { idLista, idEmpresa });
    if (!row)
        return std::nullopt;
    PriceListRecord record;
    record.ID_LISTA_PRECO = row->int64(u"ID_LISTA_PRECO"_s);
    record.header = { row->text(u"Nome_Lista"_s), row->date(u"Data_Abertura"_s), row->text(u"OBS"_s) };
    record.DATA_CADASTRO = row->date(u"DATA_CADASTRO"_s);
    record.USUARIO_CADASTRO = row->text(u"USUARIO_CADASTRO"_s);
    record.DATA_ULT_ALT = row->date(u"DATA_ULT_ALT"_s);
    // A null hour leaves the QTime invalid, which lastChangeCaption tests before formatting it.
    if (!row->isNull(u"HORA_ULT_ALT"_s))
        record.HORA_ULT_ALT = row->time(u"HORA_ULT_ALT"_s);
    record.USUARIO_ULT_ALT = row->text(u"USUARIO_ULT_ALT"_s);
    // These are the three header columns SALVAR_LISTA_PRECO can write. A header column added to
    // the save belongs here too, otherwise a change to it elsewhere would not be compared.
    record.loaded = common::LoadedRecord::of(*row, { u"Nome_Lista"_s, u"Data_Abertura"_s, u"OBS"_s });
    return record;
}

void EXCLUIR_LISTA_PRECO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idLista)
{
    // The deletion goes in as a change, so the last-change columns record who deleted the list and
    // when.
    platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
    values.emplace_back(u"EXCLUIDO"_s, true);
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The lock comes before the update, so the list cannot be deleted by someone else between
        // the check and the write. The count of updated rows is still passed to requireChanged,
        // and the commit is reached only after both.
        requireOwnList(db, idEmpresa, idLista);
        (void)common::requireChanged(common::updateLiveRows(db, ownList(idEmpresa, idLista), values),
                                     priceListDocument(idEmpresa, idLista));
        transaction.commit();
    });
}

void SALVAR_ALTERACAO_AO_ALTERAR_ITEM_SALVAR_OU_EXCLUIR(platform::Database& db, const common::AuditStamp& stamp,
                                                        qint64 idEmpresa, qint64 idLista)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Same order as in the delete: lock, update, check the count. Here the stamp columns are
        // the whole write, so the name, date and notes of the list stay as stored.
        requireOwnList(db, idEmpresa, idLista);
        (void)common::requireChanged(common::updateLiveRows(db, ownList(idEmpresa, idLista), stamp.columns(common::AuditWrite::Change)),
                                     priceListDocument(idEmpresa, idLista));
        transaction.commit();
    });
}

QString creationCaption(const PriceListRecord& record)
{
    return u"Criado em : "_s + platform::formatDate(record.DATA_CADASTRO) + u" /  Usuário : "_s + record.USUARIO_CADASTRO;
}

QString lastChangeCaption(const PriceListRecord& record)
{
    // An invalid time becomes empty text, but the fixed parts around it remain, so a record
    // without an hour reads " - h /  Usuário : " in the middle.
    const QString hour = record.HORA_ULT_ALT.isValid() ? record.HORA_ULT_ALT.toString(u"hh:mm"_s) : QString();
    return u"Ultima Alteração em : "_s + platform::formatDate(record.DATA_ULT_ALT) + u" - "_s + hour + u"h /  Usuário : "_s
        + record.USUARIO_ULT_ALT;
}

} // namespace sales
