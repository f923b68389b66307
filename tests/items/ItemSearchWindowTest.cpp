/*
 * Drives the item search window with key presses, clicks and double clicks, and checks its list,
 * its count and the handing over of the picked item. An identifier search runs on each key, a
 * description search on the button. A pick goes through SearchCallbackProtocol to the receiver
 * registered under the current opener tag, and the window then hides but keeps its text and rows.
 * Rows arrive before their total, which is counted on another connection, so tests call settle()
 * before they rely on a final row count.
 */
#include "HeldCount.h"
#include "ItemWindowSupport.h"
#include "ListCountWatch.h"
#include "TestSession.h"

#include "common/SearchCallbackProtocol.h"
#include "items/ui/Form_ITENS_PESQUISA.h"
#include "items/ui/ItemWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace Qt::StringLiterals;
using namespace items_test;
using common::SearchCallbackProtocol;

// Lets the search asked for run, and its count come from the counting connection (the bound
// only keeps a count that never comes from hanging the run).
void settle(items::Form_ITENS_PESQUISA& search)
{
    // The wait keeps the event loop turning, which the window needs in order to receive its
    // results. A timeout records a failure but does not stop the test.
    EXPECT_TRUE(QTest::qWaitFor([&search] { return !search.searchPending(); }, 60000));
}

// Keystrokes into the search box, then the search they ask for.
void typeSearch(items::Form_ITENS_PESQUISA& search, const QString& text)
{
    // Keys are added to what the box already holds: "1" and then "2" search for "12".
    type(find<QLineEdit>(&search, u"txt_pesquisaentidade"_s), text);
    settle(search);
}

class ItemSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four of the five live ids contain "12", but 212 does not begin with it. The deleted 123
        // added below does, so it would show up in an identifier search that ignored EXCLUIDO.
        for (const auto& [id, descricao, codigo] : {std::tuple{5, "ARRUELA", "A-5"}, std::tuple{12, "PARAFUSO", "P-12"},
                 std::tuple{120, "PORCA", "P-120"}, std::tuple{212, "EIXO", "E-212"}, std::tuple{1234, "BUCHA", "B-1234"}}) {
            run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                {{u"ID_ITEM"_s, id}, {u"DESCRI_EXT_ITEM"_s, QString::fromUtf8(descricao)},
                    {u"COD_EXT_ITEM"_s, QString::fromUtf8(codigo)}, {u"EXCLUIDO"_s, false}});
        }
        run.db().insert(u"ITEM"_s, u"ID_ITEM"_s, {{u"ID_ITEM"_s, 123}, {u"DESCRI_EXT_ITEM"_s, u"EXCLUIDO"_s}, {u"EXCLUIDO"_s, true}});
    }

    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
};

TEST_F(ItemSearch, IdentifierPrefixFollowsEveryKeystroke)
{
    // Declared before the window, so that the protocol it is built on outlives it.
    SearchCallbackProtocol callbacks;
    items::Form_ITENS_PESQUISA search(callbacks);
    search.CARREGA_LISTVIEW_ITENS();
    auto* list = find<platform::ListView>(&search, u"lstv_ITENS_Pesquisa"_s);
    // The login-time list: live items by commercial description.
    EXPECT_EQ(keys(list), (QList<qint64>{5, 1234, 212, 12, 120}));

    typeSearch(search, u"1"_s);
    EXPECT_EQ(keys(list), (QList<qint64>{12, 120, 1234}));
    // The box now holds "12". The rows stay the same because the live ids that begin with 1 all
    // begin with 12 too.
    typeSearch(search, u"2"_s);
    EXPECT_EQ(keys(list), (QList<qint64>{12, 120, 1234}));
}

TEST_F(ItemSearch, DescriptionSearchWaitsForTheButtonAndMatchesInside)
{
    SearchCallbackProtocol callbacks;
    items::Form_ITENS_PESQUISA search(callbacks);
    search.CARREGA_LISTVIEW_ITENS();
    auto* list = find<platform::ListView>(&search, u"lstv_ITENS_Pesquisa"_s);
    find<QRadioButton>(&search, u"opt_Descricao"_s)->setChecked(true);
    // A typed apostrophe stays in the box until the search runs.
    type(find<QLineEdit>(&search, u"txt_pesquisaentidade"_s), u"r'c"_s);
    EXPECT_EQ(find<QLineEdit>(&search, u"txt_pesquisaentidade"_s)->text(), u"r'c"_s);
    // Still the five rows of the first load: typing a description starts no search.
    EXPECT_EQ(list->rowCount(), 5);
    click(&search, u"cmd_atualizar_list"_s);
    // The apostrophe is dropped from the box; "rc" is found inside "PORCA", without case.
    EXPECT_EQ(find<QLineEdit>(&search, u"txt_pesquisaentidade"_s)->text(), u"rc"_s);
    EXPECT_EQ(keys(list), (QList<qint64>{120}));
}

