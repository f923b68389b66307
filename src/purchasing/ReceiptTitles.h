#pragma once

#include "purchasing/ReceiptAuthor.h"
#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The payable titles of a supplier invoice, written only through the finance title writer:
// their generation from the invoice's amount to pay and payment terms, the list the window
// shows and the change of one instalment. Refusals are finance::TitleError.
namespace purchasing {

inline constexpr auto kNoPaymentFormMessage = "Nenhuma Forma de Pagamento Encontrada.";
inline constexpr auto kPayablesGeneratedMessage = "Titulos Gerados com Exito";

// What the window holds: the payment terms and supplier chosen in its header (saved or not)
// and the workstation's date for Data_Lancamento.
struct PayableGenerationRequest {
    qint64 idNotaFiscalEntrada = 0;
    qint64 idFornecedor = 0;
    qint64 idFormaPgto = 0;
    QDate dataLancamento;
};

// GERAR_CONTAS_PAGAR: replaces the invoice's titles with one per instalment of
// CALCULA_PARCELAS(TT_VALOR_FATURA, the terms, DATA_EMISSAO), all or nothing, with amount,
// number, emission date and means of payment from the stored invoice. Refused before anything
// is deleted: no terms, terms of no instalments or no stored invoice (kNoPaymentFormMessage),
// a settled title (the writer's refusal). An amount too small for one cent an instalment
// leaves the invoice without titles. The keys of the new titles.
std::vector<qint64> GERAR_CONTAS_PAGAR(platform::Database& db, const ReceiptAuthor& author, const PayableGenerationRequest& request);

// What the window says when a run wrote no title: the invoice's amount to bill (Total Fatura)
// held nothing to split, usually because no line's CFOP generates a financial movement.
[[nodiscard]] QString nothingToBillMessage(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada);

// One row of lstv_Financeiro.
struct PayableLine {
    qint64 id = 0;
    QDate vencimento;
    platform::Decimal valor;
};
// CARREGA_LISTVIEW_FATURAS_FINANCEIRO: the invoice's live payable titles, by due date.
[[nodiscard]] std::vector<PayableLine> payableLines(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada);

// The two boxes of the frame "Editando Título".
struct PayableEditorTexts {
    QString vencimento; // dd/mm/yyyy
    QString valor;      // ###,##0.00
    // What the editor loaded of the stored title: a save of a title another workstation
    // saved, cancelled or deleted meanwhile is refused.
    common::LoadedRecord loaded {};
    // The same texts, whatever was loaded.
    bool operator==(const PayableEditorTexts& other) const { return vencimento == other.vencimento && valor == other.valor; }
};
// CARREGA_DADOS_MOVIMENTO: the company's title as the editor shows it.
[[nodiscard]] std::optional<PayableEditorTexts> CARREGA_DADOS_MOVIMENTO(platform::Database& db, qint64 company, qint64 idTitulo);

// SALVAR_DADOS_MOVIMENTO: an empty box leaves its column; a box that is no date or number is
// refused. Through the finance change rule: Valor_Final and Valor_Saldo follow the value,
// Valor_Inicial stays. A title cancelled, deleted or saved on another workstation since the
// editor loaded texts.loaded is refused (finance::TitleChangedElsewhere), nothing written.
void SALVAR_DADOS_MOVIMENTO(platform::Database& db, const ReceiptAuthor& author, qint64 idTitulo, const PayableEditorTexts& texts);

} // namespace purchasing
