// The planning window driven as a user would, on both engines.
#include "FaultInjection.h"
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/AuditStamp.h"
#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "production/PlanningLines.h"
#include "production/ui/Form_PCP.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::find;

namespace {

// Every test gets its own session, two products and one sales order, so any planning lines in the
// database come from that test alone. The dialogs are replaced for the life of the fixture;
// messages are recorded and read back through messages().
class Form_PCPTest : public ::testing::Test {
protected:
    // The date and user are set before a window or an AuditStamp::fromSession() call can read
    // them. The customer row is inserted while the order's column list is being built, so its key
    // exists before the order is written.
    Form_PCPTest()
    {
        common::Session& session = m_session.session();
        session.DATA_SERVIDOR = QDate(2026, 3, 2);
        session.login.USUARIO_LOGADO = u"demo"_s;
        m_eixo = item(u"EIXO"_s);
        m_polia = item(u"POLIA"_s);
        m_order = db().insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s,
            { { u"ID_EMPRESA"_s, 1 }, { u"ID_ENTIDADE"_s, db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente"_s } }) } });
    }

    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    qint64 item(const QString& name) { return db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, name } }); }
    // All items hang from the one order in m_order, and ++m_line numbers them 1, 2, 3 in order of
    // insertion. The quantity is written with a decimal point, as in "2.5", and must be a valid
    // number because the parsed result is dereferenced at once.
    qint64 orderItem(qint64 product, const char* quantity)
    {
        return db().insert(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s,
            { { u"ID_PEDIDO_VENDA"_s, m_order }, { u"NUM_ITEM"_s, ++m_line }, { u"ID_ITEM"_s, product },
                { u"Quantidade"_s, QVariant::fromValue(*platform::Decimal::fromSql(QString::fromLatin1(quantity))) } });
    }
    // Plans the item through the production function without touching the window. The returned key
    // is that of the planning line, not of the order item, which is why tests can hand it to
    // mark().
    qint64 planned(qint64 product, const char* quantity)
    {
        return production::planSalesOrderItem(db(), common::AuditStamp::fromSession(), orderItem(product, quantity));
    }

    // Insert the rows a test needs before calling this. What is written behind an open window's
    // back leaves its lists stale, and the double-click test depends on that.
    std::unique_ptr<production::Form_PCP> open()
    {
        auto window = std::make_unique<production::Form_PCP>();
        window->show();
        return window;
    }
    platform::ListView* waiting(QWidget& w) { return find<platform::ListView>(w, u"LstV_PCP"_s); }
    platform::ListView* lines(QWidget& w) { return find<platform::ListView>(w, u"LstV_PCP_OP"_s); }
    // insert() validates the new text against the box's validator, as typing does, while setText()
    // would skip that check.
    void type(QWidget& w, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(w, name);
        box->clear();
        box->insert(text);
    }
    void click(QWidget& w, const QString& name) { testing_support::click(&w, name); }
    // Looks the row up by key, so tests don't depend on the list's order. A key that is not listed
    // marks nothing and raises no failure here.
    void mark(QWidget& w, qint64 idPcp)
    {
        platform::ListView* list = lines(w);
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->key(row) == idPcp)
                list->setChecked(row, true);
    }
    bool frameShown(QWidget& w) { return find<QWidget>(w, u"frm_AddOF"_s)->isVisible(); }
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }

    testing_support::TestSession m_session;
    // Messages pile up over the whole test and are not cleared between steps, so the sizes and
    // positions checked later count from the start of the test.
    platform::ScopedDialogs m_dialogs;
    qint64 m_eixo = 0;
    qint64 m_polia = 0;
    qint64 m_order = 0;
    int m_line = 0;
};

TEST_F(Form_PCPTest, ADoubleClickPlansTheItemAndAStaleRowIsRefused)
{
    const qint64 a = orderItem(m_eixo, "10");
    const qint64 b = orderItem(m_polia, "4");
    auto window = open();
    ASSERT_EQ(waiting(*window)->rowCount(), 2);
    // Column 0 shows the order item's key, so the row is found by value and item a is planned
    // whatever the sort order.
    testing_support::doubleClickRow(waiting(*window), testing_support::rowWith(waiting(*window), 0, QString::number(a)));
    EXPECT_EQ(waiting(*window)->rowCount(), 1);
    ASSERT_EQ(lines(*window)->rowCount(), 1);
    EXPECT_FALSE(lines(*window)->isChecked(0));
    // The link is checked from the order item's side: it must be flagged as added and carry the
    // key of the very line the lower list shows.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS WHERE Adicionado_PCP = ? AND ID_PCP = ?"_s, { true, lines(*window)->key(0) }), 1);

    // Another workstation plans the other item while this list still shows it.
    ASSERT_GT(production::planSalesOrderItem(db(), common::AuditStamp::fromSession(), b), 0);
    // After the first double-click only item b is left in the upper list, so row 0 is the stale
    // one.
    testing_support::doubleClickRow(waiting(*window), 0);
    EXPECT_EQ(messages(), QStringList { u"Item já adicionado ao PCP."_s });
    EXPECT_EQ(m_dialogs->messages().back().title, u"ATENÇÃO."_s);
    EXPECT_EQ(waiting(*window)->rowCount(), 1);
    // One line was planned by the window for a and one by the direct call for b. A third would
    // mean the refused double-click had planned b twice.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PCP WHERE EXCLUIDO = ?"_s, { false }), 2);
}

