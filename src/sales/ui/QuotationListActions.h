#pragma once

#include <QString>

// The list panel's questions and messages around the quotation routines, for Form_Orcamento.
namespace sales::quotation_actions {

// Whether a quotation is chosen; with none (0) the clerk is asked to choose one.
[[nodiscard]] bool ESCOLHIDO(qint64 idOrcamento);
// Asks and soft-deletes the company's quotation; whether it was deleted.
bool EXCLUIR(qint64 idOrcamento);
// Asks and copies the quotation, telling the copy's success or failure.
void DUPLICAR(qint64 idOrcamento);
// Checks, asks the base date and exports the quotation into a sales order, telling the
// free-text lines left out once the export is stored; whether an order was made.
bool EXPORTAR_PEDIDO_VENDA(qint64 idOrcamento);

// Previews the report of the key for the quotation, or for the customer with
// "Dash_Cliente_Vendas"; the identifier goes in the document argument these keys read.
void IMPRIMIR(const QString& key, qint64 idDocumento);
// The observations with the standard remark of that name appended after " / ".
[[nodiscard]] QString OBSERVACAO_COM_TERMO(const QString& observacoes, const QString& termo);

} // namespace sales::quotation_actions
