#pragma once

#include <QtGlobal>

namespace platform {
class ComboBox;
}

// Combo boxes of the fiscal code tables, filled from the session's database (live rows), and
// the tax-regime lookup of the logged company that warns when it has none.
namespace common {

void CARREGA_COMBO_CFOP(platform::ComboBox& combo);
void CARREGA_COMBO_ORIGEM(platform::ComboBox& combo);
// The ICMS codes of a tax regime (2 lists those of 1); every regime's for 0 or less.
void CARREGA_COMBO_CST_ICMS(platform::ComboBox& combo, qint64 idCrt);
void CARREGA_COMBO_CST_IPI(platform::ComboBox& combo);
void CARREGA_COMBO_CST_PIS(platform::ComboBox& combo);
void CARREGA_COMBO_CST_COFINS(platform::ComboBox& combo);
// NCM codes, or their aliases (rows without one left out), in code order.
void CARREGA_COMBO_NCM(platform::ComboBox& combo, bool byAlias);
void CARREGA_COMBO_CEST(platform::ComboBox& combo);
void CARREGA_COMBO_MOTIVO_DESON_ICMS(platform::ComboBox& combo);
void CARREGA_COMBO_NATUREZA_OPERACAO(platform::ComboBox& combo);
void CARREGA_COMBO_TERMOS_FISCAIS(platform::ComboBox& combo);
void CARREGA_COMBO_CRT(platform::ComboBox& combo);
void CARREGA_COMBO_CELI(platform::ComboBox& combo);
// "<code> - <description>" in key order.
void CARREGA_COMBO_DOCUMENTOS_ELETRONICOS(platform::ComboBox& combo);
void CARREGA_COMBO_MODELOS_NF(platform::ComboBox& combo);

// The tax regime of the logged company's partner row; says "CRT da Empresa Logada não
// Cadastrado" when a company (idEntidade not 0) has none, and gives 0.
[[nodiscard]] qint64 RETORNA_CRT_EMPRESA_LOGADA(qint64 idEntidade);

} // namespace common
