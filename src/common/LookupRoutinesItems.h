#pragma once

#include "common/DocumentGuard.h"
#include "common/LookupEngine.h"
#include "platform/text/Decimal.h"

#include <QString>

namespace platform {
class Database;
}

// Units, cost centres, product purposes, purchase groups, market segments, items, routings,
// operations, machines, scrap reasons, warehouses and the tests and standards of the
// quality certificates.
namespace common {

// Unit by text, errors ignored: 0 when nothing matches or the query fails.
[[nodiscard]] qint64 RETORNA_ID_UNIDADE(platform::Database& db, const QString& unidade);
[[nodiscard]] QString RETORNA_UNIDADE(platform::Database& db, qint64 idUnidade);
[[nodiscard]] qint64 RETORNA_ID_CCUSTO(platform::Database& db, const QString& descricao);
[[nodiscard]] QString RETORNA_DESCRICAO_CCUSTO(platform::Database& db, qint64 idCcusto);
[[nodiscard]] qint64 RETORNA_ID_FINALIDADE_PRODUTO(platform::Database& db, const QString& finalidade);
[[nodiscard]] QString RETORNA_FINALIDADE_PRODUTO(platform::Database& db, qint64 idFinalidade);
[[nodiscard]] qint64 RETORNA_ID_GRUPO_COMPRAS(platform::Database& db, const QString& grupo);
[[nodiscard]] QString RETORNA_GRUPO_COMPRAS(platform::Database& db, qint64 idGrupo);
[[nodiscard]] qint64 RETORNA_ID_SEGMENTO_MERCADO(platform::Database& db, const QString& segmento);
[[nodiscard]] QString RETORNA_SEGMENTO_MERCADO(platform::Database& db, qint64 idSegmento);

// Items are named by one of four columns, the kind (LookupKinds.h): kCodigoInterno COD_INT_ITEM,
// kCodigoExterno COD_EXT_ITEM, kDescricaoInterna DESCRI_INT_ITEM, kDescricaoExterna DESCRI_EXT_ITEM.
// The live item with that text; 0 when none (or for another kind).
[[nodiscard]] qint64 RETORNA_ID_ITEM(platform::Database& db, const QString& text, int kind);
// The item's text of that kind, deleted items included; empty on any error.
[[nodiscard]] QString RETORNA_CODIGO_DESCRICAO_ITEM(platform::Database& db, qint64 idItem, int kind);
// The unit of a live item (0 when none); the NCM of an item, deleted ones included.
[[nodiscard]] qint64 RETORNA_UNIDADE_ITEM(platform::Database& db, qint64 idItem);
[[nodiscard]] qint64 RETORNA_ID_NCM_ITEM(platform::Database& db, qint64 idItem);

// The stored structure cost and markup of an item (0 for what is missing), the sale price
// that a cost gives at that markup (rounded to 4 places), and the write of both.
struct ItemCost {
    platform::Decimal structureCost{};
    platform::Decimal markup{};
    // The item's cost, sale price and markup as read (empty when the item was not there):
    // what a write of a new cost compares on the locked row.
    LoadedRecord loaded{};
};
[[nodiscard]] ItemCost itemCost(platform::Database& db, qint64 idItem);
[[nodiscard]] platform::Decimal salePriceForCost(const platform::Decimal& cost, const platform::Decimal& markup);
// Writes the cost and the sale price it gives at the markup read, in a unit of its own, only
// while the item's row still holds what `read` holds: a sale price another workstation stored
// since is never written over. Throws DocumentRefused ("O Item foi alterado em outra
// estação.", nothing written) when it no longer does, DatabaseError when the item was not
// there to read or the write fails. The sale price written.
platform::Decimal saveItemCost(platform::Database& db, qint64 idItem, const ItemCost& read, const platform::Decimal& cost);

// Routings of one item; the name lookup finds deleted routings too.
[[nodiscard]] qint64 RETORNA_ID_ROTEIRO_ITEM(platform::Database& db, const QString& nome, qint64 idItem);
[[nodiscard]] QString RETORNA_NOME_ROTEIRO_ITEM(platform::Database& db, qint64 idRoteiro);
[[nodiscard]] qint64 RETORNA_ID_OPERACAO(platform::Database& db, const QString& nome);
[[nodiscard]] QString RETORNA_NOME_OPERACAO(platform::Database& db, qint64 idOperacao);
// A step of a routing from its entry "<Sequencia> / <Operacao_Nome>"; 0 when none.
[[nodiscard]] qint64 RETORNA_ID_OPERACAO_ROTEIRO(platform::Database& db, qint64 idRoteiro, const QString& entrada);
// The entry "<Sequencia> / <Operacao_Nome>" of a routing step.
[[nodiscard]] QString RETORNA_OPERACAO_ROTEIRO(platform::Database& db, qint64 idRoteiroOperacao);

[[nodiscard]] qint64 RETORNA_ID_MAQUINA_EQUIPAMENTO(platform::Database& db, const QString& descricao);
[[nodiscard]] qint64 RETORNA_ID_MOTIVO_REFUGO(platform::Database& db, const QString& motivo);
// Column kCaracteristicaRefugo the reason's characteristic; any other the reason.
[[nodiscard]] QString RETORNA_MOTIVO_REFUGO(platform::Database& db, qint64 idMotivo, int column);

// Warehouses of every company; the name lookup finds live ones only.
[[nodiscard]] qint64 RETORNA_ID_DEPOSITO(platform::Database& db, const QString& nome);
[[nodiscard]] QString RETORNA_NOME_DEPOSITO(platform::Database& db, qint64 idDeposito);

// A live certificate test or standard by key.
[[nodiscard]] QString RETORNA_ENSAIO(platform::Database& db, qint64 idEnsaio);
[[nodiscard]] QString RETORNA_NORMA(platform::Database& db, qint64 idNorma);

namespace lists {
[[nodiscard]] LookupSpec unidades();
[[nodiscard]] LookupSpec ccustos();
[[nodiscard]] LookupSpec finalidadesProduto();
[[nodiscard]] LookupSpec gruposCompras();
[[nodiscard]] LookupSpec segmentosMercado();
// Live items by the text of the kind; purpose filter 1 purchase items ("COMPRA", "AMBOS"),
// 2 sale items ("VENDA", "AMBOS"), any other all. Another kind is refused.
[[nodiscard]] LookupSpec itens(int kind, int finalidade);
[[nodiscard]] LookupSpec roteirosItem(qint64 idItem);
[[nodiscard]] LookupSpec operacoes();
// The live steps of a routing as "<Sequencia> / <Operacao_Nome>", in sequence order.
[[nodiscard]] LookupSpec operacoesRoteiro(qint64 idRoteiro);
[[nodiscard]] LookupSpec maquinas();
[[nodiscard]] LookupSpec motivosRefugo();
[[nodiscard]] LookupSpec depositos();
[[nodiscard]] LookupSpec ensaios();
[[nodiscard]] LookupSpec normas();
} // namespace lists

} // namespace common
