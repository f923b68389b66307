#pragma once

// What the tests of a workstation that holds its connection share: a cluster of the suite's own
// with a small max_connections (the cluster the other tests share goes on serving them), other
// clients that take its slots, and a login of the test's own with a CONNECTION LIMIT.
#include "OwnCluster.h"
#include "TestDatabase.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

typedef struct pg_conn PGconn;

namespace held_connection {

constexpr int kTimeoutSeconds = 2;
// Small enough to fill: the superuser keeps three of them (superuser_reserved_connections).
constexpr int kMaxConnections = 12;

// What the clerk reads of an action, and how long it took; empty when it worked.
struct Told {
    QString text;
    platform::DatabaseFailure failure = platform::DatabaseFailure::Refusal;
    qint64 ms = 0;
};

Told attempt(const std::function<void()>& action);

// Waits (a few seconds at most) until the server process of the suite's own cluster, on this
// machine, has ended: its slot is free by then. The server's list of its processes drops one a
// moment before it frees the slot.
void awaitSlotFreed(qint64 backend);

// Other clients' connections, straight to the server, taken until it refuses one.
class OtherClients {
public:
    OtherClients(const platform::ConnectionSettings& settings, int most);
    ~OtherClients();
    OtherClients(const OtherClients&) = delete;
    OtherClients& operator=(const OtherClients&) = delete;

    [[nodiscard]] int count() const { return int(m_connections.size()); }
    // One of them leaves; its server process, whose end frees the slot; 0 when none was left.
    qint64 letOneGo();
    // The server's words for the connection it refused; empty when none was.
    [[nodiscard]] const QString& refusal() const { return m_refusal; }

private:
    std::vector<PGconn*> m_connections;
    QString m_refusal;
};

// A row of that name saved in a unit of its own; its key.
qint64 save(platform::Database& db, const QString& nome);

enum class Limit { Server, Login };

class ClusterAtItsLimit : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite() { s_cluster.reset(); }

protected:
    void SetUp() override;
    void TearDown() override { dropLogin(); }

    // A login of its own that may open `limit` connections, with the rights the program needs.
    void useLoginLimitedTo(int limit);
    void dropLogin();
    // Rows of that name, read on the test's own connection, held from the start.
    qint64 stored(const QString& nome);

    static std::unique_ptr<testing_support::OwnCluster> s_cluster;
    std::optional<testing_support::TestDatabase> m_database;
    platform::ConnectionSettings m_settings;
    QString m_login;
};

} // namespace held_connection
