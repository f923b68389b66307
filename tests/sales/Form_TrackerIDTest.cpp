// The tracker windows driven as a user would, on both engines.
#include "ScreenCheck.h"
#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "sales/Trackers.h"
#include "sales/ui/Form_HubTracker.h"
#include "sales/ui/Form_TrackerID.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using platform::DialogAnswer;
using testing_support::click;
using testing_support::clickRow;
using testing_support::column;
using testing_support::doubleClickRow;
using testing_support::find;
using testing_support::messageTexts;

namespace {

// Gives each test its own session, scripted dialogs and a main area where tracker windows open as
// subwindows. Rows are prepared straight through the database or the sales functions, then the
// window is driven by control name and checked against both its lists and the tables. Members are
// destroyed in reverse order, so the area and the windows in it go before the dialogs and the
// session they work with.
class TrackerWindowsTest : public ::testing::Test {
protected:
    TrackerWindowsTest()
    {
        common::Session& session = m_session.session();
        session.DATA_SERVIDOR = QDate(2024, 3, 15);
        session.login.USUARIO_LOGADO = u"demo"_s;
        const qint64 partner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
        session.login.ID_EMPRESA_LOGADA = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
        m_area.resize(1400, 900);
        // A widget counts as visible only when its parents are too, so without this every
        // isVisible() check on a panel would be false.
        m_area.show();
    }

    platform::Database& db() { return m_session.db(); }
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    template <typename Window> Window* open()
    {
        auto* window = new Window;
        // The area takes ownership of the window. m_frame holds the subwindow opened last, which
        // tests use to close, maximize or reactivate it.
        m_frame = m_area.addSubWindow(window);
        m_frame->show();
        m_area.setActiveSubWindow(m_frame);
        // Lets pending show and layout events run before the test looks at or clicks a control.
        QApplication::processEvents();
        return window;
    }

    // Makes a tracker the way the program does: a row with an automatic description, then a save
    // that replaces it. The stamp's user is "outro", not the logged "demo", so the rows look like
    // someone else's work.
    qint64 tracker(const QString& description, bool deleted = false)
    {
        const common::AuditStamp stamp { QDate(2024, 3, 1), QTime(9, 0), u"outro"_s };
        const qint64 id = sales::CRIAR_ID_RASTREIO_AUTOMATICAMENTE(db(), stamp);
        // The save needs the state the row was loaded with, so it is read again right after the
        // creation.
        sales::SALVAR_RASTREIO(db(), stamp, id, description, sales::loadTracker(db(), id)->loaded);
        if (deleted) {
            EXPECT_TRUE(sales::EXCLUINDO_RASTREIO(db(), stamp, id));
        }
        return id;
    }

    // The least an order needs here to be offered in the movement's combo: the logged company and
    // a cleared deletion flag.
    qint64 salesOrder()
    {
        return db().insert(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s,
                           { { u"ID_EMPRESA"_s, m_session.session().login.ID_EMPRESA_LOGADA }, { u"EXCLUIDO"_s, false } });
    }

    // A null description comes back as an empty string; a test that must tell the two apart has to
    // query the column itself.
    QString description(qint64 id)
    {
        return db().scalar(u"SELECT DESCRICAO_RASTREIO FROM RASTREIO WHERE ID_RASTREIO = ?"_s, { id }).toString();
    }

    static void type(QWidget* window, const QString& name, const QString& text)
    {
        auto* box = find<QLineEdit>(window, name);
        box->clear();
        box->insert(text);
    }

    static platform::ListView* list(QWidget* window, const QString& name) { return find<platform::ListView>(window, name); }

