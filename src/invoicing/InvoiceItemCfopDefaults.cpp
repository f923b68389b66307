/*
 * Turns a chosen CFOP into an item's default tax codes, imposed rates and messages, then has the
 * tax rules recalculate the item. The CFOP state carries the chosen id, codes, flags, box colours
 * and queued messages from step to step, while the tax boxes hold the texts that the rules
 * receive. A change of text only clears or prepares; a pick resolves the id, loads the CFOP row,
 * applies the special cases and runs the whole chain last. The model's default CFOP goes through
 * the same two steps, change first and pick second.
 */
#include "invoicing/InvoiceItemCfopDefaults.h"

#include "common/LookupKinds.h"
#include "common/LookupRoutinesCompanies.h"
#include "common/LookupRoutinesFiscal.h"
#include "fiscal/RateBoxText.h"
#include "invoicing/InvoiceItemTaxRules.h"
#include "invoicing/InvoiceItemTaxText.h"
#include "platform/data/Database.h"

namespace invoicing {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

const QString kDica = u"DICA..."_s;

// Resets the six code ids together with their texts, so an id and the text shown for it can't
// disagree. Imposed rates and flags are left to the caller.
void clearCodes(InvoiceItemCfopState& s)
{
    s.ID_Origem_Sel = s.ID_CST_ICMS_Sel = s.ID_CST_IPI_Sel = s.ID_CST_PIS_Sel = s.ID_CST_COFINS_Sel = s.ID_CELI_Sel = 0;
    for (QString* combo : { &s.cbo_OrigemMP, &s.cbo_CST_ICMS, &s.cbo_CST_IPI, &s.cbo_CST_PIS, &s.cbo_CST_COFINS, &s.cbo_CELI })
        combo->clear();
}

// An imposed rate replaces the box's text and marks it; otherwise the text stays.
void impose(InvoiceItemCfopState& s, bool imposed, const Decimal& rate, const QString& name, QString& box)
{
    if (imposed)
        box = fiscal::rateBoxText(rate);
    s.colours[name] = imposed ? RateBoxColour::Imposed : RateBoxColour::Normal;
}

} // namespace

void InvoiceItemCfopDefaults::cbo_CFOP_Item_Change(InvoiceItemCfopState& s, InvoiceItemTaxBoxes& b)
{
    // Only an emptied box drops the id. With other text the previous id stays, so LIMPA_DADOS_CFOP
    // returns at once and the loaded codes remain until a CFOP is picked.
    if (b.cbo_CFOP_Item.isEmpty())
        s.ID_CFOP_Sel = 0;
    LIMPA_DADOS_CFOP(s);
    // CFOPs starting with 3 are entries from abroad. Their two import boxes get a zero only when
    // blank, so an amount already typed survives.
    if (b.cbo_CFOP_Item.startsWith(u'3')) {
        if (b.txt_vl_desp_adu.isEmpty())
            b.txt_vl_desp_adu = u"0,00"_s;
        if (b.txt_Valor_AFRMM.isEmpty())
            b.txt_Valor_AFRMM = u"0,00"_s;
    }
}

void InvoiceItemCfopDefaults::cbo_CFOP_Item_Click(platform::Database& db, qint64 idEmpresa, InvoiceItemCfopState& s, InvoiceItemTaxBoxes& b,
    InvoiceItemTaxRules& rules, std::optional<qint64> idCfop)
{
    // An id given by the caller wins over the text. Blank text gives 0, with which
    // CARREGA_DADOS_CFOP returns without touching anything.
    s.ID_CFOP_Sel = idCfop ? *idCfop : b.cbo_CFOP_Item.isEmpty() ? 0 : common::RETORNA_ID_CFOP(db, b.cbo_CFOP_Item);
    CARREGA_DADOS_CFOP(db, idEmpresa, s, b, rules);
    // The item shows the CFOP's ICMS situation: the chain works the PIS and COFINS bases out under it.
    b.cbo_CST_ICMS = s.cbo_CST_ICMS;
    // Sales to the Zona Franca de Manaus carry a 7 % relief.
    if (b.cbo_CFOP_Item == u"6109"_s || b.cbo_CFOP_Item == u"6110"_s) {
        // Set before the chain runs at the end, so the calculation sees the relief.
        b.txt_Aliq_Deson_ICMS = u"7"_s;
        s.messages.push_back(
            { u"Aliquota de 7% de Desoneração. Referente ao Envio a Zona Franca de Manaus."_s, kDica, InvoiceItemMessage::Icon::Warning });
    }
    // This only queues a message: the CFOP stays chosen and the chain still runs.
    if (VERIFICA_CFOP_OPERACAO_INTERNA(s, b))
        s.messages.push_back({ u"Esse CFOP não condiz com Operação Interna."_s, u"ERRO."_s, InvoiceItemMessage::Icon::Error });
    rules.run(InvoiceItemTaxRules::wholeChain(), b);
}

