#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

namespace net_testing {

// Hands out sockets that carry the tests' self-signed certificate for IP 127.0.0.1: speaking
// TLS at once, or able to turn to it later (as FTP's do).
class TestSslServer : public QTcpServer {
public:
    enum class Start { Encrypted, Plain };
    explicit TestSslServer(Start start)
        : m_start(start)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    Start m_start;
};

// A tiny HTTP (or HTTPS) server for the tests, on 127.0.0.1 and a free port, answering one
// request per connection from a table of paths on its own thread. Paths not in the table
// answer 404. The HTTPS form uses a self-signed certificate for 127.0.0.1 that the tests
// trust through certificateFile().
class TestHttpServer {
public:
    enum class Security { Plain, Tls };

    explicit TestHttpServer(Security security = Security::Plain);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // path as requested, e.g. "/RELATORIOS/Cotacao_Cambial.rpt".
    void serve(const QString& path, int status, const QByteArray& body);
    // body at path and its SHA-256 at path + ".sha256", as the update server publishes them.
    void publishWithChecksum(const QString& path, const QByteArray& body);
    // "http://127.0.0.1:<port>/" or "https://...".
    QString baseUrl() const;
    // The paths requested so far, in order.
    QStringList requests() const;
    // PEM of the server's certificate, the only authority the HTTPS tests trust.
    QString certificateFile() const { return m_certificateFile; }

    // An address on which nothing listens: a server that is down.
    static QString deadBaseUrl();

private:
    struct Answer {
        int status = 404;
        QByteArray body;
    };

    void run(std::promise<quint16>* ready);
    Answer answerFor(const QString& path);

    Security m_security;
    QTemporaryDir m_folder;
    QString m_certificateFile;
    quint16 m_port = 0;
    std::atomic<bool> m_stop { false };
    mutable std::mutex m_mutex;
    QHash<QString, Answer> m_answers;
    QStringList m_requests;
    std::thread m_thread;
};

} // namespace net_testing
