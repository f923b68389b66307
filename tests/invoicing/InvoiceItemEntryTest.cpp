// The invoice window's item entry in the main window's area, driven with real keys, the mouse and
// Qt's own question box: Tab from any box of an entry goes on inside it, in the order the clerk
// reads it, and a window whose entry was saved or left with "Sim" closes without asking.
#include "InvoiceItemOrderFixture.h"
#include "ReadingOrder.h"
#include "ScreenCheck.h"
#include "WindowDriver.h"

#include "platform/widgets/ListView.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;
using namespace invoice_money;
using testing_support::find;

namespace {

const QString kLeaving = u"Deseja sair sem salvar?"_s;

// How many times "Deseja sair sem salvar?" was asked.
qsizetype leavingQuestions(const platform::ScriptedDialogs& questions)
{
    return testing_support::messageTexts(questions).count(kLeaving);
}

QString nameOf(const QWidget* w)
{
    return testing_support::controlName(w);
}

QString unreached(const QList<QWidget*>& stops, const QList<QWidget*>& reached)
{
    QStringList names;
    for (QWidget* stop : stops)
        if (!reached.contains(stop))
            names << nameOf(stop);
    return names.join(u", "_s);
}

// Presses Tab from the focus on until every stop of the part read after it was reached: each
// lands on a stop of the part, one not reached before, read after the one before it. The part's
// last stop may lead out of it.
void tabsThroughInOrder(QWidget* part)
{
    QWidget* at = QApplication::focusWidget();
    const testing_support::ReadingOrder order(part);
    QList<QWidget*> stops = order.stops();
    ASSERT_TRUE(at && stops.contains(at)) << "the walk starts on " << nameOf(at).toStdString();
    stops.removeIf([at, &order](QWidget* stop) { return stop != at && !order.readAfter(at, stop); });
    QList<QWidget*> reached { at };
    while (reached.size() < stops.size()) {
        QTest::keyClick(at, Qt::Key_Tab);
        QApplication::processEvents();
        QWidget* next = QApplication::focusWidget();
        ASSERT_TRUE(next && part->isAncestorOf(next))
            << "Tab from " << nameOf(at).toStdString() << " left for " << nameOf(next).toStdString() << ", never reaching "
            << unreached(stops, reached).toStdString();
        ASSERT_TRUE(stops.contains(next) && !reached.contains(next))
            << "Tab from " << nameOf(at).toStdString() << " went back to " << nameOf(next).toStdString();
        EXPECT_TRUE(order.readAfter(at, next))
            << "Tab from " << nameOf(at).toStdString() << " skipped on to " << nameOf(next).toStdString();
        reached << next;
        at = next;
    }
}

class InvoiceItemEntryTest : public InvoiceItemInAreaTest {
protected:
    InvoiceItemEntryTest() { reopen(); }

    // The invoice on screen, its items' page turned to, a new item opened.
    void openNewItem()
    {
        window()->showInvoice(m_invoice);
        ASSERT_TRUE(testing_support::clickTab(window(), u"SSTab1"_s, u"Itens"_s));
        testing_support::click(window(), u"cmd_AdicionarItens"_s);
        ASSERT_FALSE(frame()->isHidden());
        QTest::qWait(20); // the entry settles once the click's own steps are over, as for a hand
    }

