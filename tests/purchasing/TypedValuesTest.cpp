// The boxes of the purchasing editors' saves against every hostile text, on either engine:
// each text is stored exactly or refused naming the box, and a refused save moves nothing.
#include "ReceiptFixture.h"
#include "TypedValueTable.h"

#include "common/AuditStamp.h"
#include "platform/text/NumberFormat.h"
#include "purchasing/PurchaseOrderLines.h"
#include "purchasing/PurchaseOrderTotals.h"
#include "purchasing/PurchasingRefusal.h"
#include "purchasing/ReceiptLines.h"
#include "purchasing/ReceiptRefusal.h"
#include "purchasing/Requisitions.h"
#include "purchasing/SupplierQuotations.h"

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace purchasing;

namespace {

// Types one hostile text at a time into one box of an otherwise valid entry, saves it, and checks
// the result against an outcome string read at that text's index. The receipt line test walks its
// own table; the header, requisition, quotation and order line tests hand theirs to
// runTypedRecordTable with two lambdas, one that saves and one that reads the column back. Receipt
// saves refuse by throwing ReceiptRefusal, while the other entries are refused by a read
// function's returned text before the save is reached. The remaining tests cover a negative
// quantity, totals that overflow although each line fits, and values computed without saving. The
// tests build on the fixture's supplier, invoice, product and warehouse.
class TypedValues : public ReceiptTest {
protected:
    // The body runs after the member initialisers below, so m_w and m_product already hold their
    // ids here. The balance of 10 is the one the negative receipt test expects to find untouched.
    TypedValues() { setStock(m_w, m_product, "10"); }

