#include "platform/data/PostgresSessionOptions.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace platform {

int lockWaitMilliseconds(const ConnectionSettings& settings)
{
    return std::max(settings.statementTimeoutSeconds * 500, 100);
}

std::chrono::seconds idleUnitLimit(const ConnectionSettings& settings)
{
    return std::chrono::seconds(std::max(settings.idleUnitSeconds, 1));
}

namespace {

int keepaliveIdle(const ConnectionSettings& settings)
{
    return std::clamp(settings.statementTimeoutSeconds / 2, 1, 30);
}

int keepaliveInterval(const ConnectionSettings& settings)
{
    return std::max(keepaliveIdle(settings) / 2, 1);
}

} // namespace

QList<std::pair<QByteArray, QByteArray>> postgresConnectOptions(const ConnectionSettings& settings)
{
    return {
        {"client_encoding", "UTF8"},
        {"keepalives", "1"},
        {"keepalives_idle", QByteArray::number(keepaliveIdle(settings))},
        {"keepalives_interval", QByteArray::number(keepaliveInterval(settings))},
        {"keepalives_count", "3"},
        {"tcp_user_timeout", QByteArray::number(std::max(settings.statementTimeoutSeconds, 1) * 1000)},
    };
}

QString postgresSessionSettings(const ConnectionSettings& settings, const QByteArray& mark)
{
    const QList<std::pair<const char*, QString>> values {
        {"client_encoding", QStringLiteral("UTF8")},
        {"DateStyle", QStringLiteral("ISO")},
        {"bytea_output", QStringLiteral("escape")},
        {"client_min_messages", QStringLiteral("warning")},
        // Kept statements are planned for the values of each run. A plan made once for any
        // value takes a search's pattern for a selective one: with a trigram index it then
        // reads the whole index for a one-letter search, ten times the work of reading the rows.
        {"plan_cache_mode", QStringLiteral("force_custom_plan")},
        {"statement_timeout", QStringLiteral("0")},
        {"lock_timeout", QString::number(lockWaitMilliseconds(settings))},
        {"idle_in_transaction_session_timeout", QString::number(qint64(idleUnitLimit(settings).count()) * 1000)},
        {"tcp_keepalives_idle", QString::number(keepaliveIdle(settings))},
        {"tcp_keepalives_interval", QString::number(keepaliveInterval(settings))},
        {"tcp_keepalives_count", QStringLiteral("3")},
    };
    QStringList calls;
    for (const auto& [name, value] : values)
        calls << QStringLiteral("set_config('%1', '%2', false)").arg(QLatin1String(name), value);
    // The check is left out where the server cannot make it (kServerChecksTheProgram); the mark
    // comes last, once everything else holds.
    return QStringLiteral("DO $$ BEGIN PERFORM %1; "
                          "BEGIN PERFORM set_config('client_connection_check_interval', '1000', false); "
                          "EXCEPTION WHEN OTHERS THEN NULL; END; "
                          "PERFORM set_config('quintara.session', '%2', false); END $$")
        .arg(calls.join(QStringLiteral(", ")), QString::fromLatin1(mark));
}

namespace {

// The setting the proof reads where the mark is not the session's: never set by anyone, so the
// server refuses to read it, naming it, and with it the process that answered.
constexpr const char* kNotThisSession = "quintara.session_not_on_process_";

} // namespace

QByteArray sessionProof(const QByteArray& token, int process)
{
    // The token is hexadecimal digits alone (PostgresSession): written into the text as it is.
    return QByteArrayLiteral("SELECT current_setting(CASE WHEN current_setting('quintara.session', true) = '") + token
        + QByteArrayLiteral("' AND pg_backend_pid() = ") + QByteArray::number(process) + QByteArrayLiteral(" THEN 'quintara.session' ELSE '")
        + kNotThisSession + QByteArrayLiteral("' || pg_backend_pid() END)");
}

std::optional<int> sessionUnprovenOn(const DatabaseError& error)
{
    if (error.nativeCode() != QLatin1String("42704"))
        return std::nullopt;
    static const QRegularExpression process(QRegularExpression::escape(QLatin1String(kNotThisSession)) + QStringLiteral("([0-9]+)"));
    const QRegularExpressionMatch found = process.match(error.databaseText());
    if (!found.hasMatch())
        return std::nullopt;
    return found.captured(1).toInt();
}

} // namespace platform
