/*
 * Reads the typed payment terms into a record, or says why it cannot. checkFormaPagamento stops at
 * the first problem: empty boxes first, then interest, instalments, first due and interval, so the
 * clerk is told of one box at a time. The record is attached only after every box has passed. The
 * interest goes through the column's own rule in taxaValue, the three counts through wholeNumber.
 */
#include "registers/FormaPagamentoCheck.h"

#include "platform/text/NumberFormat.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// The title generators read the counts as 16-bit numbers.
constexpr qint64 kCountLimit = 32767;

// Parses in 64 bits and compares afterwards, so 40000 is read as 40000 and refused instead of
// wrapping. "32767" passes, "32768" and "1,5" do not. The minimum is 1 for instalments and 0 for
// the day counts.
std::optional<qint64> wholeNumber(const QString& text, qint64 minimum)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < minimum || value > kCountLimit)
        return std::nullopt;
    return value;
}

} // namespace

platform::TypedValue taxaValue(const QString& text, const platform::BoxColumn& taxaColumn)
{
    // A fifth place is refused like anything else the column cannot keep: rounded, the stored
    // interest would not be the one typed.
    return platform::typedValue(taxaColumn, QString::fromUtf8(kTaxaCaption), text, platform::BoxRule::notNegative());
}

platform::BoxColumn taxaColumn(platform::Database& db)
{
    return platform::BoxColumn::declared(db, u"FORMA_PGTO"_s, u"Taxa"_s);
}

FormaPagamentoCheck checkFormaPagamento(const FormaPagamentoTexts& texts, const platform::BoxColumn& taxaColumn)
{
    FormaPagamentoCheck check;
    // The interest is left out of this test because an empty box there means no interest. Texts
    // are not trimmed here: a count box holding only blanks gets past this point and is refused by
    // wholeNumber as an invalid number.
    if (texts.descricao.isEmpty() || texts.parcelas.isEmpty() || texts.fator.isEmpty()
        || texts.incremental.isEmpty()) {
        check.problem = FormaPagamentoCheck::Problem::EmptyFields;
        return check;
    }
    // Changes the outer check through the reference and returns a copy of it; its record is still
    // unset, since that is assigned only at the end.
    auto invalid = [&check](const QString& message) {
        check.problem = FormaPagamentoCheck::Problem::InvalidNumber;
        check.message = message;
        return check;
    };
    FormaPagamentoRecord record;
    record.descricao = texts.descricao;
    if (const platform::TypedValue taxa = taxaValue(texts.taxa, taxaColumn); !taxa.ok())
        return invalid(taxa.refusal);
    else if (!taxa.isNull())
        record.taxa = taxa.decimal();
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
    // No interest and zero interest stay distinct on screen: none gives an empty text, 0 gives
    // "0,0000".
    return taxa ? platform::formatNumber(*taxa, u"###,##0.0000") : QString();
}

} // namespace registers
