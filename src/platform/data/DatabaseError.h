#pragma once

#include <QString>

#include <stdexcept>

class QSqlError;

namespace platform {

// A failed database operation, carrying the driver's error number and text so that the
// user sees what the server said.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(QString nativeCode, QString driverText, QString databaseText, QString statement = {});
    static DatabaseError fromSqlError(const QSqlError& error, const QString& statement = {});
    static DatabaseError usage(const QString& text);

    const QString& nativeCode() const { return m_nativeCode; }
    const QString& driverText() const { return m_driverText; }
    const QString& databaseText() const { return m_databaseText; }
    const QString& statement() const { return m_statement; }
    // "Erro <number>: <text>" as shown to the user.
    QString userText() const;

private:
    QString m_nativeCode;
    QString m_driverText;
    QString m_databaseText;
    QString m_statement;
};

} // namespace platform
