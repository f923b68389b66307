// The ledger window driven as a user would, on both engines: new titles with monthly copies,
// the checks of the frame, status, the list with its filters and totals, the account pickers
// and hostile text.
#include "TestSession.h"
#include "FaultInjection.h"
#include "ScreenCheck.h"
#include "WindowDriver.h"

#include "common/SearchCallbackProtocol.h"
#include "finance/TitleWriter.h"
#include "finance/ui/Form_Financeiro.h"
#include "platform/data/Database.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;
using platform::Decimal;
using platform::DialogAnswer;

namespace {

// The quote would end an SQL literal and the rest would run as a statement, so the text comes back
// unchanged only where it is bound as a value.
const QString kHostile = u"D'Ávila'; DROP TABLE C_PAGAR_RECEBER; --"_s;
// Compared as a whole, line break included, so it has to match the window's message letter for
// letter.
const QString kNegative = u"Valor incorreto:\nSaldo a Baixar negativo. Corriga os Valores do Título."_s;

// Each test builds its own window after the constructor has put user, company and date into the
// session. The tests act through the widgets, check both the boxes and the stored rows, and queue
// the answer to a question before the click that asks it, because that click does not return until
// the dialog is answered.
class Form_FinanceiroTest : public ::testing::Test {
protected:
    // The partner goes in first because both companies refer to it. The session belongs to the
    // first company; the second is there to own rows the list must not show. The fixed server date
    // decides the entry date of a new title and which titles are overdue.
    Form_FinanceiroTest()
    {
        common::Session& session = m_session.session();
        session.DATA_SERVIDOR = QDate(2024, 3, 15);
        session.login.USUARIO_LOGADO = u"demo"_s;
        m_partner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
        session.login.ID_EMPRESA_LOGADA = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, m_partner } });
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, m_partner } });
    }

    platform::Database& db() { return m_session.db(); }
    qint64 empresa() { return m_session.session().login.ID_EMPRESA_LOGADA; }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }
    QString text(QWidget& window, const QString& name) { return find<QLineEdit>(window, name)->text(); }
    // Replaces the text through insert(), which runs the box's validator as typing does, while
    // setText() would skip it. The focus does not move, so what the window does when a box is left
    // needs a call of leave() as well.
    void type(QWidget& window, const QString& name, const QString& value)
    {
        auto* box = find<QLineEdit>(window, name);
        // Ends this helper and not the calling test, which goes on with the failure recorded.
        ASSERT_NE(box, nullptr);
        box->clear();
        box->insert(value);
    }
    // The box loses the focus, as a Tab away from it would do.
    void leave(QWidget& window, const QString& name)
    {
        // The event is sent straight to the box, so it works whether or not the box has the focus,
        // and the window's handler has run when sendEvent returns.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(find<QLineEdit>(window, name), &out);
    }
    platform::ListView* list(QWidget& window) { return find<platform::ListView>(window, u"lstv_Financeiro"_s); }
    // Holds the messages of the whole test so far. Later checks therefore look at the last one or
    // compare counts before and after.
    QStringList messages() { return messageTexts(m_dialogs); }

    // The partner search's pick, as the search window hands it back.
    void pickPartner(qint64 id)
    {
        // The opener tag names the window the pick is meant for. The window has to exist by then,
        // and anything but Delivered fails the test.
        auto& protocol = common::searchProtocol(common::SearchKind::Partner);
        protocol.setOpenerTag(u"Form_Financeiro"_s);
        ASSERT_EQ(protocol.deliver(id), common::SearchCallbackProtocol::Delivery::Delivered);
    }
    // The tag also chooses the box: Form_Financeiro fills cbo_Conta_Contabil and
    // Form_Financeiro_Plus fills cbo_Conta_Contabil_Debito.
    void pickAccount(const QString& tag, qint64 id)
    {
        auto& protocol = common::searchProtocol(common::SearchKind::Account);
        protocol.setOpenerTag(tag);
        ASSERT_EQ(protocol.deliver(id), common::SearchCallbackProtocol::Delivery::Delivered);
    }
    // The filter period that holds every fixture.
    void widePeriod(QWidget& window)
    {
        type(window, u"txt_DataIinicial"_s, u"01/01/2024"_s);
        type(window, u"txt_DataFinal"_s, u"31/12/2024"_s);
    }
    // The window on the smallest screen, listing the fixtures' titles.
    void showListed(QWidget& window)
    {
        // Sized before it is shown, so the first layout is already that of the small screen.
        window.setGeometry(0, 0, kScreenWidth, kScreenHeight);
        window.show();
        widePeriod(window);
        click(&window, u"cmd_PESQUISAR"_s);
    }
    // A new receivable of the picked partner, typed into the frame (not saved).
    void typeNewTitle(finance::Form_Financeiro& window, const QString& due, const QString& value)
    {
        // The partner has to come first: without one the add button shows an error and the frame
        // stays closed. The kind is chosen next, and the boxes are filled once the frame is open.
        pickPartner(m_partner);
        click(&window, u"cmd_AdicionaManual"_s);
        find<QRadioButton>(window, u"opt_AReceber"_s)->click();
        type(window, u"txt_Titulo"_s, u"77-1"_s);
        type(window, u"txt_Vencimento"_s, due);
        type(window, u"txt_ValorTitulo"_s, value);
    }
    // Stores a title without the window, through the same writer module the program has for it.
    // The balance must be readable as a decimal, since the parsed result is dereferenced
    // unchecked.
    qint64 addTitle(bool receivable, const char* balance, const QDate& due, bool cancelled = false, const QString& number = u"T"_s)
    {
        finance::TitleRow row;
        row.receber = receivable;
        row.pagar = !receivable;
        row.idEntidade = m_partner;
        row.titulo = number;
        row.dataVencimento = due;
        row.valor = *Decimal::fromSql(QString::fromLatin1(balance));
        // The title goes to the company of the session; a test that needs one of another company
        // moves it there with an UPDATE.
        const qint64 id = finance::insertTitleRow(db(), { empresa(), common::AuditStamp::fromSession() }, row);
        if (cancelled)
            db().execute(u"UPDATE C_PAGAR_RECEBER SET CANCELADA = ? WHERE ID_C_PAGAR_RECEBER = ?"_s, { true, id });
        return id;
    }
    // Column 5 of the list shows the title's number.
    QStringList listedTitles(QWidget& window) { return column(list(window), 5); }

    testing_support::TestSession m_session;
    // Records the messages the window shows and answers its questions from a queue, so no dialog
    // waits for a user.
    platform::ScopedDialogs m_dialogs;
    qint64 m_partner = 0;
    qint64 m_other = 0;
};

