// The cash-flow window driven as a user would, on the shared cash-flow week, on both engines.
#include "CashFlowFixture.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "finance/DayBalances.h"
#include "finance/ui/Form_Financeiro_Fluxo.h"
#include "platform/data/Database.h"
#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "shell/ui/ReportLauncher.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testing_support::click;
using testing_support::find;

namespace {

// Opens the cash-flow window over a seeded database, clicks and types into widgets found by object
// name, and compares cell texts, text colours and table rows with literal values. The fixture sets
// the server date and seeds two companies before a test body runs. The window lists its week while
// it is being constructed, so a test that wants another current date sets it before creating the
// window. Message boxes end up in m_dialogs, where the tests count and read them afterwards. The
// expected amounts share one chain: 1.000,00 carried in, 300,00 net on Monday, then a manual
// 2.000,00 on Wednesday from which the later days continue.
const QString kGreen = u"G"_s;
const QString kBlue = u"B"_s;
const QString kRed = u"R"_s;

// Members are built in declaration order, so the session and its database exist before the dialogs
// and the seeded data, and are destroyed after them. Windows are locals of the test bodies and
// therefore go before all of these.
class Form_Financeiro_FluxoTest : public ::testing::Test {
protected:
    // The order matters: the company id must be in the session before writeCashFlowFixture,
    // because empresa() reads it from there. 6 March 2024 is a Wednesday, which puts today in the
    // middle of the listed week. The second company hangs on the same ENTIDADE row and serves to
    // show that its data stays out.
    Form_Financeiro_FluxoTest()
    {
        common::Session& session = m_session.session();
        session.DATA_SERVIDOR = QDate(2024, 3, 6);
        session.login.USUARIO_LOGADO = u"demo"_s;
        const qint64 partner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
        session.login.ID_EMPRESA_LOGADA = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
        m_fixture = finance_test::writeCashFlowFixture(db(), empresa(), m_other);
    }

    platform::Database& db() { return m_session.db(); }
    qint64 empresa() { return m_session.session().login.ID_EMPRESA_LOGADA; }

    // Reduces the foreground colour of a cell to an initial so that it can be compared as text. A
    // cell without a colour gives an empty string, and an unexpected colour gives its hex name,
    // which makes a failed comparison readable.
    static QString colourOf(platform::ListView* list, int row, int column)
    {
        const QColor colour = list->listModel()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
        if (colour == QColor(15, 96, 6))
            return kGreen;
        if (colour == QColor(0, 0, 255))
            return kBlue;
        if (colour == QColor(255, 0, 0))
            return kRed;
        return colour.isValid() ? colour.name() : QString();
    }
    // The texts of a row, then the colour initial of each coloured column as "6:G".
    static QStringList rowOf(platform::ListView* list, int row, std::initializer_list<int> colouredColumns = {})
    {
        QStringList texts;
        for (int column = 0; column < list->listModel()->columnCount(); ++column)
            texts << list->listModel()->text(row, column);
        for (int column : colouredColumns)
            texts << u"%1:%2"_s.arg(column).arg(colourOf(list, row, column));
        return texts;
    }
    // Row 0 is the day before the period, so with the default week row n is day 3 + n of March:
    // row 2 is 05/03, row 5 is 08/03.
    platform::ListView* projection(QWidget& window) { return find<platform::ListView>(window, u"lstv_Fluxo_Caixa"_s); }
    // Clears the box first, since the keys would otherwise be added to what it already holds. An
    // empty text therefore leaves the box empty. The ASSERT returns from this helper alone; the
    // calling test goes on after a missing box.
    void type(QWidget& window, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(window, name);
        ASSERT_NE(box, nullptr);
        box->clear();
        testing_support::typeKeys(box, text);
    }
    // One text per stored day of the logged-in company, as "06/03 2000.00 M", where the M marks a
    // manual balance.
    QStringList stored() { return finance_test::storedBalances(db(), empresa()); }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    finance_test::CashFlowFixture m_fixture;
    // Assigned in the constructor body, which runs after this initializer, so the zero does not
    // overwrite the id.
    qint64 m_other = 0;
};

TEST_F(Form_Financeiro_FluxoTest, OpensOnTheWeekWithEveryRowColourAndStoredBalance)
{
    finance::Form_Financeiro_Fluxo window;
    // The isVisible checks depend on this: children of a window that is not shown report false
    // whatever their own state.
    window.show();
    EXPECT_EQ(window.windowTitle(), u"   Financeiro - Fluxo de Caixa ( Movimentos Realizados )"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_DataIinicial"_s)->text(), u"04/03/2024"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_DataFinal"_s)->text(), u"09/03/2024"_s);
    EXPECT_FALSE(find<QWidget>(window, u"Frame_SaldosManuais"_s)->isVisible());
    EXPECT_FALSE(find<QWidget>(window, u"frame_Movimentos"_s)->isVisible());
    EXPECT_TRUE(testing_support::messageTexts(*m_dialogs).isEmpty());

