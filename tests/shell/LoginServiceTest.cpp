/*
 * Tests who gets in, what a login may do, how stored passwords are renewed and how a demo database
 * is seeded. LoginService decides a login from the USUARIOS table or from the built-in logins in
 * LoginSettings and returns a LoginResult. Rights are then checked against the session and the
 * login kind, so a test must enter a result before it asks for a right. The fixture supplies
 * companies, users and their pairings, while the seeding tests use a bare session because seeding
 * needs a database without such rows.
 */
#include "TestSession.h"

#include "platform/data/Database.h"
#include "common/Configuration.h"
#include "shell/LoginDemoData.h"
#include "shell/LoginService.h"
#include "common/PasswordHash.h"
#include "shell/PasswordRehash.h"
#include "common/Rights.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using common::LoginKind;

// Used both for the hashes in settings() and for the passwords typed in the tests, so the two
// sides cannot drift apart.
const QString kSupportPassword = u"sup0rte!"_s;
const QString kFirstAccessPassword = u"315"_s;

// Two companies; "ana" (enabled for A only), "bia" deleted but enabled for A, "rui" with
// the sales right only, "mestre" with Master.
class LoginServiceTest : public ::testing::Test {
protected:
    // Companies and users come first because the pairings need their identifiers. Each of the four
    // users gets two pairing rows, eight in all, and the one for company B exists but is switched
    // off. A refusal for B therefore proves that Habilitada is read, not merely that a row is
    // present.
    void SetUp() override
    {
        platform::Database& db = session.db();
        companyA = addCompany(u"ALFA LTDA"_s);
        companyB = addCompany(u"BETA LTDA"_s);
        ana = addUser(u"ana"_s, u"senha-da-ana"_s, false, {});
        bia = addUser(u"bia"_s, u"senha-da-bia"_s, true, {});
        rui = addUser(u"rui"_s, u"senha-do-rui"_s, false, { { u"Gestao_Vendas"_s, true } });
        mestre = addUser(u"mestre"_s, u"senha-do-mestre"_s, false, { { u"Master"_s, true } });
        for (qint64 user : { ana, bia, rui, mestre }) {
            pair(user, companyA, true);
            pair(user, companyB, false);
        }
        (void)db;
    }

    // The partner row is written first, since the company has no name of its own here and refers
    // to the partner by identifier.
    qint64 addCompany(const QString& name)
    {
        platform::Database& db = session.db();
        const qint64 partner = db.insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, name }, { u"EXCLUIDO"_s, false } });
        return db.insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner }, { u"EXCLUIDO"_s, false } });
    }

    // Rights are plain columns of USUARIOS, so they are appended to the fixed values and written
    // by the same insert. An empty list names no right, which leaves those columns to the table's
    // defaults.
    qint64 addUser(const QString& name, const QString& password, bool deleted, const platform::ColumnValues& rights)
    {
        platform::ColumnValues values { { u"Usuario"_s, name }, { u"SenhaHash"_s, common::hashPassword(password) },
            { u"EXCLUIDO"_s, deleted } };
        values.insert(values.end(), rights.begin(), rights.end());
        return session.db().insert(u"USUARIOS"_s, u"ID_USUARIO"_s, values);
    }

    void pair(qint64 user, qint64 company, bool enabled)
    {
        session.db().insert(u"USUARIOS_EMPRESAS"_s, u"ID_USUARIO_EMPRESA"_s,
            { { u"ID_Usuario"_s, user }, { u"ID_EMPRESA"_s, company }, { u"Habilitada"_s, enabled } });
    }

    // The first entry is the support login and the second the first-access login, each a name with
    // a password hash. Every call computes both hashes anew, so the hash texts of two calls are
    // not meant to be compared.
    shell::LoginSettings settings() const
    {
        return { { u"Quintara"_s, common::hashPassword(kSupportPassword) },
            { shell::firstAccessUserName(), common::hashPassword(kFirstAccessPassword) } };
    }

    // Logs the result in as the login window does.
    void enter(const shell::LoginResult& result)
    {
        // checkRight receives only the name of a right, so it depends on what is stored here.
        // Identifier, name and kind belong to one result and are set together; a kind left from an
        // earlier login would be judged with the wrong user.
        session.session().login.ID_USUARIO_LOGADO = result.idUsuario;
        session.session().login.USUARIO_LOGADO = result.usuario;
        common::setLoginKind(result.kind);
    }

    testing_support::TestSession session;
    // Filled by SetUp; no user or company of the tables may have 0, which the tests pass to mean
    // that none was picked.
    qint64 companyA = 0, companyB = 0, ana = 0, bia = 0, rui = 0, mestre = 0;
};

