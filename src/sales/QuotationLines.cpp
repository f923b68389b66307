/*
 * Reads, prices, stores, lists and deletes the lines of a quotation. Typed texts go through
 * readQuotationLineTexts, which checks them against the columns of ORCAMENTO_ITENS and fills a
 * QuotationLine; quotationLineValues turns that line into column values, and SALVAR_ORCAMENTO_ITEM
 * inserts or updates them. CALCULA_VALOR_SUBTOTAL_ITEM prices the same texts without storing
 * anything. Both writes call requireLiveOrcamento first, inside a transaction that may be
 * repeated. A deletion recalculates the quotation's totals before its commit, while a save only
 * tries the sums.
 */
#include "sales/QuotationLines.h"

#include "sales/QuotationLinePrice.h"
#include "sales/QuotationRowLock.h"
#include "sales/QuotationTotals.h"

#include "common/LiveRows.h"
#include "common/NullableValues.h"
#include "platform/data/ComputedBox.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"
#include "platform/data/TypedValue.h"
#include "platform/text/NumberFormat.h"

namespace sales {

using namespace Qt::StringLiterals;

namespace {

// Marks the text columns of a registered line: its names are read from the item.
const QString kBuscaPeloId = u"BUSCA PELO ID DO ITEM"_s;

// A key below 0 is stored as 0, the value for none.
qint64 idOrZero(qint64 id)
{
    return id > 0 ? id : 0;
}

} // namespace

// The line is filled while the checks run, so after a refusal it may be half written and must not
// be saved. The keys (item, unit, NCM, seller, tracking) and the two flags are not touched here;
// the caller sets them.
QString readQuotationLineTexts(platform::Database& db, const QuotationLineTexts& texts, QuotationLine& line)
{
    // The term is checked before the other boxes, so its message wins when several are wrong.
    const auto prazo = parsePrazoEntrega(texts.prazo);
    if (!prazo)
        return prazoEntregaRefusal();
    line.prazoEntrega = *prazo;
    // Each box against its column, before any of them is used: a value the column cannot hold
    // exactly is refused naming the box, never rounded on its way in.
    platform::TypedBoxes boxes(db, u"ORCAMENTO_ITENS"_s);
    platform::BoxRule zeroWhenEmpty;
    zeroWhenEmpty.emptyIsZero = true;
    // Both rules read an empty box as 0; this one, for the quantity and the original price, also
    // refuses a negative number.
    platform::BoxRule notNegative = platform::BoxRule::notNegative();
    notNegative.emptyIsZero = true;
    // Each row ties a box to the field it fills, the caption named in a refusal and the column it
    // must fit. The first two members are references, so writing to into changes the caller's line
    // directly. A further number box needs only a row here.
    const struct {
        const QString& text;
        platform::Decimal& into;
        const char16_t* caption;
        const char16_t* column;
    } numbers[] = {
        { texts.quantidade, line.quantidade, u"Quantidade", u"Quantidade" },
        { texts.original, line.valorUnitarioOriginal, u"Valor Unit.Orig.", u"Valor_Unitario_Original" },
        { texts.desconto, line.aliqDesconto, u"% Desconto", u"Aliq_Desconto" },
        { texts.frete, line.valorFrete, u"Valor Frete", u"Valor_Frete" },
        { texts.seguro, line.valorSeguro, u"Valor Seguro", u"Valor_Seguro" },
        { texts.outras, line.valorOutras, u"Despesas Div.", u"Valor_Outras" },
        { texts.altura, line.altura, u"Alt.mm", u"Altura" },
        { texts.largura, line.largura, u"Larg.mm", u"Largura" },
        { texts.profundidade, line.profundidade, u"Prof.mm", u"Profundidade" },
        { texts.diamInterno, line.diamInterno, u"Ø Int.", u"Diam_Interno" },
        { texts.diamExterno, line.diamExterno, u"Ø Ext.", u"Diam_Externo" },
        { texts.icms, line.aliqIcms, u"% ICMS", u"ALIQ_ICMS" },
        { texts.ipi, line.aliqIpi, u"% IPI", u"ALIQ_IPI" },
        { texts.embalagem, line.quantEmbalagens, u"Qtde.Emb.", u"Quant_Embalagens" },
        { texts.vidaUtil, line.vidaUtil, u"Vida Útil Meses", u"Vida_Util" },
        { texts.peso, line.pesoAcabado, u"Peso (KG)", u"Peso_Acabado" },
        { texts.comissao, line.percentualRep, u"% Comissão", u"Percentual_Rep" },
    };
    for (const auto& number : numbers) {
        // The field is recognised by its address. Comparing the values would not do, since two
        // fields may hold the same number.
        const bool quantityOrPrice = &number.into == &line.quantidade || &number.into == &line.valorUnitarioOriginal;
        number.into = boxes.decimal(
            QString::fromUtf16(number.column), QString::fromUtf16(number.caption), number.text, quantityOrPrice ? notNegative : zeroWhenEmpty);
    }
    line.descricao = boxes.text(u"DESCRI_INT_ITEM"_s, u"Descrição Interna"_s, texts.descricao);
    line.codigo = boxes.text(u"COD_INT_ITEM"_s, u"Desenho / Código Interno"_s, texts.codigo);
    line.revisao = boxes.text(u"Revisao"_s, u"Revisão"_s, texts.revisao);
    line.status = boxes.text(u"Status"_s, u"Status"_s, texts.status);
    line.consumidorFinal = boxes.text(u"Consumidor_Final"_s, u"Consumidor Final"_s, texts.consumidorFinal);
    line.obs = boxes.text(u"OBS"_s, u"Características do Item"_s, texts.obs);
    // One question covers the number and text boxes above, because boxes remembers a refusal. It
    // must come before the price is worked out, which would otherwise start from refused values.
    if (!boxes.ok())
        return boxes.refusal();
    // What the save derives from the boxes must fit its columns as well.
    return platform::fitComputed(boxes, u"Quantidade"_s, [&]() -> std::vector<platform::ComputedBox> {
        // Boxes that fit one by one can still give a result that does not: a quantity of 200000 at
        // a price of 300000 makes a subtotal of 60000000000.
        const QuotationLinePrice price = QuotationLinePrice::of(line.valorUnitarioOriginal, line.aliqDesconto, line.quantidade,
            line.valorFrete, line.valorSeguro, line.valorOutras);
        return { { u"Valor_Unitario"_s, u"Valor Unitário"_s, price.unit }, { u"Valor_SubTotal"_s, u"Valor Total do Item"_s, price.total } };
    });
}

// Reads only the six boxes the price depends on. Sizes, taxes, texts and the delivery term are not
// looked at, so a result without refusal does not mean that the line can be saved.
QuotationLineRecalculation CALCULA_VALOR_SUBTOTAL_ITEM(platform::Database& db, const QuotationLineTexts& texts)
{
    platform::TypedBoxes boxes(db, u"ORCAMENTO_ITENS"_s);
    platform::BoxRule zeroWhenEmpty;
    zeroWhenEmpty.emptyIsZero = true;
    // What is not a number counts as 0 here; what is one must fit its column.
    const auto number = [&](const QString& column, const QString& caption, const QString& text) {
        // A text that is no number is replaced by an empty one, which the rule then reads as 0:
        // "abc" in the freight box adds nothing to the total. A real number is passed on as typed,
        // so the column check still applies to it.
        return boxes.decimal(column, caption, platform::parseNumber(text) ? text : QString(), zeroWhenEmpty);
    };
    const platform::Decimal quantidade = number(u"Quantidade"_s, u"Quantidade"_s, texts.quantidade);
    const platform::Decimal original = number(u"Valor_Unitario_Original"_s, u"Valor Unit.Orig."_s, texts.original);
    const platform::Decimal desconto = number(u"Aliq_Desconto"_s, u"% Desconto"_s, texts.desconto);
    const platform::Decimal frete = number(u"Valor_Frete"_s, u"Valor Frete"_s, texts.frete);
    const platform::Decimal seguro = number(u"Valor_Seguro"_s, u"Valor Seguro"_s, texts.seguro);
    const platform::Decimal outras = number(u"Valor_Outras"_s, u"Despesas Div."_s, texts.outras);
    QuotationLineRecalculation result;
    // The price keeps its default values when a box is refused.
    if (!boxes.ok()) {
        result.refusal = boxes.refusal();
        return result;
    }
    result.refusal = platform::fitComputed(boxes, u"Quantidade"_s, [&]() -> std::vector<platform::ComputedBox> {
        // The price is set inside the callback, so the figures handed back are the ones checked
        // against the columns. It may therefore be filled even when refusal is set; callers should
        // look at refusal first.
        result.price = QuotationLinePrice::of(original, desconto, quantidade, frete, seguro, outras);
        return { { u"Valor_Unitario"_s, u"Valor Unitário"_s, result.price.unit },
            { u"Valor_SubTotal"_s, u"Valor Total do Item"_s, result.price.total } };
    });
    return result;
}

// The one list of columns for insert, update and loadedOf, so a column added here is written and
// compared alike. The quotation's key, EXCLUIDO and the audit stamp are left to the save.
platform::ColumnValues quotationLineValues(const QuotationLine& line)
{
    // Original 200, discount 25, quantity 4 and freight 10 store a unit price of 150 and a
    // subtotal of 610.
    const QuotationLinePrice price = QuotationLinePrice::of(line.valorUnitarioOriginal, line.aliqDesconto, line.quantidade,
        line.valorFrete, line.valorSeguro, line.valorOutras);
    // A line with an item key stores the marker in both name columns, and the description and code
    // it carries are dropped. With idItem 0 those two texts are stored, null when empty.
    const bool registered = line.idItem > 0;
    return {
        { u"ID_Unidade"_s, idOrZero(line.idUnidade) },
        { u"ID_NCM"_s, idOrZero(line.idNcm) },
        { u"ID_ITEM"_s, idOrZero(line.idItem) },
        { u"DESCRI_INT_ITEM"_s, registered ? QVariant(kBuscaPeloId) : common::textOrNull(line.descricao) },
        { u"COD_INT_ITEM"_s, registered ? QVariant(kBuscaPeloId) : common::textOrNull(line.codigo) },
        { u"Quantidade"_s, QVariant::fromValue(line.quantidade) },
        { u"Revisao"_s, common::textOrNull(line.revisao) },
        { u"Altura"_s, QVariant::fromValue(line.altura) },
        { u"Largura"_s, QVariant::fromValue(line.largura) },
        { u"Profundidade"_s, QVariant::fromValue(line.profundidade) },
        { u"Diam_Interno"_s, QVariant::fromValue(line.diamInterno) },
        { u"Diam_Externo"_s, QVariant::fromValue(line.diamExterno) },
        { u"ALIQ_ICMS"_s, QVariant::fromValue(line.aliqIcms) },
        { u"ALIQ_IPI"_s, QVariant::fromValue(line.aliqIpi) },
        { u"Quant_Embalagens"_s, QVariant::fromValue(line.quantEmbalagens) },
        { u"Vida_Util"_s, QVariant::fromValue(line.vidaUtil) },
        { u"Peso_Acabado"_s, QVariant::fromValue(line.pesoAcabado) },
        { u"OBS"_s, common::textOrNull(line.obs) },
        { u"Status"_s, common::textOrNull(line.status) },
        { u"Valor_Unitario"_s, QVariant::fromValue(price.unit) },
        { u"Valor_SubTotal"_s, QVariant::fromValue(price.total) },
        { u"Prazo_Entrega"_s, qMax(line.prazoEntrega, 0) },
        { u"Valor_Frete"_s, QVariant::fromValue(line.valorFrete) },
        { u"Valor_Seguro"_s, QVariant::fromValue(line.valorSeguro) },
        { u"Valor_Outras"_s, QVariant::fromValue(line.valorOutras) },
        { u"Consumidor_Final"_s, common::textOrNull(line.consumidorFinal) },
        { u"Destinada_Producao"_s, line.destinadaProducao },
        { u"ID_ENTIDADE_VENDEDOR"_s, idOrZero(line.idVendedor) },
        { u"Percentual_Rep"_s, QVariant::fromValue(line.percentualRep) },
        { u"Valor_Unitario_Original"_s, QVariant::fromValue(line.valorUnitarioOriginal) },
        { u"Aliq_Desconto"_s, QVariant::fromValue(line.aliqDesconto) },
        { u"PrazoDiasUteis"_s, line.prazoDiasUteis },
        { u"ID_RASTREIO"_s, idOrZero(line.idRastreio) },
    };
}

// The database is kept by reference, so it must outlive this object.
QuotationLines::QuotationLines(platform::Database& db, qint64 idEmpresa)
    : m_db(db)
    , m_idEmpresa(idEmpresa)
{
}

common::LoadedRecord QuotationLines::loadedOf(const platform::RowReader& row)
{
    // The default line only supplies the column names; the values come from the row.
    return common::LoadedRecord::of(row, quotationLineValues({}));
}

// idLinha 0 inserts a new line, another value updates that line; either way the line's key is
// returned. The check of the quotation, the write and the trial sum share one transaction, so an
// exception from one of them leaves before the commit.
qint64 QuotationLines::SALVAR_ORCAMENTO_ITEM(qint64 idOrcamento, qint64 idLinha, const QuotationLine& line,
                                             const common::AuditStamp& stamp, const common::LoadedRecord& loaded)
{
    platform::ColumnValues values = quotationLineValues(line);
    return platform::TransactionRetry::run(m_db, [&, values]() mutable {
        platform::Transaction transaction(m_db);
        (void)requireLiveOrcamento(m_db, m_idEmpresa, idOrcamento);
        qint64 key = idLinha;
        if (idLinha == 0) {
            // Only an insert sets the quotation and the live flag. An update can therefore neither
            // move a line to another quotation nor bring a deleted one back.
            values.push_back({ u"ID_ORCAMENTO"_s, idOrcamento });
            values.push_back({ u"EXCLUIDO"_s, false });
            stamp.addTo(values, common::AuditWrite::Insert);
            key = m_db.insert(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, values);
        } else {
            stamp.addTo(values, common::AuditWrite::Change);
            // The key alone is not enough: the line must also belong to idOrcamento, the quotation
            // checked above. A line of another quotation does not match and is not overwritten.
            const auto stored = common::LiveRows::byKey(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, idLinha)
                                    .where(u"ID_ORCAMENTO"_s, idOrcamento);
            (void)common::saveLoadedRecord(
                m_db, { u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, idLinha, u"Este item do Orçamento"_s, std::nullopt, loaded }, stored, values);
        }
        // The header's totals follow when the line editor closes; a line they could not hold is
        // refused now, before it is kept.
        (void)sumQuotationLines(m_db, idOrcamento);
        transaction.commit();
        return key;
    });
}

// A line has its company through its quotation, hence the join. EXCLUIDO is not filtered here, so
// a deleted line is returned as well; a caller that needs a live one has to look at that column in
// the row.
std::optional<platform::Row> QuotationLines::carregar(qint64 idLinha)
{
    return m_db.selectOne(u"SELECT L.* FROM ORCAMENTO_ITENS L JOIN ORCAMENTO O ON O.ID_ORCAMENTO = L.ID_ORCAMENTO "
                          u"WHERE L.ID_ORCAMENTO_ITEM = ? AND O.ID_EMPRESA = ?"_s,
        { idLinha, m_idEmpresa });
}

bool QuotationLines::EXCLUIR_ORCAMENTO_ITEM(qint64 idOrcamento, qint64 idLinha, const common::AuditStamp& stamp)
{
    return platform::TransactionRetry::run(m_db, [&] {
        platform::Transaction transaction(m_db);
        (void)requireLiveOrcamento(m_db, m_idEmpresa, idOrcamento);
        const int changed = common::softDelete(m_db,
            common::LiveRows::byKey(u"ORCAMENTO_ITENS"_s, u"ID_ORCAMENTO_ITEM"_s, idLinha).where(u"ID_ORCAMENTO"_s, idOrcamento),
            stamp);
        // No live line of this quotation matched, perhaps because it was deleted before. The
        // totals are left alone and nothing is committed.
        if (changed == 0)
            return false;
        // Runs after the line is marked and before the commit, so that the deletion and the new
        // totals are stored together or not at all.
        CALCULA_SUBTOTAL_ORCAMENTO(m_db, m_idEmpresa, idOrcamento);
        transaction.commit();
        return true;
    });
}

// The left join keeps free-text lines: with ID_ITEM 0 no item matches, DESCRI_EXT_ITEM is null and
// the line is still listed with its own description. An inner join would drop it. Lines come in
// the order of their keys, without the deleted ones.
platform::Query QuotationLines::lista(qint64 idOrcamento)
{
    return m_db.select(u"SELECT L.ID_ORCAMENTO_ITEM, L.ID_ITEM, I.DESCRI_EXT_ITEM, L.DESCRI_INT_ITEM, L.Quantidade, "
                       u"L.Valor_Unitario, L.Valor_Frete, L.Valor_Seguro, L.Valor_SubTotal, L.OBS, L.Status, L.Pedido_Gerado "
                       u"FROM ORCAMENTO_ITENS L JOIN ORCAMENTO O ON O.ID_ORCAMENTO = L.ID_ORCAMENTO "
                       u"LEFT JOIN ITEM I ON I.ID_ITEM = L.ID_ITEM AND L.ID_ITEM > 0 "
                       u"WHERE L.ID_ORCAMENTO = ? AND O.ID_EMPRESA = ? AND L.EXCLUIDO = ? ORDER BY L.ID_ORCAMENTO_ITEM"_s,
        { idOrcamento, m_idEmpresa, false });
}

} // namespace sales