TEST_F(Form_FinanceiroTest, AddingNeedsAPartnerAndOpensAnEmptyFrame)
{
    finance::Form_Financeiro window;
    window.show();
    EXPECT_EQ(window.windowTitle(), u"   Financeiro - Contas a Pagar e Receber"_s);
    // No partner is picked yet, so the click must give one message and leave the frame closed.
    click(&window, u"cmd_AdicionaManual"_s);
    ASSERT_EQ(messages(), QStringList { u"Selecione um Participante."_s });
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO"_s);
    EXPECT_FALSE(find<QWidget>(window, u"Frame_DetalheTitulo"_s)->isVisible());

    pickPartner(m_partner);
    EXPECT_EQ(text(window, u"txt_Entidade"_s), u"Quintara Ltda"_s);
    click(&window, u"cmd_AdicionaManual"_s);
    EXPECT_TRUE(find<QWidget>(window, u"Frame_DetalheTitulo"_s)->isVisible());
    // The day comes from the session's server date, not from the clock of the machine running the
    // test.
    EXPECT_EQ(text(window, u"txt_DataLancamento"_s), u"15/03/2024"_s);
    for (const char* amount : { "txt_ValorTitulo", "txt_Desconto", "txt_Acrescimo", "txt_valor_final", "txt_SaldoaBaixar" })
        EXPECT_EQ(text(window, QString::fromLatin1(amount)), u"0,00"_s) << amount;
    // A title that is not stored yet has nothing to settle, so both buttons are off.
    for (const char* name : { "cmd_BaixarTitulo", "cmd_BAIXAR" })
        EXPECT_FALSE(find<QWidget>(window, QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_NE(find<QWidget>(window, u"frame_Movimentos_host"_s)->layout(), nullptr);
}

TEST_F(Form_FinanceiroTest, ThreeMonthlyCopiesAreStoredTogetherOrNotAtAll)
{
    finance::Form_Financeiro window;
    window.show();
    typeNewTitle(window, u"31/01/2024"_s, u"100,00"_s);
    type(window, u"txt_Parcela_Atual"_s, u"1"_s);
    // Three is the number of titles in all, the first included, not three copies on top of it.
    type(window, u"txt_Replicar"_s, u"3"_s);

    // Inserts fail only once titles are already in the table, so the save breaks off part-way and
    // has rows to take back.
    testing_support::failWritesOf(db(), u"C_PAGAR_RECEBER"_s, u"INSERT"_s, u"(SELECT COUNT(*) FROM C_PAGAR_RECEBER) >= 2"_s);
    click(&window, u"cmd_Salvar_Financeiro"_s);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().back().startsWith(u"O título não foi salvo."_s)) << messages().back().toStdString();
    // Zero shows that the titles already written went back together with the failed one.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER"_s), 0);
    // The frame keeps what was typed, so the second click can save without typing anything again.
    EXPECT_EQ(text(window, u"txt_Vencimento"_s), u"31/01/2024"_s);
    testing_support::stopFailingWritesOf(db(), u"C_PAGAR_RECEBER"_s);

    click(&window, u"cmd_Salvar_Financeiro"_s);
    EXPECT_EQ(messages().back(), u"Salvo com Sucesso."_s);
    platform::Query q = db().select(u"SELECT Data_Vencimento, Parcela_Atual FROM C_PAGAR_RECEBER ORDER BY ID_C_PAGAR_RECEBER"_s);
    QList<QDate> dues;
    QList<qint64> parcels;
    while (q.next()) {
        dues << q.date(u"Data_Vencimento"_s);
        parcels << q.int64(u"Parcela_Atual"_s);
    }
    // One month after 31 January is 29 February, the last day of that month in a leap year. The
    // third date is 29 March and not 31 March, because each copy counts on from the one before it.
    EXPECT_EQ(dues, (QList<QDate> { QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 29) }));
    EXPECT_EQ(parcels, (QList<qint64> { 1, 2, 3 }));
    // The frame now holds the last copy, as a stored title.
    EXPECT_EQ(text(window, u"txt_Vencimento"_s), u"29/03/2024"_s);
    EXPECT_EQ(find<QLabel>(window, u"lbl_status_titulo"_s)->text(), u"REGULAR"_s);
    // The frame now belongs to a stored title, so saving again updates it and makes no further
    // copies.
    click(&window, u"cmd_Salvar_Financeiro"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER"_s), 3);
}

TEST_F(Form_FinanceiroTest, FinalValuesAreExactAndANegativeBalanceIsRefused)
{
    finance::Form_Financeiro window;
    window.show();
    // The date is typed without slashes and the value with thousands separators; after the save
    // the date box shows 01/02/2024.
    typeNewTitle(window, u"01022024"_s, u"1.234.567,89"_s);
    click(&window, u"cmd_Salvar_Financeiro"_s);
    EXPECT_EQ(messages().back(), u"Salvo com Sucesso."_s);
    EXPECT_EQ(text(window, u"txt_valor_final"_s), u"1.234.567,89"_s);
    EXPECT_EQ(text(window, u"txt_SaldoaBaixar"_s), u"1.234.567,89"_s);
    EXPECT_EQ(text(window, u"txt_Vencimento"_s), u"01/02/2024"_s);

    type(window, u"txt_ValorTitulo"_s, u"1.234,56"_s);
    type(window, u"txt_Acrescimo"_s, u"12,35"_s);
    type(window, u"txt_Desconto"_s, u"50,00"_s);
    // Leaving the box works out the final value before any save: 1.234,56 + 12,35 - 50,00 =
    // 1.196,91.
    leave(window, u"txt_Desconto"_s);
    EXPECT_EQ(text(window, u"txt_valor_final"_s), u"1.196,91"_s);
    click(&window, u"cmd_Salvar_Financeiro"_s);
    const auto stored = db().selectOne(u"SELECT Valor_Final, Valor_Saldo FROM C_PAGAR_RECEBER"_s);
    ASSERT_TRUE(stored);
    // Compared in whole cents, so a rounding error of one cent would show. Nothing is paid yet, so
    // the balance equals the final value.
    EXPECT_EQ(stored->decimal(u"Valor_Final"_s), Decimal::fromCents(119691));
    EXPECT_EQ(stored->decimal(u"Valor_Saldo"_s), Decimal::fromCents(119691));

    const int before = int(messages().size());
    // One cent too much: 1.234,56 + 12,35 - 1.246,92 = -0,01, the smallest balance that has to be
    // refused.
    type(window, u"txt_Desconto"_s, u"1.246,92"_s);
    click(&window, u"cmd_Salvar_Financeiro"_s);
    ASSERT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().back(), kNegative);
    EXPECT_EQ(text(window, u"txt_SaldoaBaixar"_s), u"-0,01"_s);
    // The stored discount is still the 50,00 of the save before, so the refused save wrote
    // nothing.
    EXPECT_EQ(db().selectOne(u"SELECT Valor_Desconto FROM C_PAGAR_RECEBER"_s)->decimal(u"Valor_Desconto"_s), Decimal::fromCents(5000));

    // One date that does not exist and one value that is not a number. The message has to name the
    // field that was wrong.
    for (const auto& [box, value, field] : { std::tuple { u"txt_Vencimento"_s, u"31/02/2024"_s, u"Vencimento"_s },
             { u"txt_ValorTitulo"_s, u"doze"_s, u"Valor do Título"_s } }) {
        // Takes back the discount that made the balance negative; otherwise the save could be
        // refused for that reason.
        type(window, u"txt_Desconto"_s, u"0,00"_s);
        const QString kept = text(window, box);
        type(window, box, value);
        click(&window, u"cmd_Salvar_Financeiro"_s);
        EXPECT_TRUE(messages().back().contains(field)) << messages().back().toStdString();
        // Puts the good value back, so the next round has a single wrong box.
        type(window, box, kept);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER"_s), 1);
}

TEST_F(Form_FinanceiroTest, MovingTheDueDateShowsTheStatusAfterTheSave)
{
    finance::Form_Financeiro window;
    window.show();
    typeNewTitle(window, u"10/03/2024"_s, u"10,00"_s);
    click(&window, u"cmd_Salvar_Financeiro"_s);
    // Both dates are measured against the original 10/03/2024, not against the date saved last:
    // 20/03 is later and gives PRORROGADO, 05/03 is earlier and gives ANTECIPADO.
    for (const auto& [due, status] : { std::pair { u"20/03/2024"_s, u"PRORROGADO"_s }, { u"05/03/2024"_s, u"ANTECIPADO"_s } }) {
        type(window, u"txt_Vencimento"_s, due);
        click(&window, u"cmd_Salvar_Financeiro"_s);
        EXPECT_EQ(find<QLabel>(window, u"lbl_status_titulo"_s)->text(), status);
        // Saving a moved date must leave the original alone, or the second round would compare
        // with 20/03.
        EXPECT_EQ(text(window, u"txt_vencimento_Original"_s), u"10/03/2024"_s);
    }
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER"_s), 1);
}

TEST_F(Form_FinanceiroTest, TotalsFollowTheKindsAndSkipCancelledTitles)
{
    // The box names do not tell what the totals mean: txt_Pago shows the receivables, 300,00,
    // txt_Atrasado the payables, 120,00, and txt_APagar the difference, 180,00. The cancelled
    // 50.00 is listed as a third row but added to none of them.
    addTitle(true, "300.00", QDate(2024, 3, 10));
    addTitle(false, "120.00", QDate(2024, 3, 11));
    addTitle(true, "50.00", QDate(2024, 3, 12), true);
    finance::Form_Financeiro window;
    window.show();
    widePeriod(window);
    click(&window, u"cmd_PESQUISAR"_s);
    EXPECT_EQ(list(window)->rowCount(), 3);
    EXPECT_EQ(text(window, u"txt_Pago"_s), u"300,00"_s);
    EXPECT_EQ(text(window, u"txt_Atrasado"_s), u"120,00"_s);
    EXPECT_EQ(text(window, u"txt_APagar"_s), u"180,00"_s);

    find<QCheckBox>(window, u"Check_CReceber"_s)->setChecked(false);
    click(&window, u"cmd_PESQUISAR"_s);
    // Column 1 shows the kind as a sign; a payable is (-).
    EXPECT_EQ(column(list(window), 1), QStringList { u"(-)"_s });
    EXPECT_EQ(text(window, u"txt_Pago"_s), u"0,00"_s);
    // With only payables listed the difference reads 0,00 and not -120,00.
    EXPECT_EQ(text(window, u"txt_APagar"_s), u"0,00"_s);

    find<QCheckBox>(window, u"Check_CPagar"_s)->setChecked(false);
    click(&window, u"cmd_PESQUISAR"_s);
    EXPECT_EQ(messages(), QStringList { u"Selecione uma opção de Movimento:\r\n- A Pagar \r\n- A Receber "_s });
    EXPECT_EQ(list(window)->rowCount(), 0);
    // With neither kind ticked the search stops at the message: the list is emptied, but the
    // totals stay as the last search left them.
    EXPECT_EQ(text(window, u"txt_Atrasado"_s), u"120,00"_s);

    // A seven-digit amount, to see both thousands separators in the total and in the list.
    addTitle(true, "9999999.99", QDate(2024, 6, 1), false, u"BIG"_s);
    find<QCheckBox>(window, u"Check_CReceber"_s)->setChecked(true);
    type(window, u"txt_titulo_pesquisa"_s, u"BIG"_s);
    click(&window, u"cmd_PESQUISAR"_s);
    EXPECT_EQ(text(window, u"txt_Pago"_s), u"9.999.999,99"_s);
    EXPECT_EQ(list(window)->listModel()->text(0, 10), u"9.999.999,99"_s);
}

TEST_F(Form_FinanceiroTest, ASettlementReloadsTheOpenTitleAndTheList)
{
    const qint64 id = addTitle(true, "1196.91", QDate(2024, 3, 10));
    finance::Form_Financeiro window;
    window.show();
    widePeriod(window);
    click(&window, u"cmd_PESQUISAR"_s);
    doubleClickRow(list(window), 0);
    ASSERT_TRUE(find<QWidget>(window, u"Frame_DetalheTitulo"_s)->isVisible());
    // The search named no partner; this one comes from the title that was opened.
    EXPECT_EQ(window.idEntidadeTitulo(), m_partner);

    // What the settlement panel stores, then tells the window.
    db().execute(u"UPDATE C_PAGAR_RECEBER SET Valor_Pago = 600, Valor_Saldo = 596.91 WHERE ID_C_PAGAR_RECEBER = ?"_s, { id });
    // The UPDATE went past the window, so the new amounts can show only if title and list are both
    // read again: 1.196,91 - 600,00 = 596,91.
    window.RECARREGAR_TITULO_E_LISTA(id);
    EXPECT_EQ(text(window, u"txt_valor_Pago"_s), u"600,00"_s);
    EXPECT_EQ(text(window, u"txt_SaldoaBaixar"_s), u"596,91"_s);
    EXPECT_EQ(list(window)->listModel()->text(0, 13), u"600,00"_s);

    // Opened from a list without partner: closing it leaves the list without partner.
    click(&window, u"cmd_FecharFrame"_s);
    // The partner of the title must not stay behind as a filter, or the next search would list
    // that partner alone.
    EXPECT_EQ(window.idEntidadeTitulo(), 0);
    EXPECT_EQ(list(window)->rowCount(), 1);
}

TEST_F(Form_FinanceiroTest, TheOpenTitleIsSettledInPartThenInFullFromTheList)
{
    const qint64 id = addTitle(true, "1196.91", QDate(2024, 3, 10));
    // Reads the balance anew at each call. The text is turned into a decimal before comparing, so
    // 0 and 0.00 count as equal.
    auto stored = [&] {
        return db().scalar(u"SELECT Valor_Saldo FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { id }).toString();
    };
    finance::Form_Financeiro window;
    // The smallest screen: the title and its settlement must be usable on it.
    showListed(window);
    doubleClickRow(list(window), 0);
    // Opened from the list, the title is stored, so it can be settled, unlike the new one in the
    // first test.
    ASSERT_TRUE(find<QWidget>(window, u"cmd_BaixarTitulo"_s)->isEnabled());
    checkScreen(&window, u"Form_Financeiro-titulo"_s);

    click(&window, u"cmd_BaixarTitulo"_s);
    ASSERT_TRUE(find<QWidget>(window, u"frame_Movimentos"_s)->isVisible());
    checkScreen(&window, u"Form_Financeiro-baixa"_s);
    for (const char* name : { "txt_Valor", "cmd_SalvarMovimento", "cmd_FECHAR", "cmd_Salvar_Financeiro", "cmd_FecharFrame" })
        EXPECT_TRUE(usableOnScreen(&window, QString::fromLatin1(name)));
    // A new settlement proposes the whole open balance, and the test then lowers it to a part.
    EXPECT_EQ(text(window, u"txt_Valor"_s), u"1.196,91"_s);
    type(window, u"txt_Valor"_s, u"600,00"_s);
    click(&window, u"cmd_SalvarMovimento"_s);
    // The detail frame shows what was stored, and so does the list.
    EXPECT_EQ(text(window, u"txt_valor_Pago"_s), u"600,00"_s);
    EXPECT_EQ(text(window, u"txt_SaldoaBaixar"_s), u"596,91"_s);
    EXPECT_EQ(Decimal::fromSql(stored()), Decimal::fromSql(u"596.91"_s));

    click(&window, u"cmd_FecharFrame"_s);
    // Settling from the list works on the selected row, with the frame closed. After the 600,00 it
    // takes the remaining 596,91, which brings the balance to 0.
    clickRow(list(window), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window, u"cmd_BAIXAR"_s);
    EXPECT_EQ(Decimal::fromSql(stored()), Decimal::fromSql(u"0"_s));
    // The list is read again: a settled title is no longer among those to settle.
    EXPECT_EQ(list(window)->rowCount(), 0);
}

// A settlement's kind proposes its amount and accounts and is not stored itself: chosen where
// it leaves them as the new settlement proposed (Título), VOLTAR asks nothing; where it moves
// them (Desconto), VOLTAR asks, and No keeps the frame with the kind's amount.
TEST_F(Form_FinanceiroTest, ASettlementsKindIsWorkOnlyWhereItMovesTheAmountOrTheAccounts)
{
    const qint64 id = addTitle(true, "1196.91", QDate(2024, 3, 10));
    finance::Form_Financeiro window;
    showListed(window);
    doubleClickRow(list(window), 0);
    // The radio button, the amount it proposes, and whether leaving the frame has to ask.
    struct Case {
        const char* option;
        const char* amount;
        bool asks;
    };
    for (const Case& c : { Case { "Opt_Lan_Mov_Titulo", "1.196,91", false }, Case { "Opt_Lan_Mov_Desconto", "0,00", true } }) {
        SCOPED_TRACE(c.option);
        click(&window, u"cmd_BaixarTitulo"_s);
        ASSERT_TRUE(find<QWidget>(window, u"frame_Movimentos"_s)->isVisible());
        auto* option = find<QRadioButton>(window, QString::fromLatin1(c.option));
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2)); // on its circle
        ASSERT_TRUE(option->isChecked());
        EXPECT_EQ(text(window, u"txt_Valor"_s), QString::fromUtf8(c.amount));
        // Messages add up over both rounds, so the number of questions before the click is taken
        // off afterwards.
        const qsizetype askedBefore = messages().count(u"Deseja sair sem salvar?"_s);
        if (c.asks)
            m_dialogs->answerMessage(DialogAnswer::No);
        click(&window, u"cmd_FECHAR"_s);
        EXPECT_EQ(messages().count(u"Deseja sair sem salvar?"_s) - askedBefore, c.asks ? 1 : 0);
        EXPECT_EQ(find<QWidget>(window, u"frame_Movimentos"_s)->isVisible(), c.asks) << "only a question answered No keeps the frame";
        if (c.asks) {
            EXPECT_EQ(text(window, u"txt_Valor"_s), QString::fromUtf8(c.amount));
            // Yes leaves without saving and closes the frame, which the check at the end of the
            // round relies on.
            m_dialogs->answerMessage(DialogAnswer::Yes);
            click(&window, u"cmd_FECHAR"_s);
        }
        ASSERT_FALSE(find<QWidget>(window, u"frame_Movimentos"_s)->isVisible());
    }
    // Choosing a kind and leaving must not have stored a movement in either round.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ?"_s, { id }), 0);
}

