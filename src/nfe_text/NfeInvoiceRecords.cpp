#include "nfe_text/NfeInvoiceRecords.h"

#include "common/FiscalTextRoutines.h"
#include "common/InvoiceBill.h"
#include "common/LookupKinds.h"
#include "common/LookupRoutinesPartners.h"
#include "nfe_text/NfeColumns.h"
#include "nfe_text/NfeFieldFormat.h"
#include "nfe_text/NfeRun.h"
#include "platform/data/Database.h"

using namespace Qt::StringLiterals;
using common::RETIRA_ACENTOS;

namespace nfe_text {

namespace {

QStringList moneyFields(const platform::Row& row, std::initializer_list<const char*> columns)
{
    QStringList fields;
    for (const char* column : columns)
        fields.append(money(row, QString::fromLatin1(column)));
    return fields;
}

} // namespace

QString duplicatesStop(const common::TitlesAgainstBill& against)
{
    return against.disagreement() + u" O arquivo TXT não foi gerado: "_s + against.remedy() + u" e gere o TXT novamente."_s;
}

void writeTotalsRecords(NfeRun& run)
{
    const platform::Row& invoice = run.invoice();
    run.write(u"W"_s, {});
    // No item carries returned IPI, so the total of it (vIPIDevol) is 0, and the invoice's value
    // is written without what a row stored before the program gave it up still holds.
    QStringList w02 = moneyFields(invoice, {"TT_BC_ICMS", "TT_VALOR_ICMS", "TT_VALOR_ICMS_Deson", "TT_VALOR_FCP",
                                               "TT_BC_ICMS_ST", "TT_VALOR_ICMS_ST", "TT_VALOR_FCP_ST", "TT_VALOR_FCP_ST_Ret",
                                               "TT_VALOR_PRODUTOS", "TT_VALOR_FRETE", "TT_VALOR_SEGURO", "TT_VALOR_DESCONTO",
                                               "TT_VALOR_II", "TT_VALOR_IPI"});
    w02 << FORMATA_VALOR_2(platform::Decimal()) << moneyFields(invoice, {"TT_VALOR_PIS", "TT_VALOR_COFINS", "TT_OUTRAS"})
        << FORMATA_VALOR_2(common::invoiceTotal(invoice)) << money(invoice, u"TT_VALOR_TRIB"_s);
    run.write(u"W02"_s, w02);
    run.write(u"W04c"_s, moneyFields(invoice, {"TT_VALOR_FCP_UF_Dest", "TT_VALOR_ICMS_UF_Dest", "TT_VALOR_ICMS_UF_Remet"}));
}

void writeTransportRecords(NfeRun& run)
{
    const platform::Row& invoice = run.invoice();
    std::optional<platform::Row> carrier;
    std::optional<platform::Row> address;
    if (const qint64 id = idOf(invoice, u"ID_ENTIDADE_TRANSP"_s); id > 0) {
        carrier = run.db().selectOne(u"SELECT * FROM ENTIDADE WHERE ID_ENTIDADE = ? AND EXCLUIDO = ?"_s, {id, false});
        if (carrier) {
            address = run.db().selectOne(
                u"SELECT * FROM ENTIDADE_ENDERECO WHERE ID_ENTIDADE = ? AND EXCLUIDO = ? ORDER BY ID_ENTIDADE_END"_s,
                {id, false});
        }
    }

    run.write(u"X"_s, {firstOf(invoice, u"MODALIDADE_FRETE"_s, 1), QString(), QString()});
    QStringList x03(5);
    if (carrier) {
        x03[0] = firstOf(*carrier, u"RazaoSocial"_s, 60);
        x03[1] = textOf(*carrier, u"IE"_s);
    }
    if (address) {
        x03[2] = firstOf(*address, u"Rua"_s, 60);
        x03[3] = RETIRA_ACENTOS(run.lookup(NfeLookup::CityName, idOf(*address, u"ID_CIDADE"_s)));
        x03[4] = run.lookup(NfeLookup::StateUf, idOf(*address, u"ID_ESTADO"_s));
    }
    run.write(u"X03"_s, x03);
    if (carrier) {
        const QString document = common::normaliseTaxId(textOf(*carrier, u"CNPJ"_s));
        if (common::taxIdKind(document) == common::TaxIdKind::Cnpj)
            run.write(u"X04"_s, {document});
        else if (common::taxIdKind(document) == common::TaxIdKind::Cpf)
            run.write(u"X05"_s, {document});
    }

    const QString plate = textOf(invoice, u"PLACA_VEICULO"_s);
    if (!plate.isEmpty())
        run.write(u"X18"_s, {plate, textOf(invoice, u"SIGLA_UF_PLACA"_s), textOf(invoice, u"RNTC_VEICULO"_s)});
    const QString volumes = textOf(invoice, u"QUANT_VOLUME"_s);
    if (!volumes.isEmpty()) {
        run.write(u"X26"_s, {volumes, textOf(invoice, u"ESPECIE_VOLUME"_s), textOf(invoice, u"MARCA_VOLUME"_s),
                                textOf(invoice, u"NUMERACAO_VOLUME"_s), threePlaces(invoice, u"PESO_LIQUIDO"_s, u"0.000"_s),
                                threePlaces(invoice, u"PESO_BRUTO"_s, u"0.000"_s)});
    }
}

void writeBillingRecords(NfeRun& run)
{
    const platform::Row& invoice = run.invoice();
    // The bill is what the titles add up to: the billed total with its terms' surcharge. The
    // reader refuses instalments that do not add up to its net value: no file then.
    const common::InvoiceBill bill = common::invoiceBill(run.db(), invoice);
    const std::vector<common::BillInstalment> titles = common::billInstalments(run.db(), run.invoiceId());
    if (const common::TitlesAgainstBill against = common::TitlesAgainstBill::of(bill, titles); !against.addsUp())
        throw NfeStop(duplicatesStop(against));

    if (bill.net() > platform::Decimal()) {
        run.write(u"Y"_s, {});
        run.write(u"Y02"_s, {textOf(invoice, u"NUMERO_NFe"_s), FORMATA_VALOR_2(bill.gross()), FORMATA_VALOR_2(bill.discount),
                                FORMATA_VALOR_2(bill.net())});
    }

    int number = 0;
    for (const common::BillInstalment& title : titles) {
        ++number;
        const QString value = FORMATA_VALOR_2(title.value);
        if (isPositive(value))
            run.write(u"Y07"_s, {QString::number(number).rightJustified(3, u'0'), FORMATA_DATA_NFE(title.due), value});
    }

    // The payment is the invoice's value billed, without the surcharge: the reader compares the
    // payments with the invoice's total (vNF), and a payment above it must come with change. A
    // document that moves no money (an adjustment, a return, one without payment) is "90 - Sem
    // Pagamento", whose value must be 0 and which is neither in cash nor in instalments.
    QStringList ya;
    if (common::movesNoMoney(invoice)) {
        ya = QStringList {u"90"_s, FORMATA_VALOR_2(platform::Decimal()), QString()};
        if (run.isCurrent())
            ya.append(QString());
    } else {
        const QString means = firstOf(invoice, u"MEIO_PAGAMENTO"_s, 2);
        ya = QStringList {means, FORMATA_VALOR_2(common::billedTotal(invoice)), firstOf(invoice, u"TIPO_PAGAMENTO"_s, 1)};
        if (run.isCurrent())
            ya.append(means == u"99"_s ? RETIRA_ACENTOS(textOf(invoice, u"MEIO_PAGAMENTO_DESCRICAO"_s)) : QString());
    }
    run.write(u"YA"_s, ya);
    const QString change = money(invoice, u"TT_VALOR_TROCO"_s);
    if (isPositive(change))
        run.write(u"YA09"_s, {change});
}

void writeClosingRecords(NfeRun& run)
{
    const platform::Row& invoice = run.invoice();
    // The field writer turns the note's line breaks into spaces and trims it, the delivery text
    // included, so the file keeps one line per record and the words of two lines stay apart.
    QString note = textOf(invoice, u"OBS"_s);
    if (run.delivery) {
        const NfeRun::Place& place = *run.delivery;
        note += u" End. Entrega: "_s + place.street + u", "_s + place.number + u", "_s + place.city + u"-"_s + place.uf
            + u" "_s + place.complement;
    }
    run.write(u"Z"_s, {QString(), note});

    if (run.isCurrent() && run.indIntermed == u"1"_s) {
        const qint64 marketplace = idOf(invoice, u"ID_ENTIDADE_MARKETPLACE"_s);
        run.write(u"YB"_s, {common::normaliseTaxId(RETIRA_ACENTOS(common::RETORNA_NOME_ENTIDADE(run.db(), marketplace, common::kCnpj))),
                               RETIRA_ACENTOS(common::RETORNA_NOME_ENTIDADE(run.db(), marketplace, common::kFantasia))});
    }

    const QString shippingState = textOf(invoice, u"UF_EMBARQUE"_s);
    if (!shippingState.isEmpty()) {
        run.write(u"ZA"_s, {shippingState, textOf(invoice, u"LOCAL_EMBARQUE"_s), textOf(invoice, u"LOCAL_DESPACHO"_s)});
    }

    const NfeTxtSettings& settings = run.settings();
    if (!settings.responsibleCnpj.isEmpty()) {
        run.write(u"ZD"_s, {common::normaliseTaxId(settings.responsibleCnpj), settings.contact, settings.email,
                               run.isCurrent() ? settings.phone : settings.previousPhone});
    }
}

} // namespace nfe_text
