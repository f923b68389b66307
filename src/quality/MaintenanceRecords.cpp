/*
 * Saves, loads and lists the maintenance records of one company. A record passes from
 * CARREGAR_MANUTENCAO_EDITANDO to the panel and back through SALVAR_MANUTENCAO, carrying in loaded
 * the date as it was read, which the save compares with the stored row. A change first asks
 * isLiveRecord, which also locks the row, so it belongs inside the transaction that writes.
 */
#include "quality/MaintenanceRecords.h"

#include "common/Calendar.h"
#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "quality/RecordRefusal.h"

namespace quality {

using namespace Qt::StringLiterals;

namespace {

const QString kMaintenanceTable = u"R_MANUTENCAO"_s;
const QString kMaintenanceKey = u"ID_MANUTENCAO"_s;

} // namespace

DateRange IMPUT_DATA(const QDate& today)
{
    // addMonths keeps to the length of the target month: from 31/03/2025 one month back is
    // 28/02/2025, so the range starts on 01/02/2025; one month on is 30/04/2025, its end.
    const QDate before = today.addMonths(-1);
    return {QDate(before.year(), before.month(), 1), common::ULTIMO_DIA_MES(today.addMonths(1))};
}

qint64 SALVAR_MANUTENCAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idManutencao,
    const MaintenanceRecord& record)
{
    // Only a new record needs the product; a change does not write it and ignores its value in
    // record.
    if (idManutencao == 0 && record.ID_ITEM <= 0)
        throw RecordRefusal(QString::fromUtf8(kSelectProductMessage));
    return platform::TransactionRetry::run(db, [&, idManutencao]() mutable {
        platform::Transaction transaction(db);
        platform::ColumnValues values {{u"Data_Manutencao"_s, common::dateOrNull(record.Data_Manutencao)}};
        if (idManutencao == 0) {
            // Company, product and customer are written on insert alone. A negative customer is
            // stored as 0, the value for none.
            values.insert(values.end(),
                {{u"ID_EMPRESA"_s, idEmpresa}, {u"ID_ITEM"_s, record.ID_ITEM}, {u"ID_ENTIDADE"_s, std::max<qint64>(record.ID_ENTIDADE, 0)}});
            stamp.addTo(values, common::AuditWrite::Insert);
            idManutencao = db.insert(kMaintenanceTable, kMaintenanceKey, values);
        } else {
            // Comes before the comparison so that a missing record or another company's gets the
            // not-found message.
            if (!isLiveRecord(db, idEmpresa, idManutencao))
                throw RecordRefusal(QString::fromUtf8(kRecordNotFoundMessage));
            stamp.addTo(values, common::AuditWrite::Change);
            // Only the live row still holding what the panel loaded: one saved or deleted since is
            // told, not written.
            (void)common::saveLoadedRecord(db, {kMaintenanceTable, kMaintenanceKey, idManutencao, u"Esta manutenção"_s, idEmpresa, record.loaded}, values);
        }
        transaction.commit();
        return idManutencao;
    });
}

bool isLiveRecord(platform::Database& db, qint64 idEmpresa, qint64 idManutencao)
{
    // A scalar without a matching row is null, which here means no. Outside a transaction the row
    // is not held, so the answer may be out of date at once.
    return !db.scalar(u"SELECT ID_MANUTENCAO FROM R_MANUTENCAO WHERE ID_MANUTENCAO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s
                          + db.dialect().rowLockSuffix,
                  {idManutencao, idEmpresa, false})
                .isNull();
}

std::optional<MaintenanceRecord> CARREGAR_MANUTENCAO_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idManutencao)
{
    const std::optional<platform::Row> row = db.selectOne(u"SELECT ID_MANUTENCAO, ID_ITEM, ID_ENTIDADE, Data_Manutencao "
                                                          u"FROM R_MANUTENCAO WHERE ID_MANUTENCAO = ? AND ID_EMPRESA = ? AND EXCLUIDO = ?"_s,
        {idManutencao, idEmpresa, false});
    if (!row)
        return std::nullopt;
    return MaintenanceRecord {row->int64(kMaintenanceKey), row->int64(u"ID_ITEM"_s), row->int64(u"ID_ENTIDADE"_s), row->date(u"Data_Manutencao"_s),
        common::LoadedRecord::of(*row, QStringList {u"Data_Manutencao"_s})};
}

std::vector<MaintenanceListRow> CARREGA_LISTVIEW_MANUTENCOES(platform::Database& db, qint64 idEmpresa, const MaintenanceFilter& filter)
{
    QString sql = u"SELECT ID_MANUTENCAO, ID_EMPRESA, DESCRI_EXT_ITEM, COD_EXT_ITEM, RazaoSocial, Data_Manutencao "
                  u"FROM CON_RASTREABILIDADE_MANUTENCAO WHERE EXCLUIDO = ? AND ID_EMPRESA = ?"_s;
    QVariantList params {false, idEmpresa};
    if (filter.ID_ITEM > 0) {
        sql += u" AND ID_ITEM = ?"_s;
        params << filter.ID_ITEM;
    }
    // Both ends are included, and a record without a date drops out, since a comparison with null
    // is not true. The values are added in the order of their placeholders, which are bound by
    // position.
    if (filter.from.isValid() && filter.to.isValid()) {
        sql += u" AND Data_Manutencao >= ? AND Data_Manutencao <= ?"_s;
        params << filter.from << filter.to;
    }
    sql += u" ORDER BY ID_MANUTENCAO"_s;
    std::vector<MaintenanceListRow> rows;
    platform::Query q = db.select(sql, params);
    while (q.next())
        rows.push_back({q.int64(kMaintenanceKey), q.int64(u"ID_EMPRESA"_s), q.text(u"DESCRI_EXT_ITEM"_s), q.text(u"COD_EXT_ITEM"_s),
            q.text(u"RazaoSocial"_s), q.date(u"Data_Manutencao"_s)});
    return rows;
}

} // namespace quality
