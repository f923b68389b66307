#pragma once

#include "platform/data/Database.h"

#include <QString>

// Writes of the rows a partner owns (addresses, contacts).
namespace partners {

// A text box's value: the text as typed, or null when empty.
[[nodiscard]] QVariant textOrNull(const QString& text);

// Updates the live row `id` of the table that belongs to the partner idEntidade. Throws
// DatabaseError with goneText, writing nothing, when no such live row exists: a key left
// over from another partner, or a row deleted meanwhile, is never written.
void updateLiveOwnedRow(platform::Database& db, const QString& table, const QString& keyColumn, qint64 id, qint64 idEntidade,
    const platform::ColumnValues& values, const QString& goneText);

} // namespace partners