TEST_F(Form_PCPTest, TheProductFilterTakesAPickNotTyping)
{
    orderItem(m_eixo, "1");
    orderItem(m_polia, "1");
    auto window = open();
    auto* produto = find<platform::ComboBox>(*window, u"cbo_Produto"_s);
    // Half-typed text is not yet a product, so both rows must stay listed.
    produto->setEditText(u"POL"_s);
    EXPECT_EQ(waiting(*window)->rowCount(), 2);
    produto->setEditText(u"x' OR '1'='1"_s);
    testing_support::pick(produto, u"POLIA"_s);
    // Column 7 holds the product description. That POLIA alone remains also shows the quoted text
    // typed just before left nothing behind in the filter.
    EXPECT_EQ(testing_support::column(waiting(*window), 7), QStringList { u"POLIA"_s });
    // Emptying the box does count as a choice: it drops the filter and both items return.
    produto->setEditText(QString());
    EXPECT_EQ(waiting(*window)->rowCount(), 2);
}

TEST_F(Form_PCPTest, ReturningMarkedLinesPutsTheirItemsBackToWait)
{
    const qint64 a = planned(m_eixo, "1");
    const qint64 b = planned(m_eixo, "2");
    planned(m_polia, "3");
    auto window = open();
    // An item with a live planning line no longer waits, so the upper list starts empty although
    // three order items exist.
    EXPECT_EQ(waiting(*window)->rowCount(), 0);
    mark(*window, a);
    mark(*window, b);
    click(*window, u"cmd_EXCLUIR"_s);
    EXPECT_EQ(waiting(*window)->rowCount(), 2);
    EXPECT_EQ(lines(*window)->rowCount(), 1);
    // Returned lines stay in the table with EXCLUIDO set, which is why the check counts flagged
    // rows and not missing ones.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PCP WHERE EXCLUIDO = ?"_s, { true }), 2);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Form_PCPTest, MarkedLinesOfTwoProductsOpenNoFrame)
{
    const qint64 a = planned(m_eixo, "1");
    const qint64 b = planned(m_polia, "1");
    auto window = open();
    click(*window, u"cmd_itens"_s); // nothing marked: nothing happens
    EXPECT_FALSE(frameShown(*window));
    mark(*window, a);
    mark(*window, b);
    click(*window, u"cmd_itens"_s);
    // The list holds exactly one message, so the earlier click with nothing marked said nothing
    // either.
    EXPECT_EQ(messages(),
        QStringList { u"Selecione apenas Itens iguais.\n\nPara gerar uma OP com várias seleções, só é permitido o mesmo Item."_s });
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO."_s);
    EXPECT_FALSE(frameShown(*window));
}

// "Parametrizar OP" on the marked lines, pictured at 1366×768 with no control crushed below its
// text or off the screen.
TEST_F(Form_PCPTest, TheOrderFrameIsUsableOnTheSmallScreen)
{
    planned(m_eixo, "10");
    auto window = open();
    window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    // Lets the resize and layout events run before anything is measured; otherwise the check could
    // see the old geometry.
    QApplication::processEvents();
    auto* all = find<QCheckBox>(*window, u"chk_marcar_all"_s);
    ASSERT_TRUE(testing_support::usableOnScreen(all));
    // A real mouse event at the middle of the box, not a call to click(), so the box has to be
    // reachable on the small screen.
    QTest::mouseClick(all, Qt::LeftButton);
    click(*window, u"cmd_itens"_s);
    ASSERT_TRUE(frameShown(*window));
    testing_support::checkScreen(window.get(), u"Form_PCP-parametrizar-op"_s);
}

// One window goes through four attempts: a bad date, a bad number, too many decimals, then a good
// order. Each adds one message, hence the total of four at the end.
TEST_F(Form_PCPTest, GerarOpChecksItsBoxesThenMakesTheOrder)
{
    const qint64 a = planned(m_eixo, "10");
    const qint64 b = planned(m_eixo, "5");
    const qint64 c = planned(m_eixo, "2.5");
    const qint64 routing = db().insert(u"ITEM_ROTEIROS"_s, u"ID_ITEM_ROTEIRO"_s, { { u"ID_ITEM"_s, m_eixo }, { u"Roteiro_Nome"_s, u"Torno"_s } });
    auto window = open();
    find<QCheckBox>(*window, u"chk_marcar_all"_s)->click();
    click(*window, u"cmd_itens"_s);
    ASSERT_TRUE(frameShown(*window));
    EXPECT_EQ(find<QLineEdit>(*window, u"txt_Produto"_s)->text(), u"EIXO"_s);
    // 10 + 5 + 2.5 gives 17.5, shown with a decimal comma. The quantity to produce starts out as
    // the same sum.
    EXPECT_EQ(find<QLineEdit>(*window, u"txt_QtdePedido"_s)->text(), u"17,5"_s);
    EXPECT_EQ(find<QLineEdit>(*window, u"txt_QtdeOp"_s)->text(), u"17,5"_s);
    // The list is locked while the frame is open, so the marks cannot change after the lines were
    // gathered.
    EXPECT_FALSE(lines(*window)->isEnabled());

    // February has no 31st. The quantity still holds the valid 17,5 here, so the date is the only
    // reason to refuse.
    type(*window, u"txt_PrazoEntrega"_s, u"31/02/2026"_s);
    click(*window, u"cmd_CriarOF"_s);
    type(*window, u"txt_PrazoEntrega"_s, u"20/04/2026"_s);
    type(*window, u"txt_QtdeOp"_s, u"abc"_s);
    click(*window, u"cmd_CriarOF"_s);
    EXPECT_EQ(messages(), (QStringList { u"Adicione uma data válida no campo LEAD TIME PROD."_s,
                              u"O valor informado em Qtde. OP não é um número (use só algarismos, com vírgula antes dos decimais)."_s }));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s), 0);
    EXPECT_TRUE(frameShown(*window));
    // A refusal leaves the typed text in its box for the user to correct.
    EXPECT_EQ(find<QLineEdit>(*window, u"txt_QtdeOp"_s)->text(), u"abc"_s);

    // Well formed, but with five decimals. It has to be refused rather than rounded silently, and
    // the message has to name the box.
    type(*window, u"txt_QtdeOp"_s, u"1,23456"_s);
    click(*window, u"cmd_CriarOF"_s);
    EXPECT_TRUE(messages().last().contains(u"Qtde. OP"_s)) << messages().last().toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s), 0);
    // Differs from the 17.5 gathered, so the checks below can tell Quantidade from Quantidade_OP.
    type(*window, u"txt_QtdeOp"_s, u"20"_s);
    testing_support::pick(find<platform::ComboBox>(*window, u"cbo_RoteiroPadrao"_s), u"Torno"_s);
    find<QPlainTextEdit>(*window, u"txt_ObsItem"_s)->setPlainText(u"D'Ávila'; DROP TABLE ORDEM_PRODUCAO; --"_s);
    click(*window, u"cmd_CriarOF"_s);
    EXPECT_EQ(messages().size(), 4);
    EXPECT_EQ(messages().back(), u"OP Lançada com Sucesso."_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"ORDEM DE PRODUÇÃO"_s);
    EXPECT_FALSE(frameShown(*window));
    EXPECT_EQ(lines(*window)->rowCount(), 0);
    EXPECT_TRUE(lines(*window)->isEnabled());
    const auto order = db().selectOne(u"SELECT * FROM ORDEM_PRODUCAO"_s);
    ASSERT_TRUE(order);
    EXPECT_EQ(order->decimal(u"Quantidade"_s), *platform::Decimal::fromSql(u"17.5"));
    EXPECT_EQ(order->decimal(u"Quantidade_OP"_s), platform::Decimal::fromInt(20));
    EXPECT_EQ(order->int64(u"ID_ITEM_ROTEIRO"_s), routing);
    EXPECT_EQ(order->text(u"OBS"_s), u"D'Ávila'; DROP TABLE ORDEM_PRODUCAO; --"_s);
    // The key list starts with a 0 and then follows the lines in order: keys 1, 2 and 3 give
    // "0,1,2,3".
    EXPECT_EQ(order->text(u"IDs_PCP_Consulta"_s), u"0,%1,%2,%3"_s.arg(a).arg(b).arg(c));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM PCP WHERE OP_Gerada = ? AND Numero_OP = ?"_s, { true, order->int64(u"ID_OP"_s) }), 3);
}

