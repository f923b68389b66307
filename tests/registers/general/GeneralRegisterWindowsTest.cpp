/*
 * Drives the general register windows as a user would, by clicks and keys, and compares the boxes,
 * the lists and the recorded messages with the rows in the test database. The fixture owns the
 * session and a dialog recorder, which answers questions from replies set beforehand; a reply must
 * therefore be given before the click that raises the question. Windows are locals of the tests,
 * so they are destroyed before the session they work on. Further helpers stand in for the network,
 * stop a database process or check a window's layout on the small screen. The last test opens the
 * windows through their menu entries.
 */
#include "registers/ui/Form_CentroCusto.h"
#include "registers/ui/Form_CotacaoCambial.h"
#include "registers/ui/Form_EMPRESAS.h"
#include "registers/ui/Form_Feriados.h"
#include "registers/ui/Form_FormaPagamento.h"
#include "registers/ui/Form_GrupoEmpresarial.h"
#include "registers/ui/Form_Grupo_Empresas.h"
#include "registers/ui/Form_UnidadeMedida.h"
#include "registers/ui/GeneralRegisterWindows.h"

#include "FaultInjection.h"
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "common/Holidays.h"
#include "platform/data/DatabaseError.h"
#include "platform/net/HttpClient.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "shell/MainMenuEntries.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace registers;
using namespace Qt::StringLiterals;
using platform::DialogAnswer;

namespace {

// Answers every request with a fixed response, and keeps the addresses asked.
class StubHttp : public platform::HttpClient {
public:
    // Public so that a test can change the answer between two requests while the window stays
    // open.
    platform::HttpResponse response;
    // Mutable because get() is const in the interface yet has to record the call.
    mutable QStringList asked;
    platform::HttpResponse get(const QUrl& url) const override
    {
        // Keeps the path alone, so comparisons do not depend on the host or on a query.
        asked << url.path();
        return response;
    }
};

class GeneralRegisterWindows : public ::testing::Test {
protected:
    GeneralRegisterWindows() { m_session.session().login.USUARIO_LOGADO = u"ANA"_s; }

    // Finds a control by its object name. A miss is recorded as a failure with that name and null
    // is returned, without ending the test here.
    template <typename T>
    T* child(QWidget& window, const QString& name)
    {
        T* found = window.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void type(QWidget& window, const QString& box, const QString& text)
    {
        auto* edit = child<QLineEdit>(window, box);
        // Clearing first makes the typed text replace the old one. With an empty text no key
        // follows, so the call just empties the box.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    // Uses the button's own click(), which does nothing while the button is disabled but needs no
    // visible button. Tests that care about visibility check it separately.
    void click(QWidget& window, const QString& button) { child<QPushButton>(window, button)->click(); }
    // Clicks a list row at its first visible column, because a hidden column has no rectangle to
    // aim at. With twice set, a double-click follows the single one, so the row is already
    // selected when it is opened.
    void clickRow(QWidget& window, const QString& list, int row, bool twice = false)
    {
        auto* view = child<platform::ListView>(window, list);
        int column = 0;
        while (view->isColumnHidden(column))
            ++column;
        const QRect rect = view->visualRect(view->model()->index(row, column));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        if (twice)
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Rows and columns are those of the model, so hidden columns count in the column number.
    QString listText(QWidget& window, const QString& list, int row, int column)
    {
        return child<platform::ListView>(window, list)->listModel()->text(row, column);
    }
    int listRows(QWidget& window, const QString& list) { return child<platform::ListView>(window, list)->rowCount(); }
    qint64 count(const QString& sql) { return m_session.db().scalar(sql).toLongLong(); }
    // Returns the texts of all dialogs recorded since the fixture was built. Tests therefore look
    // at the last one, or cut off those seen earlier.
    QStringList messages()
    {
        QStringList texts;
        for (const auto& m : m_dialogs->messages())
            texts << m.text;
        return texts;
    }
    // Inserts the partner first and then the company that refers to it, and returns the id of the
    // EMPRESAS row.
    qint64 addCompany(const QString& razaoSocial, const QString& cnpj)
    {
        const qint64 entidade = m_session.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
                                                      {{u"RazaoSocial"_s, razaoSocial}, {u"CNPJ"_s, cnpj}});
        return m_session.db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, {{u"ID_ENTIDADE"_s, entidade}});
    }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
};

} // namespace

// The server process serving the clerk stops answering (SIGSTOP) under a save in "Centros de
// Custo": the program gives the save up within the time-out and a few seconds and the clerk
// reads that the server is not answering; nothing is stored; once the server runs again the
// same click stores the row once. The session's connection has a time-out of 3 s here.
TEST_F(GeneralRegisterWindows, ASaveUnderAServerThatStopsAnsweringIsToldInTimeAndTheNextSaveWorks)
{
    if (testing_support::TestDatabase::engine() != platform::Engine::Postgres)
        GTEST_SKIP() << "an embedded file has no server process to stop";
    constexpr int kTimeoutSeconds = 3;
    // The window saves through this short-lived session, while the row counts below go through
    // m_session. They must be separate connections, because the first count is taken while the
    // window's server process is stopped.
    testing_support::ShortTimeOutSession session(m_session, kTimeoutSeconds);

    Form_CentroCusto window;
    window.show();
    QApplication::processEvents();
    // Sends a real mouse click to the middle of the button, where the fixture's click() would call
    // the button directly.
    const auto press = [&](const QString& name) {
        auto* button = child<QPushButton>(window, name);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    };
    press(u"cmd_AddCentroCusto"_s);
    type(window, u"txt_DescriUnidadeMedida"_s, u"Usinagem"_s);

    const qsizetype seen = m_dialogs->messages().size();
    // The process number has to be asked for now, since a stopped process could no longer answer
    // the query.
    const qint64 backend = testing_support::backendOf(session.db());
    // An optional lets the test choose the moment the process resumes, through reset(). If an
    // assertion leaves the test early, the destructor does the same.
    std::optional<testing_support::StoppedProcess> stopped;
    stopped.emplace(backend);
    QElapsedTimer clock;
    clock.start();
    press(u"cmd_SalvarCentrodeCusto"_s);
    // The click returns after the save has been given up and the message recorded, so this is the
    // whole time the user waits.
    const qint64 waited = clock.elapsed();
    const QStringList told = messages().mid(seen);
    ASSERT_EQ(told.size(), 1) << told.join(u" | "_s).toStdString();
    EXPECT_TRUE(told[0].contains(platform::DatabaseError::sentence(platform::DatabaseFailure::ServerUnreachable))) << told[0].toStdString();
    // The limit is the 3 s time-out plus 5 s of slack, 8000 ms in all.
    EXPECT_LE(waited, (kTimeoutSeconds + 5) * 1000) << "told after " << waited << " ms";
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CCUSTO"_s), 0);

    stopped.reset();
    // The old server process must be gone before the second save, so that nothing of the abandoned
    // one can mix with the count that follows.
    testing_support::awaitBackendGone(m_session.db(), backend);
    // The description is not typed again: the failed save must have left the form open with its
    // text.
    press(u"cmd_SalvarCentrodeCusto"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CCUSTO WHERE Descricao = 'Usinagem'"_s), 1) << messages().join(u" | "_s).toStdString();
}

TEST_F(GeneralRegisterWindows, CostCentreConfirmedIsALiveRowWithItsAuditColumns)
{
    Form_CentroCusto window;
    window.show();
    click(window, u"cmd_AddCentroCusto"_s);
    // Saving with the description still empty must give the message and store nothing. The form
    // stays open, so the test goes on typing in it.
    click(window, u"cmd_SalvarCentrodeCusto"_s);
    EXPECT_EQ(messages(), QStringList{u"Preencha a Descrição"_s});
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CCUSTO"_s), 0);

    type(window, u"txt_DescriUnidadeMedida"_s, u"Usinagem"_s);
    click(window, u"cmd_SalvarCentrodeCusto"_s);
    const auto row = m_session.db().selectOne(u"SELECT * FROM CCUSTO"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"Descricao"_s), u"Usinagem"_s);
    EXPECT_FALSE(row->flag(u"EXCLUIDO"_s));
    EXPECT_EQ(row->date(u"DATA_CADASTRO"_s), m_session.session().DATA_SERVIDOR);
    EXPECT_EQ(row->text(u"USUARIO_CADASTRO"_s), u"ANA"_s);
    // A new row receives the last-change columns too, with the same date and user as its creation.
    // The hour depends on when the test runs, so it is merely checked for presence.
    EXPECT_EQ(row->date(u"DATA_ULT_ALT"_s), m_session.session().DATA_SERVIDOR);
    EXPECT_FALSE(row->isNull(u"HORA_ULT_ALT"_s));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"ANA"_s);
    ASSERT_EQ(listRows(window, u"lstv_CentroCusto"_s), 1);
    EXPECT_EQ(listText(window, u"lstv_CentroCusto"_s, 0, 1), u"Usinagem"_s);

