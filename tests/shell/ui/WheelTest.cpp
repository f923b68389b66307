// The wheel as a user turns it, in the main window at 1366×768: over a combo or spin box that
// does not hold the focus it scrolls the panel under it, changes nothing and gives no focus.
#include "ScreenCheck.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using testing_support::Screens;

// The wheel turned as the platform turns it: given to the main window's screen window at the
// point over the control, from where Qt hands it to whatever child lies under the pointer (an
// editable combo's line edit, a spin box's editor). Where another part of the window lies over
// the control's middle, the platform's wheel goes to the control itself.
void turnWheelOver(QWidget* control, int notches)
{
    QWidget* top = control->window();
    const QPoint at = control->mapTo(top, control->rect().center());
    QWidget* under = top->childAt(at);
    const bool reached = under == control || control->isAncestorOf(under);
    const QPoint local = reached ? at : control->rect().center();
    QWheelEvent wheel(QPointF(local), QPointF(top->mapToGlobal(at)), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    if (reached)
        QApplication::sendEvent(top->windowHandle(), &wheel);
    else
        QApplication::sendEvent(control, &wheel);
    QApplication::processEvents();
}

QScrollArea* scrollingPanelOf(QWidget* control)
{
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w))
            return scroll;
    return nullptr;
}

QString valueOf(QWidget* control)
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    return static_cast<QAbstractSpinBox*>(control)->text();
}

bool holdsFocus(const QWidget* control)
{
    const QWidget* focused = QApplication::focusWidget();
    return focused && (focused == control || control->isAncestorOf(focused));
}

// The focus where a user left it, away from the control: in the window's first box a user types
// into, or on the window.
QWidget* focusAwayFrom(QWidget* window, QWidget* control)
{
    for (QLineEdit* box : testing_support::typingBoxes(window)) {
        if (box != control && !control->isAncestorOf(box)) {
            box->setFocus();
            QApplication::processEvents();
            return box;
        }
    }
    window->setFocus();
    QApplication::processEvents();
    return QApplication::focusWidget();
}

// Turns the wheel a notch down, two up and three down over every shown combo and spin box of the
// window, the focus elsewhere: none changes, none takes the focus, the focus stays where it was.
// Returns how many were tried; those whose panel scrolled under the wheel are counted in scrolled.
int wheelOverEveryChoice(QWidget* window, const std::string& where, int& scrolled)
{
    int tried = 0;
    QList<QWidget*> choosers;
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        choosers << combo;
    for (QAbstractSpinBox* spin : window->findChildren<QAbstractSpinBox*>())
        choosers << spin;
    for (QWidget* control : choosers) {
        if (!control->isVisible() || !control->isEnabled())
            continue;
        const std::string name = where + ": " + control->objectName().toStdString();
        if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->count() > 1 && combo->currentIndex() < 0)
            combo->setCurrentIndex(0);
        static_cast<void>(testing_support::usableOnScreen(control));
        QWidget* focused = focusAwayFrom(window, control);
        EXPECT_FALSE(holdsFocus(control)) << name;
        const QString before = valueOf(control);
        QScrollArea* scroll = scrollingPanelOf(control);
        const int shownAt = scroll ? scroll->verticalScrollBar()->value() : 0;
        for (int notches : { 1, -2, 3 }) {
            turnWheelOver(control, notches);
            EXPECT_EQ(valueOf(control), before) << name << ": the wheel changed it";
            EXPECT_FALSE(holdsFocus(control)) << name << ": the wheel gave it the focus";
            // No other control took the focus either.
            EXPECT_TRUE(QApplication::focusWidget() == focused || QApplication::focusWidget() == nullptr)
                << name << ": the wheel moved the focus to " << QApplication::focusWidget()->objectName().toStdString();
        }
        if (scroll && (scroll->verticalScrollBar()->maximum() == 0 || scroll->verticalScrollBar()->value() != shownAt))
            ++scrolled;
        ++tried;
    }
    return tried;
}

// The wheel over an unfocused combo or spin box changes nothing and gives no focus: in the
// invoice's item editor, the quotation's line panel, the title's detail and its settlement, the
// partner's record (the focus in "I.E."), then in every window the menu opens, in the face its
// "ADICIONAR" opens.
TEST_F(Screens, TheWheelScrollsPanelsAndChoosesNothing)
{
    struct Case {
        const char* window;
        std::function<bool(QWidget*)> opens;
    };
    const qint64 company = m_run.session().login.ID_EMPRESA_LOGADA;
    const qint64 invoice = testing_support::storedInvoice(m_run.db(), company);
    const qint64 quotation = testing_support::storedQuotation(m_run.db(), company);
    static_cast<void>(testing_support::storedTitle(m_run.db(), company));
    const qint64 partner = m_run.session().login.ID_ENTIDADE_EMPRESA_LOGADA;
    const std::vector<Case> documents {
        { "Form_FATURAMENTO", [invoice](QWidget* window) {
             if (!testing_support::openInvoiceItemEditor(window, invoice))
                 return false;
             // "Origem da Mercadoria" holds a choice the wheel would move on.
             auto* origin = testing_support::find<platform::ComboBox>(window, u"cbo_OrigemMP"_s);
             if (!origin || origin->count() < 3)
                 return false;
             testing_support::pick(origin, origin->itemText(0));
             return true;
         } },
        { "Form_Orcamento", [quotation](QWidget* window) {
             if (!testing_support::openQuotation(window, quotation))
                 return false;
             testing_support::click(window, u"cmd_AdicionarItem"_s);
             QApplication::processEvents();
             return true;
         } },
        { "Form_Financeiro", [](QWidget* window) { return testing_support::openFirstTitle(window); } },
        { "Form_Financeiro", [](QWidget* window) {
             if (!testing_support::openFirstTitle(window))
                 return false;
             testing_support::click(window, u"cmd_BaixarTitulo"_s);
             QApplication::processEvents();
             return true;
         } },
        { "Form_ENTIDADE", [partner](QWidget* window) { return testing_support::openListed(window, u"lstv_Entidades"_s, partner); } },
    };
    for (const Case& c : documents) {
        SCOPED_TRACE(c.window);
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(QString::fromLatin1(c.window));
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(c.opens(window));
        int scrolled = 0;
        EXPECT_GT(wheelOverEveryChoice(window, c.window, scrolled), 0) << c.window << " shows no combo";
        close(window);
    }

    int tried = 0;
    int scrolled = 0;
    for (const QString& name : menuWindows()) {
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(name);
        if (window.isNull())
            continue;
        if (QPushButton* add = testing_support::addButton(window))
            QTest::mouseClick(add, Qt::LeftButton);
        tried += wheelOverEveryChoice(window, name.toStdString(), scrolled);
        close(window);
    }
    EXPECT_GT(tried, 0);
    EXPECT_GT(scrolled, 0) << "the wheel scrolled no panel";
}

} // namespace
