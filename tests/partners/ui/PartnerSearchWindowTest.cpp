#include "PartnerTestSupport.h"
#include "PartnerWindowSupport.h"
#include "HeldCount.h"
#include "ListCountWatch.h"
#include "TestSession.h"

#include "common/SearchCallbackProtocol.h"
#include "partners/ui/Form_Avisos.h"
#include "partners/ui/Form_ENTIDADE_PESQUISA.h"
#include "partners/ui/PartnersWindows.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/ui/desk/SearchWindowRegistry.h"

#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using namespace partners_testing;
using platform::DialogAnswer;

common::SearchCallbackProtocol& protocol()
{
    return common::searchProtocol(common::SearchKind::Partner);
}

// An invoice window as the partner search sees it: it opens the search with its tag and
// takes the picked partner in its RECEBE_ID_BUSCA.
class TestOpener : public QWidget {
public:
    explicit TestOpener(const QString& tag)
        : m_tag(tag)
    {
        protocol().registerReceiver(tag, this, [this](qint64) { RECEBE_ID_BUSCA(); });
    }
    void cmd_Busca_entidade_Click() { partners::ABRIR_PESQUISA_ENTIDADE(m_tag, this); }
    void RECEBE_ID_BUSCA()
    {
        received << protocol().pickedId();
        searchVisibleWhileReceiving = search() && search()->isVisible();
    }
    static QWidget* search() { return desk::searchWindowRegistry().instance(u"Form_ENTIDADE_PESQUISA"_s, nullptr); }

    QList<qint64> received;
    bool searchVisibleWhileReceiving = false;

private:
    QString m_tag;
};

class PartnerSearchWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        partners::registerSearchWindows(desk::searchWindowRegistry());
        silva = addPartner(run.db(), u"José da Silva Ltda"_s);
        souza = addPartner(run.db(), u"Souza e Filhos"_s, {{u"CNPJ"_s, u"00012345000100"_s}});
        blocked = addPartner(run.db(), u"SILVANO BLOQUEADO"_s, {{u"Bloqueado"_s, true}});
        addPartner(run.db(), u"SILVA EXCLUIDO"_s, {{u"EXCLUIDO"_s, true}});
        main.show();
        desk::searchWindowRegistry().preload(&main);
        search = qobject_cast<partners::Form_ENTIDADE_PESQUISA*>(TestOpener::search());
        ASSERT_NE(search, nullptr);
    }

    void TearDown() override
    {
        delete search; // the next test gets a search of its own database
        protocol().setOpenerTag(QString());
    }

    platform::ListView* results() { return control<platform::ListView>(search, u"lstv_Entidades_busca"_s); }

    // Types into the search box and lets the search it asks for run.
    void typeSearch(const QString& text)
    {
        typeInto(control<QLineEdit>(search, u"txt_pesquisaentidade"_s), text);
        settle();
    }

    // Lets the search asked for run and its count come from the counting connection (the
    // bound only keeps a count that never comes from hanging the run).
    void settle()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !search->searchPending(); }, 60000));
    }

    QList<qint64> keys()
    {
        QList<qint64> shown;
        for (int row = 0; row < results()->rowCount(); ++row)
            shown << results()->key(row);
        return shown;
    }

    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    QWidget main;
    partners::Form_ENTIDADE_PESQUISA* search = nullptr;
    qint64 silva = 0;
    qint64 souza = 0;
    qint64 blocked = 0;
};

TEST_F(PartnerSearchWindow, ThePreloadLeavesItHiddenAndTheSearchFindsTextAnywhere)
{
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(keys().size(), 3);

    typeSearch(u"silva"_s);
    EXPECT_EQ(keys().size(), 2);
    EXPECT_TRUE(keys().contains(silva) && keys().contains(blocked));

    control<QRadioButton>(search, u"opt_cnpj"_s)->click();
    typeSearch(u"0001"_s);
    EXPECT_EQ(keys(), QList<qint64>({souza}));
}

