// NF-e files of items worked out by the item's own tax rules and saved as the item editor saves
// them, added up here as the file's reader adds them, from the written file alone: each item's
// product value against its quantity times its unit value, each total of W02 and W04c against
// the items' fields it totals, and the invoice's value (vNF) against W02's fields. Both engines.
#include "InvoiceItemTaxTestSupport.h"
#include "NfeFixture.h"

#include "common/AuditStamp.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/InvoiceItemTaxRules.h"
#include "platform/data/Database.h"
#include "platform/text/Decimal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>

#include <algorithm>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using invoicing::InvoiceItemRecord;
using invoicing::InvoiceItemTaxBoxes;
using invoicing::InvoiceItemTaxRules;
using invoicing::test::BoxText;
using invoicing::test::FakeStLookups;
using nfe_text_test::NfeFixture;
using nfe_text_test::RecordingQuestions;
using platform::Decimal;

namespace {

// The ICMS groups of the layout's current version, as its reader reads them.
const QHash<QString, QStringList>& icmsLayout()
{
    static const QHash<QString, QStringList> layout = [] {
        const auto f = [](const char* names) { return QString::fromLatin1(names).split(u' '); };
        return QHash<QString, QStringList> {
            {u"N02"_s, f("orig CST modBC vBC pICMS vICMS pFCP vFCP")},
            {u"N03"_s, f("orig CST modBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST "
                         "pFCPST vFCPST")},
            {u"N04"_s, f("orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP vICMSDeson motDesICMS indDeduzDeson")},
            {u"N05"_s, f("orig CST modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS "
                         "indDeduzDeson")},
            {u"N06"_s, f("orig CST vICMSDeson motDesICMS indDeduzDeson")},
            {u"N07"_s, f("orig CST modBC pRedBC vBC pICMS vICMSOp pDif vICMSDif vICMS vBCFCP pFCP vFCP")},
            {u"N08"_s, f("orig CST vBCSTRet pST vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet vICMSEfet "
                         "vICMSSubstituto")},
            {u"N09"_s, f("orig CST modBC pRedBC vBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST "
                         "vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS indDeduzDeson")},
            {u"N10"_s, f("orig CST modBC vBC pRedBC pICMS vICMS vBCFCP pFCP vFCP modBCST pMVAST pRedBCST vBCST pICMSST vICMSST "
                         "vBCFCPST pFCPST vFCPST vICMSDeson motDesICMS indDeduzDeson")},
            {u"N10c"_s, f("orig CSOSN pCredSN vCredICMSSN")},
            {u"N10d"_s, f("orig CSOSN")},
            {u"N10e"_s, f("orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST pCredSN vCredICMSSN")},
            {u"N10f"_s, f("orig CSOSN modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST vFCPST")},
            {u"N10g"_s, f("orig CSOSN vBCSTRet pST vICMSSTRet vBCFCPSTRet pFCPSTRet vFCPSTRet pRedBCEfet vBCEfet pICMSEfet "
                          "vICMSEfet vICMSSubstituto")},
            {u"N10h"_s, f("orig CSOSN modBC vBC pRedBC pICMS vICMS modBCST pMVAST pRedBCST vBCST pICMSST vICMSST vBCFCPST pFCPST "
                          "vFCPST pCredSN vCredICMSSN")},
        };
    }();
    return layout;
}

const QStringList kW02 = QString::fromLatin1("vBC vICMS vICMSDeson vFCP vBCST vST vFCPST vFCPSTRet vProd vFrete vSeg vDesc vII vIPI "
                                             "vIPIDevol vPIS vCOFINS vOutro vNF vTotTrib")
                             .split(u' ');
const QStringList kW04c = {u"vFCPUFDest"_s, u"vICMSUFDest"_s, u"vICMSUFRemet"_s};

Decimal fileAmount(const QString& text)
{
    return text.isEmpty() ? Decimal() : Decimal::fromSql(text).value_or(Decimal::fromInt(-999999));
}

// What the file's reader adds up, and each sum that does not add up.
struct ReaderSums {
    QHash<QString, Decimal> items;   // by the total's name
    QHash<QString, Decimal> totals;  // W02 and W04c as written
    Decimal deductedRelief;
    QStringList faults;
};

ReaderSums readerSums(const QStringList& lines)
{
    ReaderSums sums;
    int item = 0;
    for (const QString& line : lines) {
        QStringList v = line.split(u'|');
        const QString record = v.takeFirst();
        const auto field = [&](int position) { return fileAmount(v.value(position)); }; // 0-based after the identifier
        if (record == u"H"_s) {
            ++item;
        } else if (record == u"I"_s) {
            const Decimal quantityTimesUnit = (field(7) * field(8)).rounded(2);
            const Decimal apart = field(9) - quantityTimesUnit;
            if (apart > Decimal::fromCents(1) || -apart > Decimal::fromCents(1))
                sums.faults << u"item %1: vProd %2, qCom x vUnCom %3"_s.arg(item).arg(v.value(9), quantityTimesUnit.toSql());
            if (v.value(18) == u"1"_s)
                sums.items[u"vProd"_s] += field(9);
            sums.items[u"vFrete"_s] += field(14);
            sums.items[u"vSeg"_s] += field(15);
            sums.items[u"vDesc"_s] += field(16);
            sums.items[u"vOutro"_s] += field(17);
        } else if (icmsLayout().contains(record)) {
            QHash<QString, QString> named;
            const QStringList& names = icmsLayout().value(record);
            if (v.size() - 1 != names.size())
                sums.faults << u"item %1: %2 carries %3 fields, the layout %4"_s.arg(item).arg(record).arg(v.size() - 1).arg(names.size());
            for (int i = 0; i < names.size(); ++i)
                named[names[i]] = v.value(i);
            for (const char* name : {"vBC", "vICMS", "vICMSDeson", "vFCP", "vBCST", "vFCPST", "vFCPSTRet"})
                sums.items[QString::fromLatin1(name)] += fileAmount(named.value(QString::fromLatin1(name)));
            sums.items[u"vST"_s] += fileAmount(named.value(u"vICMSST"_s));
            const Decimal relief = fileAmount(named.value(u"vICMSDeson"_s));
            if (!relief.isZero() && named.value(u"indDeduzDeson"_s) != u"0"_s && named.value(u"indDeduzDeson"_s) != u"1"_s)
                sums.faults << u"item %1: vICMSDeson without indDeduzDeson"_s.arg(item);
            if (named.value(u"indDeduzDeson"_s) == u"1"_s)
                sums.deductedRelief += relief;
            // The ST is its base at the ST rate less the own ICMS the line carries; its FCP is the
            // FCP-ST rate on its own base, apart.
            const auto percent = [&](const char* rate, const char* base) {
                return (fileAmount(named.value(QString::fromLatin1(rate))) * fileAmount(named.value(QString::fromLatin1(base)))
                           * Decimal::fromUnscaled(1, 2))
                    .rounded(2);
            };
            if (names.contains(u"vICMS"_s) && !fileAmount(named.value(u"pICMSST"_s)).isZero()) {
                Decimal st = percent("pICMSST", "vBCST") - fileAmount(named.value(u"vICMS"_s));
                st = st.isNegative() ? Decimal() : st;
                if (st != fileAmount(named.value(u"vICMSST"_s)))
                    sums.faults << u"item %1: vICMSST %2, vBCST x pICMSST - vICMS %3"_s.arg(item).arg(named.value(u"vICMSST"_s), st.toSql());
            }
            if (percent("pFCPST", "vBCFCPST") != fileAmount(named.value(u"vFCPST"_s)))
                sums.faults << u"item %1: vFCPST %2 is not vBCFCPST x pFCPST"_s.arg(item).arg(named.value(u"vFCPST"_s));
        } else if (record == u"O07"_s) {
            sums.items[u"vIPI"_s] += field(1);
        } else if (record == u"P"_s) {
            sums.items[u"vII"_s] += field(2);
        } else if (record == u"Q02"_s || record == u"Q03"_s) {
            sums.items[u"vPIS"_s] += field(3);
        } else if (record == u"Q05"_s) {
            sums.items[u"vPIS"_s] += field(1);
        } else if (record == u"S02"_s || record == u"S03"_s) {
            sums.items[u"vCOFINS"_s] += field(3);
        } else if (record == u"S05"_s) {
            sums.items[u"vCOFINS"_s] += field(1);
        } else if (record == u"NA"_s) {
            sums.items[u"vFCPUFDest"_s] += field(6);
            sums.items[u"vICMSUFDest"_s] += field(7);
            sums.items[u"vICMSUFRemet"_s] += field(8);
        } else if (record == u"W02"_s) {
            for (int i = 0; i < kW02.size(); ++i)
                sums.totals[kW02[i]] = field(i);
        } else if (record == u"W04c"_s) {
            for (int i = 0; i < kW04c.size(); ++i)
                sums.totals[kW04c[i]] = field(i);
        }
    }
    for (const QString& name : kW02 + kW04c) {
        if (name == u"vNF"_s || name == u"vTotTrib"_s)
            continue;
        if (sums.items.value(name) != sums.totals.value(name))
            sums.faults << u"%1: items %2, total %3"_s.arg(name, sums.items.value(name).toSql(), sums.totals.value(name).toSql());
    }
    const auto w = [&](const char* name) { return sums.totals.value(QString::fromLatin1(name)); };
    const Decimal value = w("vProd") - w("vDesc") - sums.deductedRelief + w("vST") + w("vFCPST") + w("vFrete") + w("vSeg") + w("vOutro")
        + w("vII") + w("vIPI") + w("vIPIDevol");
    if (value != w("vNF"))
        sums.faults << u"vNF %1, the reader's sum %2"_s.arg(w("vNF").toSql(), value.toSql());
    return sums;
}

#define TYPED(field, text) BOX(field, text)

// One item: what the clerk typed, its situation code and the customer the rules see.
struct Line {
    std::vector<BoxText> typed;
    QString cst = u"00"_s;
    bool contributor = true;
    QString customerState = u"SP"_s;
    QString method = u"Convencional"_s;
    bool relieved = false;
};

struct FileCase {
    std::string name;
    std::vector<Line> items;
    // Totals the file must hold, by W02 field.
    std::vector<std::pair<QString, const char*>> totals;
    bool consumerWithoutIe = false;
    QString destination = u"2 - Operação interestadual"_s;
};

std::vector<BoxText> with(std::vector<BoxText> boxes, const std::vector<BoxText>& more)
{
    boxes.insert(boxes.end(), more.begin(), more.end());
    return boxes;
}

// 10 x 100,00 with ICMS 18, IPI 10, PIS 1,65 and COFINS 7,6.
std::vector<BoxText> sale(const char* cfop = "5102")
{
    return {TYPED(txt_Qtde, "10"), TYPED(txt_ValorUnitario, "100,00"), TYPED(txt_ICMS, "18"), TYPED(txt_IPI, "10"),
        TYPED(txt_PISItem, "1,65"), TYPED(txt_COFINSItem, "7,6"), BoxText {&InvoiceItemTaxBoxes::cbo_CFOP_Item, QString::fromLatin1(cfop)}};
}

// The ST boxes, with or without FCP-ST.
std::vector<BoxText> st(bool fcp)
{
    return {TYPED(txt_aliquota_MVA_ST, "40"), TYPED(txt_ICMSSubs, "18"),
        BoxText {&InvoiceItemTaxBoxes::txt_N23b_Aliq_FCP_ST, fcp ? u"2"_s : u"0"_s}};
}

// Every box of the situation filled, as a clerk leaves them when changing the situation.
std::vector<BoxText> everyRateLeft(const char* crt)
{
    return with(with(sale(), st(true)), {TYPED(txt_N17b_Aliq_ICMS_FCP, "2"), TYPED(txt_aliq_icms_SN, "2,56"),
                                             BoxText {&InvoiceItemTaxBoxes::cbo_CRT, QString::fromLatin1(crt)}});
}

std::vector<FileCase> cases()
{
    std::vector<FileCase> all;
    all.push_back({"plain sale", {{sale()}}, {{u"vBC"_s, "1000.00"}, {u"vICMS"_s, "180.00"}, {u"vNF"_s, "1100.00"}}});
    // The single-phase fuel situations (02, 15, 53, 61) have no group the file writes: their stop is
    // tested below.
    for (const char* cst : {"00", "10", "20", "30", "40", "41", "50", "51", "60", "70", "90"}) {
        Line line {everyRateLeft("3 - Regime Normal"), QString::fromLatin1(cst)};
        if (QByteArray(cst) == "20" || QByteArray(cst) == "70")
            line.typed.push_back(TYPED(txt_PercentReducao, "10"));
        all.push_back({std::string("CST ") + cst, {line}, {}});
    }
    // No own ICMS in the line: none in the totals, whatever the rate left in its box.
    all.push_back({"CST 41 adds no ICMS", {{sale(), u"41"_s}}, {{u"vBC"_s, "0.00"}, {u"vICMS"_s, "0.00"}, {u"vNF"_s, "1100.00"}}});
    for (const char* csosn : {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"})
        all.push_back({std::string("CSOSN ") + csosn, {{everyRateLeft("1 - Simples Nacional"), QString::fromLatin1(csosn)}}, {}});

    // Each ST method, with and without FCP-ST.
    const BoxText finalConsumer = TYPED(cbo_consumidor_final, "1 - Consumidor Final");
    for (const bool fcp : {false, true}) {
        const std::string suffix = fcp ? " with FCP-ST" : " without FCP-ST";
        all.push_back({"ST MVA without reduction" + suffix, {{with(sale(), st(fcp)), u"10"_s}},
            fcp ? std::vector<std::pair<QString, const char*>> {{u"vST"_s, "97.20"}, {u"vFCPST"_s, "30.80"}, {u"vNF"_s, "1228.00"}}
                : std::vector<std::pair<QString, const char*>> {{u"vST"_s, "97.20"}, {u"vFCPST"_s, "0.00"}, {u"vNF"_s, "1197.20"}}});
        all.push_back({"ST MVA with reduction" + suffix,
            {{with(with(sale("6102"), st(fcp)), {TYPED(cbo_CRT, "3 - Regime Normal"), TYPED(txt_PercentReducao, "10")}), u"70"_s,
                true, u"RJ"_s}},
            {}});
        all.push_back({"ST Convencional" + suffix, {{with(with(sale("6102"), st(fcp)), {finalConsumer}), u"10"_s, true, u"RJ"_s}}, {}});
        all.push_back({"ST Convenio 52/17" + suffix,
            {{with(with(sale("6102"), st(fcp)), {finalConsumer}), u"10"_s, true, u"RJ"_s, u"Convenio 52/17"_s}}, {}});
        all.push_back({"CSOSN 202" + suffix,
            {{with(with(sale(), st(fcp)), {TYPED(cbo_CRT, "1 - Simples Nacional")}), u"202"_s}}, {}});
    }

    all.push_back({"FCP on the own ICMS", {{with(sale(), {TYPED(txt_N17b_Aliq_ICMS_FCP, "2")})}}, {{u"vFCP"_s, "20.00"}}});
    const Line difal {with(sale("6102"), {finalConsumer, TYPED(txt_ICMS, "12"), TYPED(txt_aliq_fcp, "2"),
                                            TYPED(txt_Aliq_ICMS_InterEstadual, "12"), TYPED(txt_Aliq_Inter_ICMS_UF_Dest, "18"),
                                            TYPED(txt_Aliq_Provisorio_Part_ICMS, "100")}),
        u"00"_s, false, u"MG"_s};
    all.push_back({"DIFAL", {difal}, {}, true});
    // The same item's destination shares on an invoice whose line writes none (its customer an
    // ICMS contributor, or the operation within the state): no NA, none in W04c.
    const std::vector<std::pair<QString, const char*>> noShares {{u"vFCPUFDest"_s, "0.00"}, {u"vICMSUFDest"_s, "0.00"},
        {u"vICMSUFRemet"_s, "0.00"}};
    all.push_back({"DIFAL figures, the customer a contributor", {difal}, noShares});
    all.push_back({"DIFAL figures, an operation within the state", {difal}, noShares, true, u"1 - Operação interna"_s});

    const std::vector<BoxText> import {TYPED(cbo_CFOP_Item, "3102"), TYPED(txt_Qtde, "10"), TYPED(txt_ValorUnitario, "100,00"),
        TYPED(txt_aliq_II_item, "10"), TYPED(txt_IPI, "10"), TYPED(txt_PISItem, "2,1"), TYPED(txt_COFINSItem, "9,65"),
        TYPED(txt_ICMS, "18"), TYPED(txt_vl_desp_adu, "50"), TYPED(txt_Valor_AFRMM, "25")};
    // Products 1.000,00 + duty 100,00 + IPI on 1.100,00 110,00 + customs charges and AFRMM 75,00.
    all.push_back({"import with duty, IPI, PIS/COFINS, customs charges and AFRMM", {{import}},
        {{u"vProd"_s, "1000.00"}, {u"vII"_s, "100.00"}, {u"vIPI"_s, "110.00"}, {u"vOutro"_s, "75.00"}, {u"vNF"_s, "1285.00"}}});
    all.push_back({"import with ICMS alone",
        {{{TYPED(cbo_CFOP_Item, "3102"), TYPED(txt_Qtde, "10"), TYPED(txt_ValorUnitario, "100,00"), TYPED(txt_ICMS, "18")}}},
        {{u"vProd"_s, "1000.00"}, {u"vNF"_s, "1000.00"}}});

    const Line relieved {{TYPED(cbo_CFOP_Item, "6109"), finalConsumer, TYPED(txt_Qtde, "10"), TYPED(txt_ValorUnitario, "100,00"),
                             TYPED(txt_Aliq_Deson_ICMS, "7"), TYPED(txt_ICMS, "12"), TYPED(txt_IPI, "10"), TYPED(txt_PISItem, "1,65"),
                             TYPED(txt_COFINSItem, "7,6")},
        u"40"_s, false, u"AM"_s, u"Convencional"_s, true};
    all.push_back({"relieved item", {relieved}, {{u"vICMS"_s, "0.00"}, {u"vICMSDeson"_s, "70.00"}, {u"vNF"_s, "1030.00"}}});

    const Line charges {with(sale(), {TYPED(txt_ValorDesconto_Item, "15,00"), TYPED(txt_OutrosItem, "7,00"),
        TYPED(txt_ValorFreteItem, "30,00"), TYPED(txt_ValorSeguroItem, "4,00")})};
    all.push_back({"freight, insurance, discount and other charges", {charges},
        {{u"vFrete"_s, "30.00"}, {u"vSeg"_s, "4.00"}, {u"vDesc"_s, "15.00"}, {u"vOutro"_s, "7.00"}}});

    const Line stWithFcp {with(sale(), st(true)), u"10"_s};
    all.push_back({"two items: ST with FCP-ST and a relieved one", {stWithFcp, relieved}, {}});
    all.push_back({"three items: an import, CST 41 and ST with charges", {{import}, {sale(), u"41"_s}, {with(charges.typed, st(true)), u"10"_s}},
        {}});
    return all;
}

class NfeFileAddsUp : public ::testing::Test {
protected:
    NfeFileAddsUp()
    {
        // No instalments: the bill's rule is another test's.
        for (const qint64 title : m_fixture.titleIds)
            m_fixture.set(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, title, u"EXCLUIDO"_s, true);
    }

    qint64 code(const char* table, const QString& value)
    {
        const QString t = QString::fromLatin1(table);
        return m_fixture.code(t, u"ID_"_s + t, u"COD_"_s + t, value);
    }

    // The item as the rules work it out and the editor saves it.
    void save(const Line& line)
    {
        FakeStLookups lookups;
        lookups.uf = line.customerState;
        lookups.method = line.method;
        InvoiceItemTaxRules rules(lookups);
        InvoiceItemTaxBoxes b = invoicing::test::emptyItem(line.typed);
        b.Cliente_Contribuinte_ICMS = line.contributor;
        const bool import = b.cbo_CFOP_Item.startsWith(u'3');
        rules.run(import ? std::vector {invoicing::InvoiceItemTaxStep::MODULO_NOTA_IMPORTACAO} : InvoiceItemTaxRules::wholeChain(), b);

        InvoiceItemRecord r;
        r.ID_NF_Saida = NfeFixture::kInvoiceId;
        r.ID_Item_Sel = 1001;
        r.cbo_Produtos = u"PARAFUSO SEXTAVADO M8"_s;
        for (const invoicing::test::StoredBox& stored : invoicing::test::storedBoxes())
            r.*stored.column = b.*stored.box;
        r.ID_CFOP_Sel = m_fixture.code(u"CFOP"_s, u"ID_CFOP"_s, u"CFOP"_s, b.cbo_CFOP_Item);
        r.ID_NCM_Sel = m_fixture.code(u"NCM"_s, u"ID_NCM"_s, u"NCM"_s, u"73181500"_s);
        r.ID_Unidade_Sel = m_fixture.code(u"UNIDADES"_s, u"ID_Unidade"_s, u"Unidade"_s, u"UN"_s);
        r.ID_Origem_Sel = m_fixture.code(u"ORIGEM"_s, u"ID_ORIGEM"_s, u"COD_ORIGEM"_s, import ? u"1"_s : u"0"_s);
        r.ID_CST_ICMS_Sel = code("CST_ICMS", line.cst);
        r.ID_CST_IPI_Sel = code("CST_IPI", u"50"_s);
        r.ID_CST_PIS_Sel = code("CST_PIS", u"01"_s);
        r.ID_CST_COFINS_Sel = code("CST_COFINS", u"01"_s);
        if (line.relieved)
            r.ID_Motivo_Deson_Sel = m_fixture.code(u"MOTIVO_DESON_ICMS"_s, u"ID_MOTIVO_DESON_ICMS"_s, u"Motivo_Deson_ICMS"_s,
                u"7 - SUFRAMA"_s);
        const auto saved = invoicing::saveInvoiceItem(m_fixture.db(), m_fixture.companyId, r,
            common::AuditStamp {QDate(2024, 3, 5), QTime(10, 0), u"TESTE"_s});
        ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    }

    // The invoice's items replaced by the case's, saved to its customer and operation.
    void replaceItems(const FileCase& c)
    {
        m_fixture.db().execute(u"UPDATE NOTA_FISCAL_SAIDA_ITENS SET EXCLUIDO = ? WHERE ID_NOTA_FISCAL_SAIDA = ?"_s,
            {true, NfeFixture::kInvoiceId});
        m_fixture.set(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, m_fixture.recipientId, u"Contribuinte_ICMS"_s, !c.consumerWithoutIe);
        m_fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId, u"DESTINO_OPERACAO"_s, c.destination);
        for (const Line& line : c.items)
            save(line);
    }

    // The invoice's items replaced by the case's, and its file written.
    QStringList write(const FileCase& c)
    {
        replaceItems(c);
        RecordingQuestions questions;
        const QStringList lines = m_fixture.generate(m_fixture.options(), questions);
        std::string artifact = "adds-up " + c.name + ".txt";
        std::ranges::replace(artifact, '/', '-');
        nfe_text_test::keepArtifact(m_fixture.outputPath(), artifact.c_str());
        EXPECT_FALSE(lines.isEmpty()) << "not written: " << questions.noticeTexts().join(u" / "_s).toStdString();
        return lines;
    }

    void setInvoice(const QString& column, const char* amount)
    {
        m_fixture.set(u"NOTA_FISCAL_SAIDA"_s, u"ID_NOTA_FISCAL_SAIDA"_s, NfeFixture::kInvoiceId, column,
            QVariant::fromValue(*Decimal::fromSql(QString::fromLatin1(amount))));
    }

    // The stop of a run that wrote no file; empty when it wrote one.
    QString stop()
    {
        RecordingQuestions questions;
        const bool written = !m_fixture.generate(m_fixture.options(), questions).isEmpty();
        EXPECT_EQ(QFile::exists(m_fixture.outputPath()), written);
        return written ? QString() : questions.noticeTexts().join(u"\n"_s);
    }

    NfeFixture m_fixture;
};

TEST_F(NfeFileAddsUp, EveryFileAddsUpAsItsReaderAddsIt)
{
    int written = 0;
    for (const FileCase& c : cases()) {
        SCOPED_TRACE(c.name);
        const QStringList lines = write(c);
        if (lines.isEmpty())
            continue;
        ++written;
        const ReaderSums sums = readerSums(lines);
        EXPECT_TRUE(sums.faults.isEmpty()) << sums.faults.join(u"; "_s).toStdString();
        for (const auto& [name, expected] : c.totals) {
            EXPECT_EQ(sums.totals.value(name), *Decimal::fromSql(QString::fromLatin1(expected))) << name.toStdString();
        }
        if (c.name == "DIFAL") {
            EXPECT_FALSE(nfe_text_test::records(lines, u"NA"_s).isEmpty());
        }
    }
    EXPECT_EQ(written, static_cast<int>(cases().size()));
}

// The reader's sums on the relieved item: its relief is said to be deducted, and is.
TEST_F(NfeFileAddsUp, ARelievedItemSaysItsReliefIsDeducted)
{
    const std::vector<FileCase> all = cases();
    const auto relieved = std::ranges::find_if(all, [](const FileCase& c) { return c.name == "relieved item"; });
    ASSERT_NE(relieved, all.end());
    const QStringList lines = write(*relieved);
    const QStringList n06 = nfe_text_test::records(lines, u"N06"_s);
    ASSERT_EQ(n06.size(), 1);
    const QStringList fields = n06.front().split(u'|');
    EXPECT_EQ(fields.value(3), u"70.00"_s) << n06.front().toStdString();
    EXPECT_EQ(fields.value(5), u"1"_s) << n06.front().toStdString();

    // The previous layout has no such field: its reader deducts every relief, as the total does.
    const QStringList previous = m_fixture.generate(nfe_text::NfeLayout::Previous);
    EXPECT_EQ(nfe_text_test::records(previous, u"N06"_s), QStringList {u"N06|0|40|70.00|7|"_s});
    EXPECT_EQ(nfe_text_test::records(previous, u"W02"_s).value(0).section(u'|', 19, 19), u"1030.00"_s);
}

// The single-phase fuel situations: the item has no boxes for the fields of their groups (the
// quantity taxed and the rate per unit), so the file, which would carry "N" alone, is not
// written, the stop naming the item and its situation.
TEST_F(NfeFileAddsUp, ASingleFuelSituationStopsItsFile)
{
    for (const char* cst : {"02", "15", "53", "61"}) {
        SCOPED_TRACE(cst);
        replaceItems({cst, {Line {sale(), u"00"_s}, Line {sale(), QString::fromLatin1(cst)}}, {}});
        EXPECT_EQ(stop(), u"O item 2 da Nota Fiscal tem a CST ICMS \"%1\", para a qual o arquivo TXT não tem grupo de ICMS. "
                          u"O arquivo TXT não foi gerado: abra o item, escolha uma CST ICMS que o arquivo escreve, salve o item "
                          u"e gere o TXT novamente."_s.arg(QString::fromLatin1(cst)));
    }
}

const QString kRedoTotals = u" O arquivo TXT não foi gerado: confira a situação tributária dos itens e salve um item da Nota "
                            u"Fiscal para refazer os seus totais e gere o TXT novamente."_s;

// A file whose stored totals do not add up with its items is not written, the stop naming the
// total and both sums.
TEST_F(NfeFileAddsUp, AFileThatWouldNotAddUpIsNotWritten)
{
    setInvoice(u"TT_VALOR_ICMS"_s, "264.00");
    EXPECT_EQ(stop(), u"A soma de \"Valor ICMS\" dos itens (84,00) difere do total da Nota Fiscal (264,00)."_s + kRedoTotals);

    setInvoice(u"TT_VALOR_ICMS"_s, "84.00");
    setInvoice(u"TT_VALOR_NOTA"_s, "900.00");
    EXPECT_EQ(stop(), u"O \"Valor Nota\" (900,00) difere da soma dos totais da Nota Fiscal (896,85)."_s + kRedoTotals);

    // An IPI whose situation writes no IPI group stays in what the invoice bills: its file, which
    // cannot carry it, is not written.
    m_fixture.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, m_fixture.itemIds[0], u"ID_CST_IPI"_s,
        code("CST_IPI", u"40"_s));
    m_fixture.refreshTotals();
    EXPECT_EQ(Decimal::fromVariant(m_fixture.db().scalar(
                  u"SELECT TT_VALOR_NOTA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, {NfeFixture::kInvoiceId})),
        Decimal::fromSql(u"896.85"_s));
    EXPECT_EQ(stop(), u"A soma de \"Valor IPI\" dos itens (45,00) difere do total da Nota Fiscal (57,50)."_s + kRedoTotals);
}

// An import stored before its value left out the duty: its product value is not its quantity
// times its unit value, and its file is not written.
TEST_F(NfeFileAddsUp, AnItemWhoseValueIsNotItsQuantityTimesItsUnitValueIsNotWritten)
{
    m_fixture.set(u"NOTA_FISCAL_SAIDA_ITENS"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM"_s, m_fixture.itemIds[0], u"VALOR_SUBTOTAL"_s,
        QVariant::fromValue(*Decimal::fromSql(u"275.00"_s)));
    m_fixture.refreshTotals();
    EXPECT_EQ(stop(),
        u"O item 1 da Nota Fiscal tem \"Valor Total\" (275,00) diferente da Quantidade vezes o Valor Unitário (250,00). "
        u"O arquivo TXT não foi gerado: abra o item, passe pela caixa \"Valor Unitário\", salve o item e gere o TXT novamente."_s);
}

} // namespace
