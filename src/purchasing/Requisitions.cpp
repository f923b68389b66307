/*
 * Stores purchase requisitions and moves them between pending, sent, cancelled and deleted. Reads
 * go through CON_COMPRAS_REQUISICAO and become RequisitionRecords, whose loaded snapshot goes back
 * to SALVAR_REQUISICAO when an edit is saved. Writes go to COMPRAS_REQUISICAO inside a
 * transaction. The bulk changes put the expected state in the write's condition and count the rows
 * hit, while the save of an edit and the single delete work on a locked row and throw
 * RequisitionRefusal with the reason. Typed boxes should pass readRequisitionTexts first, because
 * the save's own checks cover just the item and the date.
 */
#include "purchasing/Requisitions.h"

#include "common/DocumentGuard.h"

#include "common/Calendar.h"
#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "platform/data/Database.h"
#include "platform/data/TypedValue.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "purchasing/PurchasingRefusal.h"

#include <algorithm>

namespace purchasing {

using namespace Qt::StringLiterals;

namespace {

const QString kRequisitionTable = u"COMPRAS_REQUISICAO"_s;
const QString kRequisitionKey = u"ID_REQUISICAO"_s;

// Shared by the single read and the list, since recordFrom looks up each of these columns by name.
// The text ends in a space so that a WHERE can be appended directly.
const QString kSelect = u"SELECT ID_REQUISICAO, ID_ITEM, QUANTIDADE, PRAZO_REQUISICAO, DATA_CADASTRO, HORA_REQUISICAO, SOLICITANTE, "
                        u"OBS, Referencia_Cliente, APROVADA, REPROVADA, Pedido_Gerado, DESCRI_EXT_ITEM, Unidade "
                        u"FROM CON_COMPRAS_REQUISICAO "_s;

// Takes a RowReader, so the same mapping serves one selected row and a query being stepped
// through.
RequisitionRecord recordFrom(const platform::RowReader& row)
{
    RequisitionRecord record;
    record.ID_REQUISICAO = row.int64(u"ID_REQUISICAO"_s);
    record.entry.ID_ITEM = row.int64(u"ID_ITEM"_s);
    record.entry.QUANTIDADE = row.decimal(u"QUANTIDADE"_s);
    record.entry.PRAZO_REQUISICAO = row.date(u"PRAZO_REQUISICAO"_s);
    record.entry.HORA_REQUISICAO = row.time(u"HORA_REQUISICAO"_s);
    record.entry.OBS = row.text(u"OBS"_s);
    record.entry.Referencia_Cliente = row.text(u"Referencia_Cliente"_s);
    record.DATA_CADASTRO = row.date(u"DATA_CADASTRO"_s);
    record.SOLICITANTE = row.text(u"SOLICITANTE"_s);
    record.APROVADA = row.flag(u"APROVADA"_s);
    record.REPROVADA = row.flag(u"REPROVADA"_s);
    record.Pedido_Gerado = row.flag(u"Pedido_Gerado"_s);
    record.DESCRI_EXT_ITEM = row.text(u"DESCRI_EXT_ITEM"_s);
    record.Unidade = row.text(u"Unidade"_s);
    // The two state flags are included because the save writes both as false: a requisition sent
    // or cancelled since it was loaded then differs from the snapshot. A column added to the save
    // belongs in this list as well.
    record.loaded = common::LoadedRecord::of(row, { u"HORA_REQUISICAO"_s, u"ID_ITEM"_s, u"QUANTIDADE"_s, u"PRAZO_REQUISICAO"_s, u"OBS"_s,
                                                       u"Referencia_Cliente"_s, u"APROVADA"_s, u"REPROVADA"_s });
    return record;
}

// The company's live requisition, narrowed to those still pending.
common::LiveRows pendingRequisition(qint64 idEmpresa, qint64 idRequisicao)
{
    // Each condition becomes part of the write itself. A row of another company, or one already
    // sent or cancelled, matches nothing and adds 0 to the count instead of raising an error.
    return common::LiveRows::byKey(kRequisitionTable, kRequisitionKey, idRequisicao)
        .where(u"ID_EMPRESA"_s, idEmpresa)
        .where(u"APROVADA"_s, false)
        .where(u"REPROVADA"_s, false);
}

} // namespace

// The save and the delete both identify the row through this, so they agree on the company test
// and on how a refusal names the document.
common::GuardedDocument requisitionDocument(qint64 idEmpresa, qint64 idRequisicao)
{
    return { kRequisitionTable, kRequisitionKey, idRequisicao, u"A Requisição"_s, idEmpresa };
}

namespace {

// Runs one conditional write per id in one transaction; returns how many rows changed.
template <typename Write> int updateEach(platform::Database& db, const std::vector<qint64>& ids, Write write)
{
    // With nothing selected, no transaction is opened.
    if (ids.empty())
        return 0;
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Counted inside the body, so a repeated run starts from 0 and does not add to the count
        // of the run before it.
        int changed = 0;
        for (const qint64 id : ids)
            changed += write(id);
        transaction.commit();
        return changed;
    });
}

