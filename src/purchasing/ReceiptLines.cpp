/*
 * Saves, deletes, lists and loads the lines of a supplier invoice, keeping the warehouse stock and
 * the invoice totals in step with them. Both the save and the delete run in a retried transaction
 * that locks the invoice first, moves the stock, and recomputes the totals just before the commit.
 * A changed line has its old stock taken back before its row is overwritten and its new stock
 * posted afterwards. What loadReceiptLine records of a line comes back with the save, which
 * compares it with the stored row.
 */
#include "purchasing/ReceiptLines.h"

#include "common/LookupKinds.h"
#include "common/NumberCells.h"
#include "purchasing/ReceiptInvoiceLock.h"
#include "purchasing/ReceiptRefusal.h"
#include "purchasing/ReceiptStock.h"
#include "purchasing/ReceiptTotals.h"

#include "common/LookupRoutinesFiscal.h"
#include "common/LookupRoutinesItems.h"
#include "common/NullableValues.h"
#include "common/StockPosting.h"
#include "platform/data/Database.h"
#include "platform/data/Transaction.h"
#include "platform/data/TypedValue.h"
#include "platform/data/TransactionRetry.h"
#include "platform/text/NumberFormat.h"

namespace purchasing {

using namespace Qt::StringLiterals;
using platform::Decimal;

namespace {

const QString kLineTable = u"NOTA_FISCAL_ENTRADA_ITENS"_s;
const QString kLineKey = u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s;
const QString kLineMoneyMask = u"###,##0.00"_s;
// Six places, because loadReceiptLine puts this text in the price box and the next save reads it
// back: with the two-place mask, a price of 0.458 would return as 0.46 and change the subtotal.
const QString kUnitMask = u"###,##0.000000"_s;

// For columns that always get a number. The price and the rates go through decimalOrNull instead,
// so that an empty box is stored as null and not as 0.
QVariant lineMoney(const Decimal& value)
{
    return QVariant::fromValue(value);
}

// A reference not chosen is stored as 0, not null; a negative key ends up as 0 too.
qint64 orZero(qint64 id)
{
    return id > 0 ? id : 0;
}

// The row's columns from the entry; the amounts computed from the boxes.
platform::ColumnValues lineColumns(const ReceiptLineInput& input, const ReceiptLineNumbers& numbers)
{
    // The amounts are worked out afresh from the numbers read, so a subtotal shown earlier in the
    // window is never what gets stored. The invoice key, the order line, the deleted mark and the
    // author's stamp are left out here, because the save adds them according to whether the line
    // is new or changed.
    const ReceiptLineAmounts amounts = CALCULA_VALOR_SUBTOTAL_ITEM(numbers);
    const ReceiptLineChoice& c = input.choice;
    return { { u"ID_CFOP"_s, orZero(c.idCfop) }, { u"ID_ITEM"_s, orZero(c.idItem) }, { u"ID_Unidade"_s, orZero(c.idUnidade) },
        { u"ID_CCusto"_s, orZero(c.idCCusto) }, { u"ID_ESTOQUE_DEPOSITO"_s, orZero(c.idDeposito) },
        { u"QUANTIDADE"_s, lineMoney(numbers.quantidade) }, { u"VALOR_UNITARIO"_s, common::decimalOrNull(numbers.valorUnitario) },
        { u"ALIQ_IPI"_s, common::decimalOrNull(numbers.aliqIpi) }, { u"ALIQ_ICMS"_s, common::decimalOrNull(numbers.aliqIcms) },
        { u"VALOR_SUBTOTAL"_s, lineMoney(amounts.subtotal) }, { u"PED_COMPRA_FORN"_s, common::textOrNull(input.pedidoFornecedor) },
        { u"VALOR_DESCONTO"_s, lineMoney(numbers.desconto) }, { u"BC_ICMS_ST"_s, lineMoney(numbers.bcIcmsSt) },
        { u"VALOR_ICMS_ST"_s, lineMoney(numbers.vlIcmsSt) }, { u"ID_NCM"_s, orZero(c.idNcm) },
        { u"VALOR_ICMS"_s, lineMoney(amounts.icms) }, { u"VALOR_IPI"_s, lineMoney(amounts.ipi) } };
}

// Every box is checked against its column before anything is computed or written; a
// quantity, price, rate or amount below zero would move the stock or the totals backwards.
void checkBoxes(platform::Database& db, const ReceiptLineInput& input)
{
    // Ties a column to the caption used in its refusal, the window box to focus and the text
    // member holding what was typed. A new number box needs an entry in the table below as well as
    // a reading in readReceiptLine and a column in lineColumns.
    struct Box {
        const char16_t* column;
        const char16_t* caption;
        const char16_t* field;
        QString ReceiptLineTexts::* text;
    };
    static const Box boxes[] = { { u"QUANTIDADE", u"Quantidade", u"txt_Quantidade", &ReceiptLineTexts::quantidade },
        { u"VALOR_UNITARIO", u"Valor Unitário", u"txt_ValorUnitario", &ReceiptLineTexts::valorUnitario },
        { u"ALIQ_IPI", u"IPI", u"txt_IPI", &ReceiptLineTexts::ipi }, { u"ALIQ_ICMS", u"ICMS", u"txt_ICMS", &ReceiptLineTexts::icms },
        { u"VALOR_DESCONTO", u"Valor Desconto", u"txt_Desconto", &ReceiptLineTexts::desconto },
        { u"BC_ICMS_ST", u"B.C. ICMS ST", u"txt_BC_ICMS_ST", &ReceiptLineTexts::bcIcmsSt },
        { u"VALOR_ICMS_ST", u"Valor ICMS ST", u"txt_Vl_ICMS_ST", &ReceiptLineTexts::vlIcmsSt } };
    // The boxes are checked in table order and the first refusal is thrown, so the user is sent to
    // one box at a time.
    platform::TypedBoxes typed(db, kLineTable);
    for (const Box& box : boxes) {
        if (const platform::TypedValue value = typed.check(QString::fromUtf16(box.column), QString::fromUtf16(box.caption),
                input.texts.*box.text, platform::BoxRule::notNegative());
            !value.ok())
            throw ReceiptRefusal(value.refusal, QString::fromUtf16(box.field));
    }
    // The supplier's order reference is text, so it is checked against its column without the rule
    // on negative numbers.
    if (const platform::TypedValue value = typed.check(u"PED_COMPRA_FORN"_s, u"Pedido Fornecedor"_s, input.pedidoFornecedor); !value.ok())
        throw ReceiptRefusal(value.refusal, u"txt_PedidoFornecedor"_s);
}

// The subtotal is computed from the boxes; it must still fit its column.
void checkSubtotalFits(platform::Database& db, const platform::ColumnValues& values)
{
    // Picks the subtotal out of the columns about to be written, so the value checked is the value
    // stored. It can fail even when every box passes, since two numbers that each fit can have a
    // product too large for the column.
    for (const auto& [column, value] : values)
        if (column == u"VALOR_SUBTOTAL"_s)
            refuseUnfitValue(db, kLineTable, column, value, u"txt_ValorTotal"_s, u"Valor SubTotal Item"_s);
}

} // namespace

// The subtotal for display while the line is being typed; it reports problems in its result and
// doesn't throw ReceiptRefusal for them. There are three outcomes: 0 without a message while a box
// can't be read, no value but a message when a box or the subtotal doesn't fit its column, and
// otherwise the subtotal at two places.
platform::ComputedValue CALCULA_VALOR_SUBTOTAL_ITEM(platform::Database& db, const ReceiptLineTexts& texts)
{
    ReceiptLineNumbers numbers;
    try {
        numbers = readReceiptLine(texts);
    } catch (const ReceiptRefusal&) {
        // Boxes still being typed: the save names the one that holds no number.
        return { platform::Decimal(), {} };
    }
    // Only the boxes that the line arithmetic uses are checked; the two ICMS-ST boxes play no part
    // in it. The single results are dropped because the object gathers them, and ok() and
    // refusal() are asked once at the end.
    platform::TypedBoxes boxes(db, kLineTable);
    (void)boxes.check(u"QUANTIDADE"_s, u"Quantidade"_s, texts.quantidade);
    (void)boxes.check(u"VALOR_UNITARIO"_s, u"Valor Unitário"_s, texts.valorUnitario);
    (void)boxes.check(u"ALIQ_IPI"_s, u"IPI"_s, texts.ipi);
    (void)boxes.check(u"ALIQ_ICMS"_s, u"ICMS"_s, texts.icms);
    (void)boxes.check(u"VALOR_DESCONTO"_s, u"Valor Desconto"_s, texts.desconto);
    if (!boxes.ok())
        return { std::nullopt, boxes.refusal() };
    ReceiptLineAmounts amounts;
    // The lambda fills the outer amounts, so the subtotal tested for fit is the same one returned
    // below.
    const QString refusal = platform::fitComputed(boxes, u"Valor SubTotal Item"_s, [&]() -> std::vector<platform::ComputedBox> {
        amounts = CALCULA_VALOR_SUBTOTAL_ITEM(numbers);
        return { { u"VALOR_SUBTOTAL"_s, u"Valor SubTotal Item"_s, amounts.subtotal } };
    });
    if (!refusal.isEmpty())
        return { std::nullopt, refusal };
    return { amounts.subtotal, {} };
}

// Inserts a new line when idLinha is 0 or less, otherwise changes the stored one, and returns the
// line's key. Refusals are thrown as ReceiptRefusal; one raised inside the transaction leaves
// before the commit.
qint64 SALVAR_RECEBIMENTO_NOTA_ITEM(platform::Database& db, const ReceiptAuthor& author, const ReceiptLineInput& input)
{
    // Reading, checking and computing depend only on the input and the column limits, so they run
    // once, ahead of the transaction, and bad input is refused without taking the invoice lock.
    const ReceiptLineNumbers numbers = readReceiptLine(input.texts);
    checkBoxes(db, input);
    platform::ColumnValues values = lineColumns(input, numbers);
    checkSubtotalFits(db, values);
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The invoice is locked before any line or stock is touched, and the delete takes the same
        // lock first. Two writers on one invoice therefore queue here, and neither recomputes the
        // totals from lines the other is still changing.
        if (const common::GuardedRow invoice = lockReceipt(db, author.company, input.idNotaFiscalEntrada, QString::fromUtf8(kNoInvoiceMessage));
            !invoice)
            throw ReceiptRefusal(invoice.refusal, u"cmd_SalvarNFRecebimento"_s);
        qint64 id = input.idLinha;
        // A fresh copy for each attempt: the code below appends keys and stamps to it, and a retry
        // working on values itself would append them a second time.
        platform::ColumnValues row = values;
        if (id > 0) {
            // The stored warehouse and item are needed because the old stock must leave the place
            // it was posted to, which may differ from the one chosen now.
            const auto stored = db.selectOne(u"SELECT ID_NOTA_FISCAL_ENTRADA, ID_ESTOQUE_DEPOSITO, ID_ITEM FROM NOTA_FISCAL_ENTRADA_ITENS "
                                             u"WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ? AND EXCLUIDO = ?"_s,
                { id, false });
            // A line belonging to another invoice is refused just like a deleted one; otherwise
            // the lock and the totals would concern the wrong invoice.
            if (!stored || stored->int64(u"ID_NOTA_FISCAL_ENTRADA"_s) != input.idNotaFiscalEntrada)
                throw ReceiptRefusal(QString::fromUtf8(kLineNotFoundMessage));
            // Compares the stored line with what the window loaded, before any stock moves. The
            // record it returns is also the one that writes the row further down.
            const common::LockedRecord line
                = common::requireLoadedRecord(db, { kLineTable, kLineKey, id, u"Este item da Nota Fiscal de Entrada"_s, std::nullopt, input.loaded });
            // A delete is final: a warehouse the window loaded deleted was no other workstation's
            // doing while the line was open.
            if (!input.depositoVivoAoCarregar && input.choice.idDeposito > 0
                && stored->int64(u"ID_ESTOQUE_DEPOSITO"_s) == input.choice.idDeposito && common::warehouseDeleted(db, input.choice.idDeposito))
                throw ReceiptRefusal(common::warehouseDeletedMessage(), {}, u"ATENÇÃO."_s);
            // The stock taken back and the stock posted anew, locked together in key order.
            lockReceiptStock(db, { { stored->int64(u"ID_ESTOQUE_DEPOSITO"_s), stored->int64(u"ID_ITEM"_s), {}, common::StockDirection::Out,
                                       common::StockMoveKind::Return },
                                     { input.choice.idDeposito, input.choice.idItem, {}, common::StockDirection::In } });
            // Must run while the row still holds the old values, since it is given only the line's
            // key. Changing a line from 10 units in one warehouse to 4 in another takes 10 out of
            // the first here, and postReceiptLine then puts 4 into the second.
            reverseReceiptLine(db, author, id, false);
            author.stamp.addTo(row, common::AuditWrite::Change);
            (void)line.write(row);
        } else {
            row.emplace_back(u"ID_NOTA_FISCAL_ENTRADA"_s, input.idNotaFiscalEntrada);
            // A line typed in here starts with no purchase order line; 0 stands for none. A change
            // doesn't write this column, so an existing link isn't overwritten by the row.
            row.emplace_back(u"ID_PEDIDO_COMPRA_ITEM"_s, 0);
            row.emplace_back(u"EXCLUIDO"_s, false);
            author.stamp.addTo(row, common::AuditWrite::Insert);
            id = db.insert(kLineTable, kLineKey, row);
        }
        // Receives only the key, so it has to follow the insert or the write that stores the new
        // quantity, item and warehouse.
        postReceiptLine(db, author, id);
        // Comes after the row is written and inside the same transaction, so the line, its stock
        // and the invoice totals are committed together or not at all.
        CALCULA_VALOR_TOTAL_NOTA_FISCAL_ENTRADA(db, input.idNotaFiscalEntrada);
        transaction.commit();
        return id;
    });
}

