#pragma once

#include "common/LoginAccess.h"
#include "shell/LoginSettings.h"

#include <QString>

namespace platform {
class Database;
}

namespace shell {

// The outcome of a login check. errorText carries a database failure met on the way (the
// built-in login may still have been granted after it).
struct LoginResult {
    common::LoginKind kind = common::LoginKind::None;
    qint64 idUsuario = 0; // 0 for a built-in login
    QString usuario;
    QString errorText;
    [[nodiscard]] bool granted() const { return kind != common::LoginKind::None; }
};

// Decides who gets in. A users row logs in only when it is live, enabled for the chosen
// company and its stored Argon2id hash matches the password; names compare exactly. One
// built-in login is on offer at a time: the support login normally, the first-access login
// once the window found no live user (until the next log-off). Passwords are never kept; a
// user's hash made at an older cost is rehashed at today's on a successful login.
class LoginService {
public:
    LoginService(platform::Database& db, LoginSettings settings);

    // At start and after every log-off.
    void offerSupportLogin();
    // While the users table has no live row.
    void offerFirstAccessLogin();
    [[nodiscard]] common::LoginKind builtInOnOffer() const { return m_onOffer; }
    [[nodiscard]] const BuiltInLogin& builtIn() const;
    // Whether the typed name is exactly the support login's name (and that login exists).
    [[nodiscard]] bool isSupportName(const QString& typed) const;

    // A users row of that name enabled for idEmpresa wins; otherwise the built-in login on
    // offer, by exact name and password.
    [[nodiscard]] LoginResult LOGIN_POR_USUARIO(const QString& user, const QString& password, qint64 idEmpresa);
    // The user picked from the company's list; no built-in login here.
    [[nodiscard]] LoginResult LOGIN_POR_ID(qint64 idUsuario, const QString& password, qint64 idEmpresa);

private:
    [[nodiscard]] LoginResult builtInLogin(const QString& user, const QString& password) const;
    void refreshHash(qint64 idUsuario, const QString& storedHash, const QString& password);

    platform::Database& m_db;
    LoginSettings m_settings;
    common::LoginKind m_onOffer = common::LoginKind::Support;
};

} // namespace shell
