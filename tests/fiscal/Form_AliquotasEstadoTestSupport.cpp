/*
 * Drives fiscal windows in tests the way a user does, inside a real main window and over a test
 * session. openFromMenu builds the registry, the main window and its MDI area, then returns the
 * opened window for the other helpers to type into, click and read. Clicks and row searches go
 * straight to testing_support. The session, scripted dialogs, main window and registry belong to
 * the fixture, so they last as long as the test.
 */
#include "Form_AliquotasEstadoTestSupport.h"

#include "fiscal/ui/FiscalWindows.h"
#include "platform/widgets/ListView.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace fiscal_test {

using namespace Qt::StringLiterals;

FiscalWindowTest::FiscalWindowTest()
{
    m_session.session().login.USUARIO_LOGADO = u"FISCAL"_s;
}

// Defined here, where the main window and registry types are complete; the header only
// forward-declares them, and unique_ptr needs the full type to delete.
FiscalWindowTest::~FiscalWindowTest() = default;

QWidget* FiscalWindowTest::openFromMenu(const QString& name)
{
    m_registry = std::make_unique<desk::WindowRegistry>();
    fiscal::registerFiscalWindows(*m_registry);
    m_main = std::make_unique<QMainWindow>();
    auto* area = new QMdiArea;
    m_main->setCentralWidget(area);
    m_main->resize(1366, 768);
    m_main->show();
    // The main window is shown and laid out first, so the area has its real size when the window
    // opens into it.
    QApplication::processEvents();
    QWidget* window = m_registry->open(name, area);
    QApplication::processEvents();
    return window;
}

int FiscalWindowTest::expectFitsMainWindow(QWidget* window)
{
    QApplication::processEvents();
    // A window opened in the area is the child of its subwindow frame. A null or unframed window
    // records a failure and returns 0.
    auto* frame = qobject_cast<QMdiSubWindow*>(window ? window->parentWidget() : nullptr);
    if (!frame) {
        ADD_FAILURE() << "not shown in the main window";
        return 0;
    }
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_LE(frame->width(), frame->mdiArea()->viewport()->width());
    EXPECT_LE(frame->height(), frame->mdiArea()->viewport()->height());
    int seen = 0;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible() || !(qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control)))
            continue;
        ++seen;
        // Mapped into window coordinates, because a control's own position is relative to its
        // direct parent.
        const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(window->rect().contains(shown)) << control->objectName().toStdString();
        EXPECT_GE(control->height(), control->fontMetrics().height()) << control->objectName().toStdString();
    }
    return seen;
}

void FiscalWindowTest::type(QWidget& window, const QString& box, const QString& text)
{
    auto* edit = find<QLineEdit>(window, box);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    testing_support::typeKeys(edit, text);
}

QString FiscalWindowTest::boxText(QWidget& window, const QString& box)
{
    auto* edit = find<QLineEdit>(window, box);
    return edit ? edit->text() : QString();
}

void FiscalWindowTest::click(QWidget& window, const QString& button)
{
    testing_support::click(&window, button);
}

void FiscalWindowTest::clickRow(platform::ListView* list, int row)
{
    testing_support::clickRow(list, row);
}

void FiscalWindowTest::doubleClickRow(platform::ListView* list, int row)
{
    testing_support::doubleClickRow(list, row);
}

int FiscalWindowTest::rowWith(platform::ListView* list, int column, const QString& text)
{
    return testing_support::rowWith(list, column, text);
}

QString FiscalWindowTest::cell(platform::ListView* list, int row, int column)
{
    return list ? list->listModel()->text(row, column) : QString();
}

qint64 FiscalWindowTest::count(const QString& sql, const QVariantList& params)
{
    return db().scalar(sql, params).toLongLong();
}

QStringList FiscalWindowTest::messageTexts()
{
    return testing_support::messageTexts(*m_dialogs);
}

const platform::MessageRequest& FiscalWindowTest::lastMessage()
{
    // Static, so the returned reference stays valid when no dialog has come up.
    static const platform::MessageRequest none;
    return m_dialogs->messages().empty() ? none : m_dialogs->messages().back();
}

} // namespace fiscal_test