// Takes the line's stock back, marks the line deleted and recomputes the totals. False means that
// the line is not live, that its invoice is not a live one of the author's company, or that the
// stock step declined; each of these returns before the commit.
bool EXCLUIR_NOTA_FISCAL_ENTRADA_ITEM(platform::Database& db, const ReceiptAuthor& author, qint64 idLinha)
{
    return platform::TransactionRetry::run(db, [&] {
        platform::Transaction transaction(db);
        // The caller gives only the line, so its invoice is looked up first to know what to lock.
        // A missing line and one already deleted both give null here.
        const QVariant invoice = db.scalar(u"SELECT ID_NOTA_FISCAL_ENTRADA FROM NOTA_FISCAL_ENTRADA_ITENS "
                                           u"WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ? AND EXCLUIDO = ?"_s,
            { idLinha, false });
        if (invoice.isNull() || !lockLiveReceipt(db, author.company, invoice.toLongLong()))
            return false;
        // The stock goes back while the line is still live; the deleted mark is set only once this
        // has succeeded.
        if (!ESTORNAR_ESTOQUE_ITEM_DBL_CLICK(db, author, idLinha))
            return false;
        // The row stays in the table and is only marked; the list, the load and the save each
        // filter on EXCLUIDO, so they no longer find it.
        platform::ColumnValues row { { u"EXCLUIDO"_s, true } };
        author.stamp.addTo(row, common::AuditWrite::Change);
        db.update(kLineTable, kLineKey, idLinha, row);
        // Follows the mark, so that the totals are computed with the line already deleted.
        CALCULA_VALOR_TOTAL_NOTA_FISCAL_ENTRADA(db, invoice.toLongLong());
        transaction.commit();
        return true;
    });
}

