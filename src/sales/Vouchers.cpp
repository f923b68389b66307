/*
 * Stores, deletes and reads vouchers and their lines, and keeps the stored total in step with the
 * freight and the live lines. A change to a stored voucher or to a line runs in a retried
 * transaction that locks the voucher, checks and writes; the saves and the line deletion then
 * recompute the total before the commit, so a total that does not fit undoes the write as well.
 * The readers share two SELECT heads and two row mappers, which also keep the values as loaded for
 * the saves to compare.
 */
#include "sales/Vouchers.h"

#include "common/NullableValues.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"

#include <algorithm>
#include <stdexcept>

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

VoucherRefusal::VoucherRefusal(const QString& message, QString title)
    : std::runtime_error(message.toStdString())
    , m_title(std::move(title))
{
}

namespace {

const QString kVales = u"VALES"_s;
const QString kValeKey = u"ID_VALE"_s;
const QString kItens = u"VALES_ITENS"_s;
const QString kItemKey = u"ID_VALE_ITEM"_s;

// The names come by join: a deleted customer shows none, a deleted payment terms row still does.
const QString kVoucherSelect = u"SELECT V.ID_VALE, V.NUMERO_VALE, V.ID_ENTIDADE, V.ID_FORMA_PGTO, V.Data_Vale, V.Valor_Frete, "
                               u"V.Valor_Total_Vale, V.OBS, V.CReceber_Gerado, E.RazaoSocial, F.Descricao "
                               u"FROM VALES V LEFT JOIN ENTIDADE E ON E.ID_ENTIDADE = V.ID_ENTIDADE AND E.EXCLUIDO = ? "
                               u"LEFT JOIN FORMA_PGTO F ON F.ID_FORMA_PGTO = V.ID_FORMA_PGTO "_s;

// The voucher is joined so that the callers can test the company on it. Items and units are joined
// without an EXCLUIDO test, so deleted ones still show their names.
const QString kLineSelect = u"SELECT L.ID_VALE_ITEM, L.ID_VALE, L.ID_ITEM, L.ID_UNIDADE, L.Quantidade, L.Valor_Unit, "
                            u"L.Valor_SubTotal, L.Placa, I.DESCRI_EXT_ITEM, U.Unidade "
                            u"FROM VALES_ITENS L JOIN VALES V ON V.ID_VALE = L.ID_VALE "
                            u"LEFT JOIN ITEM I ON I.ID_ITEM = L.ID_ITEM LEFT JOIN UNIDADES U ON U.ID_Unidade = L.ID_UNIDADE "_s;

VoucherRecord voucherFrom(const platform::RowReader& row)
{
    VoucherRecord record;
    record.ID_VALE = row.int64(u"ID_VALE"_s);
    record.NUMERO_VALE = row.int64(u"NUMERO_VALE"_s);
    // A null number stays unset in the header instead of becoming a number, so saving the record
    // again numbers it by its key.
    if (!row.isNull(u"NUMERO_VALE"_s))
        record.header.NUMERO_VALE = record.NUMERO_VALE;
    record.header.ID_ENTIDADE = row.int64(u"ID_ENTIDADE"_s);
    record.header.ID_FORMA_PGTO = row.int64(u"ID_FORMA_PGTO"_s);
    record.header.Data_Vale = row.date(u"Data_Vale"_s);
    if (!row.isNull(u"Valor_Frete"_s))
        record.header.Valor_Frete = row.decimal(u"Valor_Frete"_s);
    record.header.OBS = row.text(u"OBS"_s);
    record.RazaoSocial = row.text(u"RazaoSocial"_s);
    record.DescricaoFormaPgto = row.text(u"Descricao"_s);
    record.Valor_Total_Vale = row.decimal(u"Valor_Total_Vale"_s);
    record.CReceber_Gerado = row.flag(u"CReceber_Gerado"_s);
    // These are the columns SALVAR_VALE fills from the header, and the guard compares them as
    // loaded; a column added to one place belongs in the other.
    record.loaded = common::LoadedRecord::of(
        row, { u"OBS"_s, u"ID_ENTIDADE"_s, u"ID_FORMA_PGTO"_s, u"Data_Vale"_s, u"Valor_Frete"_s, u"NUMERO_VALE"_s });
    return record;
}

VoucherLineRecord lineFrom(const platform::RowReader& row)
{
    VoucherLineRecord record;
    record.ID_VALE_ITEM = row.int64(u"ID_VALE_ITEM"_s);
    record.ID_VALE = row.int64(u"ID_VALE"_s);
    record.line = { row.int64(u"ID_ITEM"_s), row.int64(u"ID_UNIDADE"_s), row.decimal(u"Quantidade"_s), row.decimal(u"Valor_Unit"_s),
        row.decimal(u"Valor_SubTotal"_s), row.text(u"Placa"_s) };
    record.DESCRI_EXT_ITEM = row.text(u"DESCRI_EXT_ITEM"_s);
    record.Unidade = row.text(u"Unidade"_s);
    record.loaded = common::LoadedRecord::of(
        row, { u"ID_VALE"_s, u"ID_ITEM"_s, u"Quantidade"_s, u"Valor_Unit"_s, u"Valor_SubTotal"_s, u"ID_UNIDADE"_s, u"Placa"_s });
    return record;
}

// Locks the company's live voucher for the rest of the transaction; every change of a voucher
// or of its lines starts here, so the check and the write cannot be split by another
// workstation's title generation. Refused when its titles exist unless they may.
void lockVoucher(platform::Database& db, qint64 idEmpresa, qint64 idVale, bool titlesAllowed = false)
{
    const auto row = db.selectOne(u"SELECT CReceber_Gerado FROM VALES WHERE ID_VALE = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s
            + db.dialect().rowLockSuffix,
        { idVale, idEmpresa, false });
    if (!row)
        throw VoucherRefusal(QString::fromUtf8(kVoucherNotFoundMessage));
    if (!titlesAllowed && row->flag(u"CReceber_Gerado"_s))
        throw VoucherRefusal(QString::fromUtf8(kVoucherLockedMessage));
}

void requireLiveLine(platform::Database& db, qint64 idVale, qint64 idLinha)
{
    // The caller's lock is on idVale, so the line must belong to it: a line of another voucher
    // would be changed without that voucher's lock and without recomputing its total.
    const bool found = db.selectOne(u"SELECT ID_VALE_ITEM FROM VALES_ITENS WHERE ID_VALE_ITEM = ? AND ID_VALE = ? AND EXCLUIDO = ?"_s,
                             { idLinha, idVale, false })
                           .has_value();
    if (!found)
        throw VoucherRefusal(u"Item do Vale não encontrado."_s);
}

const QString kVoucherName = u"O Vale"_s;
const QString kLineName = u"Este item do Vale"_s;

// Writes a voucher or line the window loaded back through the guard, which compares what it
// loaded on the locked row; its refusal is told as the voucher's.
void saveLoaded(platform::Database& db, const common::GuardedDocument& document, const platform::ColumnValues& values)
{
    try {
        (void)common::saveLoadedRecord(db, document, values);
    } catch (const common::DocumentRefused& refused) {
        throw VoucherRefusal(refused.message(), u"ATENÇÃO."_s);
    }
}

QVariant money(const Decimal& value)
{
    return QVariant::fromValue(value);
}

} // namespace

