#include "platform/data/CommitMarks.h"

#include <QRandomGenerator>

namespace platform {

TableDef CommitMarks::tableDef()
{
    return TableDef(QString::fromLatin1(table)).key(QStringLiteral("ID_COMMIT_MARK")).text(QStringLiteral("TOKEN"), 32).notNull().unique({QStringLiteral("TOKEN")});
}

QString CommitMarks::newToken()
{
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    return QStringLiteral("%1%2").arg(bits[0], 16, 16, QLatin1Char('0')).arg(bits[1], 16, 16, QLatin1Char('0'));
}

QString CommitMarks::markStatement()
{
    return QStringLiteral("WITH cleared AS (DELETE FROM COMMIT_MARKS WHERE TOKEN = ANY (CAST(? AS VARCHAR(32)[]))) "
                          "INSERT INTO COMMIT_MARKS (TOKEN) VALUES (?) RETURNING CAST(pg_current_xact_id() AS TEXT)");
}

QString CommitMarks::tokenArray(const QStringList& tokens)
{
    // Tokens are hexadecimal digits: nothing in them needs quoting.
    return QLatin1Char('{') + tokens.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace platform
