/*
 * Lists, checks, saves and replicates the tax exceptions an NCM has in each destination state.
 * Typed rates enter through readNcmExcecaoRates, and values turns the resulting exception into the
 * columns that both writers stamp and store. SALVAR_NCM_EXCECAO writes one row and returns it as
 * stored; POPULAR_TODOS_ESTADOS_ALIQUOTAS_NCM takes that result and copies the rates to every
 * state. Both lock the NCM's row first and do all their work in one transaction run by
 * TransactionRetry. Rows with EXCLUIDO false are the live ones.
 */
#include "fiscal/NcmExcecoesEstado.h"

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "fiscal/IcmsRateBoxes.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"

#include <map>
#include <vector>

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

const QString kTable = u"NCM_EXCECOES_ESTADO"_s;
const QString kKey = u"ID_NCM_EXCECAO"_s;
// The internal rate minus the interstate one: the frame computes it, and it may be negative.
constexpr int kDiferencialRate = 3;

// The prefixes X, N and E are the table aliases of the query in lista; both have to change
// together.
QString listColumns()
{
    QString columns = u"X.ID_NCM_EXCECAO, X.ID_NCM, N.NCM, X.ID_ESTADO, E.UF"_s;
    for (const QString& column : ncmExcecaoRateColumns())
        columns += u", X."_s + column;
    return columns;
}

} // namespace

QString readNcmExcecaoRates(platform::Database& db, const NcmExcecaoRateTexts& texts, NcmExcecao& excecao)
{
    platform::TypedBoxes typed(db, kTable);
    // One index walks the typed texts, the captions, the columns and the rates, so all four must
    // keep the same order. A refused box does not stop the loop, and rates are assigned along the
    // way; use the exception only when the returned text is empty.
    for (int i = 0; i < kNcmExcecaoRates; ++i) {
        platform::BoxRule rule = i == kDiferencialRate ? platform::BoxRule() : platform::BoxRule::notNegative();
        rule.emptyIsZero = true;
        const QString caption = u"\"%1\""_s.arg(QString::fromUtf16(kIcmsRateBoxes[i].caption));
        excecao.rates[i] = typed.decimal(ncmExcecaoRateColumns()[i], caption, texts[i], rule);
    }
    return typed.refusal();
}

NcmExcecoesEstado::NcmExcecoesEstado(platform::Database& db)
    : m_db(db)
{
}

platform::Query NcmExcecoesEstado::lista(qint64 idNcm, qint64 idEstado)
{
    // Built once and copied for each call. The left joins keep an exception in the list even when
    // its NCM or state row is gone.
    static const QString select = u"SELECT "_s + listColumns()
        + u" FROM NCM_EXCECOES_ESTADO X LEFT JOIN NCM N ON N.ID_NCM = X.ID_NCM"
          u" LEFT JOIN ESTADOS E ON E.ID_ESTADO = X.ID_ESTADO WHERE X.EXCLUIDO = ?"_s;
    QString sql = select;
    // Values are bound by position: each condition appended below must add its parameter at the
    // same moment.
    QVariantList params {false};
    if (idNcm > 0) {
        sql += u" AND X.ID_NCM = ?"_s;
        params << idNcm;
    }
    if (idEstado > 0) {
        sql += u" AND X.ID_ESTADO = ?"_s;
        params << idEstado;
    }
    // The key comes last so that several live rows of one pair keep a fixed order.
    return m_db.select(sql + u" ORDER BY N.NCM, E.UF, X.ID_NCM_EXCECAO"_s, params);
}

bool NcmExcecoesEstado::VERIFICAR_EXCESSAO_CADASTRADA(qint64 idNcm, qint64 idEstado, qint64 ownKey)
{
    // Excluding ownKey lets an edited row keep its pair. The answer holds for a following write
    // only while the NCM's row is locked.
    return m_db
        .selectOne(u"SELECT ID_NCM_EXCECAO FROM NCM_EXCECOES_ESTADO "
                   u"WHERE ID_NCM = ? AND ID_ESTADO = ? AND EXCLUIDO = ? AND ID_NCM_EXCECAO <> ? LIMIT 1"_s,
                   {idNcm, idEstado, false, ownKey})
        .has_value();
}

bool NcmExcecoesEstado::lockNcm(qint64 idNcm)
{
    return m_db.selectOne(u"SELECT ID_NCM FROM NCM WHERE ID_NCM = ?"_s + m_db.dialect().rowLockSuffix, {idNcm}).has_value();
}

// The state is a separate argument because replication writes the same rates under many states;
// excecao.idEstado is not read here.
platform::ColumnValues NcmExcecoesEstado::values(const NcmExcecao& excecao, qint64 idEstado) const
{
    platform::ColumnValues values {{u"ID_NCM"_s, excecao.idNcm}, {u"ID_ESTADO"_s, idEstado}};
    const auto& columns = ncmExcecaoRateColumns();
    for (int i = 0; i < kNcmExcecaoRates; ++i)
        values.emplace_back(columns[i], QVariant::fromValue(excecao.rates[i]));
    values.emplace_back(u"ST"_s, excecao.st);
    return values;
}

