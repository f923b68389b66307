/*
 * Drives the main window through its menu actions and checks what opens, what is refused and what
 * the user is told. The fixture registers a counting factory for each window entry of the menu
 * table, the search window in its own registry. A test puts its login into the session first, then
 * builds the main window and triggers actions by name. Results are read from the registries, the
 * counters, the recorded dialogs and the MDI area. Login kind and log-off steps live outside the
 * fixture and outlast a test.
 */
#include "TestSession.h"

#include "common/Holidays.h"
#include "common/LogOffSteps.h"
#include "platform/widgets/DiscardableWindow.h"
#include "platform/widgets/ScopedDialogs.h"
#include "common/Configuration.h"
#include "common/LoginAccess.h"
#include "shell/MainMenuEntries.h"
#include "shell/ui/MDI.h"
#include "common/ui/desk/SearchWindowRegistry.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace {

using shell::MainMenuEntry;
using shell::MenuKind;

const QString kSearch = QStringLiteral("Form_PlanoContas_PESQUISA");

// Stands in for the browser: records the pages the program asked to open.
class PageOpener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by its name, so it has to stay a slot called open in a
    // Q_OBJECT class.
    void open(const QUrl& url) { opened << url; }
};

// A business window that refuses to close and offers no way to drop what it holds.
class StubbornWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

// A window with an edit in progress, as the invoice window has: it refuses to close until the
// edit is finished or dropped through its own discard path.
class EditingWindow : public QWidget, public platform::DiscardableWindow {
public:
    // Clears the flag that closeEvent tests, so a close after this call is accepted.
    void discardEdit() override
    {
        ++discarded;
        editing = false;
    }
    // Kept apart from closedItself so that a test can tell dropping the edit from closing, and see
    // that each happened once.
    int discarded = 0;
    int closedItself = 0;
    bool editing = true;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (editing) {
            event->ignore();
            return;
        }
        ++closedItself;
        event->accept();
    }
};

// Climbs by parent name until no entry is found. The search starts at the parent, so an entry does
// not count as under itself: the title gestaodevendas is not under gestaodevendas.
bool isUnder(const MainMenuEntry& entry, const QString& ancestor)
{
    for (const MainMenuEntry* e = shell::findMainMenuEntry(entry.parentText()); e; e = shell::findMainMenuEntry(e->parentText())) {
        if (e->nameText() == ancestor)
            return true;
    }
    return false;
}

// Every entry and its ancestors enabled as designed.
bool reachable(const MainMenuEntry& entry)
{
    // Unlike isUnder this starts at the entry itself; a top-level entry ends the climb after its
    // own flag is tested.
    for (const MainMenuEntry* e = &entry; e; e = e->isTopLevel() ? nullptr : shell::findMainMenuEntry(e->parentText())) {
        if (!e->enabled)
            return false;
    }
    return true;
}

