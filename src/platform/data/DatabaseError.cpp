#include "platform/data/DatabaseError.h"

#include <QRegularExpression>
#include <QSqlError>

namespace platform {

namespace {

// PostgreSQL's message is "ERROR:  reason\nLINE 1: <statement>\n  ^\nDETAIL: ..." and the Qt
// driver appends "(SQLSTATE)"; SQLite's syntax errors start with 'near "<token>": '. Only
// the reason stays.
QString reasonOf(const QString& text)
{
    QString reason = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC|ERRO|PÂNICO):\\s*"));
    static const QRegularExpression sqlState(QStringLiteral("\\s*\\([0-9A-Z]{5}\\)$"));
    static const QRegularExpression sqliteNear(QStringLiteral("^near \"[^\"]*\":\\s*"));
    static const QRegularExpression postgresNear(QStringLiteral("\\s+at or near \"[^\"]*\"|\\s+at end of input"));
    reason.remove(severity);
    reason.remove(sqlState);
    reason.remove(sqliteNear);
    reason.remove(postgresNear);
    return reason.trimmed();
}

// Our own texts (usage errors, the driver's) are shown whole.
QString userReason(const QString& driverText, const QString& databaseText)
{
    const QString reason = reasonOf(databaseText);
    return reason.isEmpty() ? driverText : reason;
}

} // namespace

DatabaseError::DatabaseError(QString nativeCode, QString driverText, QString databaseText, QString statement)
    : std::runtime_error(userReason(driverText, databaseText).toStdString())
    , m_nativeCode(std::move(nativeCode))
    , m_driverText(std::move(driverText))
    , m_databaseText(std::move(databaseText))
    , m_statement(std::move(statement))
{
}

DatabaseError DatabaseError::fromSqlError(const QSqlError& error, const QString& statement)
{
    return DatabaseError(error.nativeErrorCode(), error.driverText(), error.databaseText().trimmed(), statement);
}

DatabaseError DatabaseError::usage(const QString& text)
{
    return DatabaseError(QString(), text, QString());
}

QString DatabaseError::reason() const
{
    return userReason(m_driverText, m_databaseText);
}

// The engine's code leads what the engine said; our own refusals (no code) are shown as they
// are written, never as "Erro 0:".
QString DatabaseError::userText() const
{
    if (m_nativeCode.isEmpty())
        return reason();
    return QStringLiteral("Erro %1: %2").arg(m_nativeCode, reason());
}

} // namespace platform