TEST_F(LoginServiceTest, OnlyALiveUserEnabledForTheCompanyWithTheRightPasswordGetsIn)
{
    shell::LoginService service(session.db(), settings());
    struct Case {
        const char* what;
        qint64 user;
        QString password;
        qint64 company;
        bool granted;
    };
    // Each refused row departs from the first in one respect. For the deleted user the password is
    // her own and the company is enabled for her, so only the deletion can be the cause. The same
    // password with company A and then company B shows that a right password is not enough.
    const Case cases[] = {
        { "right password", ana, u"senha-da-ana"_s, companyA, true },
        { "wrong password", ana, u"senha-do-rui"_s, companyA, false },
        { "empty password", ana, QString(), companyA, false },
        { "password differing in case", ana, u"SENHA-DA-ANA"_s, companyA, false },
        { "company not enabled", ana, u"senha-da-ana"_s, companyB, false },
        { "no company", ana, u"senha-da-ana"_s, 0, false },
        { "deleted user", bia, u"senha-da-bia"_s, companyA, false },
        { "no user", 0, u"senha-da-ana"_s, companyA, false },
    };
    for (const Case& c : cases) {
        const shell::LoginResult result = service.LOGIN_POR_ID(c.user, c.password, c.company);
        EXPECT_EQ(result.granted(), c.granted) << c.what;
        if (c.granted) {
            EXPECT_EQ(result.kind, LoginKind::User);
            EXPECT_EQ(result.idUsuario, c.user);
            // The name can be a constant because the only granted row is ana's.
            EXPECT_EQ(result.usuario, u"ana"_s);
        }
    }
}

// Only one built-in login is on offer at a time, and the steps rely on that state: support at
// first, then first access, then support again.
TEST_F(LoginServiceTest, BuiltInLoginsCompareExactlyAndOnlyTheOneOnOfferWorks)
{
    shell::LoginService service(session.db(), settings());
    EXPECT_TRUE(service.isSupportName(u"Quintara"_s));
    EXPECT_FALSE(service.isSupportName(u"quintara"_s));

    EXPECT_EQ(service.LOGIN_POR_USUARIO(u"Quintara"_s, kSupportPassword, companyA).kind, LoginKind::Support);
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(u"quintara"_s, kSupportPassword, companyA).granted());
    // The password lacks only its final exclamation mark, so a comparison by prefix would let it
    // through.
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(u"Quintara"_s, u"sup0rte"_s, companyA).granted());
    // Name and password are both right here; the refusal comes from this login not being on offer
    // yet.
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(u"Acesso"_s, kFirstAccessPassword, 0).granted());
    // A user of the table logs in by name only through its own row, for an enabled company.
    EXPECT_EQ(service.LOGIN_POR_USUARIO(u"ana"_s, u"senha-da-ana"_s, companyA).idUsuario, ana);
    // Going by name must not skip the pairing: ana is refused for company B, as she is when picked
    // by identifier.
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(u"ana"_s, u"senha-da-ana"_s, companyB).granted());
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(u"bia"_s, u"senha-da-bia"_s, companyA).granted());

    // Replaces the support login instead of adding to it, which the refused Quintara below
    // confirms.
    service.offerFirstAccessLogin();
    const shell::LoginResult first = service.LOGIN_POR_USUARIO(u"Acesso"_s, kFirstAccessPassword, 0);
    EXPECT_EQ(first.kind, LoginKind::FirstAccess);
    EXPECT_EQ(first.usuario, u"Acesso"_s);
    // No row of USUARIOS stands behind this login, so the identifier stays 0. It is also granted
    // with company 0, which a user of the table is refused.
    EXPECT_EQ(first.idUsuario, 0);
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(u"Quintara"_s, kSupportPassword, 0).granted());
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(u"acesso"_s, kFirstAccessPassword, 0).granted());

    service.offerSupportLogin();
    // Switching back withdraws the first-access login at once, on the same service object.
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(u"Acesso"_s, kFirstAccessPassword, 0).granted());
}

