/*
 * Fills company and user combos from the shared list definitions, and wraps the lookup of the ICMS
 * credit rate in a dialogue with the user.
 */
#include "common/ui/LookupCombosCompanies.h"

#include "common/LookupRoutinesCompanies.h"
#include "common/ui/LookupCombo.h"
#include "platform/widgets/ComboBox.h"
#include "platform/widgets/DialogService.h"

namespace common {

using namespace Qt::StringLiterals;

void CARREGA_COMBO_EMPRESAS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::empresas());
    // A failed query leaves fillCombo by exception, so a count of 0 here means that the query ran
    // and found no company.
    if (combo.count() == 0) {
        platform::tell(u"Não existe Empresa cadastrada. Verifique."_s, u"ATENÇÃO"_s, platform::MessageIcon::Exclamation);
    }
}

void CARREGA_COMBO_EMPRESAS_GRUPO(platform::ComboBox& combo)
{
    fillCombo(combo, lists::empresasGrupo());
}

void CARREGA_COMBO_USUARIOS_EMPRESA(platform::ComboBox& combo, qint64 idEmpresa)
{
    fillComboIgnoringErrors(combo, lists::usuariosEmpresa(idEmpresa));
}

std::optional<platform::Decimal> RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA(const std::function<void()>& openCompanyWindow)
{
    const auto rate = RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA(lookupDatabase(), lookupCompany());
    if (rate)
        return rate;
    const auto answer
        = platform::askYesNo(u"Nenhum valor encontrado para Aproveitamento! \r\n\r\nDeseja Cadastrar agora?"_s, u"ADICIONANDO"_s);
    // Any answer but Yes gives a default Decimal, a rate of 0 that the caller applies, unlike the
    // nullopt below, which leaves the caller's rate alone.
    if (answer != platform::DialogAnswer::Yes)
        return platform::Decimal();
    platform::tell(u"Após cadastrar, favor selecionar novamente o CFOP!"_s, u"ATENÇÃO."_s, platform::MessageIcon::Exclamation);
    // The callback may be empty; then only the message appears. The rate is not read again
    // afterwards, which is why the user is told to choose the CFOP once more.
    if (openCompanyWindow)
        openCompanyWindow();
    return std::nullopt;
}

} // namespace common
