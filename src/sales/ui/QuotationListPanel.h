#pragma once

class QWidget;

namespace sales {

// The list panel "Frame_Orcamento" of Form_Orcamento: customer and date filters, the
// quotation list, the selected quotation's lines, the print options and the list buttons,
// each found by its objectName. The window connects them.
[[nodiscard]] QWidget* buildQuotationListPanel();

} // namespace sales