    platform::ListView* list = projection(window);
    ASSERT_EQ(list->rowCount(), 7);
    // Columns 1 to 3 hold the open amounts in, out and net, 4 to 6 the settled ones, and 7 the
    // balance. Only settled amounts move the balance: Monday gives 1.000,00 + 500,00 - 200,00 =
    // 1.300,00, while Friday's open -80,00 leaves 2.050,00 alone. Wednesday would come to
    // 1.200,00, but the manual 2.000,00 replaces it and Thursday adds 50,00 to that. In column 6
    // green is positive, blue zero and red negative. Texts are compared exactly, including whether
    // a zero is written "0,00" or "0.00".
    const QStringList expected[] = {
        { u"03/03/2024 - Domingo"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"1.000,00"_s, u"6:"_s, u"7:G"_s },
        { u"04/03/2024 - Segunda-Feira"_s, u"1.000,00"_s, u"0,00"_s, u"1.000,00"_s, u"500,00"_s, u"200,00"_s, u"300,00"_s, u"1.300,00"_s,
            u"6:G"_s, u"7:G"_s },
        { u"05/03/2024 - Terça-Feira"_s, u"0.00"_s, u"0.00"_s, u"0,00"_s, u"0.00"_s, u"0.00"_s, u"0,00"_s, u"1.300,00"_s, u"6:B"_s, u"7:G"_s },
        { u"06/03/2024 - Quarta-Feira"_s, u"0.00"_s, u"0.00"_s, u"0,00"_s, u"0.00"_s, u"100,00"_s, u"-100,00"_s, u"2.000,00"_s, u"6:R"_s,
            u"7:G"_s },
        { u"07/03/2024 - Quinta-Feira"_s, u"0,00"_s, u"0.00"_s, u"0,00"_s, u"50,00"_s, u"0.00"_s, u"50,00"_s, u"2.050,00"_s, u"6:G"_s,
            u"7:G"_s },
        { u"08/03/2024 - Sexta-Feira"_s, u"0.00"_s, u"80,00"_s, u"-80,00"_s, u"0.00"_s, u"0.00"_s, u"0,00"_s, u"2.050,00"_s, u"6:B"_s,
            u"7:G"_s },
        { u"09/03/2024 - Sábado"_s, u"0.00"_s, u"0.00"_s, u"0,00"_s, u"0.00"_s, u"0.00"_s, u"0,00"_s, u"2.050,00"_s, u"6:B"_s, u"7:G"_s },
    };
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(rowOf(list, row, { 6, 7 }), expected[row]) << "row " << row;
    // Today's row is the one selected.
    EXPECT_EQ(list->currentRow(), 3);

    EXPECT_EQ(stored(), (QStringList { u"03/03 1000.00"_s, u"04/03 1300.00"_s, u"05/03 1300.00"_s, u"06/03 2000.00 M"_s,
                            u"07/03 2050.00"_s, u"08/03 2050.00"_s, u"09/03 2050.00"_s }));
    // The realised list shows the computed 1.200,00 after the payment of 06/03.
    auto* movements = find<platform::ListView>(window, u"LstV_Movimentacao"_s);
    // 1.300,00 less the 100,00 paid gives 1.200,00, so this list keeps the computed figure where
    // the projection shows the manual one.
    EXPECT_GE(testing_support::rowWith(movements, 16, u"1.200,00"_s), 0);

    // Listing again inserts nothing.
    const qint64 rows = db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV_SALDOS"_s).toLongLong();
    click(&window, u"cmd_PESQUISAR"_s);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV_SALDOS"_s).toLongLong(), rows);
    EXPECT_EQ(list->rowCount(), 7);
}

