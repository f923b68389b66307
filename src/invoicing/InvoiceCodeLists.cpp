/*
 * Supplies the fixed choices of the invoice header as literal texts, built anew on each call
 * without the database. Since the header row stores the whole text, changing one here leaves rows
 * already saved with the former wording. The lists are independent except that emissionPurposes
 * extends natureSuffixes.
 */
#include "invoicing/InvoiceCodeLists.h"

namespace invoicing {

using namespace Qt::StringLiterals;

QStringList seriesList()
{
    QStringList series;
    series.reserve(999);
    for (int number = 1; number <= 999; ++number)
        series << QString::number(number);
    return series;
}

QStringList operationTypes()
{
    // The exit entry is the shared constant, so a comparison with kExitOperation matches the
    // listed text exactly.
    return { u"0 - Entrada"_s, kExitOperation };
}

QStringList operationDestinations()
{
    return { u"1 - Operação interna"_s, u"2 - Operação interestadual"_s, u"3 - Operação com exterior"_s };
}

QStringList emissionTypes()
{
    // There is no code 8.
    return { u"1 - Emissão normal"_s, u"2 - Contigência FS-IA"_s, u"3 - Contigência SCAN"_s, u"4 - Contigência DPEC"_s,
        u"5 - Contigência FS-DA"_s, u"6 - Contigência SVC-AN"_s, u"7 - Contigência SVC-RS"_s, u"9 - Contigência off-line da NFC-e"_s };
}

QStringList emissionPurposes()
{
    // natureSuffixes returns a new list, so the fourth purpose is added to this copy and the
    // natures keep three.
    return natureSuffixes() << u"4 - Devolução de Mecadoria"_s;
}

QStringList finalConsumerChoices()
{
    return { u"0 - Normal"_s, u"1 - Consumidor Final"_s };
}

QStringList natureSuffixes()
{
    return { u"1 - NFe Normal"_s, u"2 - NFe Complementar"_s, u"3 - NFe Ajuste"_s };
}

QStringList paymentMeans()
{
    return { u"01 - Dinheiro"_s, u"02 - Cheque"_s, u"03 - Cartão de Crédito"_s, u"04 - Cartão de Débito"_s, u"05 - Cartão Loja"_s,
        u"10 - Vale Alimentação"_s, u"11 - Vale Refeição"_s, u"12 - Vale Presente"_s, u"13 - Vale Combustível"_s,
        u"14 - Duplicata Mercantil"_s, u"15 - Boleto Bancário"_s, u"16 - Depósito Bancário"_s, u"17 - (PIX)"_s,
        u"18 - Transferência bancária"_s, u"19 - Fidelidade|Cashback"_s, u"90 - Sem Pagamento"_s, kOtherPaymentMeans };
}

QStringList paymentTypes()
{
    return { u"0 - Pagamento à vista"_s, u"1 - Pagamento à prazo"_s };
}

QStringList freightChoices()
{
    return { u"0 - do emitente"_s, u"1 - do destinatário/remtente"_s, u"2 - de terceiros"_s, u"9 - Sem Frete"_s };
}

QString paymentMeansDescription(const QString& means)
{
    // Tested before the cut, which would otherwise return "Outros".
    if (means == kOtherPaymentMeans)
        return {};
    // Two digits and " - " take five characters, so "01 - Dinheiro" gives "Dinheiro"; a text of
    // five characters or fewer gives an empty one.
    return means.mid(5);
}

} // namespace invoicing
