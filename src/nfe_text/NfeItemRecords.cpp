/*
 * Builds the item section of an NF-e text from the database. Items, import declarations and
 * additions are each read completely into memory first, because writing a line makes lookups that
 * query the same connection. The items are then walked in key order and numbered from 1. Each one
 * yields its H line, product lines, import lines and M line here, and the tax writers add the rest
 * under the same number. Lines reach the file only through NfeRun::write, which can stop the run
 * by throwing.
 */
#include "nfe_text/NfeItemRecords.h"

#include "common/FiscalTextRoutines.h"
#include "nfe_text/NfeColumns.h"
#include "nfe_text/NfeFieldFormat.h"
#include "nfe_text/NfeIndexedRow.h"
#include "nfe_text/NfeItemTaxRecords.h"
#include "nfe_text/NfeRun.h"
#include "platform/data/Database.h"

#include <map>
#include <vector>

using namespace Qt::StringLiterals;
using common::RETIRA_ACENTOS;

namespace nfe_text {

namespace {

using RowsByItem = std::multimap<qint64, platform::Row>;

// The register columns are joined in under their own names, so that a missing or deleted
// register row reads as Null.
const QString kItemsQuery = u"SELECT n.*, r.ID_ITEM AS REG_ID_ITEM, r.Enviar_CodInterno_NFe AS REG_ENVIAR_COD, "
                            u"r.COD_EXT_ITEM AS REG_COD_EXT_ITEM, r.EAN_GTIN AS REG_EAN_GTIN, "
                            u"r.EAN_Trib_GTIN AS REG_EAN_TRIB_GTIN "
                            u"FROM NOTA_FISCAL_SAIDA_ITENS n LEFT JOIN ITEM r ON r.ID_ITEM = n.ID_ITEM AND r.EXCLUIDO = ? "
                            u"WHERE n.ID_NOTA_FISCAL_SAIDA = ? AND n.EXCLUIDO = ? ORDER BY n.ID_NOTA_FISCAL_SAIDA_ITEM"_s;

// Drains the result before returning, so no query is still open when the lookups of the writing
// phase start theirs.
std::vector<NfeIndexedRow> readItems(NfeRun& run)
{
    std::vector<NfeIndexedRow> items;
    // Values bind in the order of the question marks: the first false belongs to the register
    // join, the second to the item filter. The register test sits in the ON clause so that an item
    // with a deleted register row still comes back, with Null REG_ columns; in the WHERE clause it
    // would drop the item from the file.
    platform::Query query = run.db().select(kItemsQuery, {false, run.invoiceId(), false});
    while (query.next())
        items.emplace_back(query.row());
    return items;
}

// The declarations or additions of every item of the invoice, read once, by item.
RowsByItem readByItem(NfeRun& run, const QString& table, const QString& key)
{
    RowsByItem rows;
    // The table and key names go into the SQL text itself, since a placeholder can only stand for
    // a value; callers must pass fixed names, as writeItemRecords does. The join leaves out rows
    // that belong to a deleted item.
    platform::Query query = run.db().select(
        u"SELECT d.* FROM %1 d JOIN NOTA_FISCAL_SAIDA_ITENS n ON n.ID_NOTA_FISCAL_SAIDA_ITEM = d.ID_NOTA_FISCAL_SAIDA_ITEM "
        u"WHERE n.ID_NOTA_FISCAL_SAIDA = ? AND n.EXCLUIDO = ? AND d.EXCLUIDO = ? ORDER BY d.%2"_s.arg(table, key),
        {run.invoiceId(), false, false});
    // A multimap keeps rows of equal key in the order they were inserted, so the ORDER BY still
    // holds within each item.
    while (query.next())
        rows.emplace(query.int64(u"ID_NOTA_FISCAL_SAIDA_ITEM"_s), query.row());
    return rows;
}

QString productCode(NfeRun& run, const platform::RowReader& item)
{
    QString code;
    if (!item.isNull(u"REG_ID_ITEM"_s)) {
        const bool sendCode = run.isCurrent() && !item.isNull(u"REG_ENVIAR_COD"_s) && item.flag(u"REG_ENVIAR_COD"_s);
        code = sendCode ? firstOf(item, u"REG_COD_EXT_ITEM"_s, 60) : firstOf(item, u"REG_ID_ITEM"_s, 60);
    }
    return code.isEmpty() ? u"CFOP9999"_s : code;
}

QString unitValue(const platform::RowReader& item)
{
    return item.isNull(u"VALOR_UNITARIO"_s) ? u"0.00"_s : formatUnitValue(item.decimal(u"VALOR_UNITARIO"_s));
}

void writeProduct(NfeRun& run, const platform::RowReader& item)
{
    // Unit, quantity and price each appear twice in I, once after the CFOP and once after the
    // second barcode. Computing them once keeps both sets identical.
    const QString unit = RETIRA_ACENTOS(run.lookup(NfeLookup::Unit, idOf(item, u"ID_Unidade"_s)));
    const QString quantity = fourPlaces(item, u"QUANTIDADE"_s);
    const QString price = unitValue(item);
    const bool partOfTotal = !item.isNull(u"IND_TOT_FAZ_PARTE"_s) && item.flag(u"IND_TOT_FAZ_PARTE"_s);
    run.write(u"I"_s, {productCode(run, item), textOf(item, u"REG_EAN_GTIN"_s), firstOf(item, u"DESCRI_ITEM"_s, 120),
                          run.lookup(NfeLookup::Ncm, idOf(item, u"ID_NCM"_s)), QString(),
                          firstChars(run.lookup(NfeLookup::Cfop, idOf(item, u"ID_CFOP"_s)), 4), unit, quantity, price,
                          money(item, u"VALOR_SUBTOTAL"_s, u"0.00"_s), textOf(item, u"REG_EAN_TRIB_GTIN"_s), unit,
                          quantity, price, moneyWhenPositive(item, u"VALOR_FRETE"_s),
                          moneyWhenPositive(item, u"VALOR_SEGURO"_s), moneyWhenPositive(item, u"VALOR_DESCONTO"_s),
                          moneyWhenPositive(item, u"VALOR_OUTRAS"_s), partOfTotal ? u"1"_s : u"0"_s,
                          textOf(item, u"N_PED_COMPRA_CLI"_s), textOf(item, u"N_PED_COMPRA_CLI_ITEM"_s),
                          textOf(item, u"FCI"_s)});

    const QString cest = RETIRA_ACENTOS(run.lookup(NfeLookup::Cest, idOf(item, u"ID_CEST"_s)));
    // The CEST decides whether the line exists: without one, the scale and manufacturer columns
    // are not written, even when filled in.
    if (!cest.trimmed().isEmpty()) {
        // "N": not made in a relevant scale, which is what the ticked box says.
        const bool irrelevant = !item.isNull(u"Escala_Irrelevante"_s) && item.flag(u"Escala_Irrelevante"_s);
        run.write(u"I05c"_s, {cest, irrelevant ? u"N"_s : QString(),
                                 common::normaliseTaxId(textOf(item, u"Escala_CNPJ_Fabricante"_s)),
                                 textOf(item, u"Escala_Codigo"_s)});
    }

    const QString batch = textOf(item, u"Rastreio_Numero"_s);
    // The batch number plays the same part for I80: quantity and dates without a number produce no
    // line.
    if (!batch.trimmed().isEmpty()) {
        run.write(u"I80"_s, {batch, threePlaces(item, u"Rastreio_Quantidade"_s), dateOf(item, u"Rastreio_Data_Producao"_s),
                                dateOf(item, u"Rastreio_Data_Validade"_s), textOf(item, u"Rastreio_Codigo_Agregacao"_s)});
    }
}

// Walks the item's declarations and, inside each, its additions. An item absent from the first map
// gives an empty range, so nothing is written for it.
void writeDeclarations(NfeRun& run, qint64 itemId, const RowsByItem& declarations, const RowsByItem& additions)
{
    const auto [first, last] = declarations.equal_range(itemId);
    for (auto d = first; d != last; ++d) {
        const platform::Row& di = d->second;
        const QString number = textOf(di, u"N_DI"_s);
        if (!number.isEmpty()) {
            run.write(u"I18"_s, {number, dateOf(di, u"DATA_DI"_s), textOf(di, u"LOCAL_DESEMBARACO"_s),
                                    textOf(di, u"LOCAL_DESEMBARACO_UF"_s), dateOf(di, u"DATA_DESEMBARACO"_s),
                                    rightTrimmed(firstOf(di, u"TIPO_VIA_TRANSPORTE"_s, 2)), money(di, u"VALOR_AFRMM"_s),
                                    firstOf(di, u"TIPO_INTERMEDIO"_s, 1),
                                    common::normaliseTaxId(textOf(di, u"CNPJ_ENCOMENDANTE"_s)),
                                    textOf(di, u"UF_ENCOMENDANTE"_s), textOf(di, u"COD_EXPORTADOR"_s)});
        }
        const auto [from, to] = additions.equal_range(itemId);
        for (auto a = from; a != to; ++a) {
            const platform::Row& addition = a->second;
            const QString additionNumber = textOf(addition, u"N_ADICAO"_s);
            // An addition without a number is passed over and the loop goes on with the next one.
            if (additionNumber.isEmpty())
                continue;
            run.write(u"I25"_s, {additionNumber, textOf(addition, u"N_SEQUENCIAL"_s), textOf(addition, u"COD_FABRICANTE"_s),
                                    moneyWhenPositive(addition, u"VALOR_DESCONTO_ADICAO"_s),
                                    textOf(addition, u"N_DRAWBACK_CONCESSORIO"_s)});
        }
    }
}

} // namespace

void writeItemRecords(NfeRun& run)
{
    const std::vector<NfeIndexedRow> items = readItems(run);
    // The check comes before the other two reads and before any item line, so an invoice without
    // live items adds nothing to the run here.
    if (items.empty())
        throw NfeStop(u"O(s) Produto(s) da Nota Fiscal não foram encontrados."_s);
    const RowsByItem declarations = readByItem(run, u"NOTA_FISCAL_SAIDA_ITENS_DI"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI"_s);
    const RowsByItem additions = readByItem(run, u"NOTA_FISCAL_SAIDA_ITENS_DI_ADICAO"_s, u"ID_NOTA_FISCAL_SAIDA_ITEM_DI_AD"_s);

    int number = 0;
    for (const platform::RowReader& item : items) {
        // H has to come first in the block: NfeRun::write takes from it the number that later
        // error messages name.
        run.write(u"H"_s, {QString::number(++number), textOf(item, u"InfAdProd"_s)});
        writeProduct(run, item);
        writeDeclarations(run, item.int64(u"ID_NOTA_FISCAL_SAIDA_ITEM"_s), declarations, additions);
        run.write(u"M"_s, {money(item, u"VALOR_TRIB"_s, u" "_s)});
        writeIcmsRecords(run, item, number);
        writeIpiRecords(run, item);
        writePisCofinsRecords(run, item);
    }
}

} // namespace nfe_text