// Tests call logIn, or set the login by hand, before mainWindow(), because the caption and the
// rights checks use the session's login.
class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_run.session().DATA_SERVIDOR = QDate(2025, 3, 14);
        for (const MainMenuEntry& entry : shell::mainMenuEntries()) {
            if (entry.kind != MenuKind::Window || entry.targetText() == kSearch)
                continue;
            const QString window = entry.targetText();
            // The name is captured by value since the factory runs after this loop step is over;
            // the counter shows how often a window was really loaded.
            m_windows.registerWindow(window, [this, window] {
                ++m_created[window];
                QWidget* created = window == QStringLiteral("form_Usuarios") ? usersWindow() : new QWidget;
                created->setObjectName(window);
                return created;
            });
        }
        // Loading and filling are counted apart, because the search window is kept across logins
        // while its lists are filled again.
        m_searches.registerSearchWindow(
            kSearch, [this] { ++m_created[kSearch]; return new QWidget; }, [this](QWidget*) { ++m_filled; });
    }

    // The login kind is set through a free function and not in m_run, so it would carry over into
    // the next test.
    void TearDown() override { common::setLoginKind(common::LoginKind::None); }

    // A users window whose add button records that it was pressed.
    QWidget* usersWindow()
    {
        auto* window = new QWidget;
        auto* add = new QPushButton(window);
        add->setObjectName(QStringLiteral("cmd_Add"));
        QObject::connect(add, &QPushButton::clicked, add, [this] { ++m_addPressed; });
        return window;
    }

    // Each right becomes a USUARIOS column set to true, and rights not named are left out of the
    // row. The session is filled directly, without the login window.
    void logIn(const QString& user, const QStringList& rights)
    {
        platform::ColumnValues values{{QStringLiteral("Usuario"), user}, {QStringLiteral("SenhaHash"), QStringLiteral("-")}};
        for (const QString& right : rights)
            values.emplace_back(right, true);
        common::LoginState& login = m_run.session().login;
        login.ID_USUARIO_LOGADO = m_run.db().insert(QStringLiteral("USUARIOS"), QStringLiteral("ID_USUARIO"), values);
        login.USUARIO_LOGADO = user;
        // The ENTIDADE row comes first, as EMPRESAS refers to it. The session keeps both ids: the
        // caption test depends on this one, the invoicing test on the other.
        login.ID_ENTIDADE_EMPRESA_LOGADA = company(QStringLiteral("Alfa Ltda"), QStringLiteral("Alfa"));
        login.ID_EMPRESA_LOGADA = m_run.db().insert(QStringLiteral("EMPRESAS"), QStringLiteral("ID_EMPRESA"),
                                                    {{QStringLiteral("ID_ENTIDADE"), login.ID_ENTIDADE_EMPRESA_LOGADA}});
        common::setLoginKind(common::LoginKind::User);
    }

    qint64 company(const QString& name, const QString& tradeName)
    {
        return m_run.db().insert(QStringLiteral("ENTIDADE"), QStringLiteral("ID_ENTIDADE"),
                                 {{QStringLiteral("RazaoSocial"), name}, {QStringLiteral("Fantasia"), tradeName}});
    }

    // The caller owns the window, which refers to the fixture's registries and so has to go before
    // them; a local in the test does.
    std::unique_ptr<shell::MDI> mainWindow()
    {
        auto mdi = std::make_unique<shell::MDI>(m_windows, m_searches);
        mdi->showLoggedIn();
        return mdi;
    }

    // A wrong name is reported with its text and null is returned, as ASSERT macros need a void
    // function.
    QAction* entry(shell::MDI& mdi, const QString& name)
    {
        auto* action = mdi.findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name.toStdString();
        return action;
    }

    // Opens a title's dropdown as a click on the menu bar does.
    void openTitle(shell::MDI& mdi, const QString& name)
    {
        auto* menu = mdi.findChild<QMenu*>(name);
        ASSERT_NE(menu, nullptr);
        // popup() returns at once, unlike exec(), and announces the menu as about to show; the
        // hide afterwards makes the next call a new opening.
        menu->popup(QPoint(0, 0));
        QApplication::processEvents();
        menu->hide();
    }

    int deniedMessages()
    {
        int count = 0;
        // Both text and title have to match. The tests do not clear the messages in between, so
        // the count grows: 1, 2, 3 in the sales test.
        for (const platform::MessageRequest& m : m_dialogs->messages())
            count += m.text == QStringLiteral("ACESSO NEGADO.") && m.title == QStringLiteral("ERRO.") ? 1 : 0;
        return count;
    }

    QWidget* instanceOf(const QString& window)
    {
        return window == kSearch ? m_searches.instance(kSearch, nullptr) : m_windows.instance(window);
    }

    testing_support::TestSession m_run;
    platform::ScopedDialogs m_dialogs;
    desk::WindowRegistry m_windows;
    desk::SearchWindowRegistry m_searches;
    std::map<QString, int> m_created;
    int m_filled = 0;
    int m_addPressed = 0;
};