    // Types the order's number and its line's into the entry's first two boxes, each left with Tab.
    void typeOrderAndLine()
    {
        ASSERT_EQ(QApplication::focusWidget(), combo(u"cbo_Pedido"_s)) << "the entry opens on its order";
        testing_support::typeKeys(QApplication::focusWidget(), QString::number(m_order));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), combo(u"cbo_Item_pedido"_s)) << nameOf(QApplication::focusWidget()).toStdString();
        testing_support::typeKeys(QApplication::focusWidget(), u"1"_s);
    }

    // FECHAR over the typed order and line, answered "Sim" in the question box.
    void leaveWithSim(testing_support::QuestionsOnScreen& questions)
    {
        typeOrderAndLine();
        questions->answerMessage(platform::DialogAnswer::Yes);
        testing_support::click(window(), u"cmd_FecharAdicionarItem"_s);
        EXPECT_EQ(leavingQuestions(*questions), 1) << "FECHAR over the typed order and line";
    }

    // The item stored with SALVAR ITEM: its order and line picked in their lists, its quantity
    // and codes typed.
    void save(testing_support::QuestionsOnScreen& questions)
    {
        testing_support::pickFromList(combo(u"cbo_Pedido"_s), QString::number(m_order));
        testing_support::pickFromList(combo(u"cbo_Item_pedido"_s), u"1"_s);
        testing_support::pickFromList(combo(u"cbo_DepositoEstoque"_s), u"Expedição"_s);
        auto* quantity = find<QLineEdit>(window(), u"txt_Qtde"_s);
        QTest::mouseClick(quantity, Qt::LeftButton, {}, quantity->rect().center());
        quantity->selectAll();
        testing_support::typeKeys(quantity, u"2"_s);
        typeTheCodes();
        const qint64 stored = data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice });
        testing_support::click(window(), u"cmd_SalvarItem"_s);
        EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
        EXPECT_EQ(data().count(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA = ?"_s, { m_invoice }), stored + 1);
        EXPECT_EQ(leavingQuestions(*questions), 0);
    }
};

TEST_F(InvoiceItemEntryTest, TabFromATypedItemAndFromEveryBoxGoesOnInsideTheEntry)
{
    openNewItem();
    typeOrderAndLine();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    EXPECT_EQ(next, combo(u"cbo_Produtos"_s)) << "Tab from the typed Item went to " << nameOf(next).toStdString();

    // The whole entry, from its first box on.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), combo(u"cbo_Pedido"_s)) << nameOf(QApplication::focusWidget()).toStdString();
    tabsThroughInOrder(frame());
}

// A click into the control, as a hand gives it the focus (a combo's own box, not its arrow).
void clickInto(QWidget* control)
{
    ASSERT_TRUE(testing_support::reachableOnScreen(control));
    auto* combo = qobject_cast<QComboBox*>(control);
    QWidget* target = combo && combo->lineEdit() ? combo->lineEdit() : control;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), control) << nameOf(QApplication::focusWidget()).toStdString();
}

// Every other entry of the window, opened as the clerk opens it: Tab from its first box goes
// through each of its boxes and buttons in the order they are read, never out of it on the way.
TEST_F(InvoiceItemEntryTest, TabGoesThroughEveryEntryOfTheWindowInTheOrderItIsRead)
{
    const qint64 terms = data().paymentTerms(2);
    db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET ID_FORMA_PGTO = ?, TT_VALOR_FATURA = ?, DATA_SAIDA = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
        { terms, QVariant::fromValue(invoice_money::dec("100.00")), QDate(2024, 3, 15), m_invoice });
    data().invoiceItem(m_invoice, m_product, "2", m_warehouse, m_line);
    const auto tabTo = [this](const QString& caption) { return testing_support::clickTab(window(), u"SSTab1"_s, caption); };
    const struct {
        const char* entry;
        const char* part;
        const char* first;
        std::function<bool()> open;
    } entries[] = {
        { "a stored item opened with a double click", "frame_AdicionarItens", "cbo_Pedido", [&] {
             doubleClickItem(0);
             return !frame()->isHidden();
         } },
        { "the order frame of BAIXAR", "frm_busca_pedido_Venda", "cbo_busca_ped_venda", [&] {
             testing_support::click(window(), u"cmd_add_Itens_Pedido"_s);
             return find<QWidget>(window(), u"frm_busca_pedido_Venda"_s)->isVisible();
         } },
        { "the notes page, its cancellation unlocked", "frame_Observacoes", "cbo_TermoFiscal", [&] {
             if (!tabTo(u"Observações | Cancelamento | Totais"_s))
                 return false;
             testing_support::click(window(), u"cmd_HabilitarCancelamento"_s);
             return find<QWidget>(window(), u"txt_Motivo_Cancelamento"_s)->isEnabled();
         } },
        { "a title opened with a double click", "Frame_CReceber", "txt_titulo_CReceber", [&] {
             if (!tabTo(u"Títulos"_s))
                 return false;
             testing_support::click(window(), u"cmd_Gerar_Contas"_s);
             auto* titles = find<platform::ListView>(window(), u"LstV_CReceber"_s);
             if (titles->rowCount() == 0)
                 return false;
             testing_support::doubleClickRow(titles, 0);
             return find<QWidget>(window(), u"Frame_CReceber"_s)->isVisible();
         } },
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.entry);
        // Each entry in a window of its own, as the menu opens it afresh.
        delete m_subWindow;
        reopen();
        testing_support::QuestionsOnScreen questions;
        window()->showInvoice(m_invoice);
        ASSERT_TRUE(tabTo(u"Itens"_s));
        ASSERT_TRUE(entry.open()) << "the entry did not open: " << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
        QTest::qWait(20);
        QWidget* part = find<QWidget>(window(), QString::fromLatin1(entry.part));
        clickInto(find<QWidget>(part, QString::fromLatin1(entry.first)));
        tabsThroughInOrder(part);
    }
}

