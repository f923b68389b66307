#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/data/Query.h"

#include <QString>

#include <optional>

namespace platform {
class Database;
}

// The machines register (MAQUINAS_EQUIPAMENTOS), shared by every company: a new row records
// the logged company, nothing filters by it. Every number box is parsed before any write, so
// a bad box is refused, naming its label, with nothing written.
namespace production {

// A write that was refused (text and title to show) or done (the row's key).
struct RecordSave {
    qint64 id = 0;
    QString refusal;
    QString title = QStringLiteral("ERRO.");
    bool goneElsewhere = false; // the row was deleted or saved by another workstation meanwhile
    [[nodiscard]] bool refused() const { return !refusal.isEmpty(); }
};

inline const QString kMachineDeletedElsewhere = common::deletedElsewhere(QStringLiteral("Esta Máquina / Equipamento"));

// The machine's boxes as typed (and as loaded: stored numbers as plain pt-BR text).
struct MachineInput {
    QString descricao;
    QString vidaUtil;
    QString periodicidade;
    QString periodoDias;
    QString ativoRevenda;
    QString status;
    QString anoFabricacao;
    QString altura;
    QString largura;
    QString profundidade;
    QString peso;
    // What the window loaded of the stored machine (loadMachine), for an update to compare.
    common::LoadedRecord loaded {};
};

// Id 0 inserts, any other id updates that row while it is live (a save never writes EXCLUIDO;
// a machine deleted, or saved on another workstation since the window loaded input.loaded, is
// refused as goneElsewhere, nothing written). Throws
// DatabaseError, with nothing written, when the database refuses.
[[nodiscard]] RecordSave saveMachine(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 id,
    const MachineInput& input);
// The row as the boxes show it: empty numbers were stored as 0 and show "0".
[[nodiscard]] std::optional<MachineInput> loadMachine(platform::Database& db, qint64 id);
// Marks a live machine deleted with its last change; false when it was no longer live.
[[nodiscard]] bool deleteMachine(platform::Database& db, const common::AuditStamp& stamp, qint64 id);
// The live machines of every company, by description.
[[nodiscard]] platform::Query liveMachines(platform::Database& db);

} // namespace production