// Sunday 10 March lies outside the Monday to Saturday period, so no row can be selected as today.
// The message comes from the constructor, as show() is not called, and the seven rows are listed
// all the same.
TEST_F(Form_Financeiro_FluxoTest, OnASundayTheWeekJustEndedIsShownAndTodayIsNotFound)
{
    m_session.session().DATA_SERVIDOR = QDate(2024, 3, 10);
    finance::Form_Financeiro_Fluxo window;
    EXPECT_EQ(find<QLineEdit>(window, u"txt_DataIinicial"_s)->text(), u"04/03/2024"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_DataFinal"_s)->text(), u"09/03/2024"_s);
    EXPECT_EQ(testing_support::messageTexts(*m_dialogs), QStringList { u"Nenhum Registro Encontrado"_s });
    EXPECT_EQ(projection(window)->rowCount(), 7);
}

TEST_F(Form_Financeiro_FluxoTest, ABadPeriodBoxIsToldAndNothingIsReadOrStored)
{
    finance::Form_Financeiro_Fluxo window;
    window.show();
    // Taken after the window has opened, because opening already performs a listing; the
    // comparison then covers just the refused searches.
    const QStringList before = stored();
    struct Case {
        const char* first;
        const char* last;
        const char16_t* message;
    };
    // The first case has a day that does not exist beside a valid last day. The second has a valid
    // first day, so the check gets as far as the empty last one.
    const Case cases[] = {
        { "31/02/2024", "09/03/2024", u"Data Inicial incorreta! Verifique por favor." },
        { "01/01/2024", "", u"Data Fiinal incorreta! Verifique por favor." },
    };
    // Messages accumulate over the loop, so the expected size grows by one per case; this also
    // proves that a refused search reports a single error.
    int told = 0;
    for (const Case& c : cases) {
        type(window, u"txt_DataIinicial"_s, QString::fromLatin1(c.first));
        type(window, u"txt_DataFinal"_s, QString::fromLatin1(c.last));
        click(&window, u"cmd_PESQUISAR"_s);
        ASSERT_EQ(m_dialogs->messages().size(), size_t(++told));
        EXPECT_EQ(m_dialogs->messages().back().text, QString::fromUtf16(c.message));
        EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO."_s);
        // The last valid list stays.
        EXPECT_EQ(projection(window)->rowCount(), 7);
        EXPECT_EQ(stored(), before);
    }
}

// Saves a manual balance on Tuesday, the day before the one already manual. Tuesday goes from
// 1.300,00 to 1.500,00, but Wednesday keeps its own 2.000,00, so the days after it still read
// 2.050,00.
TEST_F(Form_Financeiro_FluxoTest, ManualBalanceTakesOverTheDayAndTheFollowingDaysGoOnFromIt)
{
    finance::Form_Financeiro_Fluxo window;
    window.show();
    auto* saldos = find<platform::ListView>(window, u"LstV_Saldos"_s);
    ASSERT_EQ(saldos->rowCount(), 1);
    EXPECT_EQ(testing_support::column(saldos, 1), QStringList { u"06/03/2024"_s });
    EXPECT_EQ(testing_support::column(saldos, 2), QStringList { u"2.000,00"_s });

    // Empty or unreadable boxes are refused and the panel stays as typed.
    click(&window, u"cmd_AdicionaManual"_s);
    EXPECT_TRUE(find<QWidget>(window, u"Frame_SaldosManuais"_s)->isVisible());
    EXPECT_FALSE(saldos->isEnabled());
    type(window, u"txt_DataSaldo"_s, u"05/03/2024"_s);
    // The amount box is still empty here; the next attempt fills it with text that is no number.
    // Both get the same message.
    click(&window, u"cmd_SalvarSaldos"_s);
    type(window, u"txt_ValorSaldo"_s, u"abc"_s);
    click(&window, u"cmd_SalvarSaldos"_s);
    EXPECT_EQ(testing_support::messageTexts(*m_dialogs),
        (QStringList { u"Informe a Data e o Valor do Saldo."_s, u"Informe a Data e o Valor do Saldo."_s }));
    EXPECT_TRUE(find<QWidget>(window, u"Frame_SaldosManuais"_s)->isVisible());
    // Still the one manual row of the seeded week, so neither refused attempt wrote anything.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE LANCAMENTO_MANUAL = ?"_s, { true }).toInt(), 1);

    // Only the amount is retyped: the refusals left 05/03/2024 in the date box, and the save
    // relies on it.
    type(window, u"txt_ValorSaldo"_s, u"1.500,00"_s);
    click(&window, u"cmd_SalvarSaldos"_s);
    EXPECT_FALSE(find<QWidget>(window, u"Frame_SaldosManuais"_s)->isVisible());
    EXPECT_TRUE(saldos->isEnabled());
    EXPECT_EQ(stored(), (QStringList { u"03/03 1000.00"_s, u"04/03 1300.00"_s, u"05/03 1500.00 M"_s, u"06/03 2000.00 M"_s,
                            u"07/03 2050.00"_s, u"08/03 2050.00"_s, u"09/03 2050.00"_s }));
    EXPECT_EQ(testing_support::column(saldos, 2), (QStringList { u"1.500,00"_s, u"2.000,00"_s }));
    EXPECT_EQ(projection(window)->listModel()->text(2, 7), u"1.500,00"_s);
    EXPECT_EQ(projection(window)->listModel()->text(4, 7), u"2.050,00"_s);

    // Opening a row for editing shows its amount unformatted; "VOLTAR" changes nothing.
    testing_support::clickRow(saldos, 0);
    testing_support::doubleClickRow(saldos, 0);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_DataSaldo"_s)->text(), u"05/03/2024"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_ValorSaldo"_s)->text(), u"1500"_s);
    click(&window, u"cmd_fechar_registro"_s);
    EXPECT_TRUE(find<QLineEdit>(window, u"txt_DataSaldo"_s)->text().isEmpty());
    EXPECT_FALSE(find<QWidget>(window, u"Frame_SaldosManuais"_s)->isVisible());
}

