#include "ConnectionPooler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <stdexcept>
#include <thread>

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

} // namespace

QString ConnectionPooler::unavailable()
{
    if (!QFileInfo(kBinary).isExecutable())
        return u"no connection pooler here (%1 is missing: scripts/packages.sh installs pgbouncer)"_s.arg(kBinary);
    if (::geteuid() == 0 && !::getpwnam("postgres"))
        return u"the connection pooler refuses to run as root, and there is no postgres user to run it"_s;
    return QString();
}

ConnectionPooler::ConnectionPooler(const QString& serverHost, int serverPort, const QString& user, Mode mode)
    : m_folder((QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s : QDir::tempPath()) + u"/quintara-pooler-XXXXXX"_s)
{
    if (const QString why = unavailable(); !why.isEmpty())
        throw std::runtime_error(why.toStdString());
    if (!m_folder.isValid())
        throw std::runtime_error("no folder for the connection pooler");
    const QString folder = m_folder.path();
    m_port = freePort();
    QString settings = u"[databases]\n* = host=%1 port=%2\n\n[pgbouncer]\n"
                       "listen_addr = 127.0.0.1\nlisten_port = %3\nunix_socket_dir =\n"
                       "auth_type = trust\nauth_file = %4/users.txt\n"
                       "logfile = %4/pgbouncer.log\npidfile = %4/pgbouncer.pid\n"_s.arg(serverHost)
                           .arg(serverPort)
                           .arg(m_port)
                           .arg(folder);
    if (mode == Mode::Session)
        settings += u"pool_mode = session\n"_s;
    else
        settings += u"pool_mode = %1\nserver_round_robin = 1\n"_s.arg(mode == Mode::Transaction ? u"transaction"_s : u"statement"_s);
    if (!writeFile(folder + u"/pgbouncer.ini"_s, settings) || !writeFile(folder + u"/users.txt"_s, u"\"%1\" \"\"\n"_s.arg(user)))
        throw std::runtime_error("the connection pooler's files could not be written");
    QStringList command {kBinary, folder + u"/pgbouncer.ini"_s};
    if (::geteuid() == 0) {
        const passwd* owner = ::getpwnam("postgres");
        for (const QString& path : {folder, folder + u"/pgbouncer.ini"_s, folder + u"/users.txt"_s})
            (void)::chown(QFile::encodeName(path).constData(), owner->pw_uid, owner->pw_gid);
        command = QStringList {u"-u"_s, u"postgres"_s, u"--"_s} + command;
        m_process.start(u"runuser"_s, command);
    } else {
        m_process.start(command.takeFirst(), command);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!listening(m_port)) {
        if (m_process.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > until) {
            const std::string written = log().toStdString();
            m_process.kill();
            m_process.waitForFinished(5000);
            throw std::runtime_error("the connection pooler did not start: " + written);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

ConnectionPooler::~ConnectionPooler()
{
    // The pooler itself, which runs under runuser as root: an immediate shutdown.
    QFile pidFile(m_folder.path() + u"/pgbouncer.pid"_s);
    if (pidFile.open(QIODevice::ReadOnly)) {
        const qint64 pid = pidFile.readAll().trimmed().toLongLong();
        if (pid > 0)
            ::kill(pid_t(pid), SIGTERM);
    }
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString ConnectionPooler::log() const
{
    QFile file(m_folder.path() + u"/pgbouncer.log"_s);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace testing_support
