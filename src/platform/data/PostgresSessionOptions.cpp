#include "platform/data/PostgresSessionOptions.h"

#include <QByteArrayList>
#include <QList>
#include <QRegularExpression>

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

namespace {

// set_config calls that give each name its value, for the session (`local` false) or the work alone.
QByteArray setCalls(const QList<std::pair<const char*, QByteArray>>& values, bool local)
{
    QByteArrayList calls;
    for (const auto& [name, value] : values)
        calls << QByteArrayLiteral("set_config('") + name + "', '" + value + (local ? "', true)" : "', false)");
    return calls.join(", ");
}

} // namespace

QByteArray sessionOpening(const ConnectionSettings& settings, const QByteArray& mark)
{
    const QByteArray keepalives = setCalls({
                                               {"tcp_keepalives_idle", QByteArray::number(keepaliveIdle(settings))},
                                               {"tcp_keepalives_interval", QByteArray::number(keepaliveInterval(settings))},
                                               {"tcp_keepalives_count", "3"},
                                           },
        false);
    // The check is left out where the server cannot make it; the mark comes last, once the rest
    // holds. The token is hexadecimal digits alone (PostgresSession): written into the text as it is.
    return QByteArrayLiteral("DO $$ BEGIN PERFORM ") + keepalives
        + QByteArrayLiteral("; BEGIN PERFORM set_config('client_connection_check_interval', '1000', false); "
                            "EXCEPTION WHEN OTHERS THEN NULL; END; PERFORM set_config('quintara.session', '")
        + mark + QByteArrayLiteral("', false); END $$");
}

QByteArray workSettings(const ConnectionSettings& settings, Work work, bool lifted)
{
    QList<std::pair<const char*, QByteArray>> values {
        {"DateStyle", "ISO"},
        {"bytea_output", "escape"},
        {"client_min_messages", "warning"},
        // Kept statements are planned for the values of each run. A plan made once for any value
        // takes a search's pattern for a selective one: with a trigram index it then reads the whole
        // index for a one-letter search, ten times the work of reading the rows. A unit that writes
        // keeps its plans: a write by key or a row's insert plans alike for any value, and planning it
        // again at every run cost about as much as the insert itself.
        {"plan_cache_mode", work == Work::WritingUnit ? "auto" : "force_custom_plan"},
        {"statement_timeout", "0"},
        // An upgrade waits for a lock as long as another session holds it: a watcher on a connection
        // of its own tells the wait (LockWaitWatch). The server's check of the program ends a step
        // whose program is gone, so nothing is left waiting on it.
        {"lock_timeout", lifted ? QByteArray("0") : QByteArray::number(lockWaitMilliseconds(settings))},
    };
    // Nor is an upgrade's step ended while its program works a long while between two statements (a
    // table copied by the program).
    if (work != Work::Read)
        values.append({"idle_in_transaction_session_timeout", lifted ? QByteArray("0") : QByteArray::number(qint64(idleUnitLimit(settings).count()) * 1000)});
    return setCalls(values, true);
}

namespace {

// The setting the proof reads where the mark is not the session's: never set by anyone, so the
// server refuses to read it, naming it, and with it the process that answered.
constexpr const char* kNotThisSession = "quintara.session_not_on_process_";

} // namespace

QByteArray sessionProof(const QByteArray& token, const QByteArray& process, const QByteArray& settings)
{
    // The token is hexadecimal digits alone (PostgresSession), the process as the server wrote it:
    // written into the text as they are. The settings come after the proof: nothing is set where it
    // fails.
    return QByteArrayLiteral("SELECT current_setting(CASE WHEN current_setting('quintara.session', true) = '") + token
        + QByteArrayLiteral("' AND ") + kServerProcess + QByteArrayLiteral(" = '") + process
        + QByteArrayLiteral("' THEN 'quintara.session' ELSE '") + kNotThisSession + QByteArrayLiteral("' || pg_backend_pid() END), ")
        + settings;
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
