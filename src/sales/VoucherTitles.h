#pragma once

#include "finance/TitleRow.h"
#include "sales/Vouchers.h"

#include <functional>
#include <vector>

namespace platform {
class Database;
}

// A voucher's receivable titles, written by the finance title writer with the split every
// document uses. The voucher's CReceber_Gerado and its titles change together or not at all.
namespace sales {

inline constexpr auto kTitlesExistMessage = "Títulos já gerados para esse Vale.";
inline constexpr auto kNoPaymentTermsMessage = "Nenhuma Forma de Pagamento Encontrada.";

enum class VoucherTitlesOutcome {
    Written,        // the titles and the voucher's flag
    NothingToSplit, // the total splits into instalments of 0,00: nothing written, no message
};

// GERAR_CONTAS_RECEBER: one title per instalment of the voucher's total raised by the terms'
// surcharge, "<NUMERO_VALE>-<n>", due Fator + (n - 1) x Incremental days after the voucher
// date, and CReceber_Gerado set, in one transaction. The author's stamp date is the posting
// and creation date of the titles. Throws VoucherRefusal (nothing written) when the titles
// exist, the voucher is gone, or its terms, instalments or date are missing.
VoucherTitlesOutcome GERAR_CONTAS_RECEBER(platform::Database& db, const finance::TitleAuthor& author, qint64 idVale);

// Whether the company's voucher has its titles.
[[nodiscard]] bool VERIFICAR_SE_CONTA_ESTA_GERADA_PELO_ID_VALE(platform::Database& db, qint64 idEmpresa, qint64 idVale);

// Marks the voucher's live titles CANCELADA and EXCLUIDO, settled ones too (their settlement
// rows stay), locked first and stamped by the author. Joins the caller's transaction.
void CANCELAR_TITULOS_AO_CANCELAR_VALE(platform::Database& db, const finance::TitleAuthor& author, qint64 idVale);

// Deletes the voucher and cancels its titles in one transaction.
void excluirValeCancelandoTitulos(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idVale);

struct VoucherBatchResult {
    int written = 0;
    int failed = 0;
};

// GERAR_CONTAS_TODOS_ITENS_LISTA: the titles of every listed voucher that has none. Each
// voucher is all or nothing on its own (a savepoint), committed in groups of up to 100; each
// refusal or failure is handed to onFailure and the run goes on. A group whose commit fails
// counts its vouchers as failed.
VoucherBatchResult GERAR_CONTAS_TODOS_ITENS_LISTA(platform::Database& db, const finance::TitleAuthor& author,
    const std::vector<qint64>& idsVales, const std::function<void(const QString& message, const QString& title)>& onFailure);

} // namespace sales
