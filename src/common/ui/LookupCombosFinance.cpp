/*
 * Fills the bank, account and agreement combos and looks up single bank values, all on the
 * session's database. Each lookup calls the overload of the same name that takes a database and
 * passes its optional result to codeOrWarn or accountOrWarn, which unwrap a value or warn and
 * return an empty one. The bank lists swallow database errors, while the account and agreement
 * lists pass them to the caller.
 */
#include "common/ui/LookupCombosFinance.h"

#include "common/LookupRoutinesFinance.h"
#include "common/ui/LookupCombo.h"
#include "platform/widgets/DialogService.h"

namespace common {

using namespace Qt::StringLiterals;

namespace {

void warn(const QString& text)
{
    platform::tell(text, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
}

// Only a missing value warns. A text that was found but is empty comes back silently, so the
// returned text alone does not tell the two cases apart.
QString codeOrWarn(const std::optional<QString>& text)
{
    if (text)
        return *text;
    warn(u"Nenhum Código Encontrado."_s);
    return {};
}

// 0 stands for "not found", so callers must test for it before using the result as a key.
qint64 accountOrWarn(const std::optional<qint64>& id)
{
    if (id)
        return *id;
    warn(u"Nenhuma Conta Corrente Encontrada."_s);
    return 0;
}

} // namespace

void CARREGA_COMBO_BANCOS(platform::ComboBox& combo, bool byCode)
{
    fillComboIgnoringErrors(combo, lists::bancos(byCode));
}

void CARREGA_COMBO_COD_BANCOS(platform::ComboBox& combo)
{
    // The same list as CARREGA_COMBO_BANCOS gives with byCode true.
    fillComboIgnoringErrors(combo, lists::bancos(true));
}

void CARREGA_COMBO_CONTAS_BANCO(platform::ComboBox& combo, qint64 idBanco, bool byNickname)
{
    fillCombo(combo, lists::contasBanco(idBanco, byNickname));
}

void CARREGA_COMBO_CONVENIOS_CONTA(platform::ComboBox& combo, qint64 idConta)
{
    fillCombo(combo, lists::conveniosConta(idConta));
}

QString RETORNA_COD_BANCO(qint64 idBanco)
{
    // The database argument selects the querying overload; without it this function would call
    // itself.
    return codeOrWarn(RETORNA_COD_BANCO(lookupDatabase(), idBanco));
}

QString RETORNA_DADOS_CONTA_BANCO(qint64 idConta, int format)
{
    return codeOrWarn(RETORNA_DADOS_CONTA_BANCO(lookupDatabase(), idConta, format));
}

QString RETORNA_NUMERO_CONVENIO(qint64 idConvenio)
{
    return codeOrWarn(RETORNA_NUMERO_CONVENIO(lookupDatabase(), idConvenio));
}

qint64 RETORNA_ID_CONTA_BANCO_POR_CONTA(qint64 idBanco, const QString& conta)
{
    return accountOrWarn(RETORNA_ID_CONTA_BANCO_POR_CONTA(lookupDatabase(), idBanco, conta));
}

qint64 RETORNA_ID_CONTA_BANCO_POR_APELIDO(qint64 idBanco, const QString& apelido)
{
    return accountOrWarn(RETORNA_ID_CONTA_BANCO_POR_APELIDO(lookupDatabase(), idBanco, apelido));
}

qint64 RETORNA_ID_CONVENIO(qint64 idConta, const QString& numero)
{
    return accountOrWarn(RETORNA_ID_CONVENIO(lookupDatabase(), idConta, numero));
}

} // namespace common