QString voucherChangedMessage()
{
    return common::happenedElsewhere(kVoucherName, u"alterado"_s);
}

QString voucherLineChangedMessage()
{
    return common::happenedElsewhere(kLineName, u"alterado"_s);
}

qint64 SALVAR_VALE(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idVale, const VoucherHeader& header,
    const common::LoadedRecord& loaded)
{
    const bool insert = idVale == 0;
    platform::ColumnValues values;
    // Set at insert only: an update must not touch the company or clear the flag that says titles
    // exist.
    if (insert) {
        values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
        values.emplace_back(u"CReceber_Gerado"_s, false);
    }
    stamp.addTo(values, insert ? common::AuditWrite::Insert : common::AuditWrite::Change);
    // Identifiers below 0 are stored as 0, which means none. Without a number the column first
    // gets a typed null, which the update after the write replaces by the key: a new voucher with
    // key 57 becomes number 57, and clearing the number of a stored one does the same.
    values.insert(values.end(),
        { { u"OBS"_s, common::textOrNull(header.OBS) }, { u"ID_ENTIDADE"_s, std::max<qint64>(header.ID_ENTIDADE, 0) },
            { u"ID_FORMA_PGTO"_s, std::max<qint64>(header.ID_FORMA_PGTO, 0) }, { u"Data_Vale"_s, common::dateOrNull(header.Data_Vale) },
            { u"Valor_Frete"_s, common::decimalOrNull(header.Valor_Frete) },
            { u"NUMERO_VALE"_s, header.NUMERO_VALE ? QVariant(*header.NUMERO_VALE) : QVariant(QMetaType::fromType<qint64>()) } });

    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Set inside the retried block, so a rerun never carries on with the key of an insert that
        // was rolled back.
        qint64 key = idVale;
        if (insert) {
            key = db.insert(kVales, kValeKey, values);
        } else {
            // The lock comes before the guard, so a voucher with titles is refused as such,
            // whatever else has changed in it.
            lockVoucher(db, idEmpresa, key);
            saveLoaded(db, { kVales, kValeKey, key, kVoucherName, idEmpresa, loaded }, values);
        }
        // Numbered in the same transaction, so no one ever reads a voucher without a number.
        if (!header.NUMERO_VALE)
            (void)db.update(kVales, kValeKey, key, { { u"NUMERO_VALE"_s, key } });
        (void)CALCULA_TOTAL_VALE(db, idEmpresa, key);
        transaction.commit();
        return key;
    });
}

