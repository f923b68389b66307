#pragma once

#include "platform/data/UnknownCommit.h"

#include <QObject>

#include <functional>

class QWidget;

namespace platform {

class FormBase;

// A window whose write met a COMMIT the server could not settle (its process stopped inside that
// COMMIT, or the server not answering): until the server says, the window saves nothing. Every
// click in it but a way out asks the server first; while it cannot say, the clerk reads that the
// outcome is still unknown and the click does nothing. Committed: the window shows what is
// stored (the part's own reload, or else the application opens it afresh) and the click is not
// made; aborted: the click goes on over what was typed. Held by the window, as a child of it.
class AwaitedOutcome : public QObject {
    Q_OBJECT
public:
    // `show` empty: the application shows what is stored (FormBase::showStoredAfterUnknownOutcome).
    static void await(FormBase* window, UnknownCommit commit, std::function<void()> show);
    // Before a click in the window; false when the click must not be made.
    [[nodiscard]] static bool clickMayGoOn(FormBase* window);
    // After a click in the window that met a COMMIT of unknown outcome it did not show itself:
    // shows what is stored (once the click is over) when the server said committed, or waits.
    static void afterClick(FormBase* window);
    static void setApplicationShowing(std::function<void(FormBase*)> show);

private:
    AwaitedOutcome(FormBase* window, UnknownCommit commit, std::function<void()> show);
    // The application's showing, once the current event is over.
    static void showAfresh(FormBase* window);

    UnknownCommit m_commit;
    std::function<void()> m_show;
};

// After a write of the part that met a COMMIT of unknown outcome, `show` shows what is stored (the
// part reads it afresh): now, when the server said the COMMIT stored the unit; while it cannot
// say, the window awaits the outcome as above and shows it then. After any other refusal (no
// unknown outcome met), now.
void showWhatIsStored(QWidget* part, std::function<void()> show);

} // namespace platform
