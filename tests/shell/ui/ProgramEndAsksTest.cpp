// The program's own ends are ways out of every window at once: the main window's ✕ and the window
// manager's Alt+F4 (both reach the program as the window system's close request), the menu's
// "SAIR" and its "LOGIN" (the log-off), each pressed as a clerk presses them. With work typed in
// two windows, each asks once, naming those two windows and no other; "Não" (in Qt's own question
// box, with the mouse) keeps every window and its work, the clerk at the box they were in; "Sim"
// ends the program or the session, storing nothing. Untouched or saved work asks nothing. A
// window closed brings forward the one the clerk was in before it.
#include "../../platform/net/FileTransferTestHttpServer.h"
#include "PanelWalk.h"
#include "ScreenCheck.h"
#include "ScreensFixture.h"
#include "StoredState.h"
#include "WindowDriver.h"

#include "common/LoginAccess.h"
#include "common/Session.h"
#include "platform/reports/ui/ReportPreview.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/FramedWindow.h"
#include "shell/ui/Form_LOGIN.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ReportLauncher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace {

using namespace Qt::StringLiterals;
using testing_support::pressAtItsMiddle;
using testing_support::typeIntoTheFront;
using platform::DialogAnswer;

// What was shown, in order, one line of the test's output.
std::string told(const platform::ScriptedDialogs& dialogs)
{
    return testing_support::messageTexts(dialogs).join(u" | "_s).toStdString();
}

QMdiSubWindow* frameHolding(QWidget* window)
{
    return window ? qobject_cast<QMdiSubWindow*>(window->parentWidget()) : nullptr;
}

// The ways the program or the session ends.
enum class End { TitleBarClose, AltF4, Exit, LogOff, Update };

// What the test's own loop returns when the program did not end it.
constexpr int kStillRunning = 7;

class ProgramEndAsks : public testing_support::Screens {
protected:
    void SetUp() override
    {
        Screens::SetUp();
        QObject::connect(m_mdi.get(), &shell::MDI::exitRequested, m_mdi.get(), [this] { ++m_exits; });
        QObject::connect(m_mdi.get(), &shell::MDI::loggedOff, m_mdi.get(), [this] { ++m_logOffs; });
        m_login = m_run.session().login;
    }

    // After an end: the windows left closed, the user logged in again, the main window shown.
    void logInAgain()
    {
        for (QMdiSubWindow* frame : m_mdi->area()->subWindowList())
            close(frame->widget());
        m_run.session().login = m_login;
        m_exits = 0;
        m_logOffs = 0;
        m_mdi->showLoggedIn();
        m_mdi->showNormal();
        m_mdi->setGeometry(0, 0, testing_support::kScreenWidth, testing_support::kScreenHeight);
        QApplication::processEvents();
    }

    // The end taken as the clerk takes it, while the program's own loop runs as in the running
    // program: its end goes through Qt's quit, which closes every window once more. Whether the
    // program ended that loop is kept.
    void take(End end)
    {
        QTimer stillRunning;
        stillRunning.setSingleShot(true);
        QObject::connect(&stillRunning, &QTimer::timeout, &stillRunning, [] { QCoreApplication::exit(kStillRunning); });
        QTimer::singleShot(0, m_mdi.get(), [&] {
            takeNow(end);
            stillRunning.start(0);
        });
        m_loopEnded = QApplication::exec() != kStillRunning;
        // Once the program ended the loop, the test's own end must not reach the loops that follow.
        stillRunning.stop();
        QApplication::processEvents();
    }

    void takeNow(End end)
    {
        switch (end) {
        case End::TitleBarClose:
        case End::AltF4:
            // The window manager draws the main window's ✕ and owns Alt+F4: either reaches the
            // program as the window system's request to close its window.
            m_mdi->windowHandle()->close();
            break;
        case End::Exit:
            pressOnTheMenuBar(u"SAIR"_s);
            break;
        case End::LogOff:
            pressOnTheMenuBar(u"LOGIN"_s);
            break;
        case End::Update:
            pressOnTheMenuBar(u"Verificar Atualizações"_s);
            break;
        }
        QApplication::processEvents();
    }