void InvoiceItemCfopDefaults::CARREGA_DADOS_CFOP(
    platform::Database& db, qint64 idEmpresa, InvoiceItemCfopState& s, InvoiceItemTaxBoxes& b, InvoiceItemTaxRules& rules)
{
    if (s.ID_CFOP_Sel == 0)
        return;
    const auto row = db.selectOne(u"SELECT * FROM CFOP WHERE ID_CFOP = ? AND EXCLUIDO = ?"_s, { s.ID_CFOP_Sel, false });
    // Cleared before the row is tested, so a CFOP that is missing or marked EXCLUIDO leaves no
    // codes, rates or flags of the previous one in the state.
    clearCodes(s);
    s.Aliq_ICMS_Imposta = s.Aliq_IPI_Imposta = s.Aliq_PIS_Imposta = s.Aliq_COFINS_Imposta = s.Aliq_Reducao_BC_ICMS = Decimal();
    s.Impor_ICMS_CFOP = s.Impor_IPI_CFOP = s.Impor_PIS_CFOP = s.Impor_COFINS_CFOP = false;
    if (!row)
        return;

    s.ID_Origem_Sel = row->int64(u"ID_ORIGEM"_s);
    s.ID_CST_ICMS_Sel = row->int64(u"ID_CST_ICMS"_s);
    s.ID_CST_IPI_Sel = row->int64(u"ID_CST_IPI"_s);
    s.ID_CST_PIS_Sel = row->int64(u"ID_CST_PIS"_s);
    s.ID_CST_COFINS_Sel = row->int64(u"ID_CST_COFINS"_s);
    s.ID_CELI_Sel = row->int64(u"ID_CELI"_s);
    // An id of 0 means the CFOP sets no such code; its text is left empty without a lookup.
    s.cbo_OrigemMP = s.ID_Origem_Sel ? common::RETORNA_ORIGEM(db, s.ID_Origem_Sel) : QString();
    s.cbo_CST_ICMS = s.ID_CST_ICMS_Sel ? common::RETORNA_CST_ICMS(db, s.ID_CST_ICMS_Sel) : QString();
    s.cbo_CST_IPI = s.ID_CST_IPI_Sel ? common::RETORNA_CST_IPI(db, s.ID_CST_IPI_Sel) : QString();
    s.cbo_CST_PIS = s.ID_CST_PIS_Sel ? common::RETORNA_CST_PIS(db, s.ID_CST_PIS_Sel) : QString();
    s.cbo_CST_COFINS = s.ID_CST_COFINS_Sel ? common::RETORNA_CST_COFINS(db, s.ID_CST_COFINS_Sel) : QString();
    s.cbo_CELI = s.ID_CELI_Sel ? common::RETORNA_CELI(db, s.ID_CELI_Sel, common::kCeliCodigo) : QString();

    s.Aliq_ICMS_Imposta = row->decimal(u"Aliq_ICMS"_s);
    s.Aliq_IPI_Imposta = row->decimal(u"Aliq_IPI"_s);
    s.Aliq_PIS_Imposta = row->decimal(u"Aliq_PIS"_s);
    s.Aliq_COFINS_Imposta = row->decimal(u"Aliq_COFINS"_s);
    s.Aliq_Reducao_BC_ICMS = row->decimal(u"Aliq_Reducao_BC_ICMS"_s);
    s.Impor_ICMS_CFOP = row->flag(u"Impor_ICMS"_s);
    s.Impor_IPI_CFOP = row->flag(u"Impor_IPI"_s);
    s.Impor_PIS_CFOP = row->flag(u"Impor_PIS"_s);
    s.Impor_COFINS_CFOP = row->flag(u"Impor_COFINS"_s);

    impose(s, s.Impor_ICMS_CFOP, s.Aliq_ICMS_Imposta, u"txt_ICMS"_s, b.txt_ICMS);
    // The reduction has no flag of its own: it is imposed with ICMS and only when above 0. With
    // ICMS imposed at 18 and a reduction of 0, the ICMS box becomes 18 while the reduction box
    // keeps its text and normal colour.
    const bool imposedReduction = s.Impor_ICMS_CFOP && s.Aliq_Reducao_BC_ICMS > Decimal();
    impose(s, imposedReduction, s.Aliq_Reducao_BC_ICMS, u"txt_PercentReducao"_s, b.txt_PercentReducao);
    impose(s, s.Impor_IPI_CFOP, s.Aliq_IPI_Imposta, u"txt_IPI"_s, b.txt_IPI);
    impose(s, s.Impor_PIS_CFOP, s.Aliq_PIS_Imposta, u"txt_PISItem"_s, b.txt_PISItem);
    impose(s, s.Impor_COFINS_CFOP, s.Aliq_COFINS_Imposta, u"txt_COFINSItem"_s, b.txt_COFINSItem);
    // No notice when the CFOP comes from the invoice's model, as the user did not pick it.
    if ((s.Impor_ICMS_CFOP || s.Impor_IPI_CFOP || s.Impor_PIS_CFOP || s.Impor_COFINS_CFOP) && !s.CFOP_Do_Modelo)
        s.messages.push_back({ u"Uma ou mais Aliquota(s) foram impostas."_s, kDica, InvoiceItemMessage::Icon::Warning });

    s.creditoSimplesSemCadastro = false;
    // A registered credit rate replaces the box even when it is 0; when the lookup returns none,
    // the box stays and the flag records it.
    if (row->flag(u"Aproveitamento_SIMPLES"_s)) {
        if (const auto credit = common::RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA(db, idEmpresa))
            b.txt_aliq_icms_SN = fiscal::rateBoxText(*credit);
        else
            s.creditoSimplesSemCadastro = true;
    }

    // Reached only when a row was found. A direct caller gets just these five calculations;
    // copying the ICMS situation and running the whole chain belong to cbo_CFOP_Item_Click.
    rules.CALCULA_ICMS_ITEM(b);
    rules.CALCULA_ICMS_ST_ITEM(b);
    rules.CALCULA_IPI_ITEM(b);
    rules.CALCULA_PIS_ITEM(b);
    rules.CALCULA_COFINS_ITEM(b);
}

