// The boxes of the purchasing editors' saves against every hostile text, on either engine:
// each text is stored exactly or refused naming the box, and a refused save moves nothing.
#include "HostileTexts.h"
#include "ReceiptFixture.h"
#include "TypedValueTable.h"

#include "platform/text/NumberFormat.h"
#include "purchasing/ReceiptLines.h"
#include "purchasing/ReceiptRefusal.h"

using namespace Qt::StringLiterals;
using namespace receipt_fixture;
using namespace purchasing;

namespace {

class TypedValues : public ReceiptTest {
protected:
    TypedValues() { setStock(m_w, m_product, "10"); }

    qint64 lines() { return count(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA = ?"_s, { m_invoice }); }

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
        QString ReceiptLineTexts::* text; // none: the supplier's order reference
        const char* outcome;              // per hostile text: S stored, R refused
    };
    const Box boxes[] = {
        { "Quantidade", "QUANTIDADE", &ReceiptLineTexts::quantidade, "RRRRRRSRRRSRRRR" },
        { "Valor Unitário", "VALOR_UNITARIO", &ReceiptLineTexts::valorUnitario, "SRRRRRSRRRSRRRR" },
        { "IPI", "ALIQ_IPI", &ReceiptLineTexts::ipi, "SRRRRRSRRRSRRRR" },
        { "Valor Desconto", "VALOR_DESCONTO", &ReceiptLineTexts::desconto, "SRRRRRSRRRSRRRR" },
        { "Pedido Fornecedor", "PED_COMPRA_FORN", nullptr, "SSSSSSSSSSSSSRS" },
    };
    const auto texts = testing_support::hostileTexts();
    for (const Box& box : boxes) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const std::string where = std::string(texts[i].name) + " in " + box.caption;
            ReceiptLineInput input;
            input.idNotaFiscalEntrada = m_invoice;
            input.choice.idItem = m_product;
            input.choice.idDeposito = m_w;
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
            try {
                id = SALVAR_RECEBIMENTO_NOTA_ITEM(db(), author(), input);
            } catch (const ReceiptRefusal& refused) {
                refusal = refused.message();
            }
            if (box.outcome[i] == 'R') {
                EXPECT_TRUE(refusal.contains(QString::fromUtf8(box.caption), Qt::CaseInsensitive)) << where << ": " << refusal.toStdString();
                EXPECT_FALSE(refusal.contains(QString::fromUtf8(box.column))) << where;
                EXPECT_FALSE(refusal.contains(u"Erro"_s)) << where;
                EXPECT_EQ(stock(m_w, m_product), stockBefore) << where;
                EXPECT_EQ(lines(), linesBefore) << where;
                continue;
            }
            ASSERT_TRUE(refusal.isEmpty()) << where << ": " << refusal.toStdString();
            const QVariant stored = db().scalar(
                u"SELECT %1 FROM NOTA_FISCAL_ENTRADA_ITENS WHERE ID_NOTA_FISCAL_ENTRADA_ITEM = ?"_s.arg(QString::fromUtf8(box.column)), { id });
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
    const std::vector<RecordBox<ReceiptHeaderTexts>> table {
        { { "Nº NF-e", "NUMERO_NFe", BoxKind::Whole, "RRRRRRRRRRRRRRR", false, "Número de Nota Fiscal" }, &ReceiptHeaderTexts::numero },
        { { "Dt. Emissão", "DATA_EMISSAO", BoxKind::Date, "RRRRRRRRRRRRRRR", false, "Data de Emissão" }, &ReceiptHeaderTexts::dataEmissao },
        { { "Data Entrada", "DATA_ENTRADA", BoxKind::Date, "SRRRRRRRRRRRRRR" }, &ReceiptHeaderTexts::dataEntrada },
        { { "Espécie", "ESPECIE_VOLUME", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &ReceiptHeaderTexts::especieVolume },
        { { "Série", "SERIE", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &ReceiptHeaderTexts::serie },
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
    testing_support::runTypedRecordTable<ReceiptHeaderTexts>(
        table,
        [&](const testing_support::TypedBox& box, QString ReceiptHeaderTexts::*member, const QString& typed) {
            ReceiptHeaderInput input = headerInput(m_supplier, u"513"_s);
            input.texts.*member = typed;
            const qint64 before = count(u"NOTA_FISCAL_ENTRADA"_s);
            try {
                return testing_support::SaveOutcome { SALVAR_RECEBIMENTO_NOTA(db(), author(), input), {} };
            } catch (const ReceiptRefusal& refused) {
                EXPECT_EQ(count(u"NOTA_FISCAL_ENTRADA"_s), before) << box.caption;
                return testing_support::SaveOutcome { 0, refused.message() };
            }
        },
        [&](const testing_support::TypedBox& box, qint64 id) {
            return db().scalar(
                u"SELECT %1 FROM NOTA_FISCAL_ENTRADA WHERE ID_NOTA_FISCAL_ENTRADA = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

// A receipt of -5 would take stock out: refused naming the box, nothing posted.
TEST_F(TypedValues, ANegativeReceiptLineIsRefusedAndMovesNoStock)
{
    try {
        line(m_invoice, m_product, u"-5"_s, m_w);
        ADD_FAILURE() << "not refused";
    } catch (const ReceiptRefusal& refusal) {
        EXPECT_EQ(refusal.message(), u"Quantidade: o valor não pode ser negativo."_s);
        EXPECT_EQ(refusal.field(), u"txt_Quantidade"_s);
    }
    EXPECT_EQ(stock(m_w, m_product), dec("10"));
    EXPECT_TRUE(movements(m_w, m_product).isEmpty());
    EXPECT_EQ(lines(), 0);
}

} // namespace
