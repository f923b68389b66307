/*
 * Checks the dialog service on both its sides: the scripted one that answers tests from queues,
 * and the Qt one that shows real boxes. ScopedDialogs installs a script for the length of a scope,
 * and the message helpers then speak through whichever service is installed. Real boxes block
 * their caller, so the Qt tests schedule the code that clicks or types before they open the box.
 * Other tests check that a question asked inside a database transaction is reported, and how a
 * failure is worded for the clerk.
 */
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/widgets/QtDialogService.h"
#include "platform/widgets/ScopedDialogs.h"
#include "platform/widgets/ScriptedDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace platform;

namespace {

MessageRequest question(const QString& text, MessageButtons buttons = MessageButtons::YesNo)
{
    return {.text = text, .title = QStringLiteral("Atenção"), .icon = MessageIcon::Question, .buttons = buttons};
}

// Runs `act` on the modal dialog as soon as it is shown.
void whenModalShown(std::function<void(QWidget*)> act)
{
    // Call this before opening the dialog: the timer then ticks in the dialog's own event loop and
    // looks for it every 10 ms. It is stopped before act runs, so act runs once even if it enters
    // another loop, and it is freed with deleteLater because it is still sending its signal. The
    // captures are copies, since this function has returned by then.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

} // namespace

TEST(ScriptedDialogs, AnswersInOrderAndRecordsEveryRequest)
{
    ScriptedDialogs dialogs;
    // Messages, inputs and files each have a queue of their own, used up in order; opening and
    // saving share the file queue. An input of nullopt stands for a cancelled box, and an empty
    // path for a cancelled file choice.
    dialogs.answerMessage(DialogAnswer::No);
    dialogs.answerMessage(DialogAnswer::Cancel);
    dialogs.answerInput(QStringLiteral("12"));
    dialogs.answerInput(std::nullopt);
    dialogs.answerFile(QStringLiteral("/tmp/a.png"));
    dialogs.answerFile(QString());

    EXPECT_EQ(dialogs.message(question(QStringLiteral("Excluir?"))), DialogAnswer::No);
    EXPECT_EQ(dialogs.message(question(QStringLiteral("Salvar?"), MessageButtons::YesNoCancel)), DialogAnswer::Cancel);
    EXPECT_EQ(dialogs.input({.prompt = QStringLiteral("Quantidade")}), QStringLiteral("12"));
    EXPECT_EQ(dialogs.input({.prompt = QStringLiteral("Motivo")}), std::nullopt);
    EXPECT_EQ(dialogs.openFile({.title = QStringLiteral("Logo")}), QStringLiteral("/tmp/a.png"));
    EXPECT_EQ(dialogs.saveFile({.title = QStringLiteral("Arquivo")}), QString());

    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0], question(QStringLiteral("Excluir?")));
    EXPECT_EQ(dialogs.messages()[1].buttons, MessageButtons::YesNoCancel);
    ASSERT_EQ(dialogs.inputs().size(), 2u);
    EXPECT_EQ(dialogs.inputs()[1].prompt, QStringLiteral("Motivo"));
    ASSERT_EQ(dialogs.openRequests().size(), 1u);
    EXPECT_EQ(dialogs.openRequests()[0].title, QStringLiteral("Logo"));
    ASSERT_EQ(dialogs.saveRequests().size(), 1u);
    // Nothing left over means that each scripted answer was asked for.
    EXPECT_EQ(dialogs.pendingAnswers(), 0u);
}

TEST(ScriptedDialogs, OkOnlyMessagesAnswerThemselvesWithoutTakingAScriptedAnswer)
{
    ScriptedDialogs dialogs;
    dialogs.answerMessage(DialogAnswer::Yes);
    const MessageRequest notice{.text = QStringLiteral("Gravado."), .buttons = MessageButtons::Ok};

    EXPECT_EQ(dialogs.message(notice), DialogAnswer::Ok);
    // The Yes queued before the notice is still there, so a script need only list answers to real
    // questions.
    EXPECT_EQ(dialogs.pendingAnswers(), 1u);
    EXPECT_EQ(dialogs.message(question(QStringLiteral("Continuar?"))), DialogAnswer::Yes);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0], notice);
}

TEST(ScriptedDialogs, UnscriptedQuestionsFailNamingTheQuestion)
{
    ScriptedDialogs dialogs;
    // Runs ask and wants a logic_error whose text contains the question. Other exception types are
    // not caught here and fail the test by themselves.
    const auto failsWith = [](const std::function<void()>& ask, const std::string& expected) {
        try {
            ask();
            ADD_FAILURE() << "no exception for " << expected;
        } catch (const std::logic_error& error) {
            EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
        }
    };
    failsWith([&] { (void)dialogs.message(question(QStringLiteral("Excluir o item?"))); }, "Excluir o item?");
    failsWith([&] { (void)dialogs.input({.prompt = QStringLiteral("Informe a senha")}); }, "Informe a senha");
    failsWith([&] { (void)dialogs.openFile({.title = QStringLiteral("Abrir XML")}); }, "Abrir XML");
    failsWith([&] { (void)dialogs.saveFile({.title = QStringLiteral("Salvar TXT")}); }, "Salvar TXT");

    // An answer the box could not give is a mistake in the test's script.
    dialogs.answerMessage(DialogAnswer::Ok);
    failsWith([&] { (void)dialogs.message(question(QStringLiteral("Sim ou não?"))); }, "Sim ou não?");
}

