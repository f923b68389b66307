// The price-list item entry's, the sales-order item's and the quotation line's saves against
// every hostile text, on either engine.
#include "FullSchema.h"
#include "TestDatabase.h"
#include "TypedValueTable.h"

#include "common/AuditStamp.h"
#include "platform/data/TypedValue.h"
#include "sales/PedidoVendaItemBoxes.h"
#include "sales/PedidoVendaItens.h"
#include "sales/PedidosVenda.h"
#include "sales/PriceListItems.h"
#include "sales/PriceLists.h"
#include "sales/QuotationHeaderInput.h"
#include "sales/QuotationHeaders.h"
#include "sales/QuotationLines.h"
#include "sales/VoucherBoxes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace testing_support;

namespace {

// The refusal a save throws, or empty when it saved.
template <typename Save>
QString typedRefusalOf(const Save& save)
{
    // Only a TypedValueRefusal counts as a refusal. Any other exception, such as a database error,
    // passes through and fails the calling test, so a save that overflows in the database can't be
    // mistaken for a polite refusal.
    try {
        (void)save();
    } catch (const platform::TypedValueRefusal& refused) {
        return refused.message();
    }
    return {};
}

// Gives each test its own database holding one company, one item and one price list. GoogleTest
// builds a new fixture object for every test, so rows saved by one test are never seen by another.
class TypedValues : public ::testing::Test {
protected:
    // Rows go in by dependency: the company needs the partner's id, and the price list needs the
    // company's. m_database and m_stamp are already usable here because members are initialised
    // before the constructor body runs.
    TypedValues()
    {
        const qint64 partner = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Quintara Ltda"_s } });
        m_empresa = db().insert(u"EMPRESAS"_s, u"ID_EMPRESA"_s, { { u"ID_ENTIDADE"_s, partner } });
        m_item = db().insert(u"ITEM"_s, u"ID_ITEM"_s, { { u"COD_INT_ITEM"_s, u"P-1"_s }, { u"DESCRI_EXT_ITEM"_s, u"Parafuso"_s } });
        // The list goes through the real save rather than a raw insert. The 0 in the id position
        // asks for a new list, as in the other saves below.
        m_lista = sales::SALVAR_LISTA_PRECO(db(), m_stamp, m_empresa, 0, { u"Varejo"_s, QDate(2024, 3, 1), {} });
    }

    platform::Database& db() { return m_database.db(); }

