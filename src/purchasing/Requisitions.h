#pragma once

#include "common/DocumentGuard.h"

#include "common/AuditStamp.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Database;
}

// Purchase requisitions (COMPRAS_REQUISICAO): one item asked of purchasing, pending until it
// is sent for quotation (APROVADA) or cancelled (REPROVADA). State changes touch only rows
// still in the state they start from, in the same statement, so a requisition another
// workstation sent or cancelled meanwhile is left as it is.
namespace purchasing {

inline constexpr auto kRequisitionActedMessage = "Requisição já sofreu uma ação.";
inline constexpr auto kNoRequisitionChangedMessage
    = "Nenhuma requisição foi alterada: elas já foram enviadas, canceladas ou excluídas em outra estação.";

// Sent splits in the buyer's window: under quotation (no order yet) and with its order.
enum class RequisitionState { Pending, Sent, Cancelled, Quoting, Ordered };

// What the entry gives; empty notes and reference are stored as null.
struct RequisitionEntry {
    qint64 ID_ITEM = 0;
    platform::Decimal QUANTIDADE;
    QDate PRAZO_REQUISICAO;
    QTime HORA_REQUISICAO;
    QString OBS;
    QString Referencia_Cliente;
};

// The entry's boxes as typed, by caption.
struct RequisitionTexts {
    QString quantidade; // "Quantidade"
    QString prazo;      // "Prz.Necessidade"
    QString referencia; // "Referencia Cliente"
    QString obs;        // "Observações"
};

// The boxes checked against their columns of COMPRAS_REQUISICAO into the entry (the item and
// the time left as they are), or the refusal naming the first box that does not fit: the
// quantity is never negative (empty is 0) and the needed-by date is required.
[[nodiscard]] QString readRequisitionTexts(platform::Database& db, const RequisitionTexts& texts, RequisitionEntry& entry);

// A stored requisition with the item's texts, as the lists and the entry show it.
struct RequisitionRecord {
    qint64 ID_REQUISICAO = 0;
    RequisitionEntry entry;
    QDate DATA_CADASTRO;
    QString SOLICITANTE;
    bool APROVADA = false;
    bool REPROVADA = false;
    bool Pedido_Gerado = false;
    QString DESCRI_EXT_ITEM;
    QString Unidade;
    common::LoadedRecord loaded; // the columns a save writes, as stored, for the entry's save to compare

    [[nodiscard]] bool pending() const { return !APROVADA && !REPROVADA; }
};

// The list's filter: without both dates every period.
struct RequisitionFilter {
    RequisitionState state = RequisitionState::Pending;
    QDate from;
    QDate to;
    // The buyer sees pending ones newest first rather than by need date.
    bool newestFirst = false;
};

// The first and the last day of the server date's month.
[[nodiscard]] std::pair<QDate, QDate> IMPUT_DATA(const QDate& serverDate);

// The number a new requisition will likely get: the highest ever given plus 1, across
// companies and deleted rows. Only a forecast; the insert's key is the number.
[[nodiscard]] qint64 Numero_Requisicao(platform::Database& db);

// A requisition as the document guard names it: a write on one deleted meanwhile on another
// workstation is refused (RequisitionRefusal) with its message.
[[nodiscard]] common::GuardedDocument requisitionDocument(qint64 idEmpresa, qint64 idRequisicao);

// Inserts (idRequisicao 0) or updates the company's requisition and returns its key. An
// update makes it pending again; refused (RequisitionRefusal, nothing written) for a
// requisition whose order was generated, for a deleted one or one of another company, for
// one saved on another workstation since the entry loaded `loaded` (RequisitionRecord::loaded;
// nothing for an insert), and without an item or a needed-by date.
[[nodiscard]] qint64 SALVAR_REQUISICAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idRequisicao,
    const RequisitionEntry& entry, const common::LoadedRecord& loaded);

// The company's live requisition.
[[nodiscard]] std::optional<RequisitionRecord> CARREGA_REQUSISICAO_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idRequisicao);

// Soft-deletes the company's requisition while it is pending; refused otherwise.
void EXCLUIR_REQUISICAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idRequisicao);

// Whether the requisition is no longer pending. Number 0 (nothing clicked) or a requisition
// that is gone gives false, so the test does not refuse.
[[nodiscard]] bool VERIFICAR_REQUISICAO_PENDENDTE(platform::Database& db, qint64 idEmpresa, qint64 idRequisicao);

// Sends the company's still-pending requisitions among the ids for quotation, in one
// transaction; returns how many changed.
int APROVAR_REQUISICAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, const std::vector<qint64>& ids);

// Cancels the company's still-pending requisitions among the ids, in one transaction.
int CANCELAR_REQUISICAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, const std::vector<qint64>& ids);

// The company's live requisitions in a state: pending by needed-by date (or newest first when
// asked), the others newest first.
[[nodiscard]] std::vector<RequisitionRecord> CARREGA_LISTVIEW_REQUSICOES(
    platform::Database& db, qint64 idEmpresa, const RequisitionFilter& filter);

// Sets deleted the company's requisitions among the ids that are still under quotation
// without an order, in one transaction; returns how many changed. Their quotations stay.
int EXCLUIR_COTACOES(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, const std::vector<qint64>& ids);

// The quotation request's id list: "0" and ",<id>" for each, in order ("0,12,7").
[[nodiscard]] QString requisitionIdText(const std::vector<qint64>& ids);

} // namespace purchasing
