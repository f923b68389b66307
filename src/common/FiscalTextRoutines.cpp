#include "common/FiscalTextRoutines.h"

#include "platform/text/FileCharacters.h"

#include <algorithm>
#include <utility>

namespace common {

namespace {

constexpr char16_t kRemoved[] = {
    u'\'', u'.', u'-', u'_', u'/', u'\\', u',', u'*', u'(',
    u')', u'+', u'º', u'ª', u'"', u'$', u'&', u':',
};

// The files' field separator: a blank, so the words on either side stay apart.
constexpr QChar kSeparator = u'|';

// Applied one after the other, in this order; "~E" and the like are typed
// accents that arrive as two characters.
constexpr std::pair<const char16_t*, const char16_t*> kFolded[] = {
    {u"Ç", u"C"},
    {u"Ã", u"A"}, {u"Á", u"A"}, {u"À", u"A"}, {u"Â", u"A"},
    {u"~E", u"E"}, {u"É", u"E"}, {u"È", u"E"}, {u"Ê", u"E"},
    {u"~I", u"I"}, {u"Í", u"I"}, {u"Ì", u"I"}, {u"Î", u"I"},
    {u"Õ", u"O"}, {u"Ó", u"O"}, {u"Ò", u"O"}, {u"Ô", u"O"},
    {u"~U", u"U"}, {u"Ú", u"U"}, {u"Ù", u"U"}, {u"Û", u"U"},
    {u"ç", u"c"},
    {u"ã", u"a"}, {u"á", u"a"}, {u"à", u"a"}, {u"â", u"a"},
    {u"~e", u"e"}, {u"é", u"e"}, {u"è", u"e"}, {u"ê", u"e"},
    {u"~i", u"i"}, {u"í", u"i"}, {u"ì", u"i"}, {u"î", u"i"},
    {u"õ", u"o"}, {u"ó", u"o"}, {u"ò", u"o"}, {u"ô", u"o"},
    {u"~u", u"u"}, {u"ú", u"u"}, {u"ù", u"u"}, {u"û", u"u"},
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isUpperOrDigit(QChar c)
{
    return isDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

QString RETIRA_ACENTOS(const QString& text)
{
    // Most texts (codes, units) hold none of the characters below: only the upper case is left.
    const auto touched = [](QChar c) {
        if (c.unicode() >= 0x80 || c == QLatin1Char('~') || c == kSeparator)
            return true;
        for (const char16_t removed : kRemoved) {
            if (c.unicode() == removed)
                return true;
        }
        return false;
    };
    if (std::none_of(text.cbegin(), text.cend(), touched))
        return text.toUpper();
    // Plain first, as the field routine writes it: an accent pasted as a mark after its letter
    // ("c" and U+0327) is folded as the one letter it makes, a dash or a curly quote is the
    // "-" or the quote removed below, and "µ" and "ß" are "u" and "ss" before the upper case,
    // which keeps every character of a plain text and its count.
    QString cleaned = platform::plainFileText(text);
    cleaned.replace(kSeparator, QLatin1Char(' '));
    for (const char16_t removed : kRemoved)
        cleaned.remove(QChar(removed), Qt::CaseSensitive);
    for (const auto& [from, to] : kFolded)
        cleaned.replace(QString::fromUtf16(from), QString::fromUtf16(to), Qt::CaseSensitive);
    return cleaned.toUpper();
}

QString normaliseTaxId(const QString& stored)
{
    // Plain first, so that the upper case below never leaves the files' characters.
    const QString plain = platform::plainFileText(stored);
    QString digits;
    digits.reserve(plain.size());
    for (const QChar c : plain) {
        if (c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char('-') || c.isSpace())
            continue;
        digits.append(c.toUpper());
    }
    return digits;
}

TaxIdKind taxIdKind(const QString& normalised)
{
    if (normalised.size() == 14) {
        for (int i = 0; i < 12; ++i) {
            if (!isUpperOrDigit(normalised[i]))
                return TaxIdKind::Other;
        }
        return isDigit(normalised[12]) && isDigit(normalised[13]) ? TaxIdKind::Cnpj : TaxIdKind::Other;
    }
    if (normalised.size() == 11) {
        for (const QChar c : normalised) {
            if (!isDigit(c))
                return TaxIdKind::Other;
        }
        return TaxIdKind::Cpf;
    }
    return TaxIdKind::Other;
}

} // namespace common
