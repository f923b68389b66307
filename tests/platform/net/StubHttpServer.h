#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

// What the stub answers to a request.
struct StubReply {
    int status = 200;
    QByteArray body {};
    QByteArray contentType = "application/json; charset=utf-8";
    // Waits this long before answering (the stop of the server cuts the wait short).
    std::chrono::milliseconds delay { 0 };
    // Closes the connection without a word.
    bool dropConnection = false;
    // Further header lines, each ending in "\r\n".
    QByteArray extraHeaders {};
    // Leaves out Content-Length, so that only the end of the connection ends the body.
    bool omitContentLength = false;
};

// One request as it arrived: its target and its header lines in order, names as sent.
struct StubRequest {
    QByteArray target;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
};

// A tiny HTTP/1.1 server on 127.0.0.1 (a free port), serving one connection at a time on
// its own thread until it is destroyed. It answers every GET with the reply set for its
// path (query included) or else the default reply, and records every request's target and
// headers, so that tests see what a client asked for and what it sent along.
class StubHttpServer {
public:
    StubHttpServer();
    ~StubHttpServer();
    StubHttpServer(const StubHttpServer&) = delete;
    StubHttpServer& operator=(const StubHttpServer&) = delete;

    // "http://127.0.0.1:<port>"
    [[nodiscard]] QString baseUrl() const;
    void setDefaultReply(StubReply reply);
    void setReply(const QByteArray& target, StubReply reply);
    [[nodiscard]] std::vector<QByteArray> requestedTargets() const;
    [[nodiscard]] std::vector<StubRequest> requests() const;

    // A loopback port on which nothing listens.
    [[nodiscard]] static quint16 closedPort();

private:
    void serve();
    void answer(int connection);
    [[nodiscard]] StubReply replyFor(const QByteArray& target) const;

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping { false };
    mutable std::mutex m_mutex;
    StubReply m_defaultReply;
    std::map<QByteArray, StubReply> m_replies;
    std::vector<StubRequest> m_requests;
    std::thread m_thread;
};

} // namespace testing_support
