/*
 * Copies a price list into a quotation as new lines, and lists a price list's items for picking.
 * The import locks the quotation, builds every line in memory while checking the items, and only
 * then inserts, so a refusal comes before the first write. The listing only reads and takes no
 * lock.
 */
#include "sales/QuotationPriceListImport.h"

#include "sales/QuotationRowLock.h"

#include "common/TextSearch.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Query.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace sales {

using namespace Qt::StringLiterals;

QuotationImportResult IMPORTAR_ITENS_DA_LISTA_DE_PRECO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento,
                                                       qint64 idLista, const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(db, [&]() -> QuotationImportResult {
        platform::Transaction transaction(db);
        // The lock must come before the list is read and lasts until the transaction ends, so
        // other writers of this quotation wait for the whole import.
        if (!lockLiveOrcamento(db, idEmpresa, idOrcamento))
            return { 0, u"Salve Primeiramente o Orçamento."_s };
        std::vector<platform::ColumnValues> lines;
        {
            // The LEFT JOIN keeps a list row whose item is missing, with I.ID_ITEM null; an inner
            // join would silently skip it. ID_ITEM_LISTA is the list's own copy of the key, still
            // there for the message in that case.
            platform::Query rows = db.select(
                u"SELECT P.ID_ITEM AS ID_ITEM_LISTA, P.Valor_Unitario, P.Aliq_ICMS, P.Aliq_IPI, I.ID_ITEM, I.ID_NCM, I.ID_Unidade, "
                u"I.Revisao, I.Altura, I.Largura, I.Profundidade, I.Diam_Interno, I.Diam_Externo, I.Quant_em_Embalagem, "
                u"I.Vida_Util, I.Peso_Acabado "
                u"FROM LISTA_PRECO_ITENS P JOIN LISTA_PRECO L ON L.ID_LISTA_PRECO = P.ID_LISTA_PRECO "
                u"LEFT JOIN ITEM I ON I.ID_ITEM = P.ID_ITEM "
                u"WHERE P.ID_LISTA_PRECO = ? AND L.ID_EMPRESA = ? AND L.EXCLUIDO = ? AND P.EXCLUIDO = ? "
                u"ORDER BY P.ID_LISTA_PRECO_ITEM"_s,
                { idLista, idEmpresa, false, false });
            while (rows.next()) {
                if (rows.isNull(u"ID_ITEM"_s)) {
                    return { 0, u"Item %1 da Lista de Preço não encontrado no cadastro. Nada foi importado."_s.arg(
                                     rows.int64(u"ID_ITEM_LISTA"_s)) };
                }
                platform::ColumnValues values { { u"ID_ORCAMENTO"_s, idOrcamento }, { u"ID_ITEM"_s, rows.int64(u"ID_ITEM"_s) },
                    { u"ID_NCM"_s, rows.int64(u"ID_NCM"_s) }, { u"ID_Unidade"_s, rows.int64(u"ID_Unidade"_s) } };
                // An empty revision is left out, as are null measures below, so those columns take
                // the database's default.
                if (!rows.text(u"Revisao"_s).isEmpty())
                    values.push_back({ u"Revisao"_s, rows.text(u"Revisao"_s) });
                // Pairs of item column and quotation line column. The names agree except for the
                // packing quantity, Quant_em_Embalagem on the item and Quant_Embalagens on the
                // line.
                const std::pair<QString, QString> copied[] = { { u"Altura"_s, u"Altura"_s }, { u"Largura"_s, u"Largura"_s },
                    { u"Profundidade"_s, u"Profundidade"_s }, { u"Diam_Interno"_s, u"Diam_Interno"_s },
                    { u"Diam_Externo"_s, u"Diam_Externo"_s }, { u"Quant_em_Embalagem"_s, u"Quant_Embalagens"_s },
                    { u"Vida_Util"_s, u"Vida_Util"_s }, { u"Peso_Acabado"_s, u"Peso_Acabado"_s } };
                for (const auto& [from, to] : copied) {
                    if (!rows.isNull(from))
                        values.push_back({ to, QVariant::fromValue(rows.decimal(from)) });
                }
                // A null price becomes 0, while a null rate below stays NULL. A row priced 12.50
                // with no Aliq_IPI thus gives 12.50 in both price columns and NULL in ALIQ_IPI.
                const QVariant price = rows.isNull(u"Valor_Unitario"_s) ? QVariant::fromValue(platform::Decimal())
                                                                         : QVariant::fromValue(rows.decimal(u"Valor_Unitario"_s));
                const auto rate = [&rows](const QString& column) {
                    return rows.isNull(column) ? QVariant() : QVariant::fromValue(rows.decimal(column));
                };
                values.insert(values.end(), { { u"Status"_s, u"Em Aberto"_s }, { u"PrazoDiasUteis"_s, true },
                                                { u"Valor_Unitario"_s, price }, { u"Valor_Unitario_Original"_s, price },
                                                { u"ALIQ_ICMS"_s, rate(u"Aliq_ICMS"_s) }, { u"ALIQ_IPI"_s, rate(u"Aliq_IPI"_s) },
                                                { u"EXCLUIDO"_s, false } });
                stamp.addTo(values, common::AuditWrite::Insert);
                lines.push_back(std::move(values));
            }
        }
        // Reached only when every row named an existing item; the query is already out of scope
        // here.
        for (const platform::ColumnValues& values : lines)
            (void)db.insert(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, values);
        transaction.commit();
        // An empty list ends here too, with 0 lines and no refusal. Callers must look at the
        // refusal text, not at the count, to tell it from a refused import.
        return { static_cast<int>(lines.size()), {} };
    });
}

// The SQL and its parameters grow together: four fixed values first, then the two search patterns,
// in the order their placeholders appear. A new condition has to add its value at the matching
// position.
platform::Query CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO(platform::Database& db, qint64 idEmpresa, qint64 idLista,
                                                      const QString& search)
{
    // The base tables of CON_LISTA_PRECOS, for the rows' entry order.
    QString sql = u"SELECT P.ID_ITEM, L.ID_LISTA_PRECO, L.Nome_Lista, I.DESCRI_INT_ITEM, I.COD_INT_ITEM, P.Valor_Unitario "
                  u"FROM LISTA_PRECO_ITENS P JOIN LISTA_PRECO L ON L.ID_LISTA_PRECO = P.ID_LISTA_PRECO "
                  u"LEFT JOIN ITEM I ON I.ID_ITEM = P.ID_ITEM "
                  u"WHERE L.ID_EMPRESA = ? AND L.EXCLUIDO = ? AND P.EXCLUIDO = ? AND L.ID_LISTA_PRECO = ?"_s;
    QVariantList params { idEmpresa, false, false, idLista };
    // A search of nothing but blanks counts as no search and lists everything.
    if (!search.trimmed().isEmpty()) {
        const common::TextSearch code = common::textSearch(db.dialect(), u"CON_LISTA_PRECOS"_s, u"COD_INT_ITEM"_s, search,
            common::MatchAt::Anywhere);
        const common::TextSearch description = common::textSearch(db.dialect(), u"CON_LISTA_PRECOS"_s, u"DESCRI_INT_ITEM"_s,
            search, common::MatchAt::Anywhere);
        // The parentheses are needed because AND binds tighter than OR. Without them a match on
        // the description would bring in rows of other lists, other companies and deleted entries.
        sql += u" AND ("_s + code.sql + u" OR "_s + description.sql + u")"_s;
        params << code.pattern << description.pattern;
    }
    return db.select(sql + u" ORDER BY P.ID_LISTA_PRECO_ITEM"_s, params);
}

} // namespace sales
