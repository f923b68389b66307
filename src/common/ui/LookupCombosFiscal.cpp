/*
 * Fills one combo per fiscal table by handing its list to fillCombo, and looks up the tax regime
 * of the logged company. The fillers catch nothing, so a failed query reaches the caller with the
 * old entries still in the box. A successful fill leaves nothing selected, so a saved choice has
 * to be restored after the fill, not before.
 */
#include "common/ui/LookupCombosFiscal.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/ui/LookupCombo.h"
#include "platform/widgets/DialogService.h"

namespace common {

using namespace Qt::StringLiterals;

void CARREGA_COMBO_CFOP(platform::ComboBox& combo)
{
    fillCombo(combo, lists::cfops());
}

void CARREGA_COMBO_ORIGEM(platform::ComboBox& combo)
{
    fillCombo(combo, lists::origens());
}

// The entries depend on the regime, so a change of regime needs a new fill, which also drops the
// code chosen before.
void CARREGA_COMBO_CST_ICMS(platform::ComboBox& combo, qint64 idCrt)
{
    fillCombo(combo, lists::cstIcms(idCrt));
}

void CARREGA_COMBO_CST_IPI(platform::ComboBox& combo)
{
    fillCombo(combo, lists::cstIpi());
}

void CARREGA_COMBO_CST_PIS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::cstPis());
}

void CARREGA_COMBO_CST_COFINS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::cstCofins());
}

// Switching between codes and aliases is a full refill, so the current choice is lost.
void CARREGA_COMBO_NCM(platform::ComboBox& combo, bool byAlias)
{
    fillCombo(combo, lists::ncms(byAlias));
}

void CARREGA_COMBO_CEST(platform::ComboBox& combo)
{
    fillCombo(combo, lists::cests());
}

void CARREGA_COMBO_MOTIVO_DESON_ICMS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::motivosDesonIcms());
}

void CARREGA_COMBO_NATUREZA_OPERACAO(platform::ComboBox& combo)
{
    fillCombo(combo, lists::naturezasOperacao());
}

void CARREGA_COMBO_TERMOS_FISCAIS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::termosFiscais());
}

void CARREGA_COMBO_CRT(platform::ComboBox& combo)
{
    fillCombo(combo, lists::crts());
}

void CARREGA_COMBO_CELI(platform::ComboBox& combo)
{
    fillCombo(combo, lists::celis());
}

void CARREGA_COMBO_DOCUMENTOS_ELETRONICOS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::documentosEletronicos());
}

void CARREGA_COMBO_MODELOS_NF(platform::ComboBox& combo)
{
    fillCombo(combo, lists::modelosNf());
}

qint64 RETORNA_CRT_EMPRESA_LOGADA(qint64 idEntidade)
{
    // Without a company there is nothing to look up: 0 comes back with no query and no warning.
    if (idEntidade == 0)
        return 0;
    const qint64 crt = RETORNA_CRT_EMPRESA_LOGADA(lookupDatabase(), idEntidade);
    if (crt == 0) {
        // The warning does not stop the caller, who still gets 0. Handed on to
        // CARREGA_COMBO_CST_ICMS, that 0 lists the codes of every regime.
        platform::tell(u"CRT da Empresa Logada não Cadastrado"_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
    }
    return crt;
}

} // namespace common
