// The requisition window driven as a user would, on both engines.
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListModel.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"
#include "purchasing/Requisitions.h"
#include "purchasing/ui/form_Requisicao.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::find;

namespace {

// Drives the requisition window through its named widgets and checks three things after each step:
// the list, the recorded messages and the stored rows. The fixture fixes the session's date, user
// and company and adds the item the rows refer to; the helpers then find, fill and click controls
// by name. Rows are mostly written straight to the table before the window opens, so that it loads
// them in the state a test needs. Questions are answered through m_dialogs, whose answer must be
// set before the click that asks, and messages pile up there for the length of a test.
class form_RequisicaoTest : public ::testing::Test {
protected:
    form_RequisicaoTest()
    {
        common::Session& session = m_session.session();
        // The tests depend on this date: it gives the period 01/02 to 28/02 the window opens with,
        // the date of a new requisition and the limit for an overdue need date.
        session.DATA_SERVIDOR = QDate(2026, 2, 15);
        session.login.USUARIO_LOGADO = u"demo"_s;
        const qint64 owner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner } });
        // A second company under the same owner. Rows given to it show whether the window keeps to
        // the company that is logged in.
        m_other = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, owner } });
        session.login.ID_EMPRESA_LOGADA = m_empresa;
        const qint64 unit = db().insert(u"UNIDADES"_s, u"ID_Unidade"_s, { { u"Unidade"_s, u"KG"_s } });
        // Looked up by name because the purpose is expected to be in the table already; if it were
        // missing, toLongLong would turn the empty result into 0.
        const qint64 compra
            = db().scalar(u"SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, { u"COMPRA"_s }).toLongLong();
        m_item = db().insert(u"ITEM"_s, u"ID_ITEM"_s,
            { { u"DESCRI_EXT_ITEM"_s, u"AREIA FINA"_s }, { u"ID_Unidade"_s, unit }, { u"ID_FINALIDADE_PROD"_s, compra } });
    }

    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // The window is built after the test has written its rows and is shown at once, so it must be
    // opened last in the set-up. The caller owns it.
    std::unique_ptr<purchasing::form_Requisicao> open()
    {
        auto window = std::make_unique<purchasing::form_Requisicao>();
        window->show();
        return window;
    }
    platform::ListView* list(QWidget& window) { return find<platform::ListView>(window, u"ListV_ItensRequisicao"_s); }
    void type(QWidget& window, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(window, name);
        // A fatal assertion in a helper leaves the helper alone and the calling test goes on, but
        // it does prevent a null pointer from being used below.
        ASSERT_NE(box, nullptr);
        box->clear();
        // insert() passes through the box's validator, as typing does, whereas setText() would
        // bypass it. With an empty text the box simply stays cleared.
        box->insert(text);
    }
    QString text(QWidget& window, const QString& name) { return find<QLineEdit>(window, name)->text(); }
    void click(QWidget& window, const QString& name) { testing_support::click(&window, name); }
    QStringList messages() { return testing_support::messageTexts(m_dialogs); }
    // Writes a requisition directly, without the save's checks, so a test can start from any
    // combination of flags. Company 0 stands for the logged-in one, and the default registration
    // date, 3 February, falls inside the month the window opens on.
    qint64 stored(const QDate& prazo, qint64 company = 0, bool aprovada = false, bool reprovada = false, const QDate& date = QDate(2026, 2, 3))
    {
        return db().insert(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s,
            { { u"ID_EMPRESA"_s, company ? company : m_empresa }, { u"ID_ITEM"_s, m_item }, { u"QUANTIDADE"_s, 4 },
                { u"PRAZO_REQUISICAO"_s, prazo }, { u"DATA_CADASTRO"_s, date }, { u"SOLICITANTE"_s, u"ana"_s },
                { u"APROVADA"_s, aprovada }, { u"REPROVADA"_s, reprovada }, { u"Pedido_Gerado"_s, false }, { u"EXCLUIDO"_s, false } });
    }
    std::pair<bool, bool> flags(qint64 id)
    {
        // The row is used without a check, so the id must exist. The pair is approved first,
        // rejected second: (false, false) is pending and (false, true) cancelled.
        const auto row = db().selectOne(u"SELECT APROVADA, REPROVADA FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s, { id });
        return { row->flag(u"APROVADA"_s), row->flag(u"REPROVADA"_s) };
    }
    void choose(QWidget& window, const QString& option) { find<QRadioButton>(window, option)->click(); }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    qint64 m_empresa = 0;
    qint64 m_other = 0;
    qint64 m_item = 0;
};

