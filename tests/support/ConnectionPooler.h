#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testing_support {

// PgBouncer as the distribution ships it (/usr/sbin/pgbouncer), in front of a PostgreSQL server,
// on a free port of 127.0.0.1, for the tests of the program through a connection pooler. Nothing
// of the pooler is changed but what a test names: its own folder for its files, clients trusted
// by name, and the pool mode; its server_reset_query is its own default (DISCARD ALL), run as
// each client leaves. Started by the test as it needs it, stopped with it. The pooler refuses to
// run as root: as root it runs as the postgres user, as the suite's cluster does.
class ConnectionPooler {
public:
    enum class Mode { Session, Transaction, Statement };

    // Why no pooler can run here (no binary); empty when one can.
    [[nodiscard]] static QString unavailable();

    // Throws when the pooler does not start. In transaction and statement mode it hands its server
    // connections out in turn (server_round_robin = 1), the harder case to tell from a session kept.
    ConnectionPooler(const QString& serverHost, int serverPort, const QString& user, Mode mode = Mode::Session);
    ~ConnectionPooler();
    ConnectionPooler(const ConnectionPooler&) = delete;
    ConnectionPooler& operator=(const ConnectionPooler&) = delete;

    [[nodiscard]] int port() const { return m_port; }
    // What the pooler wrote of its work, for a failed test's message.
    [[nodiscard]] QString log() const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};

} // namespace testing_support
