/*
 * Resolves keys, texts and pick lists for items and the tables around them, such as units,
 * routings, scrap reasons and deposits, and saves an item's cost with its sale price. Item lookups
 * choose their text column by a kind number, which is checked before the table description is
 * built. Routing steps have a description of their own here, shared by the list and the single
 * lookups. Saving a cost takes two calls: itemCost reads the values and keeps a record of them,
 * and saveItemCost needs that same result back to compare the row before it writes.
 */
#include "common/LookupRoutinesItems.h"

#include "common/LookupKinds.h"
#include "common/LookupTables.h"
#include "common/SequenceOrder.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "platform/data/TransactionRetry.h"

namespace common {

using namespace Qt::StringLiterals;

namespace {

// The position is the item kind: 0 is COD_INT_ITEM and 3 is DESCRI_EXT_ITEM. Moving an entry
// changes what every caller's kind number reads.
const QStringList& itemColumns()
{
    static const QStringList columns{u"COD_INT_ITEM"_s, u"COD_EXT_ITEM"_s, u"DESCRI_INT_ITEM"_s, u"DESCRI_EXT_ITEM"_s};
    return columns;
}

// Must pass before itemTable is used, because value() there turns a kind outside 0 to 3 into an
// empty column name.
bool knownItemKind(int kind)
{
    return kind >= 0 && kind < itemColumns().size();
}

const LookupTable itemTable(int kind)
{
    return {u"ITEM"_s, u"ID_ITEM"_s, itemColumns().value(kind)};
}

// The steps of the routings, each with its operation's name.
const LookupTable routingSteps{u"CON_ROTEIRO_OPERACOES"_s, u"ID_ITEM_ROTEIRO_OPERACAO"_s, u"Operacao_Nome"_s};

// Leaves where, params and order to the caller. Sequence 10 with the name Corte reads "10 /
// Corte", and RETORNA_ID_OPERACAO_ROTEIRO cuts that text apart again, so the separator can't
// change without it.
LookupSpec routingStepEntries()
{
    return {.table = routingSteps.table,
        .key = routingSteps.key,
        .columns = {u"Sequencia"_s, u"Operacao_Nome"_s},
        .separator = u" / "_s};
}

// The filter is joined straight onto the where text, so it must start with " AND" and hold no
// placeholder: the item key is the only value bound. A missing item gives 0.
qint64 itemKey(platform::Database& db, qint64 idItem, const QString& column, const QString& filter)
{
    const auto row = lookupRow(db, u"ITEM"_s, {column}, u"ID_ITEM = ?"_s + filter, {idItem});
    return row ? row->int64(column) : 0;
}

} // namespace

qint64 RETORNA_ID_UNIDADE(platform::Database& db, const QString& unidade)
{
    try {
        return idByText(db, tables::UNIDADES, unidade);
    } catch (const platform::DatabaseError&) {
        // A failed query gives the same 0 as an unknown unit, so callers can't tell the two apart.
        return 0;
    }
}

QString RETORNA_UNIDADE(platform::Database& db, qint64 idUnidade)
{
    return textById(db, tables::UNIDADES, idUnidade);
}

qint64 RETORNA_ID_CCUSTO(platform::Database& db, const QString& descricao)
{
    return idByText(db, tables::CCUSTO, descricao);
}

QString RETORNA_DESCRICAO_CCUSTO(platform::Database& db, qint64 idCcusto)
{
    return textById(db, tables::CCUSTO, idCcusto);
}

qint64 RETORNA_ID_FINALIDADE_PRODUTO(platform::Database& db, const QString& finalidade)
{
    return idByText(db, tables::FINALIDADE_PRODUTO, finalidade);
}

QString RETORNA_FINALIDADE_PRODUTO(platform::Database& db, qint64 idFinalidade)
{
    return textById(db, tables::FINALIDADE_PRODUTO, idFinalidade);
}

qint64 RETORNA_ID_GRUPO_COMPRAS(platform::Database& db, const QString& grupo)
{
    return idByText(db, tables::GRUPO_COMPRAS, grupo);
}

QString RETORNA_GRUPO_COMPRAS(platform::Database& db, qint64 idGrupo)
{
    return textById(db, tables::GRUPO_COMPRAS, idGrupo);
}

qint64 RETORNA_ID_SEGMENTO_MERCADO(platform::Database& db, const QString& segmento)
{
    return idByText(db, tables::SEGMENTO_MERCADO, segmento);
}

QString RETORNA_SEGMENTO_MERCADO(platform::Database& db, qint64 idSegmento)
{
    return textById(db, tables::SEGMENTO_MERCADO, idSegmento);
}

qint64 RETORNA_ID_ITEM(platform::Database& db, const QString& text, int kind)
{
    if (!knownItemKind(kind))
        return 0;
    // Only live items are matched, so the code of a deleted item does not lead to its key.
    return idByText(db, itemTable(kind), text, LookupRows::Live);
}

QString RETORNA_CODIGO_DESCRICAO_ITEM(platform::Database& db, qint64 idItem, int kind)
{
    if (!knownItemKind(kind))
        return {};
    try {
        return textById(db, itemTable(kind), idItem);
    } catch (const platform::DatabaseError&) {
        return {};
    }
}

qint64 RETORNA_UNIDADE_ITEM(platform::Database& db, qint64 idItem)
{
    // A deleted item gives 0 here, whereas RETORNA_ID_NCM_ITEM passes no filter and still answers
    // for one.
    return itemKey(db, idItem, u"ID_Unidade"_s, u" AND EXCLUIDO = FALSE"_s);
}

qint64 RETORNA_ID_NCM_ITEM(platform::Database& db, qint64 idItem)
{
    return itemKey(db, idItem, u"ID_NCM"_s, {});
}

namespace {

// One list serves both the read and the record of loaded values, so the two can't drift apart.
// VALOR_VENDA is not handed out as a value of its own but is still part of that record.
const QStringList& itemCostColumns()
{
    static const QStringList columns{u"PRECO_ESTRUTURA"_s, u"VALOR_VENDA"_s, u"MARKUP"_s};
    return columns;
}

} // namespace

ItemCost itemCost(platform::Database& db, qint64 idItem)
{
    const auto row = lookupRow(db, u"ITEM"_s, itemCostColumns(), u"ID_ITEM = ?"_s, {idItem});
    // The default ItemCost has an empty loaded record, which is how saveItemCost recognises that
    // the item was not there.
    if (!row)
        return {};
    return {row->decimal(u"PRECO_ESTRUTURA"_s), row->decimal(u"MARKUP"_s), LoadedRecord::of(*row, itemCostColumns())};
}

// The markup is a percentage added to the cost, and only the final sum is rounded to 4 places.
// Cost 1.2345 with markup 7 gives an increase of 0.086415 and a sum of 1.320915, so the price is
// 1.3209.
platform::Decimal salePriceForCost(const platform::Decimal& cost, const platform::Decimal& markup)
{
    // A negative markup never lowers the price: -10 gives the rounded cost, just as 0 does.
    if (markup.isNegative() || markup.isZero())
        return cost.rounded(4);
    const platform::Decimal increase = (cost * markup).divided(platform::Decimal::fromInt(100), 10);
    return (cost + increase).rounded(4);
}

// Writes the cost as it was given and the sale price rounded to 4 places, both in one update so
// that they stay in step. The read argument must come from itemCost for the same item.
platform::Decimal saveItemCost(platform::Database& db, qint64 idItem, const ItemCost& read, const platform::Decimal& cost)
{
    if (read.loaded.empty())
        throw platform::DatabaseError::usage(u"O item não existe mais no banco de dados."_s);
    // The markup is among the values compared, so the price worked out from it still holds.
    const platform::Decimal salePrice = salePriceForCost(cost, read.markup);
    const GuardedDocument item {u"ITEM"_s, u"ID_ITEM"_s, idItem, u"O Item"_s, std::nullopt, read.loaded};
    // The body can run more than once, so each run opens its own transaction and checks the row
    // afresh. The price and the loaded values are worked out before it and are the same in every
    // run.
    platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // Has to come before the write: it compares the row with the values the price was based on
        // and yields the locked record through which the update is made.
        const LockedRecord locked = requireLoadedRecord(db, item);
        (void)requireChanged(
            locked.write({{u"PRECO_ESTRUTURA"_s, QVariant::fromValue(cost)}, {u"VALOR_VENDA"_s, QVariant::fromValue(salePrice)}}), item);
        transaction.commit();
    });
    return salePrice;
}

