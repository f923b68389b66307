/*
 * Builds the PostgreSQL statements that insert and delete rows of COMMIT_MARKS, and turns token
 * lists into the array text those statements take and back again. A token from newToken is stored
 * by the mark statement, goes out again through tokenArray when it is to be cleared, and comes
 * back through tokensOf once deleted. No state is kept here, and only sweepOld runs SQL itself.
 */
#include "platform/data/CommitMarks.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <QRandomGenerator>
#include <QtDebug>

namespace platform {

namespace {

// The marks listed that no running unit holds: one that does (a lost unit the server still
// keeps) is left for a later clearing, never waited for.
const char* const kFreeListedMarks = "SELECT TOKEN FROM COMMIT_MARKS WHERE TOKEN = ANY (CAST(? AS VARCHAR(32)[])) FOR UPDATE SKIP LOCKED";

} // namespace

QString CommitMarks::createTableSql()
{
    return QStringLiteral("CREATE TABLE COMMIT_MARKS (TOKEN VARCHAR(32) NOT NULL PRIMARY KEY, WRITTEN_AT TIMESTAMP)");
}

QString CommitMarks::newToken()
{
    // Each 64-bit half is padded to 16 digits, so a token always has 32. Without the padding,
    // halves 1 and 0x23 would read the same as 0x12 and 3.
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    return QStringLiteral("%1%2").arg(bits[0], 16, 16, QLatin1Char('0')).arg(bits[1], 16, 16, QLatin1Char('0'));
}

// PostgreSQL runs both data-changing WITH parts to the end, though the final SELECT never reads
// `marking`. The listed-marks query replaces %1 ahead of VALUES, which is why its array is bound
// first and the new token second.
QString CommitMarks::markStatement()
{
    // The time in UTC, whatever the session's zone, so that the sweep compares like with like.
    return QStringLiteral("WITH cleared AS (DELETE FROM COMMIT_MARKS WHERE TOKEN IN (%1) RETURNING TOKEN), "
                          "marking AS (INSERT INTO COMMIT_MARKS (TOKEN, WRITTEN_AT) "
                          "VALUES (?, CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS TIMESTAMP))) "
                          "SELECT CAST(pg_current_xact_id() AS TEXT) AS id, CAST(ARRAY(SELECT TOKEN FROM cleared) AS TEXT) AS cleared")
        .arg(QLatin1String(kFreeListedMarks));
}

QString CommitMarks::clearStatement()
{
    return QStringLiteral("WITH cleared AS (DELETE FROM COMMIT_MARKS WHERE TOKEN IN (%1) RETURNING TOKEN) "
                          "SELECT CAST(ARRAY(SELECT TOKEN FROM cleared) AS TEXT) AS cleared")
        .arg(QLatin1String(kFreeListedMarks));
}

QString CommitMarks::tokenArray(const QStringList& tokens)
{
    // Tokens are hexadecimal digits: nothing in them needs quoting.
    return QLatin1Char('{') + tokens.join(QLatin1Char(',')) + QLatin1Char('}');
}

QStringList CommitMarks::tokensOf(const QString& array)
{
    QStringView inner = QStringView(array).trimmed();
    if (inner.startsWith(u'{'))
        inner = inner.sliced(1);
    if (inner.endsWith(u'}'))
        inner.chop(1);
    // "{}", the answer when nothing was cleared, must give an empty list, not one empty token,
    // hence the skipping of empty parts.
    QStringList tokens;
    for (const QStringView token : inner.split(u',', Qt::SkipEmptyParts))
        tokens.append(token.trimmed().toString());
    return tokens;
}

void CommitMarks::sweepOld(Database& db)
{
    if (db.engine() != Engine::Postgres || !db.keepsCommitMarks())
        return;
    try {
        const int swept = db.execute(QStringLiteral("DELETE FROM COMMIT_MARKS WHERE TOKEN IN (SELECT TOKEN FROM COMMIT_MARKS "
                                                    "WHERE WRITTEN_AT < CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS "
                                                    "TIMESTAMP) - INTERVAL '7 days' FOR UPDATE SKIP LOCKED)"));
        if (swept > 0)
            qInfo().noquote() << "marks of lost COMMIT answers older than a week swept:" << swept;
    } catch (const DatabaseError& error) {
        // Only database errors stop here; any other exception still reaches the caller.
        qWarning().noquote() << "the old marks of lost COMMIT answers were not swept:" << error.reason();
    }
}

} // namespace platform
