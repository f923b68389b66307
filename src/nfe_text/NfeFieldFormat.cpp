#include "nfe_text/NfeFieldFormat.h"

#include "platform/text/ControlCharacters.h"

#include "platform/text/NumberFormat.h"

#include <QDateTime>

namespace nfe_text {

namespace {

// Closes every field of the NF-e text and the EFD; inside a value it is one more blank.
constexpr QChar kFieldSeparator = u'|';

} // namespace

QString FORMATA_VALOR_2(const platform::Decimal& value)
{
    return platform::formatFileNumber(value, 2);
}

QString FORMATA_VALOR_3(const platform::Decimal& value)
{
    return platform::formatFileNumber(value, 3);
}

QString FORMATA_VALOR_4(const platform::Decimal& value)
{
    return platform::formatFileNumber(value, 4);
}

QString FORMATA_DATA_NFE(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString COMPLETA_ZEROS_6(const QString& text)
{
    return text.rightJustified(6, QLatin1Char('0'));
}

QString formatUnitValue(const platform::Decimal& value)
{
    QString text = platform::formatFileNumber(value, 8);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    qsizetype keep = text.size();
    while (keep > point + 3 && text[keep - 1] == QLatin1Char('0'))
        --keep;
    text.truncate(keep);
    return text;
}

QString formatWholeNumber(const platform::Decimal& value)
{
    return platform::formatFileNumber(value, 0);
}

QString formatTimestamp(const QDate& date, const QTime& time, const QTimeZone& zone)
{
    if (!date.isValid())
        return {};
    const QTime at = time.isValid() ? time : QTime(0, 0);
    const QDateTime moment(date, at, zone);
    const int offset = moment.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + at.toString(QStringLiteral("HH:mm:ss"))
        + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString firstChars(const QString& text, int n)
{
    // A cut may end on the blank between two words: the field routine trims it when written.
    return fieldText(text).left(n);
}

QString fieldText(const QString& text)
{
    return platform::fileFieldText(text, kFieldSeparator);
}

void appendField(QString& line, QStringView field)
{
    // A clean field goes in whole; only one holding "|", a control character, another blank
    // than the space or a space too many is rebuilt.
    if (platform::isFileFieldText(field, kFieldSeparator))
        line.append(field);
    else
        line.append(platform::fileFieldText(field, kFieldSeparator));
    line.append(kFieldSeparator);
}

qsizetype recordLineSize(const QString& identifier, const QStringList& fields)
{
    qsizetype size = identifier.size() + 2;
    for (const QString& field : fields)
        size += field.size() + 1;
    return size;
}

QString recordLine(const QString& identifier, const QStringList& fields)
{
    QString line;
    line.reserve(recordLineSize(identifier, fields));
    line.append(identifier);
    line.append(QLatin1Char('|'));
    for (const QString& field : fields)
        appendField(line, field);
    return line;
}

} // namespace nfe_text
