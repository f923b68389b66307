/*
 * Checks, formats, loads and saves a company's tax rates. Typed texts go through
 * checkEmpresaAliquotas to become rates, and aliquotasTexts turns stored rates back into box
 * texts. load() keeps a snapshot of the columns it read, and save() needs that snapshot to notice
 * a row changed in the meantime. Both build their columns with rateColumns, so the comparison and
 * the write cover the same set.
 */
#include "registers/EmpresaAliquotasRegister.h"

#include "common/NullableValues.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

#include "platform/text/NumberFormat.h"

namespace registers {

using namespace Qt::StringLiterals;

namespace {

// Exclusive limit: 99999,9999 passes and 100000 is refused.
const platform::Decimal kRateLimit = platform::Decimal::fromInt(100000);

std::optional<platform::Decimal> rate(const QString& text)
{
    const auto value = platform::parseNumber(text);
    if (!value || value->isNegative() || *value >= kRateLimit)
        return std::nullopt;
    // Digits past the fourth place are rounded, not refused: 1,65432 is kept as 1,6543.
    return value->rounded(4);
}

// A column added here must also join the SELECT in load(), or the snapshot would hold a value that
// was not read from the row.
platform::ColumnValues rateColumns(const EmpresaAliquotas& aliquotas)
{
    return {
        {u"ALIQ_PIS"_s, QVariant::fromValue(aliquotas.aliqPis)},
        {u"ALIQ_COFINS"_s, QVariant::fromValue(aliquotas.aliqCofins)},
        {u"ALIQ_PIS_ST"_s, QVariant::fromValue(aliquotas.aliqPisSt)},
        {u"ALIQ_COFINS_ST"_s, QVariant::fromValue(aliquotas.aliqCofinsSt)},
        {u"CAMINHO_LOGO"_s, common::textOrNull(aliquotas.caminhoLogo)},
        {u"CREDITO_ICMS_SIMPLES"_s, common::decimalOrNull(aliquotas.creditoIcmsSimples)},
    };
}

QString invalidRate(const QString& label, const QString& text)
{
    return u"\"%1\": \"%2\" não é uma alíquota válida (um número de 0 a 99.999,9999)."_s.arg(label, text);
}

} // namespace

EmpresaAliquotasCheck checkEmpresaAliquotas(const EmpresaAliquotasTexts& texts)
{
    // Each row pairs a box with its label and the field it fills. The order is also the order of
    // refusal: with both PIS and COFINS wrong, only "% PIS" is named.
    const struct {
        const QString* text;
        const char16_t* label;
        platform::Decimal EmpresaAliquotas::*column;
    } rates[] = {
        {&texts.aliqPis, u"% PIS", &EmpresaAliquotas::aliqPis},
        {&texts.aliqCofins, u"% COFINS", &EmpresaAliquotas::aliqCofins},
        {&texts.aliqPisSt, u"% PIS ST", &EmpresaAliquotas::aliqPisSt},
        {&texts.aliqCofinsSt, u"% COFINS ST", &EmpresaAliquotas::aliqCofinsSt},
    };
    EmpresaAliquotas aliquotas;
    for (const auto& r : rates) {
        const auto value = rate(*r.text);
        if (!value)
            return {invalidRate(QString::fromUtf16(r.label), *r.text), std::nullopt};
        aliquotas.*r.column = *value;
    }
    // An empty box skips this block and leaves the credit rate at nullopt, which is not the same
    // as 0.
    if (!texts.creditoIcmsSimples.isEmpty()) {
        const auto value = rate(texts.creditoIcmsSimples);
        // A box holding only spaces is refused outright, so that it can pass neither for "no rate"
        // nor for a registered 0.
        if (!value || texts.creditoIcmsSimples.trimmed().isEmpty())
            return {invalidRate(u"% CRED. ICMS"_s, texts.creditoIcmsSimples), std::nullopt};
        aliquotas.creditoIcmsSimples = *value;
    }
    aliquotas.caminhoLogo = texts.caminhoLogo;
    return {QString(), aliquotas};
}

QString formatAliquota(const platform::Decimal& value)
{
    // Four optional places match the four that rate() keeps, so a rate shown in a box and read
    // again does not change.
    return platform::formatNumber(value, u"0.####");
}

EmpresaAliquotasTexts aliquotasTexts(const EmpresaAliquotas& aliquotas)
{
    // Filled by position: the order must follow the fields of EmpresaAliquotasTexts. They are all
    // QString, so a swapped pair would still compile.
    return {formatAliquota(aliquotas.aliqPis),
            formatAliquota(aliquotas.aliqCofins),
            formatAliquota(aliquotas.aliqPisSt),
            formatAliquota(aliquotas.aliqCofinsSt),
            aliquotas.caminhoLogo,
            aliquotas.creditoIcmsSimples ? formatAliquota(*aliquotas.creditoIcmsSimples) : QString()};
}

std::optional<EmpresaAliquotas> EmpresaAliquotasRegister::load(qint64 idEmpresa)
{
    const auto row = m_db.selectOne(u"SELECT ALIQ_PIS, ALIQ_COFINS, ALIQ_PIS_ST, ALIQ_COFINS_ST, CAMINHO_LOGO,"
                                    u" CREDITO_ICMS_SIMPLES FROM EMPRESAS WHERE ID_EMPRESA = ?"_s,
                                    {idEmpresa});
    if (!row)
        return std::nullopt;
    EmpresaAliquotas aliquotas;
    aliquotas.aliqPis = row->decimal(u"ALIQ_PIS"_s);
    aliquotas.aliqCofins = row->decimal(u"ALIQ_COFINS"_s);
    aliquotas.aliqPisSt = row->decimal(u"ALIQ_PIS_ST"_s);
    aliquotas.aliqCofinsSt = row->decimal(u"ALIQ_COFINS_ST"_s);
    aliquotas.caminhoLogo = row->text(u"CAMINHO_LOGO"_s);
    // The null test keeps an unregistered credit rate apart from a stored 0.
    if (!row->isNull(u"CREDITO_ICMS_SIMPLES"_s))
        aliquotas.creditoIcmsSimples = row->decimal(u"CREDITO_ICMS_SIMPLES"_s);
    // Taken last, once every field is filled, because rateColumns reads them from aliquotas.
    aliquotas.loaded = common::LoadedRecord::of(*row, rateColumns(aliquotas));
    return aliquotas;
}

void EmpresaAliquotasRegister::save(qint64 idEmpresa, const EmpresaAliquotas& aliquotas, const common::LoadedRecord& loaded)
{
    // The block may run more than once, so each attempt opens its own transaction and changes
    // nothing outside the database. The snapshot compared is the `loaded` argument;
    // aliquotas.loaded is not read here, as it is empty for rates that came from the boxes.
    platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        (void)common::saveLoadedRecord(m_db, {u"EMPRESAS"_s, u"ID_EMPRESA"_s, idEmpresa, u"A Empresa"_s, std::nullopt, loaded},
                                       rateColumns(aliquotas));
        // Reached only when the save did not throw; a refusal leaves the block before the commit.
        transaction.commit();
    });
}

} // namespace registers
