/*
 * Turns exact decimals into pt-BR text and back. For display, a mask is taken apart once per
 * thread and kept, then the value is rounded to the mask's places and its machine digits are laid
 * out between the mask's literal texts; the currency and plain forms are fixed masks over that
 * same path. Reading goes the other way: screen text is checked, rewritten as machine text and
 * handed to Decimal::fromSql. Identifier masks are filled separately, character by character.
 */
#include "platform/text/NumberFormat.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// True for an empty text as well, so callers must test for emptiness where it matters.
bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isAsciiDigit);
}

// A display mask taken apart: literal text around one run of placeholders.
struct NumberMask {
    QString prefix;
    QString suffix;
    int integerRequired = 0;
    int fractionRequired = 0;
    // Required and optional places together; the value is rounded here, and zeros beyond
    // fractionRequired are trimmed.
    int fractionTotal = 0;
    bool grouping = false;
};

// Copies literal mask text, turning "\x" into x.
QString unescape(QStringView text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size())
            ++i;
        result.append(text[i]);
    }
    return result;
}

// Finds the first and last placeholder, then counts between them: "###,##0.00#######" gives one
// required integer digit, two required decimals, nine decimals in total and grouping.
NumberMask parseMask(QStringView mask)
{
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\') {
            // An escaped character is skipped, so the zero in "\0" is literal text and not a
            // placeholder.
            ++i;
            continue;
        }
        if (mask[i] == u'0' || mask[i] == u'#') {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    NumberMask parsed;
    if (first < 0) {
        parsed.prefix = unescape(mask);
        return parsed;
    }
    // A mask such as ".00" starts at its decimal point.
    if (first > 0 && mask[first - 1] == u'.' && (first < 2 || mask[first - 2] != u'\\'))
        --first;
    parsed.prefix = unescape(mask.first(first));
    parsed.suffix = unescape(mask.sliced(last + 1));

    bool inFraction = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = mask[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'.') {
            inFraction = true;
        } else if (c == u',') {
            parsed.grouping = parsed.grouping || !inFraction;
        } else if (c == u'0') {
            ++(inFraction ? parsed.fractionRequired : parsed.integerRequired);
            parsed.fractionTotal += inFraction ? 1 : 0;
        } else if (c == u'#' && inFraction) {
            // A '#' before the point needs no count, because integer digits are never cut to the
            // mask's width.
            ++parsed.fractionTotal;
        }
    }
    // Decimal holds at most 18 places; the required count must then be capped too, or it could
    // exceed the total.
    parsed.fractionTotal = std::min(parsed.fractionTotal, Decimal::kMaxScale);
    parsed.fractionRequired = std::min(parsed.fractionRequired, parsed.fractionTotal);
    return parsed;
}

// A list formats column after column through the same few masks: each thread keeps the last
// masks it took apart, so that a cell costs no parse.
const NumberMask& parsedMask(QStringView mask)
{
    struct Parsed {
        QString mask;
        NumberMask parsed;
    };
    constexpr std::size_t kKept = 8;
    // The returned reference is good only until this thread's next call: push_back may move the
    // entries, and a full list has them overwritten.
    thread_local std::vector<Parsed> kept;
    thread_local std::size_t nextOut = 0;
    for (const Parsed& entry : kept) {
        if (entry.mask == mask)
            return entry.parsed;
    }
    Parsed entry{mask.toString(), parseMask(mask)};
    if (kept.size() < kKept) {
        kept.push_back(std::move(entry));
        return kept.back().parsed;
    }
    // Slots are reused in turn: the ninth different mask replaces slot 0, the tenth slot 1.
    Parsed& out = kept[nextOut];
    nextOut = (nextOut + 1) % kKept;
    out = std::move(entry);
    return out.parsed;
}

} // namespace

