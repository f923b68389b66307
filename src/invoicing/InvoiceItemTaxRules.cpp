#include "invoicing/InvoiceItemTaxRules.h"

#include "common/ExactPercent.h"
#include "common/NfeItemGroups.h"
#include "invoicing/InvoiceItemIcmsSt.h"
#include "invoicing/InvoiceItemTaxText.h"

#include <algorithm>
#include <utility>

namespace invoicing {

using namespace Qt::StringLiterals;
using platform::Decimal;
using namespace taxtext;

namespace {

const Decimal kHundred = Decimal::fromInt(100);
const QString kZero2 = u"0,00"_s;

void fillEmpty(QString& box, const QString& text)
{
    if (box.isEmpty())
        box = text;
}

// Whether the clerk typed the figure in that box: a step leaves it as typed.
bool typed(const InvoiceItemTaxBoxes& b, const QString& box)
{
    return b.typedFigures.contains(box);
}

// Writes a worked-out figure, unless the clerk typed it.
void workOut(const InvoiceItemTaxBoxes& b, QString& box, const QString& name, const QString& text)
{
    if (!typed(b, name))
        box = text;
}

bool positive(const std::optional<Decimal>& value)
{
    return value && *value > Decimal();
}

// A reduction applies when the box holds a positive percentage ("0,00" reads 0).
std::optional<Decimal> reduction(const InvoiceItemTaxBoxes& b)
{
    const auto r = read(b.txt_PercentReducao);
    if (positive(r) && b.txt_PercentReducao != kZero2)
        return r;
    return std::nullopt;
}

// IPI, PIS and COFINS alike: rate "0" zeroes base and value; a zero base with a positive
// rate takes the fallback; the value is rate % of the base. A value the clerk typed stands,
// whatever the rate (a change of the rate works it out again). The fallback looks at the base
// alone, never at the value an earlier run left, so every run gives the same value. Returns
// false when the rate zeroed the value.
bool rateOnBase(const QString& rateBox, QString& baseBox, QString& valueBox, const QString& fallback, bool valueTyped)
{
    if (rateBox == u"0"_s && !valueTyped) {
        baseBox = kZero2;
        valueBox = kZero2;
        return false;
    }
    const auto rate = read(rateBox);
    const auto base = read(baseBox);
    if (positive(rate) && base && base->isZero())
        baseBox = fallback;
    if (valueTyped)
        return true;
    if (isEmpty(rateBox)) {
        valueBox = kZero2;
    } else if (const auto current = read(baseBox); rate && current) {
        valueBox = money(common::exactPercentOf(*rate, *current));
    }
    return true;
}

bool noIcms(const InvoiceItemTaxBoxes& b)
{
    return b.txt_ICMS == u"0"_s || isEmpty(b.txt_ICMS);
}

// Whether the item's line carries an own ICMS, by the rule the invoice's totals and its NF-e
// text follow, so the ICMS left out of PIS and COFINS is the one the totals add.
bool carriesOwnIcms(const InvoiceItemTaxBoxes& b)
{
    return common::nfeIcmsCarriesOwn(b.cbo_CST_ICMS.section(u'-', 0, 0).trimmed());
}

// PIS and COFINS are taken on the working base less the ICMS the item carries: the one its box
// shows, typed or worked out, and none where its situation carries no own ICMS. An import's are
// its customs value.
void excludeCarriedIcms(InvoiceItemTaxBoxes& b)
{
    if (b.cbo_CFOP_Item.startsWith(u'3'))
        return;
    Decimal base = InvoiceItemTaxRules::workingBase(b);
    if (carriesOwnIcms(b)) {
        const auto icms = read(b.txt_ValICMSItem);
        if (!icms)
            return;
        base = base - *icms;
    }
    // A rate of "0" keeps its base zeroed.
    if (b.txt_PISItem != u"0"_s)
        workOut(b, b.txt_BC_PIS_Item, u"txt_BC_PIS_Item"_s, plain(base));
    if (b.txt_COFINSItem != u"0"_s)
        workOut(b, b.txt_vl_BC_COFINS_Item, u"txt_vl_BC_COFINS_Item"_s, plain(base));
}

// Zona Franca de Manaus: the ICMS is relieved and the bases are written zero.
bool relief(const InvoiceItemTaxBoxes& b)
{
    return b.cbo_CFOP_Item == u"6109"_s || b.cbo_CFOP_Item == u"6110"_s;
}

bool finalConsumerIpi(const InvoiceItemTaxBoxes& b, const std::optional<Decimal>& ipi)
{
    return ipi && !ipi->isZero() && b.cbo_consumidor_final == u"1 - Consumidor Final"_s;
}

// The own ICMS base the chain forms from the working base: with the final consumer's IPI
// (reduced with the base when a reduction applies), else the working base itself.
std::optional<Decimal> ownIcmsBase(const InvoiceItemTaxBoxes& b)
{
    const auto ipi = read(b.txt_vl_IPI_Item);
    if (!finalConsumerIpi(b, ipi))
        return b.Base_Calculo_Item;
    if (const auto r = reduction(b)) {
        const auto gross = read(b.Base_Calculo_Bruta);
        if (!gross)
            return std::nullopt;
        return common::exactPercentOf(kHundred - *r, *gross + *ipi).rounded(4);
    }
    return (*ipi + b.Base_Calculo_Item).rounded(2);
}

// A stored base comes back at the column's 2 places; when it is the chain's own base so
// rounded, the chain carries on with its own base at 4 places, as the first run did.
void ownBaseAtFourPlaces(QString& box, const std::optional<Decimal>& own)
{
    const auto shown = read(box);
    if (own && shown && *shown != *own && own->rounded(2) == *shown)
        box = plain4(*own);
}

} // namespace

void InvoiceItemTaxRules::CALCULA_BASE_ITENS(InvoiceItemTaxBoxes& b) const
{
    fillEmpty(b.txt_Qtde, u"0,0000"_s);
    for (QString* box : { &b.txt_ValorUnitario, &b.txt_ValorTotal, &b.txt_ValorDesconto_Item, &b.txt_OutrosItem, &b.txt_ValorFreteItem,
             &b.txt_ValorSeguroItem })
        fillEmpty(*box, kZero2);

    const auto quantity = read(b.txt_Qtde);
    const auto unit = read(b.txt_ValorUnitario);
    if (quantity && unit)
        b.txt_ValorTotal = money(*quantity * *unit);
    b.Base_Calculo_Bruta = grossBase(b);
    b.Base_Calculo_Item = read(b.Base_Calculo_Bruta).value_or(Decimal());

    if (const auto r = reduction(b)) {
        const Decimal base = b.Base_Calculo_Item;
        b.Base_Calculo_Item = read(money4(base - common::exactPercentOf(*r, base))).value_or(Decimal());
    }

    // PIS and COFINS are taken on the working base less the ICMS at the item's rate, until the
    // ICMS step takes off the ICMS the item then carries.
    const auto icms = read(b.txt_ICMS);
    Decimal pisCofinsBase = b.Base_Calculo_Item;
    if (carriesOwnIcms(b) && !isEmpty(b.txt_ICMS) && positive(icms))
        pisCofinsBase = b.Base_Calculo_Item - common::exactPercentOf(*icms, b.Base_Calculo_Item);
    workOut(b, b.txt_BC_PIS_Item, u"txt_BC_PIS_Item"_s, plain(pisCofinsBase));
    workOut(b, b.txt_vl_BC_COFINS_Item, u"txt_vl_BC_COFINS_Item"_s, plain(pisCofinsBase));

    workOut(b, b.txt_BaseCalcICMSItem, u"txt_BaseCalcICMSItem"_s, plain4(b.Base_Calculo_Item));
    workOut(b, b.txt_BC_IPI_Item, u"txt_BC_IPI_Item"_s, plain4(b.Base_Calculo_Item));
}

void InvoiceItemTaxRules::CALCULA_IPI_ITEM(InvoiceItemTaxBoxes& b) const
{
    if (!typed(b, u"txt_BC_IPI_Item"_s))
        ownBaseAtFourPlaces(b.txt_BC_IPI_Item, b.Base_Calculo_Item);
    // The relief zeroes the IPI base it was taken on: the IPI comes back on the working base
    // (reduced when a reduction applies), never on the gross one.
    const QString fallback = relief(b) && positive(b.Base_Calculo_Item) ? plain4(b.Base_Calculo_Item) : b.Base_Calculo_Bruta;
    if (!rateOnBase(b.txt_IPI, b.txt_BC_IPI_Item, b.txt_vl_IPI_Item, fallback, typed(b, u"txt_vl_IPI_Item"_s)))
        return;
    // The IPI as the box shows it, typed or worked out.
    const auto ipi = read(b.txt_vl_IPI_Item);
    if (!finalConsumerIpi(b, ipi) || typed(b, u"txt_BaseCalcICMSItem"_s))
        return;
    // A final consumer pays ICMS on the IPI too; with a reduction the base is the one the
    // "Convencional" substitution forms: gross base plus IPI, reduced.
    if (const auto r = reduction(b)) {
        const auto gross = read(b.Base_Calculo_Bruta);
        if (gross)
            b.txt_BaseCalcICMSItem = plain4(common::exactPercentOf(kHundred - *r, *gross + *ipi));
    } else {
        b.txt_BaseCalcICMSItem = plain(*ipi + b.Base_Calculo_Item);
    }
}

void InvoiceItemTaxRules::CALCULA_PIS_ITEM(InvoiceItemTaxBoxes& b) const
{
    rateOnBase(b.txt_PISItem, b.txt_BC_PIS_Item, b.txt_vl_PIS_Item, b.txt_ValorTotal, typed(b, u"txt_vl_PIS_Item"_s));
}

void InvoiceItemTaxRules::CALCULA_COFINS_ITEM(InvoiceItemTaxBoxes& b) const
{
    rateOnBase(b.txt_COFINSItem, b.txt_vl_BC_COFINS_Item, b.txt_vl_COFINS_Item, b.txt_ValorTotal, typed(b, u"txt_vl_COFINS_Item"_s));
}

void InvoiceItemTaxRules::CALCULA_II_ITEM(InvoiceItemTaxBoxes&) const { }

void InvoiceItemTaxRules::txt_aliq_icms_SN_LostFocus(InvoiceItemTaxBoxes& b) const
{
    if (isEmpty(b.txt_aliq_icms_SN)) {
        b.txt_vl_cred_icms_SN.clear();
        return;
    }
    const auto rate = read(b.txt_aliq_icms_SN);
    const auto gross = read(b.Base_Calculo_Bruta);
    if (rate && gross && positive(read(b.txt_ValorTotal)))
        b.txt_vl_cred_icms_SN = money(common::exactPercentOf(*rate, *gross));
}

void InvoiceItemTaxRules::CALCULA_ICMS_ITEM(InvoiceItemTaxBoxes& b)
{
    // Simples Nacional credit on the gross base.
    if (!isEmpty(b.txt_aliq_icms_SN)) {
        const auto rate = read(b.txt_aliq_icms_SN);
        const auto gross = read(b.Base_Calculo_Bruta);
        const auto total = read(b.txt_ValorTotal);
        if (rate && gross && total && !total->isZero())
            b.txt_vl_cred_icms_SN = money(common::exactPercentOf(*rate, *gross));
    }

    if (noIcms(b)) {
        b.txt_BaseCalcICMSItem = kZero2;
        b.txt_ValICMSItem = kZero2;
        b.Base_Calculo_Item = Decimal();
        CALCULA_ICMS_ST_ITEM(b);
        excludeCarriedIcms(b);
        return;
    }

    const auto rate = read(b.txt_ICMS);
    const bool relieved = relief(b);
    if (!typed(b, u"txt_BaseCalcICMSItem"_s))
        ownBaseAtFourPlaces(b.txt_BaseCalcICMSItem, ownIcmsBase(b));
    // A zero base falls back to the gross base; the test looks at the base alone, so a base
    // the relief zeroed in an earlier run does not zero the ICMS of the next. A relieved item
    // takes its own base again instead, so its ICMS stays the first run's.
    if (const auto base = read(b.txt_BaseCalcICMSItem); positive(rate) && base && !positive(base)) {
        if (const auto own = ownIcmsBase(b); relieved && positive(own)) {
            b.txt_BaseCalcICMSItem = plain4(*own);
        } else {
            b.txt_BaseCalcICMSItem = b.Base_Calculo_Bruta;
            b.Base_Calculo_Item = read(b.txt_BaseCalcICMSItem).value_or(Decimal());
        }
    }
    // The ICMS the clerk typed stays the item's, and is the substitution's own ICMS.
    if (!typed(b, u"txt_ValICMSItem"_s) && positive(rate)) {
        if (const auto base = read(b.txt_BaseCalcICMSItem))
            b.txt_ValICMSItem = money(common::exactPercentOf(*rate, *base));
    } else if (!typed(b, u"txt_ValICMSItem"_s) && rate) {
        b.txt_ValICMSItem = kZero2;
    }

    // Zona Franca de Manaus: the relief is recorded and the bases are zeroed. The PIS and
    // COFINS bases go at once where their own steps then take a zeroed base (the item total
    // under a positive rate), so leaving a box that runs the ICMS alone keeps them.
    if (relieved) {
        const auto total = read(b.txt_ValorTotal);
        const auto discount = read(b.txt_ValorDesconto_Item);
        const auto reliefRate = read(b.txt_Aliq_Deson_ICMS);
        if (total && discount && reliefRate)
            b.txt_vl_icms_deson_item = plain(common::exactPercentOf(*reliefRate, *total - *discount));
        b.txt_BaseCalcICMSItem = kZero2;
        b.txt_BC_IPI_Item = kZero2;
        b.txt_BC_PIS_Item = positive(read(b.txt_PISItem)) && b.txt_PISItem != u"0"_s ? b.txt_ValorTotal : kZero2;
        b.txt_vl_BC_COFINS_Item = positive(read(b.txt_COFINSItem)) && b.txt_COFINSItem != u"0"_s ? b.txt_ValorTotal : kZero2;
    }

    // DIFAL: a final consumer who is no ICMS contributor, in another state, without ICMS-ST.
    const auto base = read(b.txt_BaseCalcICMSItem);
    if (isEmpty(b.cbo_mod_BC_ICMS_ST) && !b.Cliente_Contribuinte_ICMS && firstCode(b.cbo_CFOP_Item) == 6
        && b.cbo_consumidor_final.startsWith(u'1') && positive(rate) && positive(base)) {
        const auto fcp = read(b.txt_aliq_fcp);
        const auto inter = read(b.txt_Aliq_ICMS_InterEstadual);
        const auto dest = read(b.txt_Aliq_Inter_ICMS_UF_Dest);
        const auto share = read(b.txt_Aliq_Provisorio_Part_ICMS);
        if (fcp && inter && dest && share) {
            b.txt_Valor_BC_ICMS_UF_Dest = money(*base);
            const Decimal destBase = read(b.txt_Valor_BC_ICMS_UF_Dest).value_or(Decimal());
            b.txt_Valor_ICMS_FCP_UF_Dest = money(common::exactPercentOf(*fcp, destBase));
            const Decimal difference = common::exactPercentOf(*dest, destBase) - common::exactPercentOf(*inter, destBase);
            b.txt_Valor_ICMS_InterUF_Dest = money(common::exactPercentOf(*share, difference));
            b.txt_Valor_ICMS_InterUF_Remet = money(common::exactPercentOf(kHundred - *share, difference));
        }
    }

    // FCP of the operation, on the gross base. A rate of 0 writes 0, never keeps an old value.
    if (isEmpty(b.txt_N17b_Aliq_ICMS_FCP)) {
        b.txt_N17c_Val_ICMS_FCP = kZero2;
    } else if (const auto fcp = read(b.txt_N17b_Aliq_ICMS_FCP); !fcp) {
        b.txt_N17c_Val_ICMS_FCP = kZero2;
    } else if (const auto gross = read(b.Base_Calculo_Bruta); gross) {
        b.txt_N17c_Val_ICMS_FCP = positive(gross) && positive(fcp) ? money(common::exactPercentOf(*fcp, *gross)) : kZero2;
    }

    CALCULA_ICMS_ST_ITEM(b);
    if (!relieved)
        excludeCarriedIcms(b);
}

void InvoiceItemTaxRules::CALCULA_ICMS_ST_ITEM(InvoiceItemTaxBoxes& b)
{
    if (isEmpty(b.txt_N23b_Aliq_FCP_ST))
        b.txt_N23b_Aliq_FCP_ST = u"0"_s;
    if (!positive(read(b.txt_ICMSSubs)) || b.chk_NFe_Destinada_Industrializacao)
        return;

    const std::optional<QString> uf = m_lookups.RETORNA_UF_ENDERECO_PRINCIPAL();
    if (!uf)
        m_notices << u"UF NÃO encontrada."_s;
    b.UF_Cliente = uf.value_or(QString());
    b.ID_NCM_Situacao = m_lookups.RETORNA_ID_NCM(b.cbo_NCM);
    b.ST_Excecao_NCM = !b.UF_Cliente.isEmpty() && m_lookups.RETORNA_ST_EXCECAO_NCM_ESTADO(b.ID_NCM_Situacao, b.UF_Cliente);
    if (b.ID_NCM_Situacao == 0)
        return;

    const bool otherState = b.UF_Cliente != b.UF_EMPRESA_LOGADA;
    if (b.cbo_consumidor_final.startsWith(u'1') && b.Cliente_Contribuinte_ICMS && otherState && b.ST_Excecao_NCM) {
        b.Tipo_Calc_ST_Cliente = m_lookups.RETORNA_TIPO_CALC_ST_ESTADO(b.UF_Cliente);
        InvoiceItemIcmsSt::rateDifference(b);
    }
    if (!b.cbo_consumidor_final.startsWith(u'0'))
        return;
    if (b.Cliente_Contribuinte_ICMS && b.ST_Excecao_NCM) {
        if (otherState && b.cbo_CRT.startsWith(u'3'))
            InvoiceItemIcmsSt::mvaWithReduction(b);
        else
            InvoiceItemIcmsSt::mvaWithoutReduction(b);
    }
}

void InvoiceItemTaxRules::MODULO_NOTA_IMPORTACAO(InvoiceItemTaxBoxes& b) const
{
    Decimal customs;
    if (!isEmpty(b.txt_Qtde) && !isEmpty(b.txt_ValorUnitario)) {
        const auto quantity = read(b.txt_Qtde);
        const auto unit = read(b.txt_ValorUnitario);
        if (!quantity || !unit)
            return;
        customs = (*quantity * *unit).rounded(2);
    }

    if (!isEmpty(b.txt_aliq_II_item)) {
        if (const auto duty = read(b.txt_aliq_II_item))
            b.txt_vl_II_Item = money(common::exactPercentOf(*duty, customs));
        b.txt_BC_II_Item = plain(customs);
    } else {
        b.txt_BC_II_Item = kZero2;
        b.txt_vl_II_Item = kZero2;
    }

    const auto duty = read(b.txt_vl_II_Item);
    if (!duty)
        return;
    const Decimal ipiBase = (*duty + customs).rounded(2);
    // The item's value is its quantity times its unit value; the duty is the item's own figure
    // (vII), which the invoice's value adds once.
    b.txt_ValorTotal = money(customs);
    b.txt_BC_IPI_Item = plain(ipiBase);
    b.txt_BC_PIS_Item = plain(customs);
    b.txt_vl_BC_COFINS_Item = plain(customs);

    CALCULA_IPI_ITEM(b);
    CALCULA_PIS_ITEM(b);
    CALCULA_COFINS_ITEM(b);

    const auto ipi = read(b.txt_vl_IPI_Item);
    const auto pis = read(b.txt_vl_PIS_Item);
    const auto cofins = read(b.txt_vl_COFINS_Item);
    const auto charges = read(b.txt_vl_desp_adu);
    const auto afrmm = read(b.txt_Valor_AFRMM);
    if (!ipi || !pis || !cofins || !charges || !afrmm)
        return;
    // The ICMS of an import is grossed up over its own rate from everything the goods cost.
    const Decimal grossUpSum = ipiBase + *ipi + *pis + *cofins + *charges + *afrmm;
    b.txt_OutrosItem = money(*charges + *afrmm);
    b.txt_Valor_AFRMM = money(*afrmm);
    b.txt_vl_desp_adu = money(*charges);

    const auto rate = read(b.txt_ICMS);
    Decimal icmsBase;
    if (positive(rate) && *rate < kHundred)
        icmsBase = (grossUpSum * kHundred).divided(kHundred - *rate, 2);
    Decimal beforeReduction = icmsBase;
    if (const auto r = reduction(b)) {
        // A reduced import base is grossed up at the fixed 8,8 %.
        icmsBase = (grossUpSum * kHundred).divided(kHundred - Decimal::fromUnscaled(88, 1), 2);
        beforeReduction = icmsBase;
        b.txt_BaseCalcICMSItem = money(icmsBase - common::exactPercentOf(*r, icmsBase));
    } else {
        b.txt_BaseCalcICMSItem = plain(icmsBase);
    }
    b.txt_BaseCalcICMSItem_AntesRed = plain(beforeReduction);
    if (const auto shown = read(b.txt_BaseCalcICMSItem); rate && shown)
        b.txt_ValICMSItem = money(common::exactPercentOf(*rate, *shown));
}

QString InvoiceItemTaxRules::grossBase(const InvoiceItemTaxBoxes& b)
{
    if (!positive(read(b.txt_Qtde)) || !positive(read(b.txt_ValorUnitario)))
        return u"0"_s;
    const auto total = read(b.txt_ValorTotal);
    const auto discount = read(b.txt_ValorDesconto_Item);
    const auto other = read(b.txt_OutrosItem);
    const auto freight = read(b.txt_ValorFreteItem);
    const auto insurance = read(b.txt_ValorSeguroItem);
    if (!total || !discount || !other || !freight || !insurance)
        return u"0"_s;
    // A return invoice leaves the other expenses out of the ICMS base.
    const bool devolucao = firstCode(b.cbo_finalidade_emissao) == 4;
    return money(*total - *discount + (devolucao ? Decimal() : *other) + *freight + *insurance);
}

Decimal InvoiceItemTaxRules::workingBase(const InvoiceItemTaxBoxes& b)
{
    Decimal base = read(grossBase(b)).value_or(Decimal());
    if (const auto r = reduction(b))
        base = read(money4(base - common::exactPercentOf(*r, base))).value_or(Decimal());
    return base;
}

namespace {

// A typed base with the box of the rate its step zeroes it by and the tax worked out on it, in
// the order the chain works them out.
struct TypedBase {
    QString base;
    QString InvoiceItemTaxBoxes::*baseText;
    QString rate;
    QString InvoiceItemTaxBoxes::*rateText;
    QString tax;
    QString InvoiceItemTaxBoxes::*taxText;
};

const std::vector<TypedBase>& typedBases()
{
    using B = InvoiceItemTaxBoxes;
    static const std::vector<TypedBase> bases = {
        { u"txt_BC_IPI_Item"_s, &B::txt_BC_IPI_Item, u"txt_IPI"_s, &B::txt_IPI, u"txt_vl_IPI_Item"_s, &B::txt_vl_IPI_Item },
        { u"txt_BaseCalcICMSItem"_s, &B::txt_BaseCalcICMSItem, u"txt_ICMS"_s, &B::txt_ICMS, u"txt_ValICMSItem"_s, &B::txt_ValICMSItem },
        { u"txt_BC_PIS_Item"_s, &B::txt_BC_PIS_Item, u"txt_PISItem"_s, &B::txt_PISItem, u"txt_vl_PIS_Item"_s, &B::txt_vl_PIS_Item },
        { u"txt_vl_BC_COFINS_Item"_s, &B::txt_vl_BC_COFINS_Item, u"txt_COFINSItem"_s, &B::txt_COFINSItem, u"txt_vl_COFINS_Item"_s,
            &B::txt_vl_COFINS_Item },
    };
    return bases;
}

// The text of a typeable figure's box; nothing for another box.
const QString* figureText(const QString& box, const InvoiceItemTaxBoxes& b)
{
    for (const TypedBase& typed : typedBases()) {
        if (box == typed.base)
            return &(b.*typed.baseText);
        if (box == typed.tax)
            return &(b.*typed.taxText);
    }
    return nullptr;
}

// What a base is worked out from besides the line and its own rate: a final consumer's ICMS
// base from the IPI, the PIS and COFINS bases from the ICMS the item carries and its situation.
QStringList baseInputs(const TypedBase& typed, const InvoiceItemTaxBoxes& b)
{
    if (typed.base == u"txt_BaseCalcICMSItem"_s && b.cbo_consumidor_final == u"1 - Consumidor Final"_s)
        return { u"txt_vl_IPI_Item"_s };
    if (typed.base == u"txt_BC_PIS_Item"_s || typed.base == u"txt_vl_BC_COFINS_Item"_s)
        return { u"txt_ValICMSItem"_s, u"cbo_CST_ICMS"_s };
    return {};
}

bool baseWorkedOutFrom(const TypedBase& typed, const QString& changed, const InvoiceItemTaxBoxes& b)
{
    static const QStringList line = { u"txt_Qtde"_s, u"txt_ValorUnitario"_s, u"txt_ValorTotal"_s, u"txt_ValorDesconto_Item"_s,
        u"txt_OutrosItem"_s, u"txt_ValorFreteItem"_s, u"txt_ValorSeguroItem"_s, u"txt_PercentReducao"_s };
    if (line.contains(changed))
        return true;
    // A rate of "0" (the ICMS's empty as well) zeroes its base.
    if (changed == typed.rate)
        return typed.base == u"txt_BaseCalcICMSItem"_s ? noIcms(b) : b.*typed.rateText == u"0"_s;
    // A figure it is worked out from changed, or anything that figure is worked out from.
    const QStringList inputs = baseInputs(typed, b);
    return std::ranges::any_of(inputs, [&](const QString& input) {
        return input == changed || InvoiceItemTaxRules::workedOutFrom(input, changed, b);
    });
}

} // namespace

bool InvoiceItemTaxRules::typeableFigure(const QString& box)
{
    return std::ranges::any_of(typedBases(), [&](const TypedBase& typed) { return typed.base == box || typed.tax == box; });
}

bool InvoiceItemTaxRules::workedOutFrom(const QString& figure, const QString& changed, const InvoiceItemTaxBoxes& b)
{
    if (b.cbo_CFOP_Item.startsWith(u'3') || relief(b))
        return true;
    for (const TypedBase& typed : typedBases()) {
        if (figure == typed.base)
            return baseWorkedOutFrom(typed, changed, b);
        if (figure == typed.tax)
            return changed == typed.base || changed == typed.rate || baseWorkedOutFrom(typed, changed, b);
    }
    return false;
}

QStringList InvoiceItemTaxRules::typedFiguresOf(const InvoiceItemTaxBoxes& stored)
{
    // Runs of its own: their warnings were the stored item's, never the clerk's.
    InvoiceItemTaxRules rules(m_lookups);
    const std::vector<InvoiceItemTaxStep> chain
        = stored.cbo_CFOP_Item.startsWith(u'3') ? std::vector { InvoiceItemTaxStep::MODULO_NOTA_IMPORTACAO } : wholeChain();
    QStringList typed;
    // Each run keeps the figures found typed so far, so a tax worked out from a typed base, or a
    // PIS base less a typed ICMS, is found worked out: one more found per run, in the chain's order.
    for (;;) {
        InvoiceItemTaxBoxes given = stored;
        given.typedFigures = typed;
        rules.run(chain, given);
        const auto differs = [&](const QString& box) {
            const QString& shown = *figureText(box, stored);
            const auto figure = read(shown);
            const auto worked = read(*figureText(box, given));
            // An empty box is no figure; a stored figure is the worked one at the column's cents.
            return !typed.contains(box) && !isEmpty(shown) && figure && !(worked && (*worked == *figure || worked->rounded(2) == *figure));
        };
        QString found;
        for (const TypedBase& figure : typedBases()) {
            if (differs(figure.base)) {
                found = figure.base;
                break;
            }
            if (differs(figure.tax)) {
                found = figure.tax;
                break;
            }
        }
        if (found.isEmpty())
            return typed;
        typed << found;
    }
}

std::vector<InvoiceItemTaxStep> InvoiceItemTaxRules::wholeChain()
{
    using S = InvoiceItemTaxStep;
    return { S::CALCULA_BASE_ITENS, S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM,
        S::CALCULA_II_ITEM };
}

std::vector<InvoiceItemTaxStep> InvoiceItemTaxRules::stepsOnLeaving(const QString& box, const InvoiceItemTaxBoxes& b)
{
    using S = InvoiceItemTaxStep;
    static const QStringList importOrChain = { u"txt_ValorUnitario"_s, u"txt_ValorDesconto_Item"_s, u"txt_ValorFreteItem"_s,
        u"txt_ValorSeguroItem"_s, u"txt_ICMS"_s, u"txt_PercentReducao"_s, u"txt_IPI"_s, u"txt_PISItem"_s, u"txt_COFINSItem"_s };
    static const QStringList icmsAlone = { u"txt_Aliq_Deson_ICMS"_s, u"txt_vl_icms_deson_item"_s, u"txt_aliq_fcp"_s,
        u"txt_N17b_Aliq_ICMS_FCP"_s, u"txt_Aliq_ICMS_InterEstadual"_s, u"txt_Aliq_Inter_ICMS_UF_Dest"_s, u"txt_Aliq_Provisorio_Part_ICMS"_s,
        u"txt_Valor_BC_ICMS_UF_Dest"_s, u"txt_aliquota_MVA_ST"_s, u"txt_aliquota_Red_ST"_s, u"txt_CalcICMSSubstitItem"_s,
        u"txt_ICMSSubs"_s };
    static const QStringList importAlone = { u"txt_aliq_II_item"_s, u"txt_Valor_AFRMM"_s, u"txt_vl_desp_adu"_s };

    const bool import = b.cbo_CFOP_Item.startsWith(u'3');
    if (importOrChain.contains(box))
        return import ? std::vector { S::MODULO_NOTA_IMPORTACAO } : wholeChain();
    if (box == u"txt_OutrosItem"_s || box == u"txt_Qtde"_s)
        return wholeChain();
    // An emptied figure is no figure: it is worked out again, as the item's other boxes give it.
    if (const QString* figure = figureText(box, b); figure && isEmpty(*figure))
        return import ? std::vector { S::MODULO_NOTA_IMPORTACAO } : wholeChain();
    if (box == u"txt_BaseCalcICMSItem"_s)
        return { S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM, S::CALCULA_II_ITEM };
    // The ICMS leaves the PIS and COFINS bases without it: what changes the ICMS the item carries
    // works them out again. A typed IPI is in a final consumer's ICMS base and in the
    // substitution's base; a typed ICMS is the substitution's own ICMS.
    if (box == u"txt_BC_IPI_Item"_s && !import)
        return { S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM };
    if (box == u"txt_BC_IPI_Item"_s)
        return { S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM };
    // An import works its taxes out from its own boxes.
    if (import && (box == u"txt_vl_IPI_Item"_s || box == u"txt_ValICMSItem"_s || box == u"cbo_CST_ICMS"_s || box == u"txt_vl_PIS_Item"_s
                      || box == u"txt_vl_COFINS_Item"_s))
        return {};
    if (box == u"txt_vl_IPI_Item"_s)
        return { S::CALCULA_IPI_ITEM, S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM };
    if (box == u"txt_ValICMSItem"_s || box == u"cbo_CST_ICMS"_s)
        return { S::CALCULA_ICMS_ITEM, S::CALCULA_PIS_ITEM, S::CALCULA_COFINS_ITEM };
    if (box == u"txt_BC_PIS_Item"_s || box == u"txt_vl_PIS_Item"_s)
        return { S::CALCULA_PIS_ITEM };
    if (box == u"txt_vl_BC_COFINS_Item"_s || box == u"txt_vl_COFINS_Item"_s)
        return { S::CALCULA_COFINS_ITEM };
    if (icmsAlone.contains(box))
        return { S::CALCULA_ICMS_ITEM };
    if (importAlone.contains(box))
        return { S::MODULO_NOTA_IMPORTACAO };
    if (box == u"txt_vl_IOF_Item"_s)
        return { S::CALCULA_II_ITEM };
    if (box == u"txt_aliq_icms_SN"_s)
        return { S::CREDITO_ICMS_SIMPLES };
    return {};
}

void InvoiceItemTaxRules::run(const std::vector<InvoiceItemTaxStep>& steps, InvoiceItemTaxBoxes& b)
{
    for (const InvoiceItemTaxStep step : steps) {
        switch (step) {
        case InvoiceItemTaxStep::CALCULA_BASE_ITENS:
            CALCULA_BASE_ITENS(b);
            break;
        case InvoiceItemTaxStep::CALCULA_IPI_ITEM:
            CALCULA_IPI_ITEM(b);
            break;
        case InvoiceItemTaxStep::CALCULA_ICMS_ITEM:
            CALCULA_ICMS_ITEM(b);
            break;
        case InvoiceItemTaxStep::CALCULA_PIS_ITEM:
            CALCULA_PIS_ITEM(b);
            break;
        case InvoiceItemTaxStep::CALCULA_COFINS_ITEM:
            CALCULA_COFINS_ITEM(b);
            break;
        case InvoiceItemTaxStep::CALCULA_II_ITEM:
            CALCULA_II_ITEM(b);
            break;
        case InvoiceItemTaxStep::MODULO_NOTA_IMPORTACAO:
            MODULO_NOTA_IMPORTACAO(b);
            break;
        case InvoiceItemTaxStep::CREDITO_ICMS_SIMPLES:
            txt_aliq_icms_SN_LostFocus(b);
            break;
        }
    }
}

std::optional<Decimal> InvoiceItemTaxRules::VALOR_TRIB(const InvoiceItemTaxBoxes& b)
{
    const auto ipi = read(b.txt_vl_IPI_Item);
    const auto icms = read(b.txt_ValICMSItem);
    const auto pis = read(b.txt_vl_PIS_Item);
    const auto cofins = read(b.txt_vl_COFINS_Item);
    if (!ipi || !icms || !pis || !cofins)
        return std::nullopt;
    return *ipi + *icms + *pis + *cofins;
}

QStringList InvoiceItemTaxRules::takeNotices()
{
    return std::exchange(m_notices, {});
}

} // namespace invoicing
