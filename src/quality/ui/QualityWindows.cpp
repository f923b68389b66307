#include "quality/ui/QualityWindows.h"

#include "quality/ui/Form_Certificado_Qualidade.h"
#include "quality/ui/Form_Preview_Imagem.h"
#include "quality/ui/Form_Preview_PDF.h"
#include "shell/ui/WindowRegistry.h"

namespace quality {

using namespace Qt::StringLiterals;

void registerQualityWindows(shell::WindowRegistry& registry)
{
    // One line per window, by the name its menu entry targets.
    registry.registerWindow(Form_Certificado_Qualidade::kName, [] { return new Form_Certificado_Qualidade; });
    // The viewers have no menu entry: the windows that write their files open them.
    registry.registerWindow(Form_Preview_PDF::kName, [] { return new Form_Preview_PDF; });
    registry.registerWindow(Form_Preview_Imagem::kName, [] { return new Form_Preview_Imagem; });
}

} // namespace quality