TEST_F(ItemSearch, PickCallsTheOpenerNamedInTheTagAndHides)
{
    SearchCallbackProtocol callbacks;
    // One list for each receiver, so that a pick delivered to the wrong opener, or to both, is
    // noticed.
    QList<qint64> faturamento;
    QList<qint64> recebimento;
    callbacks.registerReceiver(u"Form_FATURAMENTO"_s, [&](qint64 id) { faturamento << id; });
    callbacks.registerReceiver(u"Form_RecebimentoMaterial"_s, [&](qint64 id) { recebimento << id; });
    items::Form_ITENS_PESQUISA search(callbacks);
    search.CARREGA_LISTVIEW_ITENS();
    auto* list = find<platform::ListView>(&search, u"lstv_ITENS_Pesquisa"_s);
    typeSearch(search, u"12"_s);

    callbacks.setOpenerTag(u"Form_FATURAMENTO"_s);
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    // The rows are 12, 120 and 1234, so row 1 is item 120.
    doubleClickRow(list, 1);
    EXPECT_EQ(faturamento, (QList<qint64>{120}));
    EXPECT_TRUE(recebimento.isEmpty());
    EXPECT_EQ(callbacks.pickedId(), 120);
    EXPECT_FALSE(search.isVisible());

    // A second opener with its own tag gets its own picks.
    callbacks.setOpenerTag(u"Form_RecebimentoMaterial"_s);
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    // No search ran since the first pick: the hidden window kept its three rows, and row 2 is
    // still 1234.
    doubleClickRow(list, 2);
    EXPECT_EQ(recebimento, (QList<qint64>{1234}));
    EXPECT_EQ(faturamento.size(), 1);

    // A tag nobody registered hands nothing over, and the search still hides.
    callbacks.setOpenerTag(u"form_faturamento"_s);
    // The tag differs from the registered Form_FATURAMENTO in letter case alone, so names are
    // compared exactly. Both lists stay at one entry.
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    doubleClickRow(list, 0);
    EXPECT_EQ(faturamento.size(), 1);
    EXPECT_EQ(recebimento.size(), 1);
    EXPECT_FALSE(search.isVisible());
}

TEST_F(ItemSearch, PreloadedAtLoginShownByOpenerAndEscOnlyHides)
{
    desk::SearchWindowRegistry& registry = desk::searchWindowRegistry();
    // The windows must be registered before preload(), which creates them hidden and with their
    // lists filled: the five rows are there before any opener asks for the search.
    items::registerSearchWindows(registry);
    QWidget mainWindow;
    registry.preload(&mainWindow);
    auto* search = registry.instance(u"Form_ITENS_PESQUISA"_s, &mainWindow);
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(search->isVisible());
    auto* list = find<platform::ListView>(search, u"lstv_ITENS_Pesquisa"_s);
    EXPECT_EQ(list->rowCount(), 5);

    QWidget opener(&mainWindow);
    qint64 received = 0;
    // This protocol is shared by all item searches of the process and lives on after the test. The
    // receiver captures a local variable, which is why it is unregistered at the end.
    SearchCallbackProtocol& callbacks = common::searchProtocol(common::SearchKind::Item);
    callbacks.registerReceiver(u"Form_FATURAMENTO"_s, [&](qint64 id) { received = id; });
    // The opener gets the preloaded window itself, not a new one, although it passes its own
    // widget and not the main window.
    ASSERT_EQ(items::openItemSearch(u"Form_FATURAMENTO"_s, &opener), search);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(search));
    auto* box = find<QLineEdit>(search, u"txt_pesquisaentidade"_s);
    typeSearch(*qobject_cast<items::Form_ITENS_PESQUISA*>(search), u"12"_s);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(search->isVisible());

    // Shown again: the same text and list, and a pick still reaches the opener.
    ASSERT_EQ(items::openItemSearch(u"Form_FATURAMENTO"_s, &opener), search);
    EXPECT_EQ(box->text(), u"12"_s);
    EXPECT_EQ(keys(list), (QList<qint64>{12, 120, 1234}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(search));
    doubleClickRow(list, 0);
    EXPECT_EQ(received, 12);
    EXPECT_FALSE(search->isVisible());
    // This box shows the number of live items, 5, and not the three rows of the search for "12".
    EXPECT_EQ(find<QLineEdit>(search, u"txt_tt_Registros"_s)->text(), u"5"_s);
    callbacks.unregisterReceiver(u"Form_FATURAMENTO"_s);
}

