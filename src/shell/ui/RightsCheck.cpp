#include "shell/ui/RightsCheck.h"

#include "platform/widgets/DialogService.h"
#include "shell/Rights.h"

namespace shell {

bool TEM_PERMISSAO(const QString& rightColumn)
{
    const RightCheck check = checkRight(rightColumn);
    if (!check.errorText.isEmpty())
        platform::dialogs().message(
            { .text = check.errorText, .title = QStringLiteral("ERRO."), .icon = platform::MessageIcon::Critical });
    return check.granted;
}

} // namespace shell
