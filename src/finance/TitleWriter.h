#pragma once

#include "common/DocumentGuard.h"
#include "finance/InstalmentSplit.h"
#include "finance/TitleRow.h"

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The one writer of C_PAGAR_RECEBER rows: the ledger's own titles, the titles a document
// generates from its instalments, and the change of one title by a document's editor. Every
// write joins the caller's transaction when there is one (as a savepoint), so a caller's
// failure later on undoes it too; each reads and writes the author's company only.
namespace finance {

inline constexpr auto kTitlesSettledMessage = "Existem títulos com baixas lançadas. Os títulos não foram recriados.";
inline constexpr auto kNegativeBalanceMessage = "Valor incorreto:\nSaldo a Baixar negativo. Corriga os Valores do Título.";
inline constexpr auto kTitleNotFoundMessage = "Título não encontrado.";
inline const QString kTitleDeletedElsewhereMessage = common::deletedElsewhere(QStringLiteral("Este título"));
inline const QString kTitleCancelledElsewhereMessage = common::happenedElsewhere(QStringLiteral("Este título"), QStringLiteral("cancelado"));

// Inserts one title of the author's company: Valor_Inicial = Valor, Data_Vencimento_Inicial
// = Data_Vencimento, Valor_Final from the three amounts, nothing paid, the balance equal to
// the final value (a negative one is refused). The document's key, when given, ties the
// title to it. The new key.
qint64 insertTitleRow(platform::Database& db, const TitleAuthor& author, const TitleRow& row, const TitleDocument* document = nullptr);

// Rewrites a stored title of the author's company from the row. The amount paid is read
// again, with the row locked, and the balance = Valor_Final - Valor_Pago; a negative balance
// is refused. The partner, currency, cost centre and bank are kept when the row holds 0;
// Valor_Inicial, Data_Vencimento_Inicial, the company and the creation stamp never change.
// A title saved on another workstation since the window loaded `loaded` is refused
// (TitleChangedElsewhere), nothing written.
void updateTitleRow(platform::Database& db, const TitleAuthor& author, qint64 titleId, const TitleRow& row,
                    const common::LoadedRecord& loaded = {});
// What a window showing the stored title loaded of it for its save: the columns the save writes
// (not the amounts paid and the balance, which settlements keep).
[[nodiscard]] common::LoadedRecord loadedTitle(const platform::RowReader& row);

// Marks a live title of the author's company deleted (its settlements stay), locking its
// invoice first as updateTitleRow does: a title of an invoice deleted or cancelled meanwhile is
// refused with a TitleError. False when the company has no such live title. The stored day
// balances from its earliest live settlement on are dropped.
[[nodiscard]] bool deleteTitleRow(platform::Database& db, const TitleAuthor& author, qint64 titleId);

// Whether any title of the document (of the author's company) has a settlement row or an
// amount paid, so that its titles cannot be generated again.
[[nodiscard]] bool documentHasSettledTitles(platform::Database& db, qint64 company, const TitleDocument& document);

// Deletes the document's titles and inserts one per instalment, from the columns of `base`
// (its amounts, due date, number and instalment fields are replaced): Titulo = number "-" i,
// Parcela_Atual = i, Parcelas_Totais = the count. Refused with kTitlesSettledMessage when
// any of the document's titles is settled; all or nothing. The keys of the new titles.
std::vector<qint64> regenerateDocumentTitles(platform::Database& db, const TitleAuthor& author, const TitleDocument& document,
    const TitleRow& base, const QString& documentNumber, const std::vector<Instalment>& instalments);

// The document's titles that are not deleted become cancelled and deleted, settled ones
// too (their settlement rows stay): the document itself was cancelled. The stored day balances
// from their earliest live settlement on are dropped. Joins the caller's transaction, or runs
// in its own. The count changed.
int cancelDocumentTitles(platform::Database& db, const TitleAuthor& author, const TitleDocument& document);

// One title changed by a document's title editor: what is set changes.
struct TitleChange {
    std::optional<QDate> dataVencimento;
    std::optional<platform::Decimal> valor;
    std::optional<QString> titulo;
    bool markAlteradoNFe = false; // the outgoing invoice's editor marks its edits
    // What the editor loaded of the title: at least the columns the change may write (Valor,
    // Data_Vencimento, and Titulo when it is set).
    common::LoadedRecord loaded {};
};

// Applies the change with the row locked: Valor_Final = Valor + Valor_Acrescimo -
// Valor_Desconto, Valor_Saldo = Valor_Final - Valor_Pago (a negative balance is refused);
// Valor_Inicial and Data_Vencimento_Inicial stay. A title cancelled, deleted or saved on
// another workstation since the editor loaded change.loaded is refused (TitleChangedElsewhere,
// "O Título foi ... em outra estação."), nothing written; an empty change.loaded is a usage
// error.
void changeTitle(platform::Database& db, const TitleAuthor& author, qint64 titleId, const TitleChange& change);

} // namespace finance
