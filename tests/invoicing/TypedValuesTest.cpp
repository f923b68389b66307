// The invoice header's and the invoice item editor's saves against every hostile text, on
// either engine: each text is stored exactly or refused naming the box by its caption, and a
// refused save stores nothing and moves no stock.
#include "InvoiceMoneyFixture.h"
#include "StoredRow.h"
#include "TypedValueTable.h"

#include "finance/TitleRow.h"
#include "invoicing/InvoiceCancellation.h"
#include "invoicing/InvoiceHeaderRecord.h"
#include "invoicing/InvoiceItemStore.h"
#include "invoicing/InvoiceTitles.h"

using namespace Qt::StringLiterals;
using namespace invoice_money;
using namespace testing_support;
using invoicing::InvoiceItemRecord;

namespace {

// Sets up what an item needs to be accepted: a product, a warehouse and an invoice. The tests then
// change one box at a time, so a refusal can be traced to that box.
class TypedValues : public InvoiceMoneyTest {
protected:
    TypedValues()
    {
        m_product = product();
        m_warehouse = warehouse();
        m_invoice = invoice(321);
        // Enough stock for the accepted items of quantity 1, and the figure the negative item's
        // test expects to find untouched.
        setStock(m_warehouse, m_product, "1000");
    }

    qint64 m_product = 0;
    qint64 m_warehouse = 0;
    qint64 m_invoice = 0;
};

TEST_F(TypedValues, InvoiceItemBoxesStoreExactlyOrRefuseNamingTheCaption)
{
    // Each row gives a caption, the column, the kind of box and one letter for each text of the
    // shared list, in its order: S when the text must be stored, R when it must be refused. The
    // first text is the empty one. Quantity and unit value refuse the sixth text, which the
    // discount, the ICMS rate and the lot quantity store.
    const std::vector<RecordBox<InvoiceItemRecord>> table {
        { { "Quantidade", "QUANTIDADE", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &InvoiceItemRecord::txt_Qtde },
        // Never negative: the NF-e takes no negative price.
        { { "Valor Unitário", "VALOR_UNITARIO", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &InvoiceItemRecord::txt_ValorUnitario },
        { { "Valor Desconto", "VALOR_DESCONTO", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &InvoiceItemRecord::txt_ValorDesconto_Item },
        { { "% ICMS", "ALIQ_ICMS", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &InvoiceItemRecord::txt_ICMS },
        { { "Quantidade no Lote", "Rastreio_Quantidade", BoxKind::Number, "SRRRRSSRRRSRRRR" }, &InvoiceItemRecord::txt_Rastreio_Quantidade },
        { { "Número do Lote", "Rastreio_Numero", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &InvoiceItemRecord::txt_Rastreio_Numero },
        { { "Pedido do Cliente", "N_PED_COMPRA_CLI", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &InvoiceItemRecord::txt_PedidoCliente },
    };
    // The table runner is given two callbacks. The first saves one text in one box and returns an
    // id, or the refusal's text; the second reads the box's column back by that id, so the stored
    // value can be compared with what was typed.
    runTypedRecordTable<InvoiceItemRecord>(
        table,
        [&](const TypedBox& box, QString InvoiceItemRecord::*member, const QString& typed) {
            // A new record for each text, with the other boxes holding acceptable values, so
            // nothing left by the previous text can cause or hide a refusal.
            InvoiceItemRecord r;
            r.ID_NF_Saida = m_invoice;
            r.ID_Item_Sel = m_product;
            r.ID_Deposito_Sel = m_warehouse;
            r.cbo_Produtos = u"Produto"_s;
            r.txt_Qtde = u"1"_s;
            r.txt_ValorUnitario = u"10,00"_s;
            r.txt_ValorTotal = u"10,00"_s;
            // Set last, so that it replaces the acceptable value when the box under test is one of
            // those filled above, such as the quantity.
            r.*member = typed;
            // Read again before each save and not compared with 1000, because items accepted
            // earlier in the table may already have drawn on the stock.
            const platform::Decimal before = stock(m_warehouse, m_product);
            const auto result = saveOpenedItem(db(), kCompany, r, stamp());
            if (!result.ok) {
                EXPECT_EQ(stock(m_warehouse, m_product), before) << box.caption;
                // An outcome with an empty text is how success is returned below, so a refusal
                // that brings no message is given "?" to keep it a refusal. That text holds no
                // caption either.
                return SaveOutcome { 0, result.message.isEmpty() ? u"?"_s : result.message };
            }
            return SaveOutcome { result.idNotaFiscalSaidaItem, {} };
        },
        [&](const TypedBox& box, qint64 id) {
            // A column name can't be a bound parameter, so it is put into the statement from the
            // table's own constant, while the id is bound.
            return db().scalar(
                u"SELECT %1 FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

TEST_F(TypedValues, InvoiceHeaderBoxesStoreExactlyOrRefuseNamingTheCaption)
{
    using invoicing::InvoiceHeader;
    // Shared by the plain text boxes: the fourteenth text is the one they refuse. The required
    // pattern below differs in its first letter alone, the empty text.
    const char* const text = "SSSSSSSSSSSSSRS";
    // Required: the save's message lists every required box by its caption.
    const char* const required = "RSSSSSSSSSSSSRS";
    // For whole numbers. The weight pattern differs only at the eleventh text, which a weight
    // stores and a whole number refuses.
    const char* const whole = "SRRRRRSRRRRRRRR";
    const char* const weight = "SRRRRRSRRRSRRRR";
    // Boxes with a pattern of their own have a narrower rule than the shared ones. A series
    // refuses all fifteen texts, the empty one included, and a date or time stores only the empty
    // one.
    const std::vector<RecordBox<InvoiceHeader>> table {
        // The NF-e numbers from 1; empty takes the next number.
        { { "Nº NF-e", "NUMERO_NFe", BoxKind::Whole, "SRRRRRRRRRRRRRR" }, &InvoiceHeader::NUMERO_NFe },
        { { "Data Emissão", "DATA_EMISSAO", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &InvoiceHeader::DATA_EMISSAO },
        // A time: none of the texts is one, so only the empty box is stored.
        { { "Hr. Emissão", "HORA_EMISSAO", BoxKind::Text, "SRRRRRRRRRRRRRR" }, &InvoiceHeader::HORA_EMISSAO },
        { { "Data Saída", "DATA_SAIDA", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &InvoiceHeader::DATA_SAIDA },
        { { "Hr. Saída", "HORA_SAIDA", BoxKind::Text, "SRRRRRRRRRRRRRR" }, &InvoiceHeader::HORA_SAIDA },
        // From 1 to 999, as its message says.
        { { "Série", "SERIE", BoxKind::Whole, "RRRRRRRRRRRRRRR", true }, &InvoiceHeader::SERIE },
        { { "Tipo Operação", "TIPO_OPERACAO", BoxKind::Text, required }, &InvoiceHeader::TIPO_OPERACAO },
        { { "Destino", "DESTINO_OPERACAO", BoxKind::Text, required }, &InvoiceHeader::DESTINO_OPERACAO },
        { { "Tipo de Emissão", "TIPO_EMISSAO", BoxKind::Text, required }, &InvoiceHeader::TIPO_EMISSAO },
        { { "Finalidade Emissão", "FINALIDADE_EMISSAO", BoxKind::Text, required }, &InvoiceHeader::FINALIDADE_EMISSAO },
        { { "Consumidor Final", "CONSUMIDOR_FINAL", BoxKind::Text, required }, &InvoiceHeader::CONSUMIDOR_FINAL },
        { { "Natureza de Operação", "NATUREZA_OPERACAO", BoxKind::Text, text }, &InvoiceHeader::NATUREZA_OPERACAO },
        { { "Meio de Pagamento", "MEIO_PAGAMENTO", BoxKind::Text, text }, &InvoiceHeader::MEIO_PAGAMENTO },
        { { "Descrição do Meio de Pagamento", "MEIO_PAGAMENTO_DESCRICAO", BoxKind::Text, required },
            &InvoiceHeader::MEIO_PAGAMENTO_DESCRICAO },
        { { "Tipo Pagamento", "TIPO_PAGAMENTO", BoxKind::Text, required }, &InvoiceHeader::TIPO_PAGAMENTO },
        { { "Frete por Conta", "MODALIDADE_FRETE", BoxKind::Text, required }, &InvoiceHeader::MODALIDADE_FRETE },
        { { "Placas Veículo", "PLACA_VEICULO", BoxKind::Text, text }, &InvoiceHeader::PLACA_VEICULO },
        // Two letters.
        { { "UF Placa", "SIGLA_UF_PLACA", BoxKind::Text, "SRRRRSSRRRRRRRR" }, &InvoiceHeader::SIGLA_UF_PLACA },
        { { "RNTC do Veículo", "RNTC_VEICULO", BoxKind::Text, text }, &InvoiceHeader::RNTC_VEICULO },
        { { "Qtde Volume", "QUANT_VOLUME", BoxKind::Whole, whole }, &InvoiceHeader::QUANT_VOLUME },
        { { "Nº Volume", "NUMERACAO_VOLUME", BoxKind::Text, text }, &InvoiceHeader::NUMERACAO_VOLUME },
        { { "Espécie", "ESPECIE_VOLUME", BoxKind::Text, text }, &InvoiceHeader::ESPECIE_VOLUME },
        { { "Marca", "MARCA_VOLUME", BoxKind::Text, text }, &InvoiceHeader::MARCA_VOLUME },
        { { "Peso Liquido", "PESO_LIQUIDO", BoxKind::Number, weight }, &InvoiceHeader::PESO_LIQUIDO },
        { { "Peso Bruto", "PESO_BRUTO", BoxKind::Number, weight }, &InvoiceHeader::PESO_BRUTO },
        { { "Observações | Informações Complementares", "OBS", BoxKind::Text, text }, &InvoiceHeader::OBS },
        // The 44 characters of an access key.
        { { "Nota Fiscal Referenciada", "BA02_refNFe", BoxKind::Text, "SSSSSSSSSSSRSRS" }, &InvoiceHeader::BA02_refNFe },
    };
    // Counts the whole table, so a refused save that still left an invoice behind shows, whatever
    // values that row holds.
    const auto invoices = [this] { return db().scalar(u"SELECT COUNT(*) FROM NOTA_FISCAL_SAIDA"_s).toLongLong(); };
    runTypedRecordTable<InvoiceHeader>(
        table,
        [&](const TypedBox& box, QString InvoiceHeader::*member, const QString& typed) {
            InvoiceHeader header;
            // Fills the required boxes, so a refusal comes from the box under test. NUMERO_NFe
            // stays empty, so the accepted saves in this loop don't all ask for the same number.
            header.DATA_EMISSAO = u"10/03/2024"_s;
            header.SERIE = u"1"_s;
            header.TIPO_OPERACAO = u"1 - Saida"_s;
            header.DESTINO_OPERACAO = u"1 - Operação interna"_s;
            header.TIPO_EMISSAO = u"1 - Emissão normal"_s;
            header.FINALIDADE_EMISSAO = u"1 - NFe Normal"_s;
            header.CONSUMIDOR_FINAL = u"0 - Normal"_s;
            header.TIPO_PAGAMENTO = u"1 - Pagamento à prazo"_s;
            header.MEIO_PAGAMENTO_DESCRICAO = u"Boleto Bancário"_s;
            header.MODALIDADE_FRETE = u"0 - do emitente"_s;
            header.SIGLA_UF_PLACA = u"SP"_s;
            header.ID_ENTIDADE_CLIENTE = 7;
            // Comes after the defaults, or they would overwrite the typed text in boxes such as
            // the series or the issue date.
            header.*member = typed;
            const qint64 before = invoices();
            // The window's check of the required boxes comes first, then the save's.
            QString refusal;
            // A blank required box gives its message here and the save is then skipped. Otherwise
            // the refusal, if there is one, is the save's own.
            if (invoicing::InvoiceHeaderRecord::requiredFieldsBlank(header))
                refusal = invoicing::InvoiceHeaderRecord::requiredFieldsMessage(header);
            // Declared outside the branch because its id is returned once neither check has
            // refused.
            invoicing::InvoiceSaveOutcome saved;
            if (refusal.isEmpty()) {
                saved = invoicing::InvoiceHeaderRecord(db(), kCompany).SALVAR_NF(0, header, stamp());
                refusal = saved.refusal;
            }
            // One exit for both kinds of refusal, so the count of invoices is checked whichever of
            // them spoke.
            if (!refusal.isEmpty()) {
                EXPECT_EQ(invoices(), before) << box.caption;
                return SaveOutcome { 0, refusal };
            }
            return SaveOutcome { saved.id, {} };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(u"SELECT %1 FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

// The title editor of the invoice: a title needs its number, a due date and a value above zero
// with no more than the column's two places; each box is refused by its caption and a refused
// confirmation leaves the title as it was.
TEST_F(TypedValues, InvoiceTitleEditorBoxesStoreExactlyOrRefuseNamingTheBox)
{
    using invoicing::TitleEditorTexts;
    // An unpaid receivable of the fixture's invoice: value, final value and balance are all 300.00
    // and nothing is paid. All the texts below are tried on this one title.
    const qint64 title = db().insert(u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s,
        { { u"ID_EMPRESA"_s, kCompany }, { u"ID_NOTA_FISCAL_SAIDA"_s, m_invoice }, { u"C_RECEBER"_s, true },
            { u"C_PAGAR"_s, false }, { u"EXCLUIDO"_s, false }, { u"CANCELADA"_s, false }, { u"Titulo"_s, u"321-1"_s },
            { u"Data_Vencimento"_s, QDate(2024, 4, 9) }, { u"Valor"_s, QVariant::fromValue(invoice_money::dec("300.00")) },
            { u"Valor_Final"_s, QVariant::fromValue(invoice_money::dec("300.00")) }, { u"Valor_Saldo"_s, QVariant::fromValue(invoice_money::dec("300.00")) },
            { u"Valor_Pago"_s, QVariant::fromValue(invoice_money::dec("0")) }, { u"Valor_Acrescimo"_s, QVariant::fromValue(invoice_money::dec("0")) },
            { u"Valor_Desconto"_s, QVariant::fromValue(invoice_money::dec("0")) } });
    // The due date refuses the empty text too, unlike the header's dates. Of the shared texts the
    // value takes only the eleventh.
    const std::vector<RecordBox<TitleEditorTexts>> table {
        { { "Título", "Titulo", BoxKind::Text, "RSSSSSSSSSSRSRS" }, &TitleEditorTexts::titulo },
        { { "Vencimento", "Data_Vencimento", BoxKind::Date, "RRRRRRRRRRRRRRR" }, &TitleEditorTexts::vencimento },
        { { "Valor", "Valor", BoxKind::Number, "RRRRRRRRRRSRRRR" }, &TitleEditorTexts::valor },
    };
    // Takes the whole row, so a refused confirmation that touched some other column is noticed as
    // well.
    const auto stored = [&] { return storedRow(db(), u"C_PAGAR_RECEBER"_s, u"ID_C_PAGAR_RECEBER"_s, title); };
    runTypedRecordTable<TitleEditorTexts>(
        table,
        [&](const TypedBox& box, QString TitleEditorTexts::*member, const QString& typed) {
            // Acceptable texts for the three boxes, in the order title, due date, value; the next
            // line then replaces one of them.
            TitleEditorTexts texts { u"321-1"_s, u"01/05/2024"_s, u"300,00"_s };
            texts.*member = typed;
            // Taken anew for each text, since an accepted one changes the title that the next text
            // starts from.
            const QStringList before = stored();
            // The refusal arrives as an exception here, not as a result. typedOverTitle is called
            // inside the try as well, so a TitleError it throws counts the same; an exception of
            // another type is not caught and fails the test.
            try {
                invoicing::SALVAR_MOVIMENTO_CRECEBER(db(), author(), title, typedOverTitle(db(), kCompany, title, texts));
            } catch (const finance::TitleError& refused) {
                EXPECT_EQ(stored(), before) << box.caption;
                // The message is decoded as UTF-8 because the captions it must name, such as
                // Título, hold accented letters.
                return SaveOutcome { 0, QString::fromUtf8(refused.what()) };
            }
            return SaveOutcome { title, {} };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(u"SELECT %1 FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });

    // Grouped thousands are read, a third place is refused, never rounded.
    EXPECT_THROW(invoicing::SALVAR_MOVIMENTO_CRECEBER(db(), author(), title,
                     typedOverTitle(db(), kCompany, title, { u"321-1"_s, u"01/05/2024"_s, u"1.234,567"_s })),
        finance::TitleError);
    // The point groups the thousands and the comma starts the decimals, so the column must hold
    // 1234.56. This call stands outside a try: a refusal would fail the test.
    invoicing::SALVAR_MOVIMENTO_CRECEBER(db(), author(), title, typedOverTitle(db(), kCompany, title, { u"321-1"_s, u"01/05/2024"_s, u"1.234,56"_s }));
    EXPECT_EQ(platform::Decimal::fromVariant(db().scalar(u"SELECT Valor FROM C_PAGAR_RECEBER WHERE ID_C_PAGAR_RECEBER = ?"_s, { title })),
        invoice_money::dec("1234.56"));
}

// The cancellation reason: at least 15 characters, and only what the column keeps; a refused
// reason cancels nothing, puts no stock back and names the box.
TEST_F(TypedValues, TheCancellationReasonIsStoredExactlyOrRefusedNamingTheBox)
{
    // Reads the flag from the table after the call, so the tests see what was really stored.
    const auto cancelled = [this](qint64 id) {
        return db().scalar(u"SELECT CANCELADA FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s, { id }).toBool();
    };
    // Raised before each use, so the first invoice is 501. Each text gets its own invoice, because
    // one that an accepted reason has cancelled can't serve for the next text.
    qint64 number = 500;
    // There is a single box and no record, so this runner passes just the text, with no member to
    // set. The eighth, ninth and twelfth texts are the ones accepted as a reason.
    runTypedBoxTable({ { "Motivo do Cancelamento", "MOTIVO_CANCELAMENTO", BoxKind::Text, "RRRRRRRSSRRSRRR" } },
        [&](const TypedBox& box, const QString& typed) {
            const qint64 id = invoice(++number);
            try {
                invoicing::CANCELAR_NOTA_FISCAL(db(), author(), id, typed);
            } catch (const invoicing::CancellationError& refused) {
                // A refusal must also leave the invoice active; the message alone would not show a
                // cancellation that was half done.
                EXPECT_FALSE(cancelled(id)) << box.caption;
                return SaveOutcome { 0, QString::fromUtf8(refused.what()) };
            }
            // The read-back callback compares the reason only, so the cancelled flag is checked
            // here.
            EXPECT_TRUE(cancelled(id)) << box.caption;
            return SaveOutcome { id, {} };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(u"SELECT %1 FROM NOTA_FISCAL_SAIDA WHERE ID_NOTA_FISCAL_SAIDA = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });

    // A reason long enough that holds a NUL is refused by the box, not by the database.
    const qint64 id = invoice(++number);
    // Ten letters, the NUL and ten more make 21 characters, above the minimum of 15, so the length
    // rule can't be what refuses it. The string is joined from QString parts because a C string
    // literal would be cut at the NUL.
    const QString withNul = randomLetters(10) + QChar(u'\0') + randomLetters(10, 7);
    try {
        invoicing::CANCELAR_NOTA_FISCAL(db(), author(), id, withNul);
        // Reached only when nothing was thrown; without it an accepted reason would skip the catch
        // and its check.
        ADD_FAILURE() << "a reason with NUL was stored";
    } catch (const invoicing::CancellationError& refused) {
        expectNamedRefusal(QString::fromUtf8(refused.what()), { "Motivo do Cancelamento", "MOTIVO_CANCELAMENTO", BoxKind::Text, "" }, "NUL");
    }
    EXPECT_FALSE(cancelled(id));
}

// An invoice item of -5 would put stock back: refused naming the box, nothing moves.
TEST_F(TypedValues, ANegativeInvoiceItemIsRefusedByCaptionAndMovesNoStock)
{
    // The other boxes hold the same kind of acceptable values as in the table test above, so the
    // quantity is the one thing to refuse.
    InvoiceItemRecord r;
    r.ID_NF_Saida = m_invoice;
    r.ID_Item_Sel = m_product;
    r.ID_Deposito_Sel = m_warehouse;
    r.cbo_Produtos = u"Produto"_s;
    r.txt_Qtde = u"-5"_s;
    r.txt_ValorUnitario = u"10,00"_s;
    const auto result = saveOpenedItem(db(), kCompany, r, stamp());
    EXPECT_FALSE(result.ok);
    // The whole message is compared, so it fixes the wording as well as the caption at its start.
    EXPECT_EQ(result.message, u"Quantidade: o valor não pode ser negativo."_s);
    // The fixture put in 1000 and this test saves nothing else, so the exact figure can be
    // expected. Had the item been taken, drawing -5 would have left 1005.
    EXPECT_EQ(stock(m_warehouse, m_product), *platform::Decimal::fromSql(u"1000"_s));
    // Counts the whole item table, which holds because the fixture creates an invoice without
    // items.
    EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS"_s), 0);
}

} // namespace
