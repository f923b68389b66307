#pragma once

#include "platform/text/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace sales {

// What the header stores as chosen or typed, without a check: the references kept beside
// the combos (0 for none) and the texts (empty for null).
struct QuotationHeaderFields {
    qint64 idEntidade = 0;
    qint64 idEntidadeEnd = 0;
    qint64 idEntidadeContato = 0;
    qint64 idFormaPgto = 0;
    qint64 idEntidadeTransp = 0;
    QString tipoFrete;
    QString obs;
    QString status;
};

// A quotation header as the window hands it to the save, already checked.
struct QuotationHeader {
    QuotationHeaderFields fields;
    std::optional<QDate> prazo; // validity of the proposal
    platform::Decimal descontoGeral;
    qint64 prazoEntregaPadrao = 0; // whole days
    bool prazoDiasUteisPadrao = true;
};

} // namespace sales
