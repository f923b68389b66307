#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "fiscal/NcmExcecao.h"
#include "platform/data/Database.h"

namespace fiscal {

// The editing frame's rate boxes as typed, in the order of ncmExcecaoRateColumns().
using NcmExcecaoRateTexts = std::array<QString, kNcmExcecaoRates>;

// The rate boxes checked against their columns of NCM_EXCECOES_ESTADO into the exception's
// rates, an empty box being 0 and no rate negative (the difference, computed from two of them,
// may be), or the refusal naming the first box that does not fit.
[[nodiscard]] QString readNcmExcecaoRates(platform::Database& db, const NcmExcecaoRateTexts& texts, NcmExcecao& excecao);

enum class NcmExcecaoOutcome {
    Saved,
    Duplicate,    // another live exception already holds the NCM and state
    NcmMissing,   // no NCM row with that identifier
    StateMissing, // no ESTADOS row with that identifier
};

struct NcmExcecaoSaved {
    NcmExcecaoOutcome outcome = NcmExcecaoOutcome::Saved;
    qint64 key = 0; // the row written, when saved
    // The row as the save left it (as stored()): what a replication of it compares.
    common::LoadedRecord stored {};
};

// The NCM exceptions by destination state, shared by every company. A live (NCM, state) pair
// has one exception at most: every write of a pair first locks the NCM's row, then checks and
// writes in the same transaction, so two workstations adding the same pair at once cannot
// both succeed (the second waits for the first and is then refused).
class NcmExcecoesEstado {
public:
    explicit NcmExcecoesEstado(platform::Database& db);

    // The live exceptions, of one NCM and of one state where given (0: any), each with its NCM
    // code (column NCM) and UF, in NCM code and UF order. One query, no lookups per row.
    [[nodiscard]] platform::Query lista(qint64 idNcm, qint64 idEstado);

    // Whether a live exception other than ownKey (0 for a new one) holds the NCM and state.
    [[nodiscard]] bool VERIFICAR_EXCESSAO_CADASTRADA(qint64 idNcm, qint64 idEstado, qint64 ownKey = 0);

    // Adds the exception (key 0) or changes the live row key, stamping the audit columns. An
    // edit that keeps its own pair passes; one moved onto the pair of another live exception is
    // refused like a new one. The row changed must still hold what the edit frame loaded of it
    // (`loaded`: the columns the save writes, as stored()): one saved, or deleted, on another
    // workstation meanwhile is refused (DocumentRefused, "Esta exceção foi alterada em outra
    // estação."). Throws DatabaseError when the database fails; nothing is written then.
    [[nodiscard]] NcmExcecaoSaved SALVAR_NCM_EXCECAO(qint64 key, const NcmExcecao& excecao, const common::AuditStamp& stamp,
                                                     const common::LoadedRecord& loaded = {});

    // The columns SALVAR_NCM_EXCECAO writes, as the row holds them now: what the edit frame
    // loads of it. Empty when there is no such row.
    [[nodiscard]] common::LoadedRecord stored(qint64 key);

    // Leaves the exception's NCM with exactly one live exception in every state, holding these
    // values (excecao.idEstado is not used): a state's live exception is overwritten, further
    // live ones of the same pair (left by older versions) are deleted, a state without one gets
    // one. Every state or none: a failure throws DatabaseError and writes nothing. The number
    // of states written; 0 when the NCM does not exist. Asked after the exception's save, it
    // replicates only while that exception still holds what the save stored (`saved`): one
    // changed or deleted on another workstation meanwhile is refused (DocumentRefused, "Esta
    // exceção foi alterada em outra estação."), and no state is written.
    int POPULAR_TODOS_ESTADOS_ALIQUOTAS_NCM(const NcmExcecaoSaved& saved, const NcmExcecao& excecao, const common::AuditStamp& stamp);

private:
    // Locks the NCM's row until the transaction ends; false when there is no such row.
    [[nodiscard]] bool lockNcm(qint64 idNcm);
    [[nodiscard]] platform::ColumnValues values(const NcmExcecao& excecao, qint64 idEstado) const;
    // The exception's row as a saved-back record; its messages name it "Esta exceção".
    [[nodiscard]] static common::GuardedDocument document(qint64 key, const common::LoadedRecord& loaded);

    platform::Database& m_db;
};

} // namespace fiscal
