#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Query.h"
#include "production/MachineRecords.h"

#include <QString>

#include <optional>

namespace platform {
class Database;
class RowReader;
}

// A machine's downtime and maintenance history (MAQUINAS_EQUIPAMENTOS_MANUTENCAO) and the
// parts used in each maintenance (MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS). Records are never
// deleted. New rows go only under a saved machine (and maintenance), and an update never
// moves a row to another machine or maintenance.
namespace production {

struct MaintenanceInput {
    QString tipo;
    QString dataParada;
    QString dataLiberacao;
    QString horas;
    QString turno;
    QString motivo;
    qint64 idColaborador = 0;
    qint64 idResponsavel = 0;
    // What the window loaded of the stored record, for an update to compare.
    common::LoadedRecord loaded {};
};

// Id 0 inserts under the machine, any other id updates that record of the machine. Refused,
// with its message and nothing written: no machine, an empty type, a stop date or a non-empty
// release date that is not a date, hours that are not a number, and (goneElsewhere) a record
// deleted, or saved on another workstation since the window loaded input.loaded. Throws DatabaseError, with
// nothing written, when the database refuses.
[[nodiscard]] RecordSave saveMaintenance(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    qint64 idMaquina, qint64 id, const MaintenanceInput& input);
// The record of the machine as the editor shows it (dates dd/mm/yyyy, hours in pt-BR).
[[nodiscard]] std::optional<MaintenanceInput> loadMaintenance(platform::Database& db, qint64 idMaquina, qint64 id);
// The same, of a record's row already read, with what was loaded of the columns its save writes.
[[nodiscard]] MaintenanceInput maintenanceOf(const platform::RowReader& row);
// The machine's live records, newest stop first.
[[nodiscard]] platform::Query machineMaintenances(platform::Database& db, qint64 idMaquina);

struct PartInput {
    qint64 idItem = 0;
    QString dataUso;
    QString quantidade;
    QString valor;
    QString obs;
    // What the window loaded of the stored line, for an update to compare.
    common::LoadedRecord loaded {};
};

// Id 0 inserts under the maintenance, any other id updates that line of the maintenance
// (keeping item, maintenance and machine as given). A date of use that is no date stores
// null; quantity and value are pt-BR numbers rounded half away from zero at the column's
// places, empty 0, anything else refused. A line deleted, or saved on another workstation
// since the window loaded input.loaded, is refused as goneElsewhere, nothing written.
[[nodiscard]] RecordSave savePart(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idMaquina,
    qint64 idManutencao, qint64 id, const PartInput& input);
// The stored line: its item key and its values as plain text.
[[nodiscard]] std::optional<PartInput> loadPart(platform::Database& db, qint64 idManutencao, qint64 id);
// The same, of a line's row already read.
[[nodiscard]] PartInput partOf(const platform::RowReader& row);
// The maintenance's live lines with their product's description, latest use first.
[[nodiscard]] platform::Query maintenanceParts(platform::Database& db, qint64 idManutencao);
// The unit price of the item's most recent purchase as the value box proposes it
// ("###,##0.00"); empty when it was never bought.
[[nodiscard]] QString lastPurchaseValue(platform::Database& db, qint64 idItem);

} // namespace production
