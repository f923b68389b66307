#pragma once

#include "common/AuditStamp.h"
#include "platform/data/Database.h"

#include <QString>

namespace sales {

// What an import did: the lines added, or the refusal that kept it from adding any.
struct QuotationImportResult {
    int lines = 0;
    QString refusal;
};

// IMPORTAR_ITENS_DA_LISTA_DE_PRECO: one open line per live row of the company's live price
// list, in the list's entry order, priced from the list (unit and original price alike, so
// that repricing the line keeps the list price) with the list's rates and the item's data.
// Every row or none: a row naming an item that does not exist refuses the whole import.
// Throws DatabaseError, writing nothing, when the database refuses.
[[nodiscard]] QuotationImportResult IMPORTAR_ITENS_DA_LISTA_DE_PRECO(platform::Database& db, qint64 idEmpresa, qint64 idOrcamento,
                                                                     qint64 idLista, const common::AuditStamp& stamp);

// The live items of the company's live price list in entry order; a search
// text keeps those whose internal code or description contains it, whatever the case.
[[nodiscard]] platform::Query CARREGA_LISTVIEW_PRODUTOS_LISTA_PRECO(platform::Database& db, qint64 idEmpresa, qint64 idLista,
                                                                    const QString& search);

} // namespace sales
