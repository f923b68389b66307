// The companies-of-a-group window inside the main window's working area: which group and
// which member its buttons act on.
#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "registers/ui/Form_Grupo_Empresas.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;

// Drives the window with mouse, keys and button clicks inside a real QMdiArea, then checks the
// group it reports, the dialogs raised and the rows left in the database. A test first inserts its
// groups, companies and memberships, then calls open(), then clicks a row before pressing the
// buttons that depend on it. The helpers share one frame pointer, which open() sets and the title
// bar close uses, so a close acts on the window opened last.
class GroupCompaniesWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        run.session().login.USUARIO_LOGADO = u"ANA"_s;
        area.resize(1200, 700);
        area.show();
    }

    qint64 addGroup(const QString& name)
    {
        return run.db().insert(u"GRUPOS_EMPRESAS"_s, u"ID_GRUPO"_s, {{u"Descricao_Grupo"_s, name}, {u"EXCLUIDO"_s, false}});
    }
    qint64 addCompany(const QString& name)
    {
        // The name sits in ENTIDADE, so that row goes in first and its key links the EMPRESAS row.
        // The id returned is the EMPRESAS one, which addMember() expects.
        const qint64 partner = run.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, {{u"RazaoSocial"_s, name}, {u"EXCLUIDO"_s, false}});
        return run.db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, partner}, {u"EXCLUIDO"_s, false}});
    }
    void addMember(qint64 group, qint64 company)
    {
        run.db().insert(u"GRUPOS_EMPRESAS_EMPRESAS"_s, u"ID_GRUPO_EMPRESA"_s, {{u"ID_GRUPO"_s, group}, {u"ID_EMPRESA"_s, company}});
    }

    registers::Form_Grupo_Empresas* open()
    {
        auto* window = new registers::Form_Grupo_Empresas;
        // addSubWindow() wraps the widget in a frame that the area owns, so the tests delete
        // neither.
        frame = area.addSubWindow(window);
        frame->show();
        area.setActiveSubWindow(frame);
        // Delivers the events queued by showing and activating, so that the first click meets a
        // window already laid out.
        QApplication::processEvents();
        return window;
    }
    // Lookup is by exact object name, so the odd spellings in the tests must match the widgets. A
    // name that is not found gives null.
    platform::ListView* list(QWidget* window, const QString& name) { return window->findChild<platform::ListView*>(name); }
    void click(QWidget* window, const QString& name) { window->findChild<QPushButton*>(name)->click(); }
    void clickRow(platform::ListView* view, int row)
    {
        // Aims at the middle of the row's last column. The row must exist, because an invalid
        // index has an empty rectangle and the click would miss.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, view->model()->columnCount() - 1)).center());
    }
    // The ✕ pressed as a hand does, the pointer coming onto the frame first (a question box shown
    // before took the hover off its title bar).
    void closeByTitleBar()
    {
        // The move is sent to the native top-level window, so the frame's centre has to be mapped
        // into that window's coordinates.
        QTest::mouseMove(frame->window()->windowHandle(), frame->mapTo(frame->window(), frame->rect().center()));
        testing_support::clickTitleBarClose(frame);
    }
    qint64 members(qint64 group)
    {
        return run.db().scalar(u"SELECT COUNT(*) FROM GRUPOS_EMPRESAS_EMPRESAS WHERE ID_GRUPO = ?"_s, {group}).toLongLong();
    }

    // Members are destroyed in reverse order: the area and its child windows go first, while the
    // dialogs and the session still exist.
    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    QMdiArea area;
    QMdiSubWindow* frame = nullptr;
};

// A message box closing activates the program's window again; that is no new activation of
// this child, so the add panel still saves into the group it names.
TEST_F(GroupCompaniesWindow, AMessageBoxClosingKeepsTheChosenGroupForTheAddPanel)
{
    const qint64 group = addGroup(u"Grupo Sul"_s);
    addCompany(u"Metalúrgica Alfa"_s);
    auto* window = open();
    clickRow(list(window, u"lstv_GrupoEmpesarial"_s), 0);
    ASSERT_EQ(window->ID_GRUPO(), group);
    click(window, u"cmd_AddEmpresaGrupo"_s);
    click(window, u"cmd_SalvarApontamento"_s); // "Selecione uma empresa." shows and closes
    ASSERT_EQ(dialogs->messages().back().text, u"Selecione uma empresa."_s);
    for (QEvent::Type type : {QEvent::WindowActivate, QEvent::ApplicationActivate}) {
        QEvent activation(type);
        QApplication::sendEvent(window, &activation);
        QApplication::sendEvent(frame, &activation);
    }
    // The frame is already the active child here, unlike in the next test, where another child is
    // active in between.
    area.setActiveSubWindow(frame);
    EXPECT_EQ(window->ID_GRUPO(), group);

    auto* empresa = window->findChild<platform::ComboBox*>(u"cbo_Empresa"_s);
    ASSERT_EQ(empresa->count(), 1);
    testing_support::pick(empresa, empresa->itemText(0));
    click(window, u"cmd_SalvarApontamento"_s);
    // The row is counted under the group clicked at the start, which proves the save used it.
    EXPECT_EQ(members(group), 1);
    EXPECT_EQ(list(window, u"List_EmpresasGrupo"_s)->rowCount(), 1);
}

