/*
 * A small FTP server for the tests: it serves bodies held in memory, asks for one account, can
 * take the control and data connections to TLS, and logs the command lines it reads. The
 * constructor starts a thread that listens on a free local port, and returns once that port is
 * known; the thread then takes one control connection after another through session(). serve() and
 * commands() are called from the test's thread, so the files and the log are shared under one
 * mutex.
 */
#include "FileTransferTestFtpServer.h"

#include "FileTransferTestHttpServer.h"

#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace net_testing {

namespace {

constexpr int waitMs = 5000;

void reply(QTcpSocket& socket, const QByteArray& line)
{
    socket.write(line + "\r\n");
    // The thread runs no event loop, so the bytes leave in these waits; without them a reply
    // written just before the session ends could be lost.
    while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(waitMs)) { }
}

QString joined(const QString& folder, const QString& name)
{
    // Gives the form of the keys in m_files, with no leading slash: RELAT_ZIP and RELATORIOS.zip
    // become RELAT_ZIP/RELATORIOS.zip, and /RELAT_ZIP becomes RELAT_ZIP.
    if (name.startsWith(QLatin1Char('/')))
        return name.mid(1);
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

bool startTls(QSslSocket& socket)
{
    socket.startServerEncryption();
    return socket.waitForEncrypted(waitMs);
}

} // namespace

TestFtpServer::TestFtpServer(QString user, QString password, Tls tls)
    : m_user(std::move(user))
    , m_password(std::move(password))
    , m_tls(tls)
{
    std::promise<quint16> ready;
    std::future<quint16> port = ready.get_future();
    m_thread = std::thread([this, &ready] { run(&ready); });
    // get() blocks until run() has set the port, so the promise, a local that the thread uses by
    // pointer, is still there when it does.
    m_port = port.get();
}

TestFtpServer::~TestFtpServer()
{
    // The flag must be set before the join: run() looks at it about every 20 ms when idle, while a
    // session can hold the join back for a wait of up to 5 seconds.
    m_stop = true;
    m_thread.join();
}

void TestFtpServer::serve(const QString& path, const QByteArray& body)
{
    const std::lock_guard lock(m_mutex);
    m_files.insert(path, body);
}

QString TestFtpServer::url() const
{
    return QStringLiteral("ftp://127.0.0.1:%1").arg(m_port);
}

