// The round trips to the PostgreSQL server that a save and a read take through the database layer,
// counted on the wire by a relay between the layer and the server: the server's ReadyForQuery
// messages (one per round trip) and the statements the layer runs (simple queries and executions
// of prepared ones). Each operation is counted once cold (its statements not yet prepared) and then
// per operation over many runs, with the marks that settle a lost COMMIT answer as every database the
// program makes keeps them. Opening a connection is counted too. The counts do not depend on the
// machine: the figures to compare between two versions of the layer.
#include "platform/data/CommitMarks.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include "TestDatabase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

// One direction of the protocol, read as it passes: the messages' types, each told to `seen`.
class Messages {
public:
    // The program's side starts with packets without a type (the start-up, or a request for TLS
    // the server answers with one byte); the server's side has a type from its first message on.
    explicit Messages(bool fromProgram)
        : m_untyped(fromProgram)
    {
    }
    template <typename Seen>
    void feed(const char* data, size_t size, Seen seen)
    {
        for (size_t at = 0; at < size;) {
            if (m_skip > 0) {
                const size_t skipped = std::min<size_t>(m_skip, size - at);
                m_skip -= skipped;
                at += skipped;
                continue;
            }
            if (m_singleBytes > 0) {
                --m_singleBytes;
                ++at;
                continue;
            }
            m_header.push_back(data[at++]);
            const size_t headerSize = m_untyped ? 8 : 5;
            if (m_header.size() < headerSize)
                continue;
            const auto word = [this](size_t from) {
                quint32 value = 0;
                std::memcpy(&value, m_header.data() + from, 4);
                return qint64(ntohl(value));
            };
            if (m_untyped) {
                const qint64 length = word(0);
                const qint64 code = word(4);
                m_skip = length - 8;
                // A request for an encrypted link is answered with one byte; anything else is the
                // start-up, after which every message has a type.
                if (code == 80877103 || code == 80877104)
                    ++m_answersAwaited;
                else
                    m_untyped = false;
            } else {
                seen(m_header[0]);
                m_skip = word(1) - 4;
            }
            m_header.clear();
        }
    }
    // The server's side: one byte answers each request for an encrypted link.
    void expectSingleBytes(int count) { m_singleBytes += count; }
    int takeAnswersAwaited() { return std::exchange(m_answersAwaited, 0); }

private:
    bool m_untyped;
    std::vector<char> m_header;
    qint64 m_skip = 0;
    int m_singleBytes = 0;
    int m_answersAwaited = 0;
};

// A relay on 127.0.0.1 that counts what passes between the layer and the server.
class CountingLink {
public:
    CountingLink(const QString& host, int port)
        : m_host(host)
        , m_port(port)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 16) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("the counting relay cannot listen");
        m_ownPort = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { accept(); });
    }
    ~CountingLink()
    {
        m_stopping = true;
        m_acceptor.join();
        for (std::thread& relay : m_relays)
            relay.join();
        ::close(m_listener);
    }
    int port() const { return m_ownPort; }
    long roundTrips() const { return m_roundTrips; }
    long statements() const { return m_statements; }

private:
    void accept()
    {
        while (!m_stopping) {
            pollfd waiting { m_listener, POLLIN, 0 };
            if (::poll(&waiting, 1, 50) <= 0)
                continue;
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client >= 0)
                m_relays.emplace_back([this, client] { relay(client); });
        }
    }
    void relay(int client)
    {
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(m_port));
        ::inet_pton(AF_INET, m_host.toLatin1().constData(), &address.sin_addr);
        Messages fromProgram(true);
        Messages fromServer(false);
        char buffer[65536];
        bool open = ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        while (open && !m_stopping) {
            pollfd ends[] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(ends, 2, 50) <= 0)
                continue;
            for (int end = 0; end < 2 && open; ++end) {
                if (!(ends[end].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t got = ::recv(ends[end].fd, buffer, sizeof buffer, 0);
                if (got <= 0) {
                    open = false;
                    break;
                }
                if (end == 0) {
                    fromProgram.feed(buffer, size_t(got), [this](char type) {
                        if (type == 'Q' || type == 'E')
                            ++m_statements;
                    });
                    fromServer.expectSingleBytes(fromProgram.takeAnswersAwaited());
                } else {
                    fromServer.feed(buffer, size_t(got), [this](char type) {
                        if (type == 'Z')
                            ++m_roundTrips;
                    });
                }
                const int to = end == 0 ? server : client;
                for (ssize_t sent = 0; sent < got;) {
                    const ssize_t written = ::send(to, buffer + sent, size_t(got - sent), MSG_NOSIGNAL);
                    if (written <= 0) {
                        open = false;
                        break;
                    }
                    sent += written;
                }
            }
        }
        ::close(client);
        ::close(server);
    }

    QString m_host;
    int m_port;
    int m_listener = -1;
    int m_ownPort = 0;
    std::atomic<bool> m_stopping { false };
    std::atomic<long> m_roundTrips { 0 };
    std::atomic<long> m_statements { 0 };
    std::thread m_acceptor;
    std::vector<std::thread> m_relays;
};