// More items than one screenful: the count box bounds the list, and without a bound the list
// counts every match and reads the rest as it scrolls.
TEST_F(ItemSearch, ScrollingPastTheFirstScreenfulReachesEveryItemUpToTheCount)
{
    // The ids run from 10001 to 10250 and the numbers in the descriptions are padded to three
    // digits, so the order by description is also the order by id. The last loop of the test
    // depends on that.
    for (int i = 1; i <= 250; ++i) {
        run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
            {{u"ID_ITEM"_s, 10000 + i}, {u"DESCRI_EXT_ITEM"_s, u"TUBO %1"_s.arg(i, 3, 10, QLatin1Char('0'))},
                {u"EXCLUIDO"_s, false}});
    }
    SearchCallbackProtocol callbacks;
    qint64 received = 0;
    callbacks.registerReceiver(u"Form_FATURAMENTO"_s, [&](qint64 id) { received = id; });
    callbacks.setOpenerTag(u"Form_FATURAMENTO"_s);
    items::Form_ITENS_PESQUISA search(callbacks);
    search.CARREGA_LISTVIEW_ITENS();
    auto* list = find<platform::ListView>(&search, u"lstv_ITENS_Pesquisa"_s);
    EXPECT_EQ(list->rowCount(), 50); // "Registros a Exibir:" 50

    auto* count = find<QLineEdit>(&search, u"txt_QtdeListV"_s);
    count->clear();
    typeSearch(search, u"1"_s); // identifiers that begin with 1: 12, 120, 1234 and the 250 tubes
    EXPECT_EQ(list->rowCount(), 253);
    // With 253 matches, a typed count of 120 cuts the list at 120 rows once the button runs the
    // search again.
    type(count, u"120"_s);
    click(&search, u"cmd_atualizar_list"_s);
    settle(search);
    EXPECT_EQ(list->rowCount(), 120);
    count->clear();
    find<QRadioButton>(&search, u"opt_Descricao"_s)->setChecked(true);
    // setText replaces the "1" left in the box, where keystrokes would be added to it.
    find<QLineEdit>(&search, u"txt_pesquisaentidade"_s)->setText(u"tubo"_s);
    click(&search, u"cmd_atualizar_list"_s);
    settle(search);
    ASSERT_EQ(list->rowCount(), 250);

    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    list->setFocus();
    // End jumps straight to row 249, past any screenful read so far, so its text has to be fetched
    // on demand. Its id is 10000 + 250.
    QTest::keyClick(list, Qt::Key_End);
    EXPECT_EQ(list->currentRow(), 249);
    EXPECT_EQ(list->listModel()->text(249, 1), u"TUBO 250"_s);
    doubleClickRow(list, 249);
    EXPECT_EQ(received, 10250);
    // Reads each row through the list, so a stretch that was skipped, repeated or put in the wrong
    // place shows as a wrong key.
    for (int row = 0; row < list->rowCount(); ++row)
        ASSERT_EQ(list->key(row), 10001 + row) << row;
}

