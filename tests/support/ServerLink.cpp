#include "ServerLink.h"

#include "TestDatabase.h"

#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

namespace {

// A simple-protocol query holding COMMIT alone, as the driver sends it: 'Q', its length (4 + 7),
// then the text with its NUL.
const QByteArray kCommit = QByteArray("Q\0\0\0\x0b" "COMMIT\0", 12);

bool writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t written = ::send(fd, data, size_t(size), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

// The same in pieces of `piece` bytes, each sent on its own `pauseMs` after the last.
bool writeInPieces(int fd, const char* data, ssize_t size, int piece, int pauseMs)
{
    const int alone = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &alone, sizeof alone);
    for (ssize_t at = 0; at < size; at += piece) {
        if (at > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        if (!writeAll(fd, data + at, std::min<ssize_t>(piece, size - at)))
            return false;
    }
    return true;
}

// A receive buffer that keeps a slowed end's sender waiting on the line.
constexpr int kSmallBuffer = 32 * 1024;

// The program's own end of a link the relay accepted as `client`, where the program runs in this
// process: the socket whose ends are the link's, seen from the other side; -1 when there is none.
int programEndOf(int client)
{
    sockaddr_storage relayEnd {};
    sockaddr_storage programEnd {};
    socklen_t relaySize = sizeof relayEnd;
    socklen_t programSize = sizeof programEnd;
    if (::getsockname(client, reinterpret_cast<sockaddr*>(&relayEnd), &relaySize) != 0
        || ::getpeername(client, reinterpret_cast<sockaddr*>(&programEnd), &programSize) != 0)
        return -1;
    for (int fd = 0; fd < 4096; ++fd) {
        if (fd == client)
            continue;
        sockaddr_storage own {};
        sockaddr_storage peer {};
        socklen_t ownSize = sizeof own;
        socklen_t peerSize = sizeof peer;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &ownSize) == 0 && ownSize == programSize
            && std::memcmp(&own, &programEnd, programSize) == 0
            && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) == 0 && peerSize == relaySize
            && std::memcmp(&peer, &relayEnd, relaySize) == 0)
            return fd;
    }
    return -1;
}

// What a slowed end lets the relay take off its socket: its rate over the time since the last
// take, a tenth of a second's worth at most.
class Allowance {
public:
    explicit Allowance(int rate)
        : m_rate(rate)
    {
    }
    // What may be taken now (all `most` on an end that is not slowed).
    qsizetype now(int rate, qsizetype most)
    {
        if (rate <= 0)
            return most;
        const auto at = std::chrono::steady_clock::now();
        if (m_rate != rate) {
            m_rate = rate;
            m_last = at;
            m_credit = 0;
        }
        const double seconds = std::chrono::duration<double>(at - m_last).count();
        m_last = at;
        m_credit = std::min(m_credit + seconds * rate, rate / 10.0);
        return std::min(qsizetype(m_credit), most);
    }
    void took(qsizetype bytes) { m_credit = std::max(0.0, m_credit - double(bytes)); }

private:
    int m_rate;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    double m_credit = 0;
};

} // namespace

ServerLink::ServerLink(const QString& serverHost, int serverPort)
    : m_serverHost(serverHost)
    , m_serverPort(serverPort)
{
    listen();
    m_acceptor = std::thread([this] { acceptLoop(); });
}

ServerLink::~ServerLink()
{
    m_stopping = true;
    close();
    m_acceptor.join();
    std::vector<std::thread> relays;
    {
        std::lock_guard lock(m_mutex);
        relays.swap(m_relays);
    }
    for (std::thread& relay : relays)
        relay.join();
}

void ServerLink::cutAfterNextCommit(std::function<void()> thenDo)
{
    std::lock_guard lock(m_mutex);
    if (thenDo)
        m_commitActionRan = false;
    m_afterCommitCut = std::move(thenDo);
    m_commitCut = false;
    m_cutAfterCommit = true;
}

void ServerLink::beforeNextCommit(std::function<void()> action)
{
    beforeNextSending(kCommit, std::move(action));
}

void ServerLink::beforeNextSending(const QByteArray& bytes, std::function<void()> action)
{
    std::lock_guard lock(m_mutex);
    m_awaitedBytes = bytes;
    m_awaitedAction = std::move(action);
    m_commitActionRan = false;
    m_actionAwaited = true;
}

void ServerLink::cutOnNextSending(const QByteArray& bytes, qsizetype answerBytes, Cut how, std::function<void()> action)
{
    std::lock_guard lock(m_mutex);
    m_cutBytes = bytes;
    m_cutAnswerBytes = answerBytes;
    m_cutHow = how;
    m_cutAction = std::move(action);
    m_commitActionRan = false;
    m_cutAwaited = true;
}

void ServerLink::listen()
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(m_port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool bound = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Reopened at once, its port may still be held a moment by the accepting thread's wait on the
    // listener just closed.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!bound && m_port != 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        bound = ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    if (!bound || ::listen(listener, 16) != 0) {
        ::close(listener);
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    }
    socklen_t size = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    std::lock_guard lock(m_mutex);
    m_port = ntohs(address.sin_port);
    m_listener = listener;
    m_open = true;
}

