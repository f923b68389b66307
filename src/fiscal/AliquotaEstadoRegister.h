#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "fiscal/EstadoAliquotas.h"
#include "platform/data/Database.h"

#include <QString>

#include <optional>
#include <utility>

namespace fiscal {

// One interstate pair (ESTADOS_ALIQ_DESTINO) as its editor shows it.
struct AliquotaInterestadual {
    QString ufOrigem;
    QString ufDestino;
    std::optional<platform::Decimal> rate; // nullopt for a null column
};

// Reads and updates the ICMS parameters of the states (ESTADOS) and the interstate rate of
// each ordered pair of states (ESTADOS_ALIQ_DESTINO). Both tables come with the database: this
// class never adds or deletes a row, nor changes a state's UF or the two states of a pair.
// Each save is a single UPDATE by key of a row that must still hold what its window loaded:
// a save over another workstation's is refused (DocumentRefused: "Este estado foi alterado em
// outra estação.", "Esta alíquota interestadual foi alterada em outra estação.") and writes
// nothing. Errors come as DatabaseError.
class AliquotaEstadoRegister {
public:
    explicit AliquotaEstadoRegister(platform::Database& db) : m_db(db) {}

    // Every state, by UF: ID_ESTADO, UF and the ten rates.
    [[nodiscard]] platform::Query states();
    // The state's UF and parameters; nothing when the row is gone. `loaded`, when given, takes
    // the stored values of the columns saveState writes.
    [[nodiscard]] std::optional<std::pair<QString, EstadoAliquotas>> state(qint64 idEstado, common::LoadedRecord* loaded = nullptr);
    // The message refusing what the state row cannot hold (the type text), naming the box;
    // empty when it fits.
    [[nodiscard]] QString refusal(const EstadoAliquotas& aliquotas);
    // Writes the ten rates (null as 0) and the type into the row still holding `loaded` (from
    // state()); no audit column (the table has none). Refused when the row is gone or changed.
    void saveState(qint64 idEstado, const EstadoAliquotas& aliquotas, const common::LoadedRecord& loaded);

    // The pairs leaving a state, by destination UF: ID_ESTADO_ALI_INTER, ID_ESTADO_ORIGEM,
    // ID_ESTADO_DESTINO, UF_DEST, ICMS_INTER_ESTADUAL.
    [[nodiscard]] platform::Query pairs(qint64 idEstadoOrigem);
    // The pair; `loaded`, when given, takes the stored rate savePair compares.
    [[nodiscard]] std::optional<AliquotaInterestadual> pair(qint64 idPair, common::LoadedRecord* loaded = nullptr);
    // Writes the rate and the last-change columns of the pair still holding `loaded` (from
    // pair()). Refused when the row is gone or changed.
    void savePair(qint64 idPair, const platform::Decimal& rate, const common::AuditStamp& stamp, const common::LoadedRecord& loaded);

private:
    platform::Database& m_db;
};

} // namespace fiscal
