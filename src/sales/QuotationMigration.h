#pragma once

#include "common/AuditStamp.h"

#include <QDate>
#include <QStringList>

namespace platform {
class Database;
}

namespace sales {

enum class MigrationOutcome {
    Migrated,
    NothingApproved, // no approved live line of a registered item
    NotFound, // no live quotation of the company with that number
    ExportedMeanwhile, // N_Pedido_Venda no longer holds what was read before the export
};

struct MigrationResult {
    MigrationOutcome outcome = MigrationOutcome::Migrated;
    qint64 idPedidoVenda = 0;
    // DESCRI_INT_ITEM of the approved free-text lines left out, in line order, for the
    // messages the window shows once the transaction is over.
    QStringList linhasNaoCadastradas;
};

// Whether the company's quotation has an approved ("APROVADO" in any case) live line of a
// registered item.
[[nodiscard]] bool VERIFICAR_ITENS_APROVADOS_ORCAMENTO_COM_IDITEM(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento);

// The message a quotation without such a line gets.
[[nodiscard]] QString nothingApprovedMessage();
// The message for an approved free-text line left out of the order.
[[nodiscard]] QString lineNotRegisteredMessage(const QString& descricao);

// Turns the approved registered lines of the company's quotation into a new sales order, in
// one transaction: the order dated with the stamp's (server) date, one item per line in line
// order, numbered 1, 2, ..., due `dataBase` plus the line's days (working days when the line
// says so), Pedido_Gerado on the lines carried, the order's totals, and the quotation marked
// "Pedido Gerado" with the order's number. The mark is written only while N_Pedido_Venda
// still holds `nPedidoVendaLido`, the value read before the user was asked for the date, so
// that of two workstations exporting at once only one succeeds. Anything but Migrated writes
// nothing. Throws DatabaseError when the database refuses; nothing is written then.
[[nodiscard]] MigrationResult MIGRAR_ORCAMENTO_PARA_PEDIDO_VENDA(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
    qint64 idOrcamento, qint64 nPedidoVendaLido, const QDate& dataBase);

// The delivery date of a line of `days` days from the base date.
[[nodiscard]] QDate deliveryDate(const QDate& dataBase, qint64 days, bool workingDays);

} // namespace sales
