#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testing_support {

// PgBouncer as the distribution ships it (/usr/sbin/pgbouncer), in front of a PostgreSQL server,
// on a free port of 127.0.0.1, for the tests of the program through a connection pooler. Nothing
// of the pooler is changed but what a test names: its own folder for its files, clients trusted
// by name, and the pool mode; its server_reset_query is its own default (DISCARD ALL), run as
// each client leaves. Started by the test as it needs it, stopped with it. The pooler refuses to
// run as root: as root it runs as the postgres user, as the suite's cluster does.
// What a test may change of a pooler's limits (0: the pooler's own default): the server connections
// of a pool (default_pool_size) and the clients it takes (max_client_conn).
struct PoolerLimits {
    int serverConnections = 0;
    int clients = 0;
    // In transaction and statement mode too, the server connection used last is handed out first
    // (server_round_robin = 0, the pooler's own default).
    bool lastUsedFirst = false;
};

// Who and what a pooler lets in (empty: as above). A password: each login is asked for it (auth_type
// = md5), as a pooler that checks the logins itself. Further logins it knows beside the test's own.
// Databases: only these are listed in its [databases] section, with no line for any other.
struct PoolerAccess {
    QString password;
    QStringList logins;
    QStringList databases;
};

class ConnectionPooler {
public:
    enum class Mode { Session, Transaction, Statement };
    using Limits = PoolerLimits;
    using Access = PoolerAccess;

    // Why no pooler can run here (no binary); empty when one can.
    [[nodiscard]] static QString unavailable();

    // Throws when the pooler does not start. In transaction and statement mode it hands its server
    // connections out in turn (server_round_robin = 1), the harder case to tell from a session kept, unless
    // the limits keep the pooler's own default.
    ConnectionPooler(const QString& serverHost, int serverPort, const QString& user, Mode mode = Mode::Session, Limits limits = {},
        Access access = {});
    ~ConnectionPooler();
    ConnectionPooler(const ConnectionPooler&) = delete;
    ConnectionPooler& operator=(const ConnectionPooler&) = delete;

    [[nodiscard]] int port() const { return m_port; }
    // What the pooler wrote of its work, for a failed test's message.
    [[nodiscard]] QString log() const;

    // Its file changed to `mode` and read again (SIGHUP), as an administrator's reload: the clients'
    // connections and the server connections stay.
    void reloadIn(Mode mode);
    // Stopped at once (every client's connection cut) and started again on the same port in `mode`.
    void restartIn(Mode mode);

private:
    void writeSettings(Mode mode);
    void start();
    void stop();

    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_serverHost;
    int m_serverPort = 0;
    Limits m_limits;
    Access m_access;
    int m_port = 0;
};

} // namespace testing_support