void ServerLink::close()
{
    std::lock_guard lock(m_mutex);
    m_open = false;
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
    for (const int fd : m_links)
        ::shutdown(fd, SHUT_RDWR);
}

void ServerLink::refuseNewLinks()
{
    std::lock_guard lock(m_mutex);
    if (m_listener >= 0) {
        ::close(m_listener);
        m_listener = -1;
    }
}

void ServerLink::reopen()
{
    listen();
}

void ServerLink::acceptLoop()
{
    while (!m_stopping) {
        int listener = -1;
        {
            std::lock_guard lock(m_mutex);
            listener = m_listener;
        }
        if (listener < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        pollfd waiting { listener, POLLIN, 0 };
        if (::poll(&waiting, 1, 50) <= 0 || !(waiting.revents & POLLIN))
            continue;
        std::lock_guard lock(m_mutex);
        if (listener != m_listener || !m_open)
            continue;
        const int client = ::accept(listener, nullptr, nullptr);
        if (client < 0)
            continue;
        m_links.push_back(client);
        m_relays.emplace_back([this, client] { relay(client); });
    }
}

void ServerLink::relay(int client)
{
    const bool bornStalled = m_newStalled;
    const quint64 number = ++m_linksOpened;
    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_serverReadRate > 0)
        ::setsockopt(server, SOL_SOCKET, SO_RCVBUF, &kSmallBuffer, sizeof kSmallBuffer);
    // A program in this process is slowed by its own system, which paces what its socket sends:
    // the relay then takes its bytes as they come, so a relay kept from the processor never leaves
    // the program's end with a closed window, which the program's TCP time-out would end. A program
    // elsewhere waits on the relay's small receive buffer instead.
    const int programEnd = programEndOf(client);
    int pacedAt = 0;
    if (m_clientReadRate > 0 && programEnd < 0)
        ::setsockopt(client, SOL_SOCKET, SO_RCVBUF, &kSmallBuffer, sizeof kSmallBuffer);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(m_serverPort));
    ::inet_pton(AF_INET, m_serverHost.toLatin1().constData(), &address.sin_addr);
    const bool connected = ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    {
        std::lock_guard lock(m_mutex);
        m_links.push_back(server);
    }
    char buffer[65536];
    // What the server sent and the program is yet to get, on a slowed link.
    QByteArray held;
    qsizetype heldFrom = 0;
    auto lastSent = std::chrono::steady_clock::now();
    // What may be taken off each end by now, on a line slowed at that end.
    Allowance fromServer(m_serverReadRate);
    Allowance fromClient(m_clientReadRate);
    // cutOnNextSending's, once its bytes came on this link: the answer's bytes still let through
    // to the program (-1: no cut awaited), how the link is cut, and what runs first.
    qsizetype answerLeft = -1;
    Cut cutHow = Cut::None;
    std::function<void()> cutAction;
    bool reset = false;
    // Runs the awaited cut; whether the link ends here.
    const auto cutNow = [&] {
        if (cutAction)
            std::exchange(cutAction, {})();
        m_commitActionRan.store(true, std::memory_order_release);
        answerLeft = -1;
        reset = cutHow == Cut::Reset;
        return cutHow != Cut::None;
    };
    while (connected) {
        const quint64 stalledFrom = m_stalledFrom;
        if ((m_stalled || (bornStalled && m_newStalled) || number <= m_stalledUpTo || (stalledFrom > 0 && number >= stalledFrom))
            && !m_stopping) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (heldFrom < held.size()) {
            // As much as the rate allows since the last bytes went.
            const auto now = std::chrono::steady_clock::now();
            const int rate = m_bytesPerSecond;
            const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(now - lastSent).count();
            const qsizetype allowed = rate > 0 ? qsizetype(qint64(rate) * micros / 1000000) : held.size() - heldFrom;
            if (allowed > 0) {
                qsizetype count = std::min(allowed, held.size() - heldFrom);
                if (answerLeft >= 0)
                    count = std::min(count, answerLeft);
                if (!writeAll(client, held.constData() + heldFrom, count))
                    break;
                heldFrom += count;
                lastSent = now;
                if (answerLeft >= 0 && (answerLeft -= count) == 0 && cutNow())
                    break;
                if (heldFrom == held.size() || heldFrom > (1 << 20)) {
                    held.remove(0, heldFrom);
                    heldFrom = 0;
                }
            }
        }
        const bool holding = heldFrom < held.size();
        if (const int rate = m_clientReadRate; programEnd >= 0 && rate != pacedAt) {
            const unsigned pacing = rate > 0 ? unsigned(rate) : ~0U;
            ::setsockopt(programEnd, SOL_SOCKET, SO_MAX_PACING_RATE, &pacing, sizeof pacing);
            pacedAt = rate;
        }
        const qsizetype clientTake = programEnd >= 0 ? qsizetype(sizeof buffer) : fromClient.now(m_clientReadRate, sizeof buffer);
        const qsizetype serverTake = fromServer.now(m_serverReadRate, sizeof buffer);
        pollfd ends[2] { { client, short(clientTake > 0 ? POLLIN : 0), 0 }, { server, short(serverTake > 0 ? POLLIN : 0), 0 } };
        const bool waitingForRate = clientTake == 0 || serverTake == 0;
        if (::poll(ends, 2, holding || waitingForRate ? 5 : 200) < 0)
            break;
        if (ends[0].revents) {
            const ssize_t got = ::recv(client, buffer, size_t(clientTake), 0);
            if (got <= 0)
                break;
            fromClient.took(got);
            const bool swallowed = m_swallowCommit && QByteArray::fromRawData(buffer, got).contains(kCommit);
            if (swallowed) {
                m_swallowCommit = false;
                m_commitSwallowed = true;
                holdOpen(server);
                break;
            }
            const bool commit = m_cutAfterCommit && QByteArray::fromRawData(buffer, got).contains(kCommit);
            if (m_actionAwaited) {
                std::function<void()> action;
                bool awaited = false;
                {
                    std::lock_guard lock(m_mutex);
                    awaited = m_actionAwaited && QByteArray::fromRawData(buffer, got).contains(m_awaitedBytes);
                    if (awaited) {
                        m_actionAwaited = false;
                        action = std::exchange(m_awaitedAction, {});
                    }
                }
                if (action)
                    action();
                if (awaited)
                    m_commitActionRan.store(true, std::memory_order_release);
            }
            bool cutHere = false;
            if (m_cutAwaited) {
                std::lock_guard lock(m_mutex);
                if (m_cutAwaited && QByteArray::fromRawData(buffer, got).contains(m_cutBytes)) {
                    m_cutAwaited = false;
                    cutHere = true;
                    answerLeft = m_cutAnswerBytes;
                    cutHow = m_cutHow;
                    cutAction = std::exchange(m_cutAction, {});
                }
            }
            if (cutHere && answerLeft < 0 && cutNow())
                break;
            const int piece = m_pieceBytes;
            if (!(piece > 0 ? writeInPieces(server, buffer, got, piece, m_pauseMs) : writeAll(server, buffer, got)))
                break;
            if (cutHere && answerLeft == 0 && cutNow())
                break;
            if (commit) {
                // The server's answer is awaited, so the COMMIT is known done, and dropped.
                pollfd answer { server, POLLIN, 0 };
                if (::poll(&answer, 1, 10000) > 0)
                    (void)::recv(server, buffer, sizeof buffer, 0);
                m_cutAfterCommit = false;
                m_commitCut = true;
                std::function<void()> then;
                {
                    std::lock_guard lock(m_mutex);
                    then = std::exchange(m_afterCommitCut, {});
                }
                if (then) {
                    then();
                    m_commitActionRan.store(true, std::memory_order_release);
                }
                break;
            }
        }
        if (ends[1].revents) {
            const ssize_t got = ::recv(server, buffer, size_t(serverTake), 0);
            if (got <= 0)
                break;
            fromServer.took(got);
            if (m_bytesPerSecond > 0 || holding || answerLeft > 0) {
                if (!holding)
                    lastSent = std::chrono::steady_clock::now();
                held.append(buffer, got);
            } else if (!writeAll(client, buffer, got)) {
                break;
            }
        }
    }
    std::lock_guard lock(m_mutex);
    if (reset) {
        // Closed at once without a shutdown first: the program's end hears a reset, not an end.
        const linger abort { 1, 0 };
        ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    for (const int fd : { client, server }) {
        if (!(reset && fd == client))
            ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        m_links.erase(std::remove(m_links.begin(), m_links.end(), fd), m_links.end());
    }
}

