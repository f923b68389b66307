#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace desk {

// Opening another area's window from inside a window, the way the menu opens it. The main
// window installs the opener; from is the asking widget (its top-level window decides where the
// new one opens). nullptr when nothing could be opened.
using WindowOpener = std::function<QWidget*(QWidget* from, const QString& windowName)>;
void setWindowOpener(WindowOpener opener);

QWidget* openWindow(QWidget* from, const QString& windowName);

} // namespace desk
