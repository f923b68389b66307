// The sales road's invoice billed on terms with a surcharge, and turned into a return, through the
// window's own buttons at 1366x768, every question a real box answered with the mouse: the NF-e
// text's bill is what its titles add up to, and its payment adds up with the invoice's total, as
// the file's reader adds them up; titles that truly differ stop the file, naming the cause; a
// return is written only with the NF-e it returns.
#include "InvoiceWork.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

const QString kSurchargeTerms = u"2X TAXA 2"_s;
const QString kTitlesWritten = u"Titulos Gerados com Exito"_s;
const QString kXmlMissing = u"Arquivo XML não encontrado."_s;

// The fields of the only record of that kind; empty when there is not exactly one.
QStringList onlyRecord(const QStringList& lines, const QString& kind)
{
    const QList<QStringList> found = records(lines, kind);
    return found.size() == 1 ? found[0] : QStringList();
}

// What the file's reader adds up of the bill (Y02: vOrig, vDesc, vLiq; Y07: vDup) and of the
// payment (YA: vPag; YA09: vTroco) against the invoice's total (W02: vNF); each sum told as a
// difference that must be 0, with what was added.
struct FileSums {
    platform::Decimal grossLessDiscountLessNet; // vOrig - vDesc - vLiq
    platform::Decimal instalmentsLessNet;       // sum of vDup - vLiq
    platform::Decimal paymentLessTotalLessChange; // vPag - vNF - vTroco
    platform::Decimal net;
    platform::Decimal payment;
    int instalments = 0;

    static FileSums of(const QStringList& lines)
    {
        FileSums sums;
        const QStringList bill = onlyRecord(lines, u"Y02"_s);
        sums.net = dec(bill.value(4));
        sums.grossLessDiscountLessNet = dec(bill.value(2)) - dec(bill.value(3)) - sums.net;
        platform::Decimal instalments;
        for (const QStringList& y07 : records(lines, u"Y07"_s)) {
            instalments += dec(y07.value(3));
            ++sums.instalments;
        }
        sums.instalmentsLessNet = instalments - sums.net;
        for (const QStringList& ya : records(lines, u"YA"_s))
            sums.payment += dec(ya.value(2));
        const QStringList change = onlyRecord(lines, u"YA09"_s);
        const platform::Decimal vTroco = change.isEmpty() ? platform::Decimal() : dec(change.value(1));
        // vNF is the 19th field of W02.
        sums.paymentLessTotalLessChange = sums.payment - dec(onlyRecord(lines, u"W02"_s).value(19)) - vTroco;
        return sums;
    }
};

class InvoiceBillWithSurcharge : public InvoiceWork {
protected:
    // "2X TAXA 2" registered in "Formas de Pagamento" (2 % surcharge, two instalments 30 days
    // apart), before the invoice's window loads its list of terms.
    void registerSurchargeTerms()
    {
        QWidget* terms = open(u"Form_FormaPagamento"_s);
        ASSERT_NE(terms, nullptr);
        ASSERT_TRUE(clickOn(terms, u"cmd_AddFormaPagamento"_s));
        ASSERT_TRUE(typeIntoLabelled(terms, u"Descrição da Forma de Pagamento"_s, kSurchargeTerms));
        ASSERT_TRUE(typeIntoLabelled(terms, u"% de Juros por Parcela"_s, u"2"_s));
        ASSERT_TRUE(typeIntoLabelled(terms, u"Qtde. de Parcelas"_s, u"2"_s));
        ASSERT_TRUE(typeInto(terms, u"txt_PrimeiroVencimento"_s, u"30"_s));
        ASSERT_TRUE(clickOn(terms, u"cmd_SalvarFormaPagamento"_s));
        ASSERT_EQ(number(u"SELECT COUNT(*) FROM FORMA_PGTO WHERE Descricao = ?"_s, { kSurchargeTerms }), 1)
            << joined(messages()).toStdString();
        closeWindow(terms);
    }

