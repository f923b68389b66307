// Work done with the mouse, or through a pick, in the editors a clerk meets most: a quotation
// line's product picked through its price list, an invoice item picked through its search, each
// left by the title bar's ✕, Esc and the panel's own way out, asks once each; No keeps the window
// and the change, Yes leaves and stores nothing. A search or a filter changed by hand asks
// nothing. The walk over every editor changes the first combo, check box and pick of each; every
// control of every editor is walked in EveryControlTest.
#include "MouseWork.h"
#include "ScreenCheck.h"
#include "ScreensDocuments.h"
#include "ScreensFixture.h"
#include "StoredRow.h"
#include "WindowDriver.h"

#include "app/EveryWindow.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/PanelLeaving.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <iostream>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace {

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::FoundPanel;
using testing_support::Left;
using testing_support::Made;
using testing_support::Screens;
using testing_support::Way;
using testing_support::closeByTitleBar;
using testing_support::expectEveryWayAsksAndNoKeeps;
using testing_support::frameOf;
using testing_support::leaveAnswering;
using testing_support::leftNothing;
using testing_support::shownRecord;
using testing_support::ways;

// The first control of each kind a panel's walk finds that a hand changes: a combo chosen with
// the mouse, a check box ticked with the mouse, a pick through a search window.
struct Change {
    const char* how;
    bool (*ofKind)(QWidget* control);
    [[nodiscard]] std::optional<Made> make(QWidget* window, QWidget* part) const
    {
        for (QWidget* control : part->findChildren<QWidget*>()) {
            if (!ofKind(control) || platform::marksNoWork(control) || !testing_support::changeableByHand(control))
                continue;
            if (std::optional<Made> made = testing_support::changeByHand(window, part, control))
                return made;
        }
        return std::nullopt;
    }
};

const std::vector<Change>& changes()
{
    static const std::vector<Change> all {
        { "a combo chosen with the mouse", [](QWidget* control) { return qobject_cast<platform::ComboBox*>(control) != nullptr; } },
        { "a check box ticked with the mouse", [](QWidget* control) { return qobject_cast<QCheckBox*>(control) != nullptr; } },
        { "a pick through its search window",
            [](QWidget* control) { return qobject_cast<QPushButton*>(control) && testing_support::captionOf(control).startsWith(u"PESQUISAR"_s); } },
    };
    return all;
}

// Every editor the walk finds: a panel with a button that stores it.
bool isEditor(QWidget* part)
{
    return testing_support::saveOf(part) != nullptr;
}

// The panel opened afresh in a window of its own, as the walk found it.
struct Reached {
    QPointer<QWidget> window;
    QPointer<QWidget> part;
    [[nodiscard]] bool shown() const { return !window.isNull() && !part.isNull(); }
};

Reached reachAfresh(testing_support::PanelWalk& walk, const FoundPanel& panel)
{
    Reached reached;
    reached.window = walk.reach(panel, reached.part);
    return reached;
}

