// What a user does to leave a window, in the main window at 1366×768: every way out of typed work
// asks as Esc does, and windows open framed inside the main window's area.
#include "ScreenCheck.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/FormBase.h"
#include "platform/widgets/ListView.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <functional>
#include <ranges>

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

// The buttons shown in the window that leave one of its panels or the window itself, known as a
// user knows them: by the caption they show, or the tip of their picture.
QList<QPushButton*> waysOutShown(QWidget* window)
{
    static const QStringList ways { u"VOLTAR"_s, u"FECHAR"_s, u"FECHAR JANELA"_s, u"←"_s, u"✕"_s, u"×"_s };
    QList<QPushButton*> shown;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        const QString caption = (button->text().isEmpty() ? button->toolTip() : button->text()).remove(u'&').trimmed().toUpper();
        if (ways.contains(caption) && button->isVisible() && button->isEnabled())
            shown << button;
    }
    return shown;
}

// The part of the window the button leaves: the nearest one around it holding a box to type into.
QWidget* partLeftBy(QWidget* button, QWidget* window)
{
    for (QWidget* w = button->parentWidget(); w && w != window; w = w->parentWidget())
        if (!testing_support::typingBoxes(w).isEmpty())
            return w;
    return window;
}

// Types into the part's first box whose typing is work a close could lose; that box, or nullptr
// when the part has none.
QLineEdit* typeWork(QWidget* window, QWidget* part, QString& typed)
{
    auto* form = qobject_cast<platform::FormBase*>(window);
    for (QLineEdit* box : testing_support::typingBoxes(part)) {
        if (!form || !testing_support::usableOnScreen(box))
            continue;
        box->setFocus();
        box->end(false);
        typed = testing_support::someLetters();
        testing_support::typeKeys(box, typed);
        if (form->hasUnsavedChanges())
            return box;
    }
    return nullptr;
}

// Every window the menu opens, and the face its "ADICIONAR" opens there, walked for every button
// of its panels that leaves them (VOLTAR, FECHAR, ←, ✕): over typed work it asks, No the default,
// and No keeps the panel and what was typed; with nothing typed the panel closes at once. The
// partner window's VOLTAR and the requisition's entry are among them.
TEST_F(Screens, EveryWayOutOfEveryPanelAsksOverTypedWork)
{
    const auto reach = [this](const QString& name) {
        QPointer<QWidget> window = open(name);
        if (!window.isNull())
            if (QPushButton* add = testing_support::addButton(window))
                QTest::mouseClick(add, Qt::LeftButton);
        QApplication::processEvents();
        return window;
    };
    QStringList asked;
    for (const QString& name : menuWindows()) {
        QList<QPushButton*> found;
        {
            platform::ScopedDialogs dialogs;
            QPointer<QWidget> window = reach(name);
            if (window.isNull())
                continue;
            found = waysOutShown(window);
            close(window);
        }
        for (qsizetype index = 0; index < found.size(); ++index) {
            SCOPED_TRACE(name.toStdString() + " way out " + std::to_string(index));
            // Over typed work.
            {
                platform::ScopedDialogs dialogs;
                QPointer<QWidget> window = reach(name);
                ASSERT_FALSE(window.isNull());
                const QList<QPushButton*> ways = waysOutShown(window);
                ASSERT_GT(ways.size(), index);
                QPointer<QPushButton> way = ways.at(index);
                const std::string what = way->objectName().toStdString();
                QWidget* part = partLeftBy(way, window);
                QString typed;
                QLineEdit* box = typeWork(window, part, typed);
                if (!box) {
                    close(window);
                    continue;
                }
                const std::size_t before = dialogs->messages().size();
                dialogs->answerMessage(DialogAnswer::No);
                QTest::mouseClick(way, Qt::LeftButton);
                QApplication::processEvents();
                // Leaving the box may have its check tell something first.
                const auto questions = [&dialogs](std::size_t from) {
                    std::vector<platform::MessageRequest> asked;
                    for (const platform::MessageRequest& told : dialogs->messages() | std::views::drop(from))
                        if (told.text == u"Deseja sair sem salvar?"_s)
                            asked.push_back(told);
                    return asked;
                };
                const auto onNo = questions(before);
                ASSERT_EQ(onNo.size(), 1u) << what << " left typed work without asking";
                EXPECT_EQ(onNo.front().defaultButton, 2) << what << ": No is the default";
                ASSERT_FALSE(window.isNull()) << what;
                EXPECT_TRUE(box->isVisible()) << what << " closed on No";
                EXPECT_TRUE(box->text().contains(typed)) << what << " dropped the typing on No";
                asked << QString::fromStdString(what);

                dialogs->answerMessage(DialogAnswer::Yes);
                if (!way.isNull() && way->isVisible())
                    QTest::mouseClick(way, Qt::LeftButton);
                QApplication::processEvents();
                EXPECT_EQ(questions(before).size(), 2u) << what;
                EXPECT_EQ(dialogs->pendingAnswers(), 0u) << what;
                close(window);
            }
            // Nothing typed: closes at once.
            {
                platform::ScopedDialogs dialogs;
                QPointer<QWidget> window = reach(name);
                ASSERT_FALSE(window.isNull());
                QPointer<QPushButton> way = waysOutShown(window).value(index);
                ASSERT_FALSE(way.isNull());
                QPointer<QWidget> part = partLeftBy(way, window);
                const std::string what = way->objectName().toStdString();
                const std::size_t before = dialogs->messages().size();
                QTest::mouseClick(way, Qt::LeftButton);
                QApplication::processEvents();
                for (const platform::MessageRequest& told : dialogs->messages() | std::views::drop(before))
                    EXPECT_NE(told.text, u"Deseja sair sem salvar?"_s) << what << " asked with nothing typed";
                EXPECT_TRUE(part.isNull() || !part->isVisible() || way.isNull() || !way->isVisible())
                    << what << " did not close with nothing typed";
                close(window);
            }
        }
    }
    EXPECT_TRUE(asked.contains(u"cmd_fechar_registro"_s)) << "the partner window's VOLTAR was not reached";
    EXPECT_TRUE(asked.contains(u"cmd_Voltar"_s)) << "the requisition's entry was not reached";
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
