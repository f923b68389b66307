// A warehouse deleted once its balance is zero, because every unit left on invoices: each undo
// that puts goods back into it, or takes back what it received, still completes — the invoice
// cancelled, its item edited or deleted, a receipt or a production posting deleted — into the
// warehouse the original movement used. Every balance stays the sum of its movements, a
// transfer moves the returned goods to a live warehouse, and a new posting into the deleted
// warehouse is still refused. On both engines.
#include "InvoiceMoneyFixture.h"

#include "common/DocumentGuard.h"
#include "common/StockPosting.h"
#include "invoicing/InvoiceCancellation.h"
#include "invoicing/InvoiceItemStore.h"
#include "items/DepositoExclusao.h"
#include "items/EstoqueTransferencia.h"
#include "platform/data/TypedValue.h"
#include "platform/text/NumberFormat.h"
#include "production/ProductionPostings.h"
#include "purchasing/ReceiptHeaders.h"
#include "purchasing/ReceiptLines.h"
#include "purchasing/ReceiptRefusal.h"
#include "purchasing/ReceiptStock.h"

#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;
using namespace invoice_money;

namespace {

common::StockPostingAuthor returnStockAuthor()
{
    return { QDate(2024, 3, 10), u"estacao1"_s };
}

class Returns : public InvoiceMoneyTest {
protected:
    Returns()
    {
        m_customer = customer();
        m_live = warehouse(u"Expedição"_s);
    }

    invoicing::InvoiceItemRecord item(qint64 invoiceId, qint64 id, qint64 productId, const QString& quantity, qint64 deposito) const
    {
        invoicing::InvoiceItemRecord r;
        r.ID_NF_Saida = invoiceId;
        r.ID_NF_Saida_Item = id;
        r.ID_Item_Sel = productId;
        r.cbo_Produtos = u"Produto"_s;
        r.txt_Qtde = quantity;
        r.txt_ValorUnitario = u"10,00"_s;
        r.txt_ValorTotal = u"10,00"_s;
        r.ID_Deposito_Sel = deposito;
        return r;
    }

