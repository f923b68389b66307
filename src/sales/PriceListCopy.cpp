/*
 * Fills price lists in bulk, either by duplicating a list with its live rows or by adding the
 * register's live items to an existing one. Both functions lock the list first, gather the new
 * rows in memory, insert them in one call and commit last, within a block that may be retried as a
 * whole. Column names and row values are built apart and match only by position, so both orders
 * must change together.
 */
#include "sales/PriceListCopy.h"

#include "common/DocumentGuard.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "sales/PriceLists.h"

namespace sales {

using namespace Qt::StringLiterals;

namespace {

const QString kDuplicateMark = u"...DUPLICADA..."_s;

// The company's live list, locked until the copy's transaction ends; a list gone or another
// company's is the user's refusal (DocumentRefused), not a database failure.
platform::Row liveListOf(platform::Database& db, qint64 idEmpresa, qint64 idLista)
{
    return common::requireLiveDocument(db, priceListDocument(idEmpresa, idLista), { u"ID_EMPRESA"_s, u"Nome_Lista"_s });
}

// The audit columns of a new row, in the order stampValues gives them.
QStringList stampColumns(const common::AuditStamp& stamp)
{
    QStringList names;
    for (const auto& [name, value] : stamp.columns(common::AuditWrite::Insert))
        names << name;
    return names;
}

// Must walk the same columns as stampColumns; another write kind or order here would put audit
// values under the wrong names.
QVariantList stampValues(const common::AuditStamp& stamp)
{
    QVariantList values;
    for (const auto& [name, value] : stamp.columns(common::AuditWrite::Insert))
        values << value;
    return values;
}

} // namespace

qint64 DUPLICAR_LISTA_DE_PRECO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa, qint64 idLista)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        const platform::Row source = liveListOf(db, idEmpresa, idLista);

        platform::ColumnValues header { { u"ID_EMPRESA"_s, source.int64(u"ID_EMPRESA"_s) } };
        stamp.addTo(header, common::AuditWrite::Insert);
        // Copying a copy repeats the mark: "...DUPLICADA...X" becomes
        // "...DUPLICADA......DUPLICADA...X".
        header.emplace_back(u"Nome_Lista"_s, kDuplicateMark + source.text(u"Nome_Lista"_s));
        header.emplace_back(u"Data_Abertura"_s, stamp.date);
        const qint64 copy = db.insert(u"LISTA_PRECO"_s, u"ID_LISTA_PRECO"_s, header);

        // This list drives the SELECT, the reading by index and the insert's column names, so a
        // column to be copied is added here alone. Columns left out are not set on the new rows.
        const QStringList copied { u"ID_EMPRESA"_s, u"ID_ITEM"_s, u"ID_ENTIDADE_VENDEDOR"_s, u"Valor_Unitario"_s, u"Dt_Vigencia"_s,
                                   u"Comissao"_s, u"Aliq_IPI"_s, u"Aliq_ICMS"_s, u"Identificacao"_s };
        platform::Query query = db.select(u"SELECT "_s + copied.join(u", "_s)
                                              + u" FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO = ? AND EXCLUIDO = ? ORDER BY ID_LISTA_PRECO_ITEM"_s,
                                          { idLista, false });
        const QVariantList audit = stampValues(stamp);
        // Declared inside the retried block, so a second attempt starts with no rows left over
        // from the first.
        std::vector<QVariantList> rows;
        while (query.next()) {
            // Value order is the new list's key, the audit values, then the copied columns, just
            // as the insert below names them.
            QVariantList row { copy };
            row << audit;
            for (int i = 0; i < copied.size(); ++i)
                row << query.valueAt(i);
            rows.push_back(std::move(row));
        }
        // A list without live rows still gets its copy, with a header and no items.
        if (!rows.empty())
            db.insertRows(u"LISTA_PRECO_ITENS"_s, QStringList { u"ID_LISTA_PRECO"_s } + stampColumns(stamp) + copied, rows);
        transaction.commit();
        return copy;
    });
}

qint64 INSERIR_TODOS_ITENS_NA_LISTA_DE_PRECO(platform::Database& db, const common::AuditStamp& stamp, qint64 idEmpresa,
                                             qint64 idLista)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        (void)liveListOf(db, idEmpresa, idLista);
        // The register is read without a company condition; the company on the new rows comes from
        // idEmpresa.
        platform::Query query = db.select(u"SELECT ID_ITEM, ALIQ_IPI, ALIQ_ICMS FROM ITEM WHERE EXCLUIDO = ? ORDER BY ID_ITEM"_s, { false });
        const QVariantList audit = stampValues(stamp);
        std::vector<QVariantList> rows;
        while (query.next()) {
            QVariantList row { idLista, idEmpresa };
            // The three values read are ID_ITEM, ALIQ_IPI and ALIQ_ICMS, in the order in which the
            // insert names its last three columns.
            row << audit << query.valueAt(0) << query.valueAt(1) << query.valueAt(2);
            rows.push_back(std::move(row));
        }
        // With no live items nothing is inserted, and the function returns 0.
        if (!rows.empty())
            db.insertRows(u"LISTA_PRECO_ITENS"_s,
                          QStringList { u"ID_LISTA_PRECO"_s, u"ID_EMPRESA"_s } + stampColumns(stamp)
                              + QStringList { u"ID_ITEM"_s, u"Aliq_IPI"_s, u"Aliq_ICMS"_s },
                          rows);
        transaction.commit();
        return static_cast<qint64>(rows.size());
    });
}

} // namespace sales
