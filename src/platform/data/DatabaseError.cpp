#include "platform/data/DatabaseError.h"

#include <QSqlError>

namespace platform {

namespace {
QString combinedText(const QString& driverText, const QString& databaseText)
{
    if (databaseText.isEmpty())
        return driverText;
    if (driverText.isEmpty())
        return databaseText;
    return databaseText + QLatin1String(" (") + driverText + QLatin1Char(')');
}
} // namespace

DatabaseError::DatabaseError(QString nativeCode, QString driverText, QString databaseText, QString statement)
    : std::runtime_error(combinedText(driverText, databaseText).toStdString())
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

QString DatabaseError::userText() const
{
    const QString code = m_nativeCode.isEmpty() ? QStringLiteral("0") : m_nativeCode;
    return QStringLiteral("Erro %1: %2").arg(code, combinedText(m_driverText, m_databaseText));
}

} // namespace platform
