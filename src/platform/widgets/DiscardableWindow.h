#pragma once

namespace platform {

// A business window that refuses to close while an edit is in progress (it asks the user to
// finish first) offers this, so that a log-off still closes it: discardEdit() drops the edit
// through the window's own path, without asking, and the window then accepts a close. It is
// called from outside the window's event handlers, never from inside them.
class DiscardableWindow {
public:
    virtual ~DiscardableWindow() = default;
    virtual void discardEdit() = 0;

protected:
    DiscardableWindow() = default;
    DiscardableWindow(const DiscardableWindow&) = default;
    DiscardableWindow& operator=(const DiscardableWindow&) = default;
};

} // namespace platform
