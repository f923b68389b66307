#pragma once

#include "platform/data/ConnectionSettings.h"

#include <QByteArray>
#include <QString>

namespace testing_support {

// libpq's connection words for a test's own client of the server (or the pooler) the settings
// name: no TLS, its connect bounded to 5 s.
inline QByteArray libpqInfo(const platform::ConnectionSettings& settings)
{
    QString info = QStringLiteral("host='%1' port=%2 dbname='%3' user='%4' sslmode=disable connect_timeout=5")
                       .arg(settings.host)
                       .arg(settings.port)
                       .arg(settings.database, settings.user);
    if (!settings.password.isEmpty())
        info += QStringLiteral(" password='%1'").arg(settings.password);
    return info.toUtf8();
}

} // namespace testing_support
