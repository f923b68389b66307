/*
 * Stores trackers and their movements, and turns typed boxes into values and stored rows into list
 * text. An edit starts at loadTracker, whose record of the stored value goes back into
 * SALVAR_RASTREIO for comparison. A new movement passes from the typed texts through
 * trackerMovementFromTexts, which touches no database, to SALVAR_RASTREIO_MOVIEMNTOS, which
 * requires a live tracker. The writes run in a transaction inside TransactionRetry and commit as
 * their last database step, so an exception on the way leaves nothing stored.
 */
#include "sales/Trackers.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/NumberCells.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace sales {

using namespace Qt::StringLiterals;

namespace {

const QString kRastreio = u"RASTREIO"_s;
const QString kIdRastreio = u"ID_RASTREIO"_s;

// Locks the live tracker row for the rest of the caller's transaction; throws when it is gone.
void requireLiveTracker(platform::Database& db, qint64 idRastreio)
{
    // The locking clause comes from the dialect because its syntax differs between databases. The
    // lock ends with the transaction, so this has to be called with one already open.
    const bool live = db.selectOne(u"SELECT ID_RASTREIO FROM RASTREIO WHERE ID_RASTREIO = ? AND EXCLUIDO = ?"_s
                                       + db.dialect().rowLockSuffix,
                                   { idRastreio, false })
                          .has_value();
    if (!live)
        throw platform::DatabaseError::usage(u"Rastreio %1 não encontrado ou excluído."_s.arg(idRastreio));
}

// Tracker ids carry no company.
common::GuardedDocument trackerDocument(qint64 idRastreio)
{
    // The last value is the company, left unset because a tracker belongs to none.
    return { kRastreio, kIdRastreio, idRastreio, u"O Rastreio"_s, std::nullopt };
}

// Gives a null that still carries the string type. Only a text without characters becomes null: a
// single space is stored as typed.
QVariant nullWhenEmpty(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// A default-constructed QDate is invalid, so a date that was never filled in is stored as null.
QVariant nullWhenInvalid(const QDate& date)
{
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

} // namespace

// The number is not padded. An invalid date formats as empty text, which would leave only
// "-RASTREIO-42" for number 42.
QString automaticTrackerDescription(const QDate& date, qint64 number)
{
    return date.toString(u"yyyy-MM-dd"_s) + u"-RASTREIO-"_s + QString::number(number);
}

qint64 CRIAR_ID_RASTREIO_AUTOMATICAMENTE(platform::Database& db, const common::AuditStamp& stamp)
{
    // The number in the description is the key the insert returned: unique by construction,
    // whatever other workstations insert or roll back meanwhile.
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The row goes in with the audit columns alone, because the description needs the key that
        // only this insert provides.
        const qint64 id = db.insert(kRastreio, kIdRastreio, stamp.columns(common::AuditWrite::Insert));
        (void)db.update(kRastreio, kIdRastreio, id, { { u"DESCRICAO_RASTREIO"_s, automaticTrackerDescription(stamp.date, id) } });
        // Insert and description are committed together, so other sessions do not find a committed
        // tracker still waiting for its description.
        transaction.commit();
        return id;
    });
}

std::optional<TrackerRecord> loadTracker(platform::Database& db, qint64 idRastreio)
{
    const auto row = db.selectOne(u"SELECT DESCRICAO_RASTREIO FROM RASTREIO WHERE ID_RASTREIO = ?"_s, { idRastreio });
    if (!row)
        return std::nullopt;
    // Text and comparison record come from the same read. The text shows null as empty, while the
    // record is taken from the row itself.
    return TrackerRecord { common::textOrEmpty(*row, u"DESCRICAO_RASTREIO"_s), common::LoadedRecord::of(*row, { u"DESCRICAO_RASTREIO"_s }) };
}

std::optional<QString> CARREGA_RASTREIO_EDITANDO(platform::Database& db, qint64 idRastreio)
{
    const auto tracker = loadTracker(db, idRastreio);
    if (!tracker)
        return std::nullopt;
    // The comparison record is dropped here, so a caller that means to save has to use loadTracker
    // instead.
    return tracker->DESCRICAO_RASTREIO;
}

