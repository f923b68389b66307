#include "sales/QuotationHeaderInput.h"

#include "sales/QuotationLinePrice.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace sales {

using namespace Qt::StringLiterals;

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
    const auto dias = parsePrazoEntrega(boxes.prazoEntregaPadrao);
    if (!dias)
        return prazoEntregaRefusal();

    header.fields = boxes.fields;
    header.descontoGeral = *desconto;
    header.prazoEntregaPadrao = *dias;
    header.prazoDiasUteisPadrao = boxes.prazoDiasUteisPadrao;
    return header;
}

} // namespace sales