    // The menu bar's entry pressed where it shows; one the bar has no room for is reached through
    // the bar's overflow arrow, whose list shows the rest.
    void pressOnTheMenuBar(const QString& caption)
    {
        QMenuBar* bar = m_mdi->menuBar();
        QAction* entry = nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == caption)
                entry = action;
        ASSERT_TRUE(entry && entry->isVisible() && entry->isEnabled()) << caption.toStdString();
        const QRect place = bar->actionGeometry(entry);
        if (bar->rect().contains(place)) {
            QTest::mouseClick(m_mdi->windowHandle(), Qt::LeftButton, {}, bar->mapTo(m_mdi.get(), place.center()));
            return;
        }
        auto* more = bar->findChild<QToolButton*>(u"qt_menubar_ext_button"_s);
        ASSERT_TRUE(more && more->isVisible()) << caption.toStdString() << " is neither on the menu bar nor behind its arrow";
        // The arrow's list runs a loop of its own while it shows: the entry is pressed in it there.
        bool pressed = false;
        QTimer inTheList;
        inTheList.setInterval(5);
        QObject::connect(&inTheList, &QTimer::timeout, &inTheList, [&] {
            auto* rest = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!rest || !rest->isVisible() || !rest->rect().contains(rest->actionGeometry(entry)))
                return;
            inTheList.stop();
            pressed = true;
            QTest::mouseClick(rest, Qt::LeftButton, {}, rest->actionGeometry(entry).center());
        });
        inTheList.start();
        // The arrow is drawn narrow by the style: pressed at its middle all the same.
        QTest::mouseClick(m_mdi->windowHandle(), Qt::LeftButton, {}, more->mapTo(m_mdi.get(), more->rect().center()));
        QApplication::processEvents();
        inTheList.stop();
        EXPECT_TRUE(pressed) << caption.toStdString() << " was not found in the list of the menu bar's arrow";
    }

    // The program or the session ended.
    [[nodiscard]] bool ended(End end) const { return end == End::LogOff ? m_logOffs == 1 && !m_mdi->isVisible() : m_exits == 1; }

    common::LoginState m_login;
    int m_exits = 0;
    int m_logOffs = 0;
    bool m_loopEnded = false;
};

const struct {
    End end;
    const char* how;
} kEnds[] = {
    { End::TitleBarClose, "the main window's ✕" },
    { End::AltF4, "Alt+F4" },
    { End::Exit, "the menu's SAIR" },
    { End::LogOff, "the log-off (LOGIN)" },
};

