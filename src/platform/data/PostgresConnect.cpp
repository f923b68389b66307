/*
 * Prepares libpq's connection parameters and drives its non-blocking connect against one deadline.
 * The settings become two parallel arrays ended by null, and the connecting loop then alternates
 * between waiting for the socket and letting libpq take its next step. The deadline is a fixed
 * point on a steady clock, so time spent in one step is taken from the later ones.
 */
#include "platform/data/PostgresConnect.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#endif

namespace platform::postgres_connect {

Words::Words(const ConnectionSettings& settings, std::chrono::milliseconds budget, const QList<std::pair<QByteArray, QByteArray>>& extra)
{
    add("host", settings.host.toUtf8());
    if (settings.port > 0)
        add("port", QByteArray::number(settings.port));
    add("dbname", settings.database.toUtf8());
    add("user", settings.user.toUtf8());
    add("password", settings.password.toUtf8());
    add("sslmode", settings.sslMode.toUtf8());
    // Rounded up to whole seconds: 2500 ms gives 3, while 800 ms gives 1 and is raised to 2.
    add("connect_timeout", QByteArray::number(std::max<qint64>(2, (budget.count() + 999) / 1000)));
    for (const auto& [word, value] : extra)
        add(word, value);
    // Pointers are taken only after the last add, as they point into the byte arrays the lists
    // hold.
    for (const QByteArray& word : m_words)
        m_keywords.push_back(word.constData());
    for (const QByteArray& value : m_texts)
        m_values.push_back(value.constData());
    m_keywords.push_back(nullptr);
    m_values.push_back(nullptr);
}

void Words::add(const QByteArray& word, const QByteArray& value)
{
    // Word and value are skipped together, which keeps both lists in step.
    if (value.isEmpty())
        return;
    m_words.append(word);
    m_texts.append(value);
}

bool awaitSocket(int socket, bool forReading, Clock::time_point until)
{
    for (;;) {
        // Reckoned anew each round, so an interrupted poll does not lengthen the wait; less than a
        // millisecond left becomes 0 and ends it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (socket < 0 || left <= 0)
            return false;
#ifdef Q_OS_WIN
        WSAPOLLFD waiting { static_cast<SOCKET>(socket), static_cast<SHORT>(forReading ? POLLRDNORM : POLLWRNORM), 0 };
        const int ready = ::WSAPoll(&waiting, 1, int(left));
#else
        pollfd waiting { socket, static_cast<short>(forReading ? POLLIN : POLLOUT), 0 };
        const int ready = ::poll(&waiting, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
#endif
        // A socket in error or hung up counts as ready too: libpq's next call meets the failure.
        return ready > 0;
    }
}

Connecting connectBy(PGconn* connection, Clock::time_point until)
{
    if (!connection || PQstatus(connection) == CONNECTION_BAD)
        return Connecting::Refused;
    // As libpq asks: wait until the socket can be written, then poll, and so on.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (polling != PGRES_POLLING_OK) {
        if (polling == PGRES_POLLING_FAILED)
            return Connecting::Refused;
        // The socket is asked for anew each round, since libpq may change it while connecting.
        if (!awaitSocket(PQsocket(connection), polling == PGRES_POLLING_READING, until))
            return Connecting::NotInTime;
        polling = PQconnectPoll(connection);
    }
    return Connecting::Done;
}

} // namespace platform::postgres_connect
