#pragma once

#include "invoicing/InvoiceHeaderRecord.h"

#include <QStringList>

#include <vector>

// Which controls of the invoice window hold which part of the header, and which ones its
// switching routines treat together, by objectName.
namespace invoicing {

// A box that shows and takes one text of the header.
struct Binding {
    const char* objectName;
    QString InvoiceHeader::*member;
};

[[nodiscard]] const std::vector<Binding>& headerBindings();
// TXT_TOTAL_NF_0 … TXT_TOTAL_NF_28.
[[nodiscard]] QStringList totalBoxes();
// The total boxes no save stores, shown and never typed: figures worked out from the stored
// items alone, and the IPI given back, always 0 (no item carries returned IPI).
[[nodiscard]] QStringList workedOutTotalBoxes();
// What HABILITA_CAMPOS and DESABILITA_CAMPOS switch.
[[nodiscard]] QStringList fieldNames();
// What LIMPA_TEXT_NOTA_FISCAL_SAIDA empties besides the bound boxes.
[[nodiscard]] QStringList clearedNames();
// The previous, next, new, edit and search buttons.
[[nodiscard]] const QStringList& mainButtons();
// What the state check enables for a live invoice and locks for a cancelled or returned one.
[[nodiscard]] const QStringList& stateButtons();
// The buttons the rule after a browse step switches.
[[nodiscard]] const QStringList& itemButtons();

} // namespace invoicing
