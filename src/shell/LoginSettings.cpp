/*
 * Reads the two built-in logins from the configuration file, trimming each value so that stray
 * spaces spoil neither a name nor a hash.
 */
#include "shell/LoginSettings.h"

#include "common/Configuration.h"

namespace shell {

using common::LER_INI;

using namespace Qt::StringLiterals;

namespace {
const QString kAccessSection = u"Acesso"_s;
}

QString firstAccessUserName()
{
    return u"Acesso"_s;
}

LoginSettings LoginSettings::read(const QString& configurationFile)
{
    LoginSettings settings;
    settings.support.user = LER_INI(kAccessSection, u"Usuario_Suporte"_s, configurationFile).trimmed();
    settings.support.passwordHash = LER_INI(kAccessSection, u"Senha_Suporte"_s, configurationFile).trimmed();
    settings.firstAccess.passwordHash = LER_INI(kAccessSection, u"Senha_Primeiro_Acesso"_s, configurationFile).trimmed();
    // The name is fixed, so it is set only beside a hash; otherwise both fields stay empty.
    if (!settings.firstAccess.passwordHash.isEmpty())
        settings.firstAccess.user = firstAccessUserName();
    return settings;
}

} // namespace shell