// A manual balance open in the editor while another workstation saves it: SALVAR is refused
// with the guard's message, the other workstation's amount stays, and the editor shows it and
// saves from there.
TEST_F(Form_Financeiro_FluxoTest, ChangedMeanwhileAManualBalanceShowsTheRefusalThenWhatIsStored)
{
    finance::Form_Financeiro_Fluxo window;
    window.show();
    auto* saldos = find<platform::ListView>(window, u"LstV_Saldos"_s);
    ASSERT_EQ(saldos->rowCount(), 1);
    // The list key is the ID_MOV_SALDOS of the row, used below both to save from the other session
    // and to read the result.
    const qint64 manual = saldos->key(0);
    testing_support::clickRow(saldos, 0);
    testing_support::doubleClickRow(saldos, 0);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_ValorSaldo"_s)->text(), u"2000"_s);
    type(window, u"txt_ValorSaldo"_s, u"2.222,22"_s);

    // The other workstation's editor stores 1.750,00 on the same day.
    {
        // The second session reads the row and passes the loaded state of that read to its own
        // save, so it is up to date and succeeds. The window's editor was opened before that and
        // now holds an outdated state. The result is discarded because the stored amount and user
        // are checked below.
        const auto other = m_session.openAnother();
        const finance::DayBalance shown = *finance::CARREGA_SALDO_EDITANDO(*other, empresa(), manual);
        (void)finance::SALVAR_SALDOS(*other, { QDate(2024, 3, 6), QTime(9, 0), u"bia"_s }, empresa(), manual,
                                     { shown.DATA_SALDO, *platform::Decimal::fromSql(u"1750"_s) }, shown.loaded);
    }
    // Counting first lets mid(seen) return just the messages raised by the click that follows.
    const qsizetype seen = testing_support::messageTexts(*m_dialogs).size();
    click(&window, u"cmd_SalvarSaldos"_s);
    EXPECT_EQ(testing_support::messageTexts(*m_dialogs).mid(seen), QStringList { finance::balanceChangedMessage() });
    const auto stored = db().selectOne(u"SELECT VALOR_SALDO, USUARIO_ULT_ALT FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_MOV_SALDOS = ?"_s, { manual });
    EXPECT_EQ(stored->decimal(u"VALOR_SALDO"_s), *platform::Decimal::fromSql(u"1750"_s));
    // The window's session is logged in as demo, so finding bia here shows that the refused save
    // touched neither the amount nor the user.
    EXPECT_EQ(stored->text(u"USUARIO_ULT_ALT"_s), u"bia"_s);
    EXPECT_TRUE(find<QWidget>(window, u"Frame_SaldosManuais"_s)->isVisible()) << "the editor stays open";
    EXPECT_EQ(find<QLineEdit>(window, u"txt_ValorSaldo"_s)->text(), u"1750"_s) << "and shows what is stored";
    EXPECT_EQ(testing_support::column(saldos, 2), QStringList { u"1.750,00"_s });

    // The refusal replaced the typed amount with the stored one, so it has to be typed again. The
    // same save now passes, because the editor starts from the current row.
    type(window, u"txt_ValorSaldo"_s, u"2.222,22"_s);
    click(&window, u"cmd_SalvarSaldos"_s);
    EXPECT_FALSE(find<QWidget>(window, u"Frame_SaldosManuais"_s)->isVisible());
    EXPECT_EQ(db().selectOne(u"SELECT VALOR_SALDO FROM C_PAGAR_RECEBER_MOV_SALDOS WHERE ID_MOV_SALDOS = ?"_s, { manual })->decimal(u"VALOR_SALDO"_s),
              *platform::Decimal::fromSql(u"2222.22"_s));
}