TEST_F(PartnerSearchWindow, APickCallsBackTheOpenerNamedByTheTagAndThenHides)
{
    TestOpener invoice(u"Form_FATURAMENTO"_s);
    TestOpener order(u"Form_PedidoVendas"_s);
    order.cmd_Busca_entidade_Click();
    invoice.cmd_Busca_entidade_Click(); // the last opener wins
    EXPECT_TRUE(search->isVisible());

    doubleClickRow(results(), static_cast<int>(keys().indexOf(silva)));

    EXPECT_EQ(invoice.received, QList<qint64>({silva}));
    EXPECT_TRUE(invoice.searchVisibleWhileReceiving); // hidden only after the call-back
    EXPECT_TRUE(order.received.isEmpty());
    EXPECT_FALSE(search->isVisible());
}

TEST_F(PartnerSearchWindow, ABlockedPartnerRefusedCallsNobodyAndTheSearchStays)
{
    TestOpener invoice(u"Form_FATURAMENTO"_s);
    invoice.cmd_Busca_entidade_Click();
    const int row = static_cast<int>(keys().indexOf(blocked));

    dialogs->answerMessage(DialogAnswer::No);
    doubleClickRow(results(), row);
    ASSERT_EQ(dialogs->messages().size(), 1u);
    EXPECT_EQ(dialogs->messages()[0].text, u"Cliente marcado como Bloqueado. Deseja continuar mesmo assim?"_s);
    EXPECT_TRUE(invoice.received.isEmpty());
    EXPECT_TRUE(search->isVisible());

    dialogs->answerMessage(DialogAnswer::Yes);
    doubleClickRow(results(), row);
    EXPECT_EQ(invoice.received, QList<qint64>({blocked}));
    EXPECT_FALSE(search->isVisible());
}

TEST_F(PartnerSearchWindow, AnUnknownTagOrAClosedOpenerOnlyHidesTheSearch)
{
    auto invoice = std::make_unique<TestOpener>(u"Form_FATURAMENTO"_s);
    invoice->cmd_Busca_entidade_Click();
    invoice.reset(); // its window is gone while the search stays open
    doubleClickRow(results(), 0);
    EXPECT_FALSE(search->isVisible());

    partners::ABRIR_PESQUISA_ENTIDADE(u"form_faturamento"_s, &main);
    doubleClickRow(results(), 0);
    EXPECT_FALSE(search->isVisible());

    partners::ABRIR_PESQUISA_ENTIDADE(u"Form_FATURAMENTO"_s, &main);
    search->close(); // closing only hides
    EXPECT_FALSE(search->isVisible());
    EXPECT_EQ(TestOpener::search(), search);
}