TEST_F(ItemSearch, AnOpenerThatFailsOrClosedOnlyHidesTheSearch)
{
    SearchCallbackProtocol callbacks;
    items::Form_ITENS_PESQUISA search(callbacks);
    search.CARREGA_LISTVIEW_ITENS();
    auto* list = find<platform::ListView>(&search, u"lstv_ITENS_Pesquisa"_s);

    // The exception leaves the receiver inside the window's double-click handling. The window has
    // to turn it into one message, with its own sentence first and the receiver's text last, and
    // still hide.
    callbacks.registerReceiver(u"Form_RecebimentoMaterial"_s,
        [](qint64) { throw platform::DatabaseError::usage(u"O recebimento foi encerrado."_s); });
    callbacks.setOpenerTag(u"Form_RecebimentoMaterial"_s);
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    doubleClickRow(list, 0);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const QString text = dialogs->messages()[0].text;
    EXPECT_TRUE(text.startsWith(u"Não foi possível entregar o item escolhido.\n\n"_s) && text.endsWith(u"O recebimento foi encerrado."_s)) << text.toStdString();
    EXPECT_FALSE(search.isVisible());

    int calls = 0;
    auto invoice = std::make_unique<QWidget>();
    // Registered together with a widget: once that widget is destroyed, a pick must not call the
    // receiver, and the message count that stays at 1 shows that this is not reported as an error.
    callbacks.registerReceiver(u"Form_FATURAMENTO"_s, invoice.get(), [&](qint64) { ++calls; });
    callbacks.setOpenerTag(u"Form_FATURAMENTO"_s);
    invoice.reset(); // closed while the search stayed open
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    doubleClickRow(list, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(dialogs->messages().size(), 1u);
    EXPECT_FALSE(search.isVisible());
}

// The identifier search follows every key with its first screenful at once, whatever the
// counting connection is doing; each count shown is that of the text in the box then.
TEST_F(ItemSearch, KeysNeverWaitForTheCountAndTheCountShownIsThatOfTheTextInTheBox)
{
    // With the items of every test: "" 755 live items, "1" 753, "13" 250, "130" 110.
    for (const auto& [first, last] : {std::pair{1300, 1899}, std::pair{13000, 13149}}) {
        for (int id = first; id <= last; ++id) {
            run.db().insert(u"ITEM"_s, u"ID_ITEM"_s,
                {{u"ID_ITEM"_s, id}, {u"DESCRI_EXT_ITEM"_s, u"ANEL %1"_s.arg(id)}, {u"EXCLUIDO"_s, false}});
        }
    }
    // The new ids are 600 from 1300 to 1899 and 150 from 13000 to 13149; with the five seeded ones
    // that makes 755. All but 5 and 212 begin with 1. "13" matches 1300 to 1399 and the 150 long
    // ids; "130" matches 1300 to 1309 and 13000 to 13099.
    const std::map<QString, int> expected = {{u""_s, 755}, {u"1"_s, 753}, {u"13"_s, 250}, {u"130"_s, 110}};
    SearchCallbackProtocol callbacks;
    items::Form_ITENS_PESQUISA search(callbacks);
    find<QLineEdit>(&search, u"txt_QtdeListV"_s)->clear(); // no row limit: every match is counted
    search.CARREGA_LISTVIEW_ITENS();
    settle(search);
    auto* list = find<platform::ListView>(&search, u"lstv_ITENS_Pesquisa"_s);
    auto* box = find<QLineEdit>(&search, u"txt_pesquisaentidade"_s);
    // Attached after the first load has settled, so it records only the searches and counts that
    // the keys below cause.
    testing_support::ListCountWatch watch(list, box);
    const auto countsThread = run.session().backgroundCounts();
    ASSERT_NE(countsThread, nullptr);

    auto busy = std::make_unique<testing_support::HeldCount>();
    countsThread->start(countsThread->newAsker(), busy->count(), [](std::optional<qint64>) {});
    // The held count must be running before the first key; otherwise a count asked for by the
    // window could get in ahead of it.
    busy->waitUntilRunning();
    for (const char key : {'1', '3', '0'}) {
        const int before = watch.searches;
        QTest::keyClick(box, key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.searches > before; }, 60000));
        // The matches are 753, 250 and 110, all above 100, so each key shows a full first
        // screenful while its total is still unknown.
        EXPECT_EQ(list->rowCount(), 100);
        EXPECT_TRUE(search.searchPending());
        for (int row = 0; row < list->rowCount(); ++row)
            EXPECT_TRUE(QString::number(list->key(row)).startsWith(box->text())) << list->key(row);
    }
    EXPECT_TRUE(watch.counts.empty());
    QCoreApplication::processEvents(); // the count of "130" is asked for, behind the one held

    // The count of "130" is ready once a key has changed the box, before its search runs.
    auto after = std::make_unique<testing_support::HeldCount>();
    countsThread->start(countsThread->newAsker(), after->count(), [](std::optional<qint64>) {});
    QTest::keyClick(box, Qt::Key_Backspace);
    busy->release();
    after->waitUntilRunning();
    after->release();
    settle(search);
    EXPECT_EQ(list->rowCount(), 250);

    // The events processed between the two keys let the search for "1" start, and the next key
    // then overtakes it. The list must end with the total of the empty text, 755, and not 753.
    QTest::keyClick(box, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QTest::keyClick(box, Qt::Key_Backspace);
    settle(search);
    EXPECT_EQ(list->rowCount(), 755);
    QTest::keyClick(box, '1');
    settle(search);
    EXPECT_EQ(list->rowCount(), 753);

    // Without a recorded count the loop below would pass without checking anything.
    ASSERT_FALSE(watch.counts.empty());
    for (const auto& [text, rows] : watch.counts) {
        ASSERT_TRUE(expected.contains(text)) << text.toStdString();
        EXPECT_EQ(rows, expected.at(text)) << text.toStdString();
    }
}

} // namespace
