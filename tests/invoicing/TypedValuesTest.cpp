// The invoice item editor's save against every hostile text, on either engine: each text is
// stored exactly or refused naming the box by its caption, and a refused save moves no stock.
#include "InvoiceMoneyFixture.h"
#include "TypedValueTable.h"

#include "invoicing/InvoiceItemStore.h"

using namespace Qt::StringLiterals;
using namespace invoice_money;
using namespace testing_support;
using invoicing::InvoiceItemRecord;

namespace {

class TypedValues : public InvoiceMoneyTest {
protected:
    TypedValues()
    {
        m_product = product();
        m_warehouse = warehouse();
        m_invoice = invoice(321);
        setStock(m_warehouse, m_product, "1000");
    }

    qint64 m_product = 0;
    qint64 m_warehouse = 0;
    qint64 m_invoice = 0;
};

TEST_F(TypedValues, InvoiceItemBoxesStoreExactlyOrRefuseNamingTheCaption)
{
    const std::vector<RecordBox<InvoiceItemRecord>> table {
        { { "Quantidade", "QUANTIDADE", BoxKind::Number, "SRRRRRSRRRSRRRR", true }, &InvoiceItemRecord::txt_Qtde },
        { { "Valor Unitário", "VALOR_UNITARIO", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &InvoiceItemRecord::txt_ValorUnitario },
        { { "Valor Desconto", "VALOR_DESCONTO", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &InvoiceItemRecord::txt_ValorDesconto_Item },
        { { "% ICMS", "ALIQ_ICMS", BoxKind::Number, "SRRRRSSRRRSRRRR", true }, &InvoiceItemRecord::txt_ICMS },
        { { "Quantidade no Lote", "Rastreio_Quantidade", BoxKind::Number, "SRRRRSSRRRSRRRR" }, &InvoiceItemRecord::txt_Rastreio_Quantidade },
        { { "Número do Lote", "Rastreio_Numero", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &InvoiceItemRecord::txt_Rastreio_Numero },
        { { "Pedido do Cliente", "N_PED_COMPRA_CLI", BoxKind::Text, "SSSSSSSSSSSSSRS" }, &InvoiceItemRecord::txt_PedidoCliente },
    };
    runTypedRecordTable<InvoiceItemRecord>(
        table,
        [&](const TypedBox& box, QString InvoiceItemRecord::*member, const QString& typed) {
            InvoiceItemRecord r;
            r.ID_NF_Saida = m_invoice;
            r.ID_Item_Sel = m_product;
            r.ID_Deposito_Sel = m_warehouse;
            r.cbo_Produtos = u"Produto"_s;
            r.txt_Qtde = u"1"_s;
            r.txt_ValorUnitario = u"10,00"_s;
            r.txt_ValorTotal = u"10,00"_s;
            r.*member = typed;
            const platform::Decimal before = stock(m_warehouse, m_product);
            const auto result = invoicing::saveInvoiceItem(db(), kCompany, r, stamp());
            if (!result.ok) {
                EXPECT_EQ(stock(m_warehouse, m_product), before) << box.caption;
                return SaveOutcome { 0, result.message.isEmpty() ? u"?"_s : result.message };
            }
            return SaveOutcome { result.idNotaFiscalSaidaItem, {} };
        },
        [&](const TypedBox& box, qint64 id) {
            return db().scalar(
                u"SELECT %1 FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s.arg(QString::fromUtf8(box.column)), { id });
        });
}

// An invoice item of -5 would put stock back: refused naming the box, nothing moves.
TEST_F(TypedValues, ANegativeInvoiceItemIsRefusedByCaptionAndMovesNoStock)
{
    InvoiceItemRecord r;
    r.ID_NF_Saida = m_invoice;
    r.ID_Item_Sel = m_product;
    r.ID_Deposito_Sel = m_warehouse;
    r.cbo_Produtos = u"Produto"_s;
    r.txt_Qtde = u"-5"_s;
    r.txt_ValorUnitario = u"10,00"_s;
    const auto result = invoicing::saveInvoiceItem(db(), kCompany, r, stamp());
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, u"Quantidade: o valor não pode ser negativo."_s);
    EXPECT_EQ(stock(m_warehouse, m_product), *platform::Decimal::fromSql(u"1000"_s));
    EXPECT_EQ(count(u"NOTA_FISCAL_SAIDA_ITENS"_s), 0);
}

} // namespace