QString trackerChangedMessage()
{
    // Only the wording is needed, so the id 0 is a filler and no row is read.
    return trackerDocument(0).happenedElsewhere(u"alterado"_s);
}

void SALVAR_RASTREIO(platform::Database& db, const common::AuditStamp& stamp, qint64 idRastreio,
                     const QString& description, const common::LoadedRecord& loaded)
{
    // The values are built once, outside the retried block, so a repeated attempt writes the same
    // stamp and description.
    platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
    values.emplace_back(u"DESCRICAO_RASTREIO"_s, nullWhenEmpty(description));
    common::GuardedDocument tracker = trackerDocument(idRastreio);
    // Hands the guard what the box loaded. It must be set before saveLoadedRecord, which compares
    // the stored row against it.
    tracker.loaded = loaded;
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        (void)common::saveLoadedRecord(db, tracker, values);
        transaction.commit();
    });
}

bool EXCLUINDO_RASTREIO(platform::Database& db, const common::AuditStamp& stamp, qint64 idRastreio)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // No matching live row is an ordinary false result, not an exception, and the transaction
        // is still committed.
        const bool deleted = common::softDelete(db, common::LiveRows::byKey(kRastreio, kIdRastreio, idRastreio), stamp) > 0;
        transaction.commit();
        return deleted;
    });
}

std::vector<TrackerRow> CARREGA_LISTVIEW_RASTREIO(platform::Database& db, qint64 limit)
{
    QString sql = u"SELECT ID_RASTREIO, DESCRICAO_RASTREIO FROM RASTREIO WHERE EXCLUIDO = ? ORDER BY ID_RASTREIO DESC"_s;
    QVariantList params { false };
    // The limit is bound after the EXCLUIDO value because the placeholders are filled in order.
    // With the descending sort, a limit of 10 keeps the ten highest keys.
    if (limit > 0) {
        sql += u" LIMIT ?"_s;
        params << limit;
    }
    std::vector<TrackerRow> rows;
    platform::Query query = db.select(sql, params);
    while (query.next())
        rows.push_back({ query.int64(kIdRastreio), common::textOrEmpty(query, u"DESCRICAO_RASTREIO"_s) });
    return rows;
}

qint64 countLiveTrackers(platform::Database& db)
{
    return db.scalar(u"SELECT COUNT(ID_RASTREIO) FROM RASTREIO WHERE EXCLUIDO = ?"_s, { false }).toLongLong();
}

// The boxes are checked in a fixed order, invoice date, invoice value, then expected arrival, and
// the first refusal is returned in place of the movement. An order id below 0 is taken as 0,
// meaning no order.
std::variant<TrackerMovement, QString> trackerMovementFromTexts(const TrackerMovementTexts& texts)
{
    // Returns the refusal, or an empty text when the box is acceptable. A blank box is acceptable
    // and leaves the target date invalid, which is later stored as null.
    const auto date = [](const QString& text, const QString& label, QDate& into) -> QString {
        if (text.trimmed().isEmpty())
            return {};
        const auto parsed = platform::parseDate(text);
        if (!parsed)
            return u"Adicione uma data do tipo DD/MM/AAAA no campo %1."_s.arg(label);
        into = *parsed;
        return {};
    };
    TrackerMovement movement;
    movement.ID_PEDIDO_VENDA = std::max<qint64>(texts.idPedidoVenda, 0);
    movement.ID_PEDIDO_COMPRA = std::max<qint64>(texts.idPedidoCompra, 0);
    movement.INVOICE = texts.invoice;
    if (QString refused = date(texts.dataInvoice, u"Data Invoice"_s, movement.DATA_INVOICE); !refused.isEmpty())
        return refused;
    // There is no blank test here as there is for the dates: parseNumber alone decides what an
    // empty box gives.
    const auto value = platform::parseNumber(texts.valorInvoice);
    if (!value)
        return u"Digite apenas números no campo Valor Invoice."_s;
    movement.VALOR_INVOICE = *value;
    if (QString refused = date(texts.dataPrevisaoChegada, u"Data Previsão Chegada"_s, movement.DATA_PREVISAO_CHEGADA);
        !refused.isEmpty())
        return refused;
    return movement;
}

