/*
 * Forwards a request to open a window to the one installed opener; without an opener or an asking
 * widget the answer is nullptr.
 */
#include "common/ui/desk/WindowOpening.h"

namespace desk {

namespace {

WindowOpener& installedOpener()
{
    static WindowOpener opener;
    return opener;
}

} // namespace

void setWindowOpener(WindowOpener opener)
{
    installedOpener() = std::move(opener);
}

QWidget* openWindow(QWidget* from, const QString& windowName)
{
    return installedOpener() && from ? installedOpener()(from, windowName) : nullptr;
}

} // namespace desk