    // The header opened for change, the terms picked, the header saved; the messages.
    QStringList chooseTerms(QWidget* window, const QString& terms)
    {
        QuestionsOnScreen saving;
        EXPECT_TRUE(showTab(window, u"SSTab1"_s, u"Cabeçalho"_s));
        EXPECT_TRUE(clickOn(window, u"cmd_Editar_NF"_s));
        EXPECT_TRUE(pickFrom(window, u"cbo_FormaPgto"_s, terms));
        EXPECT_TRUE(clickOn(window, u"cmd_SalvarNF"_s));
        return messageTexts(*saving);
    }

    QList<platform::Decimal> titleValues()
    {
        QList<platform::Decimal> values;
        platform::Query q = db().select(u"SELECT Valor_Final FROM C_PAGAR_RECEBER WHERE ID_NOTA_FISCAL_SAIDA = ? AND CANCELADA = ? "
                                        u"AND EXCLUIDO = ? ORDER BY Data_Vencimento"_s,
            { m_road.invoice, false, false });
        while (q.next())
            values.append(q.decimal(u"Valor_Final"_s));
        return values;
    }

    // The first title opened from the titles page, its value typed over and confirmed.
    void changeFirstTitle(QWidget* window, const QString& value, QuestionsOnScreen&)
    {
        ASSERT_TRUE(showTab(window, u"SSTab1"_s, u"Títulos"_s));
        auto* list = usable<platform::ListView>(window, u"LstV_CReceber"_s);
        ASSERT_NE(list, nullptr);
        clickRow(list, 0);
        doubleClickRow(list, 0);
        ASSERT_TRUE(typeByKeys(window, u"txt_ValorCReceber"_s, value));
        ASSERT_TRUE(clickOn(window, u"cmd_ConfirmaCReceber"_s));
    }
};

