// The voucher window driven as a user would, on both engines.
#include "FaultInjection.h"
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/SearchCallbackProtocol.h"
#include "platform/data/Database.h"
#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "sales/ui/Form_VALES.h"
#include "shell/ui/ReportLauncher.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

namespace {

// Each test gets its own fixture object, so the rows and login below are rebuilt every time. A
// test stores what it needs, calls open(), drives the window by widget names and then checks both
// the boxes and the tables. Rows written straight to the tables after open() are not on the list
// until the window reads it again.
class Form_VALESTest : public ::testing::Test {
protected:
    Form_VALESTest()
    {
        common::Session& session = m_session.session();
        // The date is fixed so that expected texts can be literal: the list's start date and a new
        // voucher's date are both checked as 15/03/2024. Moving it means moving the stored voucher
        // dates of the tests too.
        session.DATA_SERVIDOR = QDate(2024, 3, 15);
        session.login.USUARIO_LOGADO = u"demo"_s;
        m_customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente Alfa"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, m_customer } });
        // Both companies hang on the same entity, so a voucher of the other company differs from
        // ours by company alone and cannot drop out of the list because of its customer.
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, m_customer } });
        session.login.ID_EMPRESA_LOGADA = m_empresa;
        // Parcelas is 3, which is why the title tests count three C_PAGAR_RECEBER rows per voucher
        // and why the failing insert is the one of instalment 3.
        m_terms = db().insert(u"FORMA_PGTO"_s, u"ID_FORMA_PGTO"_s,
            { { u"Descricao"_s, u"3X"_s }, { u"Parcelas"_s, 3 }, { u"Fator"_s, 30 }, { u"Incremental"_s, 30 } });
        const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"TON"_s } });
        m_item = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"DESCRI_EXT_ITEM"_s, u"AREIA MEDIA"_s }, { u"ID_Unidade"_s, unit } });
    }

    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    std::unique_ptr<sales::Form_VALES> open()
    {
        auto window = std::make_unique<sales::Form_VALES>();
        window->show();
        return window;
    }
    platform::ListView* vales(QWidget& window) { return find<platform::ListView>(window, u"lstV_Vales"_s); }
    platform::ListView* itens(QWidget& window) { return find<platform::ListView>(window, u"lstV_ValesItens"_s); }
    // insert() passes the text through the box's validator and length limit, which setText() would
    // not do in the same way. The text goes in as one change rather than key by key, and the focus
    // does not move. An empty text just clears the box. A failed ASSERT returns from this helper
    // only, and the calling test goes on.
    void type(QWidget& window, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(window, name);
        ASSERT_NE(box, nullptr);
        box->clear();
        box->insert(text);
    }
    // type() does not move the focus, so whatever the window does when a box is left needs this
    // event. sendEvent() delivers it at once, and the effect can be checked on the next line. No
    // other widget receives the focus in exchange.
    void leave(QWidget& window, const QString& name)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(find<QWidget>(window, name), &out);
    }
    QString text(QWidget& window, const QString& name) { return find<QLineEdit>(window, name)->text(); }
    void click(QWidget& window, const QString& name) { testing_support::click(&window, name); }
    bool enabled(QWidget& window, const QString& name) { return find<QWidget>(window, name)->isEnabled(); }
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }
    // Plays the answer of the partner search without opening its window. The tag decides who
    // receives the id: Form_VALES is the voucher's header, Form_Vales_Pesquisa the filter above
    // the list. The assertion fails when no receiver took the delivery, for instance because no
    // window is open.
    void pickCustomer(const QString& tag, qint64 id)
    {
        auto& search = common::searchProtocol(common::SearchKind::Partner);
        search.setOpenerTag(tag);
        ASSERT_EQ(search.deliver(id), common::SearchCallbackProtocol::Delivery::Delivered);
    }

    // A voucher saved through the window for the customer; the window stays on its line frame.
    qint64 saveVoucher(QWidget& window, const QString& number = {}, const QString& freight = {})
    {
        click(window, u"cmd_Add"_s);
        pickCustomer(u"Form_VALES"_s, m_customer);
        // An empty number is a case of its own: the stored voucher is then numbered with its key.
        type(window, u"txt_Num_Vale"_s, number);
        type(window, u"txt_ValorFrete"_s, freight);
        testing_support::pick(find<platform::ComboBox>(window, u"cbo_FormaPagamento"_s), u"3X"_s);
        click(window, u"cmd_Salvar"_s);
        // The parameter is a plain QWidget so that the panel lambdas can pass theirs, but the cast
        // is unchecked: the window must really be a Form_VALES.
        return static_cast<sales::Form_VALES&>(window).idValeAtual();
    }
    void addLine(QWidget& window, const QString& quantity, const QString& price)
    {
        // The frame is already open right after a voucher is saved, and closed in other states, so
        // the button is clicked only when it is needed.
        if (!find<QWidget>(window, u"Frame_AdicionaItem"_s)->isVisible())
            click(window, u"cmd_AdicionarItens"_s);
        testing_support::pick(find<platform::ComboBox>(window, u"cbo_Produto"_s), u"AREIA MEDIA"_s);
        type(window, u"txt_Quantidade"_s, quantity);
        type(window, u"txt_ValorUnitario"_s, price);
        // The price box is left before saving, as a user tabbing on would do, because the line's
        // subtotal is filled when the focus goes.
        leave(window, u"txt_ValorUnitario"_s);
        click(window, u"cmd_SalvarItem"_s);
    }
    // Reads the row afresh on each call, so a test sees what is stored now and not what the window
    // shows. The result is empty when the key does not exist.
    std::optional<platform::Row> voucher(qint64 id) { return db().selectOne(u"SELECT * FROM VALES WHERE ID_VALE = ?"_s, { id }); }
    // Writes the row directly, past the window's own checks, with a total of 100 and no lines. The
    // titled argument sets the flag alone and creates no title rows; the test of the whole-list
    // generation depends on that difference.
    qint64 storedVoucher(const QDate& date, qint64 company, bool deleted = false, bool titled = false)
    {
        return db().insert(u"VALES"_s, u"ID_VALE"_s,
            { { u"ID_EMPRESA"_s, company }, { u"NUMERO_VALE"_s, 500 }, { u"ID_ENTIDADE"_s, m_customer }, { u"ID_FORMA_PGTO"_s, m_terms },
                { u"Data_Vale"_s, date }, { u"Valor_Total_Vale"_s, 100 }, { u"EXCLUIDO"_s, deleted }, { u"CReceber_Gerado"_s, titled } });
    }

    // Declared first, so the session and its database exist before the dialogs and the constructor
    // body, and are destroyed after them.
    testing_support::TestSession m_session;
    // Takes the place of the real message boxes for the life of the fixture and records what was
    // said. An answer has to be queued before the click that raises the question, since the click
    // returns only after the dialog was dealt with.
    platform::ScopedDialogs m_dialogs;
    qint64 m_customer = 0;
    qint64 m_empresa = 0;
    qint64 m_other = 0;
    qint64 m_terms = 0;
    qint64 m_item = 0;
};

