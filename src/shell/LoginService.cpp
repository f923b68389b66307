/*
 * Checks a name or a user id with a password, first against the users table and, for typed names
 * only, then against the built-in login on offer. Both ways in share one base query and end in a
 * LoginResult whose kind tells who was let in. The member m_onOffer decides which built-in login
 * counts, so the window must set it before asking.
 */
#include "shell/LoginService.h"

#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "common/PasswordHash.h"
#include "shell/PasswordRehash.h"

#include <QDebug>

#include <stdexcept>

namespace shell {

using namespace Qt::StringLiterals;

namespace {

// Live users enabled for the company; the caller adds the user's own condition.
const QString kEnabledUsers = u"SELECT u.ID_USUARIO, u.Usuario, u.SenhaHash FROM USUARIOS u"
                              " JOIN USUARIOS_EMPRESAS ue ON ue.ID_Usuario = u.ID_USUARIO"
                              " JOIN EMPRESAS e ON e.ID_EMPRESA = ue.ID_EMPRESA"
                              " WHERE ue.ID_EMPRESA = ? AND ue.Habilitada = TRUE AND e.EXCLUIDO = FALSE"
                              " AND u.EXCLUIDO = FALSE"_s;

// Has static storage, so builtIn() can return a reference to it; its empty fields make exists()
// false.
const BuiltInLogin kNoLogin {};

} // namespace

LoginService::LoginService(platform::Database& db, LoginSettings settings)
    : m_db(db)
    , m_settings(std::move(settings))
{
}

void LoginService::offerSupportLogin()
{
    m_onOffer = common::LoginKind::Support;
}

void LoginService::offerFirstAccessLogin()
{
    m_onOffer = common::LoginKind::FirstAccess;
}

const BuiltInLogin& LoginService::builtIn() const
{
    switch (m_onOffer) {
    case common::LoginKind::Support:
        return m_settings.support;
    case common::LoginKind::FirstAccess:
        return m_settings.firstAccess;
    default:
        return kNoLogin;
    }
}

// Does not depend on which login is on offer: the answer is the same while first access is
// offered.
bool LoginService::isSupportName(const QString& typed) const
{
    return m_settings.support.exists() && typed == m_settings.support.user;
}

LoginResult LoginService::builtInLogin(const QString& user, const QString& password) const
{
    const BuiltInLogin& login = builtIn();
    LoginResult result;
    // The hash is checked only once the name has matched. The result keeps idUsuario at 0.
    if (login.exists() && user == login.user && common::verifyPassword(login.passwordHash, password)) {
        result.kind = m_onOffer;
        result.usuario = login.user;
    }
    return result;
}

LoginResult LoginService::LOGIN_POR_USUARIO(const QString& user, const QString& password, qint64 idEmpresa)
{
    LoginResult result;
    // Without a company or a name the table is skipped, yet the built-in login is still tried
    // below.
    if (idEmpresa != 0 && !user.isEmpty()) {
        try {
            QString storedHash;
            {
                // The inner block destroys the query before refreshHash writes through the same
                // database object. Rows of one name are tried in id order until a password fits.
                platform::Query q = m_db.select(kEnabledUsers + u" AND u.Usuario = ? ORDER BY u.ID_USUARIO"_s, { idEmpresa, user });
                while (result.kind == common::LoginKind::None && q.next()) {
                    // Names compare exactly, whatever the engine's collation.
                    if (q.text(u"Usuario"_s) == user && common::verifyPassword(q.text(u"SenhaHash"_s), password)) {
                        result.kind = common::LoginKind::User;
                        result.idUsuario = q.int64(u"ID_USUARIO"_s);
                        result.usuario = q.text(u"Usuario"_s);
                        storedHash = q.text(u"SenhaHash"_s);
                    }
                }
            }
            if (result.granted()) {
                refreshHash(result.idUsuario, storedHash, password);
                return result;
            }
        } catch (const platform::DatabaseError& error) {
            // Not the end of the check: the text is kept and the built-in login still gets its
            // turn, so it works while the users table cannot be read.
            result.errorText = error.userText();
        }
    }
    LoginResult builtIn = builtInLogin(user, password);
    // Copied over because builtInLogin starts from a fresh result, which would lose the database
    // failure.
    builtIn.errorText = result.errorText;
    return builtIn;
}

LoginResult LoginService::LOGIN_POR_ID(qint64 idUsuario, const QString& password, qint64 idEmpresa)
{
    LoginResult result;
    if (idUsuario == 0 || idEmpresa == 0)
        return result;
    try {
        const auto row = m_db.selectOne(kEnabledUsers + u" AND u.ID_USUARIO = ?"_s, { idEmpresa, idUsuario });
        if (row && common::verifyPassword(row->text(u"SenhaHash"_s), password)) {
            result.kind = common::LoginKind::User;
            result.idUsuario = idUsuario;
            result.usuario = row->text(u"Usuario"_s);
            // Comes after the result is filled; refreshHash catches its database and runtime
            // errors, so they cannot undo the login.
            refreshHash(idUsuario, row->text(u"SenhaHash"_s), password);
        }
    } catch (const platform::DatabaseError& error) {
        result.errorText = error.userText();
    }
    return result;
}

// A failure keeps the old hash, which still verifies: the login goes on and the next one
// tries again.
void LoginService::refreshHash(qint64 idUsuario, const QString& storedHash, const QString& password)
{
    try {
        (void)rehashIfOutdated(m_db, idUsuario, storedHash, password);
    } catch (const platform::DatabaseError& error) {
        qWarning().noquote() << "the password hash of user" << idUsuario << "stays at its old cost:" << error.userText();
    } catch (const std::runtime_error& error) {
        qWarning().noquote() << "the password hash of user" << idUsuario << "stays at its old cost:" << error.what();
    }
}

} // namespace shell