// Moves the still-pending ones among the ids to a state; the state test sits in the update
// itself, so a row changed meanwhile by another workstation is not touched.
int changePending(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, const std::vector<qint64>& ids,
    bool aprovada, bool reprovada)
{
    platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
    values.insert(values.end(), { { u"APROVADA"_s, aprovada }, { u"REPROVADA"_s, reprovada } });
    // An id given twice counts once, because the first write already takes the row out of the
    // pending state. With ids 7, 7 and 9, where 7 is pending and 9 is already cancelled, the
    // result is 1.
    return updateEach(db, ids, [&](qint64 id) { return common::updateLiveRows(db, pendingRequisition(idEmpresa, id), values); });
}

} // namespace

// The last day is worked out from the first, so month length and leap years are left to
// ULTIMO_DIA_MES: 17 February of a leap year gives the 1st and the 29th.
std::pair<QDate, QDate> IMPUT_DATA(const QDate& serverDate)
{
    const QDate first(serverDate.year(), serverDate.month(), 1);
    return { first, common::ULTIMO_DIA_MES(first) };
}

// COALESCE makes the first number 1 on an empty table. Nothing is reserved, so two entries open at
// the same time can show the same number.
qint64 Numero_Requisicao(platform::Database& db)
{
    return db.scalar(u"SELECT COALESCE(MAX(ID_REQUISICAO), 0) + 1 FROM COMPRAS_REQUISICAO"_s).toLongLong();
}

// All boxes go through one TypedBoxes, so the order of the calls decides which problem is
// reported. The entry is filled along the way, before the outcome is known: use it only when the
// returned text is empty.
QString readRequisitionTexts(platform::Database& db, const RequisitionTexts& texts, RequisitionEntry& entry)
{
    platform::TypedBoxes boxes(db, kRequisitionTable);
    platform::BoxRule zeroOrMore = platform::BoxRule::notNegative();
    zeroOrMore.emptyIsZero = true;
    platform::BoxRule required;
    required.required = true;
    entry.Referencia_Cliente = boxes.text(u"Referencia_Cliente"_s, u"Referencia Cliente"_s, texts.referencia);
    entry.QUANTIDADE = boxes.decimal(u"QUANTIDADE"_s, u"Quantidade"_s, texts.quantidade, zeroOrMore);
    entry.PRAZO_REQUISICAO = boxes.date(u"PRAZO_REQUISICAO"_s, u"Prz.Necessidade"_s, texts.prazo, required);
    entry.OBS = boxes.text(u"OBS"_s, u"Observações"_s, texts.obs);
    return boxes.refusal();
}

