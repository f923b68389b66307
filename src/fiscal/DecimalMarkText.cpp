#include "fiscal/DecimalMarkText.h"

#include "platform/text/NumberFormat.h"

namespace fiscal {

std::optional<platform::Decimal> parseEitherMarkDecimal(QStringView text)
{
    QString number = text.trimmed().toString();
    if (number.isEmpty())
        return std::nullopt;
    number.replace(u'.', u',');
    // The pt-BR reader would take a "." as thousands grouping; here every mark is decimal.
    if (number.count(u',') > 1)
        return std::nullopt;
    return platform::parseNumber(number);
}

QString formatExactDecimal(const platform::Decimal& value)
{
    QString mask = QStringLiteral("0.");
    mask.append(QString(platform::Decimal::kMaxScale, u'#'));
    return platform::formatNumber(value, mask);
}

} // namespace fiscal
