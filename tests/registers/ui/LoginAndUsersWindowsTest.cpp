/*
 * Drives the login, users, companies and mapping windows through simulated clicks and keys, and
 * checks the outcome in the database, the login state and the recorded messages. The fixture
 * writes the support and first-access credentials to the session's configuration and starts with
 * nobody logged in. Each test then inserts its own companies, users and pairs, shows the first
 * window and goes through logIn. Answers to dialogs must be queued before the action that asks for
 * them. Messages accumulate over a test, so a new one is recognized by the growth of the list.
 */
#include "TestSession.h"
#include "WindowDriver.h"

#include "platform/widgets/ComboBox.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/ScopedDialogs.h"
#include "registers/ui/RegistersWindows.h"
#include "common/Configuration.h"
#include "common/LoginAccess.h"
#include "common/PasswordHash.h"
#include "common/ui/desk/RightsCheck.h"
#include "shell/ui/Application.h"
#include "shell/ui/Form_LOGIN.h"
#include "shell/ui/MDI.h"
#include "common/ui/desk/WindowRegistry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Kept in clear text only for typing; SetUp writes hashes of this password and the next one to the
// configuration.
const QString kSupportPassword = u"sup0rte!"_s;
const QString kFirstAccessPassword = u"315"_s;

// A missing control, or a null window, is recorded as a failure that names the control, and null
// is returned. The test is not stopped here.
template <typename T> T* find(QWidget* window, const QString& name)
{
    T* control = window ? window->findChild<T*>(name) : nullptr;
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

using testing_support::pick;

// Sends key events, so the text is added to what the box already holds. A box that may be filled
// has to be emptied first. For a combo box the keys go to its inner line, so the combo must be
// editable.
void type(QWidget* box, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    QTest::keyClicks(box, text);
}

// Returns the offered texts in list order, so a comparison covers both the entries and their
// order.
QStringList entries(platform::ComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Aims at the centre of the row's cell in column 1. visualRect gives viewport coordinates, and an
// item view takes its mouse events on the viewport, so both clicks are sent there. The row must
// exist and be scrolled into view.
void doubleClick(platform::ListView* list, int row)
{
    const QPoint centre = list->visualRect(list->model()->index(row, 1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
}

// Everything the login tests share: a fresh session, recorded dialogs, the application itself and
// helpers that insert rows directly, without going through the windows.
class LoginWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ASSERTs matter here: if a credential cannot be written, the test body is not run at
        // all, instead of failing later with a puzzling refused login.
        const QString file = run.session().configuration().filePath;
        ASSERT_TRUE(common::GRAVAR_INI(u"Acesso"_s, u"Usuario_Suporte"_s, u"Quintara"_s, file));
        ASSERT_TRUE(common::GRAVAR_INI(u"Acesso"_s, u"Senha_Suporte"_s, common::hashPassword(kSupportPassword), file));
        ASSERT_TRUE(common::GRAVAR_INI(u"Acesso"_s, u"Senha_Primeiro_Acesso"_s, common::hashPassword(kFirstAccessPassword), file));
        // The window registry and the login kind are reached through free functions and not
        // through the session, so each test sets them up again before it starts.
        registers::registerWindows(desk::windowRegistry());
        common::setLoginKind(common::LoginKind::None);
    }

    // A company whose partner has its main address in the state given (none: no address).
    qint64 addCompany(const QString& name, const QString& uf = u"SP"_s)
    {
        // The partner comes first because both the address and the company refer to its id. The id
        // returned at the end is the company's, not the partner's.
        const qint64 partner = run.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
            { { u"RazaoSocial"_s, name }, { u"Fantasia"_s, name + u" FANTASIA"_s }, { u"EXCLUIDO"_s, false } });
        if (!uf.isEmpty()) {
            // The address stores the state's id, so the letters given, such as SP, are looked up
            // in ESTADOS.
            const QVariant estado = run.db().scalar(u"SELECT ID_ESTADO FROM ESTADOS WHERE UF = ?"_s, { uf });
            run.db().insert(u"ENTIDADE_ENDERECO"_s, u"ID_ENTIDADE_END"_s,
                { { u"ID_ENTIDADE"_s, partner }, { u"TIPO_END"_s, u"Principal"_s }, { u"ID_ESTADO"_s, estado },
                    { u"EXCLUIDO"_s, false } });
        }
        return run.db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner }, { u"EXCLUIDO"_s, false } });
    }

    // The full name is the login name in capitals, which is why the user "ana" is offered in the
    // login list as "ana / ANA". A deleted user is still a row, only with EXCLUIDO set.
    qint64 addUser(const QString& name, const QString& password, bool deleted)
    {
        return run.db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s,
            { { u"Usuario"_s, name }, { u"Nome_Completo"_s, name.toUpper() }, { u"SenhaHash"_s, common::hashPassword(password) },
                { u"EXCLUIDO"_s, deleted } });
    }

    // Links a user to a company. A disabled link is a row too, with Habilitada false, which is not
    // the same as having no row.
    void pair(qint64 user, qint64 company, bool enabled)
    {
        run.db().insert(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s,
            { { u"ID_Usuario"_s, user }, { u"ID_EMPRESA"_s, company }, { u"Habilitada"_s, enabled } });
    }

    // The login window's road: company, user (picked or typed), password, enter.
    void logIn(const QString& company, const QString& pickedUser, const QString& typedUser, const QString& password)
    {
        // The login window is fetched anew from the application on each call. An empty argument
        // skips its step, and that is how the refusal cases leave out the company or the user.
        Form_LOGIN_ = app.loginWindow();
        // The company has to be picked before the user, because the list of users offered depends
        // on it.
        if (!company.isEmpty())
            pick(find<platform::ComboBox>(Form_LOGIN_, u"cbo_Empresa"_s), company);
        auto* user = find<platform::ComboBox>(Form_LOGIN_, u"txt_Usuario"_s);
        if (!pickedUser.isEmpty())
            pick(user, pickedUser);
        if (!typedUser.isEmpty())
            type(user, typedUser);
        type(find<QLineEdit>(Form_LOGIN_, u"txt_Senha"_s), password);
        QTest::mouseClick(find<QPushButton>(Form_LOGIN_, u"cmd_Entrar"_s), Qt::LeftButton);
    }

    // Collects the texts of all messages recorded so far in the test, not just the latest.
    QStringList messageTexts()
    {
        QStringList texts;
        for (const auto& m : dialogs->messages())
            texts << m.text;
        return texts;
    }

    // The order of these members matters: the application takes its program folder from the
    // session, so the session is built first and destroyed last.
    testing_support::TestSession run;
    platform::ScopedDialogs dialogs;
    shell::Application app { run.programFolder(), {} };
    // Null until the first logIn, which sets it; the application supplies the window.
    shell::Form_LOGIN* Form_LOGIN_ = nullptr;
};

