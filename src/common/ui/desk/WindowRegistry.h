#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace desk {

// The business windows the main menu can open, by window name ("Form_EMPRESAS"). Each area
// registers a factory for the windows it has built; the registry keeps the single instance of
// each, inside the main window's MDI area. A window closed by the user is gone: the next open
// creates it afresh.
class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    // The frame a window gets in the MDI area: the usual sizable one, or a fixed dialog border
    // (the size it opens at) with a close button and no minimise or maximise button.
    enum class Frame { Sizable, FixedDialog };

    // A second registration of a name replaces the factory; an instance already open stays.
    void registerWindow(const QString& name, Factory factory, Frame frame = Frame::Sizable);
    [[nodiscard]] bool hasWindow(const QString& name) const;
    [[nodiscard]] QStringList windowNames() const;

    // Shows the window's single instance modeless in the area and brings it to the front;
    // creates it first when it is not open. The window keeps its contents when it was open.
    // nullptr when no factory is registered under the name.
    QWidget* open(const QString& name, QMdiArea* area);

    // The open instance, or nullptr.
    [[nodiscard]] QWidget* instance(const QString& name) const;

private:
    struct Entry {
        Factory factory;
        Frame frame = Frame::Sizable;
    };
    QHash<QString, Entry> m_factories;
    QHash<QString, QPointer<QMdiSubWindow>> m_open;
};

// The program's registry, which the areas' registration functions fill at start-up.
WindowRegistry& windowRegistry();

} // namespace desk
