#pragma once

#include "platform/text/Decimal.h"

#include <QString>

namespace sales {

// One quotation line as the line frame hands it to the save, already read from its boxes.
// The unit price after discount and the line total are not here: the save derives them by
// the one price rule (QuotationLinePrice), so a stored line always obeys it.
struct QuotationLine {
    qint64 idItem = 0; // 0: a free-text line described by descricao and codigo
    qint64 idUnidade = 0;
    qint64 idNcm = 0;
    qint64 idVendedor = 0;
    qint64 idRastreio = 0;
    QString descricao;
    QString codigo;
    QString revisao;
    QString obs;
    QString status;
    QString consumidorFinal;
    platform::Decimal quantidade;
    platform::Decimal altura;
    platform::Decimal largura;
    platform::Decimal profundidade;
    platform::Decimal diamInterno;
    platform::Decimal diamExterno;
    platform::Decimal aliqIcms;
    platform::Decimal aliqIpi;
    platform::Decimal quantEmbalagens;
    platform::Decimal vidaUtil;
    platform::Decimal pesoAcabado;
    platform::Decimal valorFrete;
    platform::Decimal valorSeguro;
    platform::Decimal valorOutras;
    platform::Decimal percentualRep;
    platform::Decimal valorUnitarioOriginal;
    platform::Decimal aliqDesconto;
    int prazoEntrega = 0; // whole days
    bool prazoDiasUteis = true;
    bool destinadaProducao = false;
};

} // namespace sales
