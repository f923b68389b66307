#pragma once

#include <QDate>
#include <QString>

namespace desk {

// The ten arguments of IMPRIMIR_RELATORIO, in their order. The launcher changes none of them.
struct ReportRequest {
    QString key;
    QDate startDate;
    QDate endDate;
    // True: payable titles; false: receivable ones (only the financial reports read it).
    bool payables = false;
    // Identifiers separated by commas (only "Itens_Cotacao" reads it).
    QString identifiers;
    double recordId = 0;
    // Above 0: the viewer's zoom, as a whole number (a half goes to the even neighbour).
    double zoom = 0;
    // True: printed at once, with no preview.
    bool print = false;
    double documentId = 0;
    // Not read.
    bool spare = false;
};

} // namespace desk
