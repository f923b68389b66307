/*
 * Loads the fixed parties' data from one section of the configuration file and checks the two
 * CNPJs in it. Reading accepts whatever is there; problem() is a separate step that the writer
 * calls before it reads the invoice.
 */
#include "nfe_text/NfeTxtSettings.h"

#include "common/Configuration.h"
#include "common/DocumentChecks.h"
#include "common/FiscalTextRoutines.h"

namespace nfe_text {

namespace {

const QString kSection = QStringLiteral("NFe_TXT");

QString checkCnpj(const QString& value, const QString& key)
{
    // An empty value means the party is not used, so it passes. Punctuation is normalised only for
    // the check, and the message quotes the value as configured.
    if (value.isEmpty() || common::VALIDA_CNPJ(common::normaliseTaxId(value)))
        return {};
    return QStringLiteral("O CNPJ \"%1\" da configuração [%2] %3 não é válido. Corrija o arquivo de configuração.")
        .arg(value, kSection, key);
}

} // namespace

NfeTxtSettings NfeTxtSettings::read(const QString& iniPath)
{
    // Trimming makes a key holding only spaces count as empty.
    const auto value = [&](const char* key) {
        return common::LER_INI(kSection, QString::fromLatin1(key), iniPath).trimmed();
    };
    NfeTxtSettings settings;
    settings.accessCnpj = value("GA02_CNPJ");
    settings.responsibleCnpj = value("ZD_CNPJ");
    settings.contact = value("ZD_Contato");
    settings.email = value("ZD_Email");
    settings.phone = value("ZD_Fone");
    settings.previousPhone = value("ZD_Fone_Anterior");
    return settings;
}

QString NfeTxtSettings::problem() const
{
    const QString access = checkCnpj(accessCnpj, QStringLiteral("GA02_CNPJ"));
    // The second CNPJ is checked only once the first passes, so one message names one setting.
    return access.isEmpty() ? checkCnpj(responsibleCnpj, QStringLiteral("ZD_CNPJ")) : access;
}

} // namespace nfe_text
