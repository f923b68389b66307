#pragma once

#include "platform/text/Decimal.h"

namespace platform {
class ComboBox;
}

// Combo boxes of units, cost centres, purposes, purchase groups, segments, items, routings,
// operations, machines, scrap reasons, warehouses and certificate tests and standards,
// filled from the session's database (live rows); and the item cost check.
namespace common {

void CARREGA_COMBO_UNIDADES(platform::ComboBox& combo);
void CARREGA_COMBO_CCUSTO(platform::ComboBox& combo);
void CARREGA_COMBO_FINALIDADE_PRODUTO(platform::ComboBox& combo);
void CARREGA_COMBO_GRUPO_COMPRAS(platform::ComboBox& combo);
void CARREGA_COMBO_SEGMENTO_MERCADO(platform::ComboBox& combo);
// Items by kind (kCodigoInterno … kDescricaoExterna, LookupKinds.h); purpose filter
// kFinalidadeCompra purchase items, kFinalidadeVenda sale items, any other (kSemFinalidade) all.
void CARREGA_COMBO_ITENS(platform::ComboBox& combo, int kind, int finalidade);
void CARREGA_COMBO_ROTEIROS_ITEM(platform::ComboBox& combo, qint64 idItem);
void CARREGA_COMBO_OPERACOES(platform::ComboBox& combo);
// The steps of a routing as "<Sequencia> / <Operacao_Nome>".
void CARREGA_COMBO_OPERACOES_ROTEIRO(platform::ComboBox& combo, qint64 idRoteiro);
void CARREGA_COMBO_MAQUINAS(platform::ComboBox& combo);
void CARREGA_COMBO_MOTIVO_REFUGO(platform::ComboBox& combo);
// The warehouses of every company.
void CARREGA_COMBO_DEPOSITOS(platform::ComboBox& combo);
void CARREGA_COMBO_ENSAIOS(platform::ComboBox& combo);
void CARREGA_COMBO_NORMAS(platform::ComboBox& combo);

// After a supplier-invoice item is saved: when the cost entered differs from the item's
// structure cost, asks whether to update it; on Yes stores the cost and the sale price at
// the item's markup and gives that price. 0 when nothing was written; a save that failed
// after Yes is shown (title "PREÇO DE CUSTO").
platform::Decimal VERIFICA_PRECO_CUSTO_ITEM(qint64 idItem, const platform::Decimal& cost);

} // namespace common
