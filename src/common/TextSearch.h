#pragma once

#include "platform/data/Dialect.h"

#include <QString>
#include <QVariant>

namespace common {

// Where the typed text may stand in the column's value.
enum class MatchAt { Start, Anywhere };
// What a % or _ typed by the user means: the character itself, or the database's wildcard
// where the window keeps the old behaviour on purpose.
enum class Wildcards { Literal, Kept };

// One filter of a search box: SQL text for a WHERE clause with one bound parameter, and that
// parameter. Letter case never matters; the text is always bound, never spliced.
struct TextSearch {
    QString sql;
    QVariant pattern;
};

// "column LIKE ? ESCAPE '\'" in the dialect's case-insensitive form, for the typed text.
[[nodiscard]] TextSearch textSearch(const platform::Dialect& dialect, const QString& column, const QString& text,
                                    MatchAt at = MatchAt::Start, Wildcards wildcards = Wildcards::Literal);

// The LIKE pattern alone: the text with its escape character (and, when literal, its % and _)
// escaped by a backslash, followed by %, and led by % when it may stand anywhere.
[[nodiscard]] QString likePattern(const QString& text, MatchAt at, Wildcards wildcards);

} // namespace common