// Terms with a surcharge chosen after the titles: the header's save and GERAR NF-e answered "Não"
// name the surcharge the titles lack, nothing written. The titles raised again make the surcharge
// (2 x 122,40), with no word against them, and the file's bill is what they add up to in both
// layouts, its payment the invoice's total. A title changed by hand then stops the file again,
// naming that cause.
TEST_F(InvoiceBillWithSurcharge, TheBillCarriesTheSurchargeAndTitlesThatDifferStopNamingTheCause)
{
    registerSurchargeTerms();
    if (HasFatalFailure())
        return;
    QWidget* invoices = invoiceWithItsTitles();
    ASSERT_NE(invoices, nullptr);
    const QString withoutSurcharge = u"Soma do valor das parcelas (240,00) difere do Valor Líquido da Fatura (244,80). Os Títulos "
                                     u"não levam o % de Juros por Parcela da Forma de Pagamento da Nota Fiscal."_s;
    const QString stop = u" O arquivo TXT não foi gerado: recrie os Títulos da Nota Fiscal e gere o TXT novamente."_s;

    const QStringList saved = chooseTerms(invoices, kSurchargeTerms);
    EXPECT_TRUE(saved.contains(u"Salvo com Sucesso!"_s)) << joined(saved).toStdString();
    EXPECT_TRUE(saved.contains(withoutSurcharge + u" Recrie os Títulos (EDITAR) antes de gerar a NF-e."_s)) << joined(saved).toStdString();
    const QString refused = nfeFile(u"juros-sem-recriar"_s);
    const QStringList kept = generateNfe(invoices, refused, { DialogAnswer::No });
    EXPECT_TRUE(kept.contains(withoutSurcharge + stop)) << joined(kept).toStdString();
    EXPECT_FALSE(kept.contains(kWritten));
    EXPECT_FALSE(QFile::exists(refused));

    const QStringList raised = raiseTitlesAgain(invoices);
    EXPECT_TRUE(raised.contains(kTitlesWritten)) << joined(raised).toStdString();
    for (const QString& told : raised)
        EXPECT_FALSE(told.contains(u"Recrie os Títulos"_s)) << told.toStdString();
    auto* notice = find<QLabel>(invoices, u"lbl_Titulos_Fatura"_s);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible()) << notice->text().toStdString();
    EXPECT_EQ(titleValues(), (QList<platform::Decimal> { dec("122.40"), dec("122.40") }));

    for (const bool previous : { false, true }) {
        SCOPED_TRACE(previous ? "previous layout" : "current layout");
        if (previous) {
            ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, kNotesTab));
            ASSERT_TRUE(clickOn(invoices, u"chk_Print_NFe_Anterior"_s));
            ASSERT_TRUE(find<QCheckBox>(invoices, u"chk_Print_NFe_Anterior"_s)->isChecked());
        }
        const QString path = nfeFile(previous ? u"juros-anterior"_s : u"juros"_s);
        const QStringList told = generateNfe(invoices, path, { DialogAnswer::No });
        EXPECT_TRUE(told.contains(previous ? u"TXT NF-e 4.00 GERADO COM EXITO"_s : kWritten)) << joined(told).toStdString();
        const QStringList lines = fileLines(path);
        EXPECT_EQ(onlyRecord(lines, u"Y02"_s).mid(2), (QStringList { u"244.80"_s, u"0.00"_s, u"244.80"_s, QString() }));
        const FileSums sums = FileSums::of(lines);
        EXPECT_EQ(sums.instalments, 2);
        EXPECT_EQ(sums.net, dec("244.80"));
        EXPECT_EQ(sums.grossLessDiscountLessNet, dec("0"));
        EXPECT_EQ(sums.instalmentsLessNet, dec("0"));
        EXPECT_EQ(sums.payment, dec("240.00"));
        EXPECT_EQ(sums.paymentLessTotalLessChange, dec("0"));
    }
    ASSERT_TRUE(clickOn(invoices, u"chk_Print_NFe_Anterior"_s));

    const QString byHand = u"Soma do valor das parcelas (222,40) difere do Valor Líquido da Fatura (244,80). Os Títulos foram "
                           u"alterados manualmente."_s;
    {
        QuestionsOnScreen editing;
        changeFirstTitle(invoices, u"100,00"_s, editing);
        EXPECT_TRUE(messageTexts(*editing).contains(byHand + u" Recrie os Títulos (EDITAR) antes de gerar a NF-e."_s))
            << joined(messageTexts(*editing)).toStdString();
    }
    const QString edited = nfeFile(u"juros-editado"_s);
    const QStringList stopped = generateNfe(invoices, edited, { DialogAnswer::No });
    EXPECT_TRUE(stopped.contains(byHand + u" O arquivo TXT não foi gerado: corrija o valor dos Títulos ou recrie os Títulos da Nota "
                                          u"Fiscal e gere o TXT novamente."_s))
        << joined(stopped).toStdString();
    EXPECT_FALSE(stopped.contains(kWritten));
    EXPECT_FALSE(QFile::exists(edited));
}

class InvoiceReturnReference : public InvoiceWork {
protected:
    // An authorised NF-e's XML of the road's folder, as the authorisation service returns it.
    QString authorisedXml(const QString& key) const
    {
        const QString path = artifact(u"nfe-devolvida-%1.xml"_s.arg(qEnvironmentVariable("QUINTARA_TEST_ENGINE", u"sqlite"_s)));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                   u"<NFe><infNFe Id=\"NFe%1\" versao=\"4.00\"><ide><nNF>1234</nNF></ide></infNFe></NFe><protNFe versao=\"4.00\">"
                   u"<infProt><chNFe>%1</chNFe><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"
                   u"</nfeProc>"_s.arg(key)
                       .toUtf8());
        return path;
    }

    // GERAR NF-e with "Deseja recriar os Títulos?" answered Sim, the save dialog given the path and
    // the referenced NF-e's XML dialog the xml (empty: cancelled); the messages.
    QStringList generateReturn(QWidget* window, const QString& path, const QString& xml)
    {
        OwnDesktop desktop;
        QuestionsOnScreen questions;
        questions->answerMessage(DialogAnswer::Yes);
        questions->answerFile(path);
        questions->answerFile(xml);
        EXPECT_TRUE(showTab(window, u"SSTab1"_s, kNotesTab));
        EXPECT_TRUE(clickOn(window, u"cmd_GerarNFe"_s));
        return messageTexts(*questions);
    }
};