// Two windows hold work, a third is untouched: one question naming the two; Não keeps all.
TEST_F(ProgramEndAsks, OnceNamingTheWindowsHoldingWorkAndNoKeepsThemAll)
{
    for (const auto& way : kEnds) {
        SCOPED_TRACE(way.how);
        testing_support::StoredState stored(m_run.db());
        QPointer<QWidget> first;
        QPointer<QWidget> second;
        QPointer<QWidget> untouched;
        QLineEdit* firstBox = openOnANewRecord(u"Form_UnidadeMedida"_s, first, u"AB"_s);
        QLineEdit* secondBox = openOnANewRecord(u"Form_CentroCusto"_s, second, u"CD"_s);
        openOnANewRecord(u"Form_Feriados"_s, untouched);
        ASSERT_TRUE(firstBox && secondBox && untouched);
        m_mdi->area()->tileSubWindows();
        QApplication::processEvents();
        // The clerk last in the first window's box.
        pressAtItsMiddle(firstBox);
        ASSERT_EQ(m_mdi->area()->activeSubWindow(), frameHolding(first));
        const QString firstTyped = firstBox->text();
        const QString secondTyped = secondBox->text();

        const testing_support::StoredEffect effect = stored.around([&] {
            testing_support::QuestionsOnScreen questions;
            questions->answerMessage(DialogAnswer::No);
            take(way.end);
            EXPECT_EQ(questions->pendingAnswers(), 0u) << "no question asked";
            const QStringList asked = testing_support::messageTexts(*questions);
            ASSERT_EQ(asked.size(), 1) << asked.join(u" | "_s).toStdString();
            // The windows by their titles, the one the clerk was in last first; not the untouched one.
            EXPECT_EQ(asked.front(), u"Deseja sair sem salvar?\n\nJanelas com alterações não salvas:\n- Unidade de Medida\n- Centro de Custo"_s);
        });
        EXPECT_TRUE(effect.empty()) << "stored on Não";
        EXPECT_EQ(m_exits, 0);
        EXPECT_EQ(m_logOffs, 0);
        EXPECT_TRUE(m_mdi->isVisible());
        for (const QPointer<QWidget>& window : { first, second, untouched })
            EXPECT_TRUE(window && window->isVisible()) << "a window closed on Não";
        ASSERT_TRUE(first && second);
        EXPECT_EQ(firstBox->text(), firstTyped);
        EXPECT_EQ(secondBox->text(), secondTyped);
        // The clerk is where they were: the keys go on into the first window's box.
        EXPECT_EQ(m_mdi->area()->activeSubWindow(), frameHolding(first)) << "another window came forward";
        EXPECT_EQ(QApplication::focusWidget(), firstBox);
        typeIntoTheFront(u"X"_s);
        EXPECT_EQ(firstBox->text().size(), firstTyped.size() + 1) << firstBox->text().toStdString();
        EXPECT_EQ(secondBox->text(), secondTyped);

        close(untouched);
        close(second);
        close(first);
    }
}

// Exactly one window holds work, another is untouched: the question names the one; Não keeps both.
TEST_F(ProgramEndAsks, OneWindowOfWorkIsNamedAndNoKeepsIt)
{
    for (const auto& way : kEnds) {
        SCOPED_TRACE(way.how);
        QPointer<QWidget> working;
        QPointer<QWidget> untouched;
        QLineEdit* box = openOnANewRecord(u"Form_CentroCusto"_s, working, u"CD"_s);
        openOnANewRecord(u"Form_Feriados"_s, untouched);
        ASSERT_TRUE(box && untouched);
        const QString typed = box->text();
        {
            testing_support::QuestionsOnScreen questions;
            questions->answerMessage(DialogAnswer::No);
            take(way.end);
            EXPECT_EQ(questions->pendingAnswers(), 0u) << "no question asked";
            EXPECT_EQ(told(*questions), u"Deseja sair sem salvar?\n\nJanelas com alterações não salvas:\n- Centro de Custo"_s.toStdString());
        }
        EXPECT_FALSE(m_loopEnded);
        EXPECT_EQ(m_exits, 0);
        EXPECT_EQ(m_logOffs, 0);
        EXPECT_TRUE(m_mdi->isVisible());
        for (const QPointer<QWidget>& window : { working, untouched })
            EXPECT_TRUE(window && window->isVisible()) << "a window closed on Não";
        EXPECT_EQ(box->text(), typed);
        close(untouched);
        close(working);
    }
}

