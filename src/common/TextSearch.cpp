#include "common/TextSearch.h"

#include "platform/data/Database.h"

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

TextSearch textSearch(const platform::Dialect& dialect, const QString& column, const QString& text, MatchAt at,
                      Wildcards wildcards)
{
    return {u"%1 %2 ? ESCAPE '\\'"_s.arg(platform::sqlIdentifier(platform::checkedColumnName(column)),
                                           dialect.caseInsensitiveLike),
            likePattern(text, at, wildcards)};
}

} // namespace common
