/*
 * Decides which ICMS substitution case an invoice item falls into and fills its rate boxes on the
 * way. The evaluation goes in stages: the customer's state and NCM row through the lookups, two
 * rate readings from the database, then the shared situation rule; a stage that cannot go on
 * returns the outcome gathered so far. Rates and looked-up values go into the caller's boxes,
 * while colours, messages and the situation travel in the Outcome. So some boxes may already have
 * changed when the situation comes back as None.
 */
#include "invoicing/InvoiceItemIcmsSituation.h"

#include "common/IcmsRates.h"
#include "fiscal/RateBoxText.h"

namespace invoicing {

using namespace Qt::StringLiterals;
using fiscal::IcmsSituation;
using fiscal::IcmsSituationRule;
using Icon = InvoiceItemMessage::Icon;

namespace {

const QString kInformativoSt = u"Informativo S.T."_s;

// These three situations fill one more box and end the evaluation before the state's calculation
// method is asked.
bool isMva(IcmsSituation situation)
{
    return situation == IcmsSituation::AdjustedMva4 || situation == IcmsSituation::AdjustedMva || situation == IcmsSituation::OriginalMva;
}

} // namespace

const QStringList& InvoiceItemIcmsSituation::LIMPAR_COR_ALIQUOTAS_ICMS_SITUACOES()
{
    static const QStringList boxes = { u"txt_IPI"_s, u"txt_BaseCalcICMSItem"_s, u"txt_PercentReducao"_s, u"txt_ICMS"_s,
        u"txt_ValICMSItem"_s, u"txt_aliq_icms_SN"_s, u"txt_vl_cred_icms_SN"_s, u"txt_vl_ICMS_op"_s, u"txt_aliq_dif_icms_op"_s,
        u"txt_vl_icms_dif"_s, u"txt_aliquota_MVA_ST"_s, u"txt_aliquota_Red_ST"_s, u"txt_CalcICMSSubstitItem"_s, u"txt_ICMSSubs"_s,
        u"txt_ValICMSSubstitItem"_s, u"txt_aliq_BC_OP"_s, u"txt_vl_BC_ST_Ret"_s, u"txt_vl_ST_Retido"_s, u"txt_vl_BC_ST_UF_Dest"_s,
        u"txt_vl_icms_ST_UF"_s, u"txt_N23a_vBC_FCP_ST"_s, u"txt_N23b_Aliq_FCP_ST"_s, u"txt_N23d_VL_FCP_ST"_s, u"txt_N26a_pST"_s,
        u"txt_N27a_VL_BC_FCP_ST_Ret"_s, u"txt_N27b_Aliq_FCP_ST_Ret"_s, u"txt_N27d_VL_FCP_ST_Ret"_s, u"txt_Aliq_Deson_ICMS"_s,
        u"txt_vl_icms_deson_item"_s, u"txt_Valor_BC_ICMS_UF_Dest"_s, u"txt_aliq_fcp"_s, u"txt_Aliq_Inter_ICMS_UF_Dest"_s,
        u"txt_Aliq_ICMS_InterEstadual"_s, u"txt_Aliq_Provisorio_Part_ICMS"_s, u"txt_Valor_ICMS_FCP_UF_Dest"_s,
        u"txt_Valor_ICMS_InterUF_Dest"_s, u"txt_Valor_ICMS_InterUF_Remet"_s };
    return boxes;
}

InvoiceItemIcmsSituation::Outcome InvoiceItemIcmsSituation::DESCOBRIR_ALIQUOTAS_ICMS_SITUACOES(
    platform::Database& db, InvoiceItemStLookups& lookups, InvoiceItemTaxBoxes& b, const QString& origem)
{
    Outcome out;
    // Returns before coloursReset is set and before any lookup, so the boxes and their colours
    // stay as they were.
    if (b.chk_NFe_Destinada_Industrializacao) {
        out.messages.push_back({ u"NOTA FISCAL NÃO SUJEITA A SUBSTITUIÇÃO TRIBUTÁRIA."_s, kInformativoSt, Icon::Information });
        return out;
    }
    out.coloursReset = true;

    // A missing state only warns: the NCM is still looked up, so one run can report both as not
    // found.
    const std::optional<QString> uf = lookups.RETORNA_UF_ENDERECO_PRINCIPAL();
    if (!uf)
        out.messages.push_back({ u"UF NÃO encontrada."_s, u"ATENÇÃO"_s, Icon::Warning });
    b.UF_Cliente = uf.value_or(QString());
    b.ID_NCM_Situacao = lookups.RETORNA_ID_NCM(b.cbo_NCM);
    // Without a state the register is not asked and the item counts as not subject to ST.
    b.ST_Excecao_NCM = !b.UF_Cliente.isEmpty() && lookups.RETORNA_ST_EXCECAO_NCM_ESTADO(b.ID_NCM_Situacao, b.UF_Cliente);
    if (b.ID_NCM_Situacao == 0) {
        out.messages.push_back({ u"NCM NÃO ENCONTRADO."_s, kInformativoSt, Icon::Error });
        return out;
    }

    // The customer's state's own rates, and those of a sale from the company's state to it.
    const common::IcmsRatesLookup customer = common::lookupIcmsRates(db, b.UF_Cliente, b.cbo_NCM, b.UF_Cliente);
    const common::IcmsRatesLookup company = common::lookupIcmsRates(db, b.UF_EMPRESA_LOGADA, b.cbo_NCM, b.UF_Cliente);
    for (const auto* lookup : { &customer, &company }) {
        if (lookup->ncmException)
            out.messages.push_back({ common::ncmExceptionNotice(), u" "_s, Icon::Information });
    }

    // The simulation's rule decides; a consumer combo without code 0 or 1 takes no path.
    const bool finalConsumer = b.cbo_consumidor_final.startsWith(u'1');
    // Leaving here keeps the notices gathered so far but writes no rate box.
    if (!finalConsumer && !b.cbo_consumidor_final.startsWith(u'0'))
        return out;
    // An empty origin gives a null character, which matches none of the four codes below and so
    // counts as internal; a text starting with "2" does not.
    const QChar origin = origem.isEmpty() ? QChar() : origem.front();
    fiscal::IcmsSimulationBoxes sale;
    sale.consumidorFinal = finalConsumer;
    sale.contribuinteIcms = b.Cliente_Contribuinte_ICMS;
    // Any text not starting with "3", an empty one included, counts as Simples.
    sale.emitenteSimples = !b.cbo_CRT.startsWith(u'3');
    sale.origemInterna = !(origin == u'1' || origin == u'2' || origin == u'6' || origin == u'7');
    sale.st = b.ST_Excecao_NCM;
    sale.ufOrigem = b.UF_EMPRESA_LOGADA;
    sale.ufDestino = b.UF_Cliente;
    // Whether a path applies does not depend on the destination's method.
    sale.tipoCalcStDestino = IcmsSituationRule::kConvencional;
    // First pass: it tells whether there is a path and whether it is an MVA one. Other paths are
    // evaluated again below with the state's real method.
    const IcmsSituation path = IcmsSituationRule::situationOf(sale);
    if (path == IcmsSituation::None)
        return out;

    // The order is kept for the window: seven names on an MVA path, six otherwise, the MVA box
    // standing fourth.
    out.painted = { u"txt_IPI"_s, u"txt_PercentReducao"_s, u"txt_ICMS"_s };
    if (isMva(path))
        out.painted << u"txt_aliquota_MVA_ST"_s;
    out.painted << u"txt_aliquota_Red_ST"_s << u"txt_ICMSSubs"_s << u"txt_aliq_fcp"_s;
    // Only the interstate rate comes from the company's lookup; the other rates are the customer's
    // state's own.
    b.txt_ICMS = fiscal::rateBoxText(company.rates.ICMS_INTER_ESTADUAL);
    b.txt_PercentReducao = fiscal::rateBoxText(customer.rates.ICMS_RED_BC);
    b.txt_aliq_fcp = fiscal::rateBoxText(customer.rates.FECP);
    b.txt_ICMSSubs = fiscal::rateBoxText(customer.rates.ICMS_INTERNO);
    b.txt_aliquota_Red_ST = fiscal::rateBoxText(customer.rates.ICMS_ST_RED_BC);

    if (isMva(path)) {
        out.situation = path;
        // The last branch can only be OriginalMva, since isMva admits just three situations. On
        // other paths this box keeps what it held.
        b.txt_aliquota_MVA_ST = fiscal::rateBoxText(path == IcmsSituation::AdjustedMva4 ? customer.rates.ICMS_MVA_AJUSTADA_4
                : path == IcmsSituation::AdjustedMva                                    ? customer.rates.ICMS_MVA_AJUSTADA
                                                                                        : customer.rates.ICMS_MVA);
        out.messages.push_back({ IcmsSituationRule::situationText(path), kInformativoSt, Icon::Information });
        return out;
    }

    // The method is stored in the boxes too, where InvoiceItemIcmsSt::rateDifference reads it to
    // choose its calculation.
    b.Tipo_Calc_ST_Cliente = lookups.RETORNA_TIPO_CALC_ST_ESTADO(b.UF_Cliente);
    sale.tipoCalcStDestino = b.Tipo_Calc_ST_Cliente;
    out.situation = IcmsSituationRule::situationOf(sale);
    QString text = IcmsSituationRule::situationText(out.situation);
    // The item's notice of the 52/17 method closes with a period.
    if (out.situation == IcmsSituation::RateDifferenceConvenio5217 && !text.endsWith(u'.'))
        text += u'.';
    // A situation without text adds no message but is still returned in the outcome.
    if (!text.isEmpty())
        out.messages.push_back({ text, u"Informativo"_s, Icon::Information });
    return out;
}

} // namespace invoicing
