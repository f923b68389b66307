#pragma once

#include "common/AuditStamp.h"
#include "common/DocumentGuard.h"
#include "platform/data/Database.h"
#include "sales/QuotationLine.h"
#include "sales/QuotationLinePrice.h"

#include <optional>

namespace sales {

// The lines of one company's quotations. Each write runs in one transaction holding the
// quotation's row, so that the writers of one quotation take turns.
class QuotationLines {
public:
    QuotationLines(platform::Database& db, qint64 idEmpresa);

    // SALVAR_ORCAMENTO_ITEM: inserts a new line (idLinha 0) or updates the live line idLinha
    // of the quotation, with the unit price and total of the one price rule; returns the
    // line's key. The header totals are left alone (the frame's close recomputes them).
    // Throws DocumentRefused, writing nothing, when the quotation or the line went away
    // meanwhile, or the line was saved on another workstation since the window loaded
    // `loaded`; DatabaseError when the database refuses a value. Joins the caller's transaction.
    [[nodiscard]] qint64 SALVAR_ORCAMENTO_ITEM(qint64 idOrcamento, qint64 idLinha, const QuotationLine& line,
                                               const common::AuditStamp& stamp, const common::LoadedRecord& loaded = {});

    // The line's row, when it belongs to a quotation of the company.
    [[nodiscard]] std::optional<platform::Row> carregar(qint64 idLinha);
    // What a window showing the stored line loaded of it for its save: the columns the save writes.
    [[nodiscard]] static common::LoadedRecord loadedOf(const platform::RowReader& row);

    // EXCLUIR_ORCAMENTO_ITEM with CALCULA_SUBTOTAL_ORCAMENTO in one transaction; its
    // components stay as they are. DocumentRefused when the quotation went away meanwhile;
    // false when there is no such live line (the window tells orcamentoItemGoneMessage()).
    [[nodiscard]] bool EXCLUIR_ORCAMENTO_ITEM(qint64 idOrcamento, qint64 idLinha, const common::AuditStamp& stamp);

    // The live lines of the company's quotation in entry order, with the registered item's
    // external description (DESCRI_EXT_ITEM) beside the line's own columns.
    [[nodiscard]] platform::Query lista(qint64 idOrcamento);

private:
    platform::Database& m_db;
    qint64 m_idEmpresa;
};

// The line editor's typed boxes, by caption.
struct QuotationLineTexts {
    QString quantidade;     // "Quantidade"
    QString original;       // "Valor Unit.Orig."
    QString desconto;       // "% Desconto"
    QString frete;          // "Valor Frete"
    QString seguro;         // "Valor Seguro"
    QString outras;         // "Despesas Div."
    QString altura;         // "Alt.mm"
    QString largura;        // "Larg.mm"
    QString profundidade;   // "Prof.mm"
    QString diamInterno;    // "Ø Int."
    QString diamExterno;    // "Ø Ext."
    QString icms;           // "% ICMS"
    QString ipi;            // "% IPI"
    QString embalagem;      // "Qtde.Emb."
    QString vidaUtil;       // "Vida Útil Meses"
    QString peso;           // "Peso (KG)"
    QString comissao;       // "% Comissão"
    QString prazo;          // "Prazo de Entrega (em dias)"
    QString descricao;      // "Descrição Interna"
    QString codigo;         // "Desenho / Código Interno"
    QString revisao;        // "Revisão"
    QString status;         // "Status"
    QString consumidorFinal; // "Consumidor Final"
    QString obs;            // "Características do Item ( para pular linha CRTL+ENTER)"
};

// The boxes checked against their columns of ORCAMENTO_ITENS into the line (identifiers and
// flags left as they are), the delivery term first: numbers whose box is empty are 0, and the
// unit price and total the save derives from them must fit their columns too; quantity and
// unit price are not negative (the NF-e takes none). The refusal names the first box that
// does not fit.
[[nodiscard]] QString readQuotationLineTexts(platform::Database& db, const QuotationLineTexts& texts, QuotationLine& line);

// CALCULA_VALOR_SUBTOTAL_ITEM from the price boxes as typed (a box that is not a number
// counts as 0): the unit price and the line total, or the refusal naming the box whose value
// its column cannot hold, or the box the result would not fit. Never throws for what was typed.
struct QuotationLineRecalculation {
    QuotationLinePrice price;
    QString refusal;
};
[[nodiscard]] QuotationLineRecalculation CALCULA_VALOR_SUBTOTAL_ITEM(platform::Database& db, const QuotationLineTexts& texts);

// The columns SALVAR_ORCAMENTO_ITEM writes for a line (not the audit ones nor ID_ORCAMENTO).
[[nodiscard]] platform::ColumnValues quotationLineValues(const QuotationLine& line);

} // namespace sales