TEST_F(MainWindow, TheMenuBarIsBuiltFromTheTable)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    auto mdi = mainWindow();
    for (const MainMenuEntry& e : shell::mainMenuEntries()) {
        QAction* action = entry(*mdi, e.nameText());
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), e.captionText()) << e.name;
        EXPECT_EQ(action->isVisible(), e.visible) << e.name;
        // Checked one way: an entry enabled in the table may still be disabled, as a report is
        // until its runner is set.
        if (!e.enabled) {
            EXPECT_FALSE(action->isEnabled()) << e.name;
        }
    }
    // Disabled entries cannot be chosen even when their windows exist.
    entry(*mdi, QStringLiteral("os"))->trigger();
    // trigger() does nothing on a disabled action, so the factory was not called and the key is
    // missing.
    EXPECT_EQ(m_created.count(QStringLiteral("Form_OS")), 0u);
}

TEST_F(MainWindow, WithoutTheSalesRightTheSalesModuleIsDeniedAndNothingOfItOpens)
{
    // Nine rights are given and Gestao_Vendas is not, so a denial can come from the sales right
    // alone.
    QStringList rights{"Gestao_Cadastros", "Gestao_Recebimento_Nota", "Gestao_Estoque", "Gestao_Compras",
                       "Gestao_Faturamento", "Gestao_Financeira", "Gestao_PPCP", "Gestao_Qualidade", "Gestao_BI"};
    logIn(QStringLiteral("bia"), rights);
    auto mdi = mainWindow();

    // Chosen without opening the title first: the entry itself checks the right.
    entry(*mdi, QStringLiteral("pedidosvenda"))->trigger();
    EXPECT_EQ(deniedMessages(), 1);

    openTitle(*mdi, QStringLiteral("gestaodevendas"));
    EXPECT_EQ(deniedMessages(), 2);
    openTitle(*mdi, QStringLiteral("gestaodevendas"));
    EXPECT_EQ(deniedMessages(), 3) << "asked at every opening";

    for (const MainMenuEntry& e : shell::mainMenuEntries()) {
        if (!isUnder(e, QStringLiteral("gestaodevendas")) || e.kind == MenuKind::Submenu)
            continue;
        EXPECT_FALSE(entry(*mdi, e.nameText())->isEnabled()) << e.name;
        // Now disabled, these entries stay silent when triggered; the count of 3 checked at the
        // end covers them as well.
        entry(*mdi, e.nameText())->trigger();
        if (e.kind == MenuKind::Window) {
            EXPECT_EQ(instanceOf(e.targetText()), nullptr) << e.name;
        }
    }
    EXPECT_TRUE(mdi->area()->subWindowList().isEmpty());

    // The other modules open without a word.
    openTitle(*mdi, QStringLiteral("CadastroS"));
    entry(*mdi, QStringLiteral("CentroCusto"))->trigger();
    EXPECT_NE(m_windows.instance(QStringLiteral("Form_CentroCusto")), nullptr);
    EXPECT_EQ(deniedMessages(), 3);
}

TEST_F(MainWindow, ADatabaseErrorInTheRightsCheckIsShownAndTheModuleIsDenied)
{
    // The user holds the sales right, so the denial below comes from the failing query and not
    // from a lacking right.
    logIn(QStringLiteral("bia"), {QStringLiteral("Gestao_Vendas")});
    auto mdi = mainWindow();
    // Renamed after the main window is up, so the next read of the user's rights fails.
    m_run.db().executeUnprepared(QStringLiteral("ALTER TABLE USUARIOS RENAME TO USUARIOS_FORA"));

    openTitle(*mdi, QStringLiteral("gestaodevendas"));

    // The order counts: the database error first, then the same denial as for a missing right.
    ASSERT_EQ(m_dialogs->messages().size(), 2u);
    const platform::MessageRequest& error = m_dialogs->messages()[0];
    EXPECT_EQ(error.title, QStringLiteral("ERRO."));
    EXPECT_EQ(error.icon, platform::MessageIcon::Critical);
    EXPECT_FALSE(error.text.isEmpty());
    EXPECT_NE(error.text, QStringLiteral("ACESSO NEGADO."));
    EXPECT_EQ(deniedMessages(), 1);
    EXPECT_FALSE(entry(*mdi, QStringLiteral("pedidosvenda"))->isEnabled());
}

