#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace invoicing {

// Which column the search text of the issued-invoices list looks in.
enum class IssuedInvoiceSearch {
    None,        // every invoice
    RazaoSocial, // the customer's name holds the text anywhere
    Cnpj,        // the customer's CNPJ begins with the text, as stored
};

// One listed invoice, from CON_NF_SAIDA_DASHBOARD; a null number or date reads as null.
struct IssuedInvoice {
    qint64 id = 0;
    qint64 idEmpresa = 0;
    QVariant numero;
    QDate dataEmissao;
    QDate dataSaida;
    QString razaoSocial;
    QString cnpj;
    QString destinoOperacao;
    qint64 qtdeItens = 0;
    platform::Decimal valorNota;
    platform::Decimal valorFatura;
};

// One listing: the company's live invoices, narrowed by the text when it is not empty.
struct IssuedInvoiceQuery {
    qint64 company = 0;
    QString text;
    IssuedInvoiceSearch search = IssuedInvoiceSearch::None;
    // When set, the listing stops at the invoices that had been stored when it began: pages
    // read later neither shift nor repeat a row when another workstation issues an invoice.
    std::optional<qint64> upToKey;
};

// The invoices of the listing, highest number first (equal numbers by key, so that pages
// read apart join up), from offset on and at most limit of them (0: all). Letter case never
// matters; the text is bound as a LIKE pattern in which "%" and "_" stay wildcards, as the
// list has always let them.
[[nodiscard]] std::vector<IssuedInvoice> issuedInvoices(platform::Database& db, const IssuedInvoiceQuery& query,
                                                        qint64 offset = 0, int limit = 0);

// How many invoices the listing holds.
[[nodiscard]] qint64 issuedInvoiceCount(platform::Database& db, const IssuedInvoiceQuery& query);

// The highest invoice key stored, of any company (0 for none): the bound of a listing begun now.
[[nodiscard]] qint64 highestInvoiceKey(platform::Database& db);

// The number the company's live invoice carries now (null when it has none); nothing when the
// key names no live invoice of the company.
[[nodiscard]] std::optional<QVariant> liveInvoiceNumber(platform::Database& db, qint64 company, qint64 invoice);

} // namespace invoicing