// The road's invoice turned into a return ("4 - Devolução de Mecadoria"): with the referenced
// NF-e's XML dialog cancelled, or an XML whose key is no access key picked, GERAR NF-e stops, says
// why, writes nothing and never says it was generated; with the authorised XML picked, the file
// carries its key in BA02 and its payment is "90 - Sem Pagamento".
TEST_F(InvoiceReturnReference, AReturnIsWrittenOnlyWithTheNfeItReturns)
{
    QWidget* invoices = invoiceWithItsTitles();
    ASSERT_NE(invoices, nullptr);
    {
        QuestionsOnScreen saving;
        ASSERT_TRUE(showTab(invoices, u"SSTab1"_s, u"Cabeçalho"_s));
        ASSERT_TRUE(clickOn(invoices, u"cmd_Editar_NF"_s));
        ASSERT_TRUE(pickFrom(invoices, u"cbo_finalidade_emissao"_s, u"4 - Devolução de Mecadoria"_s));
        ASSERT_TRUE(clickOn(invoices, u"cmd_SalvarNF"_s));
        EXPECT_TRUE(messageTexts(*saving).contains(u"Salvo com Sucesso!"_s)) << joined(messageTexts(*saving)).toStdString();
    }
    ASSERT_EQ(stored(u"FINALIDADE_EMISSAO"_s), u"4 - Devolução de Mecadoria"_s);

    const QString cancelled = nfeFile(u"devolucao-sem-referencia"_s);
    const QStringList told = generateReturn(invoices, cancelled, QString());
    EXPECT_EQ(told.mid(told.indexOf(kXmlMissing)),
        (QStringList { kXmlMissing,
            u"A Nota Fiscal de Devolução de Mercadoria não tem a NF-e referenciada. O arquivo TXT não foi gerado: informe a Nota "
            u"Fiscal Referenciada (a chave do XML autorizado da NF-e) e gere o TXT novamente."_s }))
        << joined(told).toStdString();
    EXPECT_FALSE(told.contains(kWritten));
    EXPECT_FALSE(QFile::exists(cancelled));

    // An authorised XML whose key is no access key: the stop names it, nothing written.
    const QString shortKey = nfeFile(u"devolucao-chave-curta"_s);
    const QStringList refused = generateReturn(invoices, shortKey, authorisedXml(u"12345"_s));
    EXPECT_TRUE(refused.contains(u"A chave \"12345\" do XML autorizado da NF-e referenciada não é uma chave de acesso de NF-e: tem 5 "
                                 u"dígitos, não 44. O arquivo TXT não foi gerado: informe a Nota Fiscal Referenciada (a chave do XML "
                                 u"autorizado da NF-e) e gere o TXT novamente."_s))
        << joined(refused).toStdString();
    EXPECT_FALSE(refused.contains(kWritten));
    EXPECT_FALSE(QFile::exists(shortKey));

    const QString key = u"35260311222333000181550010000012341000000422"_s;
    const QString path = nfeFile(u"devolucao"_s);
    const QStringList written = generateReturn(invoices, path, authorisedXml(key));
    EXPECT_TRUE(written.contains(kWritten)) << joined(written).toStdString();
    const QStringList lines = fileLines(path);
    EXPECT_EQ(records(lines, u"BA02"_s), QList<QStringList> { (QStringList { u"BA02"_s, key, QString() }) });
    EXPECT_EQ(onlyRecord(lines, u"B"_s).value(16), u"4"_s) << "finNFe";
    EXPECT_EQ(records(lines, u"YA"_s), QList<QStringList> { (QStringList { u"YA"_s, u"90"_s, u"0.00"_s, QString(), QString(), QString() }) });
}

} // namespace

} // namespace testing_support
