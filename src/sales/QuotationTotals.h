#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Database.h"

namespace sales {

// Routines over all the live lines of one company's quotation. Each write runs in one
// transaction holding the quotation's row (joining the caller's, where there is one); a
// quotation that is not the company's, or is deleted, is never written. The line counts
// changed are returned; 0 for a quotation of another company.

// The header's totals over the quotation's live lines.
struct QuotationTotals {
    platform::Decimal total;
    platform::Decimal frete;
};

// Valor_Total = sum of Valor_SubTotal and Valor_Frete = sum of Valor_Frete over the live lines,
// each 0 when below 0; a total that does not fit its column is a platform::TypedValueRefusal
// naming the box that shows it ("Valor Total"). Reads only.
[[nodiscard]] QuotationTotals sumQuotationLines(platform::Database& db, qint64 idOrcamento);

// Stores the sums above. The total already holds the freight: the header shows it apart.
void CALCULA_SUBTOTAL_ORCAMENTO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento);

[[nodiscard]] qint64 QUANTIDADE_ITENS_NO_ORCAMENTO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento);
// Whether the quotation has a live line at all, registered or free text.
[[nodiscard]] bool VERIFICAR_SE_ITEM_CADASTRADO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento);

// The stored general discount becomes every live line's discount, each line is repriced from
// its original unit price by the one price rule, and the header totals follow.
int ATUALIZAR_VALORES_COM_BASE_DESCONTO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento,
                                        const common::AuditStamp& stamp);

// Status "Aprovado" / "Declinado" on every live line; no money column and not the header's
// Status change.
int APROVAR_TODOS_ITENS_ORCAMENTO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento, const common::AuditStamp& stamp);
int DECLINAR_TODOS_ITENS_ORCAMENTO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento, const common::AuditStamp& stamp);

// The header's default term (whole days) and working-days flag onto every live line.
int PROPAGAR_PRAZO_ENTREGA_TODOS_OS_ITENS(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento, int prazoDias,
                                          bool diasUteis, const common::AuditStamp& stamp);

} // namespace sales
