#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace sales {

// Calls a routine when the watched box loses the focus, as the boxes' LostFocus handlers
// did; owned by the box it watches.
class FocusOutWatcher : public QObject {
public:
    FocusOutWatcher(QObject* parent, std::function<void()> onLeave)
        : QObject(parent)
        , m_onLeave(std::move(onLeave))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_onLeave();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onLeave;
};

} // namespace sales
