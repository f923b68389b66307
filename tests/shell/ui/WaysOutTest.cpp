// What a user does to leave a window and to scroll it, in the main window at 1366×768: every way
// out of typed work asks as Esc does, the wheel scrolls a panel without choosing in its combos,
// and windows open framed inside the main window's area.
#include "ScreenCheck.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "shell/ui/MDI.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::Screens;

QMdiSubWindow* frameOf(QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

// The frame's window menu entry that closes it.
void closeFromWindowMenu(QMdiSubWindow* frame)
{
    QMenu* menu = frame->systemMenu();
    ASSERT_NE(menu, nullptr);
    // Its last entry, "Fechar".
    QAction* close = menu->actions().value(menu->actions().size() - 1);
    ASSERT_NE(close, nullptr);
    close->trigger();
}

struct WayOut {
    const char* name;
    std::function<void(QWidget* window, QWidget* box)> leave;
};

const std::vector<WayOut>& waysOut()
{
    static const std::vector<WayOut> ways {
        { "Esc", [](QWidget*, QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); } },
        { "the title bar's close button", [](QWidget* window, QWidget*) { testing_support::clickTitleBarClose(frameOf(window)); } },
        { "Ctrl+F4", [](QWidget*, QWidget* box) { QTest::keyClick(box, Qt::Key_F4, Qt::ControlModifier); } },
        { "the window menu's close", [](QWidget* window, QWidget*) { closeFromWindowMenu(frameOf(window)); } },
    };
    return ways;
}

// Every way out of a window holding typed work asks as Esc does, No the default: No keeps the
// window and what was typed, Yes closes it.
TEST_F(Screens, EveryWayOutOfTypedWorkAsks)
{
    for (const char* name : { "Form_UnidadeMedida", "Form_CentroCusto" }) {
        for (const WayOut& way : waysOut()) {
            SCOPED_TRACE(std::string(name) + " by " + way.name);
            platform::ScopedDialogs dialogs;
            QPointer<QWidget> window = open(QString::fromLatin1(name));
            ASSERT_FALSE(window.isNull());
            QPushButton* add = testing_support::addButton(window);
            ASSERT_NE(add, nullptr);
            QTest::mouseClick(add, Qt::LeftButton);
            QLineEdit* box = testing_support::typingBoxes(window).value(0);
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(testing_support::usableOnScreen(box));
            box->setFocus();
            const QString typed = testing_support::someLetters();
            testing_support::typeKeys(box, typed);

            dialogs->answerMessage(DialogAnswer::No);
            way.leave(window, box);
            QApplication::processEvents();
            ASSERT_EQ(dialogs->messages().size(), 1u);
            EXPECT_EQ(dialogs->messages().back().text, u"Deseja sair sem salvar?"_s);
            EXPECT_EQ(dialogs->messages().back().buttons, platform::MessageButtons::YesNo);
            EXPECT_EQ(dialogs->messages().back().defaultButton, 2) << "No is the default";
            ASSERT_FALSE(window.isNull());
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(frameOf(window)->isVisible());
            EXPECT_TRUE(box->text().contains(typed));

            dialogs->answerMessage(DialogAnswer::Yes);
            way.leave(window, box);
            QApplication::processEvents();
            EXPECT_EQ(dialogs->messages().size(), 2u);
            EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open after Yes";
            EXPECT_EQ(dialogs->pendingAnswers(), 0u);
            close(window);
        }
    }
}

// Nothing typed, nothing to ask: the title bar's close shuts the window at once. Log-off drops
// typed work without a question, as it always did.
TEST_F(Screens, EveryWayOutAsksOnlyOverTypedWorkAndNeverAtLogOff)
{
    platform::ScopedDialogs dialogs;
    QPointer<QWidget> untouched = open(u"Form_UnidadeMedida"_s);
    ASSERT_FALSE(untouched.isNull());
    testing_support::clickTitleBarClose(frameOf(untouched));
    QApplication::processEvents();
    EXPECT_TRUE(untouched.isNull() || !untouched->isVisible());

    QPointer<QWidget> typedInto = open(u"Form_CentroCusto"_s);
    ASSERT_FALSE(typedInto.isNull());
    QTest::mouseClick(testing_support::addButton(typedInto), Qt::LeftButton);
    QLineEdit* box = testing_support::typingBoxes(typedInto).value(0);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    testing_support::typeKeys(box, testing_support::someLetters());
    m_mdi->Login_Click();
    QApplication::processEvents();
    EXPECT_TRUE(typedInto.isNull() || !typedInto->isVisible());
    EXPECT_TRUE(dialogs->messages().empty()) << dialogs->messages().front().text.toStdString();
}