QString formatNumber(const Decimal& value, QStringView mask)
{
    const NumberMask& parsed = parsedMask(mask);
    // The sign is taken from this rounded value, so -0.004 at two places shows no minus.
    const Decimal shown = value.rounded(parsed.fractionTotal);

    const QString machine = shown.abs().toSql();
    const qsizetype point = machine.indexOf(u'.');
    QStringView integerDigits = point < 0 ? QStringView(machine) : QStringView(machine).first(point);
    QStringView fractionDigits = point < 0 ? QStringView() : QStringView(machine).sliced(point + 1);

    // Without a required integer digit the lone zero goes: 0.5 under "#.0" gives ",5", and 0 under
    // "#" gives an empty text.
    if (integerDigits == u"0" && parsed.integerRequired == 0)
        integerDigits = {};
    while (fractionDigits.size() > parsed.fractionRequired && fractionDigits.endsWith(u'0'))
        fractionDigits.chop(1);
    // Missing required digits become leading zeros: 7 under "000" has a padding of 2 and gives
    // "007".
    const qsizetype padding = std::max<qsizetype>(0, parsed.integerRequired - integerDigits.size());
    const qsizetype integerSize = padding + integerDigits.size();

    // One text, sized once: sign, prefix, digits with their "." groups, decimals, suffix.
    QString text;
    text.reserve(1 + parsed.prefix.size() + integerSize + integerSize / 3 + 1 + fractionDigits.size() + parsed.suffix.size());
    if (shown.isNegative())
        text.append(u'-');
    text.append(parsed.prefix);
    for (qsizetype i = 0; i < integerSize; ++i) {
        // A point goes in wherever a multiple of three digits remains: with 1234 that is at i = 1,
        // giving "1.234". Padding zeros are grouped too.
        if (parsed.grouping && i > 0 && (integerSize - i) % 3 == 0)
            text.append(u'.');
        text.append(i < padding ? QChar(u'0') : integerDigits[i - padding]);
    }
    if (!fractionDigits.isEmpty()) {
        text.append(u',');
        text.append(fractionDigits);
    }
    text.append(parsed.suffix);
    return text;
}

QString formatPlainNumber(const Decimal& value)
{
    return formatNumber(value, u"0.#########");
}

QString formatCurrency(const Decimal& value)
{
    // Formatted without its sign, so that the minus can stand before the symbol.
    const QString digits = formatNumber(value.abs(), u"###,##0.00");
    // A value that rounds to zero cents shows no sign.
    const bool negative = value.isNegative() && digits != u"0,00";
    return (negative ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + digits;
}

// Traced for "-1.234,5": the sign is copied, the comma splits "1.234" from "5", the groups "1" and
// "234" are joined, and fromSql gets "-1234.5".
std::optional<Decimal> parseNumber(QStringView text)
{
    QStringView rest = text.trimmed();
    if (rest.isEmpty())
        return Decimal::fromInt(0);

    QString machine;
    if (rest.front() == u'-' || rest.front() == u'+') {
        if (rest.front() == u'-')
            machine.append(u'-');
        rest = rest.sliced(1);
    }

    const qsizetype comma = rest.indexOf(u',');
    const QStringView integerPart = comma < 0 ? rest : rest.first(comma);
    const QStringView fractionPart = comma < 0 ? QStringView() : rest.sliced(comma + 1);
    // Refuses a lone sign or comma, while ",5" still reads as 0.5 and "5," as 5.
    if (integerPart.isEmpty() && fractionPart.isEmpty())
        return std::nullopt;
    // A second comma lands in this part and fails the digit test. More than 18 places are refused
    // here because fromSql would round them.
    if (!allDigits(fractionPart) || fractionPart.size() > Decimal::kMaxScale)
        return std::nullopt;

    if (integerPart.contains(u'.')) {
        // Thousands groups: 1 to 3 digits, then groups of exactly 3.
        const auto groups = integerPart.split(u'.');
        // The point only ever groups thousands: "1.234" is 1234, and "1.23" is refused rather than
        // taken for a decimal.
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const bool sizeOk = i == 0 ? groups[i].size() >= 1 && groups[i].size() <= 3
                                       : groups[i].size() == 3;
            if (!sizeOk || !allDigits(groups[i]))
                return std::nullopt;
            machine.append(groups[i]);
        }
    } else {
        if (!allDigits(integerPart))
            return std::nullopt;
        machine.append(integerPart.isEmpty() ? QStringView(u"0") : integerPart);
    }
    if (!fractionPart.isEmpty()) {
        machine.append(u'.');
        machine.append(fractionPart);
    }
    return Decimal::fromSql(machine);
}

QString formatFileNumber(const Decimal& value, int places)
{
    return value.rounded(places).toSql();
}

QString formatWithMask(QStringView text, QStringView mask)
{
    qsizetype placeholders = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\')
            ++i;
        else if (mask[i] == u'0')
            ++placeholders;
    }
    if (text.size() > placeholders)
        return text.toString();

    // Now exactly as long as the placeholder count, so next cannot run past its end: "191" in
    // "000\-00" is filled to "00191" and gives "001-91".
    QString filled(placeholders - text.size(), u'0');
    filled.append(text);
    QString result;
    result.reserve(mask.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (mask[i] == u'\\' && i + 1 < mask.size())
            result.append(mask[++i]);
        else if (mask[i] == u'0')
            result.append(filled[next++]);
        else
            result.append(mask[i]);
    }
    return result;
}

} // namespace platform
