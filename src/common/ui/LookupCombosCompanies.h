#pragma once

#include "platform/text/Decimal.h"

#include <QtGlobal>

#include <functional>
#include <optional>

namespace platform {
class ComboBox;
}

// Combo boxes of companies and users, filled from the session's database.
namespace common {

// The live companies by legal name, in the order of their partner rows; each item carries
// ID_EMPRESA. With no live company it says "Não existe Empresa cadastrada. Verifique."
// and leaves the box empty.
void CARREGA_COMBO_EMPRESAS(platform::ComboBox& combo);

// The live companies as "<legal name> / <CNPJ 00.000.000/0000-00>", each item carrying
// ID_EMPRESA.
void CARREGA_COMBO_EMPRESAS_GRUPO(platform::ComboBox& combo);

// The users enabled for the company, "<Usuario> / <Nome_Completo>" ordered by Usuario,
// each item carrying ID_USUARIO. Deleted users are never listed. Errors leave the box empty.
void CARREGA_COMBO_USUARIOS_EMPRESA(platform::ComboBox& combo, qint64 idEmpresa);

// The logged company's Simples Nacional ICMS credit rate. While none is registered it asks
// whether to register it now: No gives 0; Yes says to choose the CFOP again, runs
// openCompanyWindow (the company window on its rates) and gives nothing, so that the caller
// keeps the rate it has.
[[nodiscard]] std::optional<platform::Decimal> RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA(
    const std::function<void()>& openCompanyWindow);

} // namespace common