// More partners than one screenful: the list counts them all and reads the rest as it
// scrolls, in the search's order.
TEST_F(PartnerSearchWindow, ScrollingPastTheFirstScreenfulReachesEveryMatchingPartner)
{
    QList<qint64> clientes; // "Cliente 1" ... "Cliente 250"
    for (int i = 1; i <= 250; ++i)
        clientes << addPartner(run.db(), u"Cliente %1"_s.arg(i));
    search->CARREGA_LISTVIEW_ENTIDADES_PESQUISA(); // as the partner window does after a save
    EXPECT_EQ(results()->rowCount(), 100); // the first screenful; the count follows
    settle();
    EXPECT_EQ(results()->rowCount(), 253);

    TestOpener invoice(u"Form_FATURAMENTO"_s);
    invoice.cmd_Busca_entidade_Click();
    typeSearch(u"cliente 1"_s); // 1, 10-19, 100-199
    ASSERT_EQ(results()->rowCount(), 111);

    results()->setFocus();
    QTest::keyClick(results(), Qt::Key_End);
    const int last = results()->rowCount() - 1;
    EXPECT_EQ(results()->currentRow(), last);
    EXPECT_EQ(results()->listModel()->text(last, 1), u"Cliente 199"_s);
    doubleClickRow(results(), last);
    EXPECT_EQ(invoice.received, QList<qint64>({clientes[198]}));

    // Every row read, once, in the order of the name (then the key).
    QStringList names;
    for (int row = 0; row < results()->rowCount(); ++row)
        names << results()->listModel()->text(row, 1);
    QStringList expected;
    for (int i = 1; i <= 250; ++i) {
        if (QString::number(i).startsWith(u'1'))
            expected << u"Cliente %1"_s.arg(i);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(PartnerSearchWindow, KeysTypedBeforeTheSearchRunsGiveOneSearchForTheLastText)
{
    TestOpener invoice(u"Form_FATURAMENTO"_s);
    invoice.cmd_Busca_entidade_Click();
    auto* box = control<QLineEdit>(search, u"txt_pesquisaentidade"_s);
    QTest::keyClicks(box, u"sil"_s);
    EXPECT_TRUE(search->searchPending());
    EXPECT_EQ(keys().size(), 3); // still the list of before
    QTest::keyClicks(box, u"vano"_s);
    settle();
    EXPECT_EQ(keys(), QList<qint64>({blocked}));
}

// Names that share their letters, so that each text typed finds a full screenful and more.
// With the three live partners of every test: "" 484, "s" 383, "si" 272, "sil" 152.
void addClusteredNames(platform::Database& db)
{
    const std::pair<const char*, int> names[] = {
        {"SILVA ROCHA", 150}, {"SIMON ROCHA", 120}, {"SOUZA ROCHA", 110}, {"ROCHA MOURA", 101}};
    for (const auto& [name, count] : names) {
        for (int i = 1; i <= count; ++i)
            addPartner(db, u"%1 %2"_s.arg(QString::fromLatin1(name)).arg(i));
    }
}

TEST_F(PartnerSearchWindow, KeysNeverWaitForTheCountAndTheCountShownIsThatOfTheTextInTheBox)
{
    addClusteredNames(run.db());
    const std::map<QString, int> expected = {{u""_s, 484}, {u"s"_s, 383}, {u"si"_s, 272}, {u"sil"_s, 152}};
    auto* box = control<QLineEdit>(search, u"txt_pesquisaentidade"_s);
    testing_support::ListCountWatch watch(results(), box);
    const auto countsThread = run.session().backgroundCounts();
    ASSERT_NE(countsThread, nullptr);

    // The counting connection is busy with a count that does not end: every key still gets
    // its first screenful of rows holding the text, and no count.
    auto busy = std::make_unique<testing_support::HeldCount>();
    countsThread->start(countsThread->newAsker(), busy->count(), [](std::optional<qint64>) {});
    busy->waitUntilRunning();
    for (const char key : {'s', 'i', 'l'}) {
        const int before = watch.searches;
        QTest::keyClick(box, key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.searches > before; }, 60000));
        EXPECT_EQ(results()->rowCount(), 100);
        EXPECT_TRUE(search->searchPending());
        for (int row = 0; row < results()->rowCount(); ++row) {
            const QString name = results()->listModel()->text(row, 1);
            EXPECT_TRUE(name.contains(box->text(), Qt::CaseInsensitive)) << name.toStdString();
        }
    }
    EXPECT_TRUE(watch.counts.empty());
    QCoreApplication::processEvents(); // the count of "sil" is asked for, behind the one held

    // The count of "sil" is ready when a key has changed the box and its search has not run
    // yet: it is not shown.
    auto after = std::make_unique<testing_support::HeldCount>();
    countsThread->start(countsThread->newAsker(), after->count(), [](std::optional<qint64>) {});
    QTest::keyClick(box, Qt::Key_Backspace);
    busy->release();
    after->waitUntilRunning(); // the count of "sil" has been made and handed back meanwhile
    after->release();
    settle();
    EXPECT_EQ(box->text(), u"si"_s);
    EXPECT_EQ(results()->rowCount(), 272);

    // Keys typed and counts coming as they may: the last one shown is the box's.
    QTest::keyClick(box, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QTest::keyClick(box, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(results()->rowCount(), 484);
    QTest::keyClick(box, 's');
    QCoreApplication::processEvents();
    QTest::keyClick(box, 'i');
    QTest::keyClick(box, 'l');
    settle();
    EXPECT_EQ(results()->rowCount(), 152);

    // Every count the list showed was that of the text in the box at the time.
    ASSERT_FALSE(watch.counts.empty());
    for (const auto& [text, rows] : watch.counts) {
        ASSERT_TRUE(expected.contains(text)) << text.toStdString();
        EXPECT_EQ(rows, expected.at(text)) << text.toStdString();
    }
}

// A key typed as soon as a count came: the list holds the newer search's rows and then its
// count, every row reachable from the keyboard.
TEST_F(PartnerSearchWindow, AKeyTypedJustAfterACountShowsTheNewerSearchAndItsCount)
{
    addClusteredNames(run.db());
    TestOpener invoice(u"Form_FATURAMENTO"_s);
    invoice.cmd_Busca_entidade_Click();
    search->CARREGA_LISTVIEW_ENTIDADES_PESQUISA();
    settle();
    ASSERT_EQ(results()->rowCount(), 484);
    auto* box = control<QLineEdit>(search, u"txt_pesquisaentidade"_s);
    QTest::keyClick(box, 's');
    settle();
    ASSERT_EQ(results()->rowCount(), 383);
    for (int row = 0; row < results()->rowCount(); ++row)
        EXPECT_TRUE(results()->listModel()->text(row, 1).contains(u's', Qt::CaseInsensitive));
    results()->setFocus();
    QTest::keyClick(results(), Qt::Key_End);
    EXPECT_EQ(results()->currentRow(), 382);
    QTest::keyClick(results(), Qt::Key_Home);
    EXPECT_EQ(results()->currentRow(), 0);
}

// An opener whose call-back fails, as one that can no longer load the partner.
class FailingOpener : public QWidget {
public:
    FailingOpener()
    {
        protocol().registerReceiver(u"Form_Cotacao"_s, this,
            [](qint64) { throw platform::DatabaseError::usage(u"A cotação foi excluída."_s); });
    }
};

TEST_F(PartnerSearchWindow, AnOpenerThatFailsIsReportedAndTheSearchKeepsWorking)
{
    FailingOpener quotation;
    partners::ABRIR_PESQUISA_ENTIDADE(u"Form_Cotacao"_s, &main);
    doubleClickRow(results(), static_cast<int>(keys().indexOf(silva)));
    ASSERT_EQ(dialogs->messages().size(), 1u);
    const QString text = dialogs->messages()[0].text;
    EXPECT_TRUE(text.startsWith(u"Não foi possível entregar o participante escolhido.\n\n"_s) && text.endsWith(u"A cotação foi excluída."_s)) << text.toStdString();
    EXPECT_EQ(dialogs->messages()[0].title, u"ERRO."_s);
    EXPECT_FALSE(search->isVisible());

    TestOpener invoice(u"Form_FATURAMENTO"_s);
    invoice.cmd_Busca_entidade_Click();
    doubleClickRow(results(), static_cast<int>(keys().indexOf(souza)));
    EXPECT_EQ(invoice.received, QList<qint64>({souza}));
}

TEST_F(PartnerSearchWindow, TheCustomerNoticeShowsTheNoteOfTheCustomerItOpenedFor)
{
    run.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, silva, {{u"Observacao_Comercial"_s, u"Linha 1\nLinha 2"_s}});
    run.db().update(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, souza, {{u"Observacao_Comercial"_s, u"Só à vista"_s}});

    partners::Form_Avisos* notice = partners::Form_Avisos::ABRIR_AVISO_CLIENTE(silva, &main);
    auto* text = control<QPlainTextEdit>(notice, u"txt_Avisos"_s);
    EXPECT_EQ(text->toPlainText(), u"Linha 1\nLinha 2"_s);
    EXPECT_FALSE(text->isEnabled());
    EXPECT_EQ(partners::Form_Avisos::ABRIR_AVISO_CLIENTE(souza, &main), notice);
    EXPECT_EQ(text->toPlainText(), u"Linha 1\nLinha 2"_s);

    delete notice;
    notice = partners::Form_Avisos::ABRIR_AVISO_CLIENTE(souza, &main);
    EXPECT_EQ(control<QPlainTextEdit>(notice, u"txt_Avisos"_s)->toPlainText(), u"Só à vista"_s);
    delete notice;
}

} // namespace