TEST_F(LoginServiceTest, ALoginWhoseSettingIsAbsentDoesNotExist)
{
    // The session's file has no values for the built-in logins. An absent login must not be taken
    // for one with an empty name and an empty password.
    shell::LoginService service(session.db(), shell::LoginSettings::read(session.session().configuration().filePath));
    EXPECT_FALSE(service.isSupportName(u"Quintara"_s));
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(u"Quintara"_s, QString(), 0).granted());
    service.offerFirstAccessLogin();
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(u"Acesso"_s, QString(), 0).granted());
    // Both name and password are empty, the pair that would match if absent settings were simply
    // compared with what was typed.
    EXPECT_FALSE(service.LOGIN_POR_USUARIO(QString(), QString(), 0).granted());
}

TEST_F(LoginServiceTest, SettingsAreReadFromSectionAcesso)
{
    // Only the two support keys are written, so the result must hold a support login and no
    // first-access login. That shows the two are read independently of each other.
    const QString file = session.session().configuration().filePath;
    const QString hash = common::hashPassword(kSupportPassword);
    ASSERT_TRUE(common::GRAVAR_INI(u"Acesso"_s, u"Usuario_Suporte"_s, u"Quintara"_s, file));
    ASSERT_TRUE(common::GRAVAR_INI(u"Acesso"_s, u"Senha_Suporte"_s, hash, file));
    const shell::LoginSettings read = shell::LoginSettings::read(file);
    EXPECT_TRUE(read.support.exists());
    EXPECT_EQ(read.support.passwordHash, hash);
    EXPECT_FALSE(read.firstAccess.exists());
    shell::LoginService service(session.db(), read);
    EXPECT_TRUE(service.LOGIN_POR_USUARIO(u"Quintara"_s, kSupportPassword, 0).granted());
}

// The steps build on each other: rui's row is changed in place while he stays logged in, so moving
// a step changes what the later ones prove.
TEST_F(LoginServiceTest, RightsAreCheckedByTheLoggedUsersIdentifier)
{
    shell::LoginService service(session.db(), settings());
    // Sets the state explicitly, so the first check does not depend on how a session happens to
    // start.
    common::setLoginKind(LoginKind::None);
    EXPECT_FALSE(common::checkRight(u"Gestao_Vendas"_s).granted) << "nobody logged in";

    enter(service.LOGIN_POR_ID(rui, u"senha-do-rui"_s, companyA));
    EXPECT_TRUE(common::checkRight(u"Gestao_Vendas"_s).granted);
    EXPECT_FALSE(common::checkRight(u"Gestao_Compras"_s).granted);
    EXPECT_FALSE(common::checkRight(u"Master"_s).granted);
    EXPECT_FALSE(common::checkRight(u"gestao_vendas"_s).granted) << "right names are exact";
    // A valid name followed by SQL text is not the name of a right, so it must be refused as a
    // whole.
    EXPECT_FALSE(common::checkRight(u"Gestao_Vendas FROM USUARIOS --"_s).granted);

    // Rights are read afresh: taken away, or the user deleted, they count at once.
    ASSERT_EQ(session.db().update(u"USUARIOS"_s, u"ID_USUARIO"_s, rui, { { u"Gestao_Vendas"_s, false } }), 1);
    // No new login happened after the update, so a copy of the rights taken at login would still
    // grant this.
    EXPECT_FALSE(common::checkRight(u"Gestao_Vendas"_s).granted);
    ASSERT_EQ(session.db().update(u"USUARIOS"_s, u"ID_USUARIO"_s, rui, { { u"Master"_s, true } }), 1);
    // Gestao_Vendas is still false in the row; the grant comes from Master alone.
    EXPECT_TRUE(common::checkRight(u"Gestao_Vendas"_s).granted);
    ASSERT_EQ(session.db().update(u"USUARIOS"_s, u"ID_USUARIO"_s, rui, { { u"EXCLUIDO"_s, true } }), 1);
    // The row still has Master set, so deletion has to outweigh every right column.
    EXPECT_FALSE(common::checkRight(u"Gestao_Vendas"_s).granted);

    enter(service.LOGIN_POR_ID(mestre, u"senha-do-mestre"_s, companyA));
    // mestre was created with no right but Master, yet each of these names is granted,
    // Qualquer_Outro included.
    for (const QString& right : { u"Master"_s, u"Gestao_BI"_s, u"Aprovar_Cotacao"_s, u"Qualquer_Outro"_s })
        EXPECT_TRUE(common::checkRight(right).granted) << right.toStdString();

    // Another user named like the built-in login gets no built-in right by its name.
    session.session().login.USUARIO_LOGADO = u"Quintara"_s;
    // Name and identifier are mixed on purpose: the name is that of the support login, but the
    // identifier is ana's and the kind is User. Ana has no rights, so a grant could only come from
    // the name.
    session.session().login.ID_USUARIO_LOGADO = ana;
    common::setLoginKind(LoginKind::User);
    EXPECT_FALSE(common::checkRight(u"Gestao_Vendas"_s).granted);

    enter(service.LOGIN_POR_USUARIO(u"Quintara"_s, kSupportPassword, companyA));
    EXPECT_TRUE(common::checkRight(u"Master"_s).granted);
    // Only the kind is reset; the name in the session is still Quintara, which must not keep the
    // grant alive.
    common::setLoginKind(LoginKind::None);
    EXPECT_FALSE(common::checkRight(u"Master"_s).granted) << "log-off ends the built-in grant";
}