TEST_F(form_RequisicaoTest, OpensOnTheMonthsPendingRequisitionsWithOverdueNeedDatesInRed)
{
    // Stored before the row due today on purpose: the list must put the earlier need date first,
    // not the lower id.
    const qint64 tomorrow = stored(QDate(2026, 2, 16));
    const qint64 today = stored(QDate(2026, 2, 15));
    (void)stored(QDate(2026, 2, 10), m_other);
    (void)stored(QDate(2026, 2, 10), 0, false, false, QDate(2026, 1, 30));
    auto window = open();
    EXPECT_EQ(window->windowTitle(), u"Requisição de Compras"_s);
    EXPECT_EQ(text(*window, u"txt_DataInicial"_s), u"01/02/2026"_s);
    EXPECT_EQ(text(*window, u"txt_DataFinal"_s), u"28/02/2026"_s);
    EXPECT_TRUE(find<QRadioButton>(*window, u"opt_pendente"_s)->isChecked());
    // Four rows exist, but one belongs to the other company and one was registered on 30 January,
    // so two remain.
    ASSERT_EQ(list(*window)->rowCount(), 2);
    EXPECT_EQ(list(*window)->key(0), today);
    EXPECT_EQ(list(*window)->key(1), tomorrow);
    EXPECT_TRUE(list(*window)->listModel()->isCheckable());
    const QColor red(255, 0, 0);
    // A need date equal to the server's date already counts as overdue: the 15th is red on the
    // 15th, the 16th is not.
    EXPECT_EQ(list(*window)->listModel()->row(0).foreground.value(6), red);
    EXPECT_EQ(list(*window)->listModel()->row(1).foreground.value(6), QColor(0, 64, 64));
    EXPECT_EQ(list(*window)->listModel()->text(0, 5), u"4,00"_s);

    // Without a period every month is listed.
    type(*window, u"txt_DataFinal"_s, {});
    click(*window, u"cmd_atualizar"_s);
    EXPECT_EQ(list(*window)->rowCount(), 3);
    EXPECT_TRUE(messages().isEmpty());
}

// The requisition entry, opened as a user opens it, pictured at 1366×768 with no control
// crushed below its text or off the screen.
TEST_F(form_RequisicaoTest, TheEntryIsUsableOnTheSmallScreen)
{
    auto window = open();
    window->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
    // Lets the resize and layout events run before the next step; the same is needed after the
    // entry opens, or the check would measure controls that have not yet been placed.
    QApplication::processEvents();
    click(*window, u"cmd_AdicionarItens"_s);
    QApplication::processEvents();
    testing_support::checkScreen(window.get(), u"form_Requisicao-entrada"_s);
}

