#pragma once

#include "platform/data/ConnectionSettings.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <optional>

namespace platform {

// One row the server gave, each value as its text (nothing for a null).
using AnsweredRow = QList<std::optional<QByteArray>>;

// A statement and its values, bound as texts.
struct ServerStatement {
    const char* sql;
    QList<QByteArray> values;
};

// Asks the PostgreSQL server the settings name the statements in turn, on a short connection of
// its own, and gives the first row of the last one's answer: an empty row for an answer without
// rows. The whole question, connecting included, ends within `budget`, by the program's own
// clock: nothing when the server did not take the connection or answer by then, or refused.
[[nodiscard]] std::optional<AnsweredRow> askServer(const ConnectionSettings& settings, const QList<ServerStatement>& statements,
    std::chrono::milliseconds budget);

} // namespace platform
