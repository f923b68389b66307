/*
 * Registers the windows of companies and users; two of them come with a check of the Master right.
 */
#include "registers/ui/RegistersWindows.h"

#include "registers/ui/Form_EMPRESAS.h"
#include "registers/ui/Form_Uusarios_Empresas.h"
#include "registers/ui/form_Usuarios.h"
#include "common/ui/desk/RightsCheck.h"
#include "common/ui/desk/WindowRegistry.h"

namespace registers {

using namespace Qt::StringLiterals;

void registerWindows(desk::WindowRegistry& registry)
{
    registry.registerWindow(u"Form_EMPRESAS"_s, [] { return new Form_EMPRESAS; });
    // The right is checked each time the window is asked for, not at registration. Without it the
    // factory returns null in place of a window.
    registry.registerWindow(
        u"form_Usuarios"_s, []() -> QWidget* { return desk::TEM_PERMISSAO(u"Master"_s) ? new form_Usuarios : nullptr; });
    registry.registerWindow(
        u"Form_Uusarios_Empresas"_s, []() -> QWidget* { return desk::TEM_PERMISSAO(u"Master"_s) ? new Form_Uusarios_Empresas : nullptr; });
}

} // namespace registers
