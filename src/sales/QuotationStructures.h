#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/data/Database.h"
#include "sales/QuotationLine.h"

#include <optional>

namespace sales {

// One structure component as the component frame hands it over.
struct QuotationComponent {
    qint64 idItem = 0; // 0 when confirmed without a chosen item
    platform::Decimal quantidade;
    platform::Decimal valorUnitario;

    // quantity x unit price to the cent, half away from zero.
    [[nodiscard]] platform::Decimal subtotal() const;
};

// The priced components of the lines of one company's quotations (ORCAMENTO_ITENS_ESTRUTURA).
// Whatever changes a structure and reprices its line runs in one transaction holding the
// quotation's row: the components, VALOR_TT_ESTRUTURA and the line save go through together
// or not at all. The line is saved from the values the frame holds (as the line confirm
// does), with the structure total as its original unit price.
class QuotationStructures {
public:
    QuotationStructures(platform::Database& db, qint64 idEmpresa);

    // The live components of the line in entry order (CON_ORCAMENTO_ITENS_ESTRUTURA).
    [[nodiscard]] platform::Query lista(qint64 idLinha);
    // The component's row, when its line belongs to a quotation of the company.
    [[nodiscard]] std::optional<platform::Row> componente(qint64 idComponente);
    // What the component frame loaded of a stored component (componente's row) for its save
    // to compare: the columns CONFIRMAR_COMPONENTE writes.
    [[nodiscard]] static common::LoadedRecord componentLoadedOf(const platform::RowReader& row);
    // "Este item da Estrutura foi alterado em outra estação."
    [[nodiscard]] static QString componentChangedMessage();
    [[nodiscard]] bool VERIFICAR_SE_JA_EXISTE_ITENS_DE_ESTRUTURA_CADASTRADOS(qint64 idLinha);

    // The sum of the line's live component subtotals, stored as VALOR_TT_ESTRUTURA (0 when
    // negative); the unclamped sum is returned for the boxes. Joins the caller's transaction.
    platform::Decimal CALCULA_SUBTOTAL_ESTRUTURA(qint64 idLinha);

    // The offer after a line confirm: adds the line item's valued bill of materials
    // (SALVAR_ORCAMENTO_ITEM_ESTRUTURA_TRAZENDO_DO_ITEM), totals it and saves the line.
    // "Carregar Estrutura" (replace) first marks every component of the line deleted.
    // The line is saved back with what the line frame loaded of it (QuotationLines::loadedOf).
    // Returns the structure total. Throws DatabaseError, changing nothing, on any refusal, and
    // DocumentRefused when the line went away or was saved on another workstation since.
    platform::Decimal TRAZER_ESTRUTURA(qint64 idOrcamento, qint64 idLinha, QuotationLine line, bool replace,
                                       const common::AuditStamp& stamp, const common::LoadedRecord& loadedLine);

    // The component frame's confirm: inserts (idComponente 0) or updates the component, saved
    // back with what the frame loaded of it (componentLoadedOf; nothing for a new one), marks
    // the line's structure personalised (SALVAR_ESTRUTURA_PERSONALIZADA), totals it and saves
    // the line as TRAZER_ESTRUTURA does. Refused as TRAZER_ESTRUTURA, and when the component
    // was saved on another workstation since (componentChangedMessage). Returns the structure total.
    platform::Decimal CONFIRMAR_COMPONENTE(qint64 idOrcamento, qint64 idLinha, qint64 idComponente,
                                           const QuotationComponent& component, QuotationLine line,
                                           const common::AuditStamp& stamp, const common::LoadedRecord& loadedLine,
                                           const common::LoadedRecord& loadedComponent);

    // Marks the component deleted and stores the new structure total on the line, whose prices
    // stay until its next save. The new total, or nothing when no such live component.
    std::optional<platform::Decimal> EXCLUIR_ORCAMENTO_ITEM_ESTRUTURA(qint64 idOrcamento, qint64 idLinha,
                                                                      qint64 idComponente, const common::AuditStamp& stamp);

private:
    void lockLine(qint64 idOrcamento, qint64 idLinha);
    platform::Decimal saveLine(qint64 idOrcamento, qint64 idLinha, QuotationLine& line, const common::AuditStamp& stamp,
                               const common::LoadedRecord& loadedLine);

    platform::Database& m_db;
    qint64 m_idEmpresa;
};

} // namespace sales