// FECHAR on a new item asks only over what is still typed: an order typed and left with its line
// empty is emptied again by the program, which leaves nothing to ask about; an order and line
// still typed ask ("Sim" leaves them).
TEST_F(InvoiceItemEntryTest, FecharAsksOnlyOverWhatTheProgramLeftTyped)
{
    const auto orderLeftWithoutLine = [this](const QString& order) {
        ASSERT_EQ(QApplication::focusWidget(), combo(u"cbo_Pedido"_s)) << "the entry opens on its order";
        testing_support::typeKeys(QApplication::focusWidget(), order);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), combo(u"cbo_Item_pedido"_s)) << nameOf(QApplication::focusWidget()).toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(combo(u"cbo_Pedido"_s)->currentText(), QString()) << "the program empties an order left without its line";
    };
    const struct {
        const char* how;
        std::function<void()> type;
        qsizetype asked;
    } cases[] = {
        { "\"1\" typed as the order, Tab, Tab", [&] { orderLeftWithoutLine(u"1"_s); }, 0 },
        { "the order's number typed, Tab, Tab", [&] { orderLeftWithoutLine(QString::number(m_order)); }, 0 },
        { "the order and its line typed", [this] { typeOrderAndLine(); }, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        testing_support::QuestionsOnScreen questions;
        openNewItem();
        c.type();
        ASSERT_FALSE(HasFatalFailure());
        for (qsizetype answer = 0; answer < c.asked; ++answer)
            questions->answerMessage(platform::DialogAnswer::Yes);
        try {
            testing_support::click(window(), u"cmd_FecharAdicionarItem"_s);
        } catch (const std::logic_error& asked) {
            ADD_FAILURE() << "asked " << asked.what();
        }
        EXPECT_EQ(leavingQuestions(*questions), c.asked) << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
        EXPECT_TRUE(frame()->isHidden()) << "the entry stayed open";
    }
}

// Keys go where the focus is, or to the window when it holds none.
QWidget* keyTarget(QMdiSubWindow* frame)
{
    QWidget* focused = QApplication::focusWidget();
    return focused && frame->isAncestorOf(focused) ? focused : frame->widget();
}

