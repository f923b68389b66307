/*
 * Reads, saves, deletes and lists the lines of a company's price lists. Window texts become an
 * entry through readPriceListItemTexts, and the save writes that entry; an entry loaded for
 * editing also carries a record of the stored row, which the save takes back to notice a change
 * made meanwhile. Save and delete both go through the parent list before touching the line, so
 * writers of one list take turns and lock in the same order. The two list view functions only
 * read.
 */
#include "sales/PriceListItems.h"

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "sales/PriceLists.h"

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// Keeps a missing value apart from 0, so that a line without a price does not show as one priced
// at zero.
std::optional<platform::Decimal> nullableDecimal(const platform::RowReader& row, const QString& column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.decimal(column);
}

const QString kItemName = u"Este item da Lista de Preço"_s;
// Built from kItemName when the program starts. Constants in one source file are initialised in
// the order they are defined, so kItemName has to stay above this one.
const QString kItemDeletedElsewhere = common::deletedElsewhere(kItemName);
// The columns a save writes from what the window shows or keeps of the loaded row.
const QStringList kItemColumns { u"ID_LISTA_PRECO"_s, u"ID_ITEM"_s, u"Valor_Unitario"_s, u"Dt_Vigencia"_s, u"ID_ENTIDADE_VENDEDOR"_s, u"Comissao"_s,
                                 u"OBS"_s, u"Identificacao"_s };

// The company condition is part of the key used for writing, so an update or delete through it
// cannot reach another company's line.
common::LiveRows livePriceListItem(qint64 idEmpresa, qint64 idRow)
{
    return common::LiveRows::byKey(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s, idRow).where(u"ID_EMPRESA"_s, idEmpresa);
}

// The list a row belongs to (the list's lock then guards the row). A row gone, or another
// company's, is the user's refusal (DocumentRefused), not a database failure.
qint64 listOfRow(platform::Database& db, qint64 idEmpresa, qint64 idRow)
{
    // EXCLUIDO is not tested here, so a deleted line still yields its list. It is the later write
    // through livePriceListItem that is limited to live rows.
    const auto row = db.selectOne(u"SELECT ID_LISTA_PRECO FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ? AND ID_EMPRESA = ?"_s,
                                  { idRow, idEmpresa });
    if (!row)
        throw common::DocumentRefused(kItemDeletedElsewhere);
    return row->int64(u"ID_LISTA_PRECO"_s);
}

} // namespace

QString readPriceListItemTexts(platform::Database& db, const PriceListItemTexts& texts, PriceListItemEntry& entry)
{
    // The boxes object gathers refusals while every field is read, and the result is asked for
    // once at the end. The entry is therefore filled in even when a text was refused, so the
    // returned message has to be looked at before the entry is used. ID_ITEM, ID_ENTIDADE_VENDEDOR
    // and loaded are not touched.
    platform::TypedBoxes boxes(db, u"LISTA_PRECO_ITENS"_s);
    platform::BoxRule zeroWhenEmpty;
    // An empty price or commission box becomes 0. The date and text boxes are read without this
    // rule.
    zeroWhenEmpty.emptyIsZero = true;
    entry.Valor_Unitario = boxes.decimal(u"Valor_Unitario"_s, u"Vl. Unitário"_s, texts.valorUnitario, zeroWhenEmpty);
    entry.Dt_Vigencia = boxes.date(u"Dt_Vigencia"_s, u"Vigência até"_s, texts.vigencia);
    entry.Comissao = boxes.decimal(u"Comissao"_s, u"Comissão"_s, texts.comissao, zeroWhenEmpty);
    entry.Identificacao = boxes.text(u"Identificacao"_s, u"Nome de Oferta/Lista"_s, texts.identificacao);
    entry.OBS = boxes.text(u"OBS"_s, u"Observações"_s, texts.obs);
    return boxes.refusal();
}