TEST_F(LoginServiceTest, UsersHoldArgon2idHashesAndNoPasswordInTheClear)
{
    // All columns are selected, so a password stored under any column name would be found.
    platform::Query q = session.db().select(u"SELECT * FROM USUARIOS"_s);
    int rows = 0;
    while (q.next()) {
        ++rows;
        EXPECT_TRUE(q.text(u"SenhaHash"_s).startsWith(u"$argon2id$"_s));
        // The four test passwords all begin with "senha-", so one search covers them whichever row
        // or column is at hand.
        for (int column = 0; column < q.columnCount(); ++column)
            EXPECT_FALSE(q.valueAt(column).toString().contains(u"senha-"_s));
    }
    // Without this count the loop would pass on an empty table. The deleted user is among the
    // four, as the query does not filter.
    EXPECT_EQ(rows, 4);
}

// libsodium's INTERACTIVE limits, at which every hash was made before.
constexpr common::PasswordCost kOlderCost { 2, std::size_t { 64 } * 1024 * 1024 };

// Both ways of logging in must renew an old hash, so the same steps run for each. The order within
// a round matters: wrong password first, then the right one, then the right one again.
TEST_F(LoginServiceTest, AHashOfAnOlderCostLogsInAndIsRehashedAtTodaysCostOnce)
{
    shell::LoginService service(session.db(), settings());
    // Reads the column afresh on every call, so each comparison sees what the login has left in
    // the database.
    const auto storedHash = [&] {
        return session.db().scalar(u"SELECT SenhaHash FROM USUARIOS WHERE ID_USUARIO = ?"_s, { ana }).toString();
    };
    // std::function hides the different first argument of the two calls, identifier or name, so
    // the loop only has to supply a password.
    struct Case {
        const char* what;
        std::function<shell::LoginResult(const QString& password)> login;
    };
    const Case cases[] = {
        { "picked from the list", [&](const QString& password) { return service.LOGIN_POR_ID(ana, password, companyA); } },
        { "typed by name", [&](const QString& password) { return service.LOGIN_POR_USUARIO(u"ana"_s, password, companyA); } },
    };
    for (const Case& c : cases) {
        // Done in every round, because the previous one leaves a hash at today's cost. The older
        // cost is 2 operations and 64 * 1024 * 1024 = 67108864 bytes, that is 64 MiB.
        const QString older = common::hashPassword(u"senha-da-ana"_s, kOlderCost);
        // If this cost ever became today's, no rehash would be due and the rest would prove
        // nothing, so the test stops here.
        ASSERT_TRUE(common::needsRehash(older));
        ASSERT_EQ(session.db().update(u"USUARIOS"_s, u"ID_USUARIO"_s, ana, { { u"SenhaHash"_s, older } }), 1);

        EXPECT_FALSE(c.login(u"senha-do-rui"_s).granted()) << c.what;
        EXPECT_EQ(storedHash(), older) << c.what << ": a wrong password changes nothing";

        EXPECT_EQ(c.login(u"senha-da-ana"_s).idUsuario, ana) << c.what;
        // Three things must hold for the new value: it differs from the old one, it is at today's
        // cost, and it still verifies the same password. Without the last, the user would be
        // locked out by a successful login.
        const QString rehashed = storedHash();
        EXPECT_NE(rehashed, older) << c.what;
        EXPECT_FALSE(common::needsRehash(rehashed)) << c.what;
        EXPECT_TRUE(common::verifyPassword(rehashed, u"senha-da-ana"_s)) << c.what;

        EXPECT_TRUE(c.login(u"senha-da-ana"_s).granted()) << c.what;
        // Each hash gets a random salt, so hashing the same password again would give another
        // text. Equal text therefore means that nothing was written.
        EXPECT_EQ(storedHash(), rehashed) << c.what << ": a hash at today's cost stays";
    }
}