// The window closes at once, its title bar's close button clicked, Ctrl+F4 or Escape pressed,
// once its entry was left with "Sim" or saved: the typing there is no longer the window's.
TEST_F(InvoiceItemEntryTest, ClosingTheWindowAfterTheEntryWasLeftWithSimOrSavedAsksNothing)
{
    const struct {
        const char* how;
        std::function<void(testing_support::QuestionsOnScreen&)> end;
    } ends[] = { { "FECHAR, Sim", [this](testing_support::QuestionsOnScreen& questions) { leaveWithSim(questions); } },
        { "SALVAR ITEM", [this](testing_support::QuestionsOnScreen& questions) { save(questions); } } };
    const struct {
        const char* how;
        void (*leave)(QMdiSubWindow* frame);
    } ways[] = {
        { "the title bar's close button", [](QMdiSubWindow* frame) { testing_support::clickTitleBarClose(frame); } },
        { "Ctrl+F4", [](QMdiSubWindow* frame) { QTest::keyClick(keyTarget(frame), Qt::Key_F4, Qt::ControlModifier); } },
        { "Escape", [](QMdiSubWindow* frame) { QTest::keyClick(keyTarget(frame), Qt::Key_Escape); } },
    };
    for (const auto& end : ends) {
        for (const auto& way : ways) {
            SCOPED_TRACE(std::string(end.how) + ", then " + way.how);
            if (!m_window)
                reopen();
            testing_support::QuestionsOnScreen questions;
            openNewItem();
            end.end(questions);
            ASSERT_TRUE(frame()->isHidden()) << "the entry stayed open";
            const qsizetype asked = leavingQuestions(*questions);
            QPointer<QWidget> closing(m_window);
            way.leave(m_subWindow);
            QApplication::processEvents();
            EXPECT_EQ(leavingQuestions(*questions), asked) << "asked about leaving";
            EXPECT_TRUE(closing.isNull() || !closing->isVisible()) << "the window stayed open: " << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
            if (closing.isNull() || !closing->isVisible()) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                m_window = nullptr;
            }
        }
    }
}

} // namespace

// A tax base or a charge typed on a new item, and the entry then left each way out with "Não"
// answered: the entry stays with the box showing what the clerk typed, whatever the item's rates
// would make of it once the clerk leaves the box (a base under no rate goes back to 0,00). A
// press on the way out is no leaving of the box.
TEST_F(InvoiceItemEntryTest, ABaseOrAChargeTypedStaysWhenLeavingIsAnsweredNo)
{
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        { "the title bar's close button", [this] { testing_support::clickTitleBarClose(m_subWindow); } },
        { "Escape", [this] { QTest::keyClick(keyTarget(m_subWindow), Qt::Key_Escape); } },
        { "FECHAR", [this] { testing_support::click(window(), u"cmd_FecharAdicionarItem"_s); } },
    };
    for (const char* name : { "txt_BaseCalcICMSItem", "txt_BC_PIS_Item", "txt_vl_BC_COFINS_Item", "txt_ValorFreteItem" }) {
        for (const auto& way : ways) {
            // The entry scrolls the area to a box further down: its title bar is then above the area's edge.
            if (way.how == ways[0].how && std::string_view(name) != "txt_BaseCalcICMSItem")
                continue;
            SCOPED_TRACE(std::string(name) + ", left by " + way.how);
            // Each in a window of its own, as the menu opens it afresh.
            delete m_subWindow;
            reopen();
            testing_support::QuestionsOnScreen questions;
            openNewItem();
            auto* box = find<QLineEdit>(window(), QString::fromLatin1(name));
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            box->selectAll();
            testing_support::typeKeys(box, u"7"_s);
            questions->answerMessage(platform::DialogAnswer::No);
            way.leave();
            QApplication::processEvents();
            EXPECT_EQ(leavingQuestions(*questions), 1) << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
            ASSERT_TRUE(m_window && m_window->isVisible() && !frame()->isHidden()) << "closed on \"Não\"";
            EXPECT_EQ(box->text(), u"7"_s);
            EXPECT_EQ(box->window()->focusWidget(), box) << "the clerk is not back in the box";
        }
    }
}

