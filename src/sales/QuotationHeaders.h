#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/data/Database.h"
#include "sales/QuotationFilter.h"
#include "sales/QuotationHeader.h"

#include <optional>

namespace sales {

// What a header save did: the quotation's number and whether an update changed the general
// discount or the default delivery term (days or working-days flag), compared exactly with
// what was stored.
struct QuotationHeaderSaved {
    qint64 id = 0;
    bool descontoAlterado = false;
    bool prazoPadraoAlterado = false;
};

// The quotation headers of one company. Another company's quotation, or a deleted one, is
// treated as missing.
class QuotationHeaders {
public:
    QuotationHeaders(platform::Database& db, qint64 idEmpresa);

    // Inserts (id 0, status "Em Aberto" unless the header names one) or updates the live
    // quotation id. An update leaves Status, the totals and N_Pedido_Venda alone: they belong
    // to the lines and to the export, which another workstation may have run meanwhile.
    // Throws DatabaseError when the database refuses, DocumentRefused when the quotation went
    // away, or was saved on another workstation since the window loaded `loaded` (nothing
    // written).
    [[nodiscard]] QuotationHeaderSaved SALVAR_CABECALHO_ORCAMENTO(
        qint64 id, const QuotationHeader& header, const common::AuditStamp& stamp, const common::LoadedRecord& loaded = {});

    // The live quotation's row.
    [[nodiscard]] std::optional<platform::Row> carregar(qint64 id);
    // What a window showing the stored row loaded of it for its save: the columns the save writes.
    [[nodiscard]] static common::LoadedRecord loadedOf(const platform::RowReader& row);

    // Soft-deletes the live quotation; its lines, components and follow-ups stay as they
    // are. False when there was none to delete (deleted meanwhile: the window tells
    // orcamentoDocument's deletedElsewhere()).
    [[nodiscard]] bool EXCLUIR_ORCAMENTO(qint64 id, const common::AuditStamp& stamp);

    // The company's live quotations of CON_ORCAMENTO, newest first, each with its count of
    // live lines (N_ITENS) from the same query.
    [[nodiscard]] platform::Query lista(const QuotationFilter& filter = {});

    // The live lines of the company's quotation (CON_ORCAMENTO_ITENS) in entry order.
    [[nodiscard]] platform::Query linhas(qint64 id);

private:
    platform::Database& m_db;
    qint64 m_idEmpresa;
};

} // namespace sales