    testing_support::TestSession m_session;
    platform::ScopedDialogs m_dialogs;
    QMdiArea m_area;
    QMdiSubWindow* m_frame = nullptr;
};

TEST_F(TrackerWindowsTest, AddCreatesTheAutomaticDescriptionAndSavesIntoThatRow)
{
    auto* window = open<sales::Form_TrackerID>();
    EXPECT_FALSE(find<QWidget>(window, u"Frame_Rastreio"_s)->isVisible());
    click(window, u"cmd_Add"_s);
    // The row exists as soon as Add is clicked, before any save. The later save must therefore
    // update this row, not insert a second one.
    ASSERT_EQ(count(u"SELECT COUNT(*) FROM RASTREIO"_s), 1);
    const qint64 id = window->currentTracker();
    // The text is built from the session's date and the new key: key 1 gives
    // 2024-03-15-RASTREIO-1.
    EXPECT_EQ(find<QLineEdit>(window, u"txt_Descricao_Rastreio"_s)->text(), u"2024-03-15-RASTREIO-%1"_s.arg(id));
    EXPECT_TRUE(find<QWidget>(window, u"Frame_Rastreio"_s)->isVisible());
    EXPECT_FALSE(find<QWidget>(window, u"frame_Controles_1"_s)->isEnabled());

    // The quote, semicolon and dashes must be stored and listed as plain text, unchanged.
    type(window, u"txt_Descricao_Rastreio"_s, u"D'Ávila'; DROP TABLE VALES; --"_s);
    click(window, u"cmd_Salvar"_s);
    EXPECT_EQ(description(id), u"D'Ávila'; DROP TABLE VALES; --"_s);
    EXPECT_FALSE(find<QWidget>(window, u"Frame_Rastreio"_s)->isVisible());
    EXPECT_TRUE(find<QWidget>(window, u"frame_Controles_1"_s)->isEnabled());
    EXPECT_EQ(column(list(window, u"lstv_Rastreio"_s), 1), QStringList { u"D'Ávila'; DROP TABLE VALES; --"_s });
    EXPECT_TRUE(messageTexts(m_dialogs).isEmpty());
}

TEST_F(TrackerWindowsTest, AfterARolledBackInsertTheWindowEditsTheRowItCreated)
{
    (void)tracker(u"PRIMEIRO"_s);
    {
        // Goes out of scope without a commit, so the row is rolled back. Its key may still be used
        // up: after 1 and an abandoned 2, the next row can get 3.
        platform::Transaction abandoned(db());
        (void)db().insert(u"RASTREIO"_s, u"ID_RASTREIO"_s, { { u"DESCRICAO_RASTREIO"_s, u"perdido"_s } });
    }
    auto* window = open<sales::Form_TrackerID>();
    click(window, u"cmd_Add"_s);
    // The key is taken from the window, since the number the engine hands out after the rollback
    // is not fixed.
    const qint64 id = window->currentTracker();
    EXPECT_EQ(find<QLineEdit>(window, u"txt_Descricao_Rastreio"_s)->text(), u"2024-03-15-RASTREIO-%1"_s.arg(id));
    type(window, u"txt_Descricao_Rastreio"_s, u"DO CLIENTE"_s);
    click(window, u"cmd_Salvar"_s);
    EXPECT_EQ(description(id), u"DO CLIENTE"_s);
    // The earlier tracker must keep its text; saving into a wrongly guessed key could have
    // overwritten it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RASTREIO WHERE DESCRICAO_RASTREIO = ?"_s, { u"PRIMEIRO"_s }), 1);
}

TEST_F(TrackerWindowsTest, DescriptionFrameWritesTheTrackerItWasOpenedForAndEmptyStoresNull)
{
    const qint64 older = tracker(u"ANTIGO"_s);
    const qint64 newer = tracker(u"NOVO"_s);
    auto* window = open<sales::Form_TrackerID>();
    auto* trackers = list(window, u"lstv_Rastreio"_s);
    // Newest first, so row 1 is the older tracker.
    ASSERT_EQ(column(trackers, 1), (QStringList { u"NOVO"_s, u"ANTIGO"_s }));
    doubleClickRow(trackers, 1);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_Descricao_Rastreio"_s)->text(), u"ANTIGO"_s);
    clickRow(trackers, 0); // another row clicked while the frame is open
    // The current tracker follows the click, while the open frame stays tied to the one it was
    // opened for. The save below must reach the older row.
    EXPECT_EQ(window->currentTracker(), newer);
    type(window, u"txt_Descricao_Rastreio"_s, QString());
    click(window, u"cmd_Salvar"_s);
    // Read directly, because description() would show null and an empty string alike.
    EXPECT_TRUE(db().scalar(u"SELECT DESCRICAO_RASTREIO FROM RASTREIO WHERE ID_RASTREIO = ?"_s, { older }).isNull());
    EXPECT_EQ(description(newer), u"NOVO"_s);
    EXPECT_EQ(column(trackers, 1), (QStringList { u"NOVO"_s, QString() }));
    doubleClickRow(trackers, 1);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_Descricao_Rastreio"_s)->text(), QString());
}

// The description frame open while another workstation saves the same tracker id: the save is
// refused, nothing is written, the frame stays open on what is stored, and the next save stores.
TEST_F(TrackerWindowsTest, ChangedMeanwhileTheSaveIsRefusedAndTheFrameShowsWhatIsStored)
{
    const qint64 id = tracker(u"Embarque qWm"_s);
    auto* window = open<sales::Form_TrackerID>();
    doubleClickRow(list(window, u"lstv_Rastreio"_s), 0);
    ASSERT_EQ(find<QLineEdit>(window, u"txt_Descricao_Rastreio"_s)->text(), u"Embarque qWm"_s);
    {
        // A second connection to the same database plays the other workstation.
        auto other = m_session.openAnother();
        // This save loads the row itself just before, so it goes through and leaves the window
        // holding an outdated state.
        sales::SALVAR_RASTREIO(*other, { QDate(2024, 3, 15), QTime(10, 0), u"outro"_s }, id, u"Porto de Santos, Lzk"_s,
                               sales::loadTracker(*other, id)->loaded);
    }
    type(window, u"txt_Descricao_Rastreio"_s, u"Aéreo GRU, bVt"_s);
    click(window, u"cmd_Salvar"_s);
    EXPECT_EQ(messageTexts(m_dialogs), QStringList { u"O Rastreio foi alterado em outra estação."_s });
    EXPECT_EQ(description(id), u"Porto de Santos, Lzk"_s);
    EXPECT_TRUE(find<QWidget>(window, u"Frame_Rastreio"_s)->isVisible());
    EXPECT_EQ(find<QLineEdit>(window, u"txt_Descricao_Rastreio"_s)->text(), u"Porto de Santos, Lzk"_s);

    // The refusal reloaded the frame, so the same text now goes out against the current state and
    // is accepted.
    type(window, u"txt_Descricao_Rastreio"_s, u"Aéreo GRU, bVt"_s);
    click(window, u"cmd_Salvar"_s);
    EXPECT_EQ(description(id), u"Aéreo GRU, bVt"_s);
    EXPECT_FALSE(find<QWidget>(window, u"Frame_Rastreio"_s)->isVisible());
    // Still only the first refusal: the second save raised no message.
    EXPECT_EQ(messageTexts(m_dialogs).size(), 1);
}

TEST_F(TrackerWindowsTest, MovementsAreAddedCheckedAndListed)
{
    const qint64 id = tracker(u"R-1"_s);
    const qint64 order = salesOrder();
    auto* window = open<sales::Form_TrackerID>();
    auto* trackers = list(window, u"lstv_Rastreio"_s);
    click(window, u"cmd_Add_movimentos"_s); // nothing clicked yet: nothing opens
    EXPECT_FALSE(find<QWidget>(window, u"frame_Rastreio_Movimentos"_s)->isVisible());
    clickRow(trackers, 0);
    click(window, u"cmd_Add_movimentos"_s);
    EXPECT_TRUE(find<QWidget>(window, u"frame_Rastreio_Movimentos"_s)->isVisible());
    EXPECT_EQ(find<QLabel>(window, u"lbl_Cod_Rastreio"_s)->text(), u"R-1"_s);
    // The list and the controls are locked while the entry is open, so the tracker it belongs to
    // cannot be changed under it.
    EXPECT_FALSE(trackers->isEnabled());
    EXPECT_FALSE(find<QWidget>(window, u"frame_Controles"_s)->isEnabled());

    auto* vendas = find<platform::ComboBox>(window, u"cbo_PedidoVenda"_s);
    ASSERT_EQ(vendas->count(), 1);
    testing_support::pick(vendas, QString::number(order));
    type(window, u"txt_Invoice"_s, u"INV 77"_s);
    // The shape is right but February has no 31st. The 29th used further down is valid because
    // 2024 is a leap year.
    type(window, u"txt_Invoice_data"_s, u"31/02/2024"_s);
    type(window, u"txt_Invoice_valor"_s, u"56,7"_s);
    click(window, u"cmd_Salvar_Rastreio_Movimentos"_s);
    EXPECT_EQ(messageTexts(m_dialogs).back(), u"Adicione uma data do tipo DD/MM/AAAA no campo Data Invoice."_s);
    // A refused entry writes nothing and keeps the frame open, so only the date has to be typed
    // again.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RASTREIO_MOVIMENTOS"_s), 0);
    EXPECT_TRUE(find<QWidget>(window, u"frame_Rastreio_Movimentos"_s)->isVisible());

    type(window, u"txt_Invoice_data"_s, u"29/02/2024"_s);
    click(window, u"cmd_Salvar_Rastreio_Movimentos"_s);
    EXPECT_FALSE(find<QWidget>(window, u"frame_Rastreio_Movimentos"_s)->isVisible());
    EXPECT_TRUE(trackers->isEnabled());
    auto* movements = list(window, u"lstv_Rastreio_Movimentos"_s);
    ASSERT_EQ(movements->rowCount(), 1);
    EXPECT_EQ(movements->listModel()->text(0, 6), QString::number(order));
    EXPECT_EQ(movements->listModel()->text(0, 2), u"0"_s);
    EXPECT_EQ(movements->listModel()->text(0, 9), u"INV 77"_s);
    EXPECT_EQ(movements->listModel()->text(0, 10), u"29/02/2024"_s);
    // The value is shown with two decimals and a thousands group that is padded with zeros: 56,7
    // becomes 0.056,70.
    EXPECT_EQ(movements->listModel()->text(0, 11), u"0.056,70"_s);
    EXPECT_EQ(movements->listModel()->text(0, 12), QString());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RASTREIO_MOVIMENTOS WHERE ID_RASTREIO = ?"_s, { id }), 1);

    // Everything empty: no order, no invoice data.
    click(window, u"cmd_Add_movimentos"_s);
    // The order picked for the first movement must not carry over. The tracker, however, is still
    // chosen, so no new row click was needed.
    EXPECT_EQ(vendas->currentText(), QString());
    click(window, u"cmd_Salvar_Rastreio_Movimentos"_s);
    ASSERT_EQ(movements->rowCount(), 2);
    // A movement without an order lists 0, and one without a value lists 0.000,00, not blanks.
    EXPECT_EQ(movements->listModel()->text(1, 6), u"0"_s);
    EXPECT_EQ(movements->listModel()->text(1, 11), u"0.000,00"_s);
}

// The tracker's description and its movement entry, opened as a user opens them in a main
// window of 1366×768, pictured with no control crushed below its text or off the screen.
TEST_F(TrackerWindowsTest, EveryPanelIsUsableOnTheSmallScreen)
{
    tracker(u"R-1"_s);
    salesOrder();
    m_area.resize(testing_support::kScreenWidth, testing_support::kScreenHeight);
    // Each entry pairs a picture name with the clicks that bring its panel up; a further panel
    // only needs another entry.
    const struct {
        const char* picture;
        std::function<void(QWidget*)> opens;
    } panels[] = {
        { "Form_TrackerID-descricao", [](QWidget* w) { doubleClickRow(list(w, u"lstv_Rastreio"_s), 0); } },
        { "Form_TrackerID-movimentos", [](QWidget* w) {
             clickRow(list(w, u"lstv_Rastreio"_s), 0);
             click(w, u"cmd_Add_movimentos"_s);
         } },
    };
    for (const auto& panel : panels) {
        SCOPED_TRACE(panel.picture);
        // Every panel gets a fresh window, so one left open by the previous round cannot affect
        // the next picture. open() also points m_frame at this window for the maximize and close
        // below.
        auto* window = open<sales::Form_TrackerID>();
        m_frame->showMaximized();
        QApplication::processEvents();
        panel.opens(window);
        // The panel's layout has to settle before its controls are measured.
        QApplication::processEvents();
        testing_support::checkScreen(window, QString::fromLatin1(panel.picture));
        m_frame->close();
        QApplication::processEvents();
    }
}

TEST_F(TrackerWindowsTest, DeleteAsksAndADeletedTrackerGetsNoMovement)
{
    const qint64 id = tracker(u"APAGAR"_s);
    auto* window = open<sales::Form_TrackerID>();
    auto* trackers = list(window, u"lstv_Rastreio"_s);
    click(window, u"cmd_EXCLUIR"_s); // nothing chosen: no question
    EXPECT_TRUE(m_dialogs->messages().empty());
    clickRow(trackers, 0);
    // The answer is queued before the click, since the question is asked and answered while the
    // click is being handled.
    m_dialogs->answerMessage(DialogAnswer::No);
    click(window, u"cmd_EXCLUIR"_s);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].text, u"Deseja realmente Excluir esse Rastreio?"_s);
    EXPECT_EQ(m_dialogs->messages()[0].title, u"EXCLUINDO"_s);
    // Answering No leaves the tracker in the list.
    EXPECT_EQ(trackers->rowCount(), 1);

    m_dialogs->answerMessage(DialogAnswer::Yes);
    click(window, u"cmd_EXCLUIR"_s);
    EXPECT_EQ(trackers->rowCount(), 0);
    // Deleting only sets the flag; the row stays in the table and drops out of the list.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RASTREIO WHERE ID_RASTREIO = ? AND EXCLUIDO = ?"_s, { id, true }), 1);
    click(window, u"cmd_Add_movimentos"_s);
    // The tracker was chosen before its deletion, but that choice must not outlive it: the button
    // opens nothing.
    EXPECT_FALSE(find<QWidget>(window, u"frame_Rastreio_Movimentos"_s)->isVisible());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RASTREIO_MOVIMENTOS"_s), 0);
}