qint64 RETORNA_ID_ROTEIRO_ITEM(platform::Database& db, const QString& nome, qint64 idItem)
{
    // The name is matched within one item, so a routing of the same name on another item is not
    // taken. There is no EXCLUIDO condition, so deleted routings are found as well.
    return lookupId(db, {.table = tables::ITEM_ROTEIROS.table,
        .key = tables::ITEM_ROTEIROS.key,
        .where = u"Roteiro_Nome = ? AND ID_ITEM = ?"_s,
        .params = {nome, idItem}});
}

QString RETORNA_NOME_ROTEIRO_ITEM(platform::Database& db, qint64 idRoteiro)
{
    return textById(db, tables::ITEM_ROTEIROS, idRoteiro);
}

qint64 RETORNA_ID_OPERACAO(platform::Database& db, const QString& nome)
{
    return idByText(db, tables::OPERACOES, nome);
}

QString RETORNA_NOME_OPERACAO(platform::Database& db, qint64 idOperacao)
{
    return textById(db, tables::OPERACOES, idOperacao);
}

qint64 RETORNA_ID_OPERACAO_ROTEIRO(platform::Database& db, qint64 idRoteiro, const QString& entrada)
{
    // The entry is "<sequence> / <name>": the name starts two places after the slash.
    const qsizetype slash = entrada.indexOf(u'/');
    // In "10 / Corte" the slash is at position 3, so the name starts at 5 and reads "Corte". Only
    // the first slash counts, so a name may contain others; a text without one is taken whole as
    // the name.
    const QString nome = slash < 0 ? entrada : entrada.mid(slash + 2);
    return lookupId(db, {.table = routingSteps.table,
        .key = routingSteps.key,
        .where = u"ID_ITEM_ROTEIRO = ? AND Operacao_Nome = ?"_s,
        .params = {idRoteiro, nome}});
}

