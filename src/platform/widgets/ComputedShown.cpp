/*
 * Runs the caller's computation and turns a DatabaseError or a returned refusal into a message and
 * an empty result.
 */
#include "platform/widgets/ComputedShown.h"

#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"

namespace platform {

std::optional<Decimal> computedForShow(const QString& failureText, const std::function<ComputedValue()>& compute)
{
    ComputedValue computed;
    try {
        computed = compute();
    } catch (const DatabaseError& error) {
        // Shows failureText above the error's sentence, unless that sentence tells an unknown
        // outcome and so stands alone.
        tellFailure(failureText, error.userText());
        return std::nullopt;
    }
    if (!computed.refusal.isEmpty()) {
        tellError(computed.refusal);
        return std::nullopt;
    }
    return computed.value;
}

} // namespace platform
