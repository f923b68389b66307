// The purchase order window driven as a user would, on both engines.
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "purchasing/PurchaseOrderGeneration.h"
#include "purchasing/ui/Form_PedidoCompras.h"
#include "shell/ui/ReportLauncher.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QPointer>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

namespace {

// The constructor seeds one supplier, two companies, a unit, an item and a fiscal term, and fixes
// the session's date, user and company. Each test then inserts its own orders, opens the window,
// drives it by widget name, and checks both what the widgets show and what the tables hold. gtest
// builds a new fixture for each test, so rows and recorded messages do not carry over through its
// members.
class Form_PedidoComprasTest : public ::testing::Test {
protected:
    Form_PedidoComprasTest()
    {
        common::Session& session = m_session.session();
        // Date checks below hang on this day: the list opens on 01/02/2026 to 28/02/2026, and a
        // printed order is stamped 15/02/2026.
        session.DATA_SERVIDOR = QDate(2026, 2, 15);
        session.login.USUARIO_LOGADO = u"COMPRADOR"_s;
        m_supplier
            = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Fornecedor Sete"_s }, { u"Tipo_Fornecedor"_s, true } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, m_supplier } });
        // Both companies point at the same entity, so an order of this one differs from the logged
        // company's orders by ID_EMPRESA alone.
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, m_supplier } });
        session.login.ID_EMPRESA_LOGADA = m_empresa;
        const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"KG"_s } });
        m_item = db().insert(u"ITEM"_s, u"ID_ITEM"_s,
            { { u"DESCRI_EXT_ITEM"_s, u"CHAPA ACO 2MM"_s }, { u"COD_EXT_ITEM"_s, u"CH-2"_s }, { u"ID_Unidade"_s, unit } });
        // NOME is what the observation list is picked by, while DESCRICAO is the text that lands
        // in the order's observations.
        db().insert(u"TERMOS_FISCAIS"_s, u"ID_TERMO_FISCAL"_s, { { u"NOME"_s, u"IPI"_s }, { u"DESCRICAO"_s, u"Isento de IPI"_s } });
    }

    platform::Database& db() { return m_session.db(); }
    // Reads a single integer, so it also serves for MAX(NUM_ITEM) or a stored id. A null converts
    // to 0, so a check against 0 accepts a cleared reference as well as a zero.
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // Tests insert their orders before calling this, so the first load of the list already has
    // them. The caller owns the window, and as a local of the test body it is destroyed before the
    // fixture's session and dialogs.
    std::unique_ptr<purchasing::Form_PedidoCompras> open()
    {
        auto window = std::make_unique<purchasing::Form_PedidoCompras>();
        window->show();
        return window;
    }
    platform::ListView* orders(QWidget& window) { return find<platform::ListView>(window, u"lstv_Pedidos_Compra"_s); }
    platform::ListView* lines(QWidget& window) { return find<platform::ListView>(window, u"ListView_Pedido_Compra_Itens"_s); }
    // Replaces the text of a box and leaves it with Tab, so whatever the box does on losing focus
    // has run before the next step. The ASSERT needs a void function and ends just this helper:
    // the calling test goes on after a missing box.
    void type(QWidget& window, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(window, name);
        ASSERT_NE(box, nullptr);
        // Typed and left with Tab, in the clerk's active window.
        QApplication::setActiveWindow(box->window());
        // A widget gets keyboard focus only while its window is active, so setFocus below depends
        // on this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(box->window()));
        box->setFocus();
        box->clear();
        // insert() goes through the box's validator and length limit, as typing does, where
        // setText() would skip the validator.
        box->insert(text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    QString text(QWidget& window, const QString& name) { return find<QLineEdit>(window, name)->text(); }
    void click(QWidget& window, const QString& name) { testing_support::click(&window, name); }
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }

    // Writes an order straight to the table, unprinted and dated inside the session's month, so by
    // default it shows in the opening list. A company of 0 stands for the logged company.
    qint64 order(const QDate& date = QDate(2026, 2, 10), qint64 company = 0)
    {
        return db().insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s,
            { { u"ID_EMPRESA"_s, company ? company : m_empresa }, { u"ID_ENTIDADE"_s, m_supplier }, { u"DATA_CADASTRO"_s, date } });
    }
    // Reads the stored row instead of the window's boxes, and without a condition on EXCLUIDO, so
    // a cancelled order can still be examined. Callers dereference the result unchecked, so the id
    // must exist.
    std::optional<platform::Row> header(qint64 id)
    {
        return db().selectOne(u"SELECT * FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ?"_s, { id });
    }
    // Needs an order selected in the list or open in its header. It clicks save without checking
    // the outcome, so a caller can pass bad values on purpose and then look at the message.
    // Numbers use a decimal comma and dates dd/mm/yyyy.
    void addLine(QWidget& window, const QString& quantity, const QString& price, const QString& date = u"01/03/2026"_s)
    {
        click(window, u"cmd_NOVO_PedCompra_item"_s);
        testing_support::pick(find<platform::ComboBox>(window, u"cbo_Item"_s), u"CHAPA ACO 2MM"_s);
        type(window, u"txt_Qtde"_s, quantity);
        type(window, u"txt_valor_unitario"_s, price);
        type(window, u"txt_Prazo_Entrega"_s, date);
        click(window, u"cmd_salvar_Itens"_s);
    }

    testing_support::TestSession m_session;
    // Answers are given before the click that raises the question. The recorded texts add up over
    // a test, which is why tests read them by position or compare the count before and after a
    // step.
    platform::ScopedDialogs m_dialogs;
    qint64 m_supplier = 0;
    qint64 m_empresa = 0;
    qint64 m_other = 0;
    qint64 m_item = 0;
};

