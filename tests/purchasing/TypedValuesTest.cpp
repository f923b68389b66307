// The boxes of the purchasing editors' saves against every hostile text, on either engine:
// each text is stored exactly or refused naming the box, and a refused save moves nothing.
#include "HostileTexts.h"
#include "ReceiptFixture.h"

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
