#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// Maintenance records (R_MANUTENCAO): one product of a customer and the date it was serviced,
// read and written for the logged company only. Records are never deleted.
namespace quality {

inline constexpr auto kSelectProductMessage = "Selecione um item para executar a manutenção!";
inline constexpr auto kRecordNotFoundMessage = "Manutenção Não Encontrada, Salve o Cabeçalho.";

// A record as the panel holds it: customer 0 is none, a null date is stored as null.
struct MaintenanceRecord {
    qint64 ID_MANUTENCAO = 0;
    qint64 ID_ITEM = 0;
    qint64 ID_ENTIDADE = 0;
    QDate Data_Manutencao;
    // What the panel loaded of a stored record (the date its save writes), for the save to
    // compare; empty for a new one.
    common::LoadedRecord loaded {};
};

// One row of the record list, with the names of its product and customer.
struct MaintenanceListRow {
    qint64 ID_MANUTENCAO = 0;
    qint64 ID_EMPRESA = 0;
    QString DESCRI_EXT_ITEM;
    QString COD_EXT_ITEM;
    QString RazaoSocial;
    QDate Data_Manutencao;
};

// The list's filter: product 0 is every product; the dates count only when both are valid.
struct MaintenanceFilter {
    qint64 ID_ITEM = 0;
    QDate from;
    QDate to;
};

struct DateRange {
    QDate from;
    QDate to;
};

// The list's default range around today: the first day of the previous month to the last day
// of the next one (15/12/2025 gives 01/11/2025 to 31/01/2026).
[[nodiscard]] DateRange IMPUT_DATA(const QDate& today);

// Inserts (idManutencao 0) a record of the company, or changes the date of its stored record;
// a stored record keeps its product and customer. Returns the record's key. Refused without a
// product, and for a record that is gone or of another company (RecordRefusal); a stored
// record that no longer holds what the panel loaded (record.loaded), saved or deleted on
// another workstation meanwhile, is refused with the guard's message ("Esta manutenção foi
// alterada em outra estação.", DocumentRefused). Nothing is written on a refusal.
[[nodiscard]] qint64 SALVAR_MANUTENCAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    qint64 idManutencao, const MaintenanceRecord& record);

// Whether the record is a live one of the company; inside a transaction its row stays locked
// until the end, so a write under it cannot meet a record changed meanwhile.
[[nodiscard]] bool isLiveRecord(platform::Database& db, qint64 idEmpresa, qint64 idManutencao);

// The company's live record.
[[nodiscard]] std::optional<MaintenanceRecord> CARREGAR_MANUTENCAO_EDITANDO(platform::Database& db, qint64 idEmpresa,
    qint64 idManutencao);

// The company's live records through the filter, in the order they were made.
[[nodiscard]] std::vector<MaintenanceListRow> CARREGA_LISTVIEW_MANUTENCOES(platform::Database& db, qint64 idEmpresa,
    const MaintenanceFilter& filter);

} // namespace quality