TEST_F(Form_VALESTest, OpensOnTheCompanysLiveVouchersOfTheServerDate)
{
    // Each of the other three vouchers misses the opening filter by exactly one criterion: the
    // date, the company or the deletion mark. A count of 1 therefore checks all three.
    const qint64 today = storedVoucher(QDate(2024, 3, 15), m_empresa);
    const qint64 yesterday = storedVoucher(QDate(2024, 3, 14), m_empresa);
    (void)storedVoucher(QDate(2024, 3, 15), m_other);
    (void)storedVoucher(QDate(2024, 3, 15), m_empresa, true);
    auto window = open();
    EXPECT_EQ(window->windowTitle(), u"Controle de Vales"_s);
    EXPECT_EQ(text(*window, u"txt_Data_Inicial"_s), u"15/03/2024"_s);
    ASSERT_EQ(vales(*window)->rowCount(), 1);
    EXPECT_EQ(vales(*window)->key(0), today);
    EXPECT_EQ(vales(*window)->listModel()->text(0, 3), u"Cliente Alfa"_s);
    EXPECT_EQ(vales(*window)->listModel()->text(0, 8), u"100,00"_s);
    EXPECT_EQ(vales(*window)->listModel()->text(0, 9), u"NÃO"_s);

    // Without a start date the voucher of the 14th joins the list, while the other company's and
    // the deleted one stay out. It was inserted second yet is expected first, so the order is not
    // that of insertion.
    type(*window, u"txt_Data_Inicial"_s, {});
    click(*window, u"cmd_atualizar"_s);
    EXPECT_EQ(testing_support::column(vales(*window), 0), (QStringList { QString::number(yesterday), QString::number(today) }));
    EXPECT_FALSE(find<QWidget>(*window, u"frame_AdicionarVales"_s)->isVisible());
    EXPECT_TRUE(messages().isEmpty());
}