// A panel's own close over typed work asks as leaving the window does: the invoice item editor's
// FECHAR, the quotation line's VOLTAR, the title detail's FECHAR, the settlement's and the
// voucher's VOLTAR. No keeps the panel and what was typed, Yes closes the
// panel; opened and closed untouched, it asks nothing.
TEST_F(Screens, EveryWayOutOfAPanelAsksOnItsOwnClose)
{
    const qint64 company = m_run.session().login.ID_EMPRESA_LOGADA;
    const qint64 invoice = testing_support::storedInvoice(m_run.db(), company);
    const qint64 quotation = testing_support::storedQuotation(m_run.db(), company);
    static_cast<void>(testing_support::storedTitle(m_run.db(), company));
    struct Case {
        const char* window;
        std::function<bool(QWidget*)> opens;
        const char* panel;
        const char* box;
        const char* closeButton;
        // Opens the panel again on the same document.
        std::function<bool(QWidget*)> reopens;
    };
    const auto clicking = [](const char* button) {
        return [button](QWidget* w) {
            testing_support::click(w, QString::fromLatin1(button));
            return true;
        };
    };
    const auto settlement = [](QWidget* w) {
        if (!testing_support::openFirstTitle(w))
            return false;
        testing_support::click(w, u"cmd_BaixarTitulo"_s);
        return true;
    };
    const Case cases[] {
        { "Form_FATURAMENTO", [invoice](QWidget* w) { return testing_support::openInvoiceItemEditor(w, invoice); }, "frame_AdicionarItens",
            "txt_InfAdProd", "cmd_FecharAdicionarItem", clicking("cmd_AdicionarItens") },
        { "Form_Orcamento", [quotation](QWidget* w) {
             if (!testing_support::openQuotation(w, quotation))
                 return false;
             testing_support::click(w, u"cmd_AdicionarItem"_s);
             return true;
         }, "Frame_ItemCotacao", "txt_RevisaoDesenho", "cmd_FecharItem", clicking("cmd_AdicionarItem") },
        { "Form_Financeiro", testing_support::openFirstTitle, "Frame_DetalheTitulo", "txt_NFe", "cmd_FecharFrame",
            testing_support::openFirstTitle },
        { "Form_Financeiro", settlement, "frame_Movimentos", "txt_OBS_Movimento", "cmd_FECHAR", clicking("cmd_BaixarTitulo") },
        { "Form_VALES", clicking("cmd_Add"), "frame_AdicionarVales", "txt_Num_Vale", "cmd_FECHAR", clicking("cmd_Add") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.closeButton);
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(QString::fromLatin1(c.window));
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(c.opens(window));
        QWidget* panel = testing_support::find<QWidget>(window, QString::fromLatin1(c.panel));
        ASSERT_NE(panel, nullptr);
        auto* box = testing_support::find<QLineEdit>(window, QString::fromLatin1(c.box));
        ASSERT_TRUE(testing_support::usableOnScreen(box));
        box->setFocus();
        const QString typed = box->text() + testing_support::someLetters();
        box->end(false);
        testing_support::typeKeys(box, typed.mid(box->text().size()));
        const std::size_t before = dialogs->messages().size();

        dialogs->answerMessage(DialogAnswer::No);
        testing_support::click(window, QString::fromLatin1(c.closeButton));
        ASSERT_EQ(dialogs->messages().size(), before + 1);
        EXPECT_EQ(dialogs->messages().back().text, u"Deseja sair sem salvar?"_s);
        EXPECT_EQ(dialogs->messages().back().defaultButton, 2) << "No is the default";
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(box->text(), typed);

        dialogs->answerMessage(DialogAnswer::Yes);
        testing_support::click(window, QString::fromLatin1(c.closeButton));
        EXPECT_FALSE(panel->isVisible());
        EXPECT_EQ(dialogs->pendingAnswers(), 0u);

        ASSERT_TRUE(c.reopens(window));
        QApplication::processEvents();
        ASSERT_TRUE(panel->isVisible());
        const std::size_t untouched = dialogs->messages().size();
        testing_support::click(window, QString::fromLatin1(c.closeButton));
        EXPECT_EQ(dialogs->messages().size(), untouched);
        EXPECT_FALSE(panel->isVisible());
        close(window);
    }
}