// A unit of work never waits for the clerk: a question asked while one is open on the thread is
// caught wherever it comes from, and one asked before or after the unit is not.
TEST(DialogsOutsideUnits, AQuestionAskedInsideAUnitOfWorkIsCaught)
{
    // Static, so the handler can reach it without a capture and it outlives this test; it is set
    // to 0 separately because a repeated run would find the old count.
    static int caught = 0;
    caught = 0;
    setQuestionInsideUnitHandler([] { ++caught; });
    QTemporaryDir folder;
    ConnectionSettings settings;
    settings.database = folder.filePath(QStringLiteral("units.db"));
    const auto db = Database::open(settings);
    ScopedDialogs answers;
    // Three answers for three questions: the one inside the unit is reported through the handler
    // and still takes its answer.
    answers->answerMessage(DialogAnswer::Yes);
    answers->answerMessage(DialogAnswer::Yes);
    answers->answerMessage(DialogAnswer::Yes);
    (void)dialogs().message(question(QStringLiteral("Antes?")));
    {
        // The unit is open from here to the end of the block, so of the three questions only the
        // middle one is counted.
        Transaction unit(*db);
        (void)dialogs().message(question(QStringLiteral("Dentro?")));
        unit.commit();
    }
    (void)dialogs().message(question(QStringLiteral("Depois?")));
    EXPECT_EQ(caught, 1);
    // Replaces the counting handler, so that from here on a question inside a unit fails the test
    // that asks it.
    setQuestionInsideUnitHandler([] { ADD_FAILURE() << "a question was asked inside a unit of work"; });
}

TEST(ScopedDialogs, InstallsScriptAndRestoresThePreviousService)
{
    DialogService* const original = &installedDialogs();
    {
        ScopedDialogs outer;
        EXPECT_EQ(&installedDialogs(), &*outer);
        {
            ScopedDialogs inner;
            EXPECT_EQ(&installedDialogs(), &*inner);
        }
        // Scopes nest: the end of the inner one brings back the outer script, not the original
        // service.
        EXPECT_EQ(&installedDialogs(), &*outer);
        outer->answerMessage(DialogAnswer::Yes);
        EXPECT_EQ(dialogs().message(question(QStringLiteral("?"))), DialogAnswer::Yes);
    }
    EXPECT_EQ(&installedDialogs(), original);
    // With no script installed, the service in place is the one that shows real boxes.
    EXPECT_NE(dynamic_cast<QtDialogService*>(original), nullptr);
}