// Sim ends the program or the session and stores nothing of the work.
TEST_F(ProgramEndAsks, YesEndsStoringNothing)
{
    for (const auto& way : kEnds) {
        SCOPED_TRACE(way.how);
        logInAgain();
        testing_support::StoredState stored(m_run.db());
        QPointer<QWidget> first;
        QPointer<QWidget> second;
        ASSERT_TRUE(openOnANewRecord(u"Form_UnidadeMedida"_s, first, u"AB"_s));
        ASSERT_TRUE(openOnANewRecord(u"Form_CentroCusto"_s, second, u"CD"_s));
        const testing_support::StoredEffect effect = stored.around([&] {
            testing_support::QuestionsOnScreen questions;
            questions->answerMessage(DialogAnswer::Yes);
            take(way.end);
            EXPECT_EQ(questions->pendingAnswers(), 0u) << "no question asked";
            EXPECT_EQ(testing_support::messageTexts(*questions).size(), 1);
        });
        EXPECT_TRUE(effect.empty()) << "stored on Sim";
        EXPECT_TRUE(ended(way.end)) << "exits " << m_exits << ", log-offs " << m_logOffs;
        // Asked once: Qt's quit closing the main window again asks nothing more.
        EXPECT_EQ(m_loopEnded, way.end != End::LogOff);
        if (way.end == End::LogOff) {
            EXPECT_TRUE(m_mdi->area()->subWindowList().isEmpty());
        }
    }
}

// Nothing typed, or all of it saved: every end goes at once, asking nothing.
TEST_F(ProgramEndAsks, NothingTypedOrAllSavedAsksNothing)
{
    for (const bool saved : { false, true }) {
        for (const auto& way : kEnds) {
            SCOPED_TRACE(std::string(way.how) + (saved ? ", the work saved" : ", nothing typed"));
            logInAgain();
            QPointer<QWidget> first;
            QPointer<QWidget> second;
            ASSERT_TRUE(openOnANewRecord(u"Form_UnidadeMedida"_s, first));
            ASSERT_TRUE(openOnANewRecord(u"Form_CentroCusto"_s, second));
            if (saved) {
                m_mdi->area()->tileSubWindows();
                QApplication::processEvents();
                // Each window's record typed in full on its panel and saved with its own save button.
                for (QWidget* window : { first.data(), second.data() }) {
                    QPushButton* save = testing_support::saveOf(window);
                    ASSERT_NE(save, nullptr) << window->objectName().toStdString();
                    for (QLineEdit* box : testing_support::typingBoxes(testing_support::panelLeftBy(save, window))) {
                        if (!box->isVisible() || !box->isEnabled() || !box->text().isEmpty())
                            continue;
                        pressAtItsMiddle(box);
                        typeIntoTheFront(testing_support::someLetters().left(2));
                    }
                    testing_support::QuestionsOnScreen told;
                    for (int i = 0; i < 3; ++i)
                        told->answerMessage(DialogAnswer::Yes);
                    pressAtItsMiddle(save);
                    EXPECT_FALSE(frameHolding(window) && platform::frameHoldsWork(frameHolding(window)))
                        << window->objectName().toStdString() << " holds work once saved: " << testing_support::messageTexts(*told).join(u" | "_s).toStdString();
                }
            }
            testing_support::QuestionsOnScreen questions;
            take(way.end);
            EXPECT_TRUE(testing_support::messageTexts(*questions).isEmpty()) << testing_support::messageTexts(*questions).join(u" | "_s).toStdString();
            EXPECT_TRUE(ended(way.end)) << "exits " << m_exits << ", log-offs " << m_logOffs;
        }
    }
}

