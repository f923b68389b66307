/*
 * Works out a sale price step by step, and reads from ITEM the products and starting values for
 * it. CALCULAR_VALOR_PRODUTO touches no database: it goes from weight to freight, taxes, cost,
 * mark-up and finally the invoice and ICMS gross-up, each step building on the rounded results
 * before it. Steps that would divide by zero or less are skipped and leave their result empty.
 */
#include "sales/PriceFormation.h"

#include "common/TextSearch.h"
#include "platform/data/Database.h"

namespace sales {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

const Decimal kHundred = Decimal::fromInt(100);

Decimal cents(const Decimal& value)
{
    return value.rounded(2);
}

// value × percent ÷ 100, to cents.
Decimal percentOf(const Decimal& value, const Decimal& percent)
{
    // Multiplying first leaves one rounding, in the division: 10% of 33.33 is 333.30 ÷ 100, so
    // 3.33.
    return (value * percent).divided(kHundred, 2);
}

// value × 100 ÷ (100 − percent), to cents: the amount of which value is what is left after
// percent is taken off. The percent is below 100.
Decimal grossedUp(const Decimal& value, const Decimal& percent)
{
    // 90 at 10 percent gives 9000 ÷ 90 = 100.00. At 100 percent the divisor would be zero, so
    // callers test the percentage first.
    return (value * kHundred).divided(kHundred - percent, 2);
}

} // namespace

QString percentTooHighMessage()
{
    return u"A soma dos percentuais deve ser menor que 100%."_s;
}

PriceFormationResult CALCULAR_VALOR_PRODUTO(const PriceFormationInput& in)
{
    PriceFormationResult out;
    out.pesoTotal = in.pesoTotal;
    // A zero weight or freight counts as not entered and is derived: 2.5 + 0.5 weighs 3, and at 4
    // per kilo the freight is 12.00. The flags tell derived values from typed ones.
    if (in.pesoTotal.isZero()) {
        out.pesoTotal = in.pesoUnitario + in.pesoEmbalagem;
        out.pesoTotalComputed = true;
    }
    out.valorFrete = in.valorFrete;
    if (in.valorFrete.isZero()) {
        out.valorFrete = cents(out.pesoTotal * in.valorFreteKg);
        out.valorFreteComputed = true;
    }

    const Decimal base = in.custoUnitario + out.valorFrete;
    out.valorII = percentOf(base, in.percentII);
    // IPI is charged on the base plus II, PIS and Cofins on the base alone. With base 100, II 10%
    // and IPI 5%, II is 10.00 and IPI 5.50.
    out.valorIPI = percentOf(base + out.valorII, in.percentIPI);
    out.valorPIS = percentOf(base, in.percentPIS);
    out.valorCofins = percentOf(base, in.percentCofins);

    const bool icmsWorks = in.percentICMS < kHundred;
    const bool invoiceWorks = in.percentNF + in.comissao < kHundred;
    out.percentTooHigh = !icmsWorks || !invoiceWorks;
    if (icmsWorks) {
        const Decimal taxed = base + out.valorII + out.valorIPI + out.valorPIS + out.valorCofins + in.taxaLiberacao;
        // ICMS is part of the amount it is charged on: 82 taxed at 18% gives 82 × 18 ÷ 82 = 18.00,
        // which is 18% of 100. Delivery freight joins the cost only afterwards.
        out.valorICMS = (taxed * in.percentICMS).divided(kHundred - in.percentICMS, 2);
        out.custoTotalSemNF = taxed + *out.valorICMS + in.valorFreteEntrega;
    }

    if (in.percentMarkup > Decimal()) {
        if (out.custoTotalSemNF) {
            // A cost of 200 with a mark-up of 30 becomes 130% of it, 260.00. Without a cost the
            // result stays empty, even if a marked-up value was typed.
            out.valorComMarkup = percentOf(*out.custoTotalSemNF, kHundred + in.percentMarkup);
            out.markupComputed = true;
        }
    } else {
        // With no mark-up percentage a typed value wins, even a typed 0, and the cost is used only
        // when none was given.
        out.valorComMarkup = in.valorComMarkup ? in.valorComMarkup : out.custoTotalSemNF;
    }

    // NF share and commission are added before grossing up: 90 with 6% and 4% gives 100.00, and
    // ICMS of 18% then makes it 121.95.
    if (out.valorComMarkup && invoiceWorks)
        out.valorComNF = grossedUp(*out.valorComMarkup, in.percentNF + in.comissao);
    if (out.valorComNF && icmsWorks)
        out.valorVendaComICMS = grossedUp(*out.valorComNF, in.percentICMS);
    return out;
}

std::vector<PriceFormationItem> priceFormationItems(platform::Database& db, const QString& text, PriceFormationSearch field,
                                                    qint64 limit)
{
    QString sql = u"SELECT ID_ITEM, COD_INT_ITEM, DESCRI_INT_ITEM, PRECO_ESTRUTURA, VALOR_VENDA FROM ITEM WHERE EXCLUIDO = ?"_s;
    QVariantList params { false };
    if (text.isEmpty()) {
        sql += u" ORDER BY COD_INT_ITEM, ID_ITEM"_s;
    } else {
        const bool byCode = field == PriceFormationSearch::CodigoProduto;
        const common::TextSearch search = common::textSearch(db.dialect(), u"ITEM"_s,
                                                             byCode ? u"COD_INT_ITEM"_s : u"DESCRI_INT_ITEM"_s, text);
        // Parameters are positional, so the pattern must be appended after the EXCLUIDO value and
        // before the limit. ID_ITEM settles ties, which keeps a limited list stable.
        sql += u" AND "_s + search.sql + (byCode ? u" ORDER BY DESCRI_EXT_ITEM, ID_ITEM"_s : u" ORDER BY DESCRI_INT_ITEM, ID_ITEM"_s);
        params << search.pattern;
    }
    if (limit > 0) {
        sql += u" LIMIT ?"_s;
        params << limit;
    }
    std::vector<PriceFormationItem> rows;
    platform::Query query = db.select(sql, params);
    while (query.next()) {
        rows.push_back({ query.int64(u"ID_ITEM"_s), query.text(u"COD_INT_ITEM"_s), query.text(u"DESCRI_INT_ITEM"_s),
                         query.decimal(u"PRECO_ESTRUTURA"_s), query.decimal(u"VALOR_VENDA"_s) });
    }
    return rows;
}

qint64 countLiveItems(platform::Database& db)
{
    return db.scalar(u"SELECT COUNT(ID_ITEM) FROM ITEM WHERE EXCLUIDO = ?"_s, { false }).toLongLong();
}

std::optional<PriceFormationStart> priceFormationStart(platform::Database& db, qint64 idItem)
{
    const auto row = db.selectOne(
        u"SELECT PRECO_ESTRUTURA, MARKUP, COD_INT_ITEM, DESCRI_INT_ITEM FROM ITEM WHERE ID_ITEM = ?"_s, { idItem });
    if (!row)
        return std::nullopt;
    return PriceFormationStart { row->decimal(u"PRECO_ESTRUTURA"_s), row->decimal(u"MARKUP"_s), row->text(u"COD_INT_ITEM"_s),
                                 row->text(u"DESCRI_INT_ITEM"_s) };
}

} // namespace sales