TEST_F(MainWindow, AMasterUserOpensEveryModuleAndEveryWindow)
{
    logIn(QStringLiteral("mestre"), {QStringLiteral("Master")});
    auto mdi = mainWindow();
    // Titles are opened first, since that is when a module's right is asked and its entries may be
    // disabled.
    for (const MainMenuEntry& e : shell::mainMenuEntries()) {
        if (e.kind == MenuKind::ModuleTitle)
            openTitle(*mdi, e.nameText());
    }
    int opened = 0;
    for (const MainMenuEntry& e : shell::mainMenuEntries()) {
        // Entries disabled in the table, or below one that is, cannot be chosen and are passed
        // over.
        if (e.kind != MenuKind::Window || !reachable(e))
            continue;
        EXPECT_TRUE(entry(*mdi, e.nameText())->isEnabled()) << e.name;
        entry(*mdi, e.nameText())->trigger();
        EXPECT_NE(instanceOf(e.targetText()), nullptr) << e.name;
        ++opened;
    }
    // Guards the loop itself: without a fixed number, an entry disabled by mistake would be passed
    // over and nothing would fail.
    EXPECT_EQ(opened, 53); // "Emissão de Boletos" and "Formação Preços de Venda" included
    EXPECT_TRUE(m_dialogs->messages().empty());
    // The search window is the preloaded one, shown on its own, not a second instance.
    EXPECT_EQ(m_created[kSearch], 1);
    EXPECT_TRUE(m_searches.instance(kSearch, nullptr)->isVisible());
    EXPECT_TRUE(m_searches.instance(kSearch, nullptr)->isWindow());
}

TEST_F(MainWindow, AnEntryChosenTwiceShowsTheSameWindowWithoutLoadingItAgain)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    auto mdi = mainWindow();
    entry(*mdi, QStringLiteral("CentroCusto"))->trigger();
    QWidget* first = m_windows.instance(QStringLiteral("Form_CentroCusto"));
    ASSERT_NE(first, nullptr);
    // A freshly loaded window would lack this mark and give 0 instead of 42.
    first->setProperty("typed", 42);
    entry(*mdi, QStringLiteral("UnidadeMedida"))->trigger();
    EXPECT_NE(mdi->area()->activeSubWindow()->widget(), first);

    entry(*mdi, QStringLiteral("CentroCusto"))->trigger();
    EXPECT_EQ(m_windows.instance(QStringLiteral("Form_CentroCusto")), first);
    EXPECT_EQ(first->property("typed").toInt(), 42);
    EXPECT_EQ(m_created[QStringLiteral("Form_CentroCusto")], 1);
    EXPECT_EQ(mdi->area()->activeSubWindow()->widget(), first) << "brought to the front";

    // A window that closes itself is gone; the entry loads it afresh.
    first->close();
    // Runs what the close has posted before the registry is asked; first must not be used from
    // here on.
    QApplication::processEvents();
    EXPECT_EQ(m_windows.instance(QStringLiteral("Form_CentroCusto")), nullptr);
    entry(*mdi, QStringLiteral("CentroCusto"))->trigger();
    EXPECT_EQ(m_created[QStringLiteral("Form_CentroCusto")], 2);
}

TEST_F(MainWindow, AnEntryWhoseWindowIsNotBuiltIsDisabledUntilItIsRegistered)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    // Takes the place of m_windows, which SetUp has filled; the search registry stays the filled
    // one, which is why linha3 is enabled.
    desk::WindowRegistry empty;
    shell::MDI mdi(empty, m_searches);
    EXPECT_FALSE(entry(mdi, QStringLiteral("empresas"))->isEnabled());
    EXPECT_TRUE(entry(mdi, QStringLiteral("linha3"))->isEnabled()) << "the search window joined";
    empty.registerWindow(QStringLiteral("Form_EMPRESAS"), [] { return new QWidget; });
    mdi.refreshEntries();
    EXPECT_TRUE(entry(mdi, QStringLiteral("empresas"))->isEnabled());
    // Reports wait for their runner.
    EXPECT_FALSE(entry(mdi, QStringLiteral("relatorioparticipantes"))->isEnabled());
    QStringList ran;
    // No refreshEntries() follows. A disabled entry would ignore the trigger, so the run below
    // also shows that setting the runner enables it.
    mdi.setReportRunner([&ran](const MainMenuEntry& e) { ran << e.targetText(); });
    entry(mdi, QStringLiteral("relatorioparticipantes"))->trigger();
    EXPECT_EQ(ran, QStringList{QStringLiteral("Participantes")});
}

