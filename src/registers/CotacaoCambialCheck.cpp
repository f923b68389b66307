#include "registers/CotacaoCambialCheck.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// The columns hold 14 digits before the decimal point.
const platform::Decimal kRateLimit = platform::Decimal::fromUnscaled(100'000'000'000'000, 0);

} // namespace

std::optional<platform::Decimal> cotacaoRate(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const auto value = platform::parseNumber(text);
    if (!value || value->isNegative() || *value >= kRateLimit)
        return std::nullopt;
    return value->rounded(kCotacaoCambialPlaces);
}

CotacaoCambialCheck checkCotacaoCambial(const CotacaoCambialTexts& texts)
{
    if (texts.venda.isEmpty())
        return {u"Preencha os Valores de Venda da Cotação"_s, std::nullopt};
    if (texts.compra.isEmpty())
        return {u"Preencha os Valores de Compra da Cotação"_s, std::nullopt};
    CotacaoCambialRecord record;
    const auto venda = cotacaoRate(texts.venda);
    if (!venda)
        return {u"O valor de venda \"%1\" não é um número válido."_s.arg(texts.venda), std::nullopt};
    const auto compra = cotacaoRate(texts.compra);
    if (!compra)
        return {u"O valor de compra \"%1\" não é um número válido."_s.arg(texts.compra), std::nullopt};
    if (!texts.data.trimmed().isEmpty()) {
        record.data = platform::parseDate(texts.data);
        if (!record.data)
            return {u"A data \"%1\" não é válida: informe dd/mm/aaaa."_s.arg(texts.data), std::nullopt};
    }
    record.venda = *venda;
    record.compra = *compra;
    record.moeda = texts.moeda;
    return {QString(), record};
}

QString formatCotacaoForList(const platform::Decimal& value)
{
    return platform::formatNumber(value, u"###,##0.00");
}

QString formatCotacaoForEditing(const platform::Decimal& value)
{
    return platform::formatNumber(value, u"###,##0.00########");
}

} // namespace registers
