#include "common/ui/desk/WindowOpening.h"

namespace desk {

namespace {

WindowOpener& installed()
{
    static WindowOpener opener;
    return opener;
}

} // namespace

void setWindowOpener(WindowOpener opener)
{
    installed() = std::move(opener);
}

QWidget* openWindow(QWidget* from, const QString& windowName)
{
    return installed() && from ? installed()(from, windowName) : nullptr;
}

} // namespace desk
