/*
 * Converts rate boxes between text and exact decimals. parseRateText trims the text, picks the
 * parser for the register's form and then applies the same column limits to both forms;
 * rateRefusal words the message for a text it rejects, and rateBoxText goes the other way.
 */
#include "fiscal/RateBoxText.h"

#include "platform/text/NumberFormat.h"

#include <algorithm>

namespace fiscal {

using namespace Qt::StringLiterals;

namespace {

// The rate columns are NUMERIC(9,4).
constexpr int kRatePlaces = 4;
// Nine digits with four after the mark leave five before it, so 100000 is the first value that
// does not fit.
const platform::Decimal kRateLimit = platform::Decimal::fromInt(100000);

bool allDigits(QStringView text)
{
    // True for an empty part, which is how "18," and ",5" get through; a sign or a space is
    // refused.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Digits with at most one decimal mark, "," or "."; at least one digit.
std::optional<platform::Decimal> parseCommaOrPoint(QStringView text)
{
    // Splits at the first mark only. In "1.234,5" the rest is "234,5", whose comma fails the digit
    // test, so grouped numbers are refused.
    const auto found = std::find_if(text.begin(), text.end(), [](QChar c) { return c == u',' || c == u'.'; });
    const qsizetype mark = found == text.end() ? -1 : found - text.begin();
    const QStringView integerPart = mark < 0 ? text : text.first(mark);
    const QStringView fractionPart = mark < 0 ? QStringView() : text.sliced(mark + 1);
    if (integerPart.isEmpty() && fractionPart.isEmpty())
        return std::nullopt;
    if (!allDigits(integerPart) || !allDigits(fractionPart) || fractionPart.size() > platform::Decimal::kMaxScale)
        return std::nullopt;
    QString machine = integerPart.isEmpty() ? u"0"_s : integerPart.toString();
    if (!fractionPart.isEmpty())
        machine += u'.' + fractionPart.toString();
    return platform::Decimal::fromSql(machine);
}

} // namespace

std::optional<platform::Decimal> parseRateText(const QString& text, RateTextForm form)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return platform::Decimal::fromInt(0);
    const std::optional<platform::Decimal> value
        = form == RateTextForm::PtBr ? platform::parseNumber(trimmed) : parseCommaOrPoint(trimmed);
    // Comparing with the rounded value detects excess places: 1,23456 would become 1,2346 and is
    // refused, while 1,50000 passes.
    if (!value || value->isNegative() || *value >= kRateLimit || value->rounded(kRatePlaces) != *value)
        return std::nullopt;
    return value->rounded(kRatePlaces);
}

QString rateRefusal(const QString& caption, const QString& text)
{
    // Both texts go into one arg call, so a "%2" typed by the user is not taken for a placeholder.
    return u"\"%1\": \"%2\" não é uma alíquota válida (um número de 0 a 99999,9999, com até 4 casas decimais)."_s.arg(
        caption.trimmed(), text);
}

QString rateBoxText(const platform::Decimal& value)
{
    // As many optional places as a decimal carries, so nothing is ever rounded away.
    return platform::formatNumber(value, u"0."_s + QString(platform::Decimal::kMaxScale, u'#'));
}

} // namespace fiscal