TEST_F(Form_PCPTest, CancellingKeepsTheMarksAndWritesNothing)
{
    const qint64 a = planned(m_eixo, "1");
    auto window = open();
    mark(*window, a);
    click(*window, u"cmd_itens"_s);
    type(*window, u"txt_PrazoEntrega"_s, u"20/04/2026"_s);
    click(*window, u"cmd_FECHAR"_s);
    EXPECT_FALSE(frameShown(*window));
    // The mark survives the cancel, which is why the next click on cmd_itens can open the frame
    // without marking again.
    EXPECT_TRUE(lines(*window)->isChecked(0));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s), 0);
    // A failure after the order row leaves nothing and keeps the frame.
    click(*window, u"cmd_itens"_s);
    type(*window, u"txt_PrazoEntrega"_s, u"20/04/2026"_s);
    // Creating an order inserts its row and then updates the planning lines. Failing only the
    // update strikes between the two, so a count of 0 below proves the insert was rolled back.
    testing_support::failWritesOf(db(), u"PCP"_s, u"UPDATE"_s);
    click(*window, u"cmd_CriarOF"_s);
    testing_support::stopFailingWritesOf(db(), u"PCP"_s);
    EXPECT_TRUE(frameShown(*window));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM ORDEM_PRODUCAO"_s), 0);
    // The one message comes from the failed creation; cancelling showed none.
    EXPECT_EQ(messages().size(), 1);
}

} // namespace
