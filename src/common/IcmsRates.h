#pragma once

#include "platform/text/Decimal.h"

#include <QString>

namespace platform {
class Database;
class DialogService;
} // namespace platform

// The ICMS parameters of a sale from one state to another for one NCM code: per state
// (ESTADOS), per pair of states (ESTADOS_ALIQ_DESTINO, the interstate rate) and, as
// exceptions, per NCM code and destination state (NCM_EXCECOES_ESTADO).
namespace common {

// Percentages as stored (18 means 18 %); a missing or empty source is 0, and all zeros
// means nothing was found.
struct REGISTRO_ALIQUOTAS_ICMS {
    platform::Decimal ICMS_INTERNO;
    platform::Decimal ICMS_RED_BC;
    platform::Decimal ICMS_DIFERIMENTO;
    platform::Decimal ICMS_APLICAVEL_SN;
    platform::Decimal ICMS_MVA;
    platform::Decimal ICMS_MVA_AJUSTADA;
    platform::Decimal ICMS_MVA_AJUSTADA_4;
    platform::Decimal ICMS_ST;
    platform::Decimal ICMS_ST_RED_BC;
    platform::Decimal FECP;
    platform::Decimal ICMS_INTER_ESTADUAL;

    bool operator==(const REGISTRO_ALIQUOTAS_ICMS&) const = default;
};

// The rates that apply and whether they came from an NCM exception.
struct IcmsRatesLookup {
    REGISTRO_ALIQUOTAS_ICMS rates;
    bool ncmException = false;
};

// The notice shown when an NCM exception supplies the rates.
[[nodiscard]] QString ncmExceptionNotice();

// The live exception of the NCM code for the destination state wins, whatever the origin,
// with its own interstate rate. Otherwise the origin state's ten rates and the interstate
// rate of the pair (origin, destination); all zeros when the origin is empty or unknown.
// An empty argument skips the lookups that need it. Shows nothing.
[[nodiscard]] IcmsRatesLookup lookupIcmsRates(
    platform::Database& db, const QString& ufOrigem, const QString& ncm, const QString& ufDestino);

// lookupIcmsRates, saying "Alíquotas por NCM detectadas." when an exception applies.
[[nodiscard]] REGISTRO_ALIQUOTAS_ICMS ALIQUOTAS_ICMS_NCM(
    platform::Database& db, platform::DialogService& dialogs, const QString& ufOrigem, const QString& ncm, const QString& ufDestino);

// The ten rates of one state; ICMS_INTER_ESTADUAL is always 0. All zeros for an empty or
// unknown UF.
[[nodiscard]] REGISTRO_ALIQUOTAS_ICMS ALIQUOTAS_ICMS_ESTADO(platform::Database& db, const QString& uf);

} // namespace common
