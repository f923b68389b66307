// A list's check marks that a save stores, in the main window at 1366×768: a company ticked for a
// user in "Usuários e Empresas" is work to VOLTAR as to the title bar's ✕. No keeps the tick, Yes
// leaves with nothing stored, and ATUALIZAR stores it.
#include "MouseWork.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "StoredRow.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string_view>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

// Drives one window with real clicks to show when a check mark in a list counts as unsaved work.
// The fixture stores a user linked to two companies, both links not enabled, and companyTicked()
// opens that user's companies and ticks one without saving. Each test begins there, then leaves or
// saves, and compares three things: the questions asked, what the list shows, and what the
// database holds. m_row, set by companyTicked(), is what ticked() later reads, so that call has to
// come first.
class StoredTicks : public testing_support::Screens {
protected:
    void SetUp() override
    {
        // The base goes first: the lines below use the database and the logged-in session of
        // m_run.
        Screens::SetUp();
        platform::Database& db = m_run.db();
        m_user = db.insert(u"USUARIOS"_s, u"ID_USUARIO"_s,
            { { u"Usuario"_s, u"bruno"_s }, { u"SenhaHash"_s, u"-"_s }, { u"Nome_Completo"_s, u"Bruno Tavares"_s },
                { u"Depto_Cargo"_s, u"Compras"_s }, { u"EXCLUIDO"_s, false } });
        const qint64 entity = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Beta Indústria Ltda"_s }, { u"Fantasia"_s, u"Beta"_s } });
        m_company = db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, entity } });
        // Both links start with Habilitada false, so the tick made later differs from what is
        // stored, and storedEnabled() finds a row that can turn from false to true.
        for (const qint64 company : { m_run.session().login.ID_EMPRESA_LOGADA, m_company })
            static_cast<void>(db.insert(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s,
                { { u"ID_Usuario"_s, m_user }, { u"ID_EMPRESA"_s, company }, { u"Habilitada"_s, false } }));
    }

    // Reads the table itself, not the list, so a tick only shown on the screen does not count as
    // stored.
    [[nodiscard]] bool storedEnabled()
    {
        return m_run.db()
            .scalar(u"SELECT Habilitada FROM USUARIOS_EMPRESAS WHERE ID_Usuario = ? AND ID_EMPRESA = ?"_s, { m_user, m_company })
            .toBool();
    }

    // The window opened from the menu, the user's companies opened with a double click, and the
    // company ticked with a click on its check box.
    QPointer<QWidget> companyTicked()
    {
        QPointer<QWidget> window = open(u"Form_Uusarios_Empresas"_s);
        EXPECT_FALSE(window.isNull());
        if (window.isNull() || !testing_support::openListed(window, u"lstv_Usuarios_Empresas"_s, m_user)) {
            ADD_FAILURE() << "the user is not listed";
            return nullptr;
        }
        auto* companies = find<platform::ListView>(window, u"LstV_Empresas"_s);
        EXPECT_TRUE(companies && companies->isVisible()) << "the user's companies did not show";
        // A missing list and an unlisted company both end as -1, so the one check below stops
        // either case before a row is used.
        m_row = companies ? testing_support::rowWith(companies, 1, QString::number(m_company)) : -1;
        EXPECT_GE(m_row, 0) << "the company is not listed";
        if (m_row < 0)
            return nullptr;
        // A click toggles the box: had it started ticked, the click would have cleared it.
        EXPECT_FALSE(companies->isChecked(m_row));
        EXPECT_TRUE(testing_support::tickRow(companies, m_row)) << "the click did not tick the company";
        return window;
    }

    // False also when the list is hidden, so a window that went back to its users fails this as
    // surely as a lost tick. It looks at the row number kept from the ticking, which holds while
    // the list keeps its order.
    [[nodiscard]] bool ticked(QWidget* window)
    {
        auto* companies = find<platform::ListView>(window, u"LstV_Empresas"_s);
        return companies && companies->isVisible() && companies->isChecked(m_row);
    }

    qint64 m_user = 0;
    qint64 m_company = 0;
    int m_row = -1;
};

// The text in how is shown in failure traces and is also compared in the last test to tell VOLTAR
// apart.
struct WayOut {
    const char* how;
    std::function<void(QWidget* window)> leave;
};

