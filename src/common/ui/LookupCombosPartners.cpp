/*
 * Passes partner lists from lists:: to the shared fill routines and, separately, looks up a
 * partner's state. Nothing is kept between calls, so a box that depends on a partner must be
 * filled again when that partner changes.
 */
#include "common/ui/LookupCombosPartners.h"

#include "common/LookupRoutinesPartners.h"
#include "common/ui/LookupCombo.h"
#include "platform/widgets/DialogService.h"

namespace common {

using namespace Qt::StringLiterals;

void CARREGA_COMBO_ENTIDADES(platform::ComboBox& combo, int tipoNome, int tipoEntidade)
{
    fillCombo(combo, lists::entidades(tipoNome, tipoEntidade));
}

void CARREGA_COMBO_FORNECEDORES(platform::ComboBox& combo)
{
    fillCombo(combo, lists::fornecedores());
}

void CARREGA_COMBO_ENTIDADES_MARKETPLACE(platform::ComboBox& combo)
{
    fillCombo(combo, lists::entidadesMarketplace());
}

void CARREGA_COMBO_ENDERECOS_ENTIDADE(platform::ComboBox& combo, qint64 idEntidade)
{
    fillComboIgnoringErrors(combo, lists::enderecosEntidade(idEntidade));
}

void CARREGA_COMBO_CONTATOS_ENTIDADE(platform::ComboBox& combo, qint64 idEntidade)
{
    fillComboIgnoringErrors(combo, lists::contatosEntidade(idEntidade));
}

void CARREGA_COMBO_FORMA_PGTO(platform::ComboBox& combo)
{
    fillCombo(combo, lists::formasPgto());
}

QString RETORNA_UF_ENDERECO_PRINCIPAL(qint64 idEntidade)
{
    // The overload taking a database does the lookup, so this call is not recursive.
    const std::optional<QString> uf = RETORNA_UF_ENDERECO_PRINCIPAL(lookupDatabase(), idEntidade);
    // Tests for a value, not for text: an optional holding an empty string is returned without the
    // message.
    if (uf)
        return *uf;
    platform::tell(u"UF NÃO encontrada."_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
    return {};
}

} // namespace common