TEST_F(GroupCompaniesWindow, ComingBackFromAnotherChildWindowForgetsTheGroup)
{
    const qint64 group = addGroup(u"Grupo Sul"_s);
    auto* window = open();
    clickRow(list(window, u"lstv_GrupoEmpesarial"_s), 0);
    ASSERT_EQ(window->ID_GRUPO(), group);
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    other->show();
    area.setActiveSubWindow(other);
    area.setActiveSubWindow(frame);
    EXPECT_EQ(window->ID_GRUPO(), 0);
    // Counted before the click, so that equality afterwards means no message was shown.
    const std::size_t asked = dialogs->messages().size();
    click(window, u"cmd_AddEmpresaGrupo"_s);
    EXPECT_FALSE(window->findChild<QWidget*>(u"frame_AddEmpresas"_s)->isVisible()) << "no group: nothing opens";
    EXPECT_EQ(dialogs->messages().size(), asked);
}

TEST_F(GroupCompaniesWindow, TheKeysChooseTheGroupAndTheMemberThatDeleteTakes)
{
    const qint64 sul = addGroup(u"Grupo Sul"_s);
    const qint64 norte = addGroup(u"Grupo Norte"_s);
    const qint64 alfa = addCompany(u"Alfa"_s);
    const qint64 beta = addCompany(u"Beta"_s);
    // Alfa belongs to both groups, so a delete that ignored the group or the chosen member would
    // show in the checks below.
    addMember(sul, alfa);
    addMember(sul, beta);
    addMember(norte, alfa);
    auto* window = open();
    platform::ListView* groups = list(window, u"lstv_GrupoEmpesarial"_s);
    clickRow(groups, 0); // "Grupo Norte", by description
    ASSERT_EQ(window->ID_GRUPO(), norte);
    // One step down from row 0, Norte, reaches row 1, Sul, with no click on it.
    QTest::keyClick(groups, Qt::Key_Down);
    ASSERT_EQ(window->ID_GRUPO(), sul);
    platform::ListView* companies = list(window, u"List_EmpresasGrupo"_s);
    ASSERT_EQ(companies->rowCount(), 2);

    clickRow(companies, 0);
    QTest::keyClick(companies, Qt::Key_Down);
    // The answer is set before the click, because the question comes up while the click is being
    // handled.
    dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_exlcuir_EmpresaGrupo"_s);

    // "Grupo" appears twice because the group's own name, "Grupo Sul", follows the fixed wording.
    EXPECT_EQ(dialogs->messages().back().text, u"Deseja realmente Excluir essa Empresa do Grupo Grupo Sul?"_s);
    EXPECT_EQ(run.db().scalar(u"SELECT ID_EMPRESA FROM GRUPOS_EMPRESAS_EMPRESAS WHERE ID_GRUPO = ?"_s, {sul}).toLongLong(), alfa)
        << "Beta, reached with the keys, left the group";
    EXPECT_EQ(members(norte), 1);
}

TEST_F(GroupCompaniesWindow, AClickWhereNoGroupIsSaysThereIsNothingToSelect)
{
    auto* window = open();
    platform::ListView* groups = list(window, u"lstv_GrupoEmpesarial"_s);
    ASSERT_EQ(groups->rowCount(), 0);
    // There is no row to aim at, so a bare point in the viewport is clicked instead of using
    // clickRow().
    QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_FALSE(dialogs->messages().empty());
    EXPECT_EQ(dialogs->messages().back().text, u"Nada para Selecionar."_s);
    EXPECT_EQ(dialogs->messages().back().title, u"ERRO."_s);
    EXPECT_EQ(window->ID_GRUPO(), 0);
}

// The frame's ✕ reaches the window around the add panel, not the panel: it asks as Esc and
// VOLTAR do over a company chosen to add (a save stores it), and over nothing else.
TEST_F(GroupCompaniesWindow, TheTitleBarCloseAsksOverACompanyChosenToAddAndOverNothingElse)
{
    const qint64 group = addGroup(u"Grupo Sul"_s);
    addCompany(u"Metalúrgica Alfa"_s);
    auto* window = open();
    clickRow(list(window, u"lstv_GrupoEmpesarial"_s), 0);
    ASSERT_EQ(window->ID_GRUPO(), group);
    testing_support::click(window, u"cmd_AddEmpresaGrupo"_s);
    auto* empresa = window->findChild<platform::ComboBox*>(u"cbo_Empresa"_s);
    ASSERT_EQ(empresa->count(), 1);
    const QString chosen = empresa->itemText(0);
    testing_support::QuestionsOnScreen questions;
    testing_support::pickFromList(empresa, chosen);

    questions->answerMessage(DialogAnswer::No);
    closeByTitleBar();
    // The list keeps growing through the test: one text here, two after the second close, and
    // still two at the end if the last close asks nothing.
    ASSERT_EQ(testing_support::messageTexts(*questions), QStringList { u"Deseja sair sem salvar?"_s });
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(empresa->currentText(), chosen);

    questions->answerMessage(DialogAnswer::Yes);
    // A QPointer turns null if closing deletes the frame, so the check below accepts either a
    // deleted or a hidden frame without touching freed memory.
    QPointer<QMdiSubWindow> closing(frame);
    closeByTitleBar();
    EXPECT_EQ(testing_support::messageTexts(*questions).size(), 2);
    EXPECT_TRUE(!closing || !closing->isVisible());
    // Answering Yes leaves without saving, so the chosen company was not stored.
    EXPECT_EQ(members(group), 0);

    // The panel opened again and left as it opened: nothing to ask about.
    window = open();
    clickRow(list(window, u"lstv_GrupoEmpesarial"_s), 0);
    testing_support::click(window, u"cmd_AddEmpresaGrupo"_s);
    // open() has put a new frame in place, so the guard must follow that one before it closes.
    closing = frame;
    closeByTitleBar();
    EXPECT_EQ(testing_support::messageTexts(*questions).size(), 2) << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
    EXPECT_TRUE(!closing || !closing->isVisible());
}

} // namespace
