#pragma once

#include <QWidget>

namespace invoicing {

// The "Observações | Cancelamento | Totais" page of the invoice window: the notes and fiscal
// note, the referenced invoice, the marketplace, the access key and its XML buttons, the
// last-change lines, the cancellation, the hand-off, the second save button and the 29
// total boxes TXT_TOTAL_NF_0 … TXT_TOTAL_NF_28.
class InvoiceNotesFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTotalBoxes = 29;

    explicit InvoiceNotesFrame(QWidget* parent = nullptr);

    static QString totalBoxName(int element);

private:
    QWidget* buildNotes();
    QWidget* buildTotals();
};

} // namespace invoicing