// Follows a new installation from an empty user table to a normal login: the first-access password
// lets someone in, the users window is offered, the first user is saved there, and that user then
// logs in.
TEST_F(LoginWindows, FirstAccessCreatesTheFirstUserWhoThenLogsIn)
{
    const qint64 company = addCompany(u"ALFA LTDA"_s);
    // The answer is queued now because the offer appears during the login, before control returns
    // to the test.
    dialogs->answerMessage(platform::DialogAnswer::Yes); // the main window's first-access offer
    app.showFirstWindow();
    shell::MDI* mdi = app.mainWindow();

    // The name is typed, not picked: no user exists yet, so the list has nothing to choose from.
    logIn(u"ALFA LTDA"_s, {}, u"Acesso"_s, kFirstAccessPassword);
    ASSERT_EQ(common::loginKind(), common::LoginKind::FirstAccess);
    EXPECT_TRUE(mdi->isVisible());
    EXPECT_FALSE(app.loginWindow()->isVisible());
    EXPECT_EQ(run.session().login.ID_EMPRESA_LOGADA, company);
    mdi->MDI_Activate(); // asks only once per login, whether activation already asked or not
    // No answer left over means that the queued Yes was used, so the offer was really made.
    EXPECT_EQ(dialogs->pendingAnswers(), 0u);

    // Looks the window up without opening it, so finding it proves that accepting the offer opened
    // it.
    QWidget* users = desk::windowRegistry().instance(u"form_Usuarios"_s);
    ASSERT_NE(users, nullptr);
    ASSERT_TRUE(find<QGroupBox>(users, u"Frame_Usuarios"_s)->isVisible()) << "the offer opens the edit frame";
    type(find<QLineEdit>(users, u"txt_Usuario"_s), u"joana"_s);
    type(find<QLineEdit>(users, u"txt_Senha"_s), u"Joana#2025"_s);
    type(find<QLineEdit>(users, u"txt_NomeCompleto"_s), u"Joana Silva"_s);
    find<QCheckBox>(users, u"chk_Master"_s)->setChecked(true);
    QTest::mouseClick(find<QPushButton>(users, u"cmd_Salvar"_s), Qt::LeftButton);
    // The password does not stay in the box after the save.
    EXPECT_TRUE(find<QLineEdit>(users, u"txt_Senha"_s)->text().isEmpty());

    const auto joana = run.db().selectOne(u"SELECT * FROM USUARIOS WHERE Usuario = ?"_s, { u"joana"_s });
    ASSERT_TRUE(joana);
    EXPECT_TRUE(common::verifyPassword(joana->text(u"SenhaHash"_s), u"Joana#2025"_s));
    // Goes through every column of the row, so the clear password would be found even if it had
    // been written somewhere other than SenhaHash.
    for (int column = 0; column < joana->columnCount(); ++column)
        EXPECT_FALSE(joana->valueAt(column).toString().contains(u"Joana#2025"_s));
    // Saving the first user must also enable that user for the company logged in to. Without this
    // pair the login list further down would not offer the name.
    EXPECT_TRUE(run.db().selectOne(u"SELECT 1 AS Sim FROM USUARIOS_EMPRESAS WHERE ID_Usuario = ? AND ID_EMPRESA = ?"
                                   " AND Habilitada = TRUE"_s,
        { joana->int64(u"ID_USUARIO"_s), company }));

    // Going back to the login must close the open windows and end the first-access login, so that
    // nothing opened under it remains for the next user.
    mdi->Login_Click();
    EXPECT_TRUE(app.loginWindow()->isVisible());
    EXPECT_EQ(desk::windowRegistry().instance(u"form_Usuarios"_s), nullptr);
    EXPECT_EQ(common::loginKind(), common::LoginKind::None);

    // This time the user is picked as "login name / full name", the form in which the list offers
    // a stored user.
    logIn(u"ALFA LTDA"_s, u"joana / Joana Silva"_s, {}, u"Joana#2025"_s);
    EXPECT_EQ(common::loginKind(), common::LoginKind::User);
    EXPECT_EQ(run.session().login.USUARIO_LOGADO, u"joana"_s);
    EXPECT_EQ(run.session().login.ID_USUARIO_LOGADO, joana->int64(u"ID_USUARIO"_s));
    // The Master box ticked in the users window must arrive as a right of the logged-in user.
    EXPECT_TRUE(desk::TEM_PERMISSAO(u"Master"_s));
    EXPECT_TRUE(mdi->isVisible());
    // Neither password may turn up in any message shown since the test began.
    for (const QString& text : messageTexts())
        EXPECT_FALSE(text.contains(u"Joana#2025"_s) || text.contains(kFirstAccessPassword));
}

