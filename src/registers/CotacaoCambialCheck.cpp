/*
 * Turns the typed texts of an exchange rate into a record, or into the first message that stops
 * the save. The rate column's declaration comes from the database through cotacaoRateColumn and is
 * passed in, so the check itself runs no query.
 */
#include "registers/CotacaoCambialCheck.h"

#include "platform/text/DateText.h"
#include "platform/text/NumberFormat.h"

namespace registers {

using namespace Qt::StringLiterals;

platform::TypedValue cotacaoRate(const QString& text, const QString& caption, const platform::BoxColumn& rateColumn)
{
    platform::BoxRule rule = platform::BoxRule::notNegative();
    rule.required = true;
    return platform::typedValue(rateColumn, caption, text, rule);
}

platform::BoxColumn cotacaoRateColumn(platform::Database& db)
{
    return platform::BoxColumn::declared(db, u"COTACAO_CAMBIAL"_s, u"Valor_Venda"_s);
}

CotacaoCambialCheck checkCotacaoCambial(const CotacaoCambialTexts& texts, const platform::BoxColumn& rateColumn)
{
    // Both boxes are tested for emptiness before either is parsed: with "abc" as sale rate and no
    // purchase rate, the message is the one about the purchase rate.
    if (texts.venda.isEmpty())
        return {u"Preencha os Valores de Venda da Cotação"_s, std::nullopt};
    if (texts.compra.isEmpty())
        return {u"Preencha os Valores de Compra da Cotação"_s, std::nullopt};
    CotacaoCambialRecord record;
    const platform::TypedValue venda = cotacaoRate(texts.venda, QString::fromUtf8(kVendaCaption), rateColumn);
    if (!venda.ok())
        return {venda.refusal, std::nullopt};
    const platform::TypedValue compra = cotacaoRate(texts.compra, QString::fromUtf8(kCompraCaption), rateColumn);
    if (!compra.ok())
        return {compra.refusal, std::nullopt};
    // A blank date leaves record.data unset and is accepted; other text must parse, or the save
    // stops.
    if (!texts.data.trimmed().isEmpty()) {
        record.data = platform::parseDate(texts.data);
        if (!record.data)
            return {u"A data \"%1\" não é válida: informe dd/mm/aaaa."_s.arg(texts.data), std::nullopt};
    }
    record.venda = venda.decimal();
    record.compra = compra.decimal();
    record.moeda = texts.moeda;
    return {QString(), record};
}

QString formatCotacaoForList(const platform::Decimal& value)
{
    // Display only: 5,1234 shows as 5,12, so this text must not be read back for a save.
    return platform::formatNumber(value, u"###,##0.00");
}

QString formatCotacaoForEditing(const platform::Decimal& value)
{
    // Two fixed places and up to eight optional ones: 5,1 becomes 5,10 and 5,1234 stays whole.
    return platform::formatNumber(value, u"###,##0.00########");
}

} // namespace registers
