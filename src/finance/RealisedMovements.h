#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Dialect.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The money actually received and paid (live settlements of live titles of the company),
// day by day with a running balance, as the cash-flow window lists it in LstV_Movimentacao.
namespace finance {

enum class MovementRowKind {
    Opening,    // the stored balance the period starts from
    Settlement, // one settlement
    QuietDay,   // a day without settlements: the unchanged balance
    Totals,     // "TOTAIS" of a day listing
};

struct MovementRow {
    // Amounts first and the kind last: a long period holds many rows, with little padding.
    std::optional<platform::Decimal> received; // a receipt, or the day's total received
    std::optional<platform::Decimal> paid;     // a payment, or the day's total paid
    platform::Decimal balance;                 // running balance after the row (Totals: none)
    QDate day;                                 // the listed day; the stored day of an opening row
    qint64 ID_C_PAGAR_RECEBER_MOV = 0;
    qint64 ID_C_PAGAR_RECEBER = 0;
    qint64 ID_EMPRESA = 0;
    QDate Data_Baixa;
    qint64 ID_BANCO = 0;
    QString BANCO;
    qint64 ID_BANCO_CONTA = 0;
    QString Conta;
    qint64 ID_ENTIDADE = 0;
    QString RazaoSocial;
    QString CNPJ;
    QString NotaFiscal;
    QString Titulo;
    MovementRowKind kind = MovementRowKind::Settlement;
    bool manualOpening = false; // the opening balance was typed by hand
};

// Period listing: from the latest stored balance before the first day (zero without one),
// every day of the period, storing each day's closing balance. A manual balance stored for a
// day is kept and the listing goes on from it. All days are stored in one transaction, or
// none; throws DatabaseError.
[[nodiscard]] std::vector<MovementRow> CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(platform::Database& db,
    const common::AuditStamp& stamp, qint64 idEmpresa, const QDate& first, const QDate& last);
// The same into `rows`, in place of what they held: a window listing again keeps their storage
// (a long period's rows take tens of MB, which would otherwise be handed back and asked anew).
void CARREGA_LISTVIEW_MOVIMENTOS_REALIZADOS(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    const QDate& first, const QDate& last, std::vector<MovementRow>& rows);

// The statement that reads the settlements of a company's days (values: the company, the first
// and last day, then four false flags: settlement and title neither deleted nor cancelled), as
// the listings run it. On PostgreSQL its rows come in no set order; the listings put them in
// order of day and key.
[[nodiscard]] QString settlementsStatement(platform::Engine engine);

// Day listing: the day's settlements with a balance from zero and a closing totals row;
// stores nothing.
[[nodiscard]] std::vector<MovementRow> dayMovements(platform::Database& db, qint64 idEmpresa, const QDate& day);

} // namespace finance
