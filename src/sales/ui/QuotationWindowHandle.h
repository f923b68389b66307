#pragma once

#include <QtGlobal>

namespace sales {

// What the follow-up agenda asks of the quotation window (Form_Orcamento), which it reaches
// through the window registry by its name.
class QuotationWindowHandle {
public:
    virtual ~QuotationWindowHandle() = default;

    // Opens the company's quotation of that key as a double-click on it in the quotation list
    // would, whatever quotation the window held, and brings the window to the front.
    virtual void openQuotation(qint64 idOrcamento) = 0;
};

} // namespace sales