// The voucher's header and its line entry, opened as a user opens them, pictured at 1366×768
// with no control crushed below its text or off the screen.
TEST_F(Form_VALESTest, EveryPanelIsUsableOnTheSmallScreen)
{
    // The picture names the screenshot and the failure trace; opens holds the clicks that bring a
    // new window to that panel.
    const struct {
        const char* picture;
        std::function<void(QWidget&)> opens;
    } panels[] = {
        { "Form_VALES-vale", [this](QWidget& w) { click(w, u"cmd_Add"_s); } },
        { "Form_VALES-item", [this](QWidget& w) {
             // Lines can be entered only for a voucher already saved, so the panel cannot be
             // reached by opening the frame alone.
             saveVoucher(w);
             if (!find<QWidget>(w, u"Frame_AdicionaItem"_s)->isVisible())
                 click(w, u"cmd_AdicionarItens"_s);
         } },
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.picture);
        // A new window per panel keeps the state left by one from showing in the picture of the
        // next.
        auto window = open();
        window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        panel.opens(*window);
        // Layout work queued by the resize and by the opened frame runs here; without it the check
        // could measure positions from before.
        QApplication::processEvents();
        testing_support::checkScreen(window.get(), QString::fromLatin1(panel.picture));
    }
}

TEST_F(Form_VALESTest, NewVoucherNeedsACustomerAndASaveBeforeLines)
{
    auto window = open();
    click(*window, u"cmd_Add"_s);
    EXPECT_EQ(text(*window, u"txt_DataVale"_s), u"15/03/2024"_s);
    EXPECT_FALSE(vales(*window)->isEnabled());
    click(*window, u"cmd_AdicionarItens"_s);
    // The typed text equals the customer's name, but no customer was picked, so the save still
    // asks for a valid one. The name alone does not count as a choice.
    type(*window, u"cbo_Entidade"_s, u"Cliente Alfa"_s);
    click(*window, u"cmd_Salvar"_s);
    EXPECT_EQ(messages(), (QStringList { u"Operação não permitida. Salve o Vale para prosseguir."_s, u"Selecione um Cliente Válido"_s }));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VALES"_s), 0);

    // Bad boxes are told before anything is written, and what was typed stays.
    pickCustomer(u"Form_VALES"_s, m_customer);
    // The text has the right form but names a day February lacks, so a check of the pattern alone
    // would let it through.
    type(*window, u"txt_DataVale"_s, u"31/02/2024"_s);
    click(*window, u"cmd_Salvar"_s);
    EXPECT_EQ(messages().back(), u"Adicione uma data do tipo DD/MM/AAAA no campo Data."_s);
    EXPECT_EQ(text(*window, u"txt_DataVale"_s), u"31/02/2024"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM VALES"_s), 0);
}

TEST_F(Form_VALESTest, NumbersTotalsAndLinesFollowTheBoxes)
{
    auto window = open();
    const qint64 numbered = saveVoucher(*window, {}, u"10,00"_s);
    EXPECT_EQ(messages(), (QStringList { u"Vale Salvo com Exito!"_s }));
    EXPECT_EQ(voucher(numbered)->int64(u"NUMERO_VALE"_s), numbered);
    EXPECT_EQ(text(*window, u"txt_Num_Vale"_s), QString::number(numbered));
    EXPECT_TRUE(find<QWidget>(*window, u"Frame_AdicionaItem"_s)->isVisible());

    addLine(*window, u"1"_s, u"100,00"_s);
    addLine(*window, u"1"_s, u"50,00"_s);
    // The total is freight plus lines: 10,00 + 100,00 + 50,00 = 160,00. Deleting the second line
    // leaves 110,00, in the box and in the stored row, without another click on cmd_Salvar.
    EXPECT_EQ(text(*window, u"txt_Valor_Total_Vale"_s), u"160,00"_s);
    ASSERT_EQ(itens(*window)->rowCount(), 2);
    EXPECT_EQ(itens(*window)->listModel()->text(1, 6), u"50,00"_s);
    testing_support::clickRow(itens(*window), 1);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_ExcluirItem"_s);
    EXPECT_EQ(text(*window, u"txt_Valor_Total_Vale"_s), u"110,00"_s);
    EXPECT_EQ(itens(*window)->rowCount(), 1);
    EXPECT_EQ(voucher(numbered)->decimal(u"Valor_Total_Vale"_s), *platform::Decimal::fromSql(u"110"));

    // The subtotal box fills exactly from quantity and price; the unit follows the item.
    click(*window, u"cmd_AdicionarItens"_s);
    testing_support::pick(find<platform::ComboBox>(*window, u"cbo_Produto"_s), u"AREIA MEDIA"_s);
    EXPECT_EQ(find<platform::ComboBox>(*window, u"cbo_Unidade"_s)->currentText(), u"TON"_s);
    type(*window, u"txt_Quantidade"_s, u"3"_s);
    // 3 × 66.666,67 gives 200.000,01. The cent at the end would disappear if the product were
    // rounded to the precision of a single float, and the points check the grouping of thousands.
    type(*window, u"txt_ValorUnitario"_s, u"66.666,67"_s);
    leave(*window, u"txt_ValorUnitario"_s);
    EXPECT_EQ(text(*window, u"txt_ValorTotal"_s), u"200.000,01"_s);
    m_dialogs->answerMessage(DialogAnswer::Yes); // leaving the line picked and typed, not stored
    click(*window, u"cmd_FecharItem"_s);

    click(*window, u"cmd_FECHAR"_s);
    const qint64 typed = saveVoucher(*window, u"1200"_s);
    EXPECT_EQ(voucher(typed)->int64(u"NUMERO_VALE"_s), 1200);
    // This voucher has no freight, so the lines alone make the total: 1.000.000,00 + 234.567,89 =
    // 1.234.567,89.
    addLine(*window, u"1"_s, u"1.000.000,00"_s);
    addLine(*window, u"1"_s, u"234.567,89"_s);
    EXPECT_EQ(text(*window, u"txt_Valor_Total_Vale"_s), u"1.234.567,89"_s);
    EXPECT_EQ(voucher(typed)->decimal(u"Valor_Total_Vale"_s), *platform::Decimal::fromSql(u"1234567.89"));

    // Emptying the number of the stored voucher gives it its key again.
    type(*window, u"txt_Num_Vale"_s, {});
    click(*window, u"cmd_Salvar"_s);
    EXPECT_EQ(voucher(typed)->int64(u"NUMERO_VALE"_s), typed);
}

TEST_F(Form_VALESTest, HostileAndLongNotesRoundTrip)
{
    auto window = open();
    // The first note has apostrophes that would end an SQL literal if the text were pasted into
    // the statement; the second is long enough to show a cut. Each is compared twice, in the table
    // and in the reopened window.
    for (const QString& note : { u"D'Ávila'; DROP TABLE VALES; --"_s, QString(10000, u'n') }) {
        click(*window, u"cmd_Add"_s);
        pickCustomer(u"Form_VALES"_s, m_customer);
        type(*window, u"txt_Observacoes"_s, note);
        click(*window, u"cmd_Salvar"_s);
        const qint64 id = window->idValeAtual();
        EXPECT_EQ(voucher(id)->text(u"OBS"_s), note);
        // A save leaves the line frame open, so the frame is closed first and the voucher after
        // it, which brings the list back.
        click(*window, u"cmd_FecharItem"_s);
        click(*window, u"cmd_FECHAR"_s);
        // The row is looked up by key because the second pass finds two vouchers on the list.
        testing_support::doubleClickRow(vales(*window), testing_support::rowWith(vales(*window), 0, QString::number(id)));
        EXPECT_EQ(text(*window, u"txt_Observacoes"_s), note);
        click(*window, u"cmd_FECHAR"_s);
    }
}

TEST_F(Form_VALESTest, TitlesAreGeneratedOnceAndLockTheVoucher)
{
    auto window = open();
    const qint64 id = saveVoucher(*window, u"15"_s);
    addLine(*window, u"1"_s, u"100,00"_s);
    type(*window, u"txt_DataVale"_s, u"10/01/2024"_s);
    click(*window, u"cmd_Salvar"_s);
    click(*window, u"cmd_FecharItem"_s);
    click(*window, u"cmd_FECHAR"_s);
    // The voucher is now dated 10/01/2024, before the start date of 15/03/2024, and would be
    // missing from the list if the filter were not emptied.
    type(*window, u"txt_Data_Inicial"_s, {});
    click(*window, u"cmd_atualizar"_s);

    testing_support::clickRow(vales(*window), testing_support::rowWith(vales(*window), 0, QString::number(id)));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_BAIXAR"_s);
    EXPECT_EQ(messages().back(), u"Titulos Gerados com Exito"_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"Contas a Receber"_s);
    // The titles take the voucher's number as prefix, so number 15 with three instalments gives
    // three rows matching 15-%.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ? AND Titulo LIKE ?"_s, { id, u"15-%"_s }), 3);
    EXPECT_TRUE(voucher(id)->flag(u"CReceber_Gerado"_s));
    EXPECT_EQ(vales(*window)->listModel()->text(0, 9), u"SIM"_s);

    // A click on a titled voucher disables the generation; a double-click the editing.
    testing_support::clickRow(vales(*window), 0);
    EXPECT_FALSE(enabled(*window, u"cmd_BAIXAR"_s));
    testing_support::doubleClickRow(vales(*window), 0);
    for (const QString& name : { u"cmd_Salvar"_s, u"cmd_AdicionarItens"_s, u"cmd_ExcluirItem"_s, u"cmd_SalvarItem"_s })
        EXPECT_FALSE(enabled(*window, name)) << name.toStdString();
    click(*window, u"cmd_FECHAR"_s);
    // The locked buttons belong to the voucher and not to the window: starting a new one must
    // release them again.
    click(*window, u"cmd_Add"_s);
    for (const QString& name : { u"cmd_Salvar"_s, u"cmd_AdicionarItens"_s, u"cmd_ExcluirItem"_s, u"cmd_SalvarItem"_s })
        EXPECT_TRUE(enabled(*window, name)) << name.toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER"_s), 3);
}

TEST_F(Form_VALESTest, GenerateAllTitlesOnlyTheVouchersWithoutTitles)
{
    // This voucher carries the flag but has no title rows. A count of 0 afterwards shows that the
    // generation went by the flag; three rows would mean it had been titled again.
    const qint64 titled = storedVoucher(QDate(2024, 3, 15), m_empresa, false, true);
    const qint64 fresh = storedVoucher(QDate(2024, 3, 15), m_empresa);
    auto window = open();
    ASSERT_EQ(vales(*window)->rowCount(), 2);
    // One answer is enough, since the question is put once for the whole list and not for each
    // voucher.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_Gerar_Contas_Todos_Litsa"_s);
    EXPECT_EQ(messages(), (QStringList { u"Deseja realmente criar os Títulos para todos os Vales da Lista?"_s, u"Titulos Gerados com Exito"_s }));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ?"_s, { titled }), 0);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ?"_s, { fresh }), 3);
}

