#pragma once

#include <QString>

namespace platform {
class ComboBox;
}

// Combo boxes of countries, states and cities, filled from the session's database.
namespace common {

void CARREGA_COMBO_PAIS(platform::ComboBox& combo);
void CARREGA_COMBO_ESTADOS(platform::ComboBox& combo);
// The cities of a state by name; every city for an empty abbreviation.
void CARREGA_COMBO_CIDADES(platform::ComboBox& combo, const QString& uf);

} // namespace common
