#pragma once

#include "common/DocumentGuard.h"

#include "purchasing/ReceiptAuthor.h"
#include "platform/data/ComputedBox.h"
#include "purchasing/ReceiptLineAmounts.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform {
class Database;
}

// The lines of a supplier invoice (NOTA_FISCAL_ENTRADA_ITENS): their save with its stock
// posting and totals, their soft delete, the list and the load for editing. Only lines of live
// invoices of the author's company are read or written; refusals are ReceiptRefusal.
namespace purchasing {

inline constexpr auto kNoInvoiceMessage = "Nota Fiscal de entrada Não Encontrada, Salve o Cabeçalho.";
inline constexpr auto kLineNotFoundMessage = "Item não encontrado: ele foi excluído em outra estação.";

// The chosen references of a line; 0 means none.
struct ReceiptLineChoice {
    qint64 idCfop = 0;
    qint64 idItem = 0;
    qint64 idUnidade = 0;
    qint64 idCCusto = 0;
    qint64 idDeposito = 0;
    qint64 idNcm = 0;
};

struct ReceiptLineInput {
    qint64 idLinha = 0; // the stored line being edited; 0 for a new one
    qint64 idNotaFiscalEntrada = 0;
    ReceiptLineChoice choice;
    ReceiptLineTexts texts;
    QString pedidoFornecedor;
    common::LoadedRecord loaded {}; // what the window loaded of the stored line
    // Whether the stored line's warehouse was live when the window loaded the line: one that
    // was deleted already is refused plainly, never as another workstation's doing.
    bool depositoVivoAoCarregar = true;
};

// CALCULA_VALOR_SUBTOTAL_ITEM from the boxes as typed, on leaving one: the subtotal; 0 while
// the quantity or a box is not a number yet (the save names that box); the refusal naming
// the box whose number its column cannot hold, or "Valor SubTotal Item" when the result
// would not fit. Never throws for what was typed.
[[nodiscard]] platform::ComputedValue CALCULA_VALOR_SUBTOTAL_ITEM(platform::Database& db, const ReceiptLineTexts& texts);

// SALVAR_RECEBIMENTO_NOTA_ITEM with the posting: in one transaction, an edited line's stored
// posting is taken back out (its purchase-order line stays received), the row is written, its
// quantity goes into the chosen warehouse and the invoice totals are stored again. The line's
// key. A line saved on another workstation since the window loaded input.loaded is refused
// (common::DocumentRefused). A line kept in its warehouse deleted since is refused
// (ReceiptRefusal): "O Depósito foi excluído." when the window loaded the line after the
// delete, the guard's "... em outra estação." when before.
qint64 SALVAR_RECEBIMENTO_NOTA_ITEM(platform::Database& db, const ReceiptAuthor& author, const ReceiptLineInput& input);

// EXCLUIR_NOTA_FISCAL_ENTRADA_ITEM with its reversal: in one transaction the live line's stock
// leaves, its purchase-order line is freed, the line is marked deleted and the totals are
// stored again. False when the line was not live (nothing changes).
bool EXCLUIR_NOTA_FISCAL_ENTRADA_ITEM(platform::Database& db, const ReceiptAuthor& author, qint64 idLinha);

// One row of Lstv_Produtos_NFe, as shown.
struct ReceiptLineRow {
    qint64 id = 0;
    qint64 idNotaFiscalEntrada = 0;
    QString cfop;
    QString descricao;
    QString unidade;
    QString quantidade;
    QString ipi;
    QString icms;
    QString valorUnitario;
    QString subtotal;
    QString centroCusto;
    QString pedidoFornecedor;
    // The warehouse's name; kNoWarehouseText for a line with none yet (an imported line
    // until it is opened, given one and saved), which posts no stock.
    QString deposito;
    bool semDeposito = false;
};
inline constexpr auto kNoWarehouseText = "SEM DEPÓSITO";
// CARREGA_LISTVIEW_NOTA_FISCAL_ENTRADA_ITEM: the live lines of the company's invoice, in key order.
[[nodiscard]] std::vector<ReceiptLineRow> receiptLineRows(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada);

// A stored line as the entry shows it.
struct ReceiptLineRecord {
    ReceiptLineChoice choice;
    ReceiptLineTexts texts;
    QString subtotal;
    QString pedidoFornecedor;
    QString cfop;
    QString descricao;
    QString descricaoInterna;
    QString codigoInterno;
    QString unidade;
    QString deposito;
    QString ncm;
    common::LoadedRecord loaded; // for the save of this line to compare
    bool depositoVivoAoCarregar = true; // the line's warehouse live (or none) as loaded
};
// CARREGA_NOTA_FISCAL_ENTRADA_EDITANDO_ITEM: the live line of a live invoice of the company.
[[nodiscard]] std::optional<ReceiptLineRecord> loadReceiptLine(platform::Database& db, qint64 company, qint64 idLinha);

} // namespace purchasing
