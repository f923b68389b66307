#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The ledger's title list over CON_C_PAGAR_RECEBER: the company's live titles by kind,
// status, due period, partner and title number, with the totals of their balances. Read a
// page at a time, so a company with a hundred thousand titles lists at once.
namespace finance {

enum class TitleListStatus { Todos, Atrasados, ABaixar, Baixados };

struct TitleListFilter {
    qint64 company = 0;
    bool pagar = true;
    bool receber = true;
    TitleListStatus status = TitleListStatus::ABaixar;
    qint64 idEntidade = 0;          // 0: every partner
    std::optional<QDate> from;      // the due period applies only when both ends are given
    std::optional<QDate> to;
    QString tituloPrefix;           // titles whose number begins with it
    QDate serverDate;               // "Atrasados": due before this day
};

// One listed title.
struct TitleListLine {
    qint64 id = 0;
    bool pagar = false;
    bool receber = false;
    bool cancelada = false;
    QString razaoSocial;
    QDate dataVencimento;
    QString notaFiscal;
    QString titulo;
    QDate dataLancamento;
    platform::Decimal valorInicial;
    platform::Decimal valor;
    platform::Decimal valorFinal;
    platform::Decimal valorSaldo;
    platform::Decimal valorDesconto;
    platform::Decimal valorAcrescimo;
    platform::Decimal valorPago;
    QString centroCusto;
    QString banco;
};

// The balances of the listed titles that are not cancelled: receivables (a title flagged
// both ways counts as a receivable) and payables, exact to the cent.
struct TitleListTotals {
    platform::Decimal receber;
    platform::Decimal pagar;
};

// Why a filter cannot be listed: neither kind chosen.
inline constexpr auto kNoKindMessage = "Selecione uma opção de Movimento:\r\n- A Pagar \r\n- A Receber ";

[[nodiscard]] qint64 countTitleList(platform::Database& db, const TitleListFilter& filter);
// The lines from offset on, at most limit, by due date (then key).
[[nodiscard]] std::vector<TitleListLine> titleListPage(platform::Database& db, const TitleListFilter& filter, qint64 offset, int limit);
[[nodiscard]] TitleListTotals titleListTotals(platform::Database& db, const TitleListFilter& filter);

} // namespace finance
