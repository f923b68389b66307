#include "platform/data/ConnectRefusal.h"

#include "platform/data/DatabaseError.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace platform {

namespace {

// The server's words for a login at its CONNECTION LIMIT, and PgBouncer's for its pause after a log-in
// the server refused it (server_login_retry).
const QLatin1String kLoginLimitWords("too many connections for role");
const QLatin1String kPauseWords("server login has been failing");

// PgBouncer's refusals (and the server's that it passes on), as it words them: its own texts are
// never translated, and come under its one code.
ConnectRefusal poolerRefusal(const QString& text)
{
    struct Words {
        QRegularExpression pattern;
        ConnectRefusal refusal;
    };
    static const std::vector<Words> known {
        {QRegularExpression(QStringLiteral("no such database|database \"[^\"]*\" does not exist")), ConnectRefusal::Database},
        {QRegularExpression(QStringLiteral("authentication failed|no such user|role \"[^\"]*\" does not exist|"
                                           "not permitted to log in|permission denied for database")),
            ConnectRefusal::Login},
        {QRegularExpression(kLoginLimitWords), ConnectRefusal::LoginFull},
        {QRegularExpression(QStringLiteral("too many (connections|clients)|no more connections allowed|"
                                           "remaining connection slots are reserved")),
            ConnectRefusal::Full},
        {QRegularExpression(kPauseWords), ConnectRefusal::PoolerLoginPaused},
        {QRegularExpression(QStringLiteral("database system is (starting up|shutting down|"
                                           "in recovery mode)|cannot connect|server conn crashed|pgbouncer cannot connect")),
            ConnectRefusal::NotResponding},
    };
    for (const Words& words : known)
        if (words.pattern.match(text).hasMatch())
            return words.refusal;
    return ConnectRefusal::Other;
}

ConnectRefusal serverRefusal(const QString& state, const QString& text)
{
    static const QStringList login {QStringLiteral("28P01"), QStringLiteral("28000"), QStringLiteral("42501")};
    if (login.contains(state))
        return ConnectRefusal::Login;
    if (state == QLatin1String("3D000"))
        return ConnectRefusal::Database;
    if (state == QLatin1String("53300"))
        return text.contains(kLoginLimitWords) ? ConnectRefusal::LoginFull : ConnectRefusal::Full;
    if (state == QLatin1String("57P03"))
        return ConnectRefusal::NotResponding;
    return poolerRefusal(text);
}

// The server's words at its limit: its own ("too many clients already"), but the slots it keeps
// for superusers ("remaining connection slots are reserved ..."), and the database's.
const QRegularExpression& serverLimitWords()
{
    static const QRegularExpression words(
        QStringLiteral("too many clients already|remaining connection slots are reserved|too many connections for database"));
    return words;
}

} // namespace

DatabaseFailure refusedAs(const DatabaseError& error)
{
    const QString& text = error.databaseText();
    if (text.contains(kLoginLimitWords))
        return DatabaseFailure::LoginFull;
    if (error.nativeCode() == QLatin1String("53300") || serverLimitWords().match(text).hasMatch())
        return DatabaseFailure::ServerFull;
    if (text.contains(kPauseWords))
        return DatabaseFailure::PoolerLoginPaused;
    return DatabaseFailure::Refusal;
}

ConnectRefusal connectRefusalOf(const DatabaseError& error)
{
    const QString& code = error.nativeCode();
    switch (error.failure()) {
    case DatabaseFailure::ServerUnreachable:
        // Not taken within the wait (nothing answered at the address, or the server took its time),
        // or taken and then given nothing run within it.
        return code.isEmpty() ? ConnectRefusal::NotResponding : serverRefusal(code, error.databaseText());
    case DatabaseFailure::ServerFull:
        // The server, or the database, at its limit of connections.
        return ConnectRefusal::Full;
    case DatabaseFailure::LoginFull:
        return ConnectRefusal::LoginFull;
    case DatabaseFailure::PoolerLoginPaused:
        return ConnectRefusal::PoolerLoginPaused;
    case DatabaseFailure::LoginGone:
        return ConnectRefusal::LoginRemade;
    case DatabaseFailure::Refusal:
        break;
    default:
        return ConnectRefusal::NotARefusal;
    }
    // The program's own refusal (its own words, no engine's): not the connection's.
    if (code.isEmpty() && error.databaseText().isEmpty())
        return ConnectRefusal::NotARefusal;
    // libpq's own failure, before any server spoke: the name, the address or the port.
    if (code.isEmpty())
        return ConnectRefusal::ServerNotFound;
    if (code.size() != 5)
        return ConnectRefusal::Other;
    return serverRefusal(code, error.databaseText());
}

} // namespace platform
