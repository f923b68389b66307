/*
 * Turns the typed header boxes into a QuotationHeader, or into the message of the first box that
 * is refused. Each check returns at once, so the caller gets either a complete header or a
 * message. The overload with a database only supplies the declared discount column and hands over
 * to the other.
 */
#include "sales/QuotationHeaderInput.h"

#include "sales/QuotationLinePrice.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace sales {

using namespace Qt::StringLiterals;

std::variant<QuotationHeader, QString> readQuotationHeader(const QuotationHeaderBoxes& boxes, const platform::BoxColumn& descontoColumn)
{
    QuotationHeader header;
    // A blank validity is accepted and stays unset; a text that parseDate cannot read is refused.
    if (!boxes.prazo.trimmed().isEmpty()) {
        header.prazo = platform::parseDate(boxes.prazo);
        if (!header.prazo)
            return u"Adicione uma Data de Prazo Válida."_s;
    }
    if (boxes.fields.idEntidade <= 0)
        return u"Selecione um Cliente."_s;
    platform::BoxRule emptyIsZero;
    emptyIsZero.emptyIsZero = true;
    const platform::TypedValue desconto = platform::typedValue(descontoColumn, u"Desconto %"_s, boxes.descontoGeral, emptyIsZero);
    if (!desconto.ok())
        return desconto.refusal;
    const auto dias = parsePrazoEntrega(boxes.prazoEntregaPadrao);
    if (!dias)
        return prazoEntregaRefusal();

    header.fields = boxes.fields;
    header.descontoGeral = desconto.decimal();
    header.prazoEntregaPadrao = *dias;
    header.prazoDiasUteisPadrao = boxes.prazoDiasUteisPadrao;
    return header;
}

std::variant<QuotationHeader, QString> readQuotationHeader(platform::Database& db, const QuotationHeaderBoxes& boxes)
{
    return readQuotationHeader(boxes, platform::BoxColumn::declared(db, u"ORCAMENTO"_s, u"Desconto_Geral"_s));
}

} // namespace sales
