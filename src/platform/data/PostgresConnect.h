#pragma once

#include "platform/data/ConnectionSettings.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <utility>
#include <vector>

typedef struct pg_conn PGconn;

namespace platform {

// Connecting to the PostgreSQL server on libpq's interface by the program's own clock: libpq's own
// connect time-out counts each step of the connection apart, and its waits have no bound at all
// once the connection is made.
namespace postgres_connect {

using Clock = std::chrono::steady_clock;

// libpq's keywords and values for a connection to the server the settings name, with `extra`
// options after them; libpq's own connect time-out is never shorter than its minimum of 2 s, and
// stands behind the program's clock.
class Words {
public:
    Words(const ConnectionSettings& settings, std::chrono::milliseconds budget,
        const QList<std::pair<QByteArray, QByteArray>>& extra = {});

    [[nodiscard]] const char* const* keywords() const { return m_keywords.data(); }
    [[nodiscard]] const char* const* values() const { return m_values.data(); }

private:
    void add(const QByteArray& word, const QByteArray& value);

    QList<QByteArray> m_words;
    QList<QByteArray> m_texts;
    std::vector<const char*> m_keywords;
    std::vector<const char*> m_values;
};

// Waits until the socket can be read (or written), at most until `until`; false when it cannot.
[[nodiscard]] bool awaitSocket(int socket, bool forReading, Clock::time_point until);

enum class Connecting {
    Done,     // the server took the connection: logged in, ready for a statement
    Refused,  // the server or the network refused it: libpq's message says why
    NotInTime // not taken by `until`
};
// Carries a connection that PQconnectStartParams began on until the server took it, refused it, or
// `until` passed. The connection is the caller's to finish in every case.
[[nodiscard]] Connecting connectBy(PGconn* connection, Clock::time_point until);

} // namespace postgres_connect

} // namespace platform
