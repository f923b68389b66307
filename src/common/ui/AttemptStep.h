#pragma once

#include "common/DocumentGuard.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/TypedValue.h"
#include "platform/widgets/DialogService.h"

#include <QString>
#include <QStringList>

namespace common {

// Runs a step the user asked for; a refusal or failure is told with what was not done and the
// database's words, and the window goes on. Whether the step went through.
template <typename Step> bool attempt(const QString& what, Step step)
{
    try {
        step();
        return true;
    } catch (const DocumentRefused& refused) {
        // Another workstation got there first: told as what happened, not as a failure.
        platform::tell(refused.message(), QStringLiteral("ATENÇÃO."), platform::MessageIcon::Exclamation);
        return false;
    } catch (const platform::TypedValueRefusal& refused) {
        // A value the user typed, or a total made of them, that its column cannot hold.
        platform::tellError(refused.message());
        return false;
    } catch (const platform::DatabaseError& error) {
        platform::tellFailure(what, error.userText());
        return false;
    }
}

// The save back of records a window loaded, run through `run` (attempt, or the window's own
// way of telling its refusals): when it is refused (`Refusal`, with one of `changedMessages`) because
// another workstation saved the record meanwhile, `reload` shows what is stored, so that the
// next save starts from it and the editor stays open. Whether the save went through.
template <typename Refusal, typename Run, typename Step, typename Reload>
bool attemptSaveBack(Run run, const QStringList& changedMessages, Step step, Reload reload)
{
    bool changedMeanwhile = false;
    const bool saved = run([&] {
        try {
            step();
        } catch (const Refusal& refused) {
            changedMeanwhile = changedMessages.contains(refused.message());
            throw;
        }
    });
    if (!saved && changedMeanwhile)
        reload();
    return saved;
}

// The same for a save back of one record.
template <typename Refusal, typename Run, typename Step, typename Reload>
bool attemptSaveBack(Run run, const QString& changedMessage, Step step, Reload reload)
{
    return attemptSaveBack<Refusal>(run, QStringList {changedMessage}, step, reload);
}

} // namespace common