    // Declared ahead of the other members, so it is built first and destroyed last.
    TestDatabase m_database { fullSchemaTemplate() };
    // A fixed date, time and user keep the saves independent of the clock and of who runs the
    // tests.
    const common::AuditStamp m_stamp { QDate(2026, 3, 2), QTime(10, 30), u"ANA"_s };
    qint64 m_empresa = 0;
    qint64 m_item = 0;
    qint64 m_lista = 0;
};

// The runner gets the table and two callbacks. The first types one text into one box, reads the
// boxes and saves; the second fetches the stored column by the id the first returned. A text that
// is accepted but altered on its way to the column shows up in that second step.
TEST_F(TypedValues, PriceListItemBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using sales::PriceListItemTexts;
    // Each row ties a caption and a column to the member that holds the box's text. The caption is
    // what a refusal has to name, and the column is what the read-back selects. The outcome
    // strings have fifteen letters each, so a new row needs one of the same length.
    const std::vector<RecordBox<PriceListItemTexts>> table {
        { { "Vl. Unitário", "Valor_Unitario", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PriceListItemTexts::valorUnitario },
        { { "Vigência até", "Dt_Vigencia", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &PriceListItemTexts::vigencia },
        { { "Comissão", "Comissao", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PriceListItemTexts::comissao },
        { { "Nome de Oferta/Lista", "Identificacao", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &PriceListItemTexts::identificacao },
        { { "Observações", "OBS", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &PriceListItemTexts::obs },
    };
    runTypedRecordTable<PriceListItemTexts>(
        table,
        [&](const TypedBox&, QString PriceListItemTexts::*member, const QString& typed) {
            // Starts from one valid amount with the other boxes empty, then overwrites just the
            // box under test. A refusal can then be blamed on that box. When the box under test is
            // the one holding 10,00, the hostile text replaces it.
            PriceListItemTexts texts { u"10,00"_s, {}, {}, {}, {} };
            texts.*member = typed;
            sales::PriceListItemEntry entry;
            // The item comes from the fixture because it is not one of the typed boxes.
            entry.ID_ITEM = m_item;
            // A refusal ends the attempt before the save is called. The outcome then has id 0 and
            // the message; a successful one has the new id and an empty message.
            if (QString refusal = sales::readPriceListItemTexts(db(), texts, entry); !refusal.isEmpty())
                return SaveOutcome { 0, refusal };
            // The item id is 0 each time, so every accepted text gets a row of its own and the
            // read-back can't pick up a value left by an earlier text.
            return SaveOutcome { sales::SALVAR_LISTA_PRECO_ITEM(db(), m_stamp, m_empresa, m_lista, 0, entry), {} };
        },
        [&](const TypedBox& box, qint64 id) {
            // A column name can't be a bound parameter, so it is spliced into the statement from
            // the table above, while the id is bound as usual.
            return db().scalar(u"SELECT %1 FROM LISTA_PRECO_ITENS WHERE ID_LISTA_PRECO_ITEM = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

// The quotation header's general discount: an empty box is 0, and what its column cannot keep
// (20 digits, a fifth place) is refused naming "Desconto %", never rounded.
TEST_F(TypedValues, QuotationHeaderDiscountStoresExactlyOrRefusesNamingTheBox)
{
    // The header is for a customer of its own, separate from the partner behind the company.
    const qint64 customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente Alfa"_s } });
    // With a single box there is no member pointer to pass along, so this uses the plain box table
    // and the callback assigns descontoGeral itself.
    runTypedBoxTable({ { "Desconto %", "Desconto_Geral", BoxKind::Number, "SRRRRSSRRRSRRRR", true } },
        [&](const TypedBox&, const QString& typed) {
            sales::QuotationHeaderBoxes boxes;
            boxes.fields.idEntidade = customer;
            boxes.descontoGeral = typed;
            // A valid 0 here leaves the discount as the only doubtful text in the header.
            boxes.prazoEntregaPadrao = u"0"_s;
            // The reader answers with a variant: the refusal text, or a checked header ready to
            // save. The save is reached only with the second.
            const auto checked = sales::readQuotationHeader(db(), boxes);
            if (const auto* refusal = std::get_if<QString>(&checked))
                return SaveOutcome { 0, *refusal };
            // This save hands back an object rather than a bare id, so the id is picked out for
            // the read-back.
            return SaveOutcome {
                sales::QuotationHeaders(db(), m_empresa).SALVAR_CABECALHO_ORCAMENTO(0, std::get<sales::QuotationHeader>(checked), m_stamp).id, {} };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(u"SELECT %1 FROM ORCAMENTO WHERE ID_ORCAMENTO = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
    // The twenty-digit discount is also tried directly, outside the table, and goes no further
    // than the reader: the refusal has to come before any save is attempted.
    sales::QuotationHeaderBoxes twentyDigits;
    twentyDigits.fields.idEntidade = customer;
    twentyDigits.descontoGeral = u"12345678901234567890"_s;
    twentyDigits.prazoEntregaPadrao = u"0"_s;
    const auto twenty = sales::readQuotationHeader(db(), twentyDigits);
    // Has to be an ASSERT, because std::get on the other alternative in the next statement would
    // throw instead of reporting a clear failure.
    ASSERT_TRUE(std::holds_alternative<QString>(twenty));
    expectNamedRefusal(std::get<QString>(twenty), { "Desconto %", "Desconto_Geral", BoxKind::Number, "" }, "20 digits");
}

// Follows the price list test's pattern, but the boxes object does its own reading through
// readInto, and the items hang on an order that must be saved first.
TEST_F(TypedValues, SalesOrderItemBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using sales::PedidoVendaItemBoxes;
    // The quantity and price rows differ from the other number rows only in the sixth letter of
    // the outcome string, R instead of S. The date row has a single S, at the start.
    const std::vector<RecordBox<PedidoVendaItemBoxes>> table {
        // Quantity and price never negative, as in every document (the NF-e takes none).
        { { "Quantidade", "Quantidade", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &PedidoVendaItemBoxes::quantidade },
        { { "Vl.Unitário", "Valor_Unitario", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &PedidoVendaItemBoxes::valorUnitario },
        { { "Valor Frete", "Valor_Frete", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PedidoVendaItemBoxes::frete },
        { { "Valor Seguro", "Valor_Seguro", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PedidoVendaItemBoxes::seguro },
        { { "Outras Despesas", "Valor_Outras", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PedidoVendaItemBoxes::outras },
        { { "Valor Total", "Valor_SubTotal", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PedidoVendaItemBoxes::valorTotal },
        { { "% IPI", "ALIQ_IPI", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PedidoVendaItemBoxes::ipi },
        { { "% ICMS", "ALIQ_ICMS", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PedidoVendaItemBoxes::icms },
        { { "% Comissão", "Percentual_Rep", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &PedidoVendaItemBoxes::comissao },
        { { "Prazo de Entrega", "Prazo_Entrega", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &PedidoVendaItemBoxes::prazoEntrega },
    };
    const qint64 customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente Alfa S/A"_s }, { u"Tipo_Cliente"_s, true } });
    // One order serves the whole table, so each accepted text adds another item to it instead of
    // replacing the last one.
    const qint64 order = sales::PedidosVenda(db(), m_empresa).SALVAR_PEDIDO_VENDA(0, { customer, 0, QDate(2024, 3, 15), {}, 0 }, m_stamp);
    runTypedRecordTable<PedidoVendaItemBoxes>(
        table,
        [&](const TypedBox&, QString PedidoVendaItemBoxes::*member, const QString& typed) {
            // The ten initialisers match the ten rows of the table. The first three hold valid
            // values, 1, 10,00 and 10,00, and the rest stay empty until the tested box is
            // overwritten.
            PedidoVendaItemBoxes texts { u"1"_s, u"10,00"_s, u"10,00"_s, {}, {}, {}, {}, {}, {}, {} };
            texts.*member = typed;
            sales::PedidoVendaItem item;
            item.idItem = m_item;
            // The database is passed by pointer here, and the item is saved only if the refusal
            // comes back empty.
            if (QString refusal = texts.readInto(item, &db()); !refusal.isEmpty())
                return SaveOutcome { 0, refusal };
            return SaveOutcome { sales::PedidoVendaItens(db(), m_empresa).SALVAR_PEDIDO_VENDA_ITEM(order, 0, item, m_stamp), {} };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(u"SELECT %1 FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

// Covers the widest set of boxes: amounts, measures, whole numbers and free texts. On top of the
// store-or-refuse check, each refusal is also checked to have left the line count unchanged.
TEST_F(TypedValues, QuotationLineBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using sales::QuotationLineTexts;
    // Shared by the ordinary amount rows. Rows with a stricter rule spell out their own string:
    // quantity and price differ in the sixth letter, whole numbers in the eleventh, and the
    // delivery days in both.
    const char* const number = "SRRRRSSRRRSRRRR";
    const std::vector<RecordBox<QuotationLineTexts>> table {
        // Quantity and price never negative, as in every document (the NF-e takes none).
        { { "Quantidade", "Quantidade", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &QuotationLineTexts::quantidade },
        { { "Valor Unit.Orig.", "Valor_Unitario_Original", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &QuotationLineTexts::original },
        { { "% Desconto", "Aliq_Desconto", BoxKind::Number, number, true }, &QuotationLineTexts::desconto },
        { { "Valor Frete", "Valor_Frete", BoxKind::Number, number, true }, &QuotationLineTexts::frete },
        { { "Valor Seguro", "Valor_Seguro", BoxKind::Number, number, true }, &QuotationLineTexts::seguro },
        { { "Despesas Div.", "Valor_Outras", BoxKind::Number, number, true }, &QuotationLineTexts::outras },
        { { "Alt.mm", "Altura", BoxKind::Number, number, true }, &QuotationLineTexts::altura },
        { { "Larg.mm", "Largura", BoxKind::Number, number, true }, &QuotationLineTexts::largura },
        { { "Prof.mm", "Profundidade", BoxKind::Number, number, true }, &QuotationLineTexts::profundidade },
        { { "Ø Int.", "Diam_Interno", BoxKind::Number, number, true }, &QuotationLineTexts::diamInterno },
        { { "Ø Ext.", "Diam_Externo", BoxKind::Number, number, true }, &QuotationLineTexts::diamExterno },
        { { "% ICMS", "ALIQ_ICMS", BoxKind::Number, number, true }, &QuotationLineTexts::icms },
        { { "% IPI", "ALIQ_IPI", BoxKind::Number, number, true }, &QuotationLineTexts::ipi },
        { { "Qtde.Emb.", "Quant_Embalagens", BoxKind::Number, number, true }, &QuotationLineTexts::embalagem },
        { { "Vida Útil Meses", "Vida_Util", BoxKind::Whole, "SRRRRSSRRRRRRRR", true }, &QuotationLineTexts::vidaUtil },
        { { "Peso (KG)", "Peso_Acabado", BoxKind::Number, number, true }, &QuotationLineTexts::peso },
        { { "% Comissão", "Percentual_Rep", BoxKind::Number, number, true }, &QuotationLineTexts::comissao },
        // Whole days, 0 or more.
        { { "Prazo de Entrega (em dias)", "Prazo_Entrega", BoxKind::Whole, "SRRRRRSRRRRRRRR", true }, &QuotationLineTexts::prazo },
        { { "Descrição Interna", "DESCRI_INT_ITEM", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &QuotationLineTexts::descricao },
        { { "Desenho / Código Interno", "COD_INT_ITEM", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &QuotationLineTexts::codigo },
        { { "Revisão", "Revisao", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &QuotationLineTexts::revisao },
        { { "Status", "Status", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &QuotationLineTexts::status },
        { { "Consumidor Final", "Consumidor_Final", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &QuotationLineTexts::consumidorFinal },
        { { "Características do Item", "OBS", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &QuotationLineTexts::obs },
    };
    // The quotation is inserted directly, open and not deleted, so this test does not depend on
    // the header save. All accepted lines are added to it.
    const qint64 quotation = db().insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"Status"_s, u"Em Aberto"_s }, { u"EXCLUIDO"_s, false } });
    runTypedRecordTable<QuotationLineTexts>(
        table,
        [&](const TypedBox& box, QString QuotationLineTexts::*member, const QString& typed) {
            QuotationLineTexts texts;
            // Quantity 2 and price 10,00 form a valid line to start from; the box under test is
            // written last so that it wins even when it is one of these two.
            texts.quantidade = u"2"_s;
            texts.original = u"10,00"_s;
            texts.*member = typed;
            sales::QuotationLine line; // a free-text line, so the description and code are its own
            // Counted again for each text, since accepted texts keep adding lines and a single
            // count taken at the start would soon be out of date.
            const qint64 before = db().scalar(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s).toLongLong();
            if (QString refusal = sales::readQuotationLineTexts(db(), texts, line); !refusal.isEmpty()) {
                // The caption is added to the failure text because one callback serves every row
                // of the table.
                EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS"_s).toLongLong(), before) << box.caption;
                return SaveOutcome { 0, refusal };
            }
            return SaveOutcome { sales::QuotationLines(db(), m_empresa).SALVAR_ORCAMENTO_ITEM(quotation, 0, line, m_stamp), {} };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(u"SELECT %1 FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO_ITEM = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

// Amounts each within its column whose total is not: refused naming the box that shows it,
// never a database message naming the column.
TEST_F(TypedValues, AQuotationLineWhoseTotalOverflowsItsColumnIsRefusedByCaption)
{
    // Eleven digits times six: 99999999999 x 999999 = 99999899999000001, which has seventeen
    // digits. Each factor stays below the fourteen digits before the comma that the quantity and
    // price boxes accept, so only the product can be at fault.
    sales::QuotationLineTexts texts;
    texts.quantidade = u"99999999999"_s;
    texts.original = u"999999"_s;
    sales::QuotationLine line;
    // No save is made. The reader itself has to work out the total and refuse it.
    const QString refusal = sales::readQuotationLineTexts(db(), texts, line);
    EXPECT_TRUE(refusal.contains(u"Valor Total do Item"_s)) << refusal.toStdString();
    // The user never sees column names on the form, so a message that leaks one fails even if it
    // also has the caption.
    EXPECT_FALSE(refusal.contains(u"Valor_SubTotal"_s)) << refusal.toStdString();
}

// Items each within their column whose sum is not: the save that would overflow the order's
// total is refused naming the box that shows it, and neither the item nor the total is written.
TEST_F(TypedValues, SalesOrderItemsWhoseTotalWouldNotFitAreRefusedNamingTheBox)
{
    const qint64 customer = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s, { { u"RazaoSocial"_s, u"Cliente Beta S/A"_s }, { u"Tipo_Cliente"_s, true } });
    // The order starts with no items, so its total depends only on the saves made below.
    const qint64 order = sales::PedidosVenda(db(), m_empresa).SALVAR_PEDIDO_VENDA(0, { customer, 0, QDate(2024, 3, 15), {}, 0 }, m_stamp);
    // Both attempts use this same lambda, so the first success proves the item valid in itself.
    // Two amounts of 9999999999999,99 make 19999999999999,98, one digit more before the comma than
    // either alone.
    const auto save = [&] {
        sales::PedidoVendaItemBoxes texts { u"1"_s, u"1,00"_s, u"9999999999999,99"_s, {}, {}, {}, {}, {}, {}, {} };
        sales::PedidoVendaItem item;
        item.idItem = m_item;
        // EXPECT rather than ASSERT, since the lambda returns an id and a fatal assertion only
        // compiles in a function returning void. An item refused at this point would mean the
        // boxes were at fault, not the order's total.
        EXPECT_EQ(texts.readInto(item, &db()), QString());
        return sales::PedidoVendaItens(db(), m_empresa).SALVAR_PEDIDO_VENDA_ITEM(order, 0, item, m_stamp);
    };
    (void)save();
    // Takes the item count and the order's stored total together, so one comparison catches either
    // of them moving.
    const auto stored = [&] {
        return std::make_pair(db().scalar(u"SELECT COUNT(*) FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA = ?"_s, { order }).toLongLong(),
            db().selectOne(u"SELECT Valor_Total_Pedido FROM PEDIDO_VENDA WHERE ID_PEDIDO_VENDA = ?"_s, { order })->decimal(u"Valor_Total_Pedido"_s));
    };
    // Taken after the first save, so it describes an order with one item and that item's total.
    const auto before = stored();
    const QString refusal = typedRefusalOf(save);
    // Stops here if the second save went through, as there would be no message to examine.
    ASSERT_FALSE(refusal.isEmpty());
    expectNamedRefusal(refusal, { "Valor Total Pedido", "Valor_Total_Pedido", BoxKind::Number, "" }, "second item");
    // The item and the order's total have to stay in step: a refused total with the item kept, or
    // the reverse, fails here.
    EXPECT_EQ(stored(), before);
}

// Quotation lines each within their columns whose sum is not: the line that would overflow the
// quotation's total is refused naming the box that shows it, and is not kept.
TEST_F(TypedValues, QuotationLinesWhoseTotalWouldNotFitAreRefusedNamingTheBox)
{
    const qint64 quotation = db().insert(u"ORCAMENTO"_s, u"ID_ORCAMENTO"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"Status"_s, u"Em Aberto"_s }, { u"EXCLUIDO"_s, false } });
    // Each line comes to 1 x 1 plus the freight of 9999999999998,99, which is 9999999999999,99.
    // One such line fits, while two make 19999999999999,98.
    const auto save = [&] {
        sales::QuotationLineTexts texts;
        texts.quantidade = u"1"_s;
        texts.original = u"1"_s;
        texts.frete = u"9999999999998,99"_s;
        sales::QuotationLine line;
        // The line has to pass its own checks, so that the later refusal can only be about the
        // quotation's total.
        EXPECT_EQ(sales::readQuotationLineTexts(db(), texts, line), QString());
        return sales::QuotationLines(db(), m_empresa).SALVAR_ORCAMENTO_ITEM(quotation, 0, line, m_stamp);
    };
    const auto lines = [&] { return db().scalar(u"SELECT COUNT(*) FROM ORCAMENTO_ITENS WHERE ID_ORCAMENTO = ?"_s, { quotation }).toLongLong(); };
    (void)save();
    const QString refusal = typedRefusalOf(save);
    ASSERT_FALSE(refusal.isEmpty());
    expectNamedRefusal(refusal, { "Valor Total", "Valor_Total", BoxKind::Number, "" }, "second line");
    // The one line left is from the first save; the refused one left nothing behind.
    EXPECT_EQ(lines(), 1);
}

// The line values each editor computes when a box is left, with two 20-digit boxes (and the
// other hostile texts) typed: the refusal names a box, or the value is left empty where the
// editor skips errors; nothing throws.
TEST_F(TypedValues, LineValuesComputedOnLeavingABoxNeverThrowAndNameTheBox)
{
    // Too long for each of the amount columns tried here, whose refusals below quote limits of 14
    // and 16 digits before the comma.
    const QString twenty = u"12345678901234567890"_s;
    // The hostile text always goes into the quantity, and the price is first an ordinary 2 and
    // then the twenty digits. That covers one bad box as well as two bad boxes at once.
    for (const HostileText& hostile : hostileTexts()) {
        // Adds the text's name to any failure inside the loop, which would otherwise not say which
        // text caused it.
        SCOPED_TRACE(hostile.name);
        for (const QString& other : { u"2"_s, twenty }) {
            // The voucher line: quantity x unit price.
            sales::VoucherBoxes voucher;
            voucher.quantidade = hostile.text;
            voucher.valorUnitario = other;
            sales::VoucherBoxes::Subtotal subtotal;
            // The result is declared outside the macro because its scope ends with the macro's
            // statement, and the value is needed afterwards.
            ASSERT_NO_THROW(subtotal = voucher.CALCULA_SUB_TOTAL_FRETE(&db()));
            // Either box may be at fault, so the expectation carries both captions. No refusal at
            // all is accepted too, because some of the texts are good quantities.
            if (!subtotal.refusal.isEmpty())
                expectNamedRefusal(subtotal.refusal, { "Quantidade", "Quantidade", BoxKind::Number, "", false, "Valor Unitário" }, hostile.name);

            // The sales-order item: errors are skipped, the total left empty.
            sales::PedidoVendaItemBoxes item;
            item.quantidade = hostile.text;
            item.valorUnitario = other;
            // The oversized freight makes the expected result the same for every quantity, good or
            // bad: no total.
            item.frete = twenty;
            std::optional<platform::Decimal> total;
            ASSERT_NO_THROW(total = item.CALCULA_SUBTOTAL_ITEM(&db()));
            EXPECT_FALSE(total.has_value()); // the freight alone does not fit its column

            // The quotation line: unit price and total.
            sales::QuotationLineTexts line;
            line.quantidade = hostile.text;
            line.original = other;
            sales::QuotationLineRecalculation price;
            // Here the result is a refusal text in the returned object, as with the voucher,
            // whereas the order item above signals trouble only through an empty optional.
            ASSERT_NO_THROW(price = sales::CALCULA_VALOR_SUBTOTAL_ITEM(db(), line));
            if (!price.refusal.isEmpty())
                expectNamedRefusal(price.refusal, { "Quantidade", "Quantidade", BoxKind::Number, "", false, "Valor Unit.Orig." }, hostile.name);
        }
    }
    // Pins the full wording for both editors, since the loop above checks only which box is named.
    struct Case {
        QString quantidade;
        QString preco;
        QString voucher;
        QString quotation;
    };
    // With both boxes too long, the quantity is the one reported. With a good quantity the price
    // is reported, and the limit quoted depends on the editor: 16 digits before the comma for the
    // voucher and 14 for the quotation.
    const Case cases[] = {
        { twenty, twenty, u"O valor 12345678901234567890 de Quantidade não cabe no campo, que aceita até 14 algarismos antes da vírgula."_s,
            u"O valor 12345678901234567890 de Quantidade não cabe no campo, que aceita até 14 algarismos antes da vírgula."_s },
        { u"2"_s, twenty, u"O valor 12345678901234567890 de Valor Unitário não cabe no campo, que aceita até 16 algarismos antes da vírgula."_s,
            u"O valor 12345678901234567890 de Valor Unit.Orig. não cabe no campo, que aceita até 14 algarismos antes da vírgula."_s },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preco.toStdString());
        sales::VoucherBoxes voucher;
        voucher.quantidade = c.quantidade;
        voucher.valorUnitario = c.preco;
        // Whole sentences are compared, so a change of caption, limit or punctuation shows up
        // here.
        EXPECT_EQ(voucher.CALCULA_SUB_TOTAL_FRETE(&db()).refusal, c.voucher);
        sales::QuotationLineTexts line;
        line.quantidade = c.quantidade;
        line.original = c.preco;
        EXPECT_EQ(sales::CALCULA_VALOR_SUBTOTAL_ITEM(db(), line).refusal, c.quotation);
    }
    // Within their columns, the values are computed as before.
    sales::VoucherBoxes voucher;
    // 3 x 66.666,67 = 200.000,01. The dot groups thousands and the comma marks decimals, both in
    // the typed text and in the value shown.
    voucher.quantidade = u"3"_s;
    voucher.valorUnitario = u"66.666,67"_s;
    EXPECT_EQ(voucher.CALCULA_SUB_TOTAL_FRETE(&db()).shown, u"200.000,01"_s);
    sales::PedidoVendaItemBoxes item;
    item.quantidade = u"2"_s;
    item.valorUnitario = u"10,5"_s;
    item.frete = u"1"_s;
    // 2 x 10,5 + 1 = 22. The freight is added once per item, not once per unit. An empty total
    // would not compare equal, so a silently skipped error fails here.
    EXPECT_EQ(item.CALCULA_SUBTOTAL_ITEM(&db()), platform::Decimal::fromSql(u"22.00"));
}

} // namespace
