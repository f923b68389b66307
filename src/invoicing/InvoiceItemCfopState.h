#pragma once

#include "invoicing/InvoiceItemMessage.h"
#include "platform/text/Decimal.h"

#include <QMap>
#include <QString>

#include <vector>

namespace invoicing {

// Background of a rate box: the design colour, or the colour of a rate the CFOP imposes.
enum class RateBoxColour { Normal, Imposed };

// What the item's CFOP sets beside the tax boxes: the code combos it fills and their
// identifiers, the imposed rates and flags of the CFOP last loaded, the rate boxes' colours
// (by box name) and the messages to show. The window reads the header's destination into it.
struct InvoiceItemCfopState {
    qint64 ID_CFOP_Sel = 0;
    qint64 ID_Origem_Sel = 0;
    qint64 ID_CST_ICMS_Sel = 0;
    qint64 ID_CST_IPI_Sel = 0;
    qint64 ID_CST_PIS_Sel = 0;
    qint64 ID_CST_COFINS_Sel = 0;
    qint64 ID_CELI_Sel = 0;
    QString cbo_OrigemMP;
    QString cbo_CST_ICMS;
    QString cbo_CST_IPI;
    QString cbo_CST_PIS;
    QString cbo_CST_COFINS;
    QString cbo_CELI;
    QString cbo_destino_operacao;

    platform::Decimal Aliq_ICMS_Imposta;
    platform::Decimal Aliq_IPI_Imposta;
    platform::Decimal Aliq_PIS_Imposta;
    platform::Decimal Aliq_COFINS_Imposta;
    platform::Decimal Aliq_Reducao_BC_ICMS;
    bool Impor_ICMS_CFOP = false;
    bool Impor_IPI_CFOP = false;
    bool Impor_PIS_CFOP = false;
    bool Impor_COFINS_CFOP = false;
    bool CFOP_Do_Modelo = false;
    // The CFOP grants the Simples credit but the company has no credit rate registered: the
    // window asks whether to register it.
    bool creditoSimplesSemCadastro = false;

    QMap<QString, RateBoxColour> colours;
    std::vector<InvoiceItemMessage> messages;
};

} // namespace invoicing
