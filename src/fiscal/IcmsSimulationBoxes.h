#pragma once

#include <QString>

namespace fiscal {

// What the tax simulation shows, as the texts of its boxes: the options of the sale, the
// two value boxes, the rates filled in for the two states, and the result boxes the ICMS
// situation rule writes. An empty result text is a box the rule left alone.
struct IcmsSimulationBoxes {
    bool consumidorFinal = false;
    bool contribuinteIcms = true;
    bool emitenteSimples = false;
    bool origemInterna = true;
    bool st = false;

    QString ufOrigem;
    QString ufDestino;
    // TIPO_CALC_ST of the destination state, as stored.
    QString tipoCalcStDestino;

    QString valorProduto;
    QString aliqIpi;

    QString icmsInterno;
    QString aliqInterestadual;
    QString icmsRedBc;
    QString fecp;
    QString icmsStRedBc;
    QString icmsMva;
    QString icmsMvaAjustada;
    QString icmsMvaAjustada4;

    QString valorIpi;
    QString valorBc;
    QString valorIcms;
    QString valorBcSt;
    QString valorIcmsSt;
    QString valorFecp;
    QString valorDifal;
    QString valorNfe;
    QString resultado;
};

} // namespace fiscal