qint64 SALVAR_REQUISICAO(
    platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idRequisicao, const RequisitionEntry& entry,
    const common::LoadedRecord& loaded)
{
    if (entry.ID_ITEM <= 0)
        throw RequisitionRefusal(u"Adicione um Item válido."_s, u"ERRO."_s);
    if (!entry.PRAZO_REQUISICAO.isValid())
        throw RequisitionRefusal(u"Adicione uma Data ao Prazo de Validade."_s, u"ERRO."_s);

    // Key 0 stands for a requisition not stored yet; it decides the columns, the audit stamp and
    // the kind of write below.
    const bool insert = idRequisicao == 0;
    platform::ColumnValues values;
    // Requester and company are set once, on insert. An edit by another user therefore leaves the
    // original SOLICITANTE in place.
    if (insert) {
        values.emplace_back(u"SOLICITANTE"_s, stamp.user);
        values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
    }
    stamp.addTo(values, insert ? common::AuditWrite::Insert : common::AuditWrite::Change);
    // Both state flags are written as false on insert and update alike, which is what returns an
    // edited requisition to pending. An invalid time is stored as a null that still carries the
    // time type.
    values.insert(values.end(),
        { { u"HORA_REQUISICAO"_s, entry.HORA_REQUISICAO.isValid() ? QVariant(entry.HORA_REQUISICAO) : QVariant(QMetaType::fromType<QTime>()) },
            { u"ID_ITEM"_s, entry.ID_ITEM }, { u"QUANTIDADE"_s, QVariant::fromValue(entry.QUANTIDADE) },
            { u"PRAZO_REQUISICAO"_s, entry.PRAZO_REQUISICAO }, { u"OBS"_s, common::textOrNull(entry.OBS) },
            { u"Referencia_Cliente"_s, common::textOrNull(entry.Referencia_Cliente) }, { u"APROVADA"_s, false },
            { u"REPROVADA"_s, false } });

    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        qint64 key = idRequisicao;
        if (insert) {
            key = db.insert(kRequisitionTable, kRequisitionKey, values);
        } else {
            common::GuardedDocument requisition = requisitionDocument(idEmpresa, key);
            requisition.loaded = loaded;
            // Made pending again, its order lines would stay and it could be ordered twice.
            const auto notOrdered = [](const platform::Row& locked) {
                // Judged on the locked row, not on what the entry loaded, so an order generated in
                // the meantime is seen. Pedido_Gerado has to be named in the extra columns of the
                // call below for this test to read it.
                return locked.flag(u"Pedido_Gerado"_s) ? QString::fromUtf8(kRequisitionActedMessage) : QString();
            };
            // Turns the guard's exception into the type that callers of this module catch. It
            // leaves the body before the commit, so the save is not kept.
            try {
                (void)common::saveLoadedRecord(db, requisition, values, { u"Pedido_Gerado"_s }, notOrdered);
            } catch (const common::DocumentRefused& refused) {
                throw RequisitionRefusal(refused.message());
            }
        }
        transaction.commit();
        return key;
    });
}

std::optional<RequisitionRecord> CARREGA_REQUSISICAO_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idRequisicao)
{
    const auto row
        = db.selectOne(kSelect + u"WHERE ID_REQUISICAO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s, { idRequisicao, idEmpresa, false });
    // An unknown number, a deleted requisition and one of another company all end here and look
    // the same to the caller.
    if (!row)
        return std::nullopt;
    return recordFrom(*row);
}

void EXCLUIR_REQUISICAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idRequisicao)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The lock comes first so that a missing or deleted requisition gets the guard's own
        // message and its state cannot change before the delete below.
        if (const common::GuardedRow guarded = common::lockLiveDocument(db, requisitionDocument(idEmpresa, idRequisicao)); !guarded)
            throw RequisitionRefusal(guarded.refusal);
        // The row is known to be live at this point, so 0 rows means that it is no longer pending.
        if (common::softDelete(db, pendingRequisition(idEmpresa, idRequisicao), stamp) == 0)
            throw RequisitionRefusal(QString::fromUtf8(kRequisitionActedMessage));
        transaction.commit();
    });
}