// The live lines of one invoice in key order, as display text. The inner join to the header limits
// them to the company, while the lookups are left joins, so a line without a CFOP, unit, cost
// centre or warehouse is still listed with that text empty.
std::vector<ReceiptLineRow> receiptLineRows(platform::Database& db, qint64 company, qint64 idNotaFiscalEntrada)
{
    std::vector<ReceiptLineRow> rows;
    platform::Query q = db.select(u"SELECT L.ID_NOTA_FISCAL_ENTRADA_ITEM, L.ID_NOTA_FISCAL_ENTRADA, C.CFOP, I.DESCRI_EXT_ITEM, "
                                  u"U.Unidade, L.QUANTIDADE, L.ALIQ_IPI, L.ALIQ_ICMS, L.VALOR_UNITARIO, L.VALOR_SUBTOTAL, "
                                  u"CC.Descricao AS CENTRO_CUSTO, L.PED_COMPRA_FORN, D.Nome_Deposito "
                                  u"FROM NOTA_FISCAL_ENTRADA_ITENS L "
                                  u"JOIN NOTA_FISCAL_ENTRADA N ON N.ID_NOTA_FISCAL_ENTRADA = L.ID_NOTA_FISCAL_ENTRADA "
                                  u"LEFT JOIN CFOP C ON C.ID_CFOP = L.ID_CFOP "
                                  u"LEFT JOIN ITEM I ON I.ID_ITEM = L.ID_ITEM "
                                  u"LEFT JOIN UNIDADES U ON U.ID_Unidade = L.ID_Unidade "
                                  u"LEFT JOIN CCUSTO CC ON CC.ID_CCusto = L.ID_CCusto "
                                  u"LEFT JOIN ESTOQUE_DEPOSITOS D ON D.ID_ESTOQUE_DEPOSITO = L.ID_ESTOQUE_DEPOSITO "
                                  u"WHERE L.ID_NOTA_FISCAL_ENTRADA = ? AND L.EXCLUIDO = ? AND N.ID_EMPRESA = ? "
                                  u"ORDER BY L.ID_NOTA_FISCAL_ENTRADA_ITEM"_s,
        { idNotaFiscalEntrada, false, company });
    while (q.next()) {
        // An empty name covers both a line without a warehouse and one whose warehouse row isn't
        // found. The flag goes out with the row, so a caller can tell the substitute text from a
        // real warehouse name.
        const bool semDeposito = q.text(u"Nome_Deposito"_s).isEmpty();
        rows.push_back({ q.int64(u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s), q.int64(u"ID_NOTA_FISCAL_ENTRADA"_s), q.text(u"CFOP"_s),
            q.text(u"DESCRI_EXT_ITEM"_s), q.text(u"Unidade"_s), common::numberOrEmpty(q, u"QUANTIDADE"_s, kLineMoneyMask),
            common::numberOrEmpty(q, u"ALIQ_IPI"_s, kLineMoneyMask), common::numberOrEmpty(q, u"ALIQ_ICMS"_s, kLineMoneyMask),
            common::numberOrEmpty(q, u"VALOR_UNITARIO"_s, kUnitMask), common::numberOrEmpty(q, u"VALOR_SUBTOTAL"_s, kLineMoneyMask),
            q.text(u"CENTRO_CUSTO"_s), q.text(u"PED_COMPRA_FORN"_s),
            semDeposito ? QString::fromUtf8(kNoWarehouseText) : q.text(u"Nome_Deposito"_s), semDeposito });
    }
    return rows;
}