QString RETORNA_OPERACAO_ROTEIRO(platform::Database& db, qint64 idRoteiroOperacao)
{
    if (idRoteiroOperacao == 0)
        return {};
    LookupSpec spec = routingStepEntries();
    // The step is found by key alone, so one that was deleted still shows its text although
    // operacoesRoteiro leaves it out.
    spec.where = u"ID_ITEM_ROTEIRO_OPERACAO = ?"_s;
    spec.params = {idRoteiroOperacao};
    return lookupText(db, spec);
}

qint64 RETORNA_ID_MAQUINA_EQUIPAMENTO(platform::Database& db, const QString& descricao)
{
    return idByText(db, tables::MAQUINAS, descricao);
}

qint64 RETORNA_ID_MOTIVO_REFUGO(platform::Database& db, const QString& motivo)
{
    return idByText(db, tables::MOTIVO_REFUGO, motivo);
}

QString RETORNA_MOTIVO_REFUGO(platform::Database& db, qint64 idMotivo, int column)
{
    // Any column value other than kCaracteristicaRefugo reads the reason itself.
    return columnById(db, tables::MOTIVO_REFUGO, column == kCaracteristicaRefugo ? u"Carac_Motivo_Refugo"_s : u"Motivo_Refugo"_s, idMotivo);
}

qint64 RETORNA_ID_DEPOSITO(platform::Database& db, const QString& nome)
{
    return idByText(db, tables::DEPOSITOS, nome, LookupRows::Live);
}