TEST_F(form_RequisicaoTest, ANewRequisitionIsCheckedThenSaved)
{
    // Belongs to the other company and is marked deleted, yet it still counts for the number
    // offered: the highest id is 57, so the entry shows 58.
    db().insert(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, { { u"ID_REQUISICAO"_s, 57 }, { u"ID_EMPRESA"_s, m_other }, { u"EXCLUIDO"_s, true } });
    auto window = open();
    click(*window, u"cmd_AdicionarItens"_s);
    EXPECT_EQ(text(*window, u"txt_N_Requisicao"_s), u"58"_s);
    EXPECT_EQ(text(*window, u"txt_DataRequisicao"_s), u"15/02/2026"_s);
    EXPECT_EQ(text(*window, u"txt_Solicitante"_s), u"demo"_s);
    // The list is locked while the entry is open, so another row can't be picked in the middle of
    // an edit.
    EXPECT_FALSE(list(*window)->isEnabled());
    // Nothing has been chosen yet, so this attempt stops at the missing item. Each of the three
    // refused attempts adds one message and leaves the entry open for the next correction.
    click(*window, u"cmd_SalvarItem"_s);
    testing_support::pick(find<platform::ComboBox>(*window, u"cbo_Produto"_s), u"AREIA FINA"_s);
    EXPECT_EQ(text(*window, u"txt_UnidadeMedida"_s), u"KG"_s);
    type(*window, u"txt_PrazoEntrega"_s, u"31/02/2026"_s);
    click(*window, u"cmd_SalvarItem"_s);
    type(*window, u"txt_Quantidade"_s, u"abc"_s);
    type(*window, u"txt_PrazoEntrega"_s, u"20/02/2026"_s);
    click(*window, u"cmd_SalvarItem"_s);
    // The order shows how the checks run. The second attempt complains about the impossible date
    // 31/02 and not about the quantity, which is still empty at that point; the third gets past
    // the date and stops at "abc".
    EXPECT_EQ(messages(), (QStringList { u"Adicione um Item válido."_s, u"A data informada em Prz.Necessidade não é válida (use dd/mm/aaaa)."_s,
                              u"O valor informado em Quantidade não é um número (use só algarismos, com vírgula antes dos decimais)."_s }));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO WHERE EXCLUIDO = ?"_s, { false }), 0);
    // A refused save must keep what was typed, so that the user corrects one box instead of
    // starting again.
    EXPECT_EQ(text(*window, u"txt_PrazoEntrega"_s), u"20/02/2026"_s);

    // Quotes, a semicolon and a comment mark must come back as plain text, which holds as long as
    // the value is bound and not pasted into the statement.
    const QString hostile = u"D'Ávila'; DROP TABLE COMPRAS_PEDIDO; --"_s;
    type(*window, u"txt_Quantidade"_s, {});
    type(*window, u"txt_ReferenciaCliente"_s, u"OS 12"_s);
    find<QPlainTextEdit>(*window, u"txt_Obs"_s)->setPlainText(hostile);
    click(*window, u"cmd_SalvarItem"_s);
    // Still the three refusals from before: a successful save closes the entry without a message.
    EXPECT_EQ(messages().size(), 3);
    EXPECT_FALSE(find<QWidget>(*window, u"frame_AdicionarItens"_s)->isVisible());
    ASSERT_EQ(list(*window)->rowCount(), 1);
    const auto row = db().selectOne(u"SELECT * FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO = ?"_s, { list(*window)->key(0) });
    // The quantity box was emptied before saving. That is accepted, and the value reads back as
    // zero.
    EXPECT_EQ(row->decimal(u"QUANTIDADE"_s), platform::Decimal());
    EXPECT_EQ(row->text(u"OBS"_s), hostile);
    EXPECT_EQ(row->int64(u"ID_ITEM"_s), m_item);
    EXPECT_EQ(row->date(u"PRAZO_REQUISICAO"_s), QDate(2026, 2, 20));
    EXPECT_EQ(row->text(u"SOLICITANTE"_s), u"demo"_s);
}

TEST_F(form_RequisicaoTest, TwoTickedRowsAreSentAndARowCancelledMeanwhileStaysCancelled)
{
    const qint64 first = stored(QDate(2026, 2, 20));
    const qint64 second = stored(QDate(2026, 2, 21));
    const qint64 third = stored(QDate(2026, 2, 22));
    auto window = open();
    // Nothing is ticked at this point, so the window complains before it gets as far as asking for
    // confirmation.
    click(*window, u"cmd_aprovar_Req"_s);
    EXPECT_EQ(messages(), QStringList { u"Selecione pelo menos uma Requisição para Aprovar."_s });
    for (int row = 0; row < 3; ++row)
        list(*window)->setChecked(row, true);
    // Another workstation cancels the third one after the tick.
    db().execute(u"UPDATE COMPRAS_REQUISICAO SET REPROVADA = ? WHERE ID_REQUISICAO = ?"_s, { true, third });
    // Answering No must leave the rows as they are. The ticks survive it, since the next click
    // sends the same rows without ticking them again.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(*window, u"cmd_aprovar_Req"_s);
    EXPECT_EQ(flags(first), std::make_pair(false, false));
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_aprovar_Req"_s);
    EXPECT_EQ(messages().back(), u"Requisição(ões) Enviada(s) com Sucesso."_s);
    EXPECT_EQ(flags(first), std::make_pair(true, false));
    EXPECT_EQ(flags(second), std::make_pair(true, false));
    // The third row was still ticked in this window, but the sending goes by the stored state, so
    // it stays cancelled and does not end up with both flags set.
    EXPECT_EQ(flags(third), std::make_pair(false, true));
    // The pending view is empty afterwards: two rows were sent and the third is cancelled.
    EXPECT_EQ(list(*window)->rowCount(), 0);

    choose(*window, u"opt_aprovadas"_s);
    ASSERT_EQ(list(*window)->rowCount(), 2);
    EXPECT_FALSE(list(*window)->listModel()->isCheckable());
    EXPECT_EQ(list(*window)->listModel()->row(0).foreground.value(3), QColor(0, 192, 0));

    // A row of the sent view clicked: the pending ones are then refused.
    testing_support::clickRow(list(*window), 0);
    // The pending list has no rows now, so the two buttons below act on the row remembered from
    // the sent view. Both must refuse it because it has already been sent.
    choose(*window, u"opt_pendente"_s);
    click(*window, u"cmd_cancelar_req"_s);
    click(*window, u"cmd_excluir_req"_s);
    EXPECT_EQ(messages().mid(messages().size() - 2),
        (QStringList { u"Requisição já sofreu uma ação."_s, u"Requisição já sofreu uma ação."_s }));
}

