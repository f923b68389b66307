#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "invoicing/InvoiceItemRecord.h"
#include "platform/text/Decimal.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The writes and reads of an invoice item. A save or a delete is one transaction: the item
// rows, the order line, the stock and the invoice totals change together or not at all.
namespace invoicing {

// The two fixed lists of the import declaration group.
[[nodiscard]] const QStringList& transportRouteTypes();  // cbo_Tipo_Via_Transporte_DI
[[nodiscard]] const QStringList& intermediationTypes();  // cbo_Tipo_Via_Intermedio_DI

struct InvoiceItemWriteResult {
    bool ok = false;
    QString message;              // why nothing was written; empty when ok
    qint64 idNotaFiscalSaidaItem = 0; // the stored item's key
    bool stale = false;           // refused because another workstation changed the invoice or item
};

// Stores the item: a key of 0 adds a row, any other rewrites that row after putting its
// stored quantity back on its order line and into its warehouse. Then its import rows, the
// order line's delivered quantity, the stock exit from ID_Deposito_Sel (0 moves nothing) and
// the invoice totals. Every box is checked against its column first; a box that does not fit
// gives a message naming it and nothing is written. Any failure leaves every row as it was.
// What the frame loaded of the item's import rows (its first DI and its first addition), each
// a loaded record of its own; a record is empty when the item had no such row.
struct LoadedImportRows {
    bool read = false; // loadInvoiceItem read them: the records below are what the frame loaded
    common::LoadedRecord declaration {};
    common::LoadedRecord addition {};
};

// A rewrite compares what the frame loaded of the item (LoadedInvoiceItem::loaded) on the
// locked row, and of its import rows (LoadedInvoiceItem::imports, required: a usage refusal
// without them) on theirs: an item, a DI or an addition saved on another workstation
// meanwhile is refused ("A DI do Item da Nota Fiscal foi alterada em outra estação.", stale),
// nothing written.
[[nodiscard]] InvoiceItemWriteResult saveInvoiceItem(platform::Database& db, qint64 idEmpresa, const InvoiceItemRecord& item,
    const common::AuditStamp& stamp, const common::LoadedRecord& loaded = {}, const LoadedImportRows& imports = {});

// The refusal of an order number the invoice may not take items from: only a live order of the
// invoice's company and customer; empty when it may.
[[nodiscard]] QString orderForInvoiceRefusal(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida,
    qint64 idPedidoVenda);
[[nodiscard]] QString orderNotForInvoiceMessage(qint64 idPedidoVenda);

// ADD_TODOS_ITENS_DO_PED_VENDA's write: each item as a new row carrying its order line, then
// the invoice totals once, all in one transaction. A line already on a live item of the
// invoice is left out (also when another workstation added it meanwhile). A line of an order
// that is not the company's for the invoice's customer refuses the whole run. No import rows, no
// order balance, no stock: the items are stored as the entry made them, without warehouse.
struct OrderItemsAddResult {
    bool ok = false;
    QString message; // why nothing was written; empty when ok
    int added = 0;
    bool stale = false; // refused because another workstation changed the invoice
};
[[nodiscard]] OrderItemsAddResult addOrderLineItems(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida,
    const std::vector<InvoiceItemRecord>& items, const common::AuditStamp& stamp);

// Marks the item deleted, puts its quantity back on its order line and into its warehouse,
// and recomputes the totals; all or nothing. `loaded` is what the window showed of the item
// (its list row, InvoiceItemListRow::loaded, or the open item, LoadedInvoiceItem::loaded): an
// item saved on another workstation since is not deleted ("O Item da Nota Fiscal foi
// alterado em outra estação.", stale).
[[nodiscard]] InvoiceItemWriteResult deleteInvoiceItem(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaidaItem,
    const common::AuditStamp& stamp, const common::LoadedRecord& loaded);

// The stored item as the frame shows it, with its import rows; nothing when no such row on an
// invoice of the company.
// Number boxes come in the frame's masks; the gross ICMS base is set by the base step's rule
// in baseCalculoBruta ("###,##0.00"), and the working base (reduced at 4 places when a
// reduction applies) in baseCalculoItem.
struct LoadedInvoiceItem {
    InvoiceItemRecord record;
    QString baseCalculoBruta;
    platform::Decimal baseCalculoItem;
    QString cbo_Pedido; // the order number, "0" without order
    common::LoadedRecord loaded; // for the save of this item to compare
    LoadedImportRows imports;    // for the save of its import rows to compare
};
[[nodiscard]] std::optional<LoadedInvoiceItem> loadInvoiceItem(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaidaItem,
    const QString& cbo_finalidade_emissao);

// One line of the item list (LstV_NFItens), texts as shown.
struct InvoiceItemListRow {
    qint64 idNotaFiscalSaidaItem = 0;
    QStringList texts;
    common::LoadedRecord loaded; // the stored columns the row shows, for a delete from the list to compare
};
// The invoice's live items in entry order.
[[nodiscard]] std::vector<InvoiceItemListRow> listInvoiceItems(platform::Database& db, qint64 idNotaFiscalSaida);

// "user No dia : dd/MM/yyyy as hh:mm:ss" of the invoice's latest item change; empty without one.
[[nodiscard]] QString CARREGA_DADOS_ULTIMA_ALTERACAO_ITENS(platform::Database& db, qint64 idNotaFiscalSaida);

} // namespace invoicing
