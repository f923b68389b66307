/*
 * Turns the typed boxes of a machine into a stored row, and reads, lists and soft-deletes such
 * rows. saveMachine settles all text and number boxes before it opens a transaction, then inserts
 * for id 0 or updates the existing row under a lock. What loadMachine puts in MachineInput::loaded
 * comes back through the window into saveMachine, where the lock compares it with the stored row.
 * A caller that updates must therefore hand back the record it loaded.
 */
#include "production/MachineRecords.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "common/NumberCells.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/NumberFormat.h"
#include "production/BoxValues.h"

namespace production {

using namespace Qt::StringLiterals;

namespace {

const QString kMachineTable = u"MAQUINAS_EQUIPAMENTOS"_s;
const QString kMachineKey = u"ID_MAQUINA_EQUIPAMENTO"_s;

} // namespace

RecordSave saveMachine(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 id, const MachineInput& input)
{
    if (input.descricao.isEmpty())
        return { 0, u"Adicione um nome para o Equipamento."_s };
    // Decimal boxes are read against their own column of the machine table, and an empty one
    // counts as zero. The year box further down is the exception among the numbers: left empty it
    // is stored as null.
    const auto decimal = [&db](const QString& column, const QString& label, const QString& text) {
        return decimalBox(db, kMachineTable, column, label, text, EmptyBox::Zero);
    };
    // In the order of the boxes, so the first bad one is the one named.
    const std::vector<std::pair<QString, BoxValue>> numbers {
        { u"Vida_Util"_s, decimal(u"Vida_Util"_s, u"Vida Útil  Horas"_s, input.vidaUtil) },
        { u"Periodicidade_Manutencao"_s, wholeBox(u"Periodicidade Manut. Preventiva por Ciclo de Peças"_s, input.periodicidade, EmptyBox::Zero) },
        { u"Preventiva_Periodo_Dia"_s, wholeBox(u"Período Dias"_s, input.periodoDias, EmptyBox::Zero) },
        { u"Ano_Fabricacao"_s, wholeBox(u"Ano Fabricação"_s, input.anoFabricacao, EmptyBox::Null) },
        { u"Altura"_s, decimal(u"Altura"_s, u"Alt.mm"_s, input.altura) },
        { u"Largura"_s, decimal(u"Largura"_s, u"Larg.mm"_s, input.largura) },
        { u"Profundidade"_s, decimal(u"Profundidade"_s, u"Prof.mm"_s, input.profundidade) },
        { u"Peso"_s, decimal(u"Peso"_s, u"Peso"_s, input.peso) },
    };
    // The number boxes are already parsed here, but their problems are looked at after the texts.
    // With both a refused description and a bad Peso, the message is about the description.
    platform::TypedBoxes texts(db, kMachineTable);
    // The description goes in as it is because an empty one was turned away at the top; the other
    // two texts become null when empty.
    platform::ColumnValues values {
        { u"Descricaco_Maq_Equip"_s, texts.text(u"Descricaco_Maq_Equip"_s, u"Descrição do Equipamento / Máquina"_s, input.descricao) },
        { u"Ativo_Revenda"_s, common::textOrNull(texts.text(u"Ativo_Revenda"_s, u"Ativo/Revanda"_s, input.ativoRevenda)) },
        { u"Status"_s, common::textOrNull(texts.text(u"Status"_s, u"Status do Item"_s, input.status)) },
    };
    if (!texts.ok())
        return { 0, texts.refusal() };
    for (const auto& [column, box] : numbers) {
        if (!box.problem.isEmpty())
            return { 0, box.problem };
        values.emplace_back(column, box.value);
    }
    // id and values are captured by copy because the work changes both; the caller's id stays as
    // passed, and the key of a new row travels back in the result.
    return platform::TransactionRetry::run(db, [&, id, values]() mutable -> RecordSave {
        platform::Transaction transaction(db);
        if (id == 0) {
            // The company is written on insert alone, so a change leaves the row with the company
            // that first recorded it.
            values.emplace_back(u"ID_EMPRESA"_s, idEmpresa);
            stamp.addTo(values, common::AuditWrite::Insert);
            id = db.insert(kMachineTable, kMachineKey, values);
        } else {
            stamp.addTo(values, common::AuditWrite::Change);
            const common::LockedRecord machine
                = common::lockLoadedRecord(db, { kMachineTable, kMachineKey, id, u"Esta Máquina / Equipamento"_s, std::nullopt, input.loaded });
            if (!machine)
                return { 0, machine.refusal, u"ATENÇÃO."_s, true };
            // Any count but one means the row was not there to change; returning before the commit
            // leaves nothing written.
            if (machine.write(values) != 1)
                return { 0, kMachineDeletedElsewhere, u"ATENÇÃO."_s, true };
        }
        transaction.commit();
        return { id, {} };
    });
}

std::optional<MachineInput> loadMachine(platform::Database& db, qint64 id)
{
    const std::optional<platform::Row> row = db.selectOne(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS WHERE ID_MAQUINA_EQUIPAMENTO = ?"_s, { id });
    if (!row)
        return std::nullopt;
    // The values follow the field order of MachineInput, whose boxes are all QString, so a swapped
    // pair would still compile. The list given to LoadedRecord::of names the same columns
    // saveMachine writes from the boxes; a new box belongs in both places, or changes to it from
    // another workstation go unnoticed.
    return MachineInput { row->text(u"Descricaco_Maq_Equip"_s), common::plainNumberOrEmpty(*row, u"Vida_Util"_s),
        common::plainNumberOrEmpty(*row, u"Periodicidade_Manutencao"_s), common::plainNumberOrEmpty(*row, u"Preventiva_Periodo_Dia"_s),
        row->text(u"Ativo_Revenda"_s), row->text(u"Status"_s), common::plainNumberOrEmpty(*row, u"Ano_Fabricacao"_s),
        common::plainNumberOrEmpty(*row, u"Altura"_s), common::plainNumberOrEmpty(*row, u"Largura"_s), common::plainNumberOrEmpty(*row, u"Profundidade"_s),
        common::plainNumberOrEmpty(*row, u"Peso"_s),
        common::LoadedRecord::of(*row, { u"Descricaco_Maq_Equip"_s, u"Ativo_Revenda"_s, u"Status"_s, u"Vida_Util"_s,
            u"Periodicidade_Manutencao"_s, u"Preventiva_Periodo_Dia"_s, u"Ano_Fabricacao"_s, u"Altura"_s, u"Largura"_s,
            u"Profundidade"_s, u"Peso"_s }) };
}

bool deleteMachine(platform::Database& db, const common::AuditStamp& stamp, qint64 id)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        const bool deleted = common::softDelete(db, common::LiveRows { kMachineTable, { { kMachineKey, id } } }, stamp) == 1;
        transaction.commit();
        return deleted;
    });
}

platform::Query liveMachines(platform::Database& db)
{
    return db.select(u"SELECT * FROM MAQUINAS_EQUIPAMENTOS WHERE EXCLUIDO = ? ORDER BY Descricaco_Maq_Equip"_s, { false });
}

} // namespace production