// Three windows opened in turn, the last closed by its title bar's ✕: the second comes forward,
// the clerk at the box they were in there. After the clerk went back to the first before opening
// the third, closing the third brings the first.
TEST_F(ProgramEndAsks, AWindowClosedBringsForwardTheOneTheClerkWasInBefore)
{
    for (const bool backToTheFirst : { false, true }) {
        SCOPED_TRACE(backToTheFirst ? "the clerk went back to the first window" : "opened in turn");
        QPointer<QWidget> first;
        QPointer<QWidget> second;
        QPointer<QWidget> third;
        QLineEdit* firstBox = openOnANewRecord(u"Form_UnidadeMedida"_s, first);
        QLineEdit* secondBox = openOnANewRecord(u"Form_CentroCusto"_s, second);
        ASSERT_TRUE(firstBox && secondBox);
        if (backToTheFirst) {
            m_mdi->area()->tileSubWindows();
            QApplication::processEvents();
            pressAtItsMiddle(firstBox);
        }
        QLineEdit* thirdBox = openOnANewRecord(u"Form_Feriados"_s, third);
        ASSERT_TRUE(thirdBox);
        ASSERT_EQ(m_mdi->area()->activeSubWindow(), frameHolding(third));
        testing_support::QuestionsOnScreen questions;
        testing_support::clickTitleBarClose(frameHolding(third));
        QApplication::processEvents();
        EXPECT_TRUE(testing_support::messageTexts(*questions).isEmpty());
        ASSERT_TRUE(third.isNull() || !third->isVisible()) << "the title bar's ✕ left the untouched window open";
        QWidget* before = backToTheFirst ? first.data() : second.data();
        QLineEdit* beforeBox = backToTheFirst ? firstBox : secondBox;
        EXPECT_EQ(m_mdi->area()->activeSubWindow(), frameHolding(before));
        EXPECT_EQ(QApplication::focusWidget(), beforeBox);
        close(second);
        close(first);
    }
}

// The update's restart is an end of the program. With work typed, once the update is fetched and
// checked it asks the one question; Não keeps the program running with the work, the checked files
// kept in Temp, the reports folder where it was and the update step not run. With nothing typed
// the clerk is told and the program restarts as before: the folder moved aside, the step run, the
// program's loop ended. The update comes from a local server; its step only leaves a mark.
TEST_F(ProgramEndAsks, TheUpdatesRestartAsksAsTheProgramsEnd)
{
    net_testing::TestHttpServer server(net_testing::TestHttpServer::Security::Tls);
    server.publishWithChecksum(u"/quintara"_s, QByteArrayLiteral("programa"));
    server.publishWithChecksum(u"/Atualiza.sh"_s, QByteArrayLiteral("#!/bin/sh\necho passo >> \"$1/passo-executado\"\n"));
    common::Session& session = m_run.session();
    QFile config(session.configuration().filePath);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(u"[Atualizacao]\r\nURL=%1\r\nCertificados_CA=%2\r\n"_s.arg(server.baseUrl(), server.certificateFile()).toUtf8());
    config.close();
    session.URL_ATUALIZACAO = server.baseUrl();
    const QString reports = session.CAMINHO_RELATORIOS;
    ASSERT_TRUE(QDir().mkpath(reports));
    const QDir program(session.CAMINHO_APLICACAO);

    QPointer<QWidget> working;
    QLineEdit* box = openOnANewRecord(u"Form_CentroCusto"_s, working, u"CD"_s);
    ASSERT_TRUE(box);
    const QString typed = box->text();
    {
        testing_support::QuestionsOnScreen questions;
        questions->answerMessage(DialogAnswer::No);
        take(End::Update);
        EXPECT_EQ(questions->pendingAnswers(), 0u) << "no question asked";
        EXPECT_EQ(told(*questions), u"Deseja sair sem salvar?\n\nJanelas com alterações não salvas:\n- Centro de Custo"_s.toStdString());
    }
    EXPECT_FALSE(m_loopEnded);
    EXPECT_EQ(m_exits, 0);
    EXPECT_TRUE(m_mdi->isVisible());
    EXPECT_TRUE(working && working->isVisible());
    EXPECT_EQ(box->text(), typed);
    EXPECT_TRUE(QFileInfo(reports).isDir()) << "the reports folder moved aside";
    EXPECT_TRUE(QFileInfo::exists(program.filePath(u"Temp/quintara"_s))) << "the checked program was not kept";
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->objectName() == u"Form_Aguarde"_s && window->isVisible()) << "the wait window stays";
    // The clerk goes on typing where they were.
    pressAtItsMiddle(box);
    typeIntoTheFront(u"X"_s);
    EXPECT_EQ(box->text().size(), typed.size() + 1) << box->text().toStdString();
    close(working);

    {
        testing_support::QuestionsOnScreen questions;
        take(End::Update);
        EXPECT_EQ(told(*questions), u"Sistema Atualizando.\nReiniciando o Quintara para pegar a nova Versão."_s.toStdString());
    }
    EXPECT_TRUE(m_loopEnded);
    EXPECT_EQ(m_exits, 1);
    EXPECT_FALSE(QFileInfo::exists(reports)) << "the reports folder was not moved aside";
    // The step runs apart from the program: it is waited for, and it ran once, for this restart.
    const QString mark = program.filePath(u"passo-executado"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mark), 60000);
    QFile ran(mark);
    ASSERT_TRUE(ran.open(QIODevice::ReadOnly));
    EXPECT_EQ(ran.readAll(), QByteArrayLiteral("passo\n"));
}