// Checks each refusal with its exact message, then the users offered for each company, and last
// the support login, in one run of the application.
TEST_F(LoginWindows, TheLoginRefusesWithItsMessages)
{
    const qint64 alfa = addCompany(u"ALFA LTDA"_s);
    const qint64 beta = addCompany(u"BETA LTDA"_s);
    const qint64 ana = addUser(u"ana"_s, u"senha-da-ana"_s, false);
    // Each user fails a different condition: ana is enabled for ALFA but disabled for BETA, bia is
    // enabled but deleted, and caio is live but disabled.
    pair(ana, alfa, true);
    pair(addUser(u"bia"_s, u"senha-da-bia"_s, true), alfa, true); // deleted
    pair(addUser(u"caio"_s, u"senha-do-caio"_s, false), alfa, false); // not enabled
    pair(ana, beta, false);
    app.showFirstWindow();
    shell::Form_LOGIN* login = app.loginWindow();
    auto* user = find<platform::ComboBox>(login, u"txt_Usuario"_s);
    auto* password = find<QLineEdit>(login, u"txt_Senha"_s);

    // One attempt. The fields from company to password go straight to logIn, where an empty one
    // skips its step; what only labels a failure.
    struct Case {
        const char* what;
        QString company, picked, typed, password, message;
    };
    // Typing "ana" is refused even with the right password, because a stored user has to be picked
    // from the list. The support user is the exception: the name is typed, and in its exact case,
    // so "quintara" gets the same refusal.
    const Case cases[] = {
        { "no company", {}, {}, u"ana"_s, u"senha-da-ana"_s, u"Selecione uma Empresa."_s },
        { "no user picked", u"ALFA LTDA"_s, {}, u"ana"_s, u"senha-da-ana"_s, u"Selecione um(a) Usuário(a) Válido(a)!."_s },
        { "support name in lower case", u"ALFA LTDA"_s, {}, u"quintara"_s, kSupportPassword, u"Selecione um(a) Usuário(a) Válido(a)!."_s },
        { "deleted user typed", u"ALFA LTDA"_s, {}, u"bia"_s, u"senha-da-bia"_s, u"Selecione um(a) Usuário(a) Válido(a)!."_s },
        { "wrong password", u"ALFA LTDA"_s, u"ana / ANA"_s, {}, u"senha-do-caio"_s, u"Usuário e/ou Senha Invalida(s)"_s },
        { "support with a wrong password", u"ALFA LTDA"_s, {}, u"Quintara"_s, u"@3197"_s, u"Usuário e/ou Senha Invalida(s)"_s },
    };
    for (const Case& c : cases) {
        // Messages from earlier cases stay in the list, so the attempt must add exactly one, and
        // back() is then that one.
        const std::size_t before = dialogs->messages().size();
        logIn(c.company, c.picked, c.typed, c.password);
        ASSERT_EQ(dialogs->messages().size(), before + 1) << c.what;
        const platform::MessageRequest& asked = dialogs->messages().back();
        EXPECT_EQ(asked.text, c.message) << c.what;
        EXPECT_EQ(asked.title, u"ERRO."_s);
        EXPECT_EQ(asked.icon, platform::MessageIcon::Critical);
        EXPECT_EQ(common::loginKind(), common::LoginKind::None) << c.what;
        // After a wrong password the window empties both boxes and forgets the chosen user, so the
        // next attempt starts from nothing. The other refusals are not checked for this.
        if (c.message == u"Usuário e/ou Senha Invalida(s)"_s) {
            EXPECT_TRUE(user->currentText().isEmpty()) << c.what;
            EXPECT_TRUE(password->text().isEmpty()) << c.what;
            EXPECT_EQ(login->ID_USUARIO_ESCOLHIDO(), 0) << c.what;
        }
        // Because type() adds to existing text, a leftover name or password would run into the
        // next case's.
        user->setEditText(QString());
        password->clear();
    }
    // Only the live users enabled for the company are offered.
    pick(find<platform::ComboBox>(login, u"cbo_Empresa"_s), u"ALFA LTDA"_s);
    // bia and caio also have a pair with ALFA, but being deleted or disabled keeps them off the
    // list.
    EXPECT_EQ(entries(user), QStringList { u"ana / ANA"_s });
    pick(find<platform::ComboBox>(login, u"cbo_Empresa"_s), u"BETA LTDA"_s);
    // The only pair of BETA is ana's disabled one, so the list must be empty and must not keep
    // ALFA's entries.
    EXPECT_TRUE(entries(user).isEmpty());
    EXPECT_EQ(run.session().login.ID_EMPRESA_LOGADA, 0) << "a refused login leaves the login state alone";

    // The support user has no row in USUARIOS, so the login records the typed name with user id 0,
    // while the company picked is recorded as for any user.
    logIn(u"ALFA LTDA"_s, {}, u"Quintara"_s, kSupportPassword);
    EXPECT_EQ(common::loginKind(), common::LoginKind::Support);
    EXPECT_EQ(run.session().login.USUARIO_LOGADO, u"Quintara"_s);
    EXPECT_EQ(run.session().login.ID_USUARIO_LOGADO, 0);
    EXPECT_EQ(run.session().login.ID_EMPRESA_LOGADA, alfa);
}

