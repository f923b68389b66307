#include "sales/PedidoVendaItemBoxes.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

Decimal numberOrZero(const QString& text)
{
    return platform::parseNumber(text).value_or(Decimal());
}

} // namespace

Decimal PedidoVendaItemBoxes::CALCULA_SUBTOTAL_ITEM() const
{
    const Decimal total
        = numberOrZero(quantidade) * numberOrZero(valorUnitario) + numberOrZero(frete) + numberOrZero(seguro) + numberOrZero(outras);
    return total.rounded(2, platform::RoundingMode::HalfAwayFromZero);
}

QString PedidoVendaItemBoxes::readInto(PedidoVendaItem& item) const
{
    const QString refusal = readDateInto(item);
    return refusal.isEmpty() ? readNumbersInto(item) : refusal;
}

QString PedidoVendaItemBoxes::readDateInto(PedidoVendaItem& item) const
{
    if (!prazoEntrega.trimmed().isEmpty()) {
        const auto date = platform::parseDate(prazoEntrega);
        if (!date)
            return u"Adicione uma data do tipo DD/MM/AAAA no Prazo de Entrega."_s;
        item.prazoEntrega = *date;
    } else {
        item.prazoEntrega.reset();
    }
    return {};
}

QString PedidoVendaItemBoxes::readNumbersInto(PedidoVendaItem& item) const
{
    const struct {
        const QString& text;
        Decimal& into;
        const char16_t* label;
    } numbers[] = {
        { quantidade, item.quantidade, u"Quantidade" },
        { valorUnitario, item.valorUnitario, u"Vl.Unitário" },
        { frete, item.valorFrete, u"Valor Frete" },
        { seguro, item.valorSeguro, u"Valor Seguro" },
        { outras, item.valorOutras, u"Outras Despesas" },
        { valorTotal, item.valorSubTotal, u"Valor Total" },
        { ipi, item.aliqIpi, u"% IPI" },
        { icms, item.aliqIcms, u"% ICMS" },
        { comissao, item.percentualRep, u"% Comissão" },
    };
    for (const auto& number : numbers) {
        const auto value = platform::parseNumber(number.text);
        if (!value)
            return u"Digite apenas números no campo %1."_s.arg(QString::fromUtf16(number.label));
        number.into = *value;
    }
    return {};
}

} // namespace sales
