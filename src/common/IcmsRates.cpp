/*
 * Finds the ICMS rates for a sale by first turning the state and NCM codes into row ids, where 0
 * stands for none. An NCM exception for the destination is tried first and ends the search when
 * found. Otherwise the rates come from the origin state's row, completed by the interstate rate of
 * the pair of states. The lookup itself is silent, and ALIQUOTAS_ICMS_NCM adds the notice on top
 * of it.
 */
#include "common/IcmsRates.h"

#include "platform/data/Database.h"
#include "platform/widgets/DialogService.h"

namespace common {

namespace {

// Selected from both ESTADOS and NCM_EXCECOES_ESTADO, so both tables need these columns. A column
// added here must also be read in stateRates.
const QString kStateColumns = QStringLiteral("ICMS_INTERNO, ICMS_RED_BC, ICMS_DIFERIMENTO, ICMS_APLICAVEL_SN, ICMS_MVA, ICMS_MVA_AJUSTADA, "
                                             "ICMS_MVA_AJUSTADA_4, ICMS_ST, ICMS_ST_RED_BC, FECP");

// Leaves ICMS_INTER_ESTADUAL at its default, because its source differs: the exception row or the
// pair of states.
REGISTRO_ALIQUOTAS_ICMS stateRates(const platform::RowReader& row)
{
    REGISTRO_ALIQUOTAS_ICMS rates;
    rates.ICMS_INTERNO = row.decimal(QStringLiteral("ICMS_INTERNO"));
    rates.ICMS_RED_BC = row.decimal(QStringLiteral("ICMS_RED_BC"));
    rates.ICMS_DIFERIMENTO = row.decimal(QStringLiteral("ICMS_DIFERIMENTO"));
    rates.ICMS_APLICAVEL_SN = row.decimal(QStringLiteral("ICMS_APLICAVEL_SN"));
    rates.ICMS_MVA = row.decimal(QStringLiteral("ICMS_MVA"));
    rates.ICMS_MVA_AJUSTADA = row.decimal(QStringLiteral("ICMS_MVA_AJUSTADA"));
    rates.ICMS_MVA_AJUSTADA_4 = row.decimal(QStringLiteral("ICMS_MVA_AJUSTADA_4"));
    rates.ICMS_ST = row.decimal(QStringLiteral("ICMS_ST"));
    rates.ICMS_ST_RED_BC = row.decimal(QStringLiteral("ICMS_ST_RED_BC"));
    rates.FECP = row.decimal(QStringLiteral("FECP"));
    return rates;
}

qint64 stateId(platform::Database& db, const QString& uf)
{
    if (uf.isEmpty())
        return 0;
    return db.scalar(QStringLiteral("SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"), { uf }).toLongLong();
}

qint64 ncmId(platform::Database& db, const QString& ncm)
{
    if (ncm.isEmpty())
        return 0;
    // When several rows carry the same code, the lowest ID_NCM is used, and only that row's
    // exceptions are looked up.
    return db.scalar(QStringLiteral("SELECT ID_NCM FROM NCM WHERE NCM = ? ORDER BY ID_NCM LIMIT 1"), { ncm }).toLongLong();
}

std::optional<REGISTRO_ALIQUOTAS_ICMS> stateRatesById(platform::Database& db, qint64 idEstado)
{
    const auto row
        = db.selectOne(QStringLiteral("SELECT ") + kStateColumns + QStringLiteral(" FROM ESTADOS WHERE ID_ESTADO = ?"), { idEstado });
    if (!row)
        return std::nullopt;
    return stateRates(*row);
}

} // namespace

QString ncmExceptionNotice()
{
    return QStringLiteral("Alíquotas por NCM detectadas.");
}

IcmsRatesLookup lookupIcmsRates(platform::Database& db, const QString& ufOrigem, const QString& ncm, const QString& ufDestino)
{
    const qint64 destino = stateId(db, ufDestino);
    const qint64 origem = stateId(db, ufOrigem);
    const qint64 idNcm = ncmId(db, ncm);

    // Runs before the origin is checked, so an exception is returned even when origem is 0.
    if (idNcm > 0 && destino > 0) {
        const auto exception = db.selectOne(QStringLiteral("SELECT ") + kStateColumns
                + QStringLiteral(", ICMS_INTER_ESTADUAL FROM NCM_EXCECOES_ESTADO "
                                 "WHERE ID_NCM = ? AND ID_ESTADO = ? AND EXCLUIDO = ? ORDER BY ID_NCM_EXCECAO LIMIT 1"),
            { idNcm, destino, false });
        if (exception) {
            REGISTRO_ALIQUOTAS_ICMS rates = stateRates(*exception);
            // The exception row brings its own interstate rate, so ESTADOS_ALIQ_DESTINO is not
            // consulted on this path.
            rates.ICMS_INTER_ESTADUAL = exception->decimal(QStringLiteral("ICMS_INTER_ESTADUAL"));
            return { rates, true };
        }
    }

    if (origem == 0)
        return {};
    auto rates = stateRatesById(db, origem);
    if (!rates)
        return {};
    // Without a known destination the origin's ten rates are still returned, with the interstate
    // rate left at 0.
    if (destino > 0) {
        // A pair with no usable stored rate also falls back to 0: an origin with ICMS_INTERNO 18
        // then gives 18 and an interstate rate of 0.
        rates->ICMS_INTER_ESTADUAL
            = platform::Decimal::fromVariant(db.scalar(QStringLiteral("SELECT ICMS_INTER_ESTADUAL FROM ESTADOS_ALIQ_DESTINO "
                                                                      "WHERE ID_ESTADO_ORIGEM = ? AND ID_ESTADO_DESTINO = ?"),
                                                 { origem, destino }))
                  .value_or(platform::Decimal());
    }
    return { *rates, false };
}

REGISTRO_ALIQUOTAS_ICMS ALIQUOTAS_ICMS_NCM(
    platform::Database& db, platform::DialogService& dialogs, const QString& ufOrigem, const QString& ncm, const QString& ufDestino)
{
    const IcmsRatesLookup found = lookupIcmsRates(db, ufOrigem, ncm, ufDestino);
    if (found.ncmException) {
        // The dialog offers only Ok, so its answer is dropped. It appears on each call that meets
        // an exception; code that must stay silent calls lookupIcmsRates.
        static_cast<void>(dialogs.message({ .text = ncmExceptionNotice(),
            .title = QStringLiteral(" "),
            .icon = platform::MessageIcon::Information,
            .buttons = platform::MessageButtons::Ok }));
    }
    return found.rates;
}

REGISTRO_ALIQUOTAS_ICMS ALIQUOTAS_ICMS_ESTADO(platform::Database& db, const QString& uf)
{
    const qint64 id = stateId(db, uf);
    // Skips the second query when the UF led to no state.
    if (id == 0)
        return {};
    return stateRatesById(db, id).value_or(REGISTRO_ALIQUOTAS_ICMS {});
}

} // namespace common