// Every ticked row deleted or sent by another workstation after the tick: sending or
// cancelling changes nothing and says so, never "com Sucesso".
TEST_F(form_RequisicaoTest, TickedRowsGoneElsewhereAreToldNoneChanged)
{
    // A user other than the logged-in "demo", so that a stray write by this window would show up
    // in USUARIO_ULT_ALT even if the flags came out the same.
    const common::AuditStamp theirs { QDate(2026, 2, 4), QTime(8, 15), u"bYq"_s };
    for (const QString& button : { u"cmd_aprovar_Req"_s, u"cmd_cancelar_req"_s }) {
        SCOPED_TRACE(button.toStdString());
        const qint64 deleted = stored(QDate(2026, 2, 20));
        const qint64 sent = stored(QDate(2026, 2, 21));
        // Opened before the other connection makes its changes, so the ticks below refer to rows
        // as they were loaded. Rows from the first round are no longer pending and don't appear in
        // the second, which is why two are expected each time.
        auto window = open();
        ASSERT_EQ(list(*window)->rowCount(), 2);
        list(*window)->setChecked(0, true);
        list(*window)->setChecked(1, true);
        {
            // Works on a connection of its own, released at the end of the block before this
            // window acts. The approval must report one changed row, or the set-up would prove
            // nothing.
            auto other = m_session.openAnother();
            purchasing::EXCLUIR_REQUISICAO(*other, theirs, m_empresa, deleted);
            ASSERT_EQ(purchasing::APROVAR_REQUISICAO(*other, theirs, m_empresa, { sent }), 1);
        }
        const QString state = u"SELECT APROVADA, REPROVADA, EXCLUIDO, USUARIO_ULT_ALT FROM COMPRAS_REQUISICAO WHERE ID_REQUISICAO IN (?, ?) "
                              u"ORDER BY ID_REQUISICAO"_s;
        // Turns both rows into text in a fixed order, so a single comparison covers the flags and
        // the last user. It is taken once after the other workstation's changes and once after the
        // click.
        const auto snapshot = [&] {
            QStringList rows;
            platform::Query query = db().select(state, { deleted, sent });
            while (query.next())
                rows << u"%1 %2 %3 %4"_s.arg(query.flag(u"APROVADA"_s))
                            .arg(query.flag(u"REPROVADA"_s))
                            .arg(query.flag(u"EXCLUIDO"_s))
                            .arg(query.text(u"USUARIO_ULT_ALT"_s));
            return rows;
        };
        const QStringList before = snapshot();
        m_dialogs->answerMessage(DialogAnswer::Yes);
        click(*window, button);
        EXPECT_EQ(messages().back(), QString::fromUtf8(purchasing::kNoRequisitionChangedMessage));
        // Messages from both rounds are still in the list, so the second round checks the first
        // one's again.
        EXPECT_TRUE(messages().filter(u"com Sucesso"_s).isEmpty()) << messages().join(u'|').toStdString();
        EXPECT_EQ(snapshot(), before) << "nothing written";
        EXPECT_EQ(list(*window)->rowCount(), 0) << "the list shows what is stored";
    }
}