// Double-clicks three days in turn: Monday with settlements and titles, Friday with an open
// payable, and Tuesday with nothing to list.
TEST_F(Form_Financeiro_FluxoTest, DoubleClickOnADayShowsItsSettlementsWithTotalsAndTheTitlesDue)
{
    finance::Form_Financeiro_Fluxo window;
    window.show();
    testing_support::doubleClickRow(projection(window), 1);
    ASSERT_TRUE(find<QWidget>(window, u"frame_Movimentos"_s)->isVisible());

    auto* movements = find<platform::ListView>(window, u"LstV_Movimentacao"_s);
    ASSERT_EQ(movements->rowCount(), 3);
    // Two settlements come first and the totals row closes the list at index 2. Its 500,00 and
    // 200,00 are the settled amounts the projection shows for Monday.
    const int totals = testing_support::rowWith(movements, 0, u"TOTAIS"_s);
    ASSERT_EQ(totals, 2);
    EXPECT_EQ(movements->listModel()->text(totals, 4), u"500,00"_s);
    EXPECT_EQ(colourOf(movements, totals, 4), kGreen);
    EXPECT_EQ(movements->listModel()->text(totals, 5), u"200,00"_s);
    EXPECT_EQ(colourOf(movements, totals, 5), kRed);

    auto* titles = find<platform::ListView>(window, u"LstV_CPagarReceber_Titulos"_s);
    ASSERT_EQ(titles->rowCount(), 2);
    // mid(7) drops the first seven columns, leaving columns 7 to 10 and then the two colours.
    // Column 9 carries the amount of a receivable, column 8 that of a payable, and column 10 the
    // open balance: R1 has 1000 left of 1.500,00, P1 has 0 and is therefore blue.
    EXPECT_EQ(rowOf(titles, 0, { 9, 10 }).mid(7),
        (QStringList { u"R1"_s, QString(), u"1.500,00"_s, u"1000"_s, u"9:G"_s, u"10:G"_s }));
    EXPECT_EQ(rowOf(titles, 1, { 8, 10 }).mid(7), (QStringList { u"P1"_s, u"300,00"_s, QString(), u"0"_s, u"8:R"_s, u"10:B"_s }));

    click(&window, u"cmd_fechar_lstMov"_s);
    EXPECT_FALSE(find<QWidget>(window, u"frame_Movimentos"_s)->isVisible());

    // Friday: the open payable shows its balance negative and red.
    testing_support::doubleClickRow(projection(window), 5);
    ASSERT_EQ(titles->rowCount(), 1);
    EXPECT_EQ(titles->listModel()->text(0, 10), u"-80"_s);
    EXPECT_EQ(colourOf(titles, 0, 10), kRed);

    // Tuesday has no title of the company (the cancelled one is left out).
    testing_support::doubleClickRow(projection(window), 2);
    // A day without titles still gives one row, holding the date and dashes, so the count is 1 and
    // not 0.
    ASSERT_EQ(titles->rowCount(), 1);
    EXPECT_EQ(titles->listModel()->text(0, 1), u"05/03/2024"_s);
    EXPECT_EQ(titles->listModel()->text(0, 4), u"-"_s);
}

