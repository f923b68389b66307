#pragma once

#include "platform/text/Decimal.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// Sale-price formation: the price of an item worked out from its cost, weights, freight,
// import and sales taxes, mark-up, invoice share and commission. Nothing here is stored.
namespace sales {

// The seventeen inputs of the entry panel; an empty box is 0 (or nullopt where empty and 0
// mean different things).
struct PriceFormationInput {
    platform::Decimal custoUnitario;
    platform::Decimal pesoUnitario;
    platform::Decimal valorFreteKg;
    platform::Decimal valorFrete;
    platform::Decimal percentII;
    platform::Decimal percentIPI;
    platform::Decimal percentICMS;
    platform::Decimal percentPIS;
    platform::Decimal percentCofins;
    platform::Decimal pesoEmbalagem;
    platform::Decimal pesoTotal;
    platform::Decimal valorFreteEntrega;
    platform::Decimal taxaLiberacao;
    platform::Decimal percentMarkup;
    std::optional<platform::Decimal> valorComMarkup;
    platform::Decimal percentNF;
    platform::Decimal comissao;
};

// What the panel shows. Money is rounded half away from zero to cents, and each later step
// works on the rounded values, so the boxes add up. A value that cannot be worked out
// because its percentages reach 100 is nullopt, and percentTooHigh says so.
struct PriceFormationResult {
    platform::Decimal pesoTotal;
    bool pesoTotalComputed = false;
    platform::Decimal valorFrete;
    bool valorFreteComputed = false;
    platform::Decimal valorII;
    platform::Decimal valorIPI;
    platform::Decimal valorPIS;
    platform::Decimal valorCofins;
    std::optional<platform::Decimal> valorICMS;
    std::optional<platform::Decimal> custoTotalSemNF;
    std::optional<platform::Decimal> valorComMarkup;
    bool markupComputed = false;
    std::optional<platform::Decimal> valorComNF;
    std::optional<platform::Decimal> valorVendaComICMS;
    bool percentTooHigh = false;
};

// The message when % ICMS, or % NF plus commission, reaches 100.
[[nodiscard]] QString percentTooHighMessage();

[[nodiscard]] PriceFormationResult CALCULAR_VALOR_PRODUTO(const PriceFormationInput& input);

// One item of the price-formation browser.
struct PriceFormationItem {
    qint64 ID_ITEM = 0;
    QString COD_INT_ITEM;
    QString DESCRI_INT_ITEM;
    platform::Decimal PRECO_ESTRUTURA;
    platform::Decimal VALOR_VENDA;
};

// Which column the browser's search text is a prefix of.
enum class PriceFormationSearch { CodigoProduto, DescricaoInterna };

// The live items: with no text by internal code; by code prefix in the order of the external
// description; by internal-description prefix in that description's order. The text is bound
// and matched without regard to case; limit < 1 lists every match.
[[nodiscard]] std::vector<PriceFormationItem> priceFormationItems(platform::Database& db, const QString& text,
                                                                  PriceFormationSearch field, qint64 limit);

// The number of live items.
[[nodiscard]] qint64 countLiveItems(platform::Database& db);

// The cost and mark-up the entry panel opens with; nothing for an item that is gone.
struct PriceFormationStart {
    platform::Decimal PRECO_ESTRUTURA;
    platform::Decimal MARKUP;
    QString COD_INT_ITEM;
    QString DESCRI_INT_ITEM;
};
[[nodiscard]] std::optional<PriceFormationStart> priceFormationStart(platform::Database& db, qint64 idItem);

} // namespace sales