TEST_F(MainWindow, LogOffClosesEveryBusinessWindowAndHandsBackToTheLogin)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    QPointer<EditingWindow> invoice;
    QPointer<StubbornWindow> stubborn;
    // Replaces the bare window registered in SetUp. The QPointer watches the widget and turns null
    // once it is deleted.
    m_windows.registerWindow(QStringLiteral("Form_FATURAMENTO"), [&invoice] { return invoice = new EditingWindow; });
    m_windows.registerWindow(QStringLiteral("Form_HubTracker"), [&stubborn] { return stubborn = new StubbornWindow; });
    auto mdi = mainWindow();
    int loggedOff = 0;
    QObject::connect(mdi.get(), &shell::MDI::loggedOff, mdi.get(), [&loggedOff] { ++loggedOff; });
    for (const char* name : {"CentroCusto", "participantes", "nfe", "hubtracker", "linha3"})
        entry(*mdi, QString::fromUtf8(name))->trigger();
    // Five entries are chosen but four frames appear: linha3 opens the search window, which stands
    // on its own.
    ASSERT_EQ(mdi->area()->subWindowList().size(), 4);
    ASSERT_TRUE(invoice && stubborn);

    // What lower layers clear at log-off (preview copies) goes once the windows are closed.
    static int clearedWithWindowsOpen = 0;
    // Static because the step stays registered after the test and must not reach into locals that
    // are gone.
    static int cleared = 0;
    // Set just around the log-off below, so that a later log-off does not look into a window that
    // no longer exists.
    static shell::MDI* clearing = nullptr;
    // A static initializer runs once per process, so repeating the test does not add the step
    // twice.
    static const bool registered = [] {
        common::addLogOffStep([] {
            ++cleared;
            if (clearing && !clearing->area()->subWindowList().isEmpty())
                ++clearedWithWindowsOpen;
        });
        return true;
    }();
    ASSERT_TRUE(registered);
    clearing = mdi.get();
    const int clearedBefore = cleared;

    entry(*mdi, QStringLiteral("Login"))->trigger();
    clearing = nullptr;
    EXPECT_EQ(cleared, clearedBefore + 1);
    EXPECT_EQ(clearedWithWindowsOpen, 0);
    EXPECT_EQ(loggedOff, 1);
    EXPECT_FALSE(mdi->isVisible());
    EXPECT_TRUE(mdi->area()->subWindowList().isEmpty());
    for (const char* window : {"Form_CentroCusto", "Form_ENTIDADE", "Form_FATURAMENTO", "Form_HubTracker"})
        EXPECT_EQ(m_windows.instance(QString::fromUtf8(window)), nullptr) << window;
    // The search window is hidden and not deleted: it is preloaded and serves the next login.
    EXPECT_FALSE(m_searches.instance(kSearch, nullptr)->isVisible());
    // The edit was dropped through the window's own path, and then it closed itself.
    ASSERT_TRUE(invoice);
    EXPECT_EQ(invoice->discarded, 1);
    EXPECT_EQ(invoice->closedItself, 1);
    // The window that still refused is out of sight and goes at the next turn of the event loop.
    ASSERT_TRUE(stubborn);
    EXPECT_FALSE(stubborn->isVisible());
    // deleteLater() waits for an event loop to come round, and none runs here, so the deletions
    // are sent by hand. Until this line the windows still exist, which is why their members could
    // be read above.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(invoice.isNull());
    EXPECT_TRUE(stubborn.isNull());

    // The next login finds an empty main window and fills the search lists again.
    const int filled = m_filled;
    mdi->showLoggedIn();
    EXPECT_TRUE(mdi->isVisible());
    EXPECT_TRUE(mdi->area()->subWindowList().isEmpty());
    EXPECT_EQ(m_filled, filled + 1);
}