TEST_F(Form_Financeiro_FluxoTest, DoubleClickOnAnEmptyProjectionDoesNothing)
{
    finance::Form_Financeiro_Fluxo window;
    window.show();
    type(window, u"txt_DataIinicial"_s, u"09/03/2024"_s);
    type(window, u"txt_DataFinal"_s, u"01/03/2024"_s);
    // A period that ends before it starts has no days, and with the stored balances gone there is
    // no opening row either. The deletion follows the opening of the window, which does a listing
    // of its own.
    db().execute(u"DELETE FROM C_PAGAR_RECEBER_MOV_SALDOS"_s);
    click(&window, u"cmd_PESQUISAR"_s);
    platform::ListView* list = projection(window);
    ASSERT_EQ(list->rowCount(), 0);
    // The point lies near the top left corner, where the first row would be if there were one.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(find<QWidget>(window, u"frame_Movimentos"_s)->isVisible());
    EXPECT_TRUE(m_dialogs->messages().empty());
}

TEST_F(Form_Financeiro_FluxoTest, AClickBelowTheManualRowsChoosesNothing)
{
    finance::Form_Financeiro_Fluxo window;
    window.show();
    auto* saldos = find<platform::ListView>(window, u"LstV_Saldos"_s);
    testing_support::clickRow(saldos, 0);
    // Five pixels above the lower edge of the viewport. The assertion after it makes sure that no
    // row reaches that far, since the test would otherwise click a real balance.
    const QPoint below(10, saldos->viewport()->height() - 5);
    ASSERT_FALSE(saldos->indexAt(below).isValid());
    QTest::mouseClick(saldos->viewport(), Qt::LeftButton, {}, below);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages().front().text, u"Nada para selecionar."_s);
    EXPECT_EQ(m_dialogs->messages().front().title, u"ERRO."_s);
    // Nothing is chosen, so a double-click opens nothing.
    QTest::mouseDClick(saldos->viewport(), Qt::LeftButton, {}, below);
    EXPECT_FALSE(find<QWidget>(window, u"Frame_SaldosManuais"_s)->isVisible());
}

// Prints from the typed 05/03 to the untouched 09/03 without searching first, so the report takes
// its period straight from the boxes.
TEST_F(Form_Financeiro_FluxoTest, PrintShowsTheStoredBalancesOfThePeriod)
{
    ASSERT_TRUE(m_session.installReportDefinitions());
    QList<QPointer<platform::reports::ReportPreview>> previews;
    // The launcher is a shared instance that outlives the test, and the lambda holds a reference
    // to the local list. The connection must be cut before that list goes out of scope.
    const QMetaObject::Connection connection = QObject::connect(&shell::ReportLauncher::instance(), &shell::ReportLauncher::previewShown,
        [&previews](platform::reports::ReportPreview* p) { previews << QPointer<platform::reports::ReportPreview>(p); });
    // A balance of the other company on a day inside the period; it would appear as an extra 07/03
    // row if the report did not filter by company.
    finance_test::insertStoredBalance(db(), m_other, QDate(2024, 3, 7), "999.99", false);
    finance::Form_Financeiro_Fluxo window;
    window.show();
    type(window, u"txt_DataIinicial"_s, u"05/03/2024"_s);
    click(&window, u"cmd_IMPRIMIR"_s);
    QObject::disconnect(connection);
    ASSERT_EQ(previews.size(), 1);
    QStringList shown;
    // The texts are copied out before the previews are deleted, because the content is read
    // through the preview. QPointer turns null if a preview is already gone, and deleting null
    // does nothing.
    for (const auto& row : previews.front()->content().rows)
        shown << row.texts.join(u'|');
    for (const QPointer<platform::reports::ReportPreview>& p : previews)
        delete p.data();
    // From the typed first day; the other company's and earlier days are left out.
    EXPECT_EQ(shown, (QStringList { u"05/03/2024|1.300,00|Não"_s, u"06/03/2024|2.000,00|Sim"_s, u"07/03/2024|2.050,00|Não"_s,
                         u"08/03/2024|2.050,00|Não"_s, u"09/03/2024|2.050,00|Não"_s }));
    EXPECT_TRUE(m_dialogs->messages().empty());
}

} // namespace