// True means already sent or cancelled, the opposite of what the name suggests. The row is read
// without a lock, so the answer can be outdated by the time of a write; the writes test the state
// again.
bool VERIFICAR_REQUISICAO_PENDENDTE(platform::Database& db, qint64 idEmpresa, qint64 idRequisicao)
{
    if (idRequisicao == 0)
        return false;
    const auto row = db.selectOne(u"SELECT APROVADA, REPROVADA FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ? AND ID_EMPRESA = ?"_s,
        { idRequisicao, idEmpresa });
    return row && (row->flag(u"APROVADA"_s) || row->flag(u"REPROVADA"_s));
}

int APROVAR_REQUISICAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, const std::vector<qint64>& ids)
{
    // Sent is the pair APROVADA true, REPROVADA false.
    return changePending(db, stamp, idEmpresa, ids, true, false);
}

int CANCELAR_REQUISICAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, const std::vector<qint64>& ids)
{
    // Cancelled is the mirror pair, APROVADA false and REPROVADA true.
    return changePending(db, stamp, idEmpresa, ids, false, true);
}

std::vector<RequisitionRecord> CARREGA_LISTVIEW_REQUSICOES(platform::Database& db, qint64 idEmpresa, const RequisitionFilter& filter)
{
    QString sql = kSelect + u"WHERE EXCLUIDO = ? AND ID_EMPRESA = ?"_s;
    QVariantList params { false, idEmpresa };
    // Both days are included in the period. A single valid date is ignored rather than treated as
    // an open-ended range.
    if (filter.from.isValid() && filter.to.isValid()) {
        sql += u" AND DATA_CADASTRO >= ? AND DATA_CADASTRO <= ?"_s;
        params << filter.from << filter.to;
    }
    // Parameters are bound by position, so each case must push its two flag values first, in this
    // order, and append further conditions with their values after them.
    sql += u" AND APROVADA = ? AND REPROVADA = ?"_s;
    switch (filter.state) {
    case RequisitionState::Pending:
        params << false << false;
        sql += filter.newestFirst ? u" ORDER BY ID_REQUISICAO DESC"_s : u" ORDER BY PRAZO_REQUISICAO, ID_REQUISICAO"_s;
        break;
    // Both states are sent requisitions and differ in Pedido_Gerado alone: the comparison pushes
    // true for Ordered and false for Quoting.
    case RequisitionState::Quoting:
    case RequisitionState::Ordered:
        params << true << false << (filter.state == RequisitionState::Ordered);
        sql += u" AND Pedido_Gerado = ? ORDER BY ID_REQUISICAO DESC"_s;
        break;
    // Leaves Pedido_Gerado out, so the list holds those under quotation and those already ordered
    // together.
    case RequisitionState::Sent:
        params << true << false;
        sql += u" ORDER BY ID_REQUISICAO DESC"_s;
        break;
    case RequisitionState::Cancelled:
        params << false << true;
        sql += u" ORDER BY ID_REQUISICAO DESC"_s;
        break;
    }
    platform::Query query = db.select(sql, params);
    std::vector<RequisitionRecord> rows;
    while (query.next())
        rows.push_back(recordFrom(query));
    return rows;
}

int EXCLUIR_COTACOES(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, const std::vector<qint64>& ids)
{
    // The rows deleted are requisitions, not quotations. An id that is pending, cancelled, already
    // ordered or of another company fails a condition and adds 0, while the rest of the batch
    // still goes through.
    return updateEach(db, ids, [&](qint64 id) {
        return common::softDelete(db,
            common::LiveRows::byKey(kRequisitionTable, kRequisitionKey, id)
                .where(u"ID_EMPRESA"_s, idEmpresa)
                .where(u"APROVADA"_s, true)
                .where(u"REPROVADA"_s, false)
                .where(u"Pedido_Gerado"_s, false),
            stamp);
    });
}

QString requisitionIdText(const std::vector<qint64>& ids)
{
    // Starting with 0 keeps the list from being empty when there are no ids and lets each id bring
    // its own comma.
    QString text = u"0"_s;
    for (const qint64 id : ids)
        text += u',' + QString::number(id);
    return text;
}

} // namespace purchasing
