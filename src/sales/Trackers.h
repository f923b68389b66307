#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace platform {
class Database;
}

// Tracker ids (RASTREIO) and their movements (RASTREIO_MOVIMENTOS). Tracker ids carry no
// company: every company of the installation shares them.
namespace sales {

// One live tracker id as the lists show it; a null description reads empty.
struct TrackerRow {
    qint64 ID_RASTREIO = 0;
    QString DESCRICAO_RASTREIO;
};

// A movement to add: 0 for no order, an empty invoice text or an invalid date for none.
struct TrackerMovement {
    qint64 ID_PEDIDO_VENDA = 0;
    qint64 ID_PEDIDO_COMPRA = 0;
    QString INVOICE;
    QDate DATA_INVOICE;
    platform::Decimal VALOR_INVOICE;
    QDate DATA_PREVISAO_CHEGADA;
};

// The boxes of the movement entry as typed.
struct TrackerMovementTexts {
    qint64 idPedidoVenda = 0;
    qint64 idPedidoCompra = 0;
    QString invoice;
    QString dataInvoice;
    QString valorInvoice;
    QString dataPrevisaoChegada;
};

// One movement as CON_RASTREIO_MOVIMENTOS reports it, every value as the list shows it
// (empty for null; the invoice value through the list's mask).
struct TrackerMovementRow {
    qint64 ID_RASTREIO_MOVIMENTO = 0;
    qint64 ID_RASTREIO = 0;
    QString ID_PEDIDO_COMPRA;
    QString ID_PEDIDO_COMPRA_ITEM;
    QString N_Item_Ped_Compra;
    QString ID_PEDIDO_VENDA;
    QString ID_PEDIDO_VENDA_ITEM;
    QString N_Item_Ped_Venda;
    QString INVOICE;
    QString DATA_INVOICE;
    QString VALOR_INVOICE;
    QString DATA_PREVISAO_CHEGADA;
};

// "2024-03-15-RASTREIO-42".
[[nodiscard]] QString automaticTrackerDescription(const QDate& date, qint64 number);

// Inserts a tracker id and gives it the automatic description of the stamp's date and its
// own key, in one transaction, so that two workstations never write the same description.
// The new key.
[[nodiscard]] qint64 CRIAR_ID_RASTREIO_AUTOMATICAMENTE(platform::Database& db, const common::AuditStamp& stamp);

// A tracker id as its description box loads it: the description (empty for null) and what
// the box's save compares.
struct TrackerRecord {
    QString DESCRICAO_RASTREIO;
    common::LoadedRecord loaded; // the columns SALVAR_RASTREIO writes, as stored
};

// A tracker id, deleted or not; nothing when there is no such row.
[[nodiscard]] std::optional<TrackerRecord> loadTracker(platform::Database& db, qint64 idRastreio);

// The description of a tracker id, deleted or not (empty for null); nothing when there is no
// such row.
[[nodiscard]] std::optional<QString> CARREGA_RASTREIO_EDITANDO(platform::Database& db, qint64 idRastreio);

// The message of a tracker id saved on another workstation since its box loaded it.
[[nodiscard]] QString trackerChangedMessage();

// Writes the description (null when empty, otherwise as typed) of a live tracker id. Throws
// DocumentRefused, writing nothing, when the tracker id is gone or was saved on another
// workstation since the box loaded `loaded` (TrackerRecord::loaded).
void SALVAR_RASTREIO(platform::Database& db, const common::AuditStamp& stamp, qint64 idRastreio,
                     const QString& description, const common::LoadedRecord& loaded);

// Soft-deletes a live tracker id; its movements stay. Whether a row was deleted.
[[nodiscard]] bool EXCLUINDO_RASTREIO(platform::Database& db, const common::AuditStamp& stamp, qint64 idRastreio);

// The live tracker ids, newest first; limit < 1 lists them all.
[[nodiscard]] std::vector<TrackerRow> CARREGA_LISTVIEW_RASTREIO(platform::Database& db, qint64 limit = 0);

// The number of live tracker ids.
[[nodiscard]] qint64 countLiveTrackers(platform::Database& db);

// The movement the boxes describe, or the message naming the first box that is wrong.
[[nodiscard]] std::variant<TrackerMovement, QString> trackerMovementFromTexts(const TrackerMovementTexts& texts);

// Adds a movement to a live tracker id; the tracker row is locked for the insert, so a
// delete from another workstation cannot slip between the check and the write. Throws
// DatabaseError, writing nothing, when the tracker id is not live. The new key.
[[nodiscard]] qint64 SALVAR_RASTREIO_MOVIEMNTOS(platform::Database& db, const common::AuditStamp& stamp,
                                               qint64 idRastreio, const TrackerMovement& movement);

// The live movements of a tracker id in the order they were added.
[[nodiscard]] std::vector<TrackerMovementRow> CARREGA_LISTVIEW_RASTREIO_MOVIMENTOS(platform::Database& db,
                                                                                   qint64 idRastreio);

// An invoice value as the movement list shows it: at least four integer digits, grouped,
// two places ("0.056,70", "1.234,50").
[[nodiscard]] QString formatInvoiceValue(const platform::Decimal& value);

} // namespace sales
