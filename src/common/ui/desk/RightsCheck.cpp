/*
 * Reduces a rights check to yes or no, showing the error text, if there is one, before returning.
 */
#include "common/ui/desk/RightsCheck.h"

#include "common/Rights.h"
#include "platform/widgets/DialogService.h"

namespace desk {

bool TEM_PERMISSAO(const QString& rightColumn)
{
    const common::RightCheck check = common::checkRight(rightColumn);
    if (!check.errorText.isEmpty())
        platform::tellError(check.errorText);
    return check.granted;
}

} // namespace desk
