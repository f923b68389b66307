// A search, a filter or a period typed to look at a list is no work: the window it was typed in
// closes without asking. Work typed into the window's entry still asks (price formation's entry
// stores nothing, so only its search is tried).
#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;

const QString kLeaving = u"Deseja sair sem salvar?"_s;

class SearchLeaving : public testing_support::ScreensFixture {
public:
    platform::Database& db() { return m_run.db(); }
};

// The part of the control the keys go to: a box, an editable combo's own box, a note box.
QWidget* typingPart(QWidget* control)
{
    if (auto* combo = qobject_cast<platform::ComboBox*>(control))
        return combo->lineEdit();
    return control;
}

// Clicks into the window's control of that name, selects what it holds with Ctrl+A and types the
// text over it, key by key, as a clerk replaces a box's text.
void typeOverSearch(QWidget* window, const QString& name, const QString& text)
{
    auto* control = testing_support::find<QWidget>(window, name);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(testing_support::reachableOnScreen(control));
    QWidget* part = typingPart(control);
    QWidget* clicked = qobject_cast<QPlainTextEdit*>(control) ? static_cast<QPlainTextEdit*>(control)->viewport() : part;
    QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center());
    QTest::keyClick(part, Qt::Key_A, Qt::ControlModifier);
    testing_support::typeKeys(part, text);
    QApplication::processEvents();
}

void press(QWidget* window, const char* button)
{
    testing_support::click(window, QString::fromLatin1(button));
    QApplication::processEvents();
}

// How the clerk closes the window: its title bar's ✕, or Esc where the focus is.
struct Way {
    const char* name;
    std::function<void(QWidget*)> leave;
};

const Way kWays[] = {
    { "the title bar's close button",
        [](QWidget* window) {
            auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
            ASSERT_NE(frame, nullptr);
            // The pointer comes from inside the window, where the clerk worked, to the button.
            QTest::mouseMove(frame->window()->windowHandle(), frame->mapTo(frame->window(), frame->rect().center()));
            testing_support::clickTitleBarClose(frame);
        } },
    { "Esc", [](QWidget* window) { testing_support::pressEscape(window); } },
};

// Leaves the window that way; a question nobody scripted an answer for fails the test.
void leave(const Way& way, QWidget* window)
{
    try {
        way.leave(window);
    } catch (const std::logic_error& asked) {
        ADD_FAILURE() << "asked " << asked.what();
    }
    QApplication::processEvents();
}

qsizetype leavingQuestionCount(platform::ScriptedDialogs& dialogs)
{
    return testing_support::messageTexts(dialogs).count(kLeaving);
}

struct Case {
    const char* window;
    // A search, filter or period typed and the list shown for it, as the clerk looks at a list.
    std::function<void(QWidget*)> search;
    // Work typed into the window's entry, which its save would store; none where the window
    // stores nothing.
    std::function<void(QWidget*)> work;
    // Rows the search finds, stored before the window opens.
    std::function<void(SearchLeaving&)> seed = {};
};

const Case kCases[] = {
    { "Form_PedidoVendas",
        [](QWidget* w) {
            typeOverSearch(w, u"cbo_SelecionaCliente"_s, u"Alfa"_s);
            typeOverSearch(w, u"txt_DataInicial"_s, u"01/01/2025"_s);
            typeOverSearch(w, u"txt_DataFinal"_s, u"31/03/2025"_s);
            press(w, "cmd_AtualizaList");
        },
        [](QWidget* w) {
            press(w, "cmd_NovoRegistro");
            typeOverSearch(w, u"txt_DataPedido"_s, u"20/03/2025"_s);
        } },
    { "Form_VALES",
        [](QWidget* w) {
            typeOverSearch(w, u"txt_Pesquisa_Entidade"_s, u"Alfa"_s);
            typeOverSearch(w, u"cbo_Pesquisa_Entidade"_s, u"Alf"_s);
            typeOverSearch(w, u"txt_Data_Inicial"_s, u"01/03/2025"_s);
            typeOverSearch(w, u"txt_Data_Final"_s, u"14/03/2025"_s);
            press(w, "cmd_atualizar");
        },
        [](QWidget* w) {
            press(w, "cmd_Add");
            typeOverSearch(w, u"txt_Observacoes"_s, u"entrega na portaria"_s);
        } },
    { "Form_Financeiro_Fluxo",
        [](QWidget* w) {
            typeOverSearch(w, u"txt_DataIinicial"_s, u"03/03/2025"_s);
            typeOverSearch(w, u"txt_DataFinal"_s, u"09/03/2025"_s);
            press(w, "cmd_PESQUISAR");
        },
        [](QWidget* w) {
            press(w, "cmd_AdicionaManual");
            typeOverSearch(w, u"txt_ValorSaldo"_s, u"150,00"_s);
        } },
    { "Form_FollowUp",
        [](QWidget* w) {
            typeOverSearch(w, u"cbo_entidade_pesquisa"_s, u"Alf"_s);
            typeOverSearch(w, u"cbo_orcamento_pesquisa"_s, u"1"_s);
            typeOverSearch(w, u"cbo_resp_imediato_pesquisa"_s, u"ana"_s);
        },
        [](QWidget* w) {
            press(w, "cmd_add_Followup");
            typeOverSearch(w, u"txt_FollowUp"_s, u"ligar na segunda"_s);
        } },
    { "Form_Formacao_Preco",
        [](QWidget* w) {
            typeOverSearch(w, u"txt_QtdeListV"_s, u"10"_s);
            press(w, "cmd_atualizar");
            typeOverSearch(w, u"txt_PesquisaItem"_s, u"QX"_s);
            auto* items = testing_support::find<platform::ListView>(w, u"lstv_Item"_s);
            ASSERT_NE(items, nullptr);
            EXPECT_EQ(items->rowCount(), 1) << "the search did not list the item";
        },
        {},
        [](SearchLeaving& t) {
            t.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                { { u"COD_INT_ITEM"_s, u"QX-71"_s }, { u"DESCRI_INT_ITEM"_s, u"EIXO QUARBEN"_s }, { u"EXCLUIDO"_s, false } });
        } },
};

// Each window closed each way after a search (nothing asked, the window closes) and after typed
// work (asked, No keeping the window and the work).
TEST_F(SearchLeaving, ASearchIsNoWorkAndTypedWorkAsks)
{
    for (const Case& c : kCases) {
        if (c.seed)
            c.seed(*this);
        for (const Way& way : kWays) {
            SCOPED_TRACE(std::string(c.window) + " by " + way.name);
            {
                SCOPED_TRACE("after a search");
                testing_support::QuestionsOnScreen questions;
                QPointer<QWidget> window = open(QString::fromLatin1(c.window));
                ASSERT_FALSE(window.isNull());
                c.search(window);
                ASSERT_FALSE(HasFatalFailure());
                leave(way, window);
                EXPECT_EQ(leavingQuestionCount(*questions), 0);
                EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open";
                close(window);
            }
            if (c.work) {
                SCOPED_TRACE("after a search and typed work");
                testing_support::QuestionsOnScreen questions;
                QPointer<QWidget> window = open(QString::fromLatin1(c.window));
                ASSERT_FALSE(window.isNull());
                c.search(window);
                c.work(window);
                ASSERT_FALSE(HasFatalFailure());
                questions->answerMessage(DialogAnswer::No);
                leave(way, window);
                EXPECT_EQ(leavingQuestionCount(*questions), 1) << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
                EXPECT_TRUE(!window.isNull() && window->isVisible()) << "closed over the work on No";
                close(window);
            }
        }
    }
}

} // namespace
