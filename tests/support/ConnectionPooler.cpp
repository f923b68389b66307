/*
 * Runs a private pgbouncer process in front of a database server and lets a test switch its
 * pooling mode. Construction picks a loopback port, writes the settings and user list into a
 * folder of its own, then waits until the port accepts a connection. A mode change goes through
 * the same settings writer, followed either by a signal to the running process or by a stop and a
 * new start; the port stays the same in both cases. The folder is the link to the process, which
 * reads its settings there and leaves its log and process number there for the later steps.
 */
#include "ConnectionPooler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <signal.h>
#include <unistd.h>

namespace testing_support {

using namespace Qt::StringLiterals;

namespace {

const QString kBinary = u"/usr/sbin/pgbouncer"_s;

sockaddr_in loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(quint16(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port nothing listens on now.
int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the kernel choose a free port; getsockname() then writes the chosen number back
    // into the address.
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    const bool bound = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    if (probe >= 0)
        ::close(probe);
    if (!bound)
        throw std::runtime_error("no free port for the connection pooler");
    return ntohs(address.sin_port);
}

// Tells by a real connection attempt, closed at once, so it serves both to wait for a started
// pooler and to wait for a stopped one to let go of the port.
bool listening(int port)
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = loopback(port);
    const bool taken = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (probe >= 0)
        ::close(probe);
    return taken;
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// The pooler's own process, as its file names it; 0 before it wrote it.
qint64 poolerPid(const QString& folder)
{
    QFile pidFile(folder + u"/pgbouncer.pid"_s);
    return pidFile.open(QIODevice::ReadOnly) ? pidFile.readAll().trimmed().toLongLong() : 0;
}

} // namespace

QString ConnectionPooler::unavailable()
{
    // Both conditions are checked before anything is created; the constructor throws the text
    // returned here, and an empty text means the pooler can run.
    if (!QFileInfo(kBinary).isExecutable())
        return u"no connection pooler here (%1 is missing: scripts/packages.sh installs pgbouncer)"_s.arg(kBinary);
    if (::geteuid() == 0 && !::getpwnam("postgres"))
        return u"the connection pooler refuses to run as root, and there is no postgres user to run it"_s;
    return QString();
}

ConnectionPooler::ConnectionPooler(const QString& serverHost, int serverPort, const QString& user, Mode mode, Limits limits,
    Access access)
    : m_folder((QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : QDir::tempPath()) + u"/quintara-pooler-XXXXXX"_s)
    , m_serverHost(serverHost)
    , m_serverPort(serverPort)
    , m_limits(limits)
    , m_access(std::move(access))
{
    if (const QString why = unavailable(); !why.isEmpty())
        throw std::runtime_error(why.toStdString());
    if (!m_folder.isValid())
        throw std::runtime_error("no folder for the connection pooler");
    // The port has to be known before the settings are written, because they name it, and both
    // files must exist before the process starts.
    m_port = freePort();
    writeSettings(mode);
    QString users;
    // The main user and the further logins all share one password: user a with logins b and c
    // gives three lines.
    for (const QString& login : QStringList {user} + m_access.logins)
        users += u"\"%1\" \"%2\"\n"_s.arg(login, m_access.password);
    if (!writeFile(m_folder.path() + u"/users.txt"_s, users))
        throw std::runtime_error("the connection pooler's files could not be written");
    start();
}

void ConnectionPooler::writeSettings(Mode mode)
{
    const QString folder = m_folder.path();
    QString databases;
    // Without named databases the single entry is *, pgbouncer's fallback, which passes whatever
    // database name a client asks for on to the same server.
    for (const QString& database : m_access.databases.isEmpty() ? QStringList {u"*"_s} : m_access.databases)
        databases += u"%1 = host=%2 port=%3\n"_s.arg(database, m_serverHost).arg(m_serverPort);
    QString settings = u"[databases]\n%1\n[pgbouncer]\n"
                       "listen_addr = 127.0.0.1\nlisten_port = %2\nunix_socket_dir =\n"
                       "auth_type = %3\nauth_file = %4/users.txt\n"
                       "logfile = %4/pgbouncer.log\npidfile = %4/pgbouncer.pid\n"_s.arg(databases)
                           .arg(m_port)
                           .arg(m_access.password.isEmpty() ? u"trust"_s : u"md5"_s, folder);
    // Round robin is set only where a server connection goes back to the pool between transactions
    // or statements: 1 takes the connections in turn, 0 takes the last used one first.
    if (mode == Mode::Session)
        settings += u"pool_mode = session\n"_s;
    else
        settings += u"pool_mode = %1\nserver_round_robin = %2\n"_s.arg(mode == Mode::Transaction ? u"transaction"_s : u"statement"_s)
                        .arg(m_limits.lastUsedFirst ? 0 : 1);
    // A limit of 0 or less writes no line, which leaves pgbouncer's own default in force.
    if (m_limits.serverConnections > 0)
        settings += u"default_pool_size = %1\n"_s.arg(m_limits.serverConnections);
    if (m_limits.clients > 0)
        settings += u"max_client_conn = %1\n"_s.arg(m_limits.clients);
    const QString file = folder + u"/pgbouncer.ini"_s;
    if (!writeFile(file, settings))
        throw std::runtime_error("the connection pooler's files could not be written");
    if (::geteuid() == 0) {
        // As root the pooler runs as postgres, which must be able to create its log and pid file
        // in the folder. The constructor has already refused to go on when that user does not
        // exist, so the entry is there.
        const passwd* owner = ::getpwnam("postgres");
        for (const QString& path : {folder, file, folder + u"/users.txt"_s})
            (void)::chown(QFile::encodeName(path).constData(), owner->pw_uid, owner->pw_gid);
    }
}

void ConnectionPooler::start()
{
    const QString folder = m_folder.path();
    QStringList command {kBinary, folder + u"/pgbouncer.ini"_s};
    // Its words go to its log file too: a pipe nobody reads would stop it once full, every client
    // kept waiting.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    if (::geteuid() == 0) {
        command = QStringList {u"-u"_s, u"postgres"_s, u"--"_s} + command;
        m_process.start(u"runuser"_s, command);
    } else {
        // takeFirst() removes the program from the list, and start() takes the list by reference,
        // so what remains is the arguments.
        m_process.start(command.takeFirst(), command);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!listening(m_port)) {
        if (m_process.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > until) {
            // The log goes into the exception's text. The process is ended here because a throw
            // out of the constructor does not run this class's destructor.
            const std::string written = log().toStdString();
            m_process.kill();
            m_process.waitForFinished(5000);
            throw std::runtime_error("the connection pooler did not start: " + written);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void ConnectionPooler::stop()
{
    // The pooler itself, which runs under runuser as root: an immediate shutdown.
    if (const qint64 pid = poolerPid(m_folder.path()); pid > 0)
        ::kill(pid_t(pid), SIGTERM);
    // Up to 10 seconds for a shutdown by the signal, then a forced end of the started process.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

ConnectionPooler::~ConnectionPooler()
{
    stop();
}

void ConnectionPooler::reloadIn(Mode mode)
{
    writeSettings(mode);
    // Counted before the signal, as the log keeps the lines of earlier reloads: a second reload
    // starts from 1 and waits for 2.
    const qsizetype readBefore = log().count(u"got SIGHUP"_s);
    const qint64 pid = poolerPid(m_folder.path());
    if (pid <= 0 || ::kill(pid_t(pid), SIGHUP) != 0)
        throw std::runtime_error("the connection pooler could not be told to read its file again");
    // Read once its log says so.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (log().count(u"got SIGHUP"_s) == readBefore) {
        if (std::chrono::steady_clock::now() > until)
            throw std::runtime_error("the connection pooler did not read its file again");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void ConnectionPooler::restartIn(Mode mode)
{
    stop();
    // Its port is free again once its listener is gone.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A listener still there would make start() take the old process for the new one, since it
    // only checks that the port answers.
    while (listening(m_port) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    writeSettings(mode);
    start();
}

// Reads the whole file anew on each call, so polling loops see fresh lines; empty while the file
// cannot be opened.
QString ConnectionPooler::log() const
{
    QFile file(m_folder.path() + u"/pgbouncer.log"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace testing_support
