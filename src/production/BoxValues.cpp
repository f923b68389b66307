#include "production/BoxValues.h"

#include "platform/data/Database.h"
#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace production {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

QString notANumber(const QString& label)
{
    return u"Digite um número válido no campo \"%1\"."_s.arg(label);
}

QVariant emptyValue(EmptyBox empty)
{
    return empty == EmptyBox::Zero ? QVariant::fromValue(Decimal()) : QVariant();
}

} // namespace

BoxValue decimalBox(platform::Database& db, const QString& table, const QString& column, const QString& label, const QString& text,
    EmptyBox empty, bool round)
{
    if (text.trimmed().isEmpty())
        return { emptyValue(empty), {} };
    std::optional<Decimal> number = platform::parseNumber(text);
    if (!number || number->isNegative())
        return { {}, notANumber(label) };
    if (round) {
        if (const auto capacity = db.columnCapacity(table, column); capacity && capacity->kind == platform::ColumnCapacity::Kind::Decimal)
            number = number->rounded(capacity->scale);
    }
    const QVariant value = QVariant::fromValue(*number);
    if (!db.checkValue(table, column, value).isEmpty())
        return { {}, u"O valor do campo \"%1\" é grande demais ou tem casas decimais demais."_s.arg(label) };
    return { value, {} };
}

BoxValue wholeBox(const QString& label, const QString& text, EmptyBox empty)
{
    if (text.trimmed().isEmpty())
        return { empty == EmptyBox::Zero ? QVariant(qint64(0)) : QVariant(), {} };
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok || number < 0 || number > 2147483647)
        return { {}, notANumber(label) };
    return { number, {} };
}

BoxValue dateBox(const QString& label, const QString& text)
{
    if (text.trimmed().isEmpty())
        return { QVariant(), {} };
    const std::optional<QDate> date = platform::parseDate(text);
    if (!date)
        return { {}, u"Adicione uma data válida no campo \"%1\"."_s.arg(label) };
    return { *date, {} };
}

} // namespace production
