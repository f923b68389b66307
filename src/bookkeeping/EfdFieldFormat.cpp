/*
 * Turns dates, decimals and stored texts into field texts and joins them into record lines. The
 * number formatters share one path: a missing value becomes zero, formatFileNumber writes it with
 * a point at a fixed number of places, and withComma swaps the point.
 */
#include "bookkeeping/EfdFieldFormat.h"

#include "common/FiscalTextRoutines.h"
#include "nfe_text/NfeFieldFormat.h"
#include "platform/text/NumberFormat.h"

namespace bookkeeping {

namespace {

QString withComma(QString text)
{
    // Replaces every point, so the text must come without thousands separators.
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

} // namespace

QString efdRecordLine(const QString& identifier, const QStringList& fields)
{
    QString line;
    line.reserve(nfe_text::recordLineSize(identifier, fields));
    line.append(QLatin1Char('|'));
    nfe_text::appendField(line, identifier);
    for (const QString& field : fields)
        nfe_text::appendField(line, field);
    return line;
}

QString FORMATA_DATA_EFD(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")) : QString();
}

QString FORMATA_VALOR_EFD(const std::optional<platform::Decimal>& value)
{
    return withComma(platform::formatFileNumber(value.value_or(platform::Decimal()), 2));
}

QString formatPerUnitEfd(const std::optional<platform::Decimal>& value)
{
    return withComma(platform::formatFileNumber(value.value_or(platform::Decimal()), 4));
}

QString formatQuantityBaseEfd(const std::optional<platform::Decimal>& value)
{
    return withComma(platform::formatFileNumber(value.value_or(platform::Decimal()), 3));
}

QString formatQuantityEfd(const std::optional<platform::Decimal>& value)
{
    // Five places are written first, then zeros are cut from the right while more than two places
    // remain. "2.34600" stops at the 6 and gives "2,346"; "100.00000" stops at point + 3 and gives
    // "100,00".
    QString text = platform::formatFileNumber(value.value_or(platform::Decimal()), 5);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    qsizetype keep = text.size();
    while (keep > point + 3 && text[keep - 1] == QLatin1Char('0'))
        --keep;
    text.truncate(keep);
    return withComma(text);
}

std::optional<QString> COMPLETA_ZEROS_3(const QString& text)
{
    if (text.size() > 3)
        return std::nullopt;
    return text.rightJustified(3, QLatin1Char('0'));
}

QString RETIRA_ACENTOS_EFD(const QString& text)
{
    return common::RETIRA_ACENTOS(text);
}

QString digitsOnly(const QString& text, qsizetype maxLength)
{
    QString digits;
    for (const QChar c : text) {
        // Compares with ASCII digits, since QChar::isDigit would also accept the digits of other
        // scripts.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    if (maxLength > 0)
        digits.truncate(maxLength);
    return digits;
}

QString cepField(const QString& stored)
{
    const QString digits = digitsOnly(stored);
    // Without the empty check a missing CEP would be padded to "00000000". "1310100" gives
    // "01310100"; more than eight digits stay uncut.
    return digits.isEmpty() ? QString() : digits.rightJustified(8, QLatin1Char('0'));
}

QString phoneField(const QString& stored)
{
    return digitsOnly(stored, 11);
}

} // namespace bookkeeping
