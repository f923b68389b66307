#include "common/TextSearch.h"

#include "platform/data/Database.h"

#include <algorithm>

namespace common {

using namespace Qt::StringLiterals;

QString likePattern(const QString& text, MatchAt at, Wildcards wildcards)
{
    QString pattern = at == MatchAt::Anywhere ? u"%"_s : QString();
    for (const QChar c : text) {
        // PostgreSQL escapes with a backslash even without an ESCAPE clause: it is always
        // escaped, so both engines read the same pattern.
        if (c == u'\\' || (wildcards == Wildcards::Literal && (c == u'%' || c == u'_')))
            pattern += u'\\';
        pattern += c;
    }
    return pattern + u'%';
}

QString caseInsensitiveMatch(const platform::Dialect& dialect, const QString& expression, const QString& text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    return (ascii ? dialect.asciiCaseInsensitiveMatch : dialect.caseInsensitiveMatch).arg(expression);
}

const std::vector<LowerCaseCopy>& lowerCaseCopies()
{
    static const std::vector<LowerCaseCopy> copies {
        {u"ENTIDADE"_s, u"RazaoSocial"_s, u"RazaoSocial_LOWER"_s},
        {u"ENTIDADE"_s, u"Fantasia"_s, u"Fantasia_LOWER"_s},
        {u"ENTIDADE"_s, u"CNPJ"_s, u"CNPJ_LOWER"_s, MatchAt::Start},
        {u"ITEM"_s, u"DESCRI_EXT_ITEM"_s, u"DESCRI_EXT_ITEM_LOWER"_s},
        {u"ITEM"_s, u"COD_EXT_ITEM"_s, u"COD_EXT_ITEM_LOWER"_s, MatchAt::Start},
    };
    return copies;
}

QString lowerCaseCopyOf(const platform::Dialect& dialect, const QString& table, const QString& column)
{
    if (dialect.lowerCaseCopyColumn.isEmpty())
        return QString();
    for (const LowerCaseCopy& copy : lowerCaseCopies()) {
        if (copy.table.compare(table, Qt::CaseInsensitive) == 0 && copy.column.compare(column, Qt::CaseInsensitive) == 0)
            return copy.copy;
    }
    return QString();
}

TextSearch textSearch(const platform::Dialect& dialect, const QString& table, const QString& column, const QString& text,
                      MatchAt at, Wildcards wildcards)
{
    const QString pattern = likePattern(text, at, wildcards);
    // Folded by the server, never here: Qt's case mappings differ from the server's (ß, ſ),
    // and the copy holds the server's.
    if (const QString copy = lowerCaseCopyOf(dialect, table, column); !copy.isEmpty())
        return {u"%1 LIKE lower(?) ESCAPE '\\'"_s.arg(copy), pattern};
    return {caseInsensitiveMatch(dialect, platform::sqlIdentifier(platform::checkedColumnName(column)), text), pattern};
}

} // namespace common