TEST_F(Form_PedidoComprasTest, ListsTheCompanysOpenOrdersOfTheMonthAndFiltersByWholeNumber)
{
    const qint64 january = order(QDate(2026, 1, 31));
    // The first and last days of February are both expected in the list, so the two ends of the
    // period are inclusive; 31 January falls just outside.
    const qint64 first = order(QDate(2026, 2, 1));
    const qint64 last = order(QDate(2026, 2, 28));
    order(QDate(2026, 2, 10), m_other);
    // Same company and a date inside the period, so the printed flag is the one thing that keeps
    // this order out of the opening list.
    const qint64 printed = order();
    db().execute(u"UPDATE COMPRAS_PEDIDO SET Impresso = ? WHERE ID_PEDIDO_COMPRA = ?"_s, { true, printed });
    auto window = open();

    EXPECT_EQ(text(*window, u"txt_DataInicial"_s), u"01/02/2026"_s);
    EXPECT_EQ(text(*window, u"txt_DataFinal"_s), u"28/02/2026"_s);
    ASSERT_EQ(orders(*window)->rowCount(), 2);
    // The later order comes first. It has both the higher id and the later date, so this check
    // does not tell which of them sorts the list.
    EXPECT_EQ(orders(*window)->key(0), last);
    EXPECT_EQ(orders(*window)->key(1), first);

    // Text that is not a whole number must be ignored as a filter. Both rows stay, where a filter
    // reading just the leading 1 could change the list.
    type(*window, u"txt_num_ped_pesquisa"_s, u"1 OR 1=1"_s);
    click(*window, u"cmd_atualizar"_s);
    EXPECT_EQ(orders(*window)->rowCount(), 2);
    type(*window, u"txt_num_ped_pesquisa"_s, QString::number(first));
    click(*window, u"cmd_atualizar"_s);
    ASSERT_EQ(orders(*window)->rowCount(), 1);
    type(*window, u"txt_num_ped_pesquisa"_s, QString());
    // With the period dropped, the January order joins the two of February, which makes three. The
    // other company's order and the printed one stay out, since those conditions do not depend on
    // the period.
    type(*window, u"txt_DataInicial"_s, u"31/02/2026"_s);
    click(*window, u"cmd_atualizar"_s);
    EXPECT_EQ(orders(*window)->rowCount(), 3) << "a period box that is no date sets no period";
    EXPECT_NE(testing_support::rowWith(orders(*window), 0, QString::number(january)), -1);

    // The period box still holds the invalid date here, so this switch changes the printed
    // condition alone.
    find<QRadioButton>(*window, u"opt_impresso"_s)->click();
    ASSERT_EQ(orders(*window)->rowCount(), 1);
    EXPECT_EQ(orders(*window)->key(0), printed);
    EXPECT_EQ(orders(*window)->listModel()->index(0, 3).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 192, 0));
}

