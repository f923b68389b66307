/*
 * Lists, saves and deletes an item's routings and their steps. The lists are SQL run directly on
 * the database, while single rows, saves and deletes go through two register helpers, one for each
 * table, which receive the same audit stamp. The functions that build the values to save also
 * supply the column names for the loaded record, so the comparison before an update covers the
 * columns being written. Deleting a routing carries its steps along through a callback.
 */
#include "items/RoteiroProducao.h"

#include "common/SequenceOrder.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "platform/data/Database.h"

namespace items {

using namespace Qt::StringLiterals;

using common::decimalOrNull;
using common::textOrNull;

// The database is kept by reference here, so it must outlive this object.
RoteiroProducao::RoteiroProducao(platform::Database& db, common::AuditStamp stamp)
    : m_db(db)
    , m_stamp(std::move(stamp))
    , m_roteiros(db, u"ITEM_ROTEIROS"_s, u"ID_ITEM_ROTEIRO"_s)
    , m_operacoes(db, u"ITEM_ROTEIROS_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s)
{
}

// Ordered by key rather than name, so renaming a routing does not move it in the list.
platform::Query RoteiroProducao::roteiros(qint64 idItem)
{
    return m_db.select(u"SELECT ID_ITEM_ROTEIRO, Roteiro_Nome, OBS FROM ITEM_ROTEIROS "
                       u"WHERE ID_ITEM = ? AND EXCLUIDO = ? ORDER BY ID_ITEM_ROTEIRO"_s,
        { idItem, false });
}

// Steps in the order of their step numbers (see common::sequenceOrder).
platform::Query RoteiroProducao::operacoes(qint64 idRoteiro)
{
    // The joins are outer because a step may hold 0 for its operation or unit; an inner join would
    // drop that step from the list. EXCLUIDO is tested on the step alone, so the name of a deleted
    // operation still shows.
    return m_db.select(u"SELECT O.*, R.Roteiro_Nome, P.Operacao_Nome, U.Unidade FROM ITEM_ROTEIROS_OPERACOES O "
                       u"LEFT JOIN ITEM_ROTEIROS R ON R.ID_ITEM_ROTEIRO = O.ID_ITEM_ROTEIRO "
                       u"LEFT JOIN OPERACOES P ON P.ID_OPERACOES = O.ID_OPERACOES "
                       u"LEFT JOIN UNIDADES U ON U.ID_Unidade = O.ID_Unidade "
                       u"WHERE O.ID_ITEM_ROTEIRO = ? AND O.EXCLUIDO = ? "
                       u"ORDER BY "_s + common::sequenceOrder(u"O.Sequencia"_s) + u", O.ID_ITEM_ROTEIRO_OPERACAO"_s,
        { idRoteiro, false });
}

std::optional<platform::Row> RoteiroProducao::roteiro(qint64 idRoteiro)
{
    return m_roteiros.row(idRoteiro);
}

std::optional<platform::Row> RoteiroProducao::operacao(qint64 idOperacao)
{
    return m_operacoes.row(idOperacao);
}

namespace {

// A column added here enters both the save and colunasRoteiro, which keeps the two in step.
platform::ColumnValues roteiroValues(qint64 idItem, const QString& nome, const QString& obs)
{
    return { { u"ID_ITEM"_s, idItem }, { u"Roteiro_Nome"_s, textOrNull(nome) }, { u"OBS"_s, textOrNull(obs) } };
}

// An empty number becomes null, distinct from a typed 0, while the identifiers go in as given, 0
// included. Sequencia is stored as text, so numeric order is left to the query in operacoes.
platform::ColumnValues operacaoValues(const RoteiroOperacao& step)
{
    return { { u"ID_ITEM"_s, step.idItem }, { u"ID_ITEM_ROTEIRO"_s, step.idRoteiro }, { u"Sequencia"_s, textOrNull(step.sequencia) },
        { u"ID_OPERACOES"_s, step.idOperacao }, { u"Valor"_s, decimalOrNull(step.valor) }, { u"ID_Unidade"_s, step.idUnidade },
        { u"Valor_Min"_s, decimalOrNull(step.valorMin) }, { u"Valor_Max"_s, decimalOrNull(step.valorMax) },
        { u"Setup"_s, decimalOrNull(step.setup) }, { u"PC_Hora"_s, decimalOrNull(step.pcHora) }, { u"OBS"_s, textOrNull(step.obs) },
        { u"Ultima_Etapa"_s, step.ultimaEtapa } };
}

QStringList columnsOf(const platform::ColumnValues& values)
{
    QStringList columns;
    for (const auto& [column, value] : values)
        columns << column;
    return columns;
}

} // namespace

QStringList RoteiroProducao::colunasRoteiro()
{
    // The arguments are placeholders: the builder yields the same columns whatever the values, and
    // only the names are kept.
    return columnsOf(roteiroValues(0, {}, {}));
}

QStringList RoteiroProducao::colunasOperacao()
{
    return columnsOf(operacaoValues({}));
}

qint64 RoteiroProducao::salvarRoteiro(qint64 idRoteiro, qint64 idItem, const QString& nome, const QString& obs,
    const common::LoadedRecord& loaded)
{
    // Set before the save, because a refusal raised in there uses this name to begin its message.
    m_roteiros.setRecordName(nomeRoteiro());
    return m_roteiros.save(idRoteiro, roteiroValues(idItem, nome, obs), m_stamp, {}, loaded);
}

qint64 RoteiroProducao::salvarOperacao(qint64 idOperacao, const RoteiroOperacao& step, const common::LoadedRecord& loaded)
{
    m_operacoes.setRecordName(nomeOperacao());
    return m_operacoes.save(idOperacao, operacaoValues(step), m_stamp, {}, loaded);
}

// A deleted routing must not leave live steps behind: production would still offer them.
void RoteiroProducao::excluirRoteiro(qint64 idRoteiro)
{
    // The callback uses the database and key handed to it, so the steps are marked as part of the
    // routing's own delete.
    m_roteiros.softDelete(idRoteiro, m_stamp,
        [this](platform::Database& db, qint64 key, bool) { excluirOperacoesDoRoteiro(db, key, m_stamp); });
}

// Matches on the routing's key instead of the step's, so one call covers all its steps. Being
// static, it takes the database and stamp from the caller.
void RoteiroProducao::excluirOperacoesDoRoteiro(platform::Database& db, qint64 idRoteiro, const common::AuditStamp& stamp)
{
    (void)common::softDelete(db, { u"ITEM_ROTEIROS_OPERACOES"_s, { { u"ID_ITEM_ROTEIRO"_s, idRoteiro } } }, stamp);
}

// The other steps keep their Sequencia: removing "20" from "10", "20", "30" leaves the gap.
void RoteiroProducao::excluirOperacao(qint64 idOperacao)
{
    m_operacoes.softDelete(idOperacao, m_stamp);
}

} // namespace items
