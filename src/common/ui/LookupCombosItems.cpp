#include "common/ui/LookupCombosItems.h"

#include "platform/text/NumberFormat.h"

#include "common/LookupRoutinesItems.h"
#include "common/ui/LookupCombo.h"
#include "platform/data/DatabaseError.h"
#include "platform/widgets/DialogService.h"

#include <optional>

namespace common {

using namespace Qt::StringLiterals;

void CARREGA_COMBO_UNIDADES(platform::ComboBox& combo)
{
    fillCombo(combo, lists::unidades());
}

void CARREGA_COMBO_CCUSTO(platform::ComboBox& combo)
{
    fillCombo(combo, lists::ccustos());
}

void CARREGA_COMBO_FINALIDADE_PRODUTO(platform::ComboBox& combo)
{
    fillCombo(combo, lists::finalidadesProduto());
}

void CARREGA_COMBO_GRUPO_COMPRAS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::gruposCompras());
}

void CARREGA_COMBO_SEGMENTO_MERCADO(platform::ComboBox& combo)
{
    fillCombo(combo, lists::segmentosMercado());
}

void CARREGA_COMBO_ITENS(platform::ComboBox& combo, int kind, int finalidade)
{
    fillCombo(combo, lists::itens(kind, finalidade));
}

void CARREGA_COMBO_ROTEIROS_ITEM(platform::ComboBox& combo, qint64 idItem)
{
    fillCombo(combo, lists::roteirosItem(idItem));
}

void CARREGA_COMBO_OPERACOES(platform::ComboBox& combo)
{
    fillCombo(combo, lists::operacoes());
}

void CARREGA_COMBO_OPERACOES_ROTEIRO(platform::ComboBox& combo, qint64 idRoteiro)
{
    fillCombo(combo, lists::operacoesRoteiro(idRoteiro));
}

void CARREGA_COMBO_MAQUINAS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::maquinas());
}

void CARREGA_COMBO_MOTIVO_REFUGO(platform::ComboBox& combo)
{
    fillCombo(combo, lists::motivosRefugo());
}

void CARREGA_COMBO_DEPOSITOS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::depositos());
}

void CARREGA_COMBO_ENSAIOS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::ensaios());
}

void CARREGA_COMBO_NORMAS(platform::ComboBox& combo)
{
    fillCombo(combo, lists::normas());
}

platform::Decimal VERIFICA_PRECO_CUSTO_ITEM(qint64 idItem, const platform::Decimal& cost)
{
    platform::Database& db = lookupDatabase();
    ItemCost stored;
    std::optional<platform::DatabaseError> unread;
    try {
        stored = itemCost(db, idItem);
    } catch (const platform::DatabaseError& error) {
        // An unreadable item counts as one without a cost: the user is asked.
        unread = error;
    }
    if (cost == stored.structureCost)
        return {};

    const auto answer = platform::askYesNo(u"O valor de Custo (Estrutura) lançado: "_s + platform::formatPlainNumber(cost)
            + u" é diferente do valor encontrado no cadastro ("_s + platform::formatPlainNumber(stored.structureCost)
            + u")!\r\n\r\nDeseja atualizar esse Valor?"_s,
        u"PREÇO DE CUSTO"_s);
    if (answer != platform::DialogAnswer::Yes)
        return {};

    // Written only if the item still holds what the question showed: a price another
    // workstation stored while the question was open stays. What could not be read cannot be
    // compared, so nothing is written then.
    try {
        if (unread)
            throw *unread;
        return saveItemCost(db, idItem, stored, cost);
    } catch (const DocumentRefused& refused) {
        platform::tellError(refused.message());
        return {};
    } catch (const platform::DatabaseError& error) {
        // The user asked for the change: a save that did not happen is said, never passed over.
        platform::tellFailure(u"O preço de custo NÃO foi atualizado."_s, error.userText(), u"PREÇO DE CUSTO"_s);
        return {};
    }
}

} // namespace common
