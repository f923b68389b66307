#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Field forms of the fiscal bookkeeping (EFD ICMS/IPI) text file. Pure functions of their
// arguments: no database, no locale; amounts always carry a decimal comma, which is what the
// accounting package reads.
namespace bookkeeping {

// One record line without its line end: "|", the identifier, "|", then each field closed by
// "|". Every field passes nfe_text::fieldText: no "|", no control character, single spaces,
// no blank at either end: ("0001", {"0"}) gives "|0001|0|".
[[nodiscard]] QString efdRecordLine(const QString& identifier, const QStringList& fields);

// "DDMMYYYY"; an invalid date gives the empty text.
[[nodiscard]] QString FORMATA_DATA_EFD(const QDate& date);

// "#####0.00" with a decimal comma, halves away from zero: 1234.5 gives "1234,50", 0.125
// gives "0,13". A missing value of a regular document is written "0,00", never empty.
[[nodiscard]] QString FORMATA_VALOR_EFD(const std::optional<platform::Decimal>& value);

// Rates per unit (ALIQ_PIS_QUANT, ALIQ_COFINS_QUANT) at exactly 4 places: 0.1234 gives
// "0,1234", a missing one "0,0000".
[[nodiscard]] QString formatPerUnitEfd(const std::optional<platform::Decimal>& value);

// Quantity bases (QUANT_BC_PIS, QUANT_BC_COFINS) at exactly the 3 places of the layout,
// halves away from zero: 12.3449 gives "12,345", a missing one "0,000".
[[nodiscard]] QString formatQuantityBaseEfd(const std::optional<platform::Decimal>& value);

// Quantities keep at least 2 and at most 5 places: 100 gives "100,00", 2.346 gives "2,346".
[[nodiscard]] QString formatQuantityEfd(const std::optional<platform::Decimal>& value);

// The text left-padded with "0" to 3 characters ("" gives "000", "1" gives "001"); a longer
// text has no 3-character form and gives nullopt, which the record writes as an empty field.
[[nodiscard]] std::optional<QString> COMPLETA_ZEROS_3(const QString& text);

// The free-text cleaning of the file; the same rule as the NF-e text file's.
[[nodiscard]] QString RETIRA_ACENTOS_EFD(const QString& text);

// The digits of a stored number, at most `maxLength` of them (0: no limit): phones, CEP,
// municipality codes. "(11) 5555-1234" gives "1155551234".
[[nodiscard]] QString digitsOnly(const QString& text, qsizetype maxLength = 0);

// A CEP as eight digits, left-padded with "0"; no digits give the empty text.
[[nodiscard]] QString cepField(const QString& stored);

// A phone or fax: its digits, the first 11 of them.
[[nodiscard]] QString phoneField(const QString& stored);

} // namespace bookkeeping