qint64 SALVAR_RASTREIO_MOVIEMNTOS(platform::Database& db, const common::AuditStamp& stamp, qint64 idRastreio,
                                 const TrackerMovement& movement)
{
    platform::ColumnValues values = stamp.columns(common::AuditWrite::Insert);
    values.emplace_back(kIdRastreio, idRastreio);
    // The floor is repeated because a TrackerMovement can be filled without
    // trackerMovementFromTexts. No order is stored as 0, whereas a missing invoice text or date is
    // stored as null.
    values.emplace_back(u"ID_PEDIDO_VENDA"_s, std::max<qint64>(movement.ID_PEDIDO_VENDA, 0));
    values.emplace_back(u"ID_PEDIDO_COMPRA"_s, std::max<qint64>(movement.ID_PEDIDO_COMPRA, 0));
    values.emplace_back(u"INVOICE"_s, nullWhenEmpty(movement.INVOICE));
    values.emplace_back(u"DATA_INVOICE"_s, nullWhenInvalid(movement.DATA_INVOICE));
    values.emplace_back(u"VALOR_INVOICE"_s, QVariant::fromValue(movement.VALOR_INVOICE));
    values.emplace_back(u"DATA_PREVISAO_CHEGADA"_s, nullWhenInvalid(movement.DATA_PREVISAO_CHEGADA));
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Must stay inside the transaction and ahead of the insert: it both checks the tracker and
        // holds its row until the commit.
        requireLiveTracker(db, idRastreio);
        const qint64 id = db.insert(u"RASTREIO_MOVIMENTOS"_s, u"ID_RASTREIO_MOVIMENTO"_s, values);
        transaction.commit();
        return id;
    });
}

std::vector<TrackerMovementRow> CARREGA_LISTVIEW_RASTREIO_MOVIMENTOS(platform::Database& db, qint64 idRastreio)
{
    platform::Query query = db.select(u"SELECT * FROM CON_RASTREIO_MOVIMENTOS WHERE EXCLUIDO = ? AND ID_RASTREIO = ? "
                                      u"ORDER BY ID_RASTREIO_MOVIMENTO"_s,
                                      { false, idRastreio });
    std::vector<TrackerMovementRow> rows;
    while (query.next()) {
        TrackerMovementRow row;
        row.ID_RASTREIO_MOVIMENTO = query.int64(u"ID_RASTREIO_MOVIMENTO"_s);
        row.ID_RASTREIO = query.int64(kIdRastreio);
        // Order and item ids are read as text, so that a null shows as an empty cell and not as 0.
        row.ID_PEDIDO_COMPRA = common::textOrEmpty(query, u"ID_PEDIDO_COMPRA"_s);
        row.ID_PEDIDO_COMPRA_ITEM = common::textOrEmpty(query, u"ID_PEDIDO_COMPRA_ITEM"_s);
        row.N_Item_Ped_Compra = common::textOrEmpty(query, u"N_Item_Ped_Compra"_s);
        row.ID_PEDIDO_VENDA = common::textOrEmpty(query, u"ID_PEDIDO_VENDA"_s);
        row.ID_PEDIDO_VENDA_ITEM = common::textOrEmpty(query, u"ID_PEDIDO_VENDA_ITEM"_s);
        row.N_Item_Ped_Venda = common::textOrEmpty(query, u"N_Item_Ped_Venda"_s);
        row.INVOICE = common::textOrEmpty(query, u"INVOICE"_s);
        row.DATA_INVOICE = common::dateTextOrEmpty(query, u"DATA_INVOICE"_s);
        row.VALOR_INVOICE = common::numberOrEmpty(query, u"VALOR_INVOICE"_s, formatInvoiceValue);
        row.DATA_PREVISAO_CHEGADA = common::dateTextOrEmpty(query, u"DATA_PREVISAO_CHEGADA"_s);
        rows.push_back(std::move(row));
    }
    return rows;
}

QString formatInvoiceValue(const platform::Decimal& value)
{
    // In the mask the comma groups and the point marks the decimals, while the output uses the
    // Brazilian signs. The zeros force digits, so 56.7 is padded to 0056.70 and shown as
    // "0.056,70".
    return platform::formatNumber(value, u"##0,000.00");
}

} // namespace sales