// "BAIXAR" settles the value and balance the list showed: a title another workstation
// retyped after the list was read is refused, nothing settled, and the list is read again.
TEST_F(Form_FinanceiroTest, ChangedMeanwhileBaixarSettlesOnlyWhatTheListShowed)
{
    const qint64 id = addTitle(true, "25.00", QDate(2024, 3, 10));
    finance::Form_Financeiro window;
    showListed(window);
    ASSERT_EQ(list(window)->rowCount(), 1);
    EXPECT_EQ(list(window)->listModel()->text(0, 10), u"25,00"_s);
    {
        // A second connection stands for the other workstation. The block ends its life before the
        // window goes on.
        auto other = m_session.openAnother();
        // All three amounts change together, as when the title is retyped with a value of 60; the
        // list still shows 25,00.
        other->execute(u"UPDATE C_PAGAR_RECEBER SET Valor = ?, Valor_Final = ?, Valor_Saldo = ? WHERE ID_C_PAGAR_RECEBER = ?"_s,
            { QVariant::fromValue(*Decimal::fromSql(u"60"_s)), QVariant::fromValue(*Decimal::fromSql(u"60"_s)),
                QVariant::fromValue(*Decimal::fromSql(u"60"_s)), id });
    }
    clickRow(list(window), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window, u"cmd_BAIXAR"_s);
    EXPECT_TRUE(messages().contains(u"O Título foi alterado em outra estação."_s)) << messages().join(u" | "_s).toStdString();
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER_MOV WHERE ID_C_PAGAR_RECEBER = ?"_s, { id }), 0);
    // Still the other workstation's 60: neither settled to 0 nor reduced by the 25 the list
    // showed.
    EXPECT_EQ(Decimal::fromVariant(db().scalar(u"SELECT Valor_Saldo FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { id })),
        *Decimal::fromSql(u"60"_s));
    // The list shows what is stored, and settling that is stored.
    EXPECT_EQ(list(window)->listModel()->text(0, 10), u"60,00"_s);
    // The list now shows 60,00, which matches the stored title, so the same steps go through and
    // settle it in full.
    clickRow(list(window), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window, u"cmd_BAIXAR"_s);
    EXPECT_EQ(Decimal::fromVariant(db().scalar(u"SELECT Valor_Saldo FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { id })),
        Decimal());
}

TEST_F(Form_FinanceiroTest, AnUnreadableStartDateIsToldAndDropsThePeriod)
{
    // Due in 2019, far outside the typed end of the period; the list can show it only when no
    // period is applied.
    addTitle(true, "5.00", QDate(2019, 5, 1));
    finance::Form_Financeiro window;
    window.show();
    type(window, u"txt_DataIinicial"_s, u"31/02/2024"_s);
    leave(window, u"txt_DataIinicial"_s);
    ASSERT_EQ(messages(), QStringList { u"Data Inicial incorreta! Verifique por favor."_s });
    EXPECT_EQ(m_dialogs->messages().back().title, u"ERRO."_s);
    // The wrong text stays in the box for the user to correct.
    EXPECT_EQ(text(window, u"txt_DataIinicial"_s), u"31/02/2024"_s);
    click(&window, u"cmd_PESQUISAR"_s);
    EXPECT_EQ(list(window)->rowCount(), 1);

    click(&window, u"cmd_limpar"_s);
    const QDate today = QDate::currentDate();
    // Clearing starts the period on the first day of the current month by the machine's clock, not
    // by the session's date.
    EXPECT_EQ(text(window, u"txt_DataIinicial"_s), QDate(today.year(), today.month(), 1).toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(list(window)->rowCount(), 0);
}

TEST_F(Form_FinanceiroTest, TitleTextPrefixHostileTextAndOverdueTitles)
{
    // The first two start with 12; 312-1 merely contains it and must not be found.
    for (const QString& number : { u"123-1"_s, u"12-4"_s, u"312-1"_s })
        addTitle(true, "1.00", QDate(2024, 3, 14), false, number);
    // Due on the session's own date, which does not count as overdue yet.
    addTitle(true, "1.00", QDate(2024, 3, 15), false, u"HOJE"_s);
    addTitle(true, "1.00", QDate(2024, 3, 14), false, u"OUTRA"_s);
    // addTitle writes for the session's company, so the title is moved to the other one
    // afterwards.
    db().execute(u"UPDATE C_PAGAR_RECEBER SET ID_EMPRESA = ? WHERE Titulo = ?"_s, { m_other, u"OUTRA"_s });
    finance::Form_Financeiro window;
    window.show();
    widePeriod(window);
    type(window, u"txt_titulo_pesquisa"_s, u"12"_s);
    click(&window, u"cmd_PESQUISAR"_s);
    EXPECT_EQ(listedTitles(window), (QStringList { u"123-1"_s, u"12-4"_s }));
    // Taken as part of the query, this condition would be true for each title and list them all;
    // as a plain prefix it matches none and raises no error message.
    type(window, u"txt_titulo_pesquisa"_s, u"1' OR '1'='1"_s);
    click(&window, u"cmd_PESQUISAR"_s);
    EXPECT_TRUE(listedTitles(window).isEmpty());
    EXPECT_TRUE(messages().isEmpty());

    type(window, u"txt_titulo_pesquisa"_s, QString());
    find<QRadioButton>(window, u"Opt_Atrasados"_s)->click();
    click(&window, u"cmd_PESQUISAR"_s);
    // Of the five titles, the three numbered ones due on 14/03 are left: HOJE falls on the
    // session's date and OUTRA belongs to the other company.
    EXPECT_EQ(listedTitles(window).size(), 3);
    EXPECT_FALSE(listedTitles(window).contains(u"HOJE"_s));
    EXPECT_FALSE(listedTitles(window).contains(u"OUTRA"_s));
}

TEST_F(Form_FinanceiroTest, AccountsArePickedAndProposedFromTheMap)
{
    const auto account = [&](const char* code, const char* name) {
        return db().insert(u"PLANO_DE_CONTAS"_s, u"ID_PLANO_DE_CONTA"_s,
            { { u"Conta_Contabil"_s, QString::fromLatin1(code) }, { u"DESCRICAO"_s, QString::fromLatin1(name) }, { u"ID_EMPRESA"_s, empresa() } });
    };
    const qint64 picked = account("1.1.1", "Caixa");
    const qint64 mapped = account("2.1.1", "Fornecedores");
    // The entry applies to a supplier, a provision and the credit side. It therefore fits a
    // payable and not a receivable, and it fills only the first account box.
    db().insert(u"PLANO_DE_CONTAS_MAPA"_s, u"ID_MAPA_CONTAS"_s,
        { { u"ID_EMPRESA"_s, empresa() }, { u"ID_ENTIDADE"_s, m_partner }, { u"ID_PLANO_DE_CONTA"_s, mapped }, { u"Fornecedor"_s, true },
            { u"Provisao"_s, true }, { u"Credito"_s, true } });

    finance::Form_Financeiro window;
    window.show();
    typeNewTitle(window, u"10/03/2024"_s, u"10,00"_s);
    // The new title is a receivable, and the map has no customer entry for this partner, so
    // nothing is proposed.
    EXPECT_TRUE(text(window, u"cbo_Conta_Contabil"_s).isEmpty());
    find<QRadioButton>(window, u"opt_APagar"_s)->click();
    EXPECT_EQ(text(window, u"cbo_Conta_Contabil"_s), u"Fornecedores / 2.1.1"_s);
    EXPECT_TRUE(text(window, u"cbo_Conta_Contabil_Debito"_s).isEmpty());

    // The debit account has no proposal and is picked by hand; the box shows the name first and
    // then the code.
    pickAccount(u"Form_Financeiro_Plus"_s, picked);
    EXPECT_EQ(text(window, u"cbo_Conta_Contabil_Debito"_s), u"Caixa / 1.1.1"_s);
    click(&window, u"cmd_Salvar_Financeiro"_s);
    auto row = db().selectOne(u"SELECT ID_Conta_Contabil, ID_Conta_Contabil_Debito, C_PAGAR FROM C_PAGAR_RECEBER"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil"_s), mapped);
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil_Debito"_s), picked);
    EXPECT_TRUE(row->flag(u"C_PAGAR"_s));

    // A stored title keeps its accounts when its kind is switched; an emptied box stores 0.
    find<QRadioButton>(window, u"opt_AReceber"_s)->click();
    // For a new title the switch of kind changed the proposal; for a stored one the account is
    // kept, although the map has no entry for a receivable.
    EXPECT_EQ(text(window, u"cbo_Conta_Contabil"_s), u"Fornecedores / 2.1.1"_s);
    pickAccount(u"Form_Financeiro"_s, picked);
    type(window, u"cbo_Conta_Contabil_Debito"_s, QString());
    click(&window, u"cmd_Salvar_Financeiro"_s);
    row = db().selectOne(u"SELECT ID_Conta_Contabil, ID_Conta_Contabil_Debito FROM C_PAGAR_RECEBER"_s);
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil"_s), picked);
    EXPECT_EQ(row->int64(u"ID_Conta_Contabil_Debito"_s), 0);
}

TEST_F(Form_FinanceiroTest, HostileTextRoundTripsAndDeleteHidesTheTitle)
{
    // Filled up to exactly 10000 characters, line break included, so a cut at the end of a long
    // note would show.
    const QString note = kHostile + u"\n"_s + QString(10000 - kHostile.size() - 1, u'x');
    finance::Form_Financeiro window;
    window.show();
    typeNewTitle(window, u"10/03/2024"_s, u"10,00"_s);
    type(window, u"txt_Titulo"_s, kHostile);
    find<QPlainTextEdit>(window, u"txt_Observacoes"_s)->setPlainText(note);
    click(&window, u"cmd_Salvar_Financeiro"_s);
    ASSERT_EQ(messages().back(), u"Salvo com Sucesso."_s);
    click(&window, u"cmd_FecharFrame"_s);

    widePeriod(window);
    click(&window, u"cmd_PESQUISAR"_s);
    const int row = rowWith(list(window), 5, kHostile);
    // A negative row means the text was not found, and the row is needed for the double click.
    ASSERT_GE(row, 0);
    doubleClickRow(list(window), row);
    ASSERT_TRUE(find<QWidget>(window, u"Frame_DetalheTitulo"_s)->isVisible());
    EXPECT_EQ(text(window, u"txt_Titulo"_s), kHostile);
    EXPECT_EQ(find<QPlainTextEdit>(window, u"txt_Observacoes"_s)->toPlainText(), note);
    // Copies are made when a title is first saved, so the box is off for a stored one.
    EXPECT_FALSE(find<QLineEdit>(window, u"txt_Replicar"_s)->isEnabled());
    click(&window, u"cmd_FecharFrame"_s);

    // The row is looked up again by its text, so the right title is deleted whatever its place in
    // the list.
    clickRow(list(window), rowWith(list(window), 5, kHostile));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(&window, u"cmd_EXCLUIR"_s);
    EXPECT_EQ(m_dialogs->messages().back().title, u"EXCLUINDO"_s);
    EXPECT_EQ(list(window)->rowCount(), 0);
    // The row is still in the table with EXCLUIDO set; the list merely stops showing it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM C_PAGAR_RECEBER WHERE EXCLUIDO = ?"_s, { true }), 1);
}

} // namespace