void InvoiceItemCfopDefaults::LIMPA_DADOS_CFOP(InvoiceItemCfopState& s)
{
    if (s.ID_CFOP_Sel != 0)
        return;
    clearCodes(s);
    // Only the marks go back to normal; the rate texts stay in their boxes.
    for (const QString& box : { u"txt_ICMS"_s, u"txt_IPI"_s, u"txt_PISItem"_s, u"txt_COFINSItem"_s })
        s.colours[box] = RateBoxColour::Normal;
}

bool InvoiceItemCfopDefaults::VERIFICA_CFOP_OPERACAO_INTERNA(const InvoiceItemCfopState& s, const InvoiceItemTaxBoxes& b)
{
    // For an internal operation, 6102 gives true, 1102 and 5102 give false, and a blank CFOP gives
    // true. The destination must match this text exactly.
    return s.cbo_destino_operacao == u"1 - Operação interna"_s && !b.cbo_CFOP_Item.startsWith(u'1') && !b.cbo_CFOP_Item.startsWith(u'5');
}

void InvoiceItemCfopDefaults::ADICIONANDO_CFOP_PADRAO_PELO_MODELO(platform::Database& db, qint64 idEmpresa, qint64 idNotaFiscalSaida,
    InvoiceItemCfopState& s, InvoiceItemTaxBoxes& b, InvoiceItemTaxRules& rules)
{
    // Filtering by company means another company's invoice counts as not found.
    const auto invoice = db.selectOne(u"SELECT ID_MODELO_NFe FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ? AND ID_EMPRESA = ?"_s,
        { idNotaFiscalSaida, idEmpresa });
    if (!invoice || invoice->int64(u"ID_MODELO_NFe"_s) == 0)
        return;
    const auto model = db.selectOne(
        u"SELECT ID_CFOP_PADRAO FROM NOTA_FISCAL_SAIDA_MODELOS WHERE ID_MODELO_NFe = ?"_s, { invoice->int64(u"ID_MODELO_NFe"_s) });
    s.CFOP_Do_Modelo = false;
    const qint64 idCfop = model ? model->int64(u"ID_CFOP_PADRAO"_s) : 0;
    if (idCfop <= 0)
        return;
    // The text goes in first because both calls below read it.
    b.cbo_CFOP_Item = common::RETORNA_CFOP(db, idCfop);
    cbo_CFOP_Item_Change(s, b);
    // Set before the pick, since CARREGA_DADOS_CFOP tests it to hold back the imposed-rates
    // notice.
    s.CFOP_Do_Modelo = true;
    cbo_CFOP_Item_Click(db, idEmpresa, s, b, rules, idCfop);
}

void InvoiceItemCfopDefaults::ADICIONANDO_ALIQ_SIMPLES(platform::Database& db, qint64 idEmpresa, InvoiceItemTaxBoxes& b)
{
    const auto regime = taxtext::firstCode(b.cbo_CRT);
    if (!regime || *regime >= 3)
        return;
    const auto credit = common::RETORNA_CREDITO_ICMS_SIMPLES_EMPRESA(db, idEmpresa);
    // Unlike the load of a CFOP, a rate of 0 leaves the box as it is, and a missing rate raises no
    // flag.
    if (credit && *credit > Decimal())
        b.txt_aliq_icms_SN = fiscal::rateBoxText(*credit);
}

} // namespace invoicing