qint64 SALVAR_LISTA_PRECO_ITEM(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idLista,
                               qint64 idRow, const PriceListItemEntry& entry, const common::LoadedRecord& loaded)
{
    // Decided once, before the retried block. The block assigns idRow after an insert, so testing
    // idRow inside it would make a second attempt update a row whose insert had been rolled back.
    const bool insert = idRow == 0;
    platform::ColumnValues values;
    if (insert)
        values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
    stamp.addTo(values, insert ? common::AuditWrite::Insert : common::AuditWrite::Change);
    values.emplace_back(u"ID_LISTA_PRECO"_s, idLista);
    // Item and seller ids below zero are stored as 0, the same value the loading function gives
    // back for them.
    values.emplace_back(u"ID_ITEM"_s, qMax<qint64>(entry.ID_ITEM, 0));
    values.emplace_back(u"Valor_Unitario"_s, QVariant::fromValue(entry.Valor_Unitario));
    // An invalid date means no end of validity was given, and is written as null.
    values.emplace_back(u"Dt_Vigencia"_s, entry.Dt_Vigencia.isValid() ? QVariant(entry.Dt_Vigencia) : QVariant());
    values.emplace_back(u"ID_ENTIDADE_VENDEDOR"_s, qMax<qint64>(entry.ID_ENTIDADE_VENDEDOR, 0));
    values.emplace_back(u"Comissao"_s, QVariant::fromValue(entry.Comissao));
    values.emplace_back(u"OBS"_s, common::textOrNull(entry.OBS));
    values.emplace_back(u"Identificacao"_s, common::textOrNull(entry.Identificacao));

    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The list first (the guard), then its line.
        SALVAR_ALTERACAO_AO_ALTERAR_ITEM_SALVAR_OU_EXCLUIR(db, stamp, idEmpresa, idLista);
        if (insert) {
            idRow = db.insert(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s, values);
        } else {
            // Only the list idLista was locked above, so a line that now belongs to another list
            // is not covered by that lock. Without this test the save would also pull the line
            // into idLista, since ID_LISTA_PRECO is among the values written.
            if (listOfRow(db, idEmpresa, idRow) != idLista)
                throw common::DocumentRefused(kItemDeletedElsewhere);
            // The row itself, locked under its list: one another workstation saved since the
            // window loaded it is not written over.
            (void)common::saveLoadedRecord(db, { u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s, idRow, kItemName, idEmpresa, loaded },
                                           livePriceListItem(idEmpresa, idRow), values);
        }
        transaction.commit();
        return idRow;
    });
}

std::optional<PriceListItemEntry> CARREGA_LISTA_PRECO_EDITANDO_ITEM(platform::Database& db, qint64 idEmpresa, qint64 idRow)
{
    const auto row = db.selectOne(u"SELECT * FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ? AND ID_EMPRESA = ?"_s, { idRow, idEmpresa });
    if (!row)
        return std::nullopt;
    PriceListItemEntry entry;
    entry.ID_ITEM = qMax<qint64>(row->int64(u"ID_ITEM"_s), 0);
    entry.Valor_Unitario = row->decimal(u"Valor_Unitario"_s);
    entry.Dt_Vigencia = row->date(u"Dt_Vigencia"_s);
    entry.ID_ENTIDADE_VENDEDOR = qMax<qint64>(row->int64(u"ID_ENTIDADE_VENDEDOR"_s), 0);
    entry.Comissao = row->decimal(u"Comissao"_s);
    entry.Identificacao = row->text(u"Identificacao"_s);
    entry.OBS = row->text(u"OBS"_s);
    // Taken from the stored row and not from the entry, whose negative ids have already been
    // raised to 0. kItemColumns has to follow the columns the save writes, or a change to a column
    // missing from it would go unnoticed.
    entry.loaded = common::LoadedRecord::of(*row, kItemColumns);
    return entry;
}

void EXCLUIR_LISTA_PRECO_ITEM(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idRow)
{
    // Built before the retried block, so each attempt writes the same values.
    platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
    values.emplace_back(u"EXCLUIDO"_s, true);
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The caller knows only the line, so its list is looked up first to learn which one to
        // lock. This read takes no lock itself; the update below decides whether the line is still
        // live, and if it changes no row the exception comes before the commit and nothing of the
        // attempt is kept.
        const qint64 idLista = listOfRow(db, idEmpresa, idRow);
        SALVAR_ALTERACAO_AO_ALTERAR_ITEM_SALVAR_OU_EXCLUIR(db, stamp, idEmpresa, idLista);
        (void)common::requireChanged(common::updateLiveRows(db, livePriceListItem(idEmpresa, idRow), values), kItemDeletedElsewhere);
        transaction.commit();
    });
}