// "ADICIONAR - POR MODELO" stores the new invoice at once, without a customer, taking its number.
// With nothing else typed, the program's end names the invoice window and says that the invoice
// stays stored and its number used. Não keeps it open for change; Sim ends, the row as stored.
TEST_F(ProgramEndAsks, ANewInvoiceFromAModelIsToldAsStoredWithItsNumber)
{
    const common::LoginState& login = m_run.session().login;
    m_run.db().insert(u"NOTA_FISCAL_SAIDA_MODELOS"_s, u"ID_MODELO_NFe"_s,
        { { u"ID_EMPRESA"_s, login.ID_EMPRESA_LOGADA }, { u"Nome_Modelo"_s, u"Venda"_s }, { u"SERIE"_s, 1 }, { u"EXCLUIDO"_s, false } });
    QPointer<QWidget> invoice = open(u"Form_FATURAMENTO"_s);
    ASSERT_FALSE(invoice.isNull());
    testing_support::pickFromList(testing_support::find<platform::ComboBox>(invoice, u"cbo_Modelo_NFe"_s), u"Venda"_s);
    pressAtItsMiddle(testing_support::find<QPushButton>(invoice, u"cmd_NovoRegistro_Modelo"_s));
    const auto stored = [&] {
        return m_run.db().selectOne(u"SELECT COUNT(*) AS N, MAX(NUMERO_NFe) AS NUMERO, MAX(COALESCE(ID_ENTIDADE_CLIENTE, 0)) AS CLIENTE "
                                    "FROM NOTA_FISCAL_SAIDA"_s);
    };
    const auto before = stored();
    ASSERT_TRUE(before);
    ASSERT_EQ(before->int64(u"N"_s), 1) << "the invoice was not stored at once";
    const QString number = before->text(u"NUMERO"_s);
    const QString title = frameHolding(invoice)->windowTitle().trimmed();
    const QString asked = u"Deseja sair sem salvar?\n\nJanelas com alterações não salvas:\n- "_s + title
        + u"\n\nA Nota Fiscal %1 já está gravada sem cliente: ela continua gravada e o número %1 continua usado."_s.arg(number);

    for (const auto& way : kEnds) {
        SCOPED_TRACE(way.how);
        testing_support::QuestionsOnScreen questions;
        questions->answerMessage(DialogAnswer::No);
        take(way.end);
        EXPECT_EQ(questions->pendingAnswers(), 0u) << "no question asked";
        EXPECT_EQ(told(*questions), asked.toStdString());
        EXPECT_FALSE(m_loopEnded);
        EXPECT_EQ(m_exits + m_logOffs, 0);
        EXPECT_TRUE(invoice && invoice->isVisible());
    }
    {
        testing_support::QuestionsOnScreen questions;
        questions->answerMessage(DialogAnswer::Yes);
        take(End::TitleBarClose);
        EXPECT_EQ(told(*questions), asked.toStdString());
    }
    EXPECT_TRUE(m_loopEnded);
    EXPECT_EQ(m_exits, 1);
    const auto after = stored();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->int64(u"N"_s), 1);
    EXPECT_EQ(after->text(u"NUMERO"_s), number);
    EXPECT_EQ(after->int64(u"CLIENTE"_s), 0);
}

