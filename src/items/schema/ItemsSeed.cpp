#include "items/schema/ItemsSchema.h"

namespace items {

using namespace Qt::StringLiterals;

namespace {

bool exists(platform::Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.selectOne(sql, params).has_value();
}

} // namespace

void seedItemsRows(platform::Database& db)
{
    // The item combos filter purposes by these exact texts.
    std::vector<QVariantList> purposes;
    for (const QString& text : {u"VENDA"_s, u"COMPRA"_s, u"AMBOS"_s}) {
        if (!exists(db, u"SELECT 1 FROM FINALIDADE_PRODUTO WHERE Finalidade_Produto = ?"_s, {text}))
            purposes.push_back({text, false});
    }
    db.insertRows(u"FINALIDADE_PRODUTO"_s, {u"Finalidade_Produto"_s, u"EXCLUIDO"_s}, purposes);

    // Production stocks into "Principal", and warehouse 0 in the balance lookups means it.
    if (!exists(db, u"SELECT 1 FROM ESTOQUE_DEPOSITOS WHERE Nome_Deposito = ? AND EXCLUIDO = FALSE"_s, {u"Principal"_s})) {
        db.insertRows(u"ESTOQUE_DEPOSITOS"_s, {u"Nome_Deposito"_s, u"Reserva_Estoque"_s, u"ID_EMPRESA"_s, u"EXCLUIDO"_s},
            {{u"Principal"_s, false, 0, false}});
    }
}

} // namespace items