// Gives the line only when it and its invoice are both live and the invoice belongs to the
// company; otherwise nothing.
std::optional<ReceiptLineRecord> loadReceiptLine(platform::Database& db, qint64 company, qint64 idLinha)
{
    const auto row = db.selectOne(u"SELECT L.* FROM NOTA_FISCAL_ENTRADA_ITENS L "
                                  u"JOIN NOTA_FISCAL_ENTRADA N ON N.ID_NOTA_FISCAL_ENTRADA = L.ID_NOTA_FISCAL_ENTRADA "
                                  u"WHERE L.ID_NOTA_FISCAL_ENTRADA_ITEM = ? AND L.EXCLUIDO = ? AND N.ID_EMPRESA = ? "
                                  u"AND N.EXCLUIDO = ?"_s,
        { idLinha, false, company, false });
    if (!row)
        return std::nullopt;
    ReceiptLineRecord record;
    // Called with empty input, lineColumns supplies the set of columns that a save writes. The
    // record for the later comparison therefore covers the same columns, and a column added there
    // is included here as well.
    record.loaded = common::LoadedRecord::of(*row, lineColumns({}, {}));
    ReceiptLineChoice& c = record.choice;
    c.idCfop = row->int64(u"ID_CFOP"_s);
    c.idItem = row->int64(u"ID_ITEM"_s);
    c.idUnidade = row->int64(u"ID_Unidade"_s);
    c.idCCusto = row->int64(u"ID_CCusto"_s);
    c.idDeposito = row->int64(u"ID_ESTOQUE_DEPOSITO"_s);
    c.idNcm = row->int64(u"ID_NCM"_s);
    // The texts go back through readReceiptLine on the next save. A price or rate stored as null
    // shows as an empty box and is read as null again, so saving an untouched line doesn't turn it
    // into 0.
    ReceiptLineTexts& t = record.texts;
    t.quantidade = common::plainNumberOrEmpty(*row, u"QUANTIDADE"_s);
    t.valorUnitario = common::numberOrEmpty(*row, u"VALOR_UNITARIO"_s, kUnitMask);
    t.ipi = common::plainNumberOrEmpty(*row, u"ALIQ_IPI"_s);
    t.icms = common::plainNumberOrEmpty(*row, u"ALIQ_ICMS"_s);
    t.desconto = common::numberOrEmpty(*row, u"VALOR_DESCONTO"_s, kLineMoneyMask);
    t.bcIcmsSt = common::numberOrEmpty(*row, u"BC_ICMS_ST"_s, kLineMoneyMask);
    t.vlIcmsSt = common::numberOrEmpty(*row, u"VALOR_ICMS_ST"_s, kLineMoneyMask);
    record.subtotal = common::numberOrEmpty(*row, u"VALOR_SUBTOTAL"_s, kLineMoneyMask);
    record.pedidoFornecedor = row->text(u"PED_COMPRA_FORN"_s);
    // A key of 0 means no reference, so the name stays empty without a lookup; the unit, warehouse
    // and NCM below follow the same rule.
    record.cfop = c.idCfop > 0 ? common::RETORNA_CFOP(db, c.idCfop) : QString();
    record.descricao = common::RETORNA_CODIGO_DESCRICAO_ITEM(db, c.idItem, common::kDescricaoExterna);
    record.descricaoInterna = common::RETORNA_CODIGO_DESCRICAO_ITEM(db, c.idItem, common::kDescricaoInterna);
    record.codigoInterno = common::RETORNA_CODIGO_DESCRICAO_ITEM(db, c.idItem, common::kCodigoInterno);
    record.unidade = c.idUnidade > 0 ? common::RETORNA_UNIDADE(db, c.idUnidade) : QString();
    record.deposito = c.idDeposito > 0 ? common::RETORNA_NOME_DEPOSITO(db, c.idDeposito) : QString();
    // Also true when the line has no warehouse. The save uses it to recognise a warehouse that was
    // already deleted when the line was opened, and refuses to post stock to it again if it is
    // still the one chosen.
    record.depositoVivoAoCarregar = c.idDeposito <= 0 || !common::warehouseDeleted(db, c.idDeposito);
    record.ncm = c.idNcm > 0 ? common::RETORNA_NCM(db, c.idNcm, common::kNcmCodigo) : QString();
    return record;
}

} // namespace purchasing
