/*
 * Saves and reads a machine's maintenance records and the parts used in them. Each save checks its
 * owner keys, then its boxes, and returns the first refusal before a transaction is opened; both
 * then go through writeRow, which inserts or updates. The columns captured when a row is read
 * travel in input.loaded and come back to writeRow, so an update needs an input that came from a
 * load of that same row.
 */
#include "production/MachineMaintenance.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/NumberCells.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/DateText.h"
#include "production/BoxValues.h"

namespace production {

using namespace Qt::StringLiterals;

namespace {

const QString kMaintenance = u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO"_s;
// This is the key of a maintenance and also an owner key of its parts. The SELECT texts below
// spell the table and key names out again, so a rename has to be made in both places.
const QString kMaintenanceKey = u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO"_s;
const QString kParts = u"MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS"_s;
const QString kPartKey = u"ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM"_s;
const QString kMaintainedMachineKey = u"ID_MAQUINA_EQUIPAMENTO"_s;

// Inserts the row, or updates the live row that still matches every owner key. The row is
// locked first and must still hold what the window loaded: a record another workstation saved
// or deleted meanwhile is refused (goneElsewhere) and not written over.
RecordSave writeRow(platform::Database& db, const common::AuditStamp& stamp, const common::GuardedDocument& row,
    platform::ColumnValues owners, platform::ColumnValues values, qint64 idEmpresa, const QString& notFound)
{
    // The lock, the comparison and the write sit together in the function given to
    // TransactionRetry, so an attempt that is run again compares with the row as it then stands.
    return platform::TransactionRetry::run(db, [&, owners, values]() mutable -> RecordSave {
        platform::Transaction transaction(db);
        qint64 id = row.key;
        if (id == 0) {
            // On an insert the owner keys are ordinary columns of the new row. On an update they
            // only help to find it and are not among the values written, which is why an update
            // cannot move a row to another owner.
            values.insert(values.end(), owners.begin(), owners.end());
            values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
            stamp.addTo(values, common::AuditWrite::Insert);
            id = db.insert(row.table, row.keyColumn, values);
        } else {
            const common::LockedRecord locked = common::lockLoadedRecord(db, row);
            // Leaving here skips the commit. The final true marks the refusal as goneElsewhere,
            // which sets it apart from the not-found refusal below.
            if (!locked)
                return { 0, locked.refusal, u"ATENÇÃO."_s, true };
            stamp.addTo(values, common::AuditWrite::Change);
            // The lock was given only the row's own key, so the owners are checked by the write.
            // Part 7 of maintenance 3 on machine 5 must match all three keys; under another
            // maintenance no row is written and notFound is returned.
            owners.insert(owners.begin(), { row.keyColumn, id });
            if (locked.writeInto(common::LiveRows { row.table, owners }, values) != 1)
                return { 0, notFound };
        }
        transaction.commit();
        return { id, {} };
    });
}

} // namespace

RecordSave saveMaintenance(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idMaquina, qint64 id,
    const MaintenanceInput& input)
{
    if (idMaquina <= 0)
        return { 0, u"Máquina / Equipamento não Encontrado. Salve primeiramente o Cabeçalho"_s };
    if (input.tipo.isEmpty())
        return { 0, u"Adicione um Tipo de Manutenção."_s };
    // The stop date is required, so it is parsed directly: dateBox would accept an empty box as
    // null.
    const std::optional<QDate> parada = platform::parseDate(input.dataParada);
    if (!parada)
        return { 0, u"Adicione uma Data Válida de Parada."_s };
    const BoxValue liberacao = dateBox(u"Dt.Liberação"_s, input.dataLiberacao);
    if (!liberacao.problem.isEmpty())
        return { 0, liberacao.problem };
    // Empty hours are stored as null, which keeps "not given" apart from zero. Rounding is left
    // off, so with a column of two places "1,255" is refused.
    const BoxValue horas = decimalBox(db, kMaintenance, u"Horas_Paradas"_s, u"Hrs. Paradas"_s, input.horas, EmptyBox::Null);
    if (!horas.problem.isEmpty())
        return { 0, horas.problem };
    // A person key below zero is stored as 0, not as null: -1 becomes 0. A column added to these
    // values belongs in the LoadedRecord list of maintenanceOf too.
    return writeRow(db, stamp, { kMaintenance, kMaintenanceKey, id, u"Esta manutenção"_s, std::nullopt, input.loaded },
        { { kMaintainedMachineKey, idMaquina } },
        { { u"ID_ENTIDADE_COLABORADOR"_s, qMax<qint64>(input.idColaborador, 0) },
            { u"ID_ENTIDADE_RESPONSAVEL"_s, qMax<qint64>(input.idResponsavel, 0) }, { u"Tipo_Manutencao"_s, input.tipo },
            { u"Data_Parada"_s, *parada }, { u"Turno"_s, common::textOrNull(input.turno) }, { u"Data_Liberacao"_s, liberacao.value },
            { u"Horas_Paradas"_s, horas.value }, { u"Motivo"_s, common::textOrNull(input.motivo) } },
        idEmpresa, u"Manutenção não Encontrada."_s);
}

// Both keys must match, so a maintenance of another machine gives nullopt. EXCLUIDO is not tested
// here, unlike in machineMaintenances.
std::optional<MaintenanceInput> loadMaintenance(platform::Database& db, qint64 idMaquina, qint64 id)
{
    const std::optional<platform::Row> row = db.selectOne(
        u"SELECT * FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO WHERE ID_MAQUINA_EQUIPAMENTO_MANUTENCAO = ? AND ID_MAQUINA_EQUIPAMENTO = ?"_s,
        { id, idMaquina });
    if (!row)
        return std::nullopt;
    return maintenanceOf(*row);
}

// The fields are filled by position, in the order MaintenanceInput declares them; two texts
// swapped would still compile. The LoadedRecord names the columns saveMaintenance writes, because
// a column left out could change on another workstation without the update noticing.
MaintenanceInput maintenanceOf(const platform::RowReader& row)
{
    return MaintenanceInput { common::textOrEmpty(row, u"Tipo_Manutencao"_s), common::dateTextOrEmpty(row, u"Data_Parada"_s),
        common::dateTextOrEmpty(row, u"Data_Liberacao"_s), common::plainNumberOrEmpty(row, u"Horas_Paradas"_s), common::textOrEmpty(row, u"Turno"_s),
        common::textOrEmpty(row, u"Motivo"_s), row.int64(u"ID_ENTIDADE_COLABORADOR"_s), row.int64(u"ID_ENTIDADE_RESPONSAVEL"_s),
        common::LoadedRecord::of(row, { u"ID_ENTIDADE_COLABORADOR"_s, u"ID_ENTIDADE_RESPONSAVEL"_s, u"Tipo_Manutencao"_s, u"Data_Parada"_s,
                                          u"Turno"_s, u"Data_Liberacao"_s, u"Horas_Paradas"_s, u"Motivo"_s }) };
}

platform::Query machineMaintenances(platform::Database& db, qint64 idMaquina)
{
    // Records with the same stop date are ordered by key, highest first, so the list keeps a
    // steady order.
    return db.select(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO WHERE ID_MAQUINA_EQUIPAMENTO = ? AND EXCLUIDO = ? "
                     "ORDER BY Data_Parada DESC, ID_MAQUINA_EQUIPAMENTO_MANUTENCAO DESC"_s,
        { idMaquina, false });
}

RecordSave savePart(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idMaquina, qint64 idManutencao,
    qint64 id, const PartInput& input)
{
    if (idMaquina <= 0 || idManutencao <= 0)
        return { 0, u"Manutenção não Encontrada. Salve primeiramente o Cabeçalho"_s };
    // Unlike the hours of a maintenance, an empty quantity or value counts as 0 and surplus places
    // are rounded: with a column of two places, "2,345" is stored as 2,35.
    const BoxValue quantidade = decimalBox(db, kParts, u"Quantidade"_s, u"Qtde"_s, input.quantidade, EmptyBox::Zero, true);
    if (!quantidade.problem.isEmpty())
        return { 0, quantidade.problem };
    const BoxValue valor = decimalBox(db, kParts, u"Valor"_s, u"Valor"_s, input.valor, EmptyBox::Zero, true);
    if (!valor.problem.isEmpty())
        return { 0, valor.problem };
    // An empty date of use is stored as null, and a text that dateBox refuses stops the save.
    const BoxValue uso = dateBox(u"Data Uso"_s, input.dataUso);
    if (!uso.problem.isEmpty())
        return { 0, uso.problem };
    // Both owner keys are passed, so an update finds the line only under the given maintenance and
    // machine. An item key below zero is stored as 0.
    return writeRow(db, stamp, { kParts, kPartKey, id, u"Este material"_s, std::nullopt, input.loaded },
        { { kMaintenanceKey, idManutencao }, { kMaintainedMachineKey, idMaquina } },
        { { u"ID_ITEM"_s, qMax<qint64>(input.idItem, 0) }, { u"Data_Uso"_s, uso.value },
            { u"Quantidade"_s, quantidade.value }, { u"Valor"_s, valor.value }, { u"OBS"_s, common::textOrNull(input.obs) } },
        idEmpresa, u"Item da Manutenção não Encontrado."_s);
}

// The line is looked up under its maintenance alone; the machine is not checked until savePart
// writes.
std::optional<PartInput> loadPart(platform::Database& db, qint64 idManutencao, qint64 id)
{
    const std::optional<platform::Row> row = db.selectOne(
        u"SELECT * FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS WHERE ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM = ? "
        "AND ID_MAQUINA_EQUIPAMENTO_MANUTENCAO = ?"_s,
        { id, idManutencao });
    if (!row)
        return std::nullopt;
    return partOf(*row);
}

// The five columns captured here are the ones savePart writes, and the two lists must stay in step
// for the comparison before an update.
PartInput partOf(const platform::RowReader& row)
{
    return PartInput { row.int64(u"ID_ITEM"_s), common::dateTextOrEmpty(row, u"Data_Uso"_s), common::plainNumberOrEmpty(row, u"Quantidade"_s),
        common::plainNumberOrEmpty(row, u"Valor"_s), common::textOrEmpty(row, u"OBS"_s),
        common::LoadedRecord::of(row, { u"ID_ITEM"_s, u"Data_Uso"_s, u"Quantidade"_s, u"Valor"_s, u"OBS"_s }) };
}

// The LEFT JOIN keeps lines whose item has no row in ITEM, such as those saved with item 0; their
// description is null. Lines used on the same date follow their key, lowest first.
platform::Query maintenanceParts(platform::Database& db, qint64 idManutencao)
{
    // Lines without a date of use come last on both engines.
    return db.select(u"SELECT L.*, I.DESCRI_EXT_ITEM FROM MAQUINAS_EQUIPAMENTOS_MANUTENCAO_ITENS L "
                     "LEFT JOIN ITEM I ON I.ID_ITEM = L.ID_ITEM "
                     "WHERE L.ID_MAQUINA_EQUIPAMENTO_MANUTENCAO = ? AND L.EXCLUIDO = ? "
                     "ORDER BY CASE WHEN L.Data_Uso IS NULL THEN 1 ELSE 0 END, L.Data_Uso DESC, "
                     "L.ID_MAQUINA_EQUIPAMENTO_MANUTENCAO_ITEM"_s,
        { idManutencao, false });
}

QString lastPurchaseValue(platform::Database& db, qint64 idItem)
{
    // The query has no ordering, so it counts on the source holding a single price for each item.
    const std::optional<platform::Row> row
        = db.selectOne(u"SELECT VALOR_UNITARIO FROM CON_NOTA_FISCAL_ENTRADA_ULT_PRECO WHERE ID_ITEM = ?"_s, { idItem });
    return row ? common::numberOrEmpty(*row, u"VALOR_UNITARIO"_s, u"###,##0.00") : QString();
}

} // namespace production
