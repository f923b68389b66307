#pragma once

#include "platform/data/ConnectionSettings.h"

#include <QByteArray>
#include <QList>

#include <chrono>
#include <optional>

namespace platform {

// One row the server gave, each value as its text (nothing for a null).
using AnsweredRow = QList<std::optional<QByteArray>>;

// Asks the PostgreSQL server the settings name one statement (its values bound as texts), on a
// short connection of its own, and gives the first row of its answer: an empty row for an answer
// without rows. The whole question, connecting included, ends within `budget`, by the program's
// own clock: nothing when the server did not take the connection or answer by then, or refused.
[[nodiscard]] std::optional<AnsweredRow> askServer(const ConnectionSettings& settings, const char* sql,
    const QList<QByteArray>& values, std::chrono::milliseconds budget);

} // namespace platform
