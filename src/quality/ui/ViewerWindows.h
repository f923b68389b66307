#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace desk {
class WindowRegistry;
}

namespace quality {

// The single instance of a viewer window. Inside the caller's MDI area it goes through the
// registry (registered on first use): created and shown in front when it is not open; an open
// one is brought to the front only when asked. A caller outside an MDI area gets a top-level
// window of its own, kept the same way.
QWidget* viewerInstance(QWidget* caller, const QString& name, const std::function<QWidget*()>& factory,
                        desk::WindowRegistry& registry, bool bringToFront);

// Maximises the window: its MDI frame, or the window itself outside an MDI area.
void maximiseWindow(QWidget* window);

} // namespace quality