common::GuardedDocument NcmExcecoesEstado::document(qint64 key, const common::LoadedRecord& loaded)
{
    return {kTable, kKey, key, u"Esta exceção"_s, std::nullopt, loaded};
}

common::LoadedRecord NcmExcecoesEstado::stored(qint64 key)
{
    // The names come from values itself, run on an empty exception, so the columns compared for
    // changes are the ones a save writes. Audit columns are absent, since stamp adds them
    // afterwards.
    QStringList columns;
    for (const auto& [column, value] : values(NcmExcecao {}, 0))
        columns << column;
    return common::loadedRecord(m_db, document(key, {}), columns);
}

NcmExcecaoSaved NcmExcecoesEstado::SALVAR_NCM_EXCECAO(qint64 key, const NcmExcecao& excecao, const common::AuditStamp& stamp,
                                                      const common::LoadedRecord& loaded)
{
    return platform::TransactionRetry::run(m_db, [&]() -> NcmExcecaoSaved {
        platform::Transaction transaction(m_db);
        // This and the two checks below return before anything has been written, so leaving
        // without a commit loses nothing. The lock has to precede the duplicate check, or another
        // workstation could add the pair in between.
        if (!lockNcm(excecao.idNcm))
            return {NcmExcecaoOutcome::NcmMissing};
        if (!m_db.selectOne(u"SELECT ID_ESTADO FROM ESTADOS WHERE ID_ESTADO = ?"_s, {excecao.idEstado}))
            return {NcmExcecaoOutcome::StateMissing};
        if (VERIFICAR_EXCESSAO_CADASTRADA(excecao.idNcm, excecao.idEstado, key))
            return {NcmExcecaoOutcome::Duplicate};

        platform::ColumnValues row = values(excecao, excecao.idEstado);
        stamp.addTo(row, key == 0 ? common::AuditWrite::Insert : common::AuditWrite::Change);
        if (key == 0) {
            key = m_db.insert(kTable, kKey, row);
        } else {
            (void)common::saveLoadedRecord(m_db, document(key, loaded), row);
        }
        // Read back before the commit, so it shows this save's own row and not a later change from
        // another workstation.
        const common::LoadedRecord saved = stored(key);
        transaction.commit();
        return {NcmExcecaoOutcome::Saved, key, saved};
    });
}

int NcmExcecoesEstado::POPULAR_TODOS_ESTADOS_ALIQUOTAS_NCM(const NcmExcecaoSaved& saved, const NcmExcecao& excecao,
                                                           const common::AuditStamp& stamp)
{
    // The map and the state list live inside the lambda, so a repeated run reads the rows afresh.
    return platform::TransactionRetry::run(m_db, [&]() -> int {
        platform::Transaction transaction(m_db);
        if (!lockNcm(excecao.idNcm))
            return 0;
        // The exception the question was asked about must still be what this save stored.
        (void)common::requireLoadedRecord(m_db, document(saved.key, saved.stored));

        // The live exceptions of the NCM by state, oldest first: the first is kept.
        std::map<qint64, std::vector<qint64>> existing;
        // The order by key puts the oldest row of each state at the front of its list, where the
        // loop below expects the one to keep.
        platform::Query live = m_db.select(
            u"SELECT ID_NCM_EXCECAO, ID_ESTADO FROM NCM_EXCECOES_ESTADO WHERE ID_NCM = ? AND EXCLUIDO = ? ORDER BY ID_NCM_EXCECAO"_s,
            {excecao.idNcm, false});
        while (live.next())
            existing[live.int64(u"ID_ESTADO"_s)].push_back(live.int64(kKey));

        std::vector<qint64> states;
        platform::Query estados = m_db.select(u"SELECT ID_ESTADO FROM ESTADOS ORDER BY UF"_s);
        while (estados.next())
            states.push_back(estados.int64At(0));

        // Example: if a state holds live rows 4 and 9, row 4 is overwritten and 9 soft-deleted; a
        // state with none gets a new row.
        for (const qint64 idEstado : states) {
            const platform::ColumnValues row = values(excecao, idEstado);
            const auto found = existing.find(idEstado);
            bool written = false;
            if (found != existing.end()) {
                const std::vector<qint64>& keys = found->second;
                // Stamps a copy, because row may still be needed for an insert, which carries a
                // different audit stamp.
                platform::ColumnValues changed = row;
                stamp.addTo(changed, common::AuditWrite::Change);
                // A delete on another workstation needs no lock, so the row may have gone.
                written = common::updateLiveRows(m_db, common::LiveRows::byKey(kTable, kKey, keys.front()), changed) == 1;
                for (std::size_t i = 1; i < keys.size(); ++i)
                    static_cast<void>(common::softDelete(m_db, common::LiveRows::byKey(kTable, kKey, keys[i]), stamp));
            }
            // True both for a state that had no exception and for one whose row vanished after it
            // was read; either way the state ends up with a row.
            if (!written) {
                platform::ColumnValues added = row;
                stamp.addTo(added, common::AuditWrite::Insert);
                static_cast<void>(m_db.insert(kTable, kKey, added));
            }
        }
        transaction.commit();
        // Counts every state, including the one whose exception was just saved.
        return static_cast<int>(states.size());
    });
}

} // namespace fiscal