std::unique_ptr<testing_support::TestDatabase> database;
std::unique_ptr<CountingLink> counting;

platform::ConnectionSettings throughTheLink()
{
    platform::ConnectionSettings settings = database->settings();
    settings.host = u"127.0.0.1"_s;
    settings.port = counting->port();
    settings.sslMode = u"disable"_s;
    return settings;
}

// One operation of the layer on a connection through the link.
using Operation = void (*)(platform::Database& db, int i);

void save(platform::Database& db, int i)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction unit(db);
        db.insert(u"BENCH_RT"_s, u"ID"_s, {{u"NOME"_s, u"Item %1"_s.arg(i)}, {u"VALOR"_s, i}});
        unit.commit();
    });
}

void saveChange(platform::Database& db, int i)
{
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction unit(db);
        db.update(u"BENCH_RT"_s, u"ID"_s, 1, {{u"VALOR"_s, i}});
        unit.commit();
    });
}

void saveLargeValue(platform::Database& db, int i)
{
    static const QByteArray document(100 * 1024, 'x');
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction unit(db);
        db.insert(u"BENCH_RT_DOC"_s, u"ID"_s, {{u"BYTES"_s, document + QByteArray::number(i)}});
        unit.commit();
    });
}

void read(platform::Database& db, int i)
{
    benchmark::DoNotOptimize(db.selectOne(u"SELECT NOME, VALOR FROM BENCH_RT WHERE ID = ?"_s, {1 + i % 10}));
}

void readInUnit(platform::Database& db, int i)
{
    platform::Transaction unit(db, platform::Transaction::Mode::ReadSnapshot);
    benchmark::DoNotOptimize(db.selectOne(u"SELECT NOME, VALOR FROM BENCH_RT WHERE ID = ?"_s, {1 + i % 10}));
    benchmark::DoNotOptimize(db.scalar(u"SELECT COUNT(*) FROM BENCH_RT WHERE VALOR > ?"_s, {i}));
    unit.commit();
}

// The round trips and statements of the operation: its first run on a new connection, then each of
// the next runs on average.
void countOperation(benchmark::State& state, Operation operation)
{
    const std::unique_ptr<platform::Database> db = platform::Database::open(throughTheLink());
    long trips = counting->roundTrips();
    long statements = counting->statements();
    operation(*db, 0);
    state.counters["first_round_trips"] = double(counting->roundTrips() - trips);
    state.counters["first_statements"] = double(counting->statements() - statements);
    trips = counting->roundTrips();
    statements = counting->statements();
    int runs = 0;
    for (auto _ : state)
        operation(*db, ++runs);
    state.counters["round_trips"] = double(counting->roundTrips() - trips) / runs;
    state.counters["statements"] = double(counting->statements() - statements) / runs;
}

void countOpening(benchmark::State& state)
{
    const long trips = counting->roundTrips();
    const long statements = counting->statements();
    int runs = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::Database::open(throughTheLink()));
        ++runs;
    }
    state.counters["round_trips"] = double(counting->roundTrips() - trips) / runs;
    state.counters["statements"] = double(counting->statements() - statements) / runs;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QUINTARA_PG_HOST")) {
        std::fprintf(stderr, "the round trips are counted on PostgreSQL: QUINTARA_PG_HOST names none\n");
        return 1;
    }
    // A throwaway database on that server, as the tests make one.
    qputenv("QUINTARA_TEST_ENGINE", "postgres");
    database = std::make_unique<testing_support::TestDatabase>();
    platform::Database& db = database->db();
    db.executeUnprepared(platform::CommitMarks::createTableSql());
    db.executeUnprepared(u"CREATE TABLE BENCH_RT (ID %1, NOME VARCHAR(60), VALOR INTEGER)"_s.arg(db.dialect().keyColumnType));
    db.executeUnprepared(u"CREATE TABLE BENCH_RT_DOC (ID %1, BYTES %2)"_s.arg(db.dialect().keyColumnType, db.dialect().blobType));
    for (int i = 1; i <= 10; ++i)
        db.insert(u"BENCH_RT"_s, u"ID"_s, {{u"NOME"_s, u"Item %1"_s.arg(i)}, {u"VALOR"_s, i}});
    const platform::ConnectionSettings server = database->settings();
    counting = std::make_unique<CountingLink>(server.host, server.port);
    const std::pair<const char*, Operation> operations[] = {{"BM_RoundTrips/save", save}, {"BM_RoundTrips/save_change", saveChange},
        {"BM_RoundTrips/save_large_value", saveLargeValue}, {"BM_RoundTrips/read", read}, {"BM_RoundTrips/read_in_unit", readInUnit}};
    for (const auto& [name, operation] : operations)
        benchmark::RegisterBenchmark(name, countOperation, operation)->Iterations(200)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RoundTrips/open", countOpening)->Iterations(20)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    counting.reset();
    database.reset();
    benchmark::Shutdown();
    return 0;
}
