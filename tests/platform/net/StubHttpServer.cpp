#include "StubHttpServer.h"

#include <QByteArrayList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {

namespace {

// Bounds every wait, so a client that never writes cannot hold the server.
constexpr int kReadTimeoutMs = 2000;

int openLoopbackSocket(quint16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("stub server: no socket");
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("stub server: bind failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

bool waitReadable(int fd, int timeoutMs)
{
    pollfd watched { fd, POLLIN, 0 };
    return ::poll(&watched, 1, timeoutMs) > 0;
}

void sendAll(int fd, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return; // the client gave up: nothing more to say
        sent += n;
    }
}

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

StubHttpServer::StubHttpServer()
{
    m_listener = openLoopbackSocket(m_port);
    if (::listen(m_listener, 8) != 0) {
        ::close(m_listener);
        throw std::runtime_error("stub server: listen failed");
    }
    m_thread = std::thread([this] { serve(); });
}

StubHttpServer::~StubHttpServer()
{
    m_stopping = true;
    m_thread.join();
    ::close(m_listener);
}

QString StubHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void StubHttpServer::setDefaultReply(StubReply reply)
{
    const std::lock_guard lock(m_mutex);
    m_defaultReply = std::move(reply);
}

void StubHttpServer::setReply(const QByteArray& target, StubReply reply)
{
    const std::lock_guard lock(m_mutex);
    m_replies[target] = std::move(reply);
}

std::vector<QByteArray> StubHttpServer::requestedTargets() const
{
    const std::lock_guard lock(m_mutex);
    std::vector<QByteArray> targets;
    for (const StubRequest& request : m_requests)
        targets.push_back(request.target);
    return targets;
}

std::vector<StubRequest> StubHttpServer::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

quint16 StubHttpServer::closedPort()
{
    quint16 port = 0;
    ::close(openLoopbackSocket(port));
    return port;
}

StubReply StubHttpServer::replyFor(const QByteArray& target) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_replies.find(target);
    return found == m_replies.end() ? m_defaultReply : found->second;
}

void StubHttpServer::serve()
{
    while (!m_stopping) {
        if (!waitReadable(m_listener, 50))
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void StubHttpServer::answer(int connection)
{
    QByteArray head;
    while (!head.contains("\r\n\r\n")) {
        if (!waitReadable(connection, kReadTimeoutMs) || head.size() > 65536)
            return;
        char chunk[4096];
        const ssize_t n = ::recv(connection, chunk, sizeof chunk, 0);
        if (n <= 0)
            return;
        head.append(chunk, n);
    }
    // "GET <target> HTTP/1.1", then "Name: value" lines up to the blank one.
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    StubRequest request;
    request.target = requestLine.size() >= 2 ? requestLine[1] : QByteArray();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.emplace_back(line.left(colon), line.mid(colon + 1).trimmed());
    }
    const QByteArray target = request.target;
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(std::move(request));
    }
    const StubReply reply = replyFor(target);
    // Waits, but stops as soon as the client gives up, so the next request is served.
    const auto until = std::chrono::steady_clock::now() + reply.delay;
    while (!m_stopping && std::chrono::steady_clock::now() < until) {
        char probe = 0;
        if (waitReadable(connection, 10) && ::recv(connection, &probe, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
            return;
    }
    if (reply.dropConnection || m_stopping)
        return;

    QByteArray response = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
    response += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.omitContentLength)
        response += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    response += reply.extraHeaders;
    response += "Connection: close\r\n\r\n";
    sendAll(connection, response + reply.body);
}

} // namespace testing_support
