#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Query.h"
#include "platform/text/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
class Database;
}

// Manufacturing orders (ORDEM_PRODUCAO): made of planning lines of one product, listed by
// filters, and deleted while they have no live posting, which hands their lines back to
// planning. Orders belong to no company.
namespace production {

// The marked planning lines an order is made of, as the planning list shows them.
struct MarkedLine {
    qint64 idPcp = 0;
    qint64 idItem = 0;
    platform::Decimal quantidade {};
};

// AGLUTINAR_VALORES_PCP: the lines' product, the sum of their quantities, their keys and the
// stored list "0,<id>,<id>...". Lines of more than one product (VERIFICA_TODOS_ITENS_IGUAIS)
// give mixedProducts.
struct GatheredLines {
    qint64 idItem = 0;
    platform::Decimal quantidade {};
    QList<qint64> idsPcp;
    QString idsPcpConsulta = QStringLiteral("0");
    bool mixedProducts = false;
};
[[nodiscard]] GatheredLines gatherMarkedLines(const QList<MarkedLine>& lines);

// What the order frame's boxes hold.
struct OrderBoxes {
    QString qtdeOp;
    QString dataInicio;
    QString prazoEntrega;
    QString obs;
};

// A new order, ready to write.
struct NewOrder {
    qint64 idItem = 0;
    platform::Decimal quantidade {};
    platform::Decimal quantidadeOp {};
    QDate prazoEntrega {};
    QDate dataInicio {}; // null when not given
    QString obs {};
    qint64 idRoteiro = 0;
    QList<qint64> idsPcp {};
    QString idsPcpConsulta {};
};

// Reads the boxes into the order, each checked against its column of ORDEM_PRODUCAO: the
// deadline a date, the quantity to produce zero or more (empty is 0), the start date empty or
// a date. The message naming the first box that is refused, else empty.
[[nodiscard]] QString readOrderBoxes(platform::Database& db, const OrderBoxes& boxes, NewOrder& order);

// What "Gerar OP" did: the new order, or why none was made (nothing written).
struct OrderCreation {
    qint64 idOp = 0;
    QString refusal;
};

// SALVAR_ORDEM_PRODUCAO and SALVAR_ALTERACOES_FEITAS_PCP in one transaction. The gathered lines
// are locked first, in the order of their keys: when another workstation put one of them into
// an order meanwhile, nothing is made; a line returned meanwhile is skipped, and with none left
// nothing is made either. The order's Quantidade and IDs_PCP_Consulta are those of the lines it
// takes.
[[nodiscard]] OrderCreation createManufacturingOrder(platform::Database& db, const common::AuditStamp& stamp, const NewOrder& order);

// The orders list: live orders, open only unless closed ones are asked for; due dates within
// both bounds when both are given; one product or all (0). Newest first, with the product's
// description as DESCRI_EXT_ITEM.
struct OrderFilter {
    qint64 idProduto = 0;
    std::optional<QDate> prazoInicial {};
    std::optional<QDate> prazoFinal {};
    bool mostrarEncerrados = false;
};
[[nodiscard]] platform::Query manufacturingOrders(platform::Database& db, const OrderFilter& filter);

// CHK_LANCAMENTOS_OP: whether the order has a live posting.
[[nodiscard]] bool CHK_LANCAMENTOS_OP(platform::Database& db, qint64 idOp);

// The whole numbers of a stored IDs_PCP_Consulta, in order; pieces that are not are skipped.
[[nodiscard]] QList<qint64> splitPlanningLineIds(const QString& idsPcpConsulta);

enum class OrderDeletion { Deleted, HasPostings, NotFound };
// EXCLUIR_OP and RETORNAR_OP_PARA_PCP in one transaction: checks the live postings again,
// marks the order while it is still live, and hands back the listed lines that are still in
// this order.
[[nodiscard]] OrderDeletion deleteManufacturingOrder(platform::Database& db, qint64 idOp);

} // namespace production
