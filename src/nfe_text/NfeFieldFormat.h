#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

// Field forms of the NF-e text file (layout 4.00), shared by both layout variants. Pure
// functions of their arguments: no database, no locale.
namespace nfe_text {

// "." decimals, no grouping, exactly 2, 3 or 4 places, halves away from zero: 0.005 gives
// "0.01", -12.5 gives "-12.50".
[[nodiscard]] QString FORMATA_VALOR_2(const platform::Decimal& value);
[[nodiscard]] QString FORMATA_VALOR_3(const platform::Decimal& value);
[[nodiscard]] QString FORMATA_VALOR_4(const platform::Decimal& value);

// "YYYY-MM-DD"; an invalid date gives the empty text.
[[nodiscard]] QString FORMATA_DATA_NFE(const QDate& date);

// The text left-padded with "0" to 6 characters; a longer text comes back unpadded.
[[nodiscard]] QString COMPLETA_ZEROS_6(const QString& text);

// The unit values (vUnCom, vUnTrib): rounded at the 8th place, at least 2 and at most 8
// places, trailing zeros after the 2nd dropped: 2.5 gives "2.50", 0.125 gives "0.125".
[[nodiscard]] QString formatUnitValue(const platform::Decimal& value);

// A whole number without grouping (pICMSInterPart: 100 gives "100").
[[nodiscard]] QString formatWholeNumber(const platform::Decimal& value);

// The time stamps of record B: "YYYY-MM-DDThh:mm:ss" and the UTC offset that `zone` has at
// that moment ("-03:00"). An invalid date gives the empty text; an invalid time counts as
// midnight.
[[nodiscard]] QString formatTimestamp(const QDate& date, const QTime& time, const QTimeZone& zone);

// The first n characters of the text as the file writes it (fieldText: a blank folded or a
// character left out does not count, "Œ" written "OE" counts two), so that the field keeps
// within its length; the whole text when shorter.
[[nodiscard]] QString firstChars(const QString& text, int n);

// A field as the file may carry it (platform::fileFieldText with "|" as one more blank): every
// control character (a CR LF pair as one), every Unicode blank (the no-break space …) and every
// "|" a space, runs of them one space, no blank at either end: "Teta|Iota" gives "Teta Iota".
// Accents composed, invisible characters (U+200B, U+FEFF, the soft hyphen …) left out, a
// character the file's set lacks written plain ("—" gives "-") or left out (an emoji). So no
// value splits a field or a line, hides a character or glues two words, none begins or ends with
// the blank the NF-e schema's text pattern refuses, and none holds a character outside it.
[[nodiscard]] QString fieldText(const QString& text);

// One record line, without its line end: the identifier, then each field (through fieldText)
// closed by "|", the identifier itself closed by "|" as well: ("C02", {"123"}) gives
// "C02|123|", ("N", {}) gives "N|".
[[nodiscard]] QString recordLine(const QString& identifier, const QStringList& fields);

// Appends fieldText(field) and its closing "|" to a line being built: the one way a field
// reaches the NF-e text and the EFD.
void appendField(QString& line, QStringView field);

// The room a record line of these fields takes at most, its leading "|" included.
[[nodiscard]] qsizetype recordLineSize(const QString& identifier, const QStringList& fields);

} // namespace nfe_text
