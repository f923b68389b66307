#pragma once

#include <QString>

#include <array>
#include <optional>

namespace platform {
class Database;
}

namespace items {

// The three captions of the bill-of-materials characteristics, one setting for the whole
// installation kept in ITEM.Label_Carac_1..3 of every item row.
using ItemCaptionTexts = std::array<QString, 3>;

// The captions to show (CARREGA_LBL_CARAC): those of the oldest item row, each falling back
// to "Caracaterística N" when it is null or empty, or when there is no item at all.
[[nodiscard]] ItemCaptionTexts shownCaptions(platform::Database& db);

// The stored captions of one item (CARREGA_TXT_CARAC_EDITANDO); a null caption gives
// nothing, so the editor keeps its text.
[[nodiscard]] std::array<std::optional<QString>, 3> storedCaptions(platform::Database& db, qint64 idItem);

// Writes the captions into every item row, live and deleted (SALVA_CARAC); an empty text
// stores null. Throws DatabaseError and then writes nothing.
void SALVA_CARAC(platform::Database& db, const ItemCaptionTexts& captions);

} // namespace items
