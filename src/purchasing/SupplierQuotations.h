#pragma once

#include "common/DocumentGuard.h"

#include "common/AuditStamp.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// Supplier quotations (COMPRAS_COTACAO): one supplier's offer for a requisition under
// quotation. The unit price and the subtotal are always derived from the price before
// discount, the discount and the quantity, so what is stored (and held against the buyer's
// limit) is never a typed subtotal.
namespace purchasing {

// Who saves or marks a quotation fit to buy: the right Aprovar_Cotacao as the shell checked
// it, and the user whose Valor_Aprovado limits the subtotal (0: a login without a users row,
// which has no limit and is refused).
struct QuotationApprover {
    bool mayApprove = false;
    qint64 idUsuario = 0;
};

// What the entry frame gives; empty texts and no exchange date are stored as null,
// identifiers at 0 mean none.
struct QuotationEntry {
    qint64 ID_ENTIDADE = 0;
    qint64 ID_MOEDA = 0;
    qint64 ID_FORMA_PG0TO = 0;
    qint64 ID_CCusto = 0;
    qint64 ID_RASTREIO = 0;
    QString Contato;
    QString Telefone;
    QString Email;
    QDate Data_Cambio;
    platform::Decimal Valor_Cambial;
    platform::Decimal Quantidade;
    platform::Decimal Valor_Original;
    platform::Decimal Valor_Desconto; // percent of Valor_Original
    platform::Decimal IPI;
    platform::Decimal ICMS;
    platform::Decimal Valor_Frete;
    QDate Prazo_Entrega;
    QString OBS;
    bool Gerar_Pedido = false;
};

// The entry frame's boxes as typed, by caption.
struct QuotationEntryTexts {
    QString contato;       // "Contato"
    QString telefone;      // "Telefones"
    QString email;         // "Email"
    QString dataCambio;    // "Dt.Cambio"
    QString valorCambial;  // "Valor Cambial"
    QString quantidade;    // "Qtde"
    QString valorOriginal; // "Valor Unit.Orig."
    QString desconto;      // "% Desconto"
    QString ipi;           // "% IPI"
    QString icms;          // "% ICMS"
    QString frete;         // "Valor Frete"
    QString prazoEntrega;  // "Prazo Entrega"
    QString obs;           // "Observações Diversas"
};

// The boxes checked against their columns of COMPRAS_COTACAO into the entry (identifiers and
// the fit-to-buy mark left as they are), before anything is computed from them: amounts and
// rates are never negative (empty is 0), the discount is at most 100 %, the delivery date is
// required, and the subtotal they give must fit its column. The refusal names the first box
// that does not fit; refusedBox, when given, is set to it.
[[nodiscard]] QString readQuotationEntryTexts(platform::Database& db, const QuotationEntryTexts& texts, QuotationEntry& entry,
    QString QuotationEntryTexts::**refusedBox = nullptr);

// A stored quotation with the derived values and the supplier's name (empty for a deleted
// supplier).
struct QuotationRecord {
    qint64 ID_COTACAO = 0;
    qint64 ID_REQUISICAO = 0;
    qint64 ID_ITEM = 0;
    QuotationEntry entry;
    platform::Decimal Valor_Unitario;
    platform::Decimal SubTotal;
    bool Pedido_Gerado = false;
    qint64 ID_PEDIDO_COMPRA = 0;
    QString RazaoSocial;
    common::LoadedRecord loaded; // the columns SALVAR_COTACAO writes, as stored, for the window's save to compare
};

struct QuotationAmounts {
    platform::Decimal Valor_Unitario;
    platform::Decimal SubTotal;
};

// u = o - o x d / 100 at cents; subtotal u x q at cents, 0 when not above 0.
[[nodiscard]] QuotationAmounts CALCULA_VALOR_SUBTOTAL(
    const platform::Decimal& original, const platform::Decimal& desconto, const platform::Decimal& quantidade);

// The same from the boxes as typed, on leaving one (a box that is not a number counts as 0):
// the amounts and the price before discount, or the refusal naming the box whose number its
// column cannot hold, or the box the result would not fit. Never throws for what was typed.
struct QuotationRecalculation {
    QuotationAmounts amounts;
    platform::Decimal original;
    QString refusal;
};
[[nodiscard]] QuotationRecalculation CALCULA_VALOR_SUBTOTAL(
    platform::Database& db, const QString& original, const QString& desconto, const QString& quantidade);

// Why the approver may not mark a quotation of this subtotal fit to buy; empty when allowed.
[[nodiscard]] QString approvalProblem(platform::Database& db, const QuotationApprover& approver, const platform::Decimal& subtotal);

// A supplier quotation as the document guard names it: a write on one deleted meanwhile on
// another workstation is refused (RequisitionRefusal) with its message.
[[nodiscard]] common::GuardedDocument supplierQuotationDocument(qint64 idEmpresa, qint64 idCotacao);

// Inserts a quotation for the company's requisition under quotation (idCotacao 0) or updates
// the company's stored quotation that is not in an order yet, in one transaction; returns its
// key. Refused (RequisitionRefusal) for a fit-to-buy mark without the right or above the
// limit, without supplier or delivery date, for a requisition or quotation gone, and for a
// quotation saved on another workstation since the window loaded `loaded` (QuotationRecord::
// loaded; nothing for an insert).
[[nodiscard]] qint64 SALVAR_COTACAO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idRequisicao,
    qint64 idCotacao, const QuotationEntry& entry, const QuotationApprover& approver, const common::LoadedRecord& loaded);

// The live quotations of the company's requisition that are not in an order, newest first.
[[nodiscard]] std::vector<QuotationRecord> CARREGA_LISTVIEW_COTACOES(platform::Database& db, qint64 idEmpresa, qint64 idRequisicao);

// One of the company's quotations.
[[nodiscard]] std::optional<QuotationRecord> CARREGAR_COTACAO_EDITANDO(platform::Database& db, qint64 idEmpresa, qint64 idCotacao);

// Marks the company's quotation fit to buy, checking the right and the limit against its
// stored subtotal in the same transaction.
void SALVAR_COTACAO_PARA_COMPRAR(
    platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idCotacao, const QuotationApprover& approver);

// Whether the requisition has a live quotation fit to buy (one in an order counts too).
[[nodiscard]] bool CHECAR_REQ_COM_COTACAO_APTA(platform::Database& db, qint64 idRequisicao);

} // namespace purchasing
