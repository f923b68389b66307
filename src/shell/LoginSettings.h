#pragma once

#include <QString>

namespace shell {

// A login that needs no users row: a name and the Argon2id hash of its password, both taken
// from the configuration file. It exists only when both are set.
struct BuiltInLogin {
    QString user;
    QString passwordHash;
    [[nodiscard]] bool exists() const { return !user.isEmpty() && !passwordHash.isEmpty(); }
};

// The built-in logins of section "Acesso" of the configuration file:
//   Usuario_Suporte        name of the support login
//   Senha_Suporte          Argon2id hash of its password
//   Senha_Primeiro_Acesso  Argon2id hash of the first-access password (user "Acesso")
// The program holds none of these: a missing key means that login does not exist.
struct LoginSettings {
    BuiltInLogin support;
    BuiltInLogin firstAccess;

    [[nodiscard]] static LoginSettings read(const QString& configurationFile);
};

// The name of the first-access login, offered while no live user exists.
[[nodiscard]] QString firstAccessUserName();

} // namespace shell
