// Every window the main menu opens, in a 1366×768 main window, shows its edit controls at a
// usable height without being maximized.
#include "TestSession.h"

#include "common/ui/RegisterFrame.h"
#include "finance/ui/FinanceWindows.h"
#include "fiscal/ui/FiscalWindows.h"
#include "invoicing/ui/InvoicingWindows.h"
#include "items/ui/ItemWindows.h"
#include "items/ui/StockWindows.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/widgets/ScopedDialogs.h"
#include "production/ui/ProductionWindows.h"
#include "purchasing/ui/PurchasingWindows.h"
#include "quality/ui/QualityWindows.h"
#include "registers/ui/GeneralRegisterWindows.h"
#include "registers/ui/RegistersWindows.h"
#include "sales/ui/SalesWindows.h"
#include "common/LoginAccess.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Tells whether a widget is a box the user edits, by its Qt type, so labels, buttons and frames
// are left out of the size checks.
bool isEditControl(const QWidget* control)
{
    // An editable combo box or a spin box holds a QLineEdit as its child. That inner line is
    // shorter than the control around it, so measuring it as well would count one box twice and
    // judge it by the wrong height.
    if (qobject_cast<const QLineEdit*>(control) && (qobject_cast<QComboBox*>(control->parentWidget()) || qobject_cast<QAbstractSpinBox*>(control->parentWidget())))
        return false; // part of a combo box or spin box, checked as that control
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control) || qobject_cast<const QPlainTextEdit*>(control)
        || qobject_cast<const QTextEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control);
}

// Opens the window's editing face as a user would: "ADICIONAR" of a register, the new-record
// button of a record window.
void openEditing(QWidget* window)
{
    // A register frame opens its editing face through add(), called directly instead of by
    // clicking a button.
    if (auto* frame = qobject_cast<common::RegisterFrame*>(window)) {
        frame->add();
        return;
    }
    // Windows of other kinds are searched for the button by object name. A window without it, or
    // with it disabled, is left as it opened, and its visible controls are still measured.
    for (const QString& name : {u"cmd_NovoRegistro"_s}) {
        if (auto* button = window->findChild<QPushButton*>(name); button && button->isEnabled())
            button->click();
    }
}

// Goes through the registry by name, so a window added to one of the register functions below is
// tested without changing this loop. The windows open one at a time, and each is closed before the
// next.
TEST(MenuWindowsLayout, EveryMenuWindowShowsItsEditControlsAt1366x768WithoutMaximizing)
{
    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    run.session().login.USUARIO_LOGADO = u"TESTE"_s;
    common::setLoginKind(common::LoginKind::Support); // every right, so every window opens
    desk::WindowRegistry registry;
    registers::registerWindows(registry);
    registers::registerGeneralRegisterWindows(registry);
    partners::registerWindows(registry);
    items::registerItemWindows(registry);
    items::registerStockWindows(registry);
    fiscal::registerFiscalWindows(registry);
    sales::registerSalesWindows(registry);
    finance::registerFinanceWindows(registry);
    invoicing::registerInvoicingWindows(registry);
    purchasing::registerPurchasingWindows(registry);
    production::registerProductionWindows(registry);
    quality::registerQualityWindows(registry);

    // The menu bar takes its share of the 768 pixels, so the MDI area's viewport, against which
    // the windows are measured below, is lower than the main window.
    QMainWindow main;
    main.menuBar()->addMenu(u"Cadastros"_s);
    auto* area = new QMdiArea;
    main.setCentralWidget(area);
    main.resize(1366, 768);
    main.show();
    QApplication::processEvents();

    const QStringList names = registry.windowNames();
    // Guards the loop: with an empty registry it would run zero times and check nothing.
    ASSERT_GT(names.size(), 10);
    int seen = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QWidget* window = registry.open(name, area);
        ASSERT_NE(window, nullptr);
        // Layouts and show events are settled in the event loop. The sizes read below are final
        // only after it has run, once after opening and again after the editing face appears.
        QApplication::processEvents();
        openEditing(window);
        QApplication::processEvents();
        // The registry returns the inner widget. Its parent is the MDI subwindow, which carries
        // the title bar and border and so is what must fit the viewport.
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->isMaximized());
        EXPECT_LE(frame->width(), area->viewport()->width()) << "the window fits the main window";
        EXPECT_LE(frame->height(), area->viewport()->height()) << "the window fits the main window";
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // Controls on a hidden page or in a closed frame have no settled geometry, so only the
            // visible ones are judged.
            if (!isEditControl(control) || !control->isVisible())
                continue;
            ++seen;
            const std::string what = control->objectName().toStdString();
            EXPECT_GE(control->height(), control->fontMetrics().height()) << what << " is tall enough to read";
            // The control may sit several containers deep, so its corner is mapped to window
            // coordinates before it is compared with the window's rectangle.
            const QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
            EXPECT_TRUE(window->rect().contains(shown)) << what << " lies inside the window";
        }
        frame->close();
        QApplication::processEvents();
    }
    // The login kind is set by a free function and not through the session object, so it is put
    // back here for the tests that run after this one.
    common::setLoginKind(common::LoginKind::None);
    // Without this count the test would pass even if no control had been visible in any window.
    EXPECT_GT(seen, 50) << "the windows' edit controls were seen";
}

} // namespace
