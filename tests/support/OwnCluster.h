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
// lives, the test databases are made on it (the environment names it). Nothing on SQLite.
class OwnCluster {
public:
    // Throws when the cluster cannot be started.
    OwnCluster();
    ~OwnCluster();
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    // Every process of the cluster stops (SIGSTOP), the postmaster first, so that no new one
    // starts: a whole server that stops answering, while its host still takes every packet.
    // Resumed by resume(), or at the cluster's end, or a minute on by a process of their own.
    void pause();
    void resume();

private:
    void point(const QByteArray& name, const QString& value);

    QTemporaryDir m_folder;
    std::map<QByteArray, std::optional<QByteArray>> m_environment; // as it was before
    std::vector<qint64> m_paused;
};

} // namespace testing_support