// A rehash must replace only the hash that was checked, otherwise the old password would come back
// to life.
TEST_F(LoginServiceTest, ARehashNeverOverwritesAPasswordChangedMeanwhile)
{
    platform::Database& db = session.db();
    const QString older = common::hashPassword(u"senha-da-ana"_s, kOlderCost);
    ASSERT_EQ(db.update(u"USUARIOS"_s, u"ID_USUARIO"_s, ana, { { u"SenhaHash"_s, older } }), 1);
    // Between this workstation's check of the old password and its rehash, another one sets a
    // new password.
    const QString changed = common::hashPassword(u"senha-nova"_s);
    ASSERT_EQ(db.update(u"USUARIOS"_s, u"ID_USUARIO"_s, ana, { { u"SenhaHash"_s, changed } }), 1);

    // The call still passes the older hash, while the row already holds the changed one. The two
    // do not match, so it must return false and leave the row as it is.
    EXPECT_FALSE(shell::rehashIfOutdated(db, ana, older, u"senha-da-ana"_s));
    EXPECT_EQ(db.scalar(u"SELECT SenhaHash FROM USUARIOS WHERE ID_USUARIO = ?"_s, { ana }).toString(), changed);
    // The refusal must not leave a transaction open, since later writes on this connection would
    // fall into it.
    EXPECT_FALSE(db.inTransaction());
}