    // Counts the lines of m_invoice alone, so a difference between two calls comes from a save on
    // that invoice.
    qint64 lines() { return count(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA = ?"_s, { m_invoice }); }

    // The stored column of the row.
    QVariant stored(const QString& table, const QString& key, const testing_support::TypedBox& box, qint64 id)
    {
        // Column, table and key names can't be bound as parameters, so they are placed in the text
        // from the test's own tables; the id is bound. The three-argument arg replaces the markers
        // in one pass, so a name is never searched for further markers.
        return db().scalar(u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(QString::fromUtf8(box.column), table, key), { id });
    }

    // Handed to the requisition, quotation and order line saves; the receipt saves take author()
    // instead.
    const common::AuditStamp m_stamp { QDate(2026, 3, 2), QTime(10, 30), u"ANA"_s };
    // Members are initialised in the order they are declared, and invoice() takes m_supplier, so
    // the supplier must stay above the invoice.
    qint64 m_supplier = supplier();
    qint64 m_invoice = invoice(m_supplier, u"512"_s);
    qint64 m_product = product();
    qint64 m_w = warehouse(u"W"_s);
};

TEST_F(TypedValues, ReceiptLineBoxesStoreExactlyOrRefuseNamingTheBoxAndMoveNoStock)
{
    struct Box {
        const char* caption;
        const char* column;
        // A pointer to member lets one loop write to a different box on each row. The order
        // reference lives in the input itself, outside ReceiptLineTexts, so it has no such pointer
        // and its null value selects the other branch.
        QString ReceiptLineTexts::* text; // none: the supplier's order reference
        const char* outcome;              // per hostile text: S stored, R refused
    };
    // Each outcome string needs one letter per hostile text, in the order hostileTexts() returns
    // them, because it is indexed with the same i. Quantidade differs from the other number boxes
    // at index 0 only: it refuses there, where price, IPI and discount store.
    const Box boxes[] = {
        { "Quantidade", "QUANTIDADE", &ReceiptLineTexts::quantidade, "RRRRRRSRRRSRRRR" },
        { "Valor Unitário", "VALOR_UNITARIO", &ReceiptLineTexts::valorUnitario, "SRRRRRSRRRSRRRR" },
        { "IPI", "ALIQ_IPI", &ReceiptLineTexts::ipi, "SRRRRRSRRRSRRRR" },
        { "Valor Desconto", "VALOR_DESCONTO", &ReceiptLineTexts::desconto, "SRRRRRSRRRSRRRR" },
        { "Pedido Fornecedor", "PED_COMPRA_FORN", nullptr, "SSSSSSSSSSSSSRS" },
    };
    const auto texts = testing_support::hostileTexts();
    // Accepted lines pile up on the same invoice from round to round, so the stock and line count
    // are read again before each save rather than once for the test.
    for (const Box& box : boxes) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string where = std::string(texts[i].name) + " in " + box.caption;
            ReceiptLineInput input;
            input.idNotaFiscalEntrada = m_invoice;
            input.choice.idItem = m_product;
            input.choice.idDeposito = m_w;
            // Valid values for the two boxes that matter most, set before the hostile text is
            // written. When one of these is itself the box under test, the assignment below
            // replaces it; otherwise a refusal can't be blamed on them.
            input.texts.quantidade = u"1"_s;
            input.texts.valorUnitario = u"10"_s;
            if (box.text)
                input.texts.*box.text = texts[i].text;
            else
                input.pedidoFornecedor = texts[i].text;
            const platform::Decimal stockBefore = stock(m_w, m_product);
            const qint64 linesBefore = lines();
            qint64 id = 0;
            QString refusal;
            // Any other exception leaves the test body and fails the test, so a database error
            // can't pass for a refusal.
            try {
                id = SALVAR_RECEBIMENTO_NOTA_ITEM(db(), author(), input);
            } catch (const ReceiptRefusal& refused) {
                refusal = refused.message();
            }
            // If the save wrongly succeeds, refusal is still empty and the caption check fails.
            // The caption is matched without regard to case but the column name with it, so a
            // message saying "Quantidade" passes while one saying "QUANTIDADE" is taken as a
            // leaked column name.
            if (box.outcome[i] == 'R') {
                EXPECT_TRUE(refusal.contains(QString::fromUtf8(box.caption), Qt::CaseInsensitive)) << where << ": " << refusal.toStdString();
                EXPECT_FALSE(refusal.contains(QString::fromUtf8(box.column))) << where;
                EXPECT_FALSE(refusal.contains(u"Erro"_s)) << where;
                EXPECT_EQ(stock(m_w, m_product), stockBefore) << where;
                EXPECT_EQ(lines(), linesBefore) << where;
                continue;
            }
            // Fatal on purpose: after a refusal id is still 0, and the read below would look for a
            // line that was not saved.
            ASSERT_TRUE(refusal.isEmpty()) << where << ": " << refusal.toStdString();
            const QVariant stored = db().scalar(
                u"SELECT %1 FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ?"_s.arg(QString::fromUtf8(box.column)), { id });
            // An empty box must be stored as NULL, the order reference included, since its null
            // pointer also differs from the discount's. An empty discount falls through to the
            // last branch and is compared with what parseNumber gives for the empty text. The
            // order reference must come back character for character; the numbers are compared by
            // value.
            if (texts[i].text.isEmpty() && box.text != &ReceiptLineTexts::desconto)
                EXPECT_TRUE(stored.isNull()) << where;
            else if (!box.text)
                EXPECT_EQ(stored.toString(), texts[i].text) << where;
            else
                EXPECT_EQ(platform::Decimal::fromVariant(stored), platform::parseNumber(texts[i].text)) << where;
        }
    }
}

// The supplier invoice header: the number and the issue date are required (their own messages
// call them "Número de Nota Fiscal" and "Data de Emissão"), weights and volumes never negative.
TEST_F(TypedValues, ReceiptHeaderBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using testing_support::BoxKind;
    using testing_support::RecordBox;
    // The number and issue date refuse at all fifteen positions, and the last field of their rows
    // gives the other name their messages use. The amount boxes, from insurance to IR, also store
    // the text at index 5, which the two weights refuse. Série is a text box, yet it stores only
    // at indexes 0 and 6, as the two volume boxes do. The access key refuses at index 11 as well
    // as 13, where the other free texts refuse at 13 alone.
    const std::vector<RecordBox<ReceiptHeaderTexts>> table {
        { { "Nº NF-e", "NUMERO_NFe", BoxKind::Whole, "RRRRRRRRRRRRRRR", false, "Número de Nota Fiscal" }, &ReceiptHeaderTexts::numero },
        { { "Dt. Emissão", "DATA_EMISSAO", BoxKind::Date, "RRRRRRRRRRRRRRR", false, "Data de Emissão" }, &ReceiptHeaderTexts::dataEmissao },
        { { "Data Entrada", "DATA_ENTRADA", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &ReceiptHeaderTexts::dataEntrada },
        { { "Espécie", "ESPECIE_VOLUME", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &ReceiptHeaderTexts::especieVolume },
        { { "Série", "SERIE", BoxKind::Text, "SRRRRRSRRRRRRRR" }, &ReceiptHeaderTexts::serie },
        { { "Frete", "MODALIDADE_FRETE", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &ReceiptHeaderTexts::modalidadeFrete },
        { { "Valor Seguro", "TT_VALOR_SEGURO", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &ReceiptHeaderTexts::valorSeguro },
        { { "Valor Frete", "TT_VALOR_FRETE", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &ReceiptHeaderTexts::valorFrete },
        { { "Peso Bruto", "PESO_BRUTO", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &ReceiptHeaderTexts::pesoBruto },
        { { "Peso Liq", "PESO_LIQUIDO", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &ReceiptHeaderTexts::pesoLiquido },
        { { "Marca", "MARCA_VOLUME", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &ReceiptHeaderTexts::marcaVolume },
        { { "Qde.Volume", "QUANT_VOLUME", BoxKind::Whole, "SRRRRRSRRRRRRRR", true }, &ReceiptHeaderTexts::quantVolume },
        { { "Nº.Volume", "NUMERACAO_VOLUME", BoxKind::Whole, "SRRRRRSRRRRRRRR", true }, &ReceiptHeaderTexts::numeracaoVolume },
        { { "Valor Outros", "TT_OUTRAS", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &ReceiptHeaderTexts::valorOutros },
        { { "Meio de Pagamento", "MODO_PAGAMENTO", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &ReceiptHeaderTexts::modoPagamento },
        { { "Chave NFe", "CHAVE_NFE", BoxKind::Text, "SSSSSSSSSSSRSRS", false, "chave da nota fiscal" }, &ReceiptHeaderTexts::chave },
        { { "Valor ISS", "TT_ISS", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &ReceiptHeaderTexts::iss },
        { { "Valor do INSS", "TT_INSS", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &ReceiptHeaderTexts::inss },
        { { "Valor PIS/PASEP", "TT_PIS", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &ReceiptHeaderTexts::pis },
        { { "Valor COFINS", "TT_COFINS", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &ReceiptHeaderTexts::cofins },
        { { "Valor CSLL", "TT_CSLL", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &ReceiptHeaderTexts::csll },
        { { "Valor IR", "TT_IR", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &ReceiptHeaderTexts::ir },
    };
    // The helper receives the table, a way to save and a way to read back. The save lambda answers
    // with an id and an empty refusal, or with id 0 and the message, so the helper needs to know
    // nothing about receipts.
    testing_support::runTypedRecordTable<ReceiptHeaderTexts>(
        table,
        [&](const testing_support::TypedBox& box, QString ReceiptHeaderTexts::*member, const QString& typed) {
            // A fresh valid header for each text, numbered 513 because the fixture's own invoice
            // already uses 512. The row's pointer to member then overwrites the single box under
            // test.
            ReceiptHeaderInput input = headerInput(m_supplier, u"513"_s);
            input.texts.*member = typed;
            const qint64 before = count(u"NOTA_FISCAL_ENTRADA"_s);
            try {
                // The save is called inside the try, so its refusal is caught here and turned into
                // an outcome instead of ending the test.
                return testing_support::SaveOutcome { SALVAR_RECEBIMENTO_NOTA(db(), author(), input), {} };
            } catch (const ReceiptRefusal& refused) {
                // Counted over the whole table, so a header left behind by a refused save shows up
                // whatever its number is.
                EXPECT_EQ(count(u"NOTA_FISCAL_ENTRADA"_s), before) << box.caption;
                return testing_support::SaveOutcome { 0, refused.message() };
            }
        },
        [&](const testing_support::TypedBox& box, qint64 id) {
            // Reads the box's own column from the row the save lambda returned, so the comparison
            // is with the stored value and not with the input.
            return db().scalar(
                u"SELECT %1 FROM NOTA_FISCAL_ENTRADA WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

// A receipt of -5 would take stock out: refused naming the box, nothing posted.
TEST_F(TypedValues, ANegativeReceiptLineIsRefusedAndMovesNoStock)
{
    try {
        line(m_invoice, m_product, u"-5"_s, m_w);
        // Not fatal, so when the line is accepted by mistake the checks below still run and show
        // what it moved.
        ADD_FAILURE() << "not refused";
    } catch (const ReceiptRefusal& refusal) {
        EXPECT_EQ(refusal.message(), u"Quantidade: o valor não pode ser negativo."_s);
        // The refusal carries the name of the input widget as well as the message, which is a
        // separate thing from the caption in the text.
        EXPECT_EQ(refusal.field(), u"txt_Quantidade"_s);
    }
    EXPECT_EQ(stock(m_w, m_product), dec("10"));
    // A balance of 10 alone would not rule out two postings that cancel out, so the movement list
    // must be empty too. The opening balance set by the fixture is expected to leave no movement
    // behind.
    EXPECT_TRUE(movements(m_w, m_product).isEmpty());
    EXPECT_EQ(lines(), 0);
}

TEST_F(TypedValues, RequisitionBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using purchasing::RequisitionTexts;
    using namespace testing_support;
    // Quantidade stores at index 0, unlike the receipt line's quantity. The customer reference
    // refuses at indexes 11 and 13, Observações at 13 alone.
    const std::vector<RecordBox<RequisitionTexts>> table {
        { { "Quantidade", "QUANTIDADE", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &RequisitionTexts::quantidade },
        // The needed-by date is required, and no hostile text is a date.
        { { "Prz.Necessidade", "PRAZO_REQUISICAO", BoxKind::Date, "RRRRRRRRRRRRRRR" }, &RequisitionTexts::prazo },
        { { "Referencia Cliente", "Referencia_Cliente", BoxKind::Text, "SSSSSSSSSSSRSRS" }, &RequisitionTexts::referencia },
        { { "Observações", "OBS", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &RequisitionTexts::obs },
    };
    runTypedRecordTable<RequisitionTexts>(
        table,
        [&](const TypedBox& box, QString RequisitionTexts::*member, const QString& typed) {
            // The values are given by position, quantity first and needed-by date second, so
            // reordering the struct's members would put them in the wrong boxes. Both are valid,
            // which leaves the overwritten box as the one that can be refused.
            RequisitionTexts texts { u"2"_s, u"10/03/2026"_s, {}, {} };
            texts.*member = typed;
            purchasing::RequisitionEntry entry;
            entry.ID_ITEM = m_product;
            const qint64 before = count(u"COMPRAS_REQUISICAO"_s);
            // A refusal returns here before the save is called. With id 0 and the message the
            // helper can check the name; an empty text lets the filled entry go on to be saved.
            if (QString refusal = purchasing::readRequisitionTexts(db(), texts, entry); !refusal.isEmpty())
                return SaveOutcome { 0, refusal };
            // The 0 in the id position makes the save add a row, which the count check on the next
            // line confirms.
            const qint64 id = purchasing::SALVAR_REQUISICAO(db(), m_stamp, kCompany, 0, entry, {});
            EXPECT_EQ(count(u"COMPRAS_REQUISICAO"_s), before + 1) << box.caption;
            return SaveOutcome { id, {} };
        },
        [&](const TypedBox& box, qint64 id) { return stored(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, box, id); });
}

TEST_F(TypedValues, SupplierQuotationBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using purchasing::QuotationEntryTexts;
    using namespace testing_support;
    // The two dates differ: the exchange date is optional and stores at index 0, while the
    // delivery date is required and refuses throughout. The number boxes share one pattern,
    // percentages and amounts alike.
    const std::vector<RecordBox<QuotationEntryTexts>> table {
        { { "Contato", "Contato", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &QuotationEntryTexts::contato },
        { { "Telefones", "Telefone", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &QuotationEntryTexts::telefone },
        { { "Email", "Email", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &QuotationEntryTexts::email },
        { { "Dt.Cambio", "Data_Cambio", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &QuotationEntryTexts::dataCambio },
        { { "Valor Cambial", "Valor_Cambial", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &QuotationEntryTexts::valorCambial },
        { { "Qtde", "Quantidade", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &QuotationEntryTexts::quantidade },
        { { "Valor Unit.Orig.", "Valor_Original", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &QuotationEntryTexts::valorOriginal },
        { { "% Desconto", "Valor_Desconto", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &QuotationEntryTexts::desconto },
        { { "% IPI", "IPI", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &QuotationEntryTexts::ipi },
        { { "% ICMS", "ICMS", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &QuotationEntryTexts::icms },
        { { "Valor Frete", "Valor_Frete", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &QuotationEntryTexts::frete },
        { { "Prazo Entrega", "Prazo_Entrega", BoxKind::Date, "RRRRRRRRRRRRRRR" }, &QuotationEntryTexts::prazoEntrega },
        { { "Observações Diversas", "OBS", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &QuotationEntryTexts::obs },
    };
    // Quotations are saved against a requisition, so one is written straight to the table as
    // approved and with no order generated. The same row serves the whole table of boxes.
    const qint64 requisition = db().insert(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s,
        { { u"ID_EMPRESA"_s, kCompany }, { u"ID_ITEM"_s, m_product }, { u"QUANTIDADE"_s, decValue("3") }, { u"APROVADA"_s, true },
            { u"REPROVADA"_s, false }, { u"Pedido_Gerado"_s, false }, { u"EXCLUIDO"_s, false } });
    runTypedRecordTable<QuotationEntryTexts>(
        table,
        [&](const TypedBox& box, QString QuotationEntryTexts::*member, const QString& typed) {
            QuotationEntryTexts texts;
            // Quantity, original value and delivery date start valid; the other boxes start empty.
            // Overwriting one of them then isolates the box under test.
            texts.quantidade = u"3"_s;
            texts.valorOriginal = u"10,00"_s;
            texts.prazoEntrega = u"10/03/2026"_s;
            texts.*member = typed;
            purchasing::QuotationEntry entry;
            entry.ID_ENTIDADE = m_supplier;
            entry.ID_MOEDA = 1;
            const qint64 before = count(u"COMPRAS_COTACAO"_s);
            // Receives the member the reader stopped at. Comparing it with the member just
            // overwritten catches a refusal whose wording is right but which points the window at
            // the wrong box.
            QString QuotationEntryTexts::*refused = nullptr;
            if (QString refusal = purchasing::readQuotationEntryTexts(db(), texts, entry, &refused); !refusal.isEmpty()) {
                EXPECT_EQ(refused, member) << box.caption;
                return SaveOutcome { 0, refusal };
            }
            const qint64 id = purchasing::SALVAR_COTACAO(db(), m_stamp, kCompany, requisition, 0, entry, {}, {});
            EXPECT_EQ(count(u"COMPRAS_COTACAO"_s), before + 1) << box.caption;
            return SaveOutcome { id, {} };
        },
        [&](const TypedBox& box, qint64 id) { return stored(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s, box, id); });
}

TEST_F(TypedValues, PurchaseOrderLineBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using purchasing::PurchaseOrderLineTexts;
    using namespace testing_support;
    // Sub Total is a typed box with a column of its own, tested like the rest rather than derived
    // from quantity and price.
    const std::vector<RecordBox<PurchaseOrderLineTexts>> table {
        { { "Qtde", "Quantidade", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &PurchaseOrderLineTexts::quantidade },
        { { "Valor Unitário", "Valor_Unitario", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &PurchaseOrderLineTexts::valorUnitario },
        { { "% IPI", "IPI", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &PurchaseOrderLineTexts::ipi },
        { { "% ICMS", "ICMS", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &PurchaseOrderLineTexts::icms },
        { { "Sub Total", "SubTotal", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &PurchaseOrderLineTexts::subTotal },
        { { "Valor Frete", "Valor_Frete", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &PurchaseOrderLineTexts::frete },
        { { "Prazo Entrega", "Prazo_Entrega", BoxKind::Date, "RRRRRRRRRRRRRRR" }, &PurchaseOrderLineTexts::prazoEntrega },
        { { "Observações", "OBS", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &PurchaseOrderLineTexts::obs },
    };
    // One order takes the accepted lines of the whole table, so its totals keep growing while the
    // test runs.
    const qint64 pedido = order();
    runTypedRecordTable<PurchaseOrderLineTexts>(
        table,
        [&](const TypedBox& box, QString PurchaseOrderLineTexts::*member, const QString& typed) {
            PurchaseOrderLineTexts texts;
            texts.quantidade = u"3"_s;
            texts.valorUnitario = u"10,00"_s;
            // Agrees with the other defaults: 3 × 10,00 = 30,00.
            texts.subTotal = u"30,00"_s;
            texts.prazoEntrega = u"10/03/2026"_s;
            texts.*member = typed;
            purchasing::PurchaseOrderLine line;
            line.ID_ITEM = m_product;
            line.ID_ENTIDADE = m_supplier;
            const qint64 before = count(u"COMPRAS_PEDIDO_ITENS"_s);
            QString PurchaseOrderLineTexts::*refusedBox = nullptr;
            if (QString refusal = purchasing::readPurchaseOrderLineTexts(db(), texts, line, &refusedBox); !refusal.isEmpty()) {
                EXPECT_EQ(refusedBox, member) << box.caption;
                return SaveOutcome { 0, refusal };
            }
            (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, kCompany, pedido, 0, line);
            EXPECT_EQ(count(u"COMPRAS_PEDIDO_ITENS"_s), before + 1) << box.caption;
            // The id is read back as the highest one in the table. That is the new line because
            // ids grow and nothing else inserts between the save and this query; the count check
            // above has shown that one line was added.
            return SaveOutcome { db().scalar(u"SELECT MAX(ID_PEDIDO_COMPRA_ITEM) FROM COMPRAS_PEDIDO_ITENS"_s).toLongLong(), {} };
        },
        [&](const TypedBox& box, qint64 id) { return stored(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s, box, id); });
}

// Lines that each fit their columns but whose sums do not fit the order's: the save that
// would overflow a total is refused naming the total's box, and neither the line nor the
// header changes.
TEST_F(TypedValues, PurchaseOrderTotalsThatWouldNotFitAreRefusedNamingTheBox)
{
    using namespace testing_support;
    // The two typed amounts that feed the order's totals; the other boxes keep the same small
    // values for each line.
    struct Line {
        const char* subTotal;
        const char* frete;
    };
    struct Case {
        TypedBox box;
        std::vector<Line> lines; // the last one's save is refused
    };
    // The totals hold 9999999999999,99 but not the next digit. Two such lines make
    // 19999999999999,98 of products; freight reaches 10000000000000,01 with 0,02 more; and one
    // line of 5000000000000,01 in each box fits both of those totals but gives 10000000000000,02
    // for the order. In the first two cases the order total would overflow as well, so they also
    // fix which box is named first.
    const Case cases[] = {
        { { "Valor Produtos", "Total_Produtos", BoxKind::Number, "" }, { { "9999999999999,99", "0" }, { "9999999999999,99", "0" } } },
        { { "Valor Frete", "Total_Frete", BoxKind::Number, "" }, { { "0", "9999999999999,99" }, { "0", "0,02" } } },
        { { "Valor Total do Pedido", "Total_Pedido", BoxKind::Number, "" }, { { "5000000000000,01", "5000000000000,01" } } },
    };
    for (const Case& c : cases) {
        // A new order for each case, so the totals start without the amounts of the case before.
        const qint64 pedido = order();
        const auto save = [&](const Line& typed) {
            PurchaseOrderLineTexts texts;
            texts.quantidade = u"1"_s;
            texts.valorUnitario = u"1,00"_s;
            texts.subTotal = QString::fromUtf8(typed.subTotal);
            texts.frete = QString::fromUtf8(typed.frete);
            texts.prazoEntrega = u"10/03/2026"_s;
            PurchaseOrderLine line;
            line.ID_ITEM = m_product;
            line.ID_ENTIDADE = m_supplier;
            // The boxes themselves must read without complaint. This shows that the later refusal
            // comes from the sums checked in the save and not from a single value.
            EXPECT_EQ(readPurchaseOrderLineTexts(db(), texts, line), QString()) << c.box.caption;
            return SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, kCompany, pedido, 0, line);
        };
        // Stops before the last line, whose save is the one under test. The third case has a
        // single line, so nothing is saved here.
        for (std::size_t i = 0; i + 1 < c.lines.size(); ++i)
            (void)save(c.lines[i]);
        const qint64 linesBefore = count(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA = ?"_s, { pedido });
        // Taken after the accepted lines, so the comparison shows that the refused line left their
        // sums in place and not merely that the totals are empty.
        const PurchaseOrderTotals totalsBefore = readPurchaseOrderTotals(db(), kCompany, pedido);
        QString refusal;
        try {
            (void)save(c.lines.back());
        } catch (const PurchaseOrderRefusal& refused) {
            refusal = refused.message();
        }
        ASSERT_FALSE(refusal.isEmpty()) << c.box.caption;
        expectNamedRefusal(refusal, c.box, c.box.caption);
        EXPECT_EQ(count(u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA = ?"_s, { pedido }), linesBefore) << c.box.caption;
        EXPECT_EQ(readPurchaseOrderTotals(db(), kCompany, pedido), totalsBefore) << c.box.caption;
    }
}

// Receipt lines each within their columns whose sum is not: the line that would overflow the
// invoice's totals is refused naming the total's box, and neither it nor its stock is written.
TEST_F(TypedValues, ReceiptTotalsThatWouldNotFitAreRefusedNamingTheBoxAndMoveNoStock)
{
    // Each line is worth 9999,9999 × 999999999,123457, about 9999999891234,57, which fits. A
    // second one brings the products total to about 19999999782469,14, a digit too long.
    const auto save = [&] {
        ReceiptLineInput input;
        input.idNotaFiscalEntrada = m_invoice;
        input.choice.idItem = m_product;
        input.choice.idDeposito = m_w;
        input.texts.quantidade = u"9999,9999"_s;
        input.texts.valorUnitario = u"999999999,123457"_s;
        return SALVAR_RECEBIMENTO_NOTA_ITEM(db(), author(), input);
    };
    (void)save();
    // Read after the first, accepted line, so these values already include it and the refused
    // second one must leave them as they are.
    const platform::Decimal stockBefore = stock(m_w, m_product);
    const qint64 linesBefore = lines();
    const QVariant totalBefore
        = db().scalar(u"SELECT TT_VALOR_PRODUTOS FROM NOTA_FISCAL_ENTRADA WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s, { m_invoice });
    QString refusal;
    try {
        (void)save();
    } catch (const ReceiptRefusal& refused) {
        refusal = refused.message();
    }
    ASSERT_FALSE(refusal.isEmpty());
    testing_support::expectNamedRefusal(
        refusal, { "Valor Produtos", "TT_VALOR_PRODUTOS", testing_support::BoxKind::Number, "" }, "second line");
    EXPECT_EQ(stock(m_w, m_product), stockBefore);
    EXPECT_EQ(lines(), linesBefore);
    // Both sides become Decimals before the comparison, so it is the amounts that are compared and
    // not the variants the driver happens to return.
    EXPECT_EQ(platform::Decimal::fromVariant(
                  db().scalar(u"SELECT TT_VALOR_PRODUTOS FROM NOTA_FISCAL_ENTRADA WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s, { m_invoice })),
        platform::Decimal::fromVariant(totalBefore));
}

// The line values the purchasing editors compute when a box is left, with two 20-digit boxes
// (and the other hostile texts) typed: nothing throws, and a refusal names a box.
TEST_F(TypedValues, LineValuesComputedOnLeavingABoxNeverThrowAndNameTheBox)
{
    using namespace testing_support;
    const QString twenty = u"12345678901234567890"_s;
    for (const HostileText& hostile : hostileTexts()) {
        SCOPED_TRACE(hostile.name);
        // The second box is once an ordinary 2 and once the 20-digit number, so a hostile text is
        // tried beside a good value and beside one that doesn't fit.
        for (const QString& other : { u"2"_s, twenty }) {
            PurchaseOrderLineTexts order;
            order.quantidade = hostile.text;
            order.valorUnitario = other;
            platform::ComputedValue subtotal;
            ASSERT_NO_THROW(subtotal = purchasing::CALCULA_VALOR_SUBTOTAL(db(), order));
            // Whether a given text is refused is left open here; a refusal must only name a box.
            // The second caption passed is accepted too, because the price may be the box at
            // fault.
            if (!subtotal.refusal.isEmpty())
                expectNamedRefusal(subtotal.refusal, { "Qtde", "Quantidade", BoxKind::Number, "", false, "Valor Unitário" }, hostile.name);

            QuotationRecalculation offer;
            // This overload takes the unit value, the discount and the quantity in that order, so
            // the hostile text goes in as the quantity and the discount stays empty.
            ASSERT_NO_THROW(offer = purchasing::CALCULA_VALOR_SUBTOTAL(db(), other, {}, hostile.text));
            if (!offer.refusal.isEmpty())
                expectNamedRefusal(offer.refusal, { "Qtde", "Quantidade", BoxKind::Number, "", false, "Valor Unit.Orig." }, hostile.name);

            ReceiptLineTexts receipt;
            receipt.quantidade = hostile.text;
            receipt.valorUnitario = other;
            platform::ComputedValue line;
            ASSERT_NO_THROW(line = purchasing::CALCULA_VALOR_SUBTOTAL_ITEM(db(), receipt));
            if (!line.refusal.isEmpty())
                expectNamedRefusal(line.refusal, { "Quantidade", "QUANTIDADE", BoxKind::Number, "", false, "Valor Unitário" }, hostile.name);
        }
    }
    // Both boxes 20 digits: the first box read is named.
    PurchaseOrderLineTexts order;
    order.quantidade = twenty;
    order.valorUnitario = twenty;
    // Quantity is read before price, so its name appears although both are too long: 20 digits
    // against the 14 allowed before the comma.
    EXPECT_EQ(purchasing::CALCULA_VALOR_SUBTOTAL(db(), order).refusal,
        u"O valor 12345678901234567890 de Qtde não cabe no campo, que aceita até 14 algarismos antes da vírgula."_s);
    // Here the unit value is read first, the reverse of the order line. Only the first 43
    // characters are compared, which end with the box's name.
    EXPECT_EQ(purchasing::CALCULA_VALOR_SUBTOTAL(db(), twenty, {}, twenty).refusal.left(43), u"O valor 12345678901234567890 de Valor Unit."_s);
    ReceiptLineTexts receipt;
    receipt.quantidade = twenty;
    receipt.valorUnitario = twenty;
    EXPECT_EQ(purchasing::CALCULA_VALOR_SUBTOTAL_ITEM(db(), receipt).refusal.left(46), u"O valor 12345678901234567890 de Quantidade não"_s);
    // Within their columns, the values are computed as before.
    order.quantidade = u"3"_s;
    order.valorUnitario = u"2,5"_s;
    // 3 × 2,5 gives 7,50. The value is optional and is compared with the optional that fromSql
    // returns, so a missing result would not match.
    EXPECT_EQ(purchasing::CALCULA_VALOR_SUBTOTAL(db(), order).value, platform::Decimal::fromSql(u"7.50"));
    // 100 × 3 = 300, less the 10 per cent discount, gives 270. SubTotal is a plain Decimal, hence
    // the dereference on the expected side.
    EXPECT_EQ(purchasing::CALCULA_VALOR_SUBTOTAL(db(), u"100"_s, u"10"_s, u"3"_s).amounts.SubTotal, *platform::Decimal::fromSql(u"270"));
    receipt.quantidade = u"3"_s;
    receipt.valorUnitario = u"2,5"_s;
    EXPECT_EQ(purchasing::CALCULA_VALOR_SUBTOTAL_ITEM(db(), receipt).value, platform::Decimal::fromSql(u"7.50"));
}

} // namespace