// Maximized, the menu bar shows its last entries ("LOGIN", "SAIR"); the windows open at their
// size and in one place, whatever was opened before.
TEST_F(MainWindow, TheMainWindowOpensMaximizedAndItsWindowsInOnePlace)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    for (const char* name : {"Form_CentroCusto", "Form_UnidadeMedida"}) {
        // A widget without a layout has no valid size hint, so these two get one from a content of
        // at least 300 by 200.
        m_windows.registerWindow(QString::fromUtf8(name), [] {
            auto* window = new QWidget;
            auto* layout = new QVBoxLayout(window);
            auto* content = new QWidget(window);
            content->setMinimumSize(300, 200);
            layout->addWidget(content);
            return window;
        });
    }
    auto mdi = mainWindow();
    EXPECT_TRUE(mdi->windowState() & Qt::WindowMaximized);
    mdi->resize(1366, 768);

    QList<QPoint> places;
    for (const char* name : {"CentroCusto", "UnidadeMedida"}) {
        entry(*mdi, QString::fromUtf8(name))->trigger();
        QMdiSubWindow* frame = mdi->area()->activeSubWindow();
        ASSERT_NE(frame, nullptr);
        const QSize room = mdi->area()->viewport()->size();
        EXPECT_EQ(frame->size(), frame->sizeHint().boundedTo(room)) << name;
        // Centred across, in whole pixels: a room of 1301 and a frame of 320 give 490.
        EXPECT_EQ(frame->x(), (room.width() - frame->width()) / 2) << name;
        EXPECT_GE(frame->y(), 0) << name;
        places << frame->pos();
    }
    // The first window is still open when the second comes, yet there is no cascading.
    EXPECT_EQ(places[0], places[1]);
}

TEST_F(MainWindow, TheCaptionNamesTheCompanyAndTheUser)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    auto mdi = mainWindow();
    EXPECT_EQ(mdi->windowTitle(), shell::MDI::captionFor(QStringLiteral("Alfa"), QStringLiteral("ana")));
    // Spelled out in full, since comparing with captionFor alone would pass with any layout. It
    // shows the trade name Alfa, not Alfa Ltda.
    EXPECT_EQ(mdi->windowTitle(),
              QStringLiteral(" | Quintara | ...::: Q U I N T A R A   E R P :::...  |  EMPRESA LOGADA: Alfa | USUÁRIO: ana |"));

    mdi->Login_Click();
    // Just the entity id is changed after the log-off, so the new name shows that the caption is
    // read anew from it at login.
    m_run.session().login.ID_ENTIDADE_EMPRESA_LOGADA = company(QStringLiteral("Beta SA"), QStringLiteral("Beta"));
    mdi->showLoggedIn();
    EXPECT_EQ(mdi->windowTitle(), shell::MDI::captionFor(QStringLiteral("Beta"), QStringLiteral("ana")));
}

TEST_F(MainWindow, InvoicingNeedsALoggedCompany)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    // Zero means no company is logged in; it is set after logIn, which has filled in a real one.
    m_run.session().login.ID_EMPRESA_LOGADA = 0;
    auto mdi = mainWindow();
    entry(*mdi, QStringLiteral("nfe"))->trigger();
    EXPECT_EQ(m_windows.instance(QStringLiteral("Form_FATURAMENTO")), nullptr);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].text, QStringLiteral("Nenhuma Empresa Logada.\n\nRefaça o Login ou cadastre uma Empresa."));
    EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("ERRO."));
}

TEST_F(MainWindow, MasterEntriesDoNothingWithoutTheMasterRight)
{
    logIn(QStringLiteral("rui"), {QStringLiteral("Gestao_Cadastros")});
    auto mdi = mainWindow();
    entry(*mdi, QStringLiteral("Usuarios"))->trigger();
    entry(*mdi, QStringLiteral("mapeamento_user"))->trigger();
    entry(*mdi, QStringLiteral("Plano_Fundo"))->trigger();
    EXPECT_TRUE(mdi->area()->subWindowList().isEmpty());
    // No denial is shown, unlike for a module without its right: the master entries stay silent.
    EXPECT_TRUE(m_dialogs->messages().empty());
    EXPECT_TRUE(m_dialogs->openRequests().empty());
}