QStringList TestFtpServer::commands() const
{
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

bool TestFtpServer::hasFolder(const QString& folder) const
{
    const std::lock_guard lock(m_mutex);
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        // A folder exists as the start of a file's path; with the slash added, RELAT does not
        // match RELAT_ZIP/RELATORIOS.zip.
        if (it.key().startsWith(folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool TestFtpServer::file(const QString& path, QByteArray& body) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_files.constFind(path);
    if (found == m_files.cend())
        return false;
    body = *found;
    return true;
}

void TestFtpServer::run(std::promise<quint16>* ready)
{
    // The server is made here, not in the constructor, because Qt sockets belong to the thread
    // that uses them.
    TestSslServer server(TestSslServer::Start::Plain);
    server.listen(QHostAddress::LocalHost, 0);
    ready->set_value(server.serverPort());
    while (!m_stop) {
        if (!server.waitForNewConnection(20))
            continue;
        const std::unique_ptr<QTcpSocket> control(server.nextPendingConnection());
        if (auto* ssl = qobject_cast<QSslSocket*>(control.get()))
            session(*ssl);
    }
}

void TestFtpServer::session(QSslSocket& control)
{
    reply(control, "220 Servidor de teste");
    QString user;
    bool loggedIn = false;
    QString folder;
    bool protectData = false;
    std::unique_ptr<QTcpServer> passive;
    while (!m_stop) {
        if (!control.canReadLine() && !control.waitForReadyRead(waitMs))
            return;
        // Part of a line may have come: wait for the rest. Silence or a closed connection ends the
        // session above.
        if (!control.canReadLine())
            continue;
        const QString line = QString::fromUtf8(control.readLine()).trimmed();
        {
            // The lock ends with this block, as hasFolder() and file() take it again further down.
            const std::lock_guard lock(m_mutex);
            m_commands.append(line);
        }
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        // For a line without a blank, indexOf() gives -1 and left(-1) the whole line, so QUIT is
        // read as a command with no argument.
        const QString command = line.left(blank).toUpper();
        const QString argument = blank < 0 ? QString() : line.mid(blank + 1);

        if (command == QLatin1String("QUIT")) {
            reply(control, "221 Ate logo");
            return;
        }
        if (command == QLatin1String("AUTH")) {
            if (m_tls == Tls::None || argument.toUpper() != QLatin1String("TLS")) {
                reply(control, "502 Not implemented");
                continue;
            }
            // This reply must leave in clear, before the handshake starts on the same socket.
            reply(control, "234 AUTH TLS OK");
            if (!startTls(control))
                return;
            continue;
        }
        if (command == QLatin1String("PBSZ")) {
            reply(control, control.isEncrypted() ? "200 PBSZ=0" : "503 AUTH first");
            continue;
        }
        if (command == QLatin1String("PROT")) {
            protectData = control.isEncrypted() && argument.toUpper() == QLatin1String("P");
            reply(control, control.isEncrypted() ? "200 OK" : "503 AUTH first");
            continue;
        }
        if (command == QLatin1String("USER")) {
            user = argument;
            reply(control, "331 Informe a senha");
            continue;
        }
        if (command == QLatin1String("PASS")) {
            loggedIn = user == m_user && argument == m_password;
            reply(control, loggedIn ? "230 Bem-vindo" : "530 Login incorrect");
            continue;
        }
        // Commands from here on need a login; those above are answered without one.
        if (!loggedIn) {
            reply(control, "530 Not logged in");
            continue;
        }
        if (command == QLatin1String("PWD")) {
            reply(control, "257 \"/" + folder.toUtf8() + "\"");
        } else if (command == QLatin1String("CWD")) {
            const QString target = joined(folder, argument);
            if (hasFolder(target)) {
                folder = target;
                reply(control, "250 OK");
            } else {
                reply(control, "550 No such directory");
            }
        } else if (command == QLatin1String("EPSV") || command == QLatin1String("PASV")) {
            passive = std::make_unique<TestSslServer>(TestSslServer::Start::Plain);
            passive->listen(QHostAddress::LocalHost, 0);
            const quint16 port = passive->serverPort();
            // EPSV names the port whole, PASV as two bytes: 50000 goes out as 195,80, since 195 *
            // 256 + 80 = 50000.
            if (command == QLatin1String("EPSV"))
                reply(control, "229 Entering Extended Passive Mode (|||" + QByteArray::number(port) + "|)");
            else
                reply(control,
                    "227 Entering Passive Mode (127,0,0,1," + QByteArray::number(port / 256) + ',' + QByteArray::number(port % 256) + ')');
        } else if (command == QLatin1String("TYPE")) {
            reply(control, "200 OK");
        } else if (command == QLatin1String("SIZE")) {
            QByteArray body;
            reply(
                control, file(joined(folder, argument), body) ? "213 " + QByteArray::number(body.size()) : QByteArray("550 No such file"));
        } else if (command == QLatin1String("RETR")) {
            QByteArray body;
            if (!passive || !file(joined(folder, argument), body)) {
                reply(control, "550 No such file");
                continue;
            }
            reply(control, "150 Opening data connection");
            if (!passive->hasPendingConnections() && !passive->waitForNewConnection(waitMs)) {
                reply(control, "425 No data connection");
                continue;
            }
            // The data socket is the passive server's child and goes with it.
            auto* data = qobject_cast<QSslSocket*>(passive->nextPendingConnection());
            if (!data || (protectData && !startTls(*data))) {
                passive.reset();
                reply(control, "425 No data connection");
                continue;
            }
            data->write(body);
            while (data->bytesToWrite() > 0 && data->waitForBytesWritten(waitMs)) { }
            // The close marks the end of the file for the client, so the bytes must be drained
            // first. The 226 reply follows once the data connection is closed.
            data->disconnectFromHost();
            if (data->state() != QAbstractSocket::UnconnectedState)
                data->waitForDisconnected(waitMs);
            passive.reset();
            reply(control, "226 Transfer complete");
        } else {
            reply(control, "502 Not implemented");
        }
    }
}

} // namespace net_testing