TEST(QtDialogService, TranslatesFiltersForQt)
{
    // Descriptions and patterns alternate between the bars. Each pair becomes one Qt filter, with
    // semicolons turned into spaces and pairs joined by two semicolons: Desc|*.a;*.b gives Desc
    // (*.a *.b). A description that already ends in its pattern, such as JPEG (*.jpg), does not
    // get it twice.
    const struct {
        const char* windows;
        const char* qt;
    } cases[] = {
        {"Desc|*.a;*.b|Other|*.c", "Desc (*.a *.b);;Other (*.c)"},
        {"All Picture Files|*.bmp;*.jpg;*.gif;*.png|JPEG (*.jpg)|*.jpg|Bitmap (*.bmp)|*.bmp",
         "All Picture Files (*.bmp *.jpg *.gif *.png);;JPEG (*.jpg);;Bitmap (*.bmp)"},
        {"Arquivos Texto (*.txt)|*.txt|Todos|*.*", "Arquivos Texto (*.txt);;Todos (*.*)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtDialogService::translateFilter(QString::fromUtf8(c.windows)), QString::fromUtf8(c.qt)) << c.windows;
}

TEST(QtDialogService, MessageBoxShowsTheRequestAndReturnsTheButtonClicked)
{
    // defaultButton counts from 1 in the order the buttons are named: 2 is No for YesNo and Retry
    // for AbortRetryIgnore, 3 is Cancel for YesNoCancel. Except in the Ok and RetryCancel rows,
    // the button clicked is not the default, so an answer that merely echoed the default would be
    // noticed.
    const struct {
        MessageButtons buttons;
        int defaultButton;
        QMessageBox::StandardButtons expectedButtons;
        QMessageBox::StandardButton expectedDefault;
        QMessageBox::StandardButton click;
        DialogAnswer expectedAnswer;
    } cases[] = {
        {MessageButtons::Ok, 1, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, DialogAnswer::Ok},
        {MessageButtons::YesNo, 2, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::Yes,
         DialogAnswer::Yes},
        {MessageButtons::YesNoCancel, 3, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Cancel, QMessageBox::No, DialogAnswer::No},
        {MessageButtons::OkCancel, 1, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel,
         DialogAnswer::Cancel},
        {MessageButtons::AbortRetryIgnore, 2, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
         QMessageBox::Retry, QMessageBox::Ignore, DialogAnswer::Ignore},
        {MessageButtons::RetryCancel, 1, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,
         QMessageBox::Retry, DialogAnswer::Retry},
    };
    QtDialogService service;
    for (const auto& c : cases) {
        // Capturing the case by reference works because message does not return until the click
        // below has closed the box.
        whenModalShown([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("Confirma a exclusão?"));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Exclusão"));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->standardButtons(), c.expectedButtons);
            // Turns the button object back into its standard value, so that it can be compared
            // with the table.
            EXPECT_EQ(box->standardButton(box->defaultButton()), c.expectedDefault);
            box->button(c.click)->click();
        });
        const DialogAnswer answer = service.message({.text = QStringLiteral("Confirma a exclusão?"),
                                                     .title = QStringLiteral("Exclusão"),
                                                     .icon = MessageIcon::Exclamation,
                                                     .buttons = c.buttons,
                                                     .defaultButton = c.defaultButton});
        EXPECT_EQ(answer, c.expectedAnswer) << static_cast<int>(c.buttons);
    }
}

TEST(QtDialogService, InputBoxReturnsTheTextOrNothingOnCancel)
{
    QtDialogService service;
    whenModalShown([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Quantidade"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Baixa"));
        // The proposed text must already be in the field before it is replaced.
        EXPECT_EQ(dialog->textValue(), QStringLiteral("1"));
        dialog->setTextValue(QStringLiteral("25"));
        dialog->accept();
    });
    EXPECT_EQ(service.input({.prompt = QStringLiteral("Quantidade"), .title = QStringLiteral("Baixa"),
                             .proposed = QStringLiteral("1")}),
              QStringLiteral("25"));

    // Cancelling gives nullopt, which the caller can tell from an accepted empty text.
    whenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(service.input({.prompt = QStringLiteral("Quantidade")}), std::nullopt);
}

TEST(MessageHelpers, TellTheTextWithTheWindowsTitleAndTheOkButton)
{
    // No answers are queued: these messages have only an Ok button, which the script answers by
    // itself.
    ScopedDialogs script;
    tellError(QStringLiteral("Preencha a Descrição"), QStringLiteral("ERRO"));
    tellFailure(QStringLiteral("O contato NÃO foi salvo."), QStringLiteral("conexão perdida"));
    tell(QStringLiteral("Atualizado com sucesso."), QStringLiteral("ATUALIZANDO."), MessageIcon::Exclamation);
    // The requests name no buttons, so the helpers must send the default set. tellFailure puts a
    // blank line between what failed and the reason, and supplies its own title, ERRO. with a dot.
    // Comparing whole lists also catches an extra message or a changed order.
    const std::vector<MessageRequest> expected {
        {.text = QStringLiteral("Preencha a Descrição"), .title = QStringLiteral("ERRO"), .icon = MessageIcon::Critical},
        {.text = QStringLiteral("O contato NÃO foi salvo.\n\nconexão perdida"), .title = QStringLiteral("ERRO."),
         .icon = MessageIcon::Critical},
        {.text = QStringLiteral("Atualizado com sucesso."), .title = QStringLiteral("ATUALIZANDO."),
         .icon = MessageIcon::Exclamation},
    };
    EXPECT_EQ(script->messages(), expected);
}

namespace {

// A window tells a failed step as "what was not done" and the database layer's reason; a
// save whose COMMIT answer was lost may be stored, so the clerk reads the unknown outcome
// alone, never that nothing was changed.
TEST(DatabaseFaults, AnUnknownOutcomeIsToldAloneNeverAsNotDone)
{
    ScopedDialogs dialogs;
    // tellFailure receives two plain strings, so the unknown outcome can be recognised only by its
    // sentence. That is why the test takes the sentence from DatabaseError and does not write it
    // out.
    const QString unknown = DatabaseError::sentence(DatabaseFailure::OutcomeUnknown);
    const QString lost = DatabaseError::sentence(DatabaseFailure::ConnectionLost);
    tellFailure(QStringLiteral("A Nota Fiscal não foi cancelada; nada foi alterado."), unknown);
    tellFailure(QStringLiteral("O boleto não foi salvo."), lost);
    ASSERT_EQ(dialogs->messages().size(), 2u);
    EXPECT_EQ(dialogs->messages()[0].text, unknown);
    EXPECT_EQ(dialogs->messages()[0].icon, MessageIcon::Critical);
    // An ordinary reason such as a lost connection is still joined to the sentence about what was
    // not done.
    EXPECT_EQ(dialogs->messages()[1].text, QStringLiteral("O boleto não foi salvo.\n\n") + lost);
}

} // namespace
