#pragma once

#include <QString>

namespace platform {

// A business window that refuses to close while an edit is in progress (it asks the user to
// finish first) offers this, so that a log-off still closes it: discardEdit() drops the edit
// through the window's own path, without asking, and the window then accepts a close. It is
// called from outside the window's event handlers, never from inside them.
class DiscardableWindow {
public:
    virtual ~DiscardableWindow() = default;
    virtual void discardEdit() = 0;
    // What dropping the edit leaves stored that the clerk may take to go with it, in one sentence
    // naming it; empty when nothing. The program's end tells it in its question.
    [[nodiscard]] virtual QString keptWhenDiscarded() const { return {}; }

protected:
    DiscardableWindow() = default;
    DiscardableWindow(const DiscardableWindow&) = default;
    DiscardableWindow& operator=(const DiscardableWindow&) = default;
};

} // namespace platform
