#pragma once

#include "common/DocumentGuard.h"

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

// What the caption editor loaded: the item row it read the captions from (the open item's,
// else the oldest, as shownCaptions; 0 without items), each caption as that row held it (a
// loaded record of its own), and the texts its boxes showed once loaded.
struct LoadedCaptions {
    qint64 idItem = 0;
    std::array<common::LoadedRecord, 3> stored {};
    ItemCaptionTexts shown {};
};
// The captions of the item's row (of the oldest row when idItem has none), for the editor's
// save to compare; shown is left to the editor.
[[nodiscard]] LoadedCaptions loadedCaptions(platform::Database& db, qint64 idItem);

// "A Característica N foi alterada em outra estação."
[[nodiscard]] QString captionChangedMessage(int index);

// Writes the captions the editor changed (a box no longer showing what it showed once loaded)
// into every item row, live and deleted (SALVA_CARAC); an empty text stores null. A caption
// left as loaded is not written, so what another workstation stored in it stays. Each changed
// caption is compared with what the editor loaded: one another workstation changed meanwhile
// refuses the save (common::DocumentRefused, captionChangedMessage), nothing written. Throws
// DatabaseError and then writes nothing.
void SALVA_CARAC(platform::Database& db, const ItemCaptionTexts& captions, const LoadedCaptions& loaded);

} // namespace items