// The company's state comes from its partner's live main address; without one the user is
// told, and the login goes on with no state.
TEST_F(LoginWindows, ACompanyWithoutAMainAddressIsReportedWhenPicked)
{
    // Three situations: ALFA has a live address in PR, BETA has none, and GAMA has one in RS that
    // is marked deleted just below.
    const qint64 alfa = addCompany(u"ALFA LTDA"_s, u"PR"_s);
    const qint64 beta = addCompany(u"BETA LTDA"_s, {});
    const qint64 gama = addCompany(u"GAMA LTDA"_s, u"RS"_s);
    // The address belongs to the partner, while gama is the company's id, so the subquery goes
    // from the company to its partner.
    run.db().execute(u"UPDATE ENTIDADE_ENDERECO SET EXCLUIDO = TRUE WHERE ID_ENTIDADE ="
                     " (SELECT ID_ENTIDADE FROM EMPRESAS WHERE ID_EMPRESA = ?)"_s,
        { gama });
    const qint64 ana = addUser(u"ana"_s, u"senha-da-ana"_s, false);
    for (const qint64 company : { alfa, beta, gama })
        pair(ana, company, true);
    app.showFirstWindow();

    logIn(u"ALFA LTDA"_s, u"ana / ANA"_s, {}, u"senha-da-ana"_s);
    // The normal case comes first: a company with an address logs in without any message, so the
    // messages counted below come from the missing address.
    EXPECT_TRUE(dialogs->messages().empty());
    EXPECT_EQ(run.session().login.UF_EMPRESA_LOGADA, u"PR"_s);

    for (const QString& company : { u"BETA LTDA"_s, u"GAMA LTDA"_s }) {
        // Returns to the login window, since the previous login is still in force.
        app.mainWindow()->Login_Click();
        const std::size_t before = dialogs->messages().size();
        logIn(company, u"ana / ANA"_s, {}, u"senha-da-ana"_s);
        ASSERT_EQ(dialogs->messages().size(), before + 1) << company.toStdString();
        const platform::MessageRequest& told = dialogs->messages().back();
        EXPECT_EQ(told.text, u"UF NÃO encontrada."_s);
        EXPECT_EQ(told.title, u"ATENÇÃO"_s);
        EXPECT_EQ(told.icon, platform::MessageIcon::Exclamation);
        EXPECT_EQ(common::loginKind(), common::LoginKind::User);
        // The state must be empty. PR from the ALFA login must not linger, and neither may RS from
        // GAMA's deleted address.
        EXPECT_EQ(run.session().login.UF_EMPRESA_LOGADA, QString()) << company.toStdString();
    }
}

