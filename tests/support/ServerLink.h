#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace testing_support {

// A relay on 127.0.0.1 between the program and the PostgreSQL server, for the tests of a
// connection that fails under the program: the link can be cut as a network or a server
// restart cuts it, the server can be made unreachable and reachable again, and the link can
// be cut right after it has passed a COMMIT to the server and the server has answered, so that
// the program never hears whether its work was stored.
class ServerLink {
public:
    // How a link is cut: closed as a host closes it, or reset, as a host that lost the link's
    // state answers it; or not at all (the action alone).
    enum class Cut { Close, Reset, None };

    ServerLink(const QString& serverHost, int serverPort);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    // The port the program connects to instead of the server's.
    int port() const { return m_port; }
    // The next COMMIT that passes is delivered, and the link cut once the server has answered
    // it, the answer dropped. `thenDo` runs once the answer came, before the link is cut, on the
    // link's own thread (the server crashing with the unit stored, say).
    void cutAfterNextCommit(std::function<void()> thenDo = {});
    // The COMMIT awaited by cutAfterNextCommit passes after all (none came).
    void keepNextCommit() { m_cutAfterCommit = false; }
    // Whether a COMMIT's answer was dropped since cutAfterNextCommit.
    bool commitCut() const { return m_commitCut; }
    // The next COMMIT that reaches the link runs `action` first, on the link's own thread (to stop
    // the server process serving it, say), and then goes on to the server as any other message.
    void beforeNextCommit(std::function<void()> action);
    // The same for the next bytes of the program's that hold `bytes` (a statement's text as it is
    // prepared, the start of a value), found within what the link takes off the program's socket
    // at once.
    void beforeNextSending(const QByteArray& bytes, std::function<void()> action);
    // The link that carries the next bytes of the program's that hold `bytes` runs `action` (on
    // its own thread) and is cut as `how` says: before those bytes go on to the server when
    // `answerBytes` is negative, else once they have gone on and that many bytes of the server's
    // answer have reached the program (0: none of it). The rest of the answer never reaches the
    // program.
    void cutOnNextSending(const QByteArray& bytes, qsizetype answerBytes, Cut how, std::function<void()> action = {});
    // Whether that action, or cutAfterNextCommit's, has run; what it did is seen by the caller
    // once this is true.
    bool commitActionRan() const { return m_commitActionRan.load(std::memory_order_acquire); }
    // Open links, and those opened meanwhile, carry nothing until carry() again, as a link that
    // stops carrying packets: what was sent waits, acknowledged, and no answer comes.
    void stall() { m_stalled = true; }
    void carry()
    {
        m_stalled = false;
        m_newStalled = false;
        m_stalledUpTo = 0;
        m_stalledFrom = 0;
    }
    // Links open now carry nothing until carry(), while those opened from now on carry: a line
    // that stops under the program's connection, with another route left for its cancel request.
    void stallOpenLinks() { m_stalledUpTo = m_linksOpened.load(); }
    // Links opened from now on carry nothing until carry(), while open ones carry on: a route
    // that lets no new connection through (a cancel request's, say).
    void stallNewLinks() { m_newStalled = true; }
    // Links opened after the first `count` of the relay carry nothing until carry(): the program's
    // own connection carries, while those it opens beside it (a question's) are kept waiting.
    void stallLinksAfter(quint64 count) { m_stalledFrom = count + 1; }
    // New links are refused until reopen(), while open ones carry on.
    void refuseNewLinks();
    // What the server sends reaches the program at most `bytesPerSecond` fast from now on, on
    // open links and new ones (0: as fast as it comes), as over a slow line. The link still takes
    // it off the server at once: the server ends its statement, and its own time-out does not run
    // while the program waits for the bytes.
    void slowTo(int bytesPerSecond) { m_bytesPerSecond = bytesPerSecond; }
    // The next COMMIT that reaches the link goes no further, and the link carries nothing more
    // either way while both its ends stay open, as a router that lost the link's state: the
    // server waits inside the unit for a client that is gone. The link ends once the server
    // ends its side (its own time-out), or with the relay.
    void swallowNextCommit() { m_swallowCommit = true; }
    // Whether a COMMIT was swallowed since swallowNextCommit.
    bool commitSwallowed() const { return m_commitSwallowed; }
    // The server's bytes are taken off its socket at most `bytesPerSecond` fast from now on, on
    // open links and new ones (0: at once), through a small receive buffer: the server's sends
    // wait on the line, as over a line the server feels.
    void serverSendsAt(int bytesPerSecond) { m_serverReadRate = bytesPerSecond; }
    // The program's bytes cross at most `bytesPerSecond` fast from now on (0: at once): what the
    // program sends waits on the line. A program in this process has its own socket's sending
    // paced by its system, the relay taking what comes at once; one elsewhere is read through a
    // small receive buffer at that rate.
    void programSendsAt(int bytesPerSecond) { m_clientReadRate = bytesPerSecond; }
    // The program's bytes go on to the server in pieces of `bytes`, each `pauseMs` after the last,
    // from now on (0: as they come): a message the program sent behind another in one write reaches
    // the server (or a pooler) well after the one ahead of it, once that one is answered.
    void programSendsInPieces(int bytes, int pauseMs)
    {
        m_pauseMs = pauseMs;
        m_pieceBytes = bytes;
    }
    // Cuts every open link; new ones are refused until reopen(): the server is away.
    void close();
    void reopen();

private:
    void listen();
    void acceptLoop();
    void relay(int client);
    // A swallowed COMMIT's link: both ends stay open, nothing carried, until the server ends its
    // side or the relay closes.
    void holdOpen(int server);

    QString m_serverHost;
    int m_serverPort;
    int m_port = 0;
    int m_listener = -1;
    std::atomic<bool> m_open { false };
    std::atomic<bool> m_stopping { false };
    std::atomic<bool> m_cutAfterCommit { false };
    std::atomic<bool> m_commitCut { false };
    std::atomic<bool> m_stalled { false };
    std::atomic<bool> m_newStalled { false };
    std::atomic<quint64> m_linksOpened { 0 };
    std::atomic<quint64> m_stalledUpTo { 0 }; // links numbered up to it carry nothing
    std::atomic<quint64> m_stalledFrom { 0 }; // links numbered from it carry nothing (0: none)
    std::atomic<int> m_bytesPerSecond { 0 };
    std::atomic<bool> m_swallowCommit { false };
    std::atomic<bool> m_commitSwallowed { false };
    std::atomic<int> m_serverReadRate { 0 };
    std::atomic<int> m_clientReadRate { 0 };
    std::atomic<int> m_pieceBytes { 0 };
    std::atomic<int> m_pauseMs { 0 };
    std::atomic<bool> m_actionAwaited { false };
    std::atomic<bool> m_commitActionRan { false };
    std::function<void()> m_awaitedAction; // under m_mutex
    QByteArray m_awaitedBytes; // under m_mutex
    std::function<void()> m_afterCommitCut; // under m_mutex
    // cutOnNextSending's
    std::atomic<bool> m_cutAwaited { false };
    QByteArray m_cutBytes; // under m_mutex
    qsizetype m_cutAnswerBytes = 0; // under m_mutex
    Cut m_cutHow = Cut::None; // under m_mutex
    std::function<void()> m_cutAction; // under m_mutex
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_links; // both ends of every open link
    std::vector<std::thread> m_relays;
};

// For a whole test suite on PostgreSQL: every connection its tests open (the session's too) goes
// through one link, opened before its first test and closed after its last. nullptr on SQLite,
// where there is no server to link to.
ServerLink* linkTheSuite();
void unlinkTheSuite();

} // namespace testing_support
