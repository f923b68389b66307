#include "platform/data/DirectLink.h"

#include "platform/data/LibPq.h"
#include "platform/data/PostgresSessionOptions.h"

#include <QByteArray>

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#endif

namespace platform::direct_link {

namespace {

// An end of a socket as the server writes it: the address's text and the port; for a local
// socket, the path alone.
struct End {
    QByteArray address;
    int port = 0;
    bool local = false;
    QByteArray path;
};

End endOf(const sockaddr_storage& address, socklen_t size)
{
    End end;
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        end.address = text;
        end.port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        end.address = text;
        // The server writes an IPv4 peer of a dual socket as IPv4.
        if (end.address.startsWith("::ffff:") && end.address.contains('.'))
            end.address = end.address.mid(7);
        end.port = ntohs(v6->sin6_port);
#ifndef Q_OS_WIN
    } else if (address.ss_family == AF_UNIX) {
        end.local = true;
        const auto* un = reinterpret_cast<const sockaddr_un*>(&address);
        const qsizetype length = qsizetype(size) - qsizetype(offsetof(sockaddr_un, sun_path));
        end.path = QByteArray(un->sun_path, length > 0 ? qstrnlen(un->sun_path, size_t(length)) : 0);
#endif
    }
    (void)size;
    return end;
}

QByteArray valueAt(const AnsweredRow& row, int column)
{
    return column < row.size() && row.at(column) ? *row.at(column) : QByteArray();
}

} // namespace

QByteArray query()
{
    return QByteArrayLiteral("SELECT pg_backend_pid(), host(inet_client_addr()), inet_client_port(), host(inet_server_addr()), "
                             "inet_server_port(), current_setting('port'), session_user, ")
        + kServerProcess;
}

bool holds(PGconn* connection, const AnsweredRow& serverView)
{
    if (!connection || serverView.size() < 6)
        return false;
    // The process answering is the one whose key the log-in gave.
    if (valueAt(serverView, 0).toInt() != PQbackendPID(connection) || PQbackendPID(connection) == 0)
        return false;
    const int socket = PQsocket(connection);
    sockaddr_storage own {};
    sockaddr_storage peer {};
    socklen_t ownSize = sizeof own;
    socklen_t peerSize = sizeof peer;
    if (socket < 0 || ::getsockname(socket, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0
        || ::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
        return false;
    const End program = endOf(own, ownSize);
    const End server = endOf(peer, peerSize);
    const QByteArray clientAddress = valueAt(serverView, 1);
    if (server.local) {
        // A local socket: the server sees a local client, and the socket the program reached is
        // the one the server listens on (its name ends in the server's port).
        return clientAddress.isEmpty() && server.path.endsWith(".s.PGSQL." + valueAt(serverView, 5));
    }
    return clientAddress == program.address && valueAt(serverView, 2).toInt() == program.port
        && valueAt(serverView, 3) == server.address && valueAt(serverView, 4).toInt() == server.port;
}

int process(const AnsweredRow& serverView)
{
    return valueAt(serverView, 0).toInt();
}

QByteArray processIdentity(const AnsweredRow& serverView)
{
    return valueAt(serverView, 7);
}

bool keyOfAPooler(PGconn* connection)
{
    // Linux's PID_MAX_LIMIT: no process number beyond it.
    constexpr int kLargestProcess = 4194304;
    const int key = connection ? PQbackendPID(connection) : 0;
    return key < 0 || key > kLargestProcess;
}

bool answeredByAPooler(PGconn* connection, const AnsweredRow& serverView)
{
    return connection && serverView.size() > 0 && process(serverView) != PQbackendPID(connection);
}

} // namespace platform::direct_link
