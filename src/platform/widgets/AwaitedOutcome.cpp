/*
 * Holds back a window's clicks while the outcome of its COMMIT is unknown, then lets the click go
 * on or shows what is stored. The waiting state is an AwaitedOutcome child of the window: its
 * presence is the flag, and it is destroyed with the window. await creates it; clickMayGoOn,
 * called before a click, asks again and deletes it once the outcome is settled. Where no reload
 * was given, one callback shared by the whole application does the showing.
 */
#include "platform/widgets/AwaitedOutcome.h"

#include "platform/data/CommittedWrites.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"
#include "platform/widgets/FormBase.h"

#include <QPointer>
#include <QTimer>

#include <utility>

namespace platform {

namespace {

std::function<void(FormBase*)>& applicationShowing()
{
    static std::function<void(FormBase*)> show;
    return show;
}

AwaitedOutcome* awaitedBy(FormBase* window)
{
    // Only direct children count, so a wait held by a form nested inside this window is not taken
    // for its own.
    return window ? window->findChild<AwaitedOutcome*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The nearest window around the part (the part itself included).
FormBase* windowOf(QWidget* part)
{
    for (QWidget* w = part; w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<FormBase*>(w))
            return form;
    }
    return nullptr;
}

} // namespace

AwaitedOutcome::AwaitedOutcome(FormBase* window, UnknownCommit commit, std::function<void()> show)
    : QObject(window)
    , m_commit(std::move(commit))
    , m_show(std::move(show))
{
}

void AwaitedOutcome::await(FormBase* window, UnknownCommit commit, std::function<void()> show)
{
    // The window's latest write is the one whose outcome matters now.
    delete awaitedBy(window);
    new AwaitedOutcome(window, std::move(commit), std::move(show));
}

bool AwaitedOutcome::clickMayGoOn(FormBase* window)
{
    AwaitedOutcome* awaited = awaitedBy(window);
    if (!awaited)
        return true;
    const CommitOutcome outcome = awaited->m_commit.ask();
    if (outcome == CommitOutcome::Unknown) {
        tellError(DatabaseError::sentence(DatabaseFailure::OutcomeStillUnknown));
        return false;
    }
    // Moved out first because the delete destroys the member; the wait is also gone before show
    // runs, so show may start a new one.
    const std::function<void()> show = std::move(awaited->m_show);
    delete awaited;
    if (outcome == CommitOutcome::Aborted)
        return true;
    if (show)
        show();
    else
        showAfresh(window);
    return false;
}

void AwaitedOutcome::afterClick(FormBase* window)
{
    const UnknownCommit commit = lastUnknownCommit();
    if (commit.heard() == CommitOutcome::Unknown)
        await(window, commit, {});
    else
        showAfresh(window);
}

void AwaitedOutcome::setApplicationShowing(std::function<void(FormBase*)> show)
{
    applicationShowing() = std::move(show);
}

void AwaitedOutcome::showAfresh(FormBase* window)
{
    QTimer::singleShot(0, window, [window = QPointer<FormBase>(window)] {
        // The callback is looked up when the timer fires, so one set in the meantime is used, and
        // with none set nothing happens.
        if (window && applicationShowing())
            applicationShowing()(window);
    });
}

void showWhatIsStored(QWidget* part, std::function<void()> show)
{
    FormBase* window = windowOf(part);
    // takeUnshownOutcome stands first so that it runs even when no window is found; the other
    // order would skip it then.
    if (!takeUnshownOutcome() || !window) {
        show();
        return;
    }
    const UnknownCommit commit = lastUnknownCommit();
    if (commit.heard() == CommitOutcome::Unknown)
        AwaitedOutcome::await(window, commit, std::move(show));
    else
        show();
}

} // namespace platform