TEST_F(Screens, EveryChangeMadeWithTheMouseOrAPickAsksOnEveryWayOut)
{
    // The windows' search buttons open the program's search windows, as at login.
    desk::WindowRegistry unused;
    app::registerEveryWindow(unused, desk::searchWindowRegistry());
    desk::searchWindowRegistry().preload(m_mdi.get());
    testing_support::PanelWalk walk = panelWalk();
    const std::vector<FoundPanel> panels = walkEveryPanel(walk);
    std::map<std::string, QStringList> covered;
    std::size_t wayIndex = 0;
    for (const FoundPanel& panel : panels) {
        SCOPED_TRACE(panel.describe());
        {
            platform::ScopedDialogs quiet;
            if (const Reached editor = reachAfresh(walk, panel); !editor.shown() || !isEditor(editor.part))
                continue;
        }
        for (const Change& change : changes()) {
            SCOPED_TRACE(change.how);
            // Each way asked over the change, No keeping it; then one of them answered Yes.
            {
                testing_support::QuestionsOnScreen picking;
                const auto [window, part] = reachAfresh(walk, panel);
                if (window.isNull() || part.isNull())
                    continue;
                const QStringList stored = testing_support::everyStoredRow(m_run.db());
                std::optional<Made> made;
                try {
                    made = change.make(window, part);
                } catch (const std::logic_error&) {
                    continue; // the pick asked something of its own: not this walk's
                }
                if (!made || made->control.isNull())
                    continue;
                if (testing_support::everyStoredRow(m_run.db()) != stored)
                    continue; // a control that stores its change at once holds no work
                const QString changed = made->shown();
                QPointer<QPushButton> own = testing_support::ownWayOut(window, part, made->control);
                for (const Way& way : ways()) {
                    SCOPED_TRACE(way.how);
                    if (std::string_view(way.how) == "its own way out" && own.isNull())
                        continue;
                    const Left left = leaveAnswering(way, window, own, DialogAnswer::No);
                    ASSERT_FALSE(window.isNull());
                    if (!leftNothing(way, left)) {
                        EXPECT_EQ(left.asked, 1) << "left the change without asking";
                    }
                    EXPECT_TRUE(window->isVisible() && !made->control.isNull() && made->control->isVisible()) << "closed on No";
                    EXPECT_EQ(made->shown(), changed) << "the change went on No";
                }
                const Way& yes = ways().at(wayIndex++ % ways().size());
                SCOPED_TRACE(std::string("Yes by ") + yes.how);
                if (std::string_view(yes.how) == "its own way out" && own.isNull())
                    continue;
                const Left left = leaveAnswering(yes, window, own, DialogAnswer::Yes);
                if (leftNothing(yes, left))
                    continue;
                EXPECT_EQ(left.asked, 1);
                EXPECT_TRUE(window.isNull() || !window->isVisible() || made->control.isNull() || !made->control->isVisible())
                    << "stayed open on Yes";
                // A panel's own way out may write what it always writes (the quotation's totals);
                // closing the window writes nothing of its own.
                if (std::string_view(yes.how) != "its own way out") {
                    EXPECT_EQ(testing_support::everyStoredRow(m_run.db()), stored) << "Yes stored something";
                }
                covered[change.how] << QString::fromStdString(panel.describe());
            }
            // The same control set back to what it showed: no work, nothing asked. Set back is
            // the panel showing again all it showed; a product chosen fills the unit and the
            // price, which choosing the product back leaves filled.
            {
                testing_support::QuestionsOnScreen picking;
                const auto [window, part] = reachAfresh(walk, panel);
                if (window.isNull() || part.isNull())
                    continue;
                const QStringList before = testing_support::shownRecord(part);
                std::optional<Made> made;
                try {
                    made = change.make(window, part);
                } catch (const std::logic_error&) {
                    continue;
                }
                if (!made || !made->setBack() || part.isNull() || testing_support::shownRecord(part) != before)
                    continue;
                try {
                    closeByTitleBar(window);
                } catch (const std::logic_error& asked) {
                    ADD_FAILURE() << "set back, it asked " << asked.what();
                }
                QApplication::processEvents();
                EXPECT_TRUE(window.isNull() || !window->isVisible()) << "set back, it stayed open";
            }
        }
    }
    walk.closeAll();
    for (const Change& change : changes()) {
        std::cout << change.how << ":\n  " << covered[change.how].join(u"\n  "_s).toStdString() << std::endl;
        EXPECT_GE(covered[change.how].size(), 3) << change.how << " reached too few editors";
    }
}