// The wheel turned over the control, as a mouse over it does.
void turnWheelOver(QWidget* control, int notches)
{
    const QPointF at = QRectF(control->rect()).center();
    QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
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

// Turns the wheel over every shown combo and spin box of the window's scrolling panels that does
// not have the focus; each keeps its value. Returns how many were tried; those whose panel
// scrolled under the wheel (or fits whole, with nothing to scroll) are counted in scrolled.
int wheelOverEveryChoice(QWidget* window, const std::string& where, int& scrolled)
{
    int tried = 0;
    QList<QWidget*> choosers;
    for (QComboBox* combo : window->findChildren<QComboBox*>())
        choosers << combo;
    for (QAbstractSpinBox* spin : window->findChildren<QAbstractSpinBox*>())
        choosers << spin;
    for (QWidget* control : choosers) {
        QScrollArea* scroll = scrollingPanelOf(control);
        if (!control->isVisible() || !control->isEnabled() || !scroll || !window->isAncestorOf(scroll))
            continue;
        auto* combo = qobject_cast<QComboBox*>(control);
        if (combo && combo->count() < 2)
            continue;
        if (combo && combo->currentIndex() < 0)
            combo->setCurrentIndex(0);
        // The focus is elsewhere: on the panel's first box, or nowhere in it.
        window->setFocus();
        QApplication::processEvents();
        EXPECT_FALSE(control->hasFocus()) << where;
        const QString before = combo ? combo->currentText() : static_cast<QAbstractSpinBox*>(control)->text();
        static_cast<void>(testing_support::usableOnScreen(control));
        const int shownAt = scroll->verticalScrollBar()->value();
        turnWheelOver(control, 1);
        turnWheelOver(control, -2);
        const QString after = combo ? combo->currentText() : static_cast<QAbstractSpinBox*>(control)->text();
        EXPECT_EQ(after, before) << where << ": the wheel changed " << control->objectName().toStdString();
        EXPECT_FALSE(control->hasFocus()) << where << ": the wheel gave " << control->objectName().toStdString() << " the focus";
        // A panel that fits whole has nothing to scroll.
        if (scroll->verticalScrollBar()->maximum() == 0 || scroll->verticalScrollBar()->value() != shownAt)
            ++scrolled;
        ++tried;
    }
    return tried;
}

// The wheel over an unfocused combo or spin box inside a scrolling panel changes nothing: it
// scrolls the panel. The item editor's "Origem da Mercadoria", the quotation's line panel and
// the title's detail, then every menu window's scrolling panels in the face a new record opens in.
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
    };
    for (const Case& c : documents) {
        SCOPED_TRACE(c.window);
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(QString::fromLatin1(c.window));
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(c.opens(window));
        int scrolled = 0;
        EXPECT_GT(wheelOverEveryChoice(window, c.window, scrolled), 0) << c.window << " shows no combo in a scrolling panel";
        EXPECT_GT(scrolled, 0) << c.window << ": the wheel scrolled no panel";
        close(window);
    }

    int tried = 0;
    for (const QString& name : menuWindows()) {
        platform::ScopedDialogs dialogs;
        QPointer<QWidget> window = open(name);
        if (window.isNull())
            continue;
        if (QPushButton* add = testing_support::addButton(window))
            QTest::mouseClick(add, Qt::LeftButton);
        int scrolled = 0;
        tried += wheelOverEveryChoice(window, name.toStdString(), scrolled);
        close(window);
    }
    EXPECT_GT(tried, 0);
}

// A window maximized leaves the next one framed, with its title bar, inside the main window's
// area; a window taller than the area opens at the area's size.
TEST_F(Screens, SubWindowsOpenFramedInsideTheMainWindowsArea)
{
    QPointer<QWidget> first = open(u"Form_UnidadeMedida"_s);
    ASSERT_FALSE(first.isNull());
    frameOf(first)->showMaximized();
    QApplication::processEvents();

    QPointer<QWidget> next = open(u"Form_CentroCusto"_s);
    ASSERT_FALSE(next.isNull());
    QMdiSubWindow* frame = frameOf(next);
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_GT(next->mapTo(frame, QPoint(0, 0)).y(), 0) << "no title bar above the window";
    const QRect room = m_mdi->area()->viewport()->rect();
    EXPECT_TRUE(room.contains(frame->geometry())) << "outside the main window's area";
    testing_support::checkScreen(next, u"Form_CentroCusto-depois-de-maximizada"_s);

    QPointer<QWidget> tall = open(u"Form_FATURAMENTO"_s);
    ASSERT_FALSE(tall.isNull());
    QMdiSubWindow* tallFrame = frameOf(tall);
    EXPECT_FALSE(tallFrame->isMaximized());
    // Its item editor scrolls: the window gets all the room the area has.
    EXPECT_EQ(tallFrame->geometry(), room);
}

// Down on the item editor's emptied "Origem da Mercadoria" picks its first entry.
TEST_F(Screens, DownOnTheEmptyOrigemPicksItsFirstEntry)
{
    platform::ScopedDialogs dialogs;
    QPointer<QWidget> window = open(u"Form_FATURAMENTO"_s);
    const qint64 invoice = testing_support::storedInvoice(m_run.db(), m_run.session().login.ID_EMPRESA_LOGADA);
    ASSERT_TRUE(testing_support::openInvoiceItemEditor(window, invoice));
    auto* origin = testing_support::find<platform::ComboBox>(window, u"cbo_OrigemMP"_s);
    ASSERT_NE(origin, nullptr);
    ASSERT_GE(origin->count(), 2);
    EXPECT_EQ(origin->currentText(), QString());
    ASSERT_TRUE(testing_support::usableOnScreen(origin));
    origin->setFocus();
    QTest::keyClick(origin, Qt::Key_Down);
    EXPECT_EQ(origin->currentText(), origin->itemText(0));
    EXPECT_TRUE(origin->currentText().startsWith(u"0"_s)) << origin->currentText().toStdString();
    close(window);
}

} // namespace