// Saves the same user twice, first with the password box left empty and then with a new password,
// and compares the stored hash after each save.
TEST_F(LoginWindows, TheUsersWindowNeverLoadsAPasswordAndAnEmptyBoxKeepsIt)
{
    const qint64 alfa = addCompany(u"ALFA LTDA"_s);
    const qint64 ana = addUser(u"ana"_s, u"senha-da-ana"_s, false);
    pair(ana, alfa, true);
    app.showFirstWindow();
    logIn(u"ALFA LTDA"_s, {}, u"Quintara"_s, kSupportPassword);
    QWidget* users = app.mainWindow()->openWindow(u"form_Usuarios"_s);
    ASSERT_NE(users, nullptr);
    auto* list = find<platform::ListView>(users, u"lstv_Usuarios"_s);
    auto* senha = find<QLineEdit>(users, u"txt_Senha"_s);
    // The hash is read before anything is edited, so that the first save can be compared with it
    // exactly.
    const QString storedHash = run.db().scalar(u"SELECT SenhaHash FROM USUARIOS WHERE ID_USUARIO = ?"_s, { ana }).toString();

    doubleClick(list, 0);
    EXPECT_EQ(find<QLineEdit>(users, u"txt_Usuario"_s)->text(), u"ana"_s);
    EXPECT_TRUE(senha->text().isEmpty());
    EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
    // Ticking the approval box asks for a limit, so the answer must be waiting before the click.
    // "1.234,56" is one thousand two hundred thirty-four and 56 hundredths, stored as 123456
    // cents.
    dialogs->answerInput(u"1.234,56"_s);
    QTest::mouseClick(find<QCheckBox>(users, u"chk_Aprovacao_Cotacao"_s), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(users, u"cmd_Salvar"_s), Qt::LeftButton);
    auto row = run.db().selectOne(u"SELECT * FROM USUARIOS WHERE ID_USUARIO = ?"_s, { ana });
    // The very same hash must remain. Hashing the empty box would have replaced it and locked the
    // user out.
    EXPECT_EQ(row->text(u"SenhaHash"_s), storedHash);
    EXPECT_TRUE(row->flag(u"Aprovar_Cotacao"_s));
    EXPECT_EQ(row->decimal(u"Valor_Aprovado"_s), platform::Decimal::fromCents(123456));

    // The user is loaded again after the save. The password box is empty once more, so the text
    // typed next is the whole new password.
    doubleClick(list, 0);
    type(senha, u"nova-senha"_s);
    QTest::mouseClick(find<QPushButton>(users, u"cmd_Salvar"_s), Qt::LeftButton);
    row = run.db().selectOne(u"SELECT * FROM USUARIOS WHERE ID_USUARIO = ?"_s, { ana });
    EXPECT_TRUE(common::verifyPassword(row->text(u"SenhaHash"_s), u"nova-senha"_s));
    // The old password must stop working, which shows that the hash was replaced.
    EXPECT_FALSE(common::verifyPassword(row->text(u"SenhaHash"_s), u"senha-da-ana"_s));
    // No limit is asked for this time, so the value has to come from what the window loaded.
    EXPECT_EQ(row->decimal(u"Valor_Aprovado"_s), platform::Decimal::fromCents(123456)) << "the limit is written back";
}

