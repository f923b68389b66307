#include "sales/QuotationHeaderInput.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace sales {

using namespace Qt::StringLiterals;

std::optional<qint64> parseDeliveryDays(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    if (trimmed.size() > 9)
        return std::nullopt;
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return trimmed.toLongLong();
}

QString deliveryDaysMessage()
{
    return u"Digite apenas números no campo Prazo de Entrega (em dias)"_s;
}

std::variant<QuotationHeader, QString> readQuotationHeader(const QuotationHeaderBoxes& boxes)
{
    QuotationHeader header;
    if (!boxes.prazo.trimmed().isEmpty()) {
        header.prazo = platform::parseDate(boxes.prazo);
        if (!header.prazo)
            return u"Adicione uma Data de Prazo Válida."_s;
    }
    if (boxes.fields.idEntidade <= 0)
        return u"Selecione um Cliente."_s;
    const auto desconto = platform::parseNumber(boxes.descontoGeral);
    if (!desconto)
        return u"Digite apenas números no campo Desconto %."_s;
    const auto dias = parseDeliveryDays(boxes.prazoEntregaPadrao);
    if (!dias)
        return deliveryDaysMessage();

    header.fields = boxes.fields;
    header.descontoGeral = *desconto;
    header.prazoEntregaPadrao = *dias;
    header.prazoDiasUteisPadrao = boxes.prazoDiasUteisPadrao;
    return header;
}

} // namespace sales