TEST_F(MainWindow, TheFirstAccessOffersToCreateTheFirstUser)
{
    // logIn is not used, as it would store a user; here the session alone tells that this is the
    // first access.
    common::LoginState& login = m_run.session().login;
    login.USUARIO_LOGADO = QStringLiteral("Acesso");
    common::setLoginKind(common::LoginKind::FirstAccess);
    m_dialogs->answerMessage(platform::DialogAnswer::Yes);
    auto mdi = mainWindow();
    mdi->MDI_Activate();

    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    const platform::MessageRequest& asked = m_dialogs->messages()[0];
    EXPECT_EQ(asked.title, QStringLiteral("ATENÇÃO."));
    EXPECT_EQ(asked.buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(asked.defaultButton, 2);
    EXPECT_NE(m_windows.instance(QStringLiteral("form_Usuarios")), nullptr);
    EXPECT_EQ(m_addPressed, 1);

    mdi->MDI_Activate();
    EXPECT_EQ(m_dialogs->messages().size(), 1u) << "asked once per login";
}

TEST_F(MainWindow, AMissingBackgroundPictureIsReportedAndTheHolidaysLoadAnyway)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    // Stored for 2000 and asked for 2025 below: the holiday matches by day and month.
    m_run.db().insert(QStringLiteral("FERIADOS"), QStringLiteral("ID_FERIADO"),
                      {{QStringLiteral("Data_Feriado"), QDate(2000, 9, 7)}, {QStringLiteral("Nome_Feriado"), QStringLiteral("Independência")}});
    const QString picture = m_run.programFolder() + QStringLiteral("/fundo.png");
    // A real image on disk, so that the second choice can be loaded while the missing one cannot.
    QPixmap pixel(4, 4);
    pixel.fill(Qt::blue);
    ASSERT_TRUE(pixel.save(picture));

    auto mdi = mainWindow();
    EXPECT_TRUE(common::VERIFICA_FERIADO(QDate(2025, 9, 7)));
    EXPECT_FALSE(mdi->hasBackground());

    m_dialogs->answerFile(m_run.programFolder() + QStringLiteral("/nao_existe.jpg"));
    entry(*mdi, QStringLiteral("Plano_Fundo"))->trigger();
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].text, QStringLiteral("Imagem de fundo inválida ou não encontrada."));
    EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("ATENÇÃO !"));
    EXPECT_FALSE(mdi->hasBackground());

    m_dialogs->answerFile(picture);
    entry(*mdi, QStringLiteral("Plano_Fundo"))->trigger();
    EXPECT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_TRUE(mdi->hasBackground());
    EXPECT_EQ(common::LER_INI(QStringLiteral("Plano_de_fundo"), QStringLiteral("Caminho"),
                             m_run.session().configuration().filePath),
              picture);

    // A cancelled dialog changes nothing in the file.
    m_dialogs->answerFile(QString());
    entry(*mdi, QStringLiteral("Plano_Fundo"))->trigger();
    EXPECT_TRUE(mdi->hasBackground());
    EXPECT_EQ(common::LER_INI(QStringLiteral("Plano_de_fundo"), QStringLiteral("Caminho"),
                             m_run.session().configuration().filePath),
              picture);
}