// A quotation line: its quantity typed, then a product picked in its product search (a panel that
// holds no work). The pick empties the line before it fills it, so the pick itself is work: every
// way out asks, No keeping the line; Yes leaves it unstored.
TEST_F(Screens, AQuotationLinesQuantityThenAPickedProductAsksOnEveryWayOut)
{
    platform::Database& db = m_run.db();
    const qint64 company = m_run.session().login.ID_EMPRESA_LOGADA;
    const qint64 quotation = testing_support::storedQuotation(db, company);
    const qint64 list = db.insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s,
        { { u"ID_EMPRESA"_s, company }, { u"Nome_Lista"_s, u"Tabela Mouse"_s }, { u"EXCLUIDO"_s, false } });
    const qint64 item = db.insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_INT_ITEM"_s, u"Eixo qmrw"_s }, { u"COD_INT_ITEM"_s, u"QM-1"_s },
        { u"DESCRI_EXT_ITEM"_s, u"Eixo qmrw"_s }, { u"COD_EXT_ITEM"_s, u"QM-1"_s } });
    db.insert(u"LISTA_PRECO_ITENS"_s, u"ID_LISTA_PRECO_ITEM"_s,
        { { u"ID_LISTA_PRECO"_s, list }, { u"ID_EMPRESA"_s, company }, { u"ID_ITEM"_s, item },
            { u"Valor_Unitario"_s, QVariant::fromValue(*platform::Decimal::fromSql(u"12.5"_s)) }, { u"EXCLUIDO"_s, false } });

    for (const Way& yes : ways()) {
        SCOPED_TRACE(std::string("Yes by ") + yes.how);
        QPointer<QWidget> window = open(u"Form_Orcamento"_s);
        ASSERT_FALSE(window.isNull());
        ASSERT_TRUE(testing_support::openQuotation(window, quotation));
        testing_support::click(window, u"cmd_AdicionarItem"_s);
        auto* quantity = testing_support::find<QLineEdit>(window, u"txt_Quantidade"_s);
        ASSERT_NE(quantity, nullptr);
        ASSERT_TRUE(testing_support::usableOnScreen(quantity));
        QTest::mouseClick(quantity, Qt::LeftButton, {}, quantity->rect().center());
        testing_support::typeKeys(quantity, u"7"_s);
        testing_support::click(window, u"cmd_abrir_lista_precos"_s);
        QApplication::processEvents();
        testing_support::pickFromList(testing_support::find<platform::ComboBox>(window, u"cbo_Nome_lista"_s), u"Tabela Mouse"_s);
        auto* products = testing_support::find<platform::ListView>(window, u"lstv_Produtos_Lista_Preco"_s);
        ASSERT_NE(products, nullptr);
        ASSERT_EQ(products->rowCount(), 1);
        testing_support::doubleClickRow(products, 0);
        QApplication::processEvents();
        // The clerk goes back to the line.
        QTest::mouseClick(quantity, Qt::LeftButton, {}, quantity->rect().center());
        const QString picked = testing_support::find<platform::ComboBox>(window, u"cbo_Produtos"_s)->currentText();
        ASSERT_FALSE(picked.isEmpty()) << "the pick filled no product";
        const QStringList stored = testing_support::everyStoredRow(db);
        const QStringList storedLines = testing_support::storedRows(db, u"ORCAMENTO_ITENS"_s);
        QPointer<QPushButton> back = testing_support::find<QPushButton>(window, u"cmd_FecharItem"_s);
        QPointer<QWidget> line = testing_support::find<QWidget>(window, u"Frame_ItemCotacao"_s);
        auto* product = testing_support::find<platform::ComboBox>(window, u"cbo_Produtos"_s);
        expectEveryWayAsksAndNoKeeps(window, back, line, [product] { return product->currentText(); });
        ASSERT_FALSE(window.isNull());
        const Left left = leaveAnswering(yes, window, back, DialogAnswer::Yes);
        if (!leftNothing(yes, left)) {
            EXPECT_EQ(left.asked, 1);
            EXPECT_TRUE(window.isNull() || !window->isVisible() || line.isNull() || !line->isVisible()) << "stayed open on Yes";
        }
        // The line's own way out may store the quotation's totals, as it always does; no way
        // stores the line, and closing the window stores nothing at all.
        EXPECT_EQ(testing_support::storedRows(db, u"ORCAMENTO_ITENS"_s), storedLines) << "Yes stored the line";
        if (std::string_view(yes.how) != "its own way out") {
            EXPECT_EQ(testing_support::everyStoredRow(db), stored) << "Yes stored something";
        }
        close(window);
    }
}