void ServerLink::holdOpen(int server)
{
    char buffer[4096];
    while (!m_stopping) {
        pollfd end { server, POLLIN, 0 };
        if (::poll(&end, 1, 50) < 0)
            return;
        // The server's last words (why it ended the session) go nowhere; its end closes.
        if (end.revents && ::recv(server, buffer, sizeof buffer, 0) <= 0)
            return;
    }
}

namespace {

struct SuiteLink {
    std::unique_ptr<ServerLink> link;
    QByteArray serverPort;
};

SuiteLink& suiteLink()
{
    static SuiteLink suite;
    return suite;
}

} // namespace

ServerLink* linkTheSuite()
{
    if (TestDatabase::engine() != platform::Engine::Postgres)
        return nullptr;
    SuiteLink& suite = suiteLink();
    suite.serverPort = qgetenv("QUINTARA_PG_PORT");
    const QString host = qEnvironmentVariable("QUINTARA_PG_HOST", QStringLiteral("127.0.0.1"));
    suite.link = std::make_unique<ServerLink>(host, suite.serverPort.isEmpty() ? 5432 : suite.serverPort.toInt());
    qputenv("QUINTARA_PG_PORT", QByteArray::number(suite.link->port()));
    return suite.link.get();
}

void unlinkTheSuite()
{
    SuiteLink& suite = suiteLink();
    if (!suite.link)
        return;
    if (suite.serverPort.isEmpty())
        qunsetenv("QUINTARA_PG_PORT");
    else
        qputenv("QUINTARA_PG_PORT", suite.serverPort);
    suite.link.reset();
}

} // namespace testing_support