// The same on an item of the order, its ICMS at 18%: after "Não" on FECHAR, SALVAR ITEM stores
// the base and the freight the boxes show.
TEST_F(InvoiceItemEntryTest, ABaseAndAChargeKeptThroughNoAreStored)
{
    testing_support::QuestionsOnScreen questions;
    openNewItem();
    testing_support::pickFromList(combo(u"cbo_Pedido"_s), QString::number(m_order));
    testing_support::pickFromList(combo(u"cbo_Item_pedido"_s), u"1"_s);
    testing_support::pickFromList(combo(u"cbo_DepositoEstoque"_s), u"Expedição"_s);
    typeTheCodes();
    const auto typeAndStay = [&](const QString& name, const QString& typed) {
        auto* box = find<QLineEdit>(window(), name);
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        box->selectAll();
        testing_support::typeKeys(box, typed);
        questions->answerMessage(platform::DialogAnswer::No);
        testing_support::click(window(), u"cmd_FecharAdicionarItem"_s);
        ASSERT_FALSE(frame()->isHidden()) << "closed on \"Não\"";
        EXPECT_EQ(box->text(), typed) << name.toStdString();
        // The question gone, the clerk is back in the box, the window in front.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_area));
        EXPECT_EQ(QApplication::focusWidget(), box) << name.toStdString();
    };
    typeAndStay(u"txt_ValorFreteItem"_s, u"7,50"_s);
    typeAndStay(u"txt_BaseCalcICMSItem"_s, u"100"_s);
    ASSERT_FALSE(HasFatalFailure());
    testing_support::click(window(), u"cmd_SalvarItem"_s);

    EXPECT_TRUE(errors().isEmpty()) << errors().join(u'\n').toStdString();
    const auto stored = db().selectOne(u"SELECT VALOR_FRETE, VALOR_BC_ICMS, VALOR_ICMS FROM NOTA_FISCAL_SAIDA_ITENS "
                                       u"WHERE ID_NOTA_FISCAL_SAIDA = ? AND EXCLUIDO = ?"_s,
        { m_invoice, false });
    ASSERT_TRUE(stored.has_value()) << "no item stored";
    EXPECT_EQ(stored->decimal(u"VALOR_FRETE"_s), dec("7.50"));
    EXPECT_EQ(stored->decimal(u"VALOR_BC_ICMS"_s), dec("100"));
    EXPECT_EQ(stored->decimal(u"VALOR_ICMS"_s), dec("18"));
}

// A receivable title of the invoice opened from its list and its value typed over: each way out
// (its own VOLTAR, the title bar's close button, Escape) asks once, and "Não" keeps the title's
// entry open with the value typed.
TEST_F(InvoiceItemEntryTest, ATitleTypedOverAsksOnceOnEachWayOut)
{
    const qint64 terms = data().paymentTerms(2);
    db().execute(u"UPDATE NOTA_FISCAL_SAIDA SET ID_FORMA_PGTO = ?, TT_VALOR_FATURA = ?, DATA_SAIDA = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
        { terms, QVariant::fromValue(invoice_money::dec("100.00")), QDate(2024, 3, 15), m_invoice });
    const struct {
        const char* how;
        std::function<void()> leave;
    } ways[] = {
        { "VOLTAR", [this] { testing_support::click(window(), u"cmd_fechar_Mov_CReceber"_s); } },
        { "the title bar's close button", [this] { testing_support::clickTitleBarClose(m_subWindow); } },
        { "Escape", [this] { QTest::keyClick(keyTarget(m_subWindow), Qt::Key_Escape); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        delete m_subWindow;
        reopen();
        testing_support::QuestionsOnScreen questions;
        window()->showInvoice(m_invoice);
        ASSERT_TRUE(testing_support::clickTab(window(), u"SSTab1"_s, u"Títulos"_s));
        auto* titles = find<platform::ListView>(window(), u"LstV_CReceber"_s);
        // Made once, by the first window.
        if (titles->rowCount() == 0)
            testing_support::click(window(), u"cmd_Gerar_Contas"_s);
        ASSERT_GT(titles->rowCount(), 0) << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
        testing_support::doubleClickRow(titles, 0);
        auto* value = find<QLineEdit>(window(), u"txt_ValorCReceber"_s);
        ASSERT_TRUE(value->isVisible());
        QTest::mouseClick(value, Qt::LeftButton, {}, value->rect().center());
        value->selectAll();
        testing_support::typeKeys(value, u"40,00"_s);
        const qsizetype before = leavingQuestions(*questions);
        questions->answerMessage(platform::DialogAnswer::No);
        way.leave();
        QApplication::processEvents();
        EXPECT_EQ(leavingQuestions(*questions) - before, 1) << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
        ASSERT_TRUE(m_window && value->isVisible()) << "closed on \"Não\"";
        EXPECT_EQ(value->text(), u"40,00"_s);
    }
}