// Three calls in a fixed order: before the keys are written, after them, and once more on the
// filled database. Only the second may seed.
TEST(LoginDemoData, ANewDemoDatabaseGetsTheDemoCompanyAndUserOnce)
{
    testing_support::TestSession session;
    const QString file = session.session().configuration().filePath;
    const QDate today(2025, 3, 10);
    EXPECT_FALSE(shell::seedDemoDataIfNew(session.db(), file, today)) << "no demo asked for";

    ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Dados"_s, u"1"_s, file));
    ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Usuario"_s, u"demo"_s, file));
    ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Senha_Usuario"_s, common::hashPassword(u"demo1234"_s), file));
    ASSERT_TRUE(shell::seedDemoDataIfNew(session.db(), file, today));
    EXPECT_FALSE(shell::seedDemoDataIfNew(session.db(), file, today)) << "a database with data is left alone";

    platform::Database& db = session.db();
    // The address names its city twice, by Cod_Cidade and by ID_CIDADE. The code is compared
    // directly and the identifier is followed into CIDADES, so both must lead to São Paulo.
    const auto company = db.selectOne(u"SELECT E.ID_EMPRESA, A.Cod_Cidade, A.ID_CIDADE, A.TIPO_END FROM EMPRESAS E"
                                      " JOIN ENTIDADE_ENDERECO A ON A.ID_ENTIDADE = E.ID_ENTIDADE WHERE E.EXCLUIDO = FALSE"_s);
    ASSERT_TRUE(company);
    EXPECT_EQ(company->text(u"Cod_Cidade"_s), u"3550308"_s);
    EXPECT_EQ(company->text(u"TIPO_END"_s), u"Principal"_s);
    const auto city = db.selectOne(u"SELECT Cidade FROM CIDADES WHERE ID_CIDADE = ?"_s, { company->int64(u"ID_CIDADE"_s) });
    ASSERT_TRUE(city);
    EXPECT_EQ(city->text(u"Cidade"_s), u"São Paulo"_s);
    // Every row written carries the demo installation's stamp of a new row.
    const struct {
        // The number of fully stamped rows expected in each table.
        QString table;
        int rows;
    } stamped[] = { { u"ENTIDADE"_s, 2 }, { u"ENTIDADE_ENDERECO"_s, 1 }, { u"EMPRESAS"_s, 1 }, { u"USUARIOS"_s, 1 },
        { u"USUARIOS_EMPRESAS"_s, 1 }, { u"NOTA_FISCAL_SAIDA_MODELOS"_s, 2 }, { u"UNIDADES"_s, 4 }, { u"FORMA_PGTO"_s, 2 },
        { u"NATUREZA_OPERACAO"_s, 1 } };
    // A row that lacks one of the stamps drops out of the count, so a single faulty unit gives 3
    // instead of 4. The table name is joined into the text because SQL parameters can stand only
    // for values. The dates must equal the day passed to the seeding, while the time need only be
    // present, as no time was passed in.
    for (const auto& [table, rows] : stamped) {
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM "_s + table
                                + u" WHERE DATA_CADASTRO = ? AND USUARIO_CADASTRO = ? AND DATA_ULT_ALT = ?"
                                  " AND HORA_ULT_ALT IS NOT NULL AND USUARIO_ULT_ALT = ?"_s,
                      { today, u"DEMONSTRACAO"_s, today, u"DEMONSTRACAO"_s })
                      .toInt(),
            rows)
            << table.toStdString();
    }

    // The demo company's default model is the sale inside its state.
    const auto model = db.selectOne(u"SELECT ID_EMPRESA, Nome_Modelo, DESTINO_OPERACAO FROM NOTA_FISCAL_SAIDA_MODELOS"
                                    " WHERE PADRAO = TRUE AND EXCLUIDO = FALSE"_s);
    // The query takes any live model marked as default, so the company is compared below to show
    // that it is the demo company's.
    ASSERT_TRUE(model);
    EXPECT_EQ(model->int64(u"ID_EMPRESA"_s), company->int64(u"ID_EMPRESA"_s));
    EXPECT_FALSE(model->text(u"Nome_Modelo"_s).isEmpty());
    EXPECT_EQ(model->text(u"DESTINO_OPERACAO"_s), u"1 - Operação interna"_s);

    // Built without support or first-access settings, so the grant can come only from the seeded
    // rows. It needs the user, the hash taken over from the file and an enabled pairing with the
    // company, which makes it a check of all three together.
    shell::LoginService service(db, {});
    const qint64 user = db.scalar(u"SELECT ID_USUARIO FROM USUARIOS WHERE Usuario = ?"_s, { u"demo"_s }).toLongLong();
    EXPECT_TRUE(service.LOGIN_POR_ID(user, u"demo1234"_s, company->int64(u"ID_EMPRESA"_s)).granted());
}

// The keys are complete, as in the test above, so the existing partner is the only thing that can
// stop the seeding.
TEST(LoginDemoData, ADatabaseThatAlreadyHasAPartnerIsNeverSeeded)
{
    testing_support::TestSession session;
    const QString file = session.session().configuration().filePath;
    ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Dados"_s, u"1"_s, file));
    ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Usuario"_s, u"demo"_s, file));
    ASSERT_TRUE(common::GRAVAR_INI(u"Demonstracao"_s, u"Senha_Usuario"_s, common::hashPassword(u"demo1234"_s), file));
    // One partner is enough, even with no company and no user in the database.
    session.db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"CLIENTE REAL"_s } });
    EXPECT_FALSE(shell::seedDemoDataIfNew(session.db(), file, QDate(2025, 3, 10)));
    // The false result alone would not show a seeding that stopped halfway; the empty table shows
    // that no user was written.
    EXPECT_EQ(session.db().scalar(u"SELECT COUNT(*) FROM USUARIOS"_s).toInt(), 0);
}

} // namespace
