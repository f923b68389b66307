#include "registers/FormaPagamentoCheck.h"

#include "platform/text/NumberFormat.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// The column holds at most 99999,9999; the title generators read the counts as 16-bit numbers.
const platform::Decimal kTaxaLimit = platform::Decimal::fromInt(100000);
constexpr qint64 kCountLimit = 32767;

std::optional<qint64> wholeNumber(const QString& text, qint64 minimum)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < minimum || value > kCountLimit)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<platform::Decimal> taxaValue(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const auto taxa = platform::parseNumber(text);
    if (!taxa || taxa->isNegative() || *taxa >= kTaxaLimit)
        return std::nullopt;
    return taxa->rounded(4);
}

FormaPagamentoCheck checkFormaPagamento(const FormaPagamentoTexts& texts)
{
    FormaPagamentoCheck check;
    if (texts.descricao.isEmpty() || texts.parcelas.isEmpty() || texts.fator.isEmpty()
        || texts.incremental.isEmpty()) {
        check.problem = FormaPagamentoCheck::Problem::EmptyFields;
        return check;
    }
    auto invalid = [&check](const QString& message) {
        check.problem = FormaPagamentoCheck::Problem::InvalidNumber;
        check.message = message;
        return check;
    };
    FormaPagamentoRecord record;
    record.descricao = texts.descricao;
    if (!texts.taxa.isEmpty()) {
        record.taxa = taxaValue(texts.taxa);
        if (!record.taxa)
            return invalid(u"\"% de Juros por Parcela\" deve ser um número entre 0 e 99.999,9999."_s);
    }
    const auto parcelas = wholeNumber(texts.parcelas, 1);
    if (!parcelas)
        return invalid(u"\"Qtde. de Parcelas\" deve ser um número inteiro de 1 a 32.767."_s);
    const auto fator = wholeNumber(texts.fator, 0);
    if (!fator)
        return invalid(u"\"1º  Venc.\" deve ser um número inteiro de dias, de 0 a 32.767."_s);
    const auto incremental = wholeNumber(texts.incremental, 0);
    if (!incremental)
        return invalid(u"\"Incremental\" deve ser um número inteiro de dias, de 0 a 32.767."_s);
    record.parcelas = *parcelas;
    record.fator = *fator;
    record.incremental = *incremental;
    check.record = record;
    return check;
}

QString formatTaxa(const std::optional<platform::Decimal>& taxa)
{
    return taxa ? platform::formatNumber(*taxa, u"###,##0.0000") : QString();
}

} // namespace registers
