#pragma once

#include "common/AuditStamp.h"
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
// Each save is a single UPDATE by key, so two workstations saving at once leave one whole
// save (the last). Errors come as DatabaseError.
class AliquotaEstadoRegister {
public:
    explicit AliquotaEstadoRegister(platform::Database& db) : m_db(db) {}

    // Every state, by UF: ID_ESTADO, UF and the ten rates.
    [[nodiscard]] platform::Query states();
    // The state's UF and parameters; nothing when the row is gone.
    [[nodiscard]] std::optional<std::pair<QString, EstadoAliquotas>> state(qint64 idEstado);
    // The message refusing what the state row cannot hold (the type text), naming the box;
    // empty when it fits.
    [[nodiscard]] QString refusal(const EstadoAliquotas& aliquotas);
    // Writes the ten rates (null as 0) and the type; no audit column (the table has none).
    // Whether the row was there to be written.
    [[nodiscard]] bool saveState(qint64 idEstado, const EstadoAliquotas& aliquotas);

    // The pairs leaving a state, by destination UF: ID_ESTADO_ALI_INTER, ID_ESTADO_ORIGEM,
    // ID_ESTADO_DESTINO, UF_DEST, ICMS_INTER_ESTADUAL.
    [[nodiscard]] platform::Query pairs(qint64 idEstadoOrigem);
    [[nodiscard]] std::optional<AliquotaInterestadual> pair(qint64 idPair);
    // Writes the rate and the last-change columns of one pair. Whether the row was there.
    [[nodiscard]] bool savePair(qint64 idPair, const platform::Decimal& rate, const common::AuditStamp& stamp);

private:
    platform::Database& m_db;
};

} // namespace fiscal
