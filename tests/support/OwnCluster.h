#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>
#include <vector>

namespace testing_support {

// A PostgreSQL cluster of a test suite's own, on loopback, for the tests that stop every process
// of the server at once (the postmaster and its children): the cluster the other tests share goes
// on serving them meanwhile. Started by the script that starts the suite's cluster; while it
// lives, the test databases are made on it (the environment names it). Nothing on SQLite. Its
// server runs nothing of its own accord (no autovacuum): a test that crashes it knows every
// transaction that ran.
class OwnCluster {
public:
    // Throws when the cluster cannot be started. A server that takes at most `maxConnections`
    // (its max_connections; 0: the suite's cluster's own), for the tests of a server at its limit.
    explicit OwnCluster(int maxConnections = 0);
    ~OwnCluster();
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    // Every process of the cluster stops (SIGSTOP), the postmaster first, so that no new one
    // starts: a whole server that stops answering, while its host still takes every packet.
    // Resumed by resume(), or at the cluster's end, or a minute on by a process of their own.
    void pause();
    void resume();

    // The server's crashes. A process of the server killed (SIGKILL, as the system's
    // out-of-memory killer kills): the postmaster ends every other process and starts them again
    // after a crash recovery. Returns once the postmaster has seen the process end; false when
    // it could not be killed. Safe on any thread.
    bool kill(qint64 pid);
    // Every process ended at once, as `pg_ctl stop -m immediate` ends them (SIGQUIT to the
    // postmaster): nothing is written on the way out. Returns once the postmaster is gone (false
    // when it could not be stopped); safe on any thread. startAgain() starts it (on the same port) after a crash recovery: the two halves of
    // `pg_ctl restart -m immediate`, with a test's steps between them.
    bool stopImmediately();
    void startAgain();
    // Waits until the server takes connections (a minute at most); false when it does not.
    [[nodiscard]] bool awaitServing();
    // The port the server listens on (the environment may name a relay's instead).
    [[nodiscard]] int port() const { return m_port; }
    // What the server wrote to its log so far (the connections it took, once log_connections is on).
    [[nodiscard]] QString serverLog() const;

private:
    void point(const QByteArray& name, const QString& value);
    [[nodiscard]] qint64 postmaster() const;
    bool runScript(const QString& action);
    // The server's last words in its log, for a failure's message.
    [[nodiscard]] QString serverLogTail() const;

    QTemporaryDir m_folder;
    std::map<QByteArray, std::optional<QByteArray>> m_environment; // as it was before
    std::vector<qint64> m_paused;
    int m_port = 0;
    int m_maxConnections = 0;
    QString m_scriptSaid; // what the script printed when it last failed
};

} // namespace testing_support