// Follows a new company through three windows: it is created from a partner, gets a disabled pair
// for the existing user, and is then enabled for that user in the mapping window.
TEST_F(LoginWindows, CompaniesAndUsersGetTheirPairsAndTheMappingSwitchesThem)
{
    const qint64 alfa = addCompany(u"ALFA LTDA"_s);
    const qint64 ana = addUser(u"ana"_s, u"senha-da-ana"_s, false);
    pair(ana, alfa, true);
    const qint64 partner
        = run.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"GAMA SA"_s }, { u"EXCLUIDO"_s, false } });
    app.showFirstWindow();
    logIn(u"ALFA LTDA"_s, u"ana / ANA"_s, {}, u"senha-da-ana"_s);
    ASSERT_EQ(common::loginKind(), common::LoginKind::User);
    // A user without the Master right gets null instead of a window.
    EXPECT_EQ(app.mainWindow()->openWindow(u"form_Usuarios"_s), nullptr) << "without Master";
    // The right is given directly in the database, without a new login, and the windows opened
    // from here on must already honour it.
    ASSERT_EQ(run.db().update(u"USUARIOS"_s, u"ID_USUARIO"_s, ana, { { u"Master"_s, true } }), 1);

    QWidget* companies = app.mainWindow()->openWindow(u"Form_EMPRESAS"_s);
    ASSERT_NE(companies, nullptr);
    auto* partners = find<platform::ListView>(companies, u"lstv_empresa_entidade"_s);
    // The partner's row is found by its text and not assumed, since the list may also hold ALFA's
    // partner. A negative result means that it was not found.
    const int gama = partners->listModel()->findRow(u"GAMA SA"_s, platform::FindCriterion::SubItems);
    ASSERT_GE(gama, 0);
    partners->scrollToAndSelect(gama);
    QTest::mouseClick(find<QPushButton>(companies, u"cmd_BAIXAR"_s), Qt::LeftButton);
    // The company is looked up through its partner. If no row was created, the value converts to 0
    // and the ASSERT stops the test.
    const qint64 gamaCompany
        = run.db().scalar(u"SELECT ID_EMPRESA FROM EMPRESAS WHERE ID_ENTIDADE = ? AND EXCLUIDO = FALSE"_s, { partner }).toLongLong();
    ASSERT_NE(gamaCompany, 0);
    // The same partner a second time: the click must be answered with the message and add no
    // second company.
    QTest::mouseClick(find<QPushButton>(companies, u"cmd_BAIXAR"_s), Qt::LeftButton);
    EXPECT_EQ(dialogs->messages().back().text, u"Empresa Já Cadastrada"_s);
    EXPECT_EQ(run.db().scalar(u"SELECT COUNT(*) FROM EMPRESAS WHERE ID_ENTIDADE = ?"_s, { partner }).toInt(), 1);
    // Creating the company must also create ana's pair, exactly one and disabled, so the new
    // company is open to nobody until someone enables it.
    EXPECT_EQ(run.db()
                  .scalar(u"SELECT COUNT(*) FROM USUARIOS_EMPRESAS WHERE ID_Usuario = ? AND ID_EMPRESA = ? AND Habilitada = FALSE"_s,
                      { ana, gamaCompany })
                  .toInt(),
        1);

    QWidget* mapping = app.mainWindow()->openWindow(u"Form_Uusarios_Empresas"_s);
    ASSERT_NE(mapping, nullptr);
    doubleClick(find<platform::ListView>(mapping, u"lstv_Usuarios_Empresas"_s), 0);
    auto* pairs = find<platform::ListView>(mapping, u"LstV_Empresas"_s);
    // Two rows: the ALFA pair inserted by the test and the GAMA pair created along with the
    // company.
    ASSERT_EQ(pairs->rowCount(), 2);
    const int gamaRow = pairs->listModel()->findRow(u"GAMA SA"_s, platform::FindCriterion::SubItems);
    ASSERT_GE(gamaRow, 0);
    EXPECT_FALSE(pairs->isChecked(gamaRow));
    // Ticking the row changes only the list; the update button is what writes it to the database,
    // as the query at the end confirms.
    pairs->setChecked(gamaRow, true);
    QTest::mouseClick(find<QPushButton>(mapping, u"cmd_ATUALIZAR"_s), Qt::LeftButton);
    EXPECT_EQ(dialogs->messages().back().text, u"Atulizado com sucesso."_s);
    EXPECT_TRUE(run.db()
                    .scalar(u"SELECT Habilitada FROM USUARIOS_EMPRESAS WHERE ID_Usuario = ? AND ID_EMPRESA = ?"_s, { ana, gamaCompany })
                    .toBool());
}

} // namespace
