#include "FileTransferTestHttpServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace net_testing {

namespace {

// Self-signed for IP 127.0.0.1, valid until 2126; used by the tests only.
const char* const certificatePem = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUdGoBFUJ7ik1aDNAUwix/WAzDAd8wCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMjEzNTIwOVoYDzIxMjYxMTE4
MTM1MjA5WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASvCkcyHGL3xxpmNVclMm5+kFcFFde1ZCJC/TWCegob/CEWd69CL+bj
7YnGyDkxArDQn2KDRAERqf92uhznZ1i4o2QwYjAdBgNVHQ4EFgQUW2eKh9aApwez
lsuHnUrYJGNl7OEwHwYDVR0jBBgwFoAUW2eKh9aApwezlsuHnUrYJGNl7OEwDwYD
VR0RBAgwBocEfwAAATAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0gAMEUC
IGlKQU4OB46QczUHOmmak7mz/+ql4FkiAuiVQ8jGdTnmAiEA4xkulUSGgxz1OnVr
hXglqQVjgb9QJoE4fWw1dCIotLE=
-----END CERTIFICATE-----
)";

const char* const keyPem = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg2wrWaCghaUnPtuMD
I/zsxdLStS0BghEM8Z0M8sfuJ/GhRANCAASvCkcyHGL3xxpmNVclMm5+kFcFFde1
ZCJC/TWCegob/CEWd69CL+bj7YnGyDkxArDQn2KDRAERqf92uhznZ1i4
-----END PRIVATE KEY-----
)";

constexpr int httpWaitMs = 5000;

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

void TestSslServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(QSslCertificate(QByteArray(certificatePem)));
    socket->setPrivateKey(QSslKey(QByteArray(keyPem), QSsl::Ec));
    addPendingConnection(socket);
    if (m_start == Start::Encrypted)
        socket->startServerEncryption();
}

TestHttpServer::TestHttpServer(Security security)
    : m_security(security)
{
    m_certificateFile = m_folder.filePath(QStringLiteral("certificate.pem"));
    QFile file(m_certificateFile);
    if (file.open(QIODevice::WriteOnly))
        file.write(certificatePem);
    file.close();
    std::promise<quint16> ready;
    std::future<quint16> port = ready.get_future();
    m_thread = std::thread([this, &ready] { run(&ready); });
    m_port = port.get();
}

TestHttpServer::~TestHttpServer()
{
    m_stop = true;
    m_thread.join();
}

void TestHttpServer::serve(const QString& path, int status, const QByteArray& body)
{
    const std::lock_guard lock(m_mutex);
    m_answers.insert(path, { status, body });
}

void TestHttpServer::publishWithChecksum(const QString& path, const QByteArray& body)
{
    serve(path, 200, body);
    serve(path + QStringLiteral(".sha256"), 200, QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
}

QString TestHttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(m_security == Security::Tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

QStringList TestHttpServer::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

QString TestHttpServer::deadBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

TestHttpServer::Answer TestHttpServer::answerFor(const QString& path)
{
    const std::lock_guard lock(m_mutex);
    m_requests.append(path);
    return m_answers.value(path, Answer { 404, QByteArrayLiteral("nao encontrado") });
}

void TestHttpServer::run(std::promise<quint16>* ready)
{
    std::unique_ptr<QTcpServer> server
        = m_security == Security::Tls ? std::make_unique<TestSslServer>(TestSslServer::Start::Encrypted) : std::make_unique<QTcpServer>();
    server->listen(QHostAddress::LocalHost, 0);
    ready->set_value(server->serverPort());
    while (!m_stop) {
        if (!server->waitForNewConnection(20))
            continue;
        const std::unique_ptr<QTcpSocket> socket(server->nextPendingConnection());
        if (!socket)
            continue;
        if (auto* tls = qobject_cast<QSslSocket*>(socket.get()); tls && !tls->waitForEncrypted(httpWaitMs))
            continue;
        QByteArray request;
        while (!request.contains("\r\n\r\n") && request.size() < 65536) {
            if (socket->bytesAvailable() == 0 && !socket->waitForReadyRead(httpWaitMs))
                break;
            request += socket->readAll();
        }
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        if (words.size() < 2)
            continue;
        const Answer answer = answerFor(QString::fromUtf8(words.at(1)));
        socket->write("HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reason(answer.status)
            + "\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body);
        while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(httpWaitMs)) { }
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(httpWaitMs);
    }
}

} // namespace net_testing
