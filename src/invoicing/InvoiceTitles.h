#pragma once

#include "common/DocumentGuard.h"

#include "finance/TitleRow.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The receivable titles of an outgoing invoice: their regeneration from the invoice's billed
// total and payment terms through the finance title writer, the list the invoice window shows
// and the change of one title by hand. Only the author's company's invoices and titles are
// read or written. Refusals are thrown as finance::TitleError with the message to show.
namespace invoicing {

inline constexpr auto kNoPaymentTermsMessage = "Nenhuma Forma de Pagamento Encontrada.";
inline constexpr auto kInvoiceNotFoundMessage = "A Nota Fiscal não foi encontrada.";
inline constexpr auto kInvoiceClosedMessage =
    "Nota Fiscal cancelada ou devolvida: os Títulos não podem ser recriados.";
inline constexpr auto kNoInstalmentsMessage =
    "A Forma de Pagamento não tem parcelas. Os Títulos não foram recriados.";
inline constexpr auto kNoExitDateMessage =
    "Informe a Data de Saída da Nota Fiscal. Os Títulos não foram recriados.";
inline constexpr auto kTitlesGeneratedMessage = "Titulos Gerados com Exito";

// A refusal because another workstation deleted, cancelled or changed the invoice or the
// title meanwhile; the window then shows what is stored.
class StaleTitleError : public finance::TitleError {
public:
    using finance::TitleError::TitleError;
};

// What the window asks before a regeneration: whether the invoice has live titles (then
// "Deseja recriar os Títulos?") and whether any of them was changed by hand (then the
// notice comes first).
struct InvoiceTitlesState {
    bool liveTitles = false;
    bool handEdited = false;
};
[[nodiscard]] InvoiceTitlesState invoiceTitlesState(platform::Database& db, qint64 company, qint64 idNotaFiscalSaida);

// What the window holds for a regeneration: the payment terms and customer chosen in its
// header (saved or not) and the workstation's date for Data_Lancamento.
struct TitleGenerationRequest {
    qint64 idNotaFiscalSaida = 0;
    qint64 idCliente = 0;
    qint64 idFormaPgto = 0;
    QDate dataLancamento;
};

// GERAR_CONTAS_RECEBER: replaces every title of the invoice with one per instalment of
// CALCULA_PARCELAS(TT_VALOR_FATURA, the terms, DATA_SAIDA), in one transaction with the
// invoice's row locked. Refused before anything is deleted: no terms or no invoice, an
// invoice cancelled or returned, terms of no instalments, no exit date, a settled title. A
// total too small for a cent per instalment leaves the invoice without titles. The keys of
// the new titles.
std::vector<qint64> GERAR_CONTAS_RECEBER(platform::Database& db, const finance::TitleAuthor& author,
    const TitleGenerationRequest& request);

// One row of LstV_CReceber.
struct InvoiceTitleLine {
    qint64 id = 0;
    QString titulo;
    QDate vencimento;
    platform::Decimal valor;
};
// The invoice's receivable titles that are not deleted (cancelled ones included), by due date.
[[nodiscard]] std::vector<InvoiceTitleLine> invoiceTitleLines(platform::Database& db, qint64 company, qint64 idNotaFiscalSaida);

// The three boxes of the title editor Frame_CReceber.
struct TitleEditorTexts {
    QString titulo;
    QString vencimento; // dd/mm/yyyy
    QString valor;      // ###,##0.00
    // What the editor loaded of the stored title: a save of a title another workstation
    // saved meanwhile is refused.
    common::LoadedRecord loaded {};
    // The same texts, whatever was loaded.
    bool operator==(const TitleEditorTexts& other) const
    {
        return titulo == other.titulo && vencimento == other.vencimento && valor == other.valor;
    }
};

// CARREGA_MOVIEMNTO_CRECEBER_EDITANDO: the company's title as the editor shows it; nothing
// when there is none.
[[nodiscard]] std::optional<TitleEditorTexts> CARREGA_MOVIEMNTO_CRECEBER_EDITANDO(platform::Database& db, qint64 company,
    qint64 idTitulo);

// SALVAR_MOVIMENTO_CRECEBER: the number, the due date and a value above zero are required and
// each box must fit its column (a value with more places than the column's two is refused, not
// rounded), else nothing is stored and the refusal names the box; the title then takes its number, due date and value through the finance change
// rule (Valor_Final and Valor_Saldo follow, a negative balance is refused) and is marked
// Alterado_NFe. With its invoice locked first: a title of an invoice deleted, cancelled or
// returned meanwhile, or a title deleted, cancelled or saved meanwhile (what texts.loaded
// holds), is refused (StaleTitleError).
void SALVAR_MOVIMENTO_CRECEBER(platform::Database& db, const finance::TitleAuthor& author, qint64 idTitulo,
    const TitleEditorTexts& texts);

} // namespace invoicing
