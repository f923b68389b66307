#pragma once

#include "invoicing/InvoiceItemCfopState.h"
#include "invoicing/InvoiceItemTaxBoxes.h"

#include <optional>

namespace platform {
class Database;
}

namespace invoicing {

class InvoiceItemTaxRules;

// What choosing or clearing an item's CFOP does: its default codes and imposed rates, the
// Zona Franca relief, the internal-operation check, the invoice model's default CFOP and the
// Simples credit rate. Works on the CFOP state and the tax boxes; writes nothing to the
// database. The company is the logged one.
class InvoiceItemCfopDefaults {
public:
    // The combo's text changed (typed, or set by the program).
    static void cbo_CFOP_Item_Change(InvoiceItemCfopState& s, InvoiceItemTaxBoxes& b);
    // A CFOP picked from the list: loads it, applies the two CFOP rules and runs the chain.
    // `idCfop` names the row when the caller knows it (the model's default); otherwise the
    // text is looked up.
    static void cbo_CFOP_Item_Click(platform::Database& db, qint64 idEmpresa, InvoiceItemCfopState& s, InvoiceItemTaxBoxes& b,
        InvoiceItemTaxRules& rules, std::optional<qint64> idCfop = std::nullopt);
    static void CARREGA_DADOS_CFOP(
        platform::Database& db, qint64 idEmpresa, InvoiceItemCfopState& s, InvoiceItemTaxBoxes& b, InvoiceItemTaxRules& rules);
    // Clears the CFOP's codes while no CFOP is chosen; rates, flags and the reduction stay.
    static void LIMPA_DADOS_CFOP(InvoiceItemCfopState& s);
    // True when an internal operation has a CFOP that starts with neither "1" nor "5".
    [[nodiscard]] static bool VERIFICA_CFOP_OPERACAO_INTERNA(const InvoiceItemCfopState& s, const InvoiceItemTaxBoxes& b);
    // Puts the default CFOP of the invoice's model into a new item and picks it; nothing
    // when the invoice, its model or the default is missing.
    static void ADICIONANDO_CFOP_PADRAO_PELO_MODELO(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida,
        InvoiceItemCfopState& s, InvoiceItemTaxBoxes& b, InvoiceItemTaxRules& rules);
    // Regimes 1 and 2 (Simples Nacional) take the company's credit rate when it has one above
    // 0; a CRT text without a code changes nothing.
    static void ADICIONANDO_ALIQ_SIMPLES(platform::Database& db, qint64 idEmpresa, InvoiceItemTaxBoxes& b);
};

} // namespace invoicing
