/*
 * Turns a test's session into one logged into the demo company. The settings go into the session's
 * configuration file first, the seeding is handed that same file and the database, and the keys
 * the database then holds are read back into the session's login. A step that fails is recorded as
 * a test failure and ends the function with 0.
 */
#include "DemoLogin.h"

#include "TestSession.h"

#include "common/Configuration.h"
#include "common/LoginAccess.h"
#include "common/PasswordHash.h"
#include "platform/data/Database.h"
#include "shell/LoginDemoData.h"

#include <gtest/gtest.h>

namespace testing_support {

using namespace Qt::StringLiterals;

qint64 logInToTheDemo(TestSession& run, const QDate& today)
{
    common::Session& session = run.session();
    session.DATA_SERVIDOR = today;
    const QString file = session.configuration().filePath;
    const bool configured = common::GRAVAR_INI(u"Demonstracao"_s, u"Dados"_s, u"1"_s, file)
        && common::GRAVAR_INI(u"Demonstracao"_s, u"Usuario"_s, u"demo"_s, file)
        && common::GRAVAR_INI(u"Demonstracao"_s, u"Senha_Usuario"_s, common::hashPassword(u"demo1234"_s), file);
    // A failed setting ends the chain of writes, and the seeding is then not tried.
    if (!configured || !shell::seedDemoDataIfNew(run.db(), file, today)) {
        ADD_FAILURE() << "the demo data was not written";
        return 0;
    }
    const auto company = run.db().selectOne(u"SELECT ID_EMPRESA, ID_ENTIDADE FROM EMPRESAS WHERE EXCLUIDO = ?"_s, { false });
    if (!company) {
        ADD_FAILURE() << "the demo has no company";
        return 0;
    }
    // Set only once the company row is found, so a failure leaves the login's fields as they were.
    session.login.ID_EMPRESA_LOGADA = company->int64(u"ID_EMPRESA"_s);
    session.login.ID_ENTIDADE_EMPRESA_LOGADA = company->int64(u"ID_ENTIDADE"_s);
    session.login.UF_EMPRESA_LOGADA = u"SP"_s;
    session.login.USUARIO_LOGADO = u"demo"_s;
    session.login.ID_USUARIO_LOGADO = run.db().scalar(u"SELECT ID_USUARIO FROM USUARIOS WHERE Usuario = ?"_s, { u"demo"_s }).toLongLong();
    common::setLoginKind(common::LoginKind::User);
    return session.login.ID_EMPRESA_LOGADA;
}

} // namespace testing_support
