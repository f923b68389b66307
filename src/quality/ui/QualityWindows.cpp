#include "quality/ui/QualityWindows.h"

#include "quality/ui/Form_Certificado_Qualidade.h"
#include "quality/ui/Form_PDF_PROTOTIPO.h"
#include "quality/ui/Form_Pelmora.h"
#include "quality/ui/Form_Preview_Imagem.h"
#include "quality/ui/Form_Preview_PDF.h"
#include "quality/ui/Form_RASTREIO_MANUTENCAO.h"
#include "common/ui/desk/WindowRegistry.h"

namespace quality {

using namespace Qt::StringLiterals;

void registerQualityWindows(desk::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(u"Form_RASTREIO_MANUTENCAO"_s, [] { return new Form_RASTREIO_MANUTENCAO; });
    registry.registerWindow(u"Form_Pelmora"_s, [] { return new Form_Pelmora; });
    // The PDF store has no menu entry: it is registered all the same.
    registry.registerWindow(u"Form_PDF_PROTOTIPO"_s, [] { return new Form_PDF_PROTOTIPO; });
    registry.registerWindow(Form_Certificado_Qualidade::kName, [] { return new Form_Certificado_Qualidade; });
    // The viewers have no menu entry: the windows that write their files open them.
    registry.registerWindow(Form_Preview_PDF::kName, [] { return new Form_Preview_PDF; });
    registry.registerWindow(Form_Preview_Imagem::kName, [] { return new Form_Preview_Imagem; });
}

} // namespace quality