// The log-off leaves nothing of the clerk on screen: the log-in window shows, the main window
// that owns the report previews is hidden, and what a report was loading for the clerk is dropped.
class LogOffLeavesNothing : public ProgramEndAsks {
protected:
    void SetUp() override
    {
        ProgramEndAsks::SetUp();
        ASSERT_TRUE(m_run.installReportDefinitions());
        shell::ReportLauncher& launcher = shell::ReportLauncher::instance();
        launcher.setPreviewOwner(m_mdi.get());
        m_shown = QObject::connect(&launcher, &shell::ReportLauncher::previewShown, m_mdi.get(), [this] { ++m_previews; });
        m_loginWindow = std::make_unique<shell::Form_LOGIN>();
        QObject::connect(m_mdi.get(), &shell::MDI::loggedOff, m_loginWindow.get(), [this] {
            m_loginWindow->logOff();
            m_loginWindow->show();
        });
    }

    void TearDown() override
    {
        QObject::disconnect(m_shown);
        shell::ReportLauncher::instance().setPreviewOwner(nullptr);
        m_loginWindow.reset();
        ProgramEndAsks::TearDown();
    }

    // The report previews on screen anywhere.
    [[nodiscard]] static int previewsOnScreen()
    {
        int shown = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            shown += qobject_cast<platform::reports::ReportPreview*>(window) && window->isVisible();
        return shown;
    }

    // The window's print button pressed; LOGIN pressed as soon as the report is loading.
    [[nodiscard]] bool logOffWhilePrinting(QWidget* window)
    {
        bool loggedOff = false;
        QTimer whileLoading;
        whileLoading.setInterval(0);
        QObject::connect(&whileLoading, &QTimer::timeout, &whileLoading, [&] {
            if (!shell::ReportLauncher::instance().isRunning())
                return;
            whileLoading.stop();
            takeNow(End::LogOff);
            loggedOff = m_logOffs == 1;
        });
        whileLoading.start();
        pressAtItsMiddle(testing_support::find<QPushButton>(window, u"cmd_Imprimir"_s));
        whileLoading.stop();
        QApplication::processEvents();
        return loggedOff;
    }

    QMetaObject::Connection m_shown;
    std::unique_ptr<shell::Form_LOGIN> m_loginWindow;
    int m_previews = 0;
};

// LOGIN pressed while a report loads: no preview shows over the log-in window, nor after the next
// log-in; the next clerk's own report shows.
TEST_F(LogOffLeavesNothing, AReportStillLoadingShowsNothingAfterTheLogOff)
{
    QPointer<QWidget> window = open(u"Form_Mapa_CContabil"_s);
    ASSERT_FALSE(window.isNull());
    ASSERT_TRUE(logOffWhilePrinting(window)) << "LOGIN was not pressed while the report loaded";
    EXPECT_FALSE(shell::ReportLauncher::instance().isRunning());
    EXPECT_TRUE(m_loginWindow->isVisible());
    EXPECT_FALSE(m_mdi->isVisible());
    EXPECT_EQ(previewsOnScreen(), 0) << "the report shows over the log-in window";
    EXPECT_EQ(m_previews, 0);

    common::setLoginKind(common::LoginKind::User);
    m_loginWindow->hide();
    logInAgain();
    EXPECT_EQ(previewsOnScreen(), 0) << "the report shows after the next log-in";
    EXPECT_EQ(m_previews, 0);

    window = open(u"Form_Mapa_CContabil"_s);
    ASSERT_FALSE(window.isNull());
    pressAtItsMiddle(testing_support::find<QPushButton>(window, u"cmd_Imprimir"_s));
    EXPECT_EQ(m_previews, 1) << "the next clerk's report";
    EXPECT_EQ(previewsOnScreen(), 1);
}

} // namespace
