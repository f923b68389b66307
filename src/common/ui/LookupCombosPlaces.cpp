/*
 * Passes lists of places to fillCombo; no state is remembered, so the city box must be refilled
 * whenever the chosen state changes.
 */
#include "common/ui/LookupCombosPlaces.h"

#include "common/LookupRoutinesPlaces.h"
#include "common/ui/LookupCombo.h"

namespace common {

void CARREGA_COMBO_PAIS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::paises());
}

void CARREGA_COMBO_ESTADOS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::estados());
}

void CARREGA_COMBO_CIDADES(platform::ComboBox& combo, const QString& uf)
{
    fillCombo(combo, lists::cidades(uf));
}

} // namespace common