VoucherLineWrite SALVAR_VALE_ITEM(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idVale,
    qint64 idLinha, const VoucherLine& line, const common::LoadedRecord& loaded)
{
    const bool insert = idLinha == 0;
    platform::ColumnValues values;
    stamp.addTo(values, insert ? common::AuditWrite::Insert : common::AuditWrite::Change);
    // Valor_SubTotal is stored as given and not derived from quantity and unit price, so a typed
    // subtotal survives.
    values.insert(values.end(),
        { { u"ID_VALE"_s, idVale }, { u"ID_ITEM"_s, std::max<qint64>(line.ID_ITEM, 0) }, { u"Quantidade"_s, money(line.Quantidade) },
            { u"Valor_Unit"_s, money(line.Valor_Unit) }, { u"Valor_SubTotal"_s, money(line.Valor_SubTotal) },
            { u"ID_UNIDADE"_s, std::max<qint64>(line.ID_UNIDADE, 0) }, { u"Placa"_s, common::textOrNull(line.Placa) } });

    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        lockVoucher(db, idEmpresa, idVale);
        VoucherLineWrite written { idLinha, {} };
        if (insert) {
            written.ID_VALE_ITEM = db.insert(kItens, kItemKey, values);
        } else {
            // The guarded document below names no company for a line. Instead, lockVoucher has
            // tied the voucher to the company, and this check ties the line to the voucher.
            requireLiveLine(db, idVale, idLinha);
            saveLoaded(db, { kItens, kItemKey, idLinha, kLineName, std::nullopt, loaded }, values);
        }
        written.total = CALCULA_TOTAL_VALE(db, idEmpresa, idVale);
        transaction.commit();
        return written;
    });
}

VoucherLineWrite EXCLUIR_VALE_ITEM(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idVale, qint64 idLinha)
{
    platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
    values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
    values.emplace_back(u"EXCLUIDO"_s, true);
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        lockVoucher(db, idEmpresa, idVale);
        requireLiveLine(db, idVale, idLinha);
        (void)db.update(kItens, kItemKey, idLinha, values);
        // Summed after the update, so the deleted line is out: freight 10,00 with lines of 20,00
        // and 30,00 goes from 60,00 to 30,00 when the second is deleted.
        VoucherLineWrite written { idLinha, CALCULA_TOTAL_VALE(db, idEmpresa, idVale) };
        transaction.commit();
        return written;
    });
}

Decimal CALCULA_TOTAL_VALE(platform::Database& db, qint64 idEmpresa, qint64 idVale)
{
    // Its own transaction lets it be called alone, and inside a save it joins the one already
    // open. It takes no lock itself: the functions here that change a stored voucher hold the row
    // before they call.
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        const auto voucher = db.selectOne(u"SELECT Valor_Frete FROM VALES WHERE ID_VALE = ? AND ID_EMPRESA = ?"_s, { idVale, idEmpresa });
        if (!voucher)
            throw VoucherRefusal(QString::fromUtf8(kVoucherNotFoundMessage));
        // Summed here, not by the engine: SQLite adds money as binary floating point.
        Decimal total = voucher->decimal(u"Valor_Frete"_s);
        platform::Query lines
            = db.select(u"SELECT Valor_SubTotal FROM VALES_ITENS WHERE ID_VALE = ? AND EXCLUIDO = ?"_s, { idVale, false });
        // The sum of typed lines must fit the voucher's column: a refusal naming the box that
        // shows it undoes the caller's write.
        const QString caption = u"VALOR TOTAL VALE"_s;
        platform::TypedBoxes boxes(db, kVales);
        // The callback does the adding and returns the total with the column and caption it is
        // checked against. It works on the outer total, so the value returned at the end is the
        // same rounded one that is stored.
        const auto values = boxes.sumLines(caption, [&]() -> std::vector<platform::ComputedBox> {
            while (lines.next())
                total += lines.decimal(u"Valor_SubTotal"_s);
            // Rounded once, after the last line: subtotals of 1,004 and 1,004 give 2,008 and so
            // 2,01, where rounding each first would lose a cent.
            total = total.rounded(2);
            return { { u"Valor_Total_Vale"_s, caption, total } };
        });
        if (!values)
            throw VoucherRefusal(boxes.refusal());
        (void)db.update(kVales, kValeKey, idVale, *values);
        transaction.commit();
        return total;
    });
}

