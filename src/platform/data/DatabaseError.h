#pragma once

#include <QString>

#include <stdexcept>

class QSqlError;

namespace platform {

// A failed database operation, carrying the driver's error number and the server's reason.
// The statement is kept for logs and tests only: what the user sees (userText(), what())
// never holds SQL text, nor the values the server may quote from it.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(QString nativeCode, QString driverText, QString databaseText, QString statement = {});
    static DatabaseError fromSqlError(const QSqlError& error, const QString& statement = {});
    static DatabaseError usage(const QString& text);

    const QString& nativeCode() const { return m_nativeCode; }
    const QString& driverText() const { return m_driverText; }
    const QString& databaseText() const { return m_databaseText; }
    const QString& statement() const { return m_statement; }
    // The server's reason alone: its first line, without the quoted statement, the position
    // marker or the error number the driver appends.
    QString reason() const;
    // "Erro <number>: <reason>" as shown to the user; our own refusals (no number) as written.
    QString userText() const;

private:
    QString m_nativeCode;
    QString m_driverText;
    QString m_databaseText;
    QString m_statement;
};

} // namespace platform
