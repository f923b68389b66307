/*
 * Ties the windows of the general registers to the names under which the registry can create them.
 * Registering builds no window; it stores one small factory per name.
 */
#include "registers/ui/GeneralRegisterWindows.h"

#include "registers/ui/Form_CentroCusto.h"
#include "registers/ui/Form_CotacaoCambial.h"
#include "registers/ui/Form_Departamentos.h"
#include "registers/ui/Form_Feriados.h"
#include "registers/ui/Form_FormaPagamento.h"
#include "registers/ui/Form_GrupoEmpresarial.h"
#include "registers/ui/Form_Grupo_Empresas.h"
#include "registers/ui/Form_MatrizCompetencia.h"
#include "registers/ui/Form_Treinamentos.h"
#include "registers/ui/Form_UnidadeMedida.h"

#include "common/ui/desk/WindowRegistry.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// The lambda captures nothing and makes a new window, without a parent, each time it is called.
// Window therefore needs a constructor that can be called without arguments.
template <typename Window> void add(desk::WindowRegistry& registry, const QString& name)
{
    registry.registerWindow(name, [] { return new Window; });
}

} // namespace

void registerGeneralRegisterWindows(desk::WindowRegistry& registry)
{
    // Each name repeats its class name as plain text, so the compiler will not notice when one is
    // changed without the other.
    add<Form_CentroCusto>(registry, u"Form_CentroCusto"_s);
    add<Form_FormaPagamento>(registry, u"Form_FormaPagamento"_s);
    add<Form_UnidadeMedida>(registry, u"Form_UnidadeMedida"_s);
    add<Form_CotacaoCambial>(registry, u"Form_CotacaoCambial"_s);
    add<Form_Feriados>(registry, u"Form_Feriados"_s);
    add<Form_GrupoEmpresarial>(registry, u"Form_GrupoEmpresarial"_s);
    add<Form_Grupo_Empresas>(registry, u"Form_Grupo_Empresas"_s);
    add<Form_Treinamentos>(registry, u"Form_Treinamentos"_s);
    add<Form_Departamentos>(registry, u"Form_Departamentos"_s);
    add<Form_MatrizCompetencia>(registry, u"Form_MatrizCompetencia"_s);
}

} // namespace registers