std::vector<PriceListItemRow> CARREGA_LISTVIEW_LISTA_PRECO_ITENS(platform::Database& db, qint64 idEmpresa, qint64 idLista)
{
    // The left joins keep a line in the list when its item, customer or seller is not found; an
    // inner join would hide it. ENTIDADE is joined twice, so the two RazaoSocial columns need the
    // aliases CLIENTE and VENDEDOR to be read by name.
    platform::Query query = db.select(
        u"SELECT P.ID_LISTA_PRECO_ITEM, P.ID_LISTA_PRECO, P.ID_ITEM, I.COD_INT_ITEM, I.DESCRI_INT_ITEM, "
        u"C.RazaoSocial AS CLIENTE, P.Valor_Unitario, P.Dt_Vigencia, V.RazaoSocial AS VENDEDOR, P.Comissao, "
        u"P.Aliq_IPI, P.Aliq_ICMS, P.OBS FROM LISTA_PRECO_ITENS P "
        u"LEFT JOIN ITEM I ON I.ID_ITEM = P.ID_ITEM "
        u"LEFT JOIN ENTIDADE C ON C.ID_ENTIDADE = P.ID_ENTIDADE "
        u"LEFT JOIN ENTIDADE V ON V.ID_ENTIDADE = P.ID_ENTIDADE_VENDEDOR "
        u"WHERE P.ID_EMPRESA = ? AND P.ID_LISTA_PRECO = ? AND P.EXCLUIDO = ? ORDER BY P.ID_LISTA_PRECO_ITEM"_s,
        { idEmpresa, idLista, false });
    std::vector<PriceListItemRow> rows;
    while (query.next()) {
        PriceListItemRow row;
        row.ID_LISTA_PRECO_ITEM = query.int64(u"ID_LISTA_PRECO_ITEM"_s);
        row.ID_LISTA_PRECO = query.int64(u"ID_LISTA_PRECO"_s);
        row.ID_ITEM = query.int64(u"ID_ITEM"_s);
        row.COD_INT_ITEM = query.text(u"COD_INT_ITEM"_s);
        row.DESCRI_INT_ITEM = query.text(u"DESCRI_INT_ITEM"_s);
        row.cliente = query.text(u"CLIENTE"_s);
        row.Valor_Unitario = nullableDecimal(query, u"Valor_Unitario"_s);
        row.Dt_Vigencia = query.date(u"Dt_Vigencia"_s);
        row.vendedor = query.text(u"VENDEDOR"_s);
        row.Comissao = query.decimal(u"Comissao"_s);
        row.Aliq_IPI = query.decimal(u"Aliq_IPI"_s);
        row.Aliq_ICMS = query.decimal(u"Aliq_ICMS"_s);
        row.OBS = query.text(u"OBS"_s);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<PriceLookupRow> CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO(platform::Database& db, qint64 idEmpresa, const QDate& day)
{
    // A line valid until the 10th is found when day is the 10th and no longer when it is the 11th.
    // A line with a null Dt_Vigencia fails the comparison and is left out. Both the line and its
    // list must be live, and the latest end of validity comes first, with the line's key settling
    // ties.
    platform::Query query = db.select(
        u"SELECT P.ID_ITEM, P.ID_LISTA_PRECO, I.DESCRI_EXT_ITEM, P.Valor_Unitario, P.Dt_Vigencia FROM LISTA_PRECO_ITENS P "
        u"JOIN LISTA_PRECO L ON L.ID_LISTA_PRECO = P.ID_LISTA_PRECO "
        u"LEFT JOIN ITEM I ON I.ID_ITEM = P.ID_ITEM "
        u"WHERE P.ID_EMPRESA = ? AND P.Dt_Vigencia >= ? AND P.EXCLUIDO = ? AND L.EXCLUIDO = ? "
        u"ORDER BY P.Dt_Vigencia DESC, P.ID_LISTA_PRECO_ITEM"_s,
        { idEmpresa, day, false, false });
    std::vector<PriceLookupRow> rows;
    // The values are placed by position, so their order must follow the fields of PriceLookupRow.
    while (query.next())
        rows.push_back({ query.int64(u"ID_ITEM"_s), query.int64(u"ID_LISTA_PRECO"_s), query.text(u"DESCRI_EXT_ITEM"_s),
                         nullableDecimal(query, u"Valor_Unitario"_s), query.date(u"Dt_Vigencia"_s) });
    return rows;
}

} // namespace sales
