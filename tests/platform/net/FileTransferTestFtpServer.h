#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

class QSslSocket;

namespace net_testing {

// A tiny FTP server for the tests, on 127.0.0.1 and a free port, on its own thread: one
// account, passive mode only, and the commands a download needs (AUTH TLS, PBSZ, PROT, USER,
// PASS, PWD, CWD, EPSV, PASV, TYPE, SIZE, RETR, QUIT). With Tls::Offered it upgrades the
// control connection on AUTH TLS and the data connections after PROT P, with the tests'
// certificate (TestHttpServer::certificateFile() trusts it); with Tls::None it refuses AUTH.
class TestFtpServer {
public:
    enum class Tls { Offered, None };

    TestFtpServer(QString user, QString password, Tls tls = Tls::Offered);
    ~TestFtpServer();
    TestFtpServer(const TestFtpServer&) = delete;
    TestFtpServer& operator=(const TestFtpServer&) = delete;

    // path below the root, e.g. "RELAT_ZIP/RELATORIOS.zip".
    void serve(const QString& path, const QByteArray& body);
    // "ftp://127.0.0.1:<port>".
    QString url() const;
    // The commands received so far, as sent.
    QStringList commands() const;

private:
    void run(std::promise<quint16>* ready);
    void session(QSslSocket& control);
    bool hasFolder(const QString& folder) const;
    bool file(const QString& path, QByteArray& body) const;

    QString m_user;
    QString m_password;
    Tls m_tls;
    quint16 m_port = 0;
    std::atomic<bool> m_stop { false };
    mutable std::mutex m_mutex;
    QHash<QString, QByteArray> m_files;
    QStringList m_commands;
    std::thread m_thread;
};

} // namespace net_testing