void EXCLUIR_VALE(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idVale)
{
    platform::ColumnValues values = stamp.columns(common::AuditWrite::Change);
    values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
    values.emplace_back(u"EXCLUIDO"_s, true);
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // True lets a voucher with titles through: excluirValeCancelandoTitulos cancels them next
        // in the same transaction. A voucher already deleted is refused as not found.
        lockVoucher(db, idEmpresa, idVale, true);
        (void)db.update(kVales, kValeKey, idVale, values);
        transaction.commit();
    });
}

std::optional<VoucherRecord> CARREGA_VALE_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idVale)
{
    // The first parameter belongs to the customer join inside kVoucherSelect, ahead of the WHERE;
    // the order of the values must follow the marks.
    const auto row = db.selectOne(kVoucherSelect + u"WHERE V.ID_VALE = ? AND V.ID_EMPRESA = ?"_s, { false, idVale, idEmpresa });
    if (!row)
        return std::nullopt;
    return voucherFrom(*row);
}

std::optional<VoucherLineRecord> CARREGA_VALE_ITEM_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idLinha)
{
    // L.EXCLUIDO is not tested, so a deleted line is still returned, unlike in the list.
    const auto row = db.selectOne(kLineSelect + u"WHERE L.ID_VALE_ITEM = ? AND V.ID_EMPRESA = ?"_s, { idLinha, idEmpresa });
    if (!row)
        return std::nullopt;
    return lineFrom(*row);
}

std::vector<VoucherRecord> CARREGA_LISTVIEW_VALES(platform::Database& db, qint64 idEmpresa, const VoucherFilter& filter)
{
    QString sql = kVoucherSelect + u"WHERE V.EXCLUIDO = ? AND V.ID_EMPRESA = ?"_s;
    // The first false is for the customer join, the second for the voucher; each condition added
    // below appends its values along with its text, to keep marks and values in step.
    QVariantList params { false, false, idEmpresa };
    if (filter.ID_ENTIDADE > 0) {
        sql += u" AND V.ID_ENTIDADE = ?"_s;
        params << filter.ID_ENTIDADE;
    }
    // Both ends are included. One date alone filters nothing, and with both set vouchers without a
    // date drop out, as a comparison with null is not true.
    if (filter.from.isValid() && filter.to.isValid()) {
        sql += u" AND V.Data_Vale >= ? AND V.Data_Vale <= ?"_s;
        params << filter.from << filter.to;
    }
    // Both engines put nulls differently; those without a date come last on each.
    sql += u" ORDER BY CASE WHEN V.Data_Vale IS NULL THEN 1 ELSE 0 END, V.Data_Vale, V.ID_VALE"_s;
    platform::Query query = db.select(sql, params);
    std::vector<VoucherRecord> rows;
    while (query.next())
        rows.push_back(voucherFrom(query));
    return rows;
}

std::vector<VoucherLineRecord> CARREGA_LISTVIEW_VALES_ITENS(platform::Database& db, qint64 idEmpresa, qint64 idVale)
{
    // Only the line's EXCLUIDO is tested, so the lines of a deleted voucher are still listed.
    platform::Query query = db.select(kLineSelect + u"WHERE L.ID_VALE = ? AND V.ID_EMPRESA = ? AND L.EXCLUIDO = ? ORDER BY L.ID_VALE_ITEM"_s,
        { idVale, idEmpresa, false });
    std::vector<VoucherLineRecord> rows;
    while (query.next())
        rows.push_back(lineFrom(query));
    return rows;
}

} // namespace sales
