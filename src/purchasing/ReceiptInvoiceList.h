#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The list of the company's supplier invoices (CON_NOTA_FISCAL_ENTRADA) with its filters.
namespace purchasing {

struct ReceiptListFilter {
    std::optional<QDate> from; // the period applies only when both ends are dates
    std::optional<QDate> to;
    qint64 idEntidade = 0;     // 0: every supplier
    QString text;              // empty: no text filter
    bool byCnpj = false;       // the text begins the CNPJ; otherwise it stands anywhere in the name
};

// One row of lstv_NFeRecebimento, as shown.
struct ReceiptListRow {
    qint64 id = 0;
    QString razaoSocial;
    QString cnpj;
    QString numero;
    QString dataEntrada;
    QString dataEmissao;
    QString valor;
};

// CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA: the live invoices of the company, latest issue first.
[[nodiscard]] std::vector<ReceiptListRow> receiptListRows(platform::Database& db, qint64 company, const ReceiptListFilter& filter);

// IMPUT_DATA: the first day of the month before the date.
[[nodiscard]] QDate firstDayOfPreviousMonth(const QDate& date);

} // namespace purchasing