    // The units leave the warehouse on an invoice of their own: the invoice and its item.
    std::pair<qint64, qint64> sell(qint64 productId, const char* quantity, qint64 deposito)
    {
        const qint64 invoiceId = invoice(++m_number, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
        const auto saved
            = saveOpenedItem(db(), kCompany, item(invoiceId, 0, productId, QString::fromLatin1(quantity), deposito), stamp());
        EXPECT_TRUE(saved.ok) << saved.message.toStdString();
        return { invoiceId, saved.idNotaFiscalSaidaItem };
    }

    void post(qint64 deposito, qint64 productId, const char* quantity)
    {
        common::MOVIMENTA_ESTOQUE(db(), returnStockAuthor(), deposito, productId, invoice_money::dec(quantity), common::StockDirection::In);
    }

    // Every balance row, and whether it is the sum of the movements logged for its pair.
    void expectBalancesAreTheirMovements()
    {
        platform::Query balances = db().select(u"SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE FROM ESTOQUE_DEPOSITOS_PROD "
                                               u"WHERE EXCLUIDO = ? ORDER BY ID_ESTOQUE_DEPOSITO, ID_ITEM"_s,
            { false });
        std::vector<std::tuple<qint64, qint64, platform::Decimal>> rows;
        while (balances.next())
            rows.emplace_back(balances.int64(u"ID_ESTOQUE_DEPOSITO"_s), balances.int64(u"ID_ITEM"_s), balances.decimal(u"QUANTIDADE"_s));
        for (const auto& [deposito, productId, quantity] : rows) {
            platform::Decimal moved;
            platform::Query q = db().select(u"SELECT QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA FROM ESTOQUE_MOVIMENTOS "
                                            u"WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
                { deposito, productId });
            while (q.next())
                moved += q.decimal(u"QUANTIDADE_ALTERADA"_s) - q.decimal(u"QUANTIDADE_ORIGINAL"_s);
            EXPECT_EQ(platform::formatPlainNumber(quantity), platform::formatPlainNumber(moved))
                << "warehouse " << deposito << ", item " << productId;
        }
    }

    qint64 m_customer = 0;
    qint64 m_live = 0;
    qint64 m_number = 800;
};

// One undo path: what it sets up and moves out of the warehouse (W), and the undo itself. The
// goods the undo puts back (or takes back) are of `product`, by `returned` units into W.
struct UndoPath {
    const char* name;
    std::function<void(qint64 w, qint64 product)> leave;
    std::function<void()> undo;
    const char* returned; // W's balance of the product after the undo
};

TEST_F(Returns, EveryUndoIntoAWarehouseDeletedAfterItsGoodsLeftCompletesAndTheGoodsCanBeMovedOn)
{
    std::pair<qint64, qint64> sold;
    qint64 receiptLine = 0, receiptId = 0, posting = 0, component = 0;
    const std::vector<UndoPath> paths {
        { "invoice cancelled",
            [&](qint64 w, qint64 product) {
                post(w, product, "5");
                sold = sell(product, "5", w);
            },
            [&] {
                invoicing::CANCELAR_NOTA_FISCAL(db(), author(), sold.first, u"Cliente desistiu da compra kQz"_s, {});
            },
            "5" },
        { "invoice item edited into a live warehouse",
            [&](qint64 w, qint64 product) {
                post(w, product, "5");
                post(m_live, product, "10");
                sold = sell(product, "5", w);
            },
            [&] {
                const qint64 product = db().scalar(u"SELECT ID_ITEM FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s,
                                               { sold.second })
                                           .toLongLong();
                const auto edited
                    = saveOpenedItem(db(), kCompany, item(sold.first, sold.second, product, u"2"_s, m_live), stamp());
                EXPECT_TRUE(edited.ok) << edited.message.toStdString();
                EXPECT_EQ(stock(m_live, product), invoice_money::dec("8"));
            },
            "5" },
        { "invoice item deleted",
            [&](qint64 w, qint64 product) {
                post(w, product, "5");
                sold = sell(product, "5", w);
            },
            [&] {
                const auto deleted = invoicing::deleteInvoiceItem(
                    db(), kCompany, sold.second, stamp(), invoice_money::listedItem(db(), sold.first, sold.second));
                EXPECT_TRUE(deleted.ok) << deleted.message.toStdString();
            },
            "5" },
        { "receipt deleted",
            [&](qint64 w, qint64 product) {
                receiptId = db().insert(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s,
                    { { u"ID_EMPRESA"_s, kCompany }, { u"NUMERO_NFe"_s, 4711 }, { u"EXCLUIDO"_s, false } });
                receiptLine = db().insert(u"NOTA_FISCAL_ENTRADA_ITENS"_s, u"ID_NOTA_FISCAL_ENTRADA_ITEM"_s,
                    { { u"ID_NOTA_FISCAL_ENTRADA"_s, receiptId }, { u"ID_ITEM"_s, product }, { u"ID_ESTOQUE_DEPOSITO"_s, w },
                        { u"QUANTIDADE"_s, QVariant::fromValue(invoice_money::dec("5")) }, { u"EXCLUIDO"_s, false } });
                purchasing::postReceiptLine(db(), { kCompany, stamp() }, receiptLine);
                sold = sell(product, "5", w);
            },
            [&] { EXPECT_TRUE(purchasing::EXCLUIR_NOTA_FISCAL_ENTRADA(db(), { kCompany, stamp() }, receiptId)); },
            "-5" },
        { "production posting deleted",
            [&](qint64 w, qint64 product) {
                // W is the "Principal" the posting moves in: the product in, its component out.
                // The schema's own "Principal" is set aside first.
                db().execute(u"UPDATE ESTOQUE_DEPOSITOS SET EXCLUIDO = ? WHERE Nome_Deposito = ? AND ID_ESTOQUE_DEPOSITO <> ?"_s,
                    { true, u"Principal"_s, w });
                component = this->product(u"C-%1"_s.arg(product));
                db().insert(u"ITEM_ESTRUTURA"_s, u"ID_ITEM_ESTRUTURA"_s,
                    { { u"ID_ITEM"_s, product }, { u"ID_ITEM_PRODUTO"_s, component }, { u"Quantidade"_s, QVariant::fromValue(invoice_money::dec("2")) },
                        { u"EXCLUIDO"_s, false } });
                post(w, component, "10");
                const qint64 order = db().insert(u"ORDEM_PRODUCAO"_s, u"ID_OP"_s,
                    { { u"ID_ITEM"_s, product }, { u"Quantidade"_s, QVariant::fromValue(invoice_money::dec("5")) },
                        { u"Quantidade_OP"_s, QVariant::fromValue(invoice_money::dec("5")) }, { u"Prazo_Entrega"_s, QDate(2024, 4, 1) } });
                production::PostingInput input;
                input.idOp = order;
                input.qtdeAprovada = u"5"_s;
                input.idColaborador = db().insert(u"ENTIDADE"_s, u"ID_ENTIDADE"_s,
                    { { u"RazaoSocial"_s, u"Operador Wq"_s }, { u"Tipo_Funcionario"_s, true } });
                const production::PostingOutcome saved = production::savePosting(db(), stamp(), input);
                ASSERT_FALSE(saved.refusal.refused()) << saved.refusal.text.toStdString();
                posting = saved.idLancamento;
                sold = sell(product, "5", w);
            },
            [&] {
                const production::PostingOutcome deleted = production::deletePosting(db(), stamp(), posting);
                EXPECT_FALSE(deleted.refusal.refused()) << deleted.refusal.text.toStdString();
            },
            "-5" },
    };
    int next = 0;
    for (const UndoPath& path : paths) {
        SCOPED_TRACE(path.name);
        const qint64 product = this->product(u"P-%1"_s.arg(++next));
        const qint64 w = warehouse(u"Principal"_s);
        component = 0;
        path.leave(w, product);
        ASSERT_EQ(stock(w, product), invoice_money::dec("0"));
        ASSERT_EQ(items::EXCLUIR_DEPOSITO(db(), w, stamp()), items::DepositoExclusao::Excluido);

        path.undo();
        EXPECT_EQ(stock(w, product), invoice_money::dec(path.returned));
        expectBalancesAreTheirMovements();

        // Goods back in the deleted warehouse move on to a live one, as far as it holds them.
        const qint64 held = component > 0 ? component : product;
        const platform::Decimal there = stock(w, held);
        if (there > platform::Decimal()) {
            items::MOVIMENTACAO_ESTOQUE(db(), { 1, u"estacao1"_s }, { held, m_live, w, there });
            EXPECT_EQ(stock(w, held), invoice_money::dec("0"));
        }
        // Taking out more than it holds is refused, naming what it holds.
        const QString holds
            = platform::boxText(db(), u"ESTOQUE_DEPOSITOS_PROD"_s, u"QUANTIDADE"_s, QVariant::fromValue(stock(w, held)));
        try {
            items::MOVIMENTACAO_ESTOQUE(db(), { 1, u"estacao1"_s }, { held, m_live, w, invoice_money::dec("1") });
            ADD_FAILURE() << "a deleted warehouse gave what it does not hold";
        } catch (const common::DocumentRefused& refused) {
            EXPECT_EQ(refused.message(), u"Quantidade Superior a Quantidade em Estoque: o Depósito foi excluído e tem %1 em estoque."_s.arg(holds));
        }
        // A new posting into the deleted warehouse, or a transfer into it, stays refused.
        const qint64 movements = count(u"ESTOQUE_MOVIMENTOS"_s);
        EXPECT_THROW(post(w, product, "1"), common::DocumentRefused);
        EXPECT_THROW(items::MOVIMENTACAO_ESTOQUE(db(), { 1, u"estacao1"_s }, { product, w, m_live, invoice_money::dec("1") }), common::DocumentRefused);
        EXPECT_EQ(count(u"ESTOQUE_MOVIMENTOS"_s), movements);
        expectBalancesAreTheirMovements();
    }
}

// A line keeping its own warehouse, deleted since, is refused and writes nothing: plainly where
// the window may have loaded the line after the delete (the invoice item always; the goods-in
// line where it did), as another workstation's doing only where the goods-in window loaded the
// line while the warehouse was live. Moved to a live warehouse it is saved.
TEST_F(Returns, AnItemEditedInItsDeletedWarehouseIsRefusedPlainlyAndMovedToALiveOneIsSaved)
{
    struct Line {
        const char* name;
        bool receipt; // a goods-in line, else an invoice item
        bool openedBeforeTheDelete;
        QString told;
        const char* warehouseAfterTheMove; // W's balance once the line moved to the live one
        const char* liveAfterTheMove;
    };
    const Line lines[] = {
        { "invoice item", false, false, u"O Depósito foi excluído."_s, "5", "7" },
        { "goods-in line opened after the delete", true, false, u"O Depósito foi excluído."_s, "-5", "13" },
        { "goods-in line opened before the delete", true, true, u"O Depósito foi excluído em outra estação."_s, "-5", "13" },
    };
    int next = 0;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        const qint64 product = this->product(u"P-%1"_s.arg(++next));
        const qint64 w = warehouse(u"Depósito Antigo %1"_s.arg(next));
        post(m_live, product, "10");
        // W receives 5 units through the line (a receipt) or before it (an invoice item), and
        // every unit leaves on an invoice, so that W can be deleted.
        qint64 invoiceId = 0;
        qint64 itemId = 0;
        qint64 receiptLine = 0;
        const purchasing::ReceiptAuthor receiptAuthor { kCompany, stamp() };
        purchasing::ReceiptLineInput input;
        if (line.receipt) {
            input.idNotaFiscalEntrada = db().insert(u"NOTA_FISCAL_ENTRADA"_s, u"ID_NOTA_FISCAL_ENTRADA"_s,
                { { u"ID_EMPRESA"_s, kCompany }, { u"NUMERO_NFe"_s, 4800 + next }, { u"EXCLUIDO"_s, false } });
            input.choice.idItem = product;
            input.choice.idDeposito = w;
            input.texts.quantidade = u"5"_s;
            input.texts.valorUnitario = u"7,25"_s;
            receiptLine = purchasing::SALVAR_RECEBIMENTO_NOTA_ITEM(db(), receiptAuthor, input);
            (void)sell(product, "5", w);
        } else {
            post(w, product, "5");
            std::tie(invoiceId, itemId) = sell(product, "5", w);
        }
        ASSERT_EQ(stock(w, product), invoice_money::dec("0"));
        // What the goods-in window loaded of its line, before or after the delete.
        const auto open = [&] {
            const auto record = purchasing::loadReceiptLine(db(), kCompany, receiptLine);
            ASSERT_TRUE(record);
            input.idLinha = receiptLine;
            input.choice = record->choice;
            input.texts = record->texts;
            input.loaded = record->loaded;
            input.depositoVivoAoCarregar = record->depositoVivoAoCarregar;
        };
        if (line.receipt && line.openedBeforeTheDelete)
            open();
        ASSERT_EQ(items::EXCLUIR_DEPOSITO(db(), w, stamp()), items::DepositoExclusao::Excluido);
        if (line.receipt && !line.openedBeforeTheDelete)
            open();
        // The line saved with 3 units into the warehouse.
        const auto save = [&](qint64 deposito) -> QString {
            if (!line.receipt) {
                const auto saved = saveOpenedItem(db(), kCompany, item(invoiceId, itemId, product, u"3"_s, deposito), stamp());
                return saved.ok ? QString() : saved.message;
            }
            input.choice.idDeposito = deposito;
            input.texts.quantidade = u"3"_s;
            try {
                (void)purchasing::SALVAR_RECEBIMENTO_NOTA_ITEM(db(), receiptAuthor, input);
            } catch (const purchasing::ReceiptRefusal& refused) {
                return refused.message();
            }
            return {};
        };

        const qint64 movements = count(u"ESTOQUE_MOVIMENTOS"_s);
        EXPECT_EQ(save(w), line.told);
        EXPECT_EQ(count(u"ESTOQUE_MOVIMENTOS"_s), movements);
        EXPECT_EQ(stock(w, product), invoice_money::dec("0"));

        EXPECT_EQ(save(m_live), QString());
        EXPECT_EQ(stock(w, product), invoice_money::dec(line.warehouseAfterTheMove));
        EXPECT_EQ(stock(m_live, product), invoice_money::dec(line.liveAfterTheMove));
    }
    expectBalancesAreTheirMovements();
}

} // namespace