    // Edit, then delete after the question.
    clickRow(window, u"lstv_CentroCusto"_s, 0, true);
    // The double-click loaded the row into the box. The save that follows updates it, which is why
    // the count remains one.
    EXPECT_EQ(child<QLineEdit>(window, u"txt_DescriUnidadeMedida"_s)->text(), u"Usinagem"_s);
    type(window, u"txt_DescriUnidadeMedida"_s, u"Usinagem CNC"_s);
    click(window, u"cmd_SalvarCentrodeCusto"_s);
    EXPECT_EQ(listText(window, u"lstv_CentroCusto"_s, 0, 1), u"Usinagem CNC"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CCUSTO"_s), 1);
    clickRow(window, u"lstv_CentroCusto"_s, 0);
    // The reply is set before the click, because the question is raised and answered within it.
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_fechar_excluir"_s);
    EXPECT_EQ(m_dialogs->messages().back().text, u"Deseja realmente Excluir esse Centro de Custo?"_s);
    EXPECT_EQ(m_dialogs->messages().back().defaultButton, 2);
    EXPECT_EQ(listRows(window, u"lstv_CentroCusto"_s), 0);
    // Deleting marks the row with EXCLUIDO and keeps it in the table, while the list no longer
    // shows it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM CCUSTO WHERE EXCLUIDO = TRUE"_s), 1);
}

TEST_F(GeneralRegisterWindows, PaymentTermsCopyTheFirstDueDayAndRefuseWhatIsNoWholeNumber)
{
    Form_FormaPagamento window;
    window.show();
    click(window, u"cmd_AddFormaPagamento"_s);
    auto* primeiro = child<QLineEdit>(window, u"txt_PrimeiroVencimento"_s);
    auto* incremental = child<QLineEdit>(window, u"txt_Incremental"_s);
    // The increment box follows the first due day at each keystroke: after 3 it shows 3, and after
    // the 0 it shows 30.
    QTest::keyClicks(primeiro, u"3"_s);
    EXPECT_EQ(incremental->text(), u"3"_s);
    QTest::keyClicks(primeiro, u"0"_s);
    EXPECT_EQ(incremental->text(), u"30"_s);

    click(window, u"cmd_SalvarFormaPagamento"_s);
    // One refused save gives two messages, a short one and then the explanation that the interest
    // is the one optional box.
    EXPECT_EQ(messages(), (QStringList{u"Campos Vazios ou Nulos"_s,
                                       u"Somente Taxa não é obrigatório. Todos os outros campos são obrigatórios."_s}));

    type(window, u"txt_DescriFormaPagamento"_s, u"30/60"_s);
    type(window, u"txt_QtdeParcelas"_s, u"0"_s);
    click(window, u"cmd_SalvarFormaPagamento"_s);
    EXPECT_TRUE(messages().back().startsWith(u"\"Qtde. de Parcelas\""_s));
    type(window, u"txt_QtdeParcelas"_s, u"2"_s);
    // The increment is typed after the first due day, because typing in that box would overwrite
    // it. The copy does not stop it from having a value of its own.
    type(window, u"txt_Incremental"_s, u"-30"_s);
    click(window, u"cmd_SalvarFormaPagamento"_s);
    EXPECT_TRUE(messages().back().startsWith(u"\"Incremental\""_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FORMA_PGTO"_s), 0);

    type(window, u"txt_Incremental"_s, u"30"_s);
    type(window, u"txt_JurosParcela"_s, u"1.234,5678"_s);
    click(window, u"cmd_SalvarFormaPagamento"_s);
    ASSERT_EQ(listRows(window, u"lstv_FormaPagamento"_s), 1);
    EXPECT_EQ(listText(window, u"lstv_FormaPagamento"_s, 0, 2), u"1.234,5678"_s);
    EXPECT_EQ(listText(window, u"lstv_FormaPagamento"_s, 0, 3), u"2"_s);
    EXPECT_EQ(listText(window, u"lstv_FormaPagamento"_s, 0, 4), u"30"_s);

    clickRow(window, u"lstv_FormaPagamento"_s, 0, true);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_JurosParcela"_s)->text(), u"1.234,5678"_s);
    // Saves without touching a box, so the text 1.234,5678 is parsed again. Its dot must be read
    // as grouping and all four places must survive.
    click(window, u"cmd_SalvarFormaPagamento"_s);
    EXPECT_EQ(listText(window, u"lstv_FormaPagamento"_s, 0, 2), u"1.234,5678"_s) << "a re-save keeps every digit";
}

// An empty interest box is no interest: database null on either engine, and a row stored so
// stays null when it is opened and confirmed unchanged, or saved with the box emptied.
TEST_F(GeneralRegisterWindows, PaymentTermsStoreAnEmptyInterestAsNull)
{
    Form_FormaPagamento window;
    window.show();
    // Returns the row and not the value, so a missing row can be told from a row whose interest is
    // null.
    const auto taxa = [this](const QString& descricao) {
        return m_session.db().selectOne(u"SELECT Taxa FROM FORMA_PGTO WHERE Descricao = ?"_s, { descricao });
    };
    // A control counts as usable when it is both visible and enabled. This is checked before
    // acting, since the fixture's click() would work on a hidden button as well.
    const auto usable = [&](const QString& name) {
        auto* control = child<QWidget>(window, name);
        return control && control->isVisible() && control->isEnabled();
    };
    ASSERT_TRUE(usable(u"cmd_AddFormaPagamento"_s));
    click(window, u"cmd_AddFormaPagamento"_s);
    ASSERT_TRUE(usable(u"txt_JurosParcela"_s));
    type(window, u"txt_DescriFormaPagamento"_s, u"Qzvbt a vista"_s);
    type(window, u"txt_QtdeParcelas"_s, u"1"_s);
    // The copy from this box also fills the increment with 0, so that required box needs no typing
    // of its own.
    type(window, u"txt_PrimeiroVencimento"_s, u"0"_s);
    ASSERT_TRUE(usable(u"cmd_SalvarFormaPagamento"_s));
    click(window, u"cmd_SalvarFormaPagamento"_s);
    ASSERT_TRUE(taxa(u"Qzvbt a vista"_s));
    EXPECT_TRUE(taxa(u"Qzvbt a vista"_s)->isNull(u"Taxa"_s)) << "the empty box was stored as a number";
    EXPECT_EQ(listText(window, u"lstv_FormaPagamento"_s, 0, 2), QString());

    // Opened and confirmed as it stands.
    clickRow(window, u"lstv_FormaPagamento"_s, 0, true);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_JurosParcela"_s)->text(), QString());
    click(window, u"cmd_SalvarFormaPagamento"_s);
    EXPECT_TRUE(taxa(u"Qzvbt a vista"_s)->isNull(u"Taxa"_s)) << "an unchanged save wrote a number";

    // A typed interest, then the box emptied again.
    clickRow(window, u"lstv_FormaPagamento"_s, 0, true);
    type(window, u"txt_JurosParcela"_s, u"1,5"_s);
    click(window, u"cmd_SalvarFormaPagamento"_s);
    // The text typed in the box has a decimal comma, whereas fromSql takes the database form with
    // a point. Both stand for one and a half.
    EXPECT_EQ(taxa(u"Qzvbt a vista"_s)->decimal(u"Taxa"_s), *platform::Decimal::fromSql(u"1.5"_s));
    clickRow(window, u"lstv_FormaPagamento"_s, 0, true);
    type(window, u"txt_JurosParcela"_s, QString());
    click(window, u"cmd_SalvarFormaPagamento"_s);
    EXPECT_TRUE(taxa(u"Qzvbt a vista"_s)->isNull(u"Taxa"_s)) << "the emptied box was stored as a number";
    // The window saved four times: the first save inserted the row and the other three updated it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FORMA_PGTO"_s), 1);
}

TEST_F(GeneralRegisterWindows, UnitDescriptionTakesEightCharactersAndTheAbbreviationIsRequired)
{
    Form_UnidadeMedida window;
    window.show();
    click(window, u"cmd_AddUnidadeMedida"_s);
    // "Quilogramas" has 11 characters. The box stops after eight, leaving "Quilogra", and that
    // shortened text is what gets stored below.
    QTest::keyClicks(child<QLineEdit>(window, u"txt_DescriUnidadeMedida"_s), u"Quilogramas"_s);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_DescriUnidadeMedida"_s)->text(), u"Quilogra"_s);
    click(window, u"cmd_SalvarUnidadeMedida"_s);
    EXPECT_EQ(messages(), QStringList{u"Unidade sem Sigla"_s});
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM UNIDADES"_s), 0);
    // The refused save left the form open with the description in it, so the abbreviation is all
    // that is missing.
    type(window, u"txt_SiglaUnidadeMedida"_s, u"KG"_s);
    click(window, u"cmd_SalvarUnidadeMedida"_s);
    const auto row = m_session.db().selectOne(u"SELECT * FROM UNIDADES"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(u"Descricao"_s), u"Quilogra"_s);
    EXPECT_TRUE(row->isNull(u"Fator"_s));
    EXPECT_EQ(listText(window, u"lstv_UnidadeMedida"_s, 0, 2), u"KG"_s);

    clickRow(window, u"lstv_UnidadeMedida"_s, 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_exlcuir_end"_s);
    EXPECT_EQ(m_dialogs->messages().back().text, u"Deseja realmente Excluir essa Unidade?"_s);
    EXPECT_EQ(listRows(window, u"lstv_UnidadeMedida"_s), 0);
}

TEST_F(GeneralRegisterWindows, ExchangeRateFillsInTheDollarFromTheServiceAndKeepsEveryDigit)
{
    StubHttp http;
    // Set before the window exists, so its first request already goes to the stub.
    platform::setHttpClient(&http);
    http.response.status = 200;
    http.response.body = R"({"USDBRL":{},"USD":{"bid":"5.12","ask":"5.1234","create_date":"2024-03-15 16:59:59"}})";
    Form_CotacaoCambial window;
    window.show();
    click(window, u"cmd_AddCotacao"_s);
    // A new quote starts with the server's date. Picking a currency then replaces it with the date
    // of the service's answer.
    EXPECT_EQ(child<QLineEdit>(window, u"txt_DtCotacao"_s)->text(), m_session.session().dataServidorText());
    auto* moeda = child<platform::ComboBox>(window, u"cbo_Moeda"_s);
    testing_support::pick(moeda, u"Dolar"_s);
    // A single pick must cause a single request, for the chosen currency against the real.
    EXPECT_EQ(http.asked, QStringList{u"/all/USD-BRL"_s});
    EXPECT_EQ(child<QLineEdit>(window, u"txt_DtCotacao"_s)->text(), u"15/03/2024"_s);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_ValorVenda"_s)->text(), u"5,1234"_s);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_ValorCompra"_s)->text(), u"5,12"_s);

    // The service down: the dollar's date and rates are gone, so no euro row can be stored at
    // dollar rates, and the user is told.
    http.response = {};
    // The response was reset to its defaults first. Otherwise the status 200 and the dollar body
    // of the earlier answer would still be there beside the error text.
    http.response.errorText = u"Não foi possível conectar."_s;
    testing_support::pick(moeda, u"Euro"_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"Erro."_s);
    for (const QString& box : {u"txt_DtCotacao"_s, u"txt_ValorVenda"_s, u"txt_ValorCompra"_s})
        EXPECT_EQ(child<QLineEdit>(window, box)->text(), QString()) << box.toStdString();
    // With the boxes emptied, the ordinary check on the sale rate is what keeps the euro row from
    // being stored.
    click(window, u"cmd_SalvarCotacao"_s);
    EXPECT_EQ(m_dialogs->messages().back().text, u"Preencha os Valores de Venda da Cotação"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COTACAO_CAMBIAL"_s), 0);

    // An answer without the rates empties the boxes too.
    http.response = {};
    http.response.status = 200;
    http.response.body = R"({"USD":{}})";
    // The box is empty at this point, so a value is typed first. Without it the test could not
    // tell whether the pick cleared anything.
    type(window, u"txt_ValorVenda"_s, u"9,99"_s);
    testing_support::pick(moeda, u"Dolar"_s);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_ValorVenda"_s)->text(), QString());

    http.response.body = R"({"USDBRL":{},"USD":{"bid":"5.12","ask":"5.1234","create_date":"2024-03-15 16:59:59"}})";
    testing_support::pick(moeda, u"Dolar"_s);
    // The user may overrule the service: this sale rate replaces the 5,1234 just filled in, and
    // the purchase rate stays at 5,12.
    type(window, u"txt_ValorVenda"_s, u"1.234,5678"_s);
    // Puts the currency in as text after the rate was typed. The typed rate must still be there at
    // the save, as the list shows next.
    moeda->setEditText(u"Dolar"_s);
    click(window, u"cmd_SalvarCotacao"_s);
    ASSERT_EQ(listRows(window, u"lstv_CotacaoCambial"_s), 1);
    // The list shows 1.234,57, rounded to two places, while opening the row brings back
    // 1.234,5678. Editing therefore loses no digits.
    EXPECT_EQ(listText(window, u"lstv_CotacaoCambial"_s, 0, 2), u"1.234,57"_s);
    clickRow(window, u"lstv_CotacaoCambial"_s, 0, true);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_ValorVenda"_s)->text(), u"1.234,5678"_s);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_ValorCompra"_s)->text(), u"5,12"_s);
    EXPECT_EQ(moeda->currentText(), u"Dolar"_s);
    // The stub is a local of this test, so the program-wide pointer is cleared before the stub
    // goes out of scope.
    platform::setHttpClient(nullptr);
}

TEST_F(GeneralRegisterWindows, ExchangeRateAsksForTheSaleRateFirst)
{
    Form_CotacaoCambial window;
    window.show();
    click(window, u"cmd_AddCotacao"_s);
    click(window, u"cmd_SalvarCotacao"_s);
    // Once the sale rate is filled in, the next save gets as far as the purchase rate. Each save
    // gives one message, so two are recorded in that order.
    type(window, u"txt_ValorVenda"_s, u"5"_s);
    click(window, u"cmd_SalvarCotacao"_s);
    EXPECT_EQ(messages(), (QStringList{u"Preencha os Valores de Venda da Cotação"_s,
                                       u"Preencha os Valores de Compra da Cotação"_s}));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COTACAO_CAMBIAL"_s), 0);
}

TEST_F(GeneralRegisterWindows, HolidaysAreValidatedCountAtOnceAndAreDeleted)
{
    Form_Feriados window;
    window.show();
    // The add and save buttons of the holiday window bear the same object names as those of the
    // payment-term window.
    click(window, u"cmd_AddFormaPagamento"_s);
    // 31 April does not exist, so the save gives one message and stores nothing. The form remains
    // open for the next date.
    type(window, u"txt_Dia"_s, u"31"_s);
    type(window, u"txt_Mes"_s, u"04"_s);
    click(window, u"cmd_SalvarFormaPagamento"_s);
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FERIADOS"_s), 0);

    type(window, u"txt_Dia"_s, u"29"_s);
    type(window, u"txt_Mes"_s, u"2"_s);
    type(window, u"txt_Descricao"_s, u"Bissexto"_s);
    click(window, u"cmd_SalvarFormaPagamento"_s);
    click(window, u"cmd_AddFormaPagamento"_s);
    type(window, u"txt_Dia"_s, u"5"_s);
    type(window, u"txt_Mes"_s, u"1"_s);
    child<platform::ComboBox>(window, u"cbo_Abrangencia"_s)->setEditText(u"Municipal"_s);
    click(window, u"cmd_SalvarFormaPagamento"_s);
    ASSERT_EQ(listRows(window, u"lstv_Feriados"_s), 2);
    // The list follows the calendar and not the order of saving: 5 January was stored second and
    // comes first. Single digits are padded, so 29 and 2 appear as 29/02.
    EXPECT_EQ(listText(window, u"lstv_Feriados"_s, 0, 1), u"05/01"_s);
    EXPECT_EQ(listText(window, u"lstv_Feriados"_s, 0, 3), u"Municipal"_s);
    EXPECT_EQ(listText(window, u"lstv_Feriados"_s, 1, 1), u"29/02"_s);
    // A holiday is a day and a month without a year, so the question can be asked for 2031. The
    // window must have refreshed the loaded calendar after its save.
    EXPECT_TRUE(common::VERIFICA_FERIADO(QDate(2031, 1, 5))) << "the calendar counts the saved holiday at once";

    clickRow(window, u"lstv_Feriados"_s, 0, true);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_Dia"_s)->text(), u"05"_s);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_Mes"_s)->text(), u"01"_s);
    // Leaves the edit without saving, which unlocks the list so that the row can be clicked for
    // the delete.
    click(window, u"cmd_fechar_feriados"_s);
    clickRow(window, u"lstv_Feriados"_s, 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_excluir_registro"_s);
    EXPECT_EQ(listRows(window, u"lstv_Feriados"_s), 1);
    // The holiday stays in the table marked as deleted, and the calendar must stop counting it all
    // the same.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FERIADOS WHERE EXCLUIDO = TRUE"_s), 1);
    EXPECT_FALSE(common::VERIFICA_FERIADO(QDate(2031, 1, 5)));
}