TEST_F(Form_VALESTest, AFailedGenerationSaysSoAndWritesNothing)
{
    const qint64 id = storedVoucher(QDate(2024, 3, 15), m_empresa);
    auto window = open();
    // Only the third instalment fails, after two inserts have gone through. The table can be empty
    // at the end only if those two are undone with it, and the voucher's flag must stay unset as
    // well.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"INSERT"_s, u"NEW.Parcela_Atual = 3"_s);
    testing_support::clickRow(vales(*window), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_BAIXAR"_s);
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().back().startsWith(u"Os títulos não foram gerados."_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER"_s), 0);
    EXPECT_FALSE(voucher(id)->flag(u"CReceber_Gerado"_s));

    // Nothing chosen: the generation does nothing.
    auto fresh = open();
    // Still two messages, the question and the failure from before: without a chosen row not even
    // the question is asked.
    click(*fresh, u"cmd_BAIXAR"_s);
    EXPECT_EQ(messages().size(), 2);
}

TEST_F(Form_VALESTest, DeletionCancelsTheTitlesAndPrintShowsTheVoucher)
{
    ASSERT_TRUE(m_session.installReportDefinitions());
    auto window = open();
    click(*window, u"cmd_Imprimir"_s); // nothing chosen: nothing printed
    const qint64 id = saveVoucher(*window, u"15"_s);
    addLine(*window, u"1"_s, u"90,00"_s);
    click(*window, u"cmd_FECHAR"_s);
    testing_support::clickRow(vales(*window), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_BAIXAR"_s);

    // A preview may be destroyed before the test gets to it. The QPointer then turns null, and
    // deleting null does nothing.
    QList<QPointer<platform::reports::ReportPreview>> previews;
    const QMetaObject::Connection connection = QObject::connect(&shell::ReportLauncher::instance(), &shell::ReportLauncher::previewShown,
        [&previews](platform::reports::ReportPreview* p) { previews << QPointer<platform::reports::ReportPreview>(p); });
    testing_support::clickRow(vales(*window), 0);
    click(*window, u"cmd_Imprimir"_s);
    // The lambda holds a reference to the local list, and the launcher outlives this test, so the
    // connection must end before the list does.
    QObject::disconnect(connection);
    ASSERT_EQ(previews.size(), 1);
    ASSERT_FALSE(previews.front()->content().rows.empty());
    EXPECT_EQ(previews.front()->content().rows.front().texts.value(0), u"15"_s);
    for (const auto& preview : previews)
        delete preview.data();

    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_EXCLUIR"_s);
    EXPECT_EQ(vales(*window)->rowCount(), 0);
    EXPECT_TRUE(voucher(id)->flag(u"EXCLUIDO"_s));
    // Deleting keeps the rows and marks them: the voucher as EXCLUIDO, its three titles as both
    // CANCELADA and EXCLUIDO.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE ID_VALE = ? AND CANCELADA = ? AND EXCLUIDO = ?"_s, { id, true, true }), 3);
    click(*window, u"cmd_EXCLUIR"_s); // nothing chosen any more: nothing asked
    EXPECT_EQ(messages().filter(u"Excluir"_s).size(), 1);
}

TEST_F(Form_VALESTest, TheCustomerFilterFollowsTheSearchAndTheCombo)
{
    const qint64 second = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente Beta"_s } });
    (void)storedVoucher(QDate(2024, 3, 15), m_empresa);
    // Has no number, payment terms or total, and must be listed all the same.
    const qint64 beta = db().insert(u"VALES"_s, u"ID_VALE"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ENTIDADE"_s, second }, { u"Data_Vale"_s, QDate(2024, 3, 15) } });
    auto window = open();
    ASSERT_EQ(vales(*window)->rowCount(), 2);
    pickCustomer(u"Form_Vales_Pesquisa"_s, second);
    EXPECT_EQ(text(*window, u"txt_Pesquisa_Entidade"_s), u"Cliente Beta"_s);
    ASSERT_EQ(vales(*window)->rowCount(), 1);
    EXPECT_EQ(vales(*window)->key(0), beta);
    // Emptying the box lifts the filter by itself, without a click on cmd_atualizar.
    type(*window, u"txt_Pesquisa_Entidade"_s, {});
    EXPECT_EQ(vales(*window)->rowCount(), 2);
    testing_support::pick(find<platform::ComboBox>(*window, u"cbo_Pesquisa_Entidade"_s), u"Cliente Alfa"_s);
    ASSERT_EQ(vales(*window)->rowCount(), 1);
    EXPECT_NE(vales(*window)->key(0), beta);
}

} // namespace