TEST_F(form_RequisicaoTest, ACancelledRequisitionOpenedAndConfirmedIsPendingAgain)
{
    const qint64 cancelled = stored(QDate(2026, 2, 20), 0, false, true);
    const qint64 generated = stored(QDate(2026, 2, 20), 0, true, false);
    // Approved and with an order already generated, so reopening it must lead to a different
    // result from the cancelled one.
    db().execute(u"UPDATE COMPRAS_REQUISICAO SET Pedido_Gerado = ? WHERE ID_REQUISICAO = ?"_s, { true, generated });
    auto window = open();
    choose(*window, u"opt_canceladas"_s);
    ASSERT_EQ(list(*window)->rowCount(), 1);
    testing_support::clickRow(list(*window), 0);
    // The click selects the row and the double click opens it in the entry, where the stored
    // quantity 4 is shown as 4,00.
    testing_support::doubleClickRow(list(*window), 0);
    EXPECT_EQ(text(*window, u"txt_N_Requisicao"_s), QString::number(cancelled));
    EXPECT_EQ(find<platform::ComboBox>(*window, u"cbo_Produto"_s)->currentText(), u"AREIA FINA"_s);
    EXPECT_EQ(text(*window, u"txt_Quantidade"_s), u"4,00"_s);
    click(*window, u"cmd_SalvarItem"_s);
    // Saving the entry unchanged is enough to clear the rejected flag. The row then leaves the
    // cancelled view, which is why the list is empty below.
    EXPECT_EQ(flags(cancelled), std::make_pair(false, false));
    EXPECT_EQ(list(*window)->rowCount(), 0);

    choose(*window, u"opt_aprovadas"_s);
    testing_support::clickRow(list(*window), 0);
    testing_support::doubleClickRow(list(*window), 0);
    click(*window, u"cmd_SalvarItem"_s);
    // Compared with the whole list of messages, so it also shows that restoring the cancelled
    // requisition said nothing.
    EXPECT_EQ(messages(), QStringList { u"Requisição já sofreu uma ação."_s });
    EXPECT_EQ(flags(generated), std::make_pair(true, false));
    // The entry stays open after the refusal, unlike after a save, which hides it.
    EXPECT_TRUE(find<QWidget>(*window, u"frame_AdicionarItens"_s)->isVisible());
}

TEST_F(form_RequisicaoTest, DeletingAsksFirstAndNeedsAClickedRow)
{
    const qint64 id = stored(QDate(2026, 2, 20));
    auto window = open();
    // The list has a row, but none has been clicked. The button then does nothing at all, without
    // a question or a warning.
    click(*window, u"cmd_excluir_req"_s);
    EXPECT_TRUE(messages().isEmpty());
    testing_support::clickRow(list(*window), 0);
    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(*window, u"cmd_excluir_req"_s);
    EXPECT_EQ(messages(), QStringList { u"Requisição Nº %1\nDeseja realmente Excluir essa Requisição?"_s.arg(id) });
    // The row is still in the table and merely marked EXCLUIDO, so deleted requisitions can be
    // counted here while the list no longer shows them.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM COMPRAS_REQUISICAO WHERE EXCLUIDO = ?"_s, { true }), 1);
    EXPECT_EQ(list(*window)->rowCount(), 0);
}

TEST_F(form_RequisicaoTest, AClickWhereNoRowIsSelectsNothing)
{
    auto window = open();
    auto* requisitions = list(*window);
    // No rows were stored, so a point just above the viewport's lower edge is certain to be empty
    // space. The click goes to the viewport because that is the widget that receives mouse events
    // in an item view.
    QTest::mouseClick(requisitions->viewport(), Qt::LeftButton, {}, QPoint(10, requisitions->viewport()->height() - 5));
    EXPECT_EQ(messages(), QStringList { u"Nada para selecionar."_s });
    // With nothing selected, deleting asks nothing.
    click(*window, u"cmd_excluir_req"_s);
    // The count is unchanged from the click above: no confirmation was asked, since there was no
    // row to delete.
    EXPECT_EQ(messages().size(), 1);
}

} // namespace