TEST_F(TrackerWindowsTest, MovementToATrackerDeletedElsewhereIsRefusedWithItsReason)
{
    const qint64 id = tracker(u"R"_s);
    auto* window = open<sales::Form_TrackerID>();
    clickRow(list(window, u"lstv_Rastreio"_s), 0);
    click(window, u"cmd_Add_movimentos"_s);
    // Deleted after the entry was opened, so the window still takes the tracker for a live one and
    // only the save can find out.
    ASSERT_TRUE(sales::EXCLUINDO_RASTREIO(db(), { QDate(2024, 3, 15), QTime(9, 0), u"outro"_s }, id));
    click(window, u"cmd_Salvar_Rastreio_Movimentos"_s);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    // Only the opening sentence is compared; the reason that follows it is left open.
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(u"Não foi possível salvar o movimento."_s));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM RASTREIO_MOVIMENTOS"_s), 0);
    EXPECT_TRUE(find<QWidget>(window, u"frame_Rastreio_Movimentos"_s)->isVisible());
}

TEST_F(TrackerWindowsTest, HubShowsTheTotalAndTheNewestWithinTheLimit)
{
    std::vector<qint64> ids;
    // One more than the 30 the window proposes, so exactly one tracker falls outside the first
    // list. The deleted one added next must not be counted.
    for (int i = 0; i < 31; ++i)
        ids.push_back(tracker(u"R%1"_s.arg(i, 2, 10, QChar(u'0'))));
    (void)tracker(u"EXCLUIDO"_s, true);
    auto* window = open<sales::Form_HubTracker>();
    EXPECT_EQ(window->windowTitle(), u"Hub Tracker - Centralizador de Informações de Rastreio"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_tt_Registros"_s)->text(), u"31"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_QtdeListV"_s)->text(), u"30"_s);
    auto* trackers = list(window, u"lstv_Rastreio"_s);
    ASSERT_EQ(trackers->rowCount(), 30);
    EXPECT_EQ(trackers->key(0), ids.back());
    // Newest first, row 0 is ids[30], so row 29 is ids[1] and the oldest, ids[0], is left out.
    EXPECT_EQ(trackers->key(29), ids[1]);

    // A limit that is not a positive whole number means no limit, so all 31 live trackers are
    // listed.
    for (const QString& limit : { u"0"_s, u"-3"_s, QString(), u"abc"_s, u"2,5"_s }) {
        type(window, u"txt_QtdeListV"_s, limit);
        click(window, u"cmd_atualizar"_s);
        EXPECT_EQ(trackers->rowCount(), 31) << limit.toStdString();
    }
    type(window, u"txt_QtdeListV"_s, u"5"_s);
    click(window, u"cmd_atualizar"_s);
    EXPECT_EQ(trackers->rowCount(), 5);

    // A new tracker is counted on the next activation and listed after "ATUALIZAR".
    (void)tracker(u"NOVO"_s);
    // Typed but not applied, to show that the next activation puts the proposed limit back.
    type(window, u"txt_QtdeListV"_s, u"100"_s);
    QMdiSubWindow* other = m_area.addSubWindow(new QWidget);
    other->show();
    // Moving to another subwindow and back is what makes the hub activate again.
    m_area.setActiveSubWindow(other);
    m_area.setActiveSubWindow(m_frame);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_tt_Registros"_s)->text(), u"32"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_QtdeListV"_s)->text(), u"30"_s);
    // Activation refreshes the total and the limit only; the list keeps the 5 rows of the last
    // update.
    EXPECT_EQ(trackers->rowCount(), 5);
    type(window, u"txt_QtdeListV"_s, u"100"_s);
    click(window, u"cmd_atualizar"_s);
    EXPECT_EQ(trackers->rowCount(), 32);
}

