#include "shell/ui/MDI.h"

#include <QMdiArea>

namespace shell {

MDI::MDI(QWidget* parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(QStringLiteral("Quintara"));
    m_area->setObjectName(QStringLiteral("MDIArea"));
    setCentralWidget(m_area);
    resize(1024, 700);
}

} // namespace shell
