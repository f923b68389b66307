#include "OwnCluster.h"

#include "FaultInjection.h"
#include "TestDatabase.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include <signal.h>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

// In memory where there is room, as the suite's own cluster: on a disk every file sync is slow.
QString scratchFolder()
{
    const QFileInfo memory(u"/dev/shm"_s);
    return memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
}

QString script()
{
    return QStringLiteral(QUINTARA_SCRIPTS_DIR) + u"/postgres.sh"_s;
}

// The process whose parent is `parent`, read from /proc/<pid>/stat ("pid (name) state ppid ...").
std::vector<qint64> childrenOf(qint64 parent)
{
    std::vector<qint64> children;
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent)
            children.push_back(pid);
    }
    return children;
}

// The script's environment: the server's limit of connections, where a test names one.
void limitConnections(QProcess& script, int maxConnections)
{
    if (maxConnections <= 0)
        return;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QUINTARA_PG_MAX_CONNECTIONS"_s, QString::number(maxConnections));
    script.setProcessEnvironment(environment);
}

} // namespace

OwnCluster::OwnCluster(int maxConnections)
    : m_folder(scratchFolder() + u"/quintara-own-pg-XXXXXX"_s)
    , m_maxConnections(maxConnections)
{
    QProcess start;
    limitConnections(start, m_maxConnections);
    start.start(u"bash"_s, {script(), u"start"_s, m_folder.path()});
    if (!start.waitForFinished(120000) || start.exitCode() != 0)
        throw std::runtime_error("the test's own PostgreSQL cluster did not start: " + start.readAllStandardError().toStdString());
    // The script prints the environment that points the tests at the cluster.
    const QString printed = QString::fromUtf8(start.readAllStandardOutput());
    const QRegularExpressionMatch port = QRegularExpression(u"QUINTARA_PG_PORT=(\\d+)"_s).match(printed);
    if (!port.hasMatch())
        throw std::runtime_error("the test's own PostgreSQL cluster named no port: " + printed.toStdString());
    point("QUINTARA_PG_HOST", u"127.0.0.1"_s);
    point("QUINTARA_PG_PORT", port.captured(1));
    point("QUINTARA_PG_USER", u"postgres"_s);
    point("QUINTARA_PG_PASSWORD", QString());
    point("QUINTARA_PG_CLUSTER", m_folder.path());
    m_port = port.captured(1).toInt();
    // Nothing writes but the tests: a crash loses exactly what they left unwritten.
    const auto admin = platform::Database::open(postgresServerSettings(u"postgres"_s));
    admin->executeUnprepared(u"ALTER SYSTEM SET autovacuum = off"_s);
    // What an unfinished unit wrote stays in the server's memory until a COMMIT writes the log
    // out: the log writer's own round (every 200 ms by default) would let a crash that came a
    // moment later keep the lost unit's id on a loaded machine.
    admin->executeUnprepared(u"ALTER SYSTEM SET wal_writer_delay = '10s'"_s);
    (void)admin->scalar(u"SELECT pg_reload_conf()"_s);
}

OwnCluster::~OwnCluster()
{
    resume();
    QProcess::execute(u"bash"_s, {script(), u"stop"_s, m_folder.path()});
    for (const auto& [name, value] : m_environment) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

void OwnCluster::point(const QByteArray& name, const QString& value)
{
    if (!m_environment.contains(name))
        m_environment[name] = qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData())) : std::nullopt;
    if (value.isEmpty())
        qunsetenv(name.constData());
    else
        qputenv(name.constData(), value.toUtf8());
}

qint64 OwnCluster::postmaster() const
{
    QFile pidFile(m_folder.filePath(u"data/postmaster.pid"_s));
    if (!pidFile.open(QIODevice::ReadOnly))
        throw std::runtime_error("the test's own PostgreSQL cluster has no postmaster.pid");
    return pidFile.readLine().trimmed().toLongLong();
}

bool OwnCluster::runScript(const QString& action)
{
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    limitConnections(run, m_maxConnections);
    run.start(u"bash"_s, {script(), action, m_folder.path()});
    const bool done = run.waitForFinished(120000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    m_scriptSaid = done ? QString() : QString::fromUtf8(run.readAll()).trimmed();
    return done;
}

QString OwnCluster::serverLog() const
{
    QFile log(m_folder.filePath(u"server.log"_s));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

QString OwnCluster::serverLogTail() const
{
    const QStringList lines = serverLog().split(u'\n');
    return lines.mid(std::max<qsizetype>(0, lines.size() - 15)).join(u'\n');
}

void OwnCluster::pause()
{
    const qint64 postmaster = this->postmaster();
    if (postmaster <= 0 || ::kill(pid_t(postmaster), SIGSTOP) != 0)
        throw std::runtime_error("the test's own PostgreSQL cluster cannot be stopped");
    m_paused = { postmaster };
    for (const qint64 child : childrenOf(postmaster)) {
        if (::kill(pid_t(child), SIGSTOP) == 0)
            m_paused.push_back(child);
    }
    resumeLater(m_paused);
}

void OwnCluster::resume()
{
    // The postmaster last: it starts nothing new until its children run again.
    for (auto pid = m_paused.rbegin(); pid != m_paused.rend(); ++pid)
        ::kill(pid_t(*pid), SIGCONT);
    m_paused.clear();
}

namespace {

// Waits, a minute at most, until `gone` holds.
bool awaitUntil(const std::function<bool()>& gone)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!gone()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Whether the process runs: its entry in /proc stays until its parent reaps it, ended or not.
bool runs(qint64 pid)
{
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

} // namespace

bool OwnCluster::kill(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), SIGKILL) != 0)
        return false;
    // The postmaster learns of the crash as it reaps the process, and from then on refuses
    // connections until its recovery is over.
    return awaitUntil([pid] { return !QFileInfo::exists(u"/proc/%1"_s.arg(pid)); });
}

bool OwnCluster::stopImmediately()
{
    QFile pidFile(m_folder.filePath(u"data/postmaster.pid"_s));
    const qint64 postmaster = pidFile.open(QIODevice::ReadOnly) ? pidFile.readLine().trimmed().toLongLong() : 0;
    pidFile.close();
    if (postmaster <= 0 || ::kill(pid_t(postmaster), SIGQUIT) != 0)
        return false;
    return awaitUntil([&] { return !runs(postmaster) && !pidFile.exists(); });
}

void OwnCluster::startAgain()
{
    if (!runScript(u"start-again"_s))
        throw std::runtime_error(("the test's own PostgreSQL cluster did not start again: " + m_scriptSaid + u"\n"_s + serverLogTail())
                                     .toStdString());
}

bool OwnCluster::awaitServing()
{
    if (runScript(u"await"_s))
        return true;
    qWarning().noquote() << "the test's own PostgreSQL cluster does not serve:" << m_scriptSaid << serverLogTail();
    return false;
}

} // namespace testing_support