// The order matters to the last test: VOLTAR leaves the window open, so the title bar can still be
// used after it; the other way round there would be no window left to go back in.
const WayOut kWaysOut[] = {
    { "VOLTAR", [](QWidget* window) { testing_support::click(window, u"cmd_FECHAR"_s); } },
    { "the title bar's ✕", [](QWidget* window) { testing_support::closeByTitleBar(window); } },
};

TEST_F(StoredTicks, ATickAsksOnEveryWayOutAndNoKeepsIt)
{
    QPointer<QWidget> window = companyTicked();
    ASSERT_FALSE(window.isNull());
    // Taken after the tick and before leaving, so a difference later can only come from the way
    // out.
    const QStringList stored = testing_support::everyStoredRow(m_run.db());
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.how);
        // Made anew for each way, so the count of 1 below belongs to this way alone.
        testing_support::QuestionsOnScreen questions;
        questions->answerMessage(DialogAnswer::No);
        way.leave(window);
        QApplication::processEvents();
        EXPECT_EQ(testing_support::messageTexts(*questions).count(testing_support::kLeavingQuestion), 1) << "left the tick without asking";
        // Stops the test here, since the next way out would use a window already destroyed.
        ASSERT_FALSE(window.isNull()) << "closed on No";
        EXPECT_TRUE(window->isVisible()) << "closed on No";
        EXPECT_TRUE(ticked(window)) << "the tick went on No";
    }
    EXPECT_EQ(testing_support::everyStoredRow(m_run.db()), stored) << "No stored something";
    close(window);
}

TEST_F(StoredTicks, YesOnVoltarStoresNothingAndTheCompaniesOpenAsStored)
{
    QPointer<QWidget> window = companyTicked();
    ASSERT_FALSE(window.isNull());
    const QStringList stored = testing_support::everyStoredRow(m_run.db());
    {
        testing_support::QuestionsOnScreen questions;
        questions->answerMessage(DialogAnswer::Yes);
        testing_support::click(window, u"cmd_FECHAR"_s);
        QApplication::processEvents();
        EXPECT_EQ(testing_support::messageTexts(*questions).count(testing_support::kLeavingQuestion), 1);
    }
    // VOLTAR goes back one step inside the window, so even on Yes the window itself must remain.
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(find<platform::ListView>(window, u"LstV_Empresas"_s)->isVisible()) << "VOLTAR stayed on the companies on Yes";
    EXPECT_EQ(testing_support::everyStoredRow(m_run.db()), stored) << "Yes stored something";
    EXPECT_FALSE(storedEnabled());
    {
        // The tick left behind is no work any more: the window closes without a question.
        testing_support::QuestionsOnScreen questions;
        testing_support::closeByTitleBar(window);
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::messageTexts(*questions).isEmpty());
        // Closing may destroy the window or only hide it; either counts as closed.
        EXPECT_TRUE(window.isNull() || !window->isVisible());
    }
}

TEST_F(StoredTicks, AtualizarStoresTheTickAndLeavingThenAsksNothing)
{
    QPointer<QWidget> window = companyTicked();
    ASSERT_FALSE(window.isNull());
    {
        testing_support::QuestionsOnScreen saving;
        testing_support::click(window, u"cmd_ATUALIZAR"_s);
        QApplication::processEvents();
        // contains() on a list of strings matches a whole message, not part of one, so this text
        // must equal the message letter by letter.
        EXPECT_TRUE(testing_support::messageTexts(*saving).contains(u"Atulizado com sucesso."_s))
            << testing_support::messageTexts(*saving).join(u" | "_s).toStdString();
    }
    EXPECT_TRUE(storedEnabled()) << "the tick was not stored";
    EXPECT_TRUE(ticked(window)) << "the stored tick is not shown";
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.how);
        testing_support::QuestionsOnScreen questions;
        way.leave(window);
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::messageTexts(*questions).isEmpty()) << "asked over what is stored";
        // Compared as string_view to match the characters; two const char* would compare
        // addresses.
        if (std::string_view(way.how) == "VOLTAR") {
            ASSERT_FALSE(window.isNull());
            EXPECT_FALSE(find<platform::ListView>(window, u"LstV_Empresas"_s)->isVisible());
        }
    }
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

} // namespace