// The invoice's item entry: a product picked through "PESQUISAR ITEM" (the search window's first
// row double-clicked) is work. The entry's own FECHAR asks, No keeping the entry and the product,
// Yes leaving it with nothing stored; the title bar's ✕ and Esc, refused while an entry is open
// (the window's own message), lose nothing and ask nothing.
TEST_F(Screens, AnInvoiceItemPickedThroughItsSearchAsksBeforeTheEntryCloses)
{
    desk::WindowRegistry unused;
    app::registerEveryWindow(unused, desk::searchWindowRegistry());
    desk::searchWindowRegistry().preload(m_mdi.get());
    platform::Database& db = m_run.db();
    const qint64 invoice = testing_support::storedInvoice(db, m_run.session().login.ID_EMPRESA_LOGADA);
    const qint64 product = db.insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_INT_ITEM"_s, u"Mancal qmrw"_s }, { u"COD_INT_ITEM"_s, u"QM-2"_s },
        { u"DESCRI_EXT_ITEM"_s, u"Mancal qmrw"_s }, { u"COD_EXT_ITEM"_s, u"QM-2"_s }, { u"EXCLUIDO"_s, false } });
    QPointer<QWidget> window = open(u"Form_FATURAMENTO"_s);
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(testing_support::openInvoiceItemEditor(window, invoice));
    QPointer<QWidget> entry = window->findChild<QWidget*>(u"frame_AdicionarItens"_s);
    ASSERT_FALSE(entry.isNull());
    const QStringList stored = testing_support::everyStoredRow(db);
    const QStringList before = shownRecord(entry);
    {
        testing_support::QuestionsOnScreen picking;
        // "PESQUISAR ITEM", the product's number (the search by number runs as the typing pauses),
        // and its row double-clicked.
        testing_support::click(window, u"cmd_load_item_pesquisa"_s);
        QApplication::processEvents();
        QWidget* search = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !search)
                search = top->objectName() == u"Form_ITENS_PESQUISA"_s ? top : top->findChild<QWidget*>(u"Form_ITENS_PESQUISA"_s);
        ASSERT_NE(search, nullptr) << "PESQUISAR ITEM opened no search";
        auto* text = testing_support::find<QLineEdit>(search, u"txt_pesquisaentidade"_s);
        ASSERT_NE(text, nullptr);
        QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
        testing_support::typeKeys(text, QString::number(product));
        auto* rows = testing_support::find<platform::ListView>(search, u"lstv_ITENS_Pesquisa"_s);
        ASSERT_NE(rows, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([rows] { return rows->rowCount() == 1; }, 10000)) << "the search found no product";
        testing_support::doubleClickRow(rows, 0);
        QApplication::processEvents();
        // The clerk comes back to the entry, a click on its edge.
        QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(1, 1));
        QApplication::processEvents();
    }
    ASSERT_NE(shownRecord(entry), before) << "the pick filled nothing";
    QPointer<QPushButton> back = testing_support::find<QPushButton>(window, u"cmd_FecharAdicionarItem"_s);
    ASSERT_FALSE(back.isNull());
    expectEveryWayAsksAndNoKeeps(window, back, entry, [entry] { return shownRecord(entry).join(u'|'); });
    ASSERT_FALSE(window.isNull());
    const Left left = leaveAnswering(ways().back(), window, back, DialogAnswer::Yes);
    EXPECT_EQ(left.asked, 1);
    EXPECT_TRUE(entry.isNull() || !entry->isVisible()) << "the entry stayed open on Yes";
    EXPECT_EQ(testing_support::everyStoredRow(db), stored) << "Yes stored something";
    close(window);
}

// A search or a filter changed by hand, a box typed or a combo chosen with the mouse, in every
// window as it opens: the window closes by its ✕ without asking.
TEST_F(Screens, ASearchOrFilterChangedByHandAsksNothing)
{
    qsizetype filtered = 0;
    for (const QString& name : menuWindows()) {
        SCOPED_TRACE(name.toStdString());
        testing_support::QuestionsOnScreen questions;
        QPointer<QWidget> window = open(name);
        if (window.isNull() || !frameOf(window))
            continue;
        bool changed = false;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            if (!platform::marksNoWork(control) || !control->isVisible() || !control->isEnabled()
                || !testing_support::usableOnScreen(control))
                continue;
            if (auto* combo = qobject_cast<platform::ComboBox*>(control); combo && combo->count() > 1) {
                const QString other = combo->itemText(combo->currentIndex() == 1 ? 0 : 1);
                try {
                    testing_support::pickFromList(combo, other);
                } catch (const std::logic_error&) {
                    continue;
                }
                changed = true;
                break;
            }
            if (auto* box = qobject_cast<QLineEdit*>(control); box && !box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget())) {
                QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
                testing_support::typeKeys(box, u"7"_s);
                changed = true;
                break;
            }
        }
        QApplication::processEvents();
        if (!changed || window.isNull()) {
            close(window);
            continue;
        }
        ++filtered;
        try {
            closeByTitleBar(window);
        } catch (const std::logic_error& asked) {
            ADD_FAILURE() << "a search asked " << asked.what();
        }
        QApplication::processEvents();
        EXPECT_EQ(testing_support::messageTexts(*questions).count(testing_support::kLeavingQuestion), 0);
        EXPECT_TRUE(window.isNull() || !window->isVisible()) << "stayed open";
        close(window);
    }
    EXPECT_GE(filtered, 10) << "too few windows with a search or filter";
}

} // namespace
