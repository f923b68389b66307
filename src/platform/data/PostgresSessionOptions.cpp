#include "platform/data/PostgresSessionOptions.h"

#include <QStringList>

#include <algorithm>

namespace platform {

int lockWaitMilliseconds(const ConnectionSettings& settings)
{
    return std::max(settings.statementTimeoutSeconds * 500, 100);
}

std::chrono::seconds idleUnitLimit(const ConnectionSettings& settings)
{
    return std::chrono::seconds(std::max(settings.idleUnitSeconds, 1));
}

QString postgresConnectOptions(const ConnectionSettings& settings, int connectSeconds)
{
    const int idle = std::clamp(settings.statementTimeoutSeconds / 2, 1, 30);
    const int interval = std::max(idle / 2, 1);
    const QStringList serverSettings {
        QStringLiteral("DateStyle=ISO"),
        QStringLiteral("bytea_output=escape"),
        QStringLiteral("client_min_messages=warning"),
        // Kept statements are planned for the values of each run. A plan made once for any
        // value takes a search's pattern for a selective one: with a trigram index it then
        // reads the whole index for a one-letter search, ten times the work of reading the rows.
        QStringLiteral("plan_cache_mode=force_custom_plan"),
        QStringLiteral("statement_timeout=0"),
        QStringLiteral("lock_timeout=%1").arg(lockWaitMilliseconds(settings)),
        QStringLiteral("idle_in_transaction_session_timeout=%1").arg(qint64(idleUnitLimit(settings).count()) * 1000),
        QStringLiteral("tcp_keepalives_idle=%1").arg(idle),
        QStringLiteral("tcp_keepalives_interval=%1").arg(interval),
        QStringLiteral("tcp_keepalives_count=3"),
    };
    // Qt's driver joins its options with blanks: none may hold ";".
    QString options = QStringLiteral("connect_timeout=%1;client_encoding=UTF8;").arg(connectSeconds);
    options += QStringLiteral("options='-c %1';").arg(serverSettings.join(QStringLiteral(" -c ")));
    options += QStringLiteral("keepalives=1;keepalives_idle=%1;keepalives_interval=%2;keepalives_count=3;tcp_user_timeout=%3")
                   .arg(idle)
                   .arg(interval)
                   .arg(std::max(settings.statementTimeoutSeconds, 1) * 1000);
    if (!settings.sslMode.isEmpty())
        options += QStringLiteral(";sslmode=") + settings.sslMode;
    return options;
}

} // namespace platform