TEST_F(GeneralRegisterWindows, AGroupWithCompaniesIsKeptAndACompanyJoinsAGroupOnce)
{
    const qint64 company = addCompany(u"Metalúrgica Alfa"_s, u"11222333000181"_s);
    Form_GrupoEmpresarial groups;
    groups.show();
    click(groups, u"cmd_AddGrupo"_s);
    click(groups, u"cmd_SalvarGrupo"_s);
    EXPECT_EQ(messages(), QStringList{u"Adicione uma Descrição válida."_s});
    type(groups, u"txt_DescrGrupo"_s, u"Grupo Sul"_s);
    click(groups, u"cmd_SalvarGrupo"_s);
    ASSERT_EQ(listRows(groups, u"lstv_GrupoEmpesarial"_s), 1);
    const auto group = m_session.db().selectOne(u"SELECT * FROM GRUPOS_EMPRESAS"_s);
    EXPECT_EQ(group->text(u"USUARIO_CADASTRO"_s), u"ANA"_s);

    // Opened after the group was saved, so the group is in its list and can be chosen.
    Form_Grupo_Empresas members;
    members.show();
    clickRow(members, u"lstv_GrupoEmpesarial"_s, 0);
    EXPECT_EQ(members.ID_GRUPO(), group->int64(u"ID_GRUPO"_s));
    // The company is still offered the second time round, so the duplicate is refused at the save
    // and not by hiding it from the box. One membership results.
    for (int attempt = 0; attempt < 2; ++attempt) {
        click(members, u"cmd_AddEmpresaGrupo"_s);
        auto* empresa = child<platform::ComboBox>(members, u"cbo_Empresa"_s);
        ASSERT_EQ(empresa->count(), 1);
        EXPECT_EQ(empresa->idAt(0), company);
        testing_support::pick(empresa, empresa->itemText(0));
        click(members, u"cmd_SalvarApontamento"_s);
    }
    EXPECT_EQ(m_dialogs->messages().back().text, u"Essa empresa já está cadastrada."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM GRUPOS_EMPRESAS_EMPRESAS"_s), 1);
    click(members, u"cmd_FecharFrame"_s);
    ASSERT_EQ(listRows(members, u"List_EmpresasGrupo"_s), 1);
    EXPECT_EQ(listText(members, u"List_EmpresasGrupo"_s, 0, 4), u"11.222.333/0001-81"_s);

    // The delete is confirmed with Yes, and the refusal comes after that, as a second dialog.
    // Neither the group nor its membership may be touched.
    clickRow(groups, u"lstv_GrupoEmpesarial"_s, 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(groups, u"cmd_exlcuir_Grupo"_s);
    EXPECT_EQ(messages().back(), u"Já existe pelo menos uma empresa cadastrada nesse Grupo. Apague todas as empresas "
                                 u"cadastradas e tente novamente."_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO."_s);
    EXPECT_EQ(m_dialogs->messages().back().icon, platform::MessageIcon::Critical);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM GRUPOS_EMPRESAS"_s), 1);
    EXPECT_EQ(listRows(groups, u"lstv_GrupoEmpesarial"_s), 1);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM GRUPOS_EMPRESAS_EMPRESAS"_s), 1);

    clickRow(members, u"List_EmpresasGrupo"_s, 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(members, u"cmd_exlcuir_EmpresaGrupo"_s);
    // "Grupo" appears twice because the question puts its own word before the group's name, which
    // is "Grupo Sul".
    EXPECT_EQ(m_dialogs->messages().back().text, u"Deseja realmente Excluir essa Empresa do Grupo Grupo Sul?"_s);
    EXPECT_EQ(listRows(members, u"List_EmpresasGrupo"_s), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    const auto before = m_dialogs->messages().size();
    // The group is not clicked again: it stayed selected after the refused delete. With its last
    // company gone, the same button now deletes it.
    click(groups, u"cmd_exlcuir_Grupo"_s);
    EXPECT_EQ(m_dialogs->messages().size(), before + 1) << "only the question: the group is gone";
    EXPECT_EQ(listRows(groups, u"lstv_GrupoEmpesarial"_s), 0);
}

TEST_F(GeneralRegisterWindows, AGroupKeepsOnlyItsCreationStampAndTheListIsLockedWhileEditing)
{
    Form_GrupoEmpresarial groups;
    groups.show();
    // The click lands in an empty list and gives the first message. This message stays in the
    // record, so a size of one further down means that no other dialog came up.
    QTest::mouseClick(child<platform::ListView>(groups, u"lstv_GrupoEmpesarial"_s)->viewport(), Qt::LeftButton);
    EXPECT_EQ(messages(), QStringList{u"Nada para selecionar."_s});
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO."_s);

    // The table has no last-change columns: a save that wrote them would fail.
    click(groups, u"cmd_AddGrupo"_s);
    // Here the list is already locked while a group is being added. The holiday list, by contrast,
    // stays usable until a row is opened for editing.
    EXPECT_FALSE(child<platform::ListView>(groups, u"lstv_GrupoEmpesarial"_s)->isEnabled());
    type(groups, u"txt_DescrGrupo"_s, u"Grupo Sul"_s);
    click(groups, u"cmd_SalvarGrupo"_s);
    EXPECT_EQ(messages().size(), 1) << "saved without an error";
    const auto saved = m_session.db().selectOne(u"SELECT * FROM GRUPOS_EMPRESAS"_s);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->date(u"DATA_CADASTRO"_s), m_session.session().DATA_SERVIDOR);
    EXPECT_EQ(saved->text(u"USUARIO_CADASTRO"_s), u"ANA"_s);
    EXPECT_EQ(groups.ID_GRUPO(), 0) << "ADICIONAR forgot the chosen group";

    // A different user does the edit, so an update that rewrote the creation stamp would store RUI
    // in place of ANA.
    m_session.session().login.USUARIO_LOGADO = u"RUI"_s;
    clickRow(groups, u"lstv_GrupoEmpesarial"_s, 0, true);
    EXPECT_FALSE(child<platform::ListView>(groups, u"lstv_GrupoEmpesarial"_s)->isEnabled());
    EXPECT_EQ(child<QLineEdit>(groups, u"txt_DescrGrupo"_s)->text(), u"Grupo Sul"_s);
    type(groups, u"txt_DescrGrupo"_s, u"Grupo Sul e Sudeste"_s);
    click(groups, u"cmd_SalvarGrupo"_s);
    EXPECT_EQ(messages().size(), 1);
    const auto edited = m_session.db().selectOne(u"SELECT * FROM GRUPOS_EMPRESAS"_s);
    EXPECT_EQ(edited->text(u"Descricao_Grupo"_s), u"Grupo Sul e Sudeste"_s);
    EXPECT_EQ(edited->text(u"USUARIO_CADASTRO"_s), u"ANA"_s);
    EXPECT_TRUE(child<platform::ListView>(groups, u"lstv_GrupoEmpesarial"_s)->isEnabled());
    EXPECT_EQ(groups.ID_GRUPO(), edited->int64(u"ID_GRUPO"_s)) << "the edited group stays chosen";
}

TEST_F(GeneralRegisterWindows, AGroupDeleteRefusedForAnotherReasonShowsTheDatabaseError)
{
    // Another table naming the group, not a member company, makes the database refuse.
    m_session.db().executeUnprepared(u"CREATE TABLE TESTE_REF_GRUPO (ID_GRUPO BIGINT REFERENCES GRUPOS_EMPRESAS (ID_GRUPO))"_s);
    // Inserted directly, as the test needs an existing group without member companies. The extra
    // table then refers to it.
    const qint64 group = m_session.db().insert(u"GRUPOS_EMPRESAS"_s, u"ID_GRUPO"_s, {{u"Descricao_Grupo"_s, u"Grupo Sul"_s}});
    m_session.db().execute(u"INSERT INTO TESTE_REF_GRUPO (ID_GRUPO) VALUES (?)"_s, {group});
    Form_GrupoEmpresarial groups;
    groups.show();
    clickRow(groups, u"lstv_GrupoEmpesarial"_s, 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(groups, u"cmd_exlcuir_Grupo"_s);
    // The two messages are the question and the error that follows it. The text about member
    // companies would mislead here, since the group has none.
    ASSERT_EQ(m_dialogs->messages().size(), 2U);
    const platform::MessageRequest& shown = m_dialogs->messages().back();
    EXPECT_TRUE(shown.text.startsWith(u"O registro não foi excluído."_s)) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(platform::DatabaseError::sentence(platform::DatabaseFailure::StillReferenced)))
        << "the database layer's sentence: " << shown.text.toStdString();
    EXPECT_FALSE(shown.text.contains(u"Já existe pelo menos uma empresa"_s));
    EXPECT_EQ(shown.title, u"ERRO."_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM GRUPOS_EMPRESAS"_s), 1);
    EXPECT_EQ(listRows(groups, u"lstv_GrupoEmpesarial"_s), 1);
}

TEST_F(GeneralRegisterWindows, HolidayListStaysUsableWhileAddingAndADeleteAnsweredNoKeepsTheCalendar)
{
    m_session.db().insert(u"FERIADOS"_s, u"ID_FERIADO"_s, {{u"Data_Feriado"_s, QDate(2000, 4, 21)}, {u"Nome_Feriado"_s, u"Tiradentes"_s}});
    // The row went in without the window, whose saves refresh the calendar, so the calendar has to
    // be loaded by hand.
    common::CARREGA_FERIADOS(m_session.db());
    Form_Feriados window;
    window.show();
    click(window, u"cmd_AddFormaPagamento"_s);
    EXPECT_TRUE(child<platform::ListView>(window, u"lstv_Feriados"_s)->isEnabled());
    // Double-clicking in the middle of an addition switches the form to the clicked row. The save
    // must then update that row and not insert a second one.
    clickRow(window, u"lstv_Feriados"_s, 0, true);
    EXPECT_FALSE(child<platform::ListView>(window, u"lstv_Feriados"_s)->isEnabled()) << "locked while the row is edited";
    EXPECT_EQ(child<QLineEdit>(window, u"txt_Descricao"_s)->text(), u"Tiradentes"_s);
    // Only the day changes, from 21 to 22 April. The calendar must count the new day and forget
    // the old one.
    type(window, u"txt_Dia"_s, u"22"_s);
    click(window, u"cmd_SalvarFormaPagamento"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM FERIADOS"_s), 1) << "the double-click turned the addition into an edit";
    EXPECT_TRUE(common::VERIFICA_FERIADO(QDate(2031, 4, 22)));
    EXPECT_FALSE(common::VERIFICA_FERIADO(QDate(2031, 4, 21)));

    clickRow(window, u"lstv_Feriados"_s, 0);
    // After No the holiday still counts and the row stays selected, so the second delete needs no
    // new click on the list.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(window, u"cmd_excluir_registro"_s);
    EXPECT_EQ(m_dialogs->messages().back().text, u"Deseja realmente Excluir esse Feriado?"_s);
    EXPECT_TRUE(common::VERIFICA_FERIADO(QDate(2031, 4, 22)));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_excluir_registro"_s);
    EXPECT_FALSE(common::VERIFICA_FERIADO(QDate(2031, 4, 22))) << "the delete reloaded the calendar";
}

// The company's rates panel, opened by a double-click as a user opens it, pictured at 1366×768
// with no control crushed below its text or off the screen.
TEST_F(GeneralRegisterWindows, CompanyRatesPanelIsUsableOnTheSmallScreen)
{
    const qint64 alfa = addCompany(u"ALFA LTDA"_s, u"11222333000181"_s);
    Form_EMPRESAS window;
    // The size is set before the window is shown, so the layout is made for the small screen from
    // the start.
    window.setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    window.show();
    QApplication::processEvents();
    auto* companies = child<platform::ListView>(window, u"lstv_empresa"_s);
    // The row is looked up by the company's id, which makes the test independent of the list's
    // order.
    clickRow(window, u"lstv_empresa"_s, companies->listModel()->findRow(QString::number(alfa), platform::FindCriterion::Text), true);
    // Without an open panel the screen check would judge the wrong state of the window, so the
    // test ends here if it is hidden.
    ASSERT_TRUE(child<QWidget>(window, u"frame_Aliq"_s)->isVisible());
    testing_support::checkScreen(&window, u"Form_EMPRESAS-aliquotas"_s);
}

TEST_F(GeneralRegisterWindows, CompanyRatesPanelOpensOnADoubleClickAndOnTheLoggedCompany)
{
    const qint64 alfa = addCompany(u"ALFA LTDA"_s, u"11222333000181"_s);
    const qint64 beta = addCompany(u"BETA SA"_s, u"11444777000161"_s);
    Form_EMPRESAS window;
    window.show();
    auto* companies = child<platform::ListView>(window, u"lstv_empresa"_s);
    auto* panel = child<QWidget>(window, u"frame_Aliq"_s);
    EXPECT_FALSE(panel->isVisible());

    const int alfaRow = companies->listModel()->findRow(QString::number(alfa), platform::FindCriterion::Text);
    clickRow(window, u"lstv_empresa"_s, alfaRow, true);
    ASSERT_TRUE(panel->isVisible());
    // The list is locked while the panel is open, so the company cannot change under the rates
    // being typed.
    EXPECT_FALSE(companies->isEnabled());
    EXPECT_EQ(child<QLabel>(window, u"lbl_nome_empresa"_s)->text(), u"EMPRESA:  ALFA LTDA"_s);
    EXPECT_TRUE(child<QPushButton>(window, u"cmd_BAIXAR"_s)->isEnabled()) << "the other controls stay usable";
    type(window, u"txt_Aliq_PIS"_s, u"1,65"_s);
    type(window, u"txt_Aliq_COFINS"_s, u"7,6"_s);
    // A typed 0 is stored as a rate of zero. Leaving the box empty would have stored null instead.
    type(window, u"txt_cred_ICMS"_s, u"0"_s);
    m_dialogs->answerFile(u"/logos/alfa.png"_s);
    click(window, u"cmd_Retorna_Caminho_Imagem"_s);
    EXPECT_EQ(child<QLineEdit>(window, u"txt_Caminho_Logo_Empresa"_s)->text(), u"/logos/alfa.png"_s);
    // In this window the button with this name saves the rates and closes the panel.
    click(window, u"cmd_SalvarCotacao"_s);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(companies->isEnabled());
    const auto row = m_session.db().selectOne(u"SELECT * FROM EMPRESAS WHERE ID_EMPRESA = ?"_s, {alfa});
    // The amounts are given in hundredths: 165 is 1.65 and 760 is 7.60, matching the typed 1,65
    // and 7,6.
    EXPECT_EQ(row->decimal(u"ALIQ_PIS"_s), platform::Decimal::fromCents(165));
    EXPECT_EQ(row->decimal(u"ALIQ_COFINS"_s), platform::Decimal::fromCents(760));
    EXPECT_TRUE(row->decimal(u"ALIQ_PIS_ST"_s).isZero());
    EXPECT_FALSE(row->isNull(u"CREDITO_ICMS_SIMPLES"_s)) << "0 is a registered credit rate";
    EXPECT_TRUE(row->decimal(u"CREDITO_ICMS_SIMPLES"_s).isZero());
    EXPECT_EQ(row->text(u"CAMINHO_LOGO"_s), u"/logos/alfa.png"_s);
    EXPECT_TRUE(row->isNull(u"DATA_ULT_ALT"_s)) << "the rates write no audit column";

    // The invoice's missing credit rate opens the panel on the logged company.
    m_session.session().login.ID_EMPRESA_LOGADA = beta;
    // No row is clicked first. The panel must go to the logged company by itself, although the
    // other company was the last one opened.
    window.ADICIONADO_APROVEITAMENTO_DIRETO_DA_NOTA();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(child<QLabel>(window, u"lbl_nome_empresa"_s)->text(), u"EMPRESA:  BETA SA"_s);
    // This company has no credit rate stored, so its box is empty and does not show a 0.
    EXPECT_TRUE(child<QLineEdit>(window, u"txt_cred_ICMS"_s)->text().isEmpty());
    // An empty file name stands for a cancelled dialog. A path is typed before the button is
    // pressed, so that its removal can be seen.
    m_dialogs->answerFile(QString());
    type(window, u"txt_Caminho_Logo_Empresa"_s, u"/tmp/x.png"_s);
    click(window, u"cmd_Retorna_Caminho_Imagem"_s);
    EXPECT_TRUE(child<QLineEdit>(window, u"txt_Caminho_Logo_Empresa"_s)->text().isEmpty()) << "a cancelled dialog empties the path";
    type(window, u"txt_Aliq_PIS"_s, u"9"_s);
    click(window, u"cmd_Fechar"_s);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(companies->isEnabled());
    EXPECT_TRUE(m_session.db().selectOne(u"SELECT * FROM EMPRESAS WHERE ID_EMPRESA = ?"_s, {beta})->decimal(u"ALIQ_PIS"_s).isZero())
        << "VOLTAR writes nothing";

    // The logged company is not listed: the user is told, and the selected row opens.
    m_session.session().login.ID_EMPRESA_LOGADA = beta + alfa + 100;
    const auto before = m_dialogs->messages().size();
    window.ADICIONADO_APROVEITAMENTO_DIRETO_DA_NOTA();
    ASSERT_EQ(m_dialogs->messages().size(), before + 1);
    EXPECT_EQ(m_dialogs->messages().back().text, u"Nenhum Registro Encontrado"_s);
    // The previous call left BETA SA selected, and that is the row the panel falls back to after
    // the message.
    EXPECT_EQ(child<QLabel>(window, u"lbl_nome_empresa"_s)->text(), u"EMPRESA:  BETA SA"_s);
}

TEST_F(GeneralRegisterWindows, EveryMenuEntryOfTheseWindowsOpensItsWindow)
{
    desk::WindowRegistry registry;
    registerGeneralRegisterWindows(registry);
    QMdiArea area;
    area.show();
    const QStringList entries{u"CentroCusto"_s,  u"FormaPagamento"_s,   u"UnidadeMedida"_s,   u"CotacaoCambial"_s,
                              u"cad_Feriados"_s, u"grupoempresarial"_s, u"empresasnogrupo"_s, u"cursostreinamentos"_s};
    for (const QString& name : entries) {
        // The name leads to a menu entry and the entry's target text to the registered window. The
        // object name is compared to make sure the right window opened.
        const shell::MainMenuEntry* entry = shell::findMainMenuEntry(name);
        ASSERT_NE(entry, nullptr) << name.toStdString();
        QWidget* window = registry.open(entry->targetText(), &area);
        ASSERT_NE(window, nullptr) << name.toStdString();
        EXPECT_EQ(window->objectName(), entry->targetText());
        EXPECT_TRUE(window->isVisible());
    }
    // These two are opened by window name, without going through a menu entry, and must be
    // registered by the same call.
    for (const QString& name : {u"Form_Departamentos"_s, u"Form_MatrizCompetencia"_s}) {
        QWidget* window = registry.open(name, &area);
        ASSERT_NE(window, nullptr) << name.toStdString();
        EXPECT_EQ(window->objectName(), name);
    }
}
