/*
 * Fills GRUPO_COMPRAS with its fixed groups in a single insertRows call, each marked as not
 * deleted.
 */
#include "purchasing/schema/PurchasingSchema.h"

namespace purchasing {

// Nothing here looks for rows already stored, so a second call passes the whole list again.
void seedPurchasingRows(platform::Database& db)
{
    // The item types of the fiscal bookkeeping file's item register, code first.
    static const char* const groups[] = {
        "00 - Mercadoria para Revenda",
        "01 - Matéria-Prima",
        "02 - Embalagem",
        "03 - Produto em Processo",
        "04 - Produto Acabado",
        "05 - Subproduto",
        "06 - Produto Intermediário",
        "07 - Material de Uso e Consumo",
        "08 - Ativo Imobilizado",
        "09 - Serviços",
        "10 - Outros Insumos",
        "99 - Outras",
    };
    std::vector<QVariantList> rows;
    // The values follow the column order given to insertRows: name, then EXCLUIDO.
    for (const char* group : groups)
        rows.push_back({QString::fromUtf8(group), false});
    db.insertRows(QStringLiteral("GRUPO_COMPRAS"), {QStringLiteral("Grupo_Compras"), QStringLiteral("EXCLUIDO")}, rows);
}

} // namespace purchasing
