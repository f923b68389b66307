/*
 * Reads the tax parameters of states and of interstate pairs, and writes them back only through a
 * comparison with what was loaded. A read can fill a LoadedRecord, which the caller keeps and
 * hands to the matching save; that save passes it to saveLoadedRecord inside a transaction. For
 * states, the column names and their order come from estadoRates(), which keeps the select list,
 * the rates array and the written values in step.
 */
#include "fiscal/AliquotaEstadoRegister.h"

#include "common/LookupRoutinesPlaces.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

const QString kTipoCalcSt = u"TIPO_CALC_ST"_s;
const QString kPairRate = u"ICMS_INTER_ESTADUAL"_s;

// The columns saveState writes.
QStringList stateColumns()
{
    // Has to match the columns saveState puts in its values: a column left out here would be
    // written without its loaded value being at hand for the comparison.
    QStringList columns;
    for (const EstadoRate& rate : estadoRates())
        columns << rate.column;
    return columns << kTipoCalcSt;
}

// The rows come with the database and are never deleted: they carry no EXCLUIDO.
common::GuardedDocument stateDocument(qint64 idEstado, const common::LoadedRecord& loaded)
{
    return {u"ESTADOS"_s, u"ID_ESTADO"_s, idEstado, u"Este estado"_s, std::nullopt, loaded, false};
}

common::GuardedDocument pairDocument(qint64 idPair, const common::LoadedRecord& loaded)
{
    return {u"ESTADOS_ALIQ_DESTINO"_s, u"ID_ESTADO_ALI_INTER"_s, idPair, u"Esta alíquota interestadual"_s, std::nullopt, loaded, false};
}

// Leaves out TIPO_CALC_ST, which state() adds to its own select and the list of states does
// without.
QString rateColumns()
{
    QStringList columns;
    for (const EstadoRate& rate : estadoRates())
        columns << rate.column;
    return columns.join(u", "_s);
}

} // namespace

platform::Query AliquotaEstadoRegister::states()
{
    return m_db.select(u"SELECT ID_ESTADO, UF, "_s + rateColumns() + u" FROM ESTADOS ORDER BY UF"_s);
}

std::optional<std::pair<QString, EstadoAliquotas>> AliquotaEstadoRegister::state(qint64 idEstado, common::LoadedRecord* loaded)
{
    const auto row = m_db.selectOne(u"SELECT UF, "_s + rateColumns() + u", TIPO_CALC_ST FROM ESTADOS WHERE ID_ESTADO = ?"_s, {idEstado});
    if (!row)
        return std::nullopt;
    EstadoAliquotas aliquotas;
    // Index i stands for the same rate in estadoRates() and in aliquotas.rates. A null column
    // stays nullopt, so it can be told apart from a stored 0.
    for (std::size_t i = 0; i < estadoRates().size(); ++i) {
        const QString& column = estadoRates()[i].column;
        if (!row->isNull(column))
            aliquotas.rates[i] = row->decimal(column);
    }
    if (!row->isNull(kTipoCalcSt))
        aliquotas.tipoCalcSt = row->text(kTipoCalcSt);
    if (loaded)
        *loaded = common::LoadedRecord::of(*row, stateColumns());
    return std::pair{row->text(u"UF"_s), aliquotas};
}

QString AliquotaEstadoRegister::refusal(const EstadoAliquotas& aliquotas)
{
    // A missing type is written as null, so there is no text to test against the column.
    if (!aliquotas.tipoCalcSt)
        return {};
    if (m_db.checkValue(u"ESTADOS"_s, kTipoCalcSt, *aliquotas.tipoCalcSt).isEmpty())
        return {};
    return u"\"TIPO CALCULO ST\": o texto é longo demais ou contém um caractere que não pode ser gravado."_s;
}

void AliquotaEstadoRegister::saveState(qint64 idEstado, const EstadoAliquotas& aliquotas, const common::LoadedRecord& loaded)
{
    platform::ColumnValues values;
    // All the rates are written, not just edited ones: a null column becomes 0 on the first save,
    // while a missing type stays null.
    for (std::size_t i = 0; i < estadoRates().size(); ++i)
        values.emplace_back(estadoRates()[i].column, QVariant::fromValue(aliquotas.rates[i].value_or(platform::Decimal())));
    values.emplace_back(kTipoCalcSt, aliquotas.tipoCalcSt ? QVariant(*aliquotas.tipoCalcSt) : QVariant());
    // The transaction is opened inside the retried function so that each attempt starts its own.
    // An exception from the save skips the commit.
    platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        (void)common::saveLoadedRecord(m_db, stateDocument(idEstado, loaded), values);
        transaction.commit();
    });
}

platform::Query AliquotaEstadoRegister::pairs(qint64 idEstadoOrigem)
{
    return m_db.select(u"SELECT ID_ESTADO_ALI_INTER, ID_ESTADO_ORIGEM, ID_ESTADO_DESTINO, UF_DEST, ICMS_INTER_ESTADUAL"
                       u" FROM CON_ESTADOS_ALIQ_DESTINO WHERE ID_ESTADO_ORIGEM = ? ORDER BY UF_DEST"_s,
                       {idEstadoOrigem});
}

std::optional<AliquotaInterestadual> AliquotaEstadoRegister::pair(qint64 idPair, common::LoadedRecord* loaded)
{
    const auto row = m_db.selectOne(u"SELECT ID_ESTADO_ORIGEM, ID_ESTADO_DESTINO, ICMS_INTER_ESTADUAL FROM ESTADOS_ALIQ_DESTINO"
                                    u" WHERE ID_ESTADO_ALI_INTER = ?"_s,
                                    {idPair});
    if (!row)
        return std::nullopt;
    AliquotaInterestadual pair;
    // The pair row holds its two states as keys, so their UF texts are looked up one by one.
    pair.ufOrigem = common::RETORNA_UF_ESTADO(m_db, row->int64(u"ID_ESTADO_ORIGEM"_s));
    pair.ufDestino = common::RETORNA_UF_ESTADO(m_db, row->int64(u"ID_ESTADO_DESTINO"_s));
    if (!row->isNull(kPairRate))
        pair.rate = row->decimal(kPairRate);
    // Only the rate is kept for comparison; the audit columns that savePair also writes are not
    // part of it.
    if (loaded)
        *loaded = common::LoadedRecord::of(*row, QStringList {kPairRate});
    return pair;
}

void AliquotaEstadoRegister::savePair(qint64 idPair, const platform::Decimal& rate, const common::AuditStamp& stamp,
                                      const common::LoadedRecord& loaded)
{
    platform::ColumnValues values{{kPairRate, QVariant::fromValue(rate)}};
    // The stamp joins the rate in one set of values, so both are written by the same save, and a
    // retried attempt reuses them unchanged.
    stamp.addTo(values, common::AuditWrite::Change);
    platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        (void)common::saveLoadedRecord(m_db, pairDocument(idPair, loaded), values);
        transaction.commit();
    });
}

} // namespace fiscal
