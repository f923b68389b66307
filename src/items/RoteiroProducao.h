#pragma once

#include "common/RegisterFrameData.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <QString>

#include <optional>

namespace items {

// One step of a routing as the step frame gives it. Numbers are exact; an empty box is
// nothing (null). Identifiers hold 0 for "none".
struct RoteiroOperacao {
    qint64 idItem = 0;
    qint64 idRoteiro = 0;
    QString sequencia {};
    qint64 idOperacao = 0;
    std::optional<platform::Decimal> valor {};
    qint64 idUnidade = 0;
    std::optional<platform::Decimal> valorMin {};
    std::optional<platform::Decimal> valorMax {};
    std::optional<platform::Decimal> setup {};
    std::optional<platform::Decimal> pcHora {};
    QString obs {};
    bool ultimaEtapa = false;
};

// The routings of an item (ITEM_ROTEIROS) and their ordered steps (ITEM_ROTEIROS_OPERACOES).
// Every write stamps the audit columns; rows are only ever marked EXCLUIDO, and a routing
// takes its steps with it.
class RoteiroProducao {
public:
    RoteiroProducao(platform::Database& db, common::AuditStamp stamp);

    // The item's live routings, by key.
    [[nodiscard]] platform::Query roteiros(qint64 idItem);
    // The routing's live steps with the names of their routing, operation and unit
    // (Roteiro_Nome, Operacao_Nome, Unidade): whole-number sequences first, in number order
    // ("2" before "10"), then any other text, then the steps without one; ties by key.
    [[nodiscard]] platform::Query operacoes(qint64 idRoteiro);
    [[nodiscard]] std::optional<platform::Row> roteiro(qint64 idRoteiro);
    [[nodiscard]] std::optional<platform::Row> operacao(qint64 idOperacao);

    // Key 0 inserts; any other key updates that row, compared first with what the window
    // loaded of it (`loaded`, required for an update): a row another workstation saved or
    // deleted meanwhile throws DocumentRefused ("Este roteiro foi alterado em outra
    // estação.") and writes nothing. Empty texts are stored as null. Returns the row's key.
    qint64 salvarRoteiro(qint64 idRoteiro, qint64 idItem, const QString& nome, const QString& obs, const common::LoadedRecord& loaded);
    qint64 salvarOperacao(qint64 idOperacao, const RoteiroOperacao& step, const common::LoadedRecord& loaded);
    // The columns each save writes, for the LoadedRecord of a row loaded to be saved back.
    [[nodiscard]] static QStringList colunasRoteiro();
    [[nodiscard]] static QStringList colunasOperacao();
    // How refusals name a routing and a step, here and in the routing window.
    [[nodiscard]] static QString nomeRoteiro() { return QStringLiteral("Este roteiro"); }
    [[nodiscard]] static QString nomeOperacao() { return QStringLiteral("Esta operação"); }

    // Marks the routing and all its live steps deleted, together. Both throw DatabaseError
    // (writing nothing) when the row is gone.
    void excluirRoteiro(qint64 idRoteiro);
    void excluirOperacao(qint64 idOperacao);
    // Marks the routing's live steps deleted (inside the routing's delete).
    static void excluirOperacoesDoRoteiro(platform::Database& db, qint64 idRoteiro, const common::AuditStamp& stamp);

private:
    platform::Database& m_db;
    common::AuditStamp m_stamp;
    common::RegisterFrameData m_roteiros;
    common::RegisterFrameData m_operacoes;
};

} // namespace items