TEST_F(TrackerWindowsTest, HubWithFewTrackersProposesTheTotalAndSortsByHeader)
{
    // Stored out of order with L last, so the newest-first list starts with L and ends with B.
    // Only a real sort can put A at either end.
    for (const QString& name : { u"B"_s, u"C"_s, u"A"_s, u"E"_s, u"D"_s, u"F"_s, u"H"_s, u"G"_s, u"I"_s, u"K"_s, u"J"_s, u"L"_s })
        (void)tracker(name);
    auto* window = open<sales::Form_HubTracker>();
    EXPECT_EQ(find<QLineEdit>(window, u"txt_tt_Registros"_s)->text(), u"12"_s);
    // With fewer than 30 trackers the proposed limit is the total itself.
    EXPECT_EQ(find<QLineEdit>(window, u"txt_QtdeListV"_s)->text(), u"12"_s);
    auto* trackers = list(window, u"lstv_Rastreio"_s);
    ASSERT_EQ(trackers->rowCount(), 12);
    EXPECT_EQ(column(trackers, 1).front(), u"L"_s); // newest first until a header is clicked

    QHeaderView* header = trackers->header();
    // A point just inside column 1's header. The section position is relative to the viewport,
    // which is where the click is sent.
    const QPoint rastreio(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, rastreio);
    EXPECT_EQ(column(trackers, 1).front(), u"A"_s);
    EXPECT_EQ(column(trackers, 1).back(), u"L"_s);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, rastreio);
    EXPECT_EQ(column(trackers, 1).front(), u"L"_s);
    // L also led the unsorted list, so it is A at the end that proves the second click reversed
    // the order.
    EXPECT_EQ(column(trackers, 1).back(), u"A"_s);
}

TEST_F(TrackerWindowsTest, HubWithNoTrackersShowsZero)
{
    (void)tracker(u"EXCLUIDO"_s, true);
    // The table holds one deleted row, so the zeros below show that deleted trackers are left out,
    // not merely that an empty table works.
    auto* window = open<sales::Form_HubTracker>();
    EXPECT_EQ(find<QLineEdit>(window, u"txt_tt_Registros"_s)->text(), u"0"_s);
    EXPECT_EQ(find<QLineEdit>(window, u"txt_QtdeListV"_s)->text(), u"0"_s);
    EXPECT_EQ(list(window, u"lstv_Rastreio"_s)->rowCount(), 0);
}

} // namespace
