#pragma once

#include "common/DocumentGuard.h"
#include "finance/TitleRow.h"

#include <QString>

#include <optional>
#include <variant>

namespace platform {
class Database;
}

// The ledger's own titles: what the detail frame of Form_Financeiro loads, checks, saves
// (with its monthly copies) and deletes. Only titles of the author's company are touched.
namespace finance {

// A stored title as the detail frame shows it.
struct StoredTitle {
    qint64 id = 0;
    TitleRow row;
    QDate dataVencimentoInicial;
    platform::Decimal valorInicial;
    platform::Decimal valorFinal;
    platform::Decimal valorPago;
    platform::Decimal valorSaldo;
    bool cancelada = false;
    bool excluido = false;
    common::LoadedRecord loaded; // for the detail frame's save to compare
};

// The title of the company, whatever its state; nothing when there is none.
[[nodiscard]] std::optional<StoredTitle> CARREGA_FINANCEIRO_EDITANDO(platform::Database& db, qint64 company, qint64 titleId);

// The boxes of the detail frame as typed, and the identifiers the window holds.
struct TitleFormTexts {
    bool pagar = false;
    bool receber = false;
    QString nfe;
    QString dataLancamento;
    QString dataEmissao;
    QString titulo;
    QString vencimento;
    QString parcelaAtual;
    QString parcelasTotais;
    QString valor;
    QString desconto;
    QString acrescimo;
    QString valorPago;
    QString obs;
    QString modoPagamento;
    qint64 idEntidade = 0;
    qint64 idMoeda = 0;
    qint64 idCCusto = 0;
    qint64 idBanco = 0;
    qint64 idContaCredito = 0;
    qint64 idContaDebito = 0;
};

// A check that stops the save: the message and its box's title; `warning` for the
// exclamation icon, else the stop icon.
struct TitleFormRefusal {
    QString text;
    QString title;
    bool warning = false;
};

// The title the boxes describe, or why it cannot be saved, checked in the frame's order: each
// amount against its column (none negative), a negative balance, no kind, a blank required
// box, then every other box against its column (a date typed with or without its separators),
// each refusal naming its box.
[[nodiscard]] std::variant<TitleRow, TitleFormRefusal> checkTitleForm(platform::Database& db, const TitleFormTexts& texts);

// CALCULAR_VALOR_FINAL: the final value and the balance the boxes give; a box that is not a
// number counts as 0.
struct TitleAmounts {
    platform::Decimal valorFinal;
    platform::Decimal saldo;
};
[[nodiscard]] TitleAmounts CALCULAR_VALOR_FINAL(const QString& valor, const QString& desconto, const QString& acrescimo,
    const QString& valorPago);

// The copies the box asks for: a whole number from 1 to 99; anything else means one.
[[nodiscard]] int copiesFromText(const QString& text);

// SALVAR_FINANCEIRO: updates the stored title (titleId above 0), or inserts `copies` titles,
// each due one calendar month after the previous one and, when numberCopies, with the next
// instalment number; all in one transaction. The key of the last row stored.
qint64 SALVAR_FINANCEIRO(platform::Database& db, const TitleAuthor& author, qint64 titleId, const TitleRow& row, int copies,
    bool numberCopies, const common::LoadedRecord& loaded = {});

// EXCLUIR_TITULOS_MANUALMENTE: marks the company's live title deleted; its settlements stay. False
// when the company has no such live title (also when another workstation deleted it meanwhile);
// a title of an invoice cancelled or deleted meanwhile is refused with a TitleError.
bool EXCLUIR_TITULOS_MANUALMENTE(platform::Database& db, const TitleAuthor& author, qint64 titleId);

// An amount as the ledger shows it: "###,##0.00".
[[nodiscard]] QString amountText(const platform::Decimal& value);

// STATUS_TITULO: the caption and colour for a title moved from its first due date.
struct TitleStatus {
    QString text;
    quint32 rgb = 0; // 0xRRGGBB
};
[[nodiscard]] TitleStatus STATUS_TITULO(const QDate& original, const QDate& current);

} // namespace finance