TEST_F(MainWindow, TheSupportEntryOpensTheConfiguredPageOrSaysWhyNot)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    auto mdi = mainWindow();
    PageOpener opener;
    // The handler holds for the whole process, so it is taken back below while opener still
    // exists.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &opener, "open");
    const QString config = m_run.session().configuration().filePath;

    entry(*mdi, QStringLiteral("callSuporte"))->trigger();
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_TRUE(m_dialogs->messages()[0].text.startsWith(QStringLiteral("A página de suporte não está configurada.")));
    EXPECT_TRUE(m_dialogs->messages()[0].text.contains(QStringLiteral("[Suporte]")));
    EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("SUPORTE"));

    // The second of three cases on the same key: absent, then no usable address, then a valid one.
    ASSERT_TRUE(common::GRAVAR_INI(QStringLiteral("Suporte"), QStringLiteral("Pagina"), QStringLiteral("suporte sem endereço"), config));
    entry(*mdi, QStringLiteral("callSuporte"))->trigger();
    ASSERT_EQ(m_dialogs->messages().size(), 2u);
    EXPECT_EQ(m_dialogs->messages()[1].text, QStringLiteral("O endereço da página de suporte não é válido: suporte sem endereço"));

    const QString page = QStringLiteral("https://suporte.example.com/novo-chamado");
    ASSERT_TRUE(common::GRAVAR_INI(QStringLiteral("Suporte"), QStringLiteral("Pagina"), page, config));
    entry(*mdi, QStringLiteral("callSuporte"))->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl(page)});
    EXPECT_EQ(m_dialogs->messages().size(), 2u);
}

TEST_F(MainWindow, ExitForgetsTheCompanyAndEndsTheProgram)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    auto mdi = mainWindow();
    int exits = 0;
    QObject::connect(mdi.get(), &shell::MDI::exitRequested, mdi.get(), [&exits] { ++exits; });
    entry(*mdi, QStringLiteral("EndsGame"))->trigger();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(m_run.session().login.ID_EMPRESA_LOGADA, 0);
    EXPECT_EQ(m_run.session().login.ID_ENTIDADE_EMPRESA_LOGADA, 0);
}

TEST_F(MainWindow, APublishedNewerVersionPrefixesTheCaptionAndTellsTheUser)
{
    logIn(QStringLiteral("ana"), {QStringLiteral("Master")});
    auto mdi = mainWindow();
    EXPECT_FALSE(mdi->applyVersionNotice()) << "no version server configured";

    platform::ConnectionSettings server;
    // Created by full path, but configured below by file name alone, so the lookup has to resolve
    // it against the program folder.
    server.database = m_run.programFolder() + QStringLiteral("/versoes.db");
    {
        auto db = platform::Database::open(server);
        db->executeUnprepared(QStringLiteral("CREATE TABLE Versoes (Versao VARCHAR(20), Versao_Atual BOOLEAN, EXCLUIDO BOOLEAN)"));
        db->execute(QStringLiteral("INSERT INTO Versoes (Versao, Versao_Atual, EXCLUIDO) VALUES ('999.0.0.0', TRUE, FALSE)"));
    }
    const QString config = m_run.session().configuration().filePath;
    ASSERT_TRUE(common::GRAVAR_INI(QStringLiteral("Versao"), QStringLiteral("Provedor"), QStringLiteral("QSQLITE"), config));
    ASSERT_TRUE(common::GRAVAR_INI(QStringLiteral("Versao"), QStringLiteral("Banco"), QStringLiteral("versoes.db"), config));

    // Taken before the notice, so the check shows the prefix added in front and the rest
    // unchanged.
    const QString caption = mdi->windowTitle();
    EXPECT_TRUE(mdi->applyVersionNotice());
    EXPECT_EQ(mdi->windowTitle(), shell::MDI::outdatedVersionPrefix() + caption);
    ASSERT_EQ(m_dialogs->messages().size(), 1u);
    EXPECT_EQ(m_dialogs->messages()[0].text, QStringLiteral("Existe uma nova Versão do Sistema para atualização. Contate-nos !"));
    EXPECT_EQ(m_dialogs->messages()[0].title, QStringLiteral("ATENÇÃO.."));

    // The next login rewrites the caption before the prefix comes again: it shows once.
    mdi->showLoggedIn();
    EXPECT_TRUE(mdi->applyVersionNotice());
    // Built from the same caption: a prefix added onto the old one would appear twice and fail.
    EXPECT_EQ(mdi->windowTitle(), shell::MDI::outdatedVersionPrefix() + caption);
}

} // namespace

#include "MDITest.moc"
