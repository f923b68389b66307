// A selection is never work, whatever the list holds: a row of a price list clicked to show its
// entry, and production planning's "Marcar Todos" ticked over an empty lower list and over a full
// one, are left by the title bar's ✕, Esc and the panel's own way out without a question, in the
// real main window.
#include "MouseWork.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace Qt::StringLiterals;
using testing_support::Way;

class SelectionIsNoWork : public testing_support::ScreensFixture {
protected:
    platform::Database& db() { return m_run.db(); }
    [[nodiscard]] qint64 company() { return m_run.session().login.ID_EMPRESA_LOGADA; }

    // A price list of the company with one item's price.
    qint64 storedPriceList()
    {
        const qint64 item = testing_support::storedItem(db());
        const qint64 list = db().insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s,
            { { u"ID_EMPRESA"_s, company() }, { u"Nome_Lista"_s, u"Tabela de Março"_s }, { u"Data_Abertura"_s, QDate(2025, 3, 1) },
                { u"EXCLUIDO"_s, false } });
        (void)db().insert(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s,
            { { u"ID_LISTA_PRECO"_s, list }, { u"ID_EMPRESA"_s, company() }, { u"ID_ITEM"_s, item }, { u"ID_ENTIDADE_VENDEDOR"_s, 0 },
                { u"Valor_Unitario"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"12.5"_s)) },
                { u"Dt_Vigencia"_s, QDate(2025, 4, 30) }, { u"Identificacao"_s, u"tab. B"_s }, { u"EXCLUIDO"_s, false } });
        return list;
    }

    // The window opened afresh and brought where the selection is made; each way out is then
    // taken in a window of its own (Esc only where the window closes on it; the panel's own way
    // out where it has one): nothing is asked, and the window (or its panel) is left.
    void expectEveryWayLeavesWithoutAsking(const char* window, const std::function<bool(QWidget*)>& select, const char* ownWay = nullptr)
    {
        for (const Way& way : testing_support::ways()) {
            if (way.isOwn() && !ownWay)
                continue;
            SCOPED_TRACE(std::string(window) + ", left by " + way.how);
            QPointer<QWidget> opened = open(QString::fromLatin1(window));
            ASSERT_FALSE(opened.isNull());
            ASSERT_TRUE(select(opened)) << "the selection could not be made";
            QPointer<QPushButton> own = ownWay ? testing_support::find<QPushButton>(opened, QString::fromLatin1(ownWay)) : nullptr;
            ASSERT_TRUE(!ownWay || (own && own->isVisible())) << ownWay << " is not shown";
            testing_support::Left left;
            try {
                left = testing_support::leaveAnswering(way, opened, own, platform::DialogAnswer::No);
            } catch (const std::logic_error& asked) {
                ADD_FAILURE() << "asked " << asked.what();
            }
            EXPECT_EQ(left.asked, 0) << "leaving asked over a selection";
            if (way.isOwn()) {
                EXPECT_TRUE(own.isNull() || !own->isVisible()) << "its own way out did not leave the panel";
            } else if (!testing_support::leftNothing(way, left)) {
                EXPECT_TRUE(opened.isNull() || !opened->isVisible()) << "the window stayed open";
            }
            close(opened);
        }
    }
};

// A price list opened from its list, then one click on its item's row: the row's entry is loaded
// as stored, so ✕, Esc and the list's ← ask nothing.
TEST_F(SelectionIsNoWork, APriceListsItemRowClickedOnceAsksNothing)
{
    const qint64 list = storedPriceList();
    expectEveryWayLeavesWithoutAsking(
        "Form_ListaPrecos",
        [list](QWidget* w) {
            if (!testing_support::openListed(w, u"lstv_Listas"_s, list))
                return false;
            auto* items = testing_support::find<platform::ListView>(w, u"lstv_ListaPrecos"_s);
            if (!items || items->rowCount() != 1)
                return false;
            testing_support::clickRow(items, 0);
            QApplication::processEvents();
            return !::testing::Test::HasFailure();
        },
        "cmd_Voltar_Lista");
}

// "Marcar Todos" ticked with the mouse while the lower list is empty, and while it holds a line:
// it only chooses the lines an action works on, so neither ✕ nor Esc asks (the window has no way
// out of its own).
TEST_F(SelectionIsNoWork, MarcarTodosAsksNothingOverAnEmptyListAndOverAFullOne)
{
    const auto tickAll = [](QWidget* w) {
        auto* all = testing_support::find<QCheckBox>(w, u"chk_marcar_all"_s);
        if (!all)
            return false;
        testing_support::tick(all);
        QApplication::processEvents();
        return all->isChecked();
    };
    {
        SCOPED_TRACE("over an empty list");
        expectEveryWayLeavesWithoutAsking("Form_PCP", tickAll);
    }
    (void)testing_support::plannedOrderLine(db(), company());
    {
        SCOPED_TRACE("over a full list");
        expectEveryWayLeavesWithoutAsking(
            "Form_PCP",
            [&tickAll](QWidget* w) {
                auto* lines = testing_support::find<platform::ListView>(w, u"LstV_PCP_OP"_s);
                return lines && lines->rowCount() == 1 && tickAll(w) && lines->isChecked(0);
            });
    }
}

} // namespace
