/*
 * Asks checkRight for a right, shows its error text if there is one, and returns the grant.
 */
#include "shell/ui/RightsCheck.h"

#include "platform/widgets/DialogService.h"
#include "shell/Rights.h"

namespace shell {

bool TEM_PERMISSAO(const QString& rightColumn)
{
    const RightCheck check = checkRight(rightColumn);
    if (!check.errorText.isEmpty())
        platform::tellError(check.errorText);
    return check.granted;
}

} // namespace shell
