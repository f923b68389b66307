/*
 * Ties the name of each production window to a function that creates it. Registering constructs no
 * window: the registry receives only the functions, and each call of one makes a fresh window and
 * returns it as a plain pointer.
 */
#include "production/ui/ProductionWindows.h"

#include "production/ui/Form_MaquinasEquipamentos.h"
#include "production/ui/Form_MotivoRefugo.h"
#include "production/ui/Form_OF.h"
#include "production/ui/Form_Operacoes.h"
#include "production/ui/Form_PCP.h"
#include "common/ui/desk/WindowRegistry.h"

namespace production {

using namespace Qt::StringLiterals;

void registerProductionWindows(desk::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_PCP"_s, [] { return new Form_PCP; });
    registry.registerWindow(u"Form_OF"_s, [] { return new Form_OF; });
    registry.registerWindow(u"Form_Operacoes"_s, [] { return new Form_Operacoes; });
    registry.registerWindow(u"Form_MotivoRefugo"_s, [] { return new Form_MotivoRefugo; });
    registry.registerWindow(u"Form_MaquinasEquipamentos"_s, [] { return new Form_MaquinasEquipamentos; });
}

} // namespace production