QString RETORNA_NOME_DEPOSITO(platform::Database& db, qint64 idDeposito)
{
    return textById(db, tables::DEPOSITOS, idDeposito);
}

namespace {

// Adds the key to the list's own condition instead of replacing it, so a deleted row gives an
// empty text. The leading AND relies on listOf having filled where.
QString liveText(platform::Database& db, const LookupTable& table, qint64 id)
{
    if (id == 0)
        return {};
    LookupSpec spec = listOf(table);
    spec.where += u" AND "_s + table.key + u" = ?"_s;
    spec.params = {id};
    return lookupText(db, spec);
}

} // namespace

QString RETORNA_ENSAIO(platform::Database& db, qint64 idEnsaio)
{
    return liveText(db, tables::ENSAIOS, idEnsaio);
}

QString RETORNA_NORMA(platform::Database& db, qint64 idNorma)
{
    return liveText(db, tables::NORMAS, idNorma);
}

namespace lists {

LookupSpec unidades()
{
    return listOf(tables::UNIDADES);
}

LookupSpec ccustos()
{
    return listOf(tables::CCUSTO);
}

LookupSpec finalidadesProduto()
{
    return listOf(tables::FINALIDADE_PRODUTO);
}

LookupSpec gruposCompras()
{
    return listOf(tables::GRUPO_COMPRAS);
}

LookupSpec segmentosMercado()
{
    return listOf(tables::SEGMENTO_MERCADO);
}

LookupSpec itens(int kind, int finalidade)
{
    // The lookups answer 0 or an empty text for an unknown kind, but a list has no column to show
    // without one, so this throws.
    if (!knownItemKind(kind))
        throw platform::DatabaseError::usage(u"Unknown item kind %1"_s.arg(kind));
    LookupSpec spec = listOf(itemTable(kind));
    // Any other purpose adds no condition and lists the live items of every purpose.
    if (finalidade == kFinalidadeCompra || finalidade == kFinalidadeVenda) {
        // Items "for both" belong to either list.
        spec.where += u" AND ID_FINALIDADE_PROD IN (SELECT ID_FINALIDADE_PROD FROM FINALIDADE_PRODUTO"
                      " WHERE Finalidade_Produto IN (?, ?))"_s;
        // The order follows the two placeholders above: kFinalidadeCompra binds AMBOS and COMPRA,
        // kFinalidadeVenda binds AMBOS and VENDA.
        spec.params = {u"AMBOS"_s, finalidade == kFinalidadeCompra ? u"COMPRA"_s : u"VENDA"_s};
    }
    return spec;
}

LookupSpec roteirosItem(qint64 idItem)
{
    LookupSpec spec = listOf(tables::ITEM_ROTEIROS);
    spec.where += u" AND ID_ITEM = ?"_s;
    spec.params = {idItem};
    return spec;
}

LookupSpec operacoes()
{
    return listOf(tables::OPERACOES);
}

LookupSpec operacoesRoteiro(qint64 idRoteiro)
{
    LookupSpec spec = routingStepEntries();
    // routingStepEntries sets no condition, so the whole text is given here, including the one
    // that leaves deleted steps out.
    spec.where = u"ID_ITEM_ROTEIRO = ? AND EXCLUIDO = FALSE"_s;
    spec.params = {idRoteiro};
    // The key comes last so that steps with equal sequences keep a fixed order.
    spec.orderBy = sequenceOrder(u"Sequencia"_s) + u", ID_ITEM_ROTEIRO_OPERACAO"_s;
    return spec;
}

LookupSpec maquinas()
{
    return listOf(tables::MAQUINAS);
}

LookupSpec motivosRefugo()
{
    return listOf(tables::MOTIVO_REFUGO);
}

LookupSpec depositos()
{
    return listOf(tables::DEPOSITOS);
}

LookupSpec ensaios()
{
    return listOf(tables::ENSAIOS);
}

LookupSpec normas()
{
    return listOf(tables::NORMAS);
}

} // namespace lists

} // namespace common