TEST_F(Form_PedidoComprasTest, ANewOrderNeedsAPickedSupplierAndKeepsItsObservations)
{
    auto window = open();
    click(*window, u"cmd_NOVO_Ped_Compra"_s);
    // setEditText fills in the supplier's exact name without choosing an entry. The save must go
    // by the chosen entry, so it refuses even a text that matches.
    find<platform::ComboBox>(*window, u"cbo_fornecedor"_s)->setEditText(u"Fornecedor Sete"_s);
    click(*window, u"cmd_SalvarItem"_s);
    // value() gives an empty string when the position does not exist, so a missing message fails
    // the comparison instead of crashing the test.
    EXPECT_EQ(messages().value(0), u"Selecione um Fornecedor Válido."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO"_s), 0);

    click(*window, u"cmd_Add_Obs"_s);
    EXPECT_EQ(messages().value(1), u"Selecione uma Observação"_s);
    testing_support::pick(find<platform::ComboBox>(*window, u"cbo_OBS_Cadastrada"_s), u"IPI"_s);
    click(*window, u"cmd_Add_Obs"_s);
    auto* obs = find<QPlainTextEdit>(*window, u"txt_Obs"_s);
    // The separator is added even when the box was empty, hence the leading " / ".
    EXPECT_EQ(obs->toPlainText(), u" / Isento de IPI"_s);
    // The apostrophes and SQL words have to come back character for character, which holds when
    // the text is bound as a value and breaks if it is joined into the statement.
    obs->setPlainText(u"D'Ávila'; DROP TABLE COMPRAS_PEDIDO; --"_s);
    testing_support::pick(find<platform::ComboBox>(*window, u"cbo_fornecedor"_s), u"Fornecedor Sete"_s);
    click(*window, u"cmd_SalvarItem"_s);

    ASSERT_EQ(orders(*window)->rowCount(), 1);
    const auto stored = header(orders(*window)->key(0));
    EXPECT_EQ(stored->text(u"OBS"_s), u"D'Ávila'; DROP TABLE COMPRAS_PEDIDO; --"_s);
    EXPECT_EQ(stored->int64(u"ID_ENTIDADE"_s), m_supplier);
    EXPECT_FALSE(find<QWidget>(*window, u"Frame_AdicionarPedCompra"_s)->isVisible());
    // The saved order is listed but not selected, so a new line has no order to belong to until
    // the user clicks a row.
    click(*window, u"cmd_NOVO_PedCompra_item"_s);
    EXPECT_EQ(messages().value(2), u"Selecione um pedido de compra válido."_s);
}

TEST_F(Form_PedidoComprasTest, LinesAreNumberedTotalledAndGeneratedOnesAreLocked)
{
    const qint64 id = order();
    auto window = open();
    testing_support::clickRow(orders(*window), 0);
    // 3 x 0,1 must give exactly 0,30. Binary floating point would give 0.30000000000000004, so the
    // comparison below uses Decimal.
    addLine(*window, u"3"_s, u"0,1"_s);
    ASSERT_EQ(lines(*window)->rowCount(), 1);
    EXPECT_EQ(db().selectOne(u"SELECT SubTotal FROM COMPRAS_PEDIDO_ITENS"_s)->decimal(u"SubTotal"_s), *platform::Decimal::fromSql(u"0.30"));
    EXPECT_TRUE(text(*window, u"txt_TT_pedido"_s).contains(u"0,30"_s));

    // 31 February is refused and the entry stays open with its values. The next steps therefore
    // retype just the quantity and the date, and the price of 10,00 is still there for the final
    // save.
    addLine(*window, u"2"_s, u"10,00"_s, u"31/02/2026"_s);
    EXPECT_EQ(messages().value(0), u"A data informada em Prazo Entrega não é válida (use dd/mm/aaaa)."_s);
    type(*window, u"txt_Qtde"_s, u"abc"_s);
    type(*window, u"txt_Prazo_Entrega"_s, u"02/03/2026"_s);
    click(*window, u"cmd_salvar_Itens"_s);
    EXPECT_EQ(messages().value(1), u"O valor informado em Qtde não é um número (use só algarismos, com vírgula antes dos decimais)."_s);
    type(*window, u"txt_Qtde"_s, u"2"_s);
    click(*window, u"cmd_salvar_Itens"_s);
    ASSERT_EQ(lines(*window)->rowCount(), 2);
    // The two refused saves used up no number: the second stored line is number 2.
    EXPECT_EQ(count(u"SELECT MAX(NUM_ITEM) FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ?"_s, { id }), 2);
    // 0,30 from the first line plus 2 x 10,00 from the second gives 20,30.
    EXPECT_TRUE(text(*window, u"txt_tt_produtos"_s).contains(u"20,30"_s));

    // Row 1 is the 20,00 line, so removing it must bring the order's total back to 0,30.
    testing_support::clickRow(lines(*window), 1);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_excluir_Itens_Pedido"_s);
    EXPECT_EQ(lines(*window)->rowCount(), 1);
    EXPECT_TRUE(text(*window, u"txt_TT_pedido"_s).contains(u"0,30"_s));

    // A line generated from a quotation cannot be opened.
    db().execute(u"UPDATE COMPRAS_PEDIDO_ITENS SET ID_COTACAO = ? WHERE ID_PEDIDO_COMPRA = ?"_s, { 9, id });
    // The reference was written directly to the table after the list had loaded, so the lock has
    // to come from the stored line and not from what was loaded earlier. No quotation 9 was
    // inserted: a filled ID_COTACAO is enough to lock.
    testing_support::clickRow(lines(*window), 0);
    testing_support::doubleClickRow(lines(*window), 0);
    EXPECT_EQ(messages().last(), u"Ação bloqueada.\nItem Gerado Através de uma cotação."_s);
    EXPECT_FALSE(find<QWidget>(*window, u"frame_add_PedCompra_Item"_s)->isVisible());
}

// A typed line opens with its values; the save writes that line even when another line is
// clicked meanwhile, and Esc closes the window without saving.
TEST_F(Form_PedidoComprasTest, ATypedLineOpensWithItsValuesAndItsSaveWritesThatLine)
{
    const qint64 id = order();
    auto window = open();
    testing_support::clickRow(orders(*window), 0);
    addLine(*window, u"3"_s, u"90"_s);
    addLine(*window, u"1"_s, u"5"_s);
    ASSERT_EQ(lines(*window)->rowCount(), 2);
    testing_support::clickRow(lines(*window), 0);
    testing_support::doubleClickRow(lines(*window), 0);
    ASSERT_TRUE(find<QWidget>(*window, u"frame_add_PedCompra_Item"_s)->isVisible());
    // The price typed as 90 comes back with two decimals, and the subtotal shown is 3 x 90 =
    // 270,00.
    EXPECT_EQ(text(*window, u"txt_valor_unitario"_s), u"90,00"_s);
    EXPECT_EQ(text(*window, u"txt_subTotal"_s), u"270,00"_s);
    EXPECT_EQ(text(*window, u"txt_unidade"_s), u"KG"_s);
    EXPECT_EQ(find<QLabel>(*window, u"lbl_nome_Fornecedor"_s)->text(), u"Fornecedor - Fornecedor Sete"_s);
    // The list is disabled while a line is open, and enabled again once the save closes the entry.
    EXPECT_FALSE(lines(*window)->isEnabled());

    type(*window, u"txt_Qtde"_s, u"4"_s);
    click(*window, u"cmd_salvar_Itens"_s);
    // Still two lines, so the save updated the opened one instead of adding a third. Its subtotal
    // becomes 4 x 90 = 360,00, and with the other line's 5,00 the products total 365,00.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? AND EXCLUIDO = ?"_s, { id, false }), 2);
    EXPECT_EQ(db().selectOne(u"SELECT SubTotal FROM COMPRAS_PEDIDO_ITENS WHERE NUM_ITEM = ?"_s, { 1 })->decimal(u"SubTotal"_s),
        *platform::Decimal::fromSql(u"360.00"));
    EXPECT_TRUE(text(*window, u"txt_tt_produtos"_s).contains(u"365,00"_s));
    EXPECT_TRUE(lines(*window)->isEnabled());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes straight to the filter box and reaches the window because Qt passes an
    // unhandled key press on to the parent widgets.
    QApplication::sendEvent(find<QWidget>(*window, u"txt_num_ped_pesquisa"_s), &escape);
    QApplication::processEvents();
    EXPECT_FALSE(window->isVisible());
}

// A line refused keeps its typed values as work Esc asks about; once saved, Esc closes the
// window at once (typing into the list's filter is no work).
TEST_F(Form_PedidoComprasTest, ASavedLineLeavesNothingForEscToAskAbout)
{
    (void)order();
    auto window = open();
    testing_support::clickRow(orders(*window), 0);
    click(*window, u"cmd_NOVO_PedCompra_item"_s);
    testing_support::pick(find<platform::ComboBox>(*window, u"cbo_Item"_s), u"CHAPA ACO 2MM"_s);
    // Unlike type(), this sends real key presses and stays in the box without a Tab. selectAll
    // makes the first key replace the old content.
    const auto typeByKeys = [&](const QString& name, const QString& text) {
        auto* box = find<QLineEdit>(*window, name);
        box->setFocus();
        box->selectAll();
        testing_support::typeKeys(box, text);
    };
    typeByKeys(u"txt_Qtde"_s, u"2"_s);
    click(*window, u"cmd_salvar_Itens"_s);
    ASSERT_FALSE(messages().isEmpty()) << "a line without a price was saved";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS"_s), 0);
    const auto escape = [&](const QString& boxName) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(find<QWidget>(*window, boxName), &key);
        QApplication::processEvents();
    };
    // The refused save has already left a message, so the count is taken here to isolate the one
    // question Esc should add.
    const qsizetype told = messages().size();
    m_dialogs->answerMessage(platform::DialogAnswer::No);
    escape(u"txt_Qtde"_s);
    ASSERT_EQ(messages().size(), told + 1);
    EXPECT_EQ(messages().back(), u"Deseja sair sem salvar?"_s);
    ASSERT_TRUE(window->isVisible());

    // The quantity of 2 survived both the refusal and the cancelled exit, so a price and a date
    // are all the line still needs.
    typeByKeys(u"txt_valor_unitario"_s, u"12,5"_s);
    typeByKeys(u"txt_Prazo_Entrega"_s, u"01/03/2026"_s);
    click(*window, u"cmd_salvar_Itens"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS"_s), 1);
    // This text sits unsaved in the filter when Esc is pressed, yet it must raise no question.
    typeByKeys(u"txt_num_ped_pesquisa"_s, u"9"_s);
    const qsizetype saved = messages().size();
    escape(u"txt_num_ped_pesquisa"_s);
    EXPECT_EQ(messages().size(), saved) << messages().join(u" | "_s).toStdString();
    EXPECT_FALSE(window->isVisible());
}

// A new line opens with its defaults (the first currency) as what leaving compares with: left
// untouched by its FECHAR, or with a box typed into and set back by Esc, nothing is asked. The
// unit it shows is the item's, which the line does not store: it takes no typing.
TEST_F(Form_PedidoComprasTest, ANewLineUntouchedOrSetBackAsksNothing)
{
    (void)order();
    auto window = open();
    QApplication::setActiveWindow(window.get());
    testing_support::clickRow(orders(*window), 0);
    click(*window, u"cmd_NOVO_PedCompra_item"_s);
    auto* frame = find<QWidget>(*window, u"frame_add_PedCompra_Item"_s);
    ASSERT_TRUE(frame->isVisible());
    ASSERT_FALSE(find<platform::ComboBox>(*window, u"cbo_Moeda"_s)->currentText().isEmpty()) << "a new line starts in the first currency";
    // This button closes the line entry alone; the window stays open for the steps that follow.
    click(*window, u"cmd_FecharAdicionaItens"_s);
    EXPECT_EQ(messages(), QStringList {}) << "the untouched new line asked";
    EXPECT_FALSE(frame->isVisible());

    click(*window, u"cmd_NOVO_PedCompra_item"_s);
    // Picking the item fills the unit from the item's own record, and that pick alone is enough to
    // count as unsaved work.
    testing_support::pick(find<platform::ComboBox>(*window, u"cbo_Item"_s), u"CHAPA ACO 2MM"_s);
    auto* unit = find<QLineEdit>(*window, u"txt_unidade"_s);
    EXPECT_EQ(unit->text(), u"KG"_s);
    QTest::mouseClick(unit, Qt::LeftButton, {}, unit->rect().center());
    testing_support::typeKeys(unit, u"7"_s);
    EXPECT_EQ(unit->text(), u"KG"_s) << "the unit, which the line does not store, took typing";
    m_dialogs->answerMessage(DialogAnswer::No);
    click(*window, u"cmd_FecharAdicionaItens"_s);
    ASSERT_EQ(messages(), QStringList { u"Deseja sair sem salvar?"_s }) << "the item picked is work";
    EXPECT_TRUE(frame->isVisible());
    // Yes discards the picked item, so the next new line starts again from its defaults.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_FecharAdicionaItens"_s);
    EXPECT_FALSE(frame->isVisible());

    click(*window, u"cmd_NOVO_PedCompra_item"_s);
    auto* quantity = find<QLineEdit>(*window, u"txt_Qtde"_s);
    QTest::mouseClick(quantity, Qt::LeftButton, {}, quantity->rect().center());
    testing_support::typeKeys(quantity, u"7"_s);
    // The 7 is typed and removed again, leaving the box as it was. Whether to ask must therefore
    // rest on comparing values, since a mark set on the first key press would still be set.
    QTest::keyClick(quantity, Qt::Key_Backspace);
    const qsizetype told = messages().size();
    QTest::keyClick(quantity, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(messages().size(), told) << "a box set back asked: " << messages().join(u" | "_s).toStdString();
    // Esc closes the whole window here, not just the line entry that was open in it.
    EXPECT_FALSE(window->isVisible());
}

// A line opened from an order's open header, and stored: the header comes back with what the
// clerk typed there and did not store, still work to leaving, and the header's own CONFIRMAR
// then stores it.
TEST_F(Form_PedidoComprasTest, ALinesSaveKeepsTheHeadersUnsavedChange)
{
    const qint64 id = order();
    auto window = open();
    testing_support::doubleClickRow(orders(*window), 0);
    auto* frame = find<QWidget>(*window, u"Frame_AdicionarPedCompra"_s);
    ASSERT_TRUE(frame->isVisible());
    auto* obs = find<QPlainTextEdit>(*window, u"txt_Obs"_s);
    // A text edit receives mouse events on its viewport, so the click is sent there to give the
    // box focus.
    QTest::mouseClick(obs->viewport(), Qt::LeftButton, {}, obs->viewport()->rect().center());
    testing_support::typeKeys(obs, u"Entrega urgente"_s);
    // Runs with the header still open: the line entry takes over, and the header must return after
    // the save with its text untouched.
    addLine(*window, u"2"_s, u"12,5"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS"_s), 1);
    EXPECT_TRUE(frame->isVisible()) << "the header did not come back";
    EXPECT_EQ(obs->toPlainText(), u"Entrega urgente"_s) << "the line's save dropped the header's change";
    EXPECT_TRUE(header(id)->text(u"OBS"_s).isEmpty()) << "the line's save stored the header";

    // What the ways out of the window consult before they ask.
    EXPECT_TRUE(window->hasUnsavedChanges()) << "leaving would drop the header's change without asking";

    // The same text is now stored, which shows that the line's save left the header still tied to
    // its order.
    click(*window, u"cmd_SalvarItem"_s);
    EXPECT_EQ(header(id)->text(u"OBS"_s), u"Entrega urgente"_s);
}

// The order list, a new order's header and the line entry, opened as a user opens them on the
// smallest screen: a picture of each, and every control shown reachable, readable and captioned.
TEST_F(Form_PedidoComprasTest, EveryPanelIsUsableAtTheSmallScreen)
{
    order();
    auto window = open();
    window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    // Pending layout and paint events have to run before the controls are measured, here and again
    // after the line entry opens.
    QApplication::processEvents();
    testing_support::checkScreen(window.get(), u"Form_PedidoCompras-lista"_s);
    testing_support::clickRow(orders(*window), 0);
    click(*window, u"cmd_NOVO_PedCompra_item"_s);
    QApplication::processEvents();
    testing_support::checkScreen(window.get(), u"Form_PedidoCompras-item"_s);
    EXPECT_TRUE(testing_support::showsNoInternalNames(window.get()));
    // These are the boxes and the button a user needs to enter and save a line.
    for (const char* name : { "cbo_Item", "txt_Qtde", "txt_valor_unitario", "txt_Prazo_Entrega", "cmd_salvar_Itens" })
        EXPECT_TRUE(testing_support::usableOnScreen(window.get(), QString::fromLatin1(name)));
}

TEST_F(Form_PedidoComprasTest, ReturnToQuotationReopensTheQuotationsOnce)
{
    // An approved requisition with a quotation marked Gerar_Pedido is what the generation below
    // turns into an order.
    const qint64 requisition = db().insert(
        u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, { { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ITEM"_s, m_item }, { u"APROVADA"_s, true } });
    const qint64 quotation = db().insert(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"ID_REQUISICAO"_s, requisition }, { u"ID_ITEM"_s, m_item }, { u"ID_ENTIDADE"_s, m_supplier },
            { u"SubTotal"_s, 10 }, { u"Gerar_Pedido"_s, true } });
    const auto result = purchasing::generatePurchaseOrders(
        db(), m_empresa, common::AuditStamp { QDate(2026, 2, 15), QTime(9, 0), u"X"_s }, { requisition });
    // Stops the test before front(), which is undefined on an empty list.
    ASSERT_EQ(result.orders.size(), 1u);
    const qint64 id = result.orders.front();
    auto window = open();
    testing_support::clickRow(orders(*window), 0);
    ASSERT_EQ(lines(*window)->rowCount(), 1);

    // Answering No must leave the order as it was; the same click with Yes then cancels it.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(*window, u"cmd_EXCLUIR"_s);
    EXPECT_FALSE(header(id)->flag(u"EXCLUIDO"_s));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_EXCLUIR"_s);
    // The order is cancelled by a flag, so its row remains and can still be read, while the
    // window's lists drop it.
    EXPECT_TRUE(header(id)->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(messages().last(), u"Itens Estornados para Cotação. O Pedido de Compra Nº: %1 foi cancelado."_s.arg(id));
    EXPECT_EQ(orders(*window)->rowCount(), 0);
    EXPECT_EQ(lines(*window)->rowCount(), 0);
    // The quotation no longer points at the order and the requisition's flag is off, so neither is
    // still tied to the cancelled order.
    EXPECT_EQ(count(u"SELECT ID_PEDIDO_COMPRA FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s, { quotation }), 0);
    EXPECT_FALSE(db().selectOne(u"SELECT Pedido_Gerado FROM COMPRAS_REQUISICAO"_s)->flag(u"Pedido_Gerado"_s));

    const qsizetype told = messages().size();
    // Each of these buttons acts on the selected order. A new message would mean the window still
    // held the cancelled one.
    for (const QString& button : { u"cmd_EXCLUIR"_s, u"cmd_EXCLUIR_DEF"_s, u"cmd_Imprimir"_s })
        click(*window, button);
    EXPECT_EQ(messages().size(), told) << "after the return no action reaches the deleted order";
}

TEST_F(Form_PedidoComprasTest, PrintingSetsThePrintedFlagOnlyWhenTheReportRan)
{
    const qint64 id = order();
    auto window = open();
    testing_support::clickRow(orders(*window), 0);
    click(*window, u"cmd_Imprimir"_s); // no report definitions: the run fails
    EXPECT_FALSE(header(id)->flag(u"Impresso"_s));

    ASSERT_TRUE(m_session.installReportDefinitions());
    QList<QPointer<platform::reports::ReportPreview>> previews;
    // The launcher is a shared instance and the lambda refers to a local list, so the connection
    // must be cut before the test ends. QPointer turns null if a preview is destroyed first, which
    // keeps the deletes at the end valid.
    const QMetaObject::Connection connection = QObject::connect(&shell::ReportLauncher::instance(), &shell::ReportLauncher::previewShown,
        [&previews](platform::reports::ReportPreview* p) { previews << QPointer<platform::reports::ReportPreview>(p); });
    testing_support::clickRow(orders(*window), 0);
    click(*window, u"Prin_OF_SemRoteiro"_s);
    EXPECT_FALSE(header(id)->flag(u"Impresso"_s)) << "the internal print never sets the flag";
    const qsizetype asked = messages().size();
    click(*window, u"cmd_Imprimir"_s);
    EXPECT_EQ(messages().size(), asked) << "a first print asks nothing";
    EXPECT_TRUE(header(id)->flag(u"Impresso"_s));
    EXPECT_EQ(header(id)->date(u"Data_Impressao"_s), QDate(2026, 2, 15));
    EXPECT_EQ(orders(*window)->rowCount(), 0) << "a printed order leaves the open orders";

    // Moves the print date back, so that a reprint would show: it would bring the date to
    // 15/02/2026, while a declined one leaves 02/01/2026.
    db().execute(u"UPDATE COMPRAS_PEDIDO SET Data_Impressao = ? WHERE ID_PEDIDO_COMPRA = ?"_s, { QDate(2026, 1, 2), id });
    // The printed order has left the open list, so the list must be switched before the order can
    // be selected again.
    find<QRadioButton>(*window, u"opt_impresso"_s)->click();
    testing_support::clickRow(orders(*window), 0);
    m_dialogs->answerMessage(DialogAnswer::No);
    click(*window, u"cmd_Imprimir"_s);
    EXPECT_EQ(messages().last(), u"Pedido de Compra Nº: %1 Já foi impresso!!\r\n\r\nDeseja Reimprmir esse Pedido ?"_s.arg(id));
    EXPECT_EQ(header(id)->date(u"Data_Impressao"_s), QDate(2026, 1, 2));
    QObject::disconnect(connection);
    // One preview from the internal print and one from the first official print; the declined
    // reprint must open none.
    EXPECT_EQ(previews.size(), 2);
    for (const auto& preview : previews)
        delete preview.data();
}

} // namespace
