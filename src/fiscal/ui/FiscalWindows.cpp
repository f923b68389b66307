/*
 * Gives the window registry a name and a factory for each fiscal window; no window is built here,
 * and each run of a factory makes a new one without a parent.
 */
#include "fiscal/ui/FiscalWindows.h"


#include "fiscal/ui/Form_AliquotasEstado.h"
#include "fiscal/ui/Form_Aliquotas_Simulacao.h"
#include "fiscal/ui/Form_CFOP.h"
#include "fiscal/ui/Form_Excecao_NCM.h"
#include "fiscal/ui/Form_NCM.h"
#include "fiscal/ui/Form_NaturezaOperacao.h"
#include "fiscal/ui/Form_TermoFiscal.h"
#include "common/ui/desk/WindowRegistry.h"

namespace fiscal {

using namespace Qt::StringLiterals;

void registerFiscalWindows(desk::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_Excecao_NCM"_s, [] { return new Form_Excecao_NCM; });
    registry.registerWindow(u"Form_AliquotasEstado"_s, [] { return new Form_AliquotasEstado; });
    registry.registerWindow(u"Form_NCM"_s, [] { return new Form_NCM; });
    registry.registerWindow(u"Form_TermoFiscal"_s, [] { return new Form_TermoFiscal; });
    registry.registerWindow(u"Form_NaturezaOperacao"_s, [] { return new Form_NaturezaOperacao; });
    registry.registerWindow(u"Form_CFOP"_s, [] { return new Form_CFOP; });
    // The one entry that names a frame kind; the others leave that argument out. Its window has no
    // list or register view to enlarge, just one fixed set of boxes.
    registry.registerWindow(u"Form_Aliquotas_Simulacao"_s, [] { return new Form_Aliquotas_Simulacao; },
                            desk::WindowRegistry::Frame::FixedDialog);
}

} // namespace fiscal
