// Two workstations, on either engine: a write whose window was opened before another
// workstation deleted, cancelled or closed a row the write leans on (the order of an order
// line, the warehouse of a posting, the certificate of a test line) is refused with the message
// naming what happened, and stock, order balances and lines stay as the other workstation left
// them. Also the warehouse delete racing a posting into it, eight workstations editing
// invoice items back and forth between two products and warehouses, and eight invoicing the
// lines of one sales order at once.
#include "InvoiceMoneyFixture.h"
#include "Workstations.h"

#include "common/DocumentGuard.h"
#include "common/LiveRows.h"
#include "common/SalesOrderLock.h"
#include "common/StockPosting.h"
#include "invoicing/InvoiceItemStore.h"
#include "items/DepositoExclusao.h"
#include "items/EstoqueCorrecao.h"
#include "items/EstoqueTransferencia.h"
#include "platform/data/Transaction.h"
#include "platform/text/NumberFormat.h"
#include "production/PlanningLines.h"
#include "quality/CertificateLines.h"
#include "quality/Certificates.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;
using namespace invoice_money;

namespace {

const QString kWarehouseDeleted = u"O Depósito foi excluído em outra estação."_s;

common::StockPostingAuthor stockAuthor()
{
    return { QDate(2024, 3, 10), u"estacao2"_s };
}

class StaleWindows : public InvoiceMoneyTest {
protected:
    StaleWindows()
    {
        m_customer = customer();
        m_warehouse = warehouse();
    }

    // Runs `mine` while the other workstation holds `theirs` uncommitted, then commits it:
    // mine waits on the row they share and then finds the change. What mine said, or the
    // guard's refusal it threw.
    QString whileHeld(const std::function<void(platform::Database& other)>& theirs, const std::function<QString()>& mine)
    {
        auto other = database().openAnother();
        QString said;
        QString failure;
        {
            platform::Transaction held(*other);
            theirs(*other);
            std::thread write([&] {
                try {
                    said = mine();
                } catch (const common::DocumentRefused& refused) {
                    said = refused.message();
                } catch (const std::exception& error) {
                    failure = QString::fromUtf8(error.what());
                }
            });
            EXPECT_TRUE(database().waitForLockWaiter());
            held.commit();
            write.join();
        }
        EXPECT_EQ(failure, QString());
        return said;
    }

    invoicing::InvoiceItemRecord item(qint64 invoiceId, qint64 id, qint64 product, const QString& quantity, qint64 deposito,
        qint64 order = 0, qint64 line = 0) const
    {
        invoicing::InvoiceItemRecord r;
        r.ID_NF_Saida = invoiceId;
        r.ID_NF_Saida_Item = id;
        r.ID_Item_Sel = product;
        r.cbo_Produtos = u"Produto"_s;
        r.txt_Qtde = quantity;
        r.txt_ValorUnitario = u"10,00"_s;
        r.txt_ValorTotal = u"10,00"_s;
        r.ID_Deposito_Sel = deposito;
        r.ID_Pedido_Venda_Sel = order;
        r.ID_Pedido_Venda_Item_Sel = line;
        r.cbo_Item_pedido = line > 0 ? u"1"_s : QString();
        return r;
    }

    // Every balance, movement, transfer, item and order line, as text, to compare before and after.
    QStringList stockAndLines()
    {
        QStringList rows;
        platform::Query balances = db().select(u"SELECT ID_ESTOQUE_DEPOSITO, ID_ITEM, QUANTIDADE, EXCLUIDO FROM ESTOQUE_DEPOSITOS_PROD "
                                               u"ORDER BY ID_ESTOQUE_DEPOSITO, ID_ITEM"_s);
        while (balances.next())
            rows << u"balance %1/%2 %3 %4"_s.arg(balances.int64(u"ID_ESTOQUE_DEPOSITO"_s))
                        .arg(balances.int64(u"ID_ITEM"_s))
                        .arg(platform::formatPlainNumber(balances.decimal(u"QUANTIDADE"_s)))
                        .arg(balances.flag(u"EXCLUIDO"_s));
        rows << u"%1 movements, %2 transfers"_s.arg(count(u"ESTOQUE_MOVIMENTOS"_s)).arg(count(u"ESTOQUE_DEPOSITOS_MOV_HISTORICO"_s));
        platform::Query items = db().select(u"SELECT ID_NOTA_FISCAL_SAIDA_ITEM, ID_ITEM, QUANTIDADE, ID_PEDIDO_VENDA_ITEM, EXCLUIDO "
                                            u"FROM NOTA_FISCAL_SAIDA_ITENS ORDER BY ID_NOTA_FISCAL_SAIDA_ITEM"_s);
        while (items.next())
            rows << u"item %1 %2 %3 line %4 %5"_s.arg(items.int64(u"ID_NOTA_FISCAL_SAIDA_ITEM"_s))
                        .arg(items.int64(u"ID_ITEM"_s))
                        .arg(platform::formatPlainNumber(items.decimal(u"QUANTIDADE"_s)))
                        .arg(items.int64(u"ID_PEDIDO_VENDA_ITEM"_s))
                        .arg(items.flag(u"EXCLUIDO"_s));
        platform::Query lines = db().select(u"SELECT ID_PEDIDO_VENDA_ITEM, Quantidade_Entregue FROM PEDIDO_VENDA_ITENS "
                                            u"ORDER BY ID_PEDIDO_VENDA_ITEM"_s);
        while (lines.next())
            rows << u"line %1 delivered %2"_s.arg(lines.int64(u"ID_PEDIDO_VENDA_ITEM"_s))
                        .arg(platform::formatPlainNumber(lines.decimal(u"Quantidade_Entregue"_s)));
        return rows;
    }

    qint64 m_customer = 0;
    qint64 m_warehouse = 0;
};

// What the other workstation does to the order while this one's item entry is open: each as
// the order's writers do it, under the order's lock.
struct OrderChange {
    const char* name;
    QString refusal;
    std::function<void(platform::Database& other, qint64 order, qint64 line)> act;
};

TEST_F(StaleWindows, LeanedOnOrderAnItemFromALineOfAnOrderDeletedCancelledOrClosedMeanwhileIsRefused)
{
    const auto orderColumn = [](const char* column) {
        return [column](platform::Database& other, qint64 order, qint64) {
            (void)common::lockOpenSalesOrder(other, common::salesOrderDocument(kCompany, order));
            other.update(u"PEDIDO_VENDA"_s, u"ID_PEDIDO_VENDA"_s, order, { { QString::fromLatin1(column), true } });
        };
    };
    const std::vector<OrderChange> changes {
        { "order deleted", u"O Pedido de Venda foi excluído em outra estação."_s, orderColumn("EXCLUIDO") },
        { "order cancelled", u"O Pedido de Venda foi cancelado em outra estação."_s, orderColumn("CANCELADO") },
        { "order closed", u"O Pedido de Venda foi encerrado em outra estação."_s, orderColumn("ENCERRADO") },
        { "line deleted", u"Este item do Pedido de Venda foi excluído em outra estação."_s,
            [](platform::Database& other, qint64 order, qint64 line) {
                (void)common::lockOpenSalesOrder(other, common::salesOrderDocument(kCompany, order));
                (void)common::softDelete(other, common::LiveRows::byKey(u"PEDIDO_VENDA_ITENS"_s, u"ID_PEDIDO_VENDA_ITEM"_s, line), stamp());
            } },
    };
    int next = 0;
    for (const OrderChange& change : changes) {
        for (const bool editing : { false, true }) {
            SCOPED_TRACE(std::string(change.name) + (editing ? ", item edited" : ", new item"));
            ++next;
            const qint64 product = this->product(u"P-%1"_s.arg(next));
            const qint64 order = this->order(m_customer);
            const qint64 line = orderLine(order, 1, "10");
            setStock(m_warehouse, product, "20");
            const qint64 invoiceId = invoice(300 + next, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
            const auto first
                = saveOpenedItem(db(), kCompany, item(invoiceId, 0, product, u"5"_s, m_warehouse, order, line), stamp());
            ASSERT_TRUE(first.ok) << first.message.toStdString();
            const QStringList before = stockAndLines();
            ASSERT_TRUE(before.contains(u"line %1 delivered 5"_s.arg(line)));

            const invoicing::InvoiceItemRecord mine
                = item(invoiceId, editing ? first.idNotaFiscalSaidaItem : 0, product, editing ? u"7"_s : u"2"_s, m_warehouse, order, line);
            invoicing::InvoiceItemWriteResult result;
            if (editing) {
                // An item that keeps its order line leans only on that line's balance: the
                // order's fate since it was invoiced does not stop the edit.
                {
                    auto other = database().openAnother();
                    platform::Transaction done(*other);
                    change.act(*other, order, line);
                    done.commit();
                }
                result = saveOpenedItem(db(), kCompany, mine, stamp());
                EXPECT_TRUE(result.ok) << result.message.toStdString();
                EXPECT_EQ(stock(m_warehouse, product), invoice_money::dec("13"));
                continue;
            }
            const QString said = whileHeld([&](platform::Database& other) { change.act(other, order, line); },
                [&] {
                    result = saveOpenedItem(db(), kCompany, mine, stamp());
                    return result.message;
                });
            EXPECT_FALSE(result.ok);
            EXPECT_EQ(said, change.refusal);
            EXPECT_EQ(stockAndLines(), before) << "stock 15, delivered 5, the items as they were";
            EXPECT_EQ(stock(m_warehouse, product), invoice_money::dec("15"));
        }
    }
}

TEST_F(StaleWindows, LeanedOnOrderTheSingleItemSaveRefusesAnotherCompanysOrCustomersOrderLine)
{
    const qint64 product = this->product();
    setStock(m_warehouse, product, "20");
    const qint64 invoiceId = invoice(400, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
    const qint64 own = order(m_customer);
    const qint64 ownLine = orderLine(own, 1, "4");
    const struct {
        const char* name;
        qint64 order;
        qint64 line;
    } cases[] = {
        { "another company's order", order(m_customer, kOtherCompany), 0 },
        { "another customer's order", order(customer(u"Outro Cliente"_s)), 0 },
        { "a line of another customer's order named under the invoice customer's order", own, 0 },
    };
    const qint64 strangersLine = orderLine(cases[1].order, 1, "4");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 line = c.order == own ? strangersLine : c.order == cases[1].order ? strangersLine : orderLine(c.order, 1, "4");
        const QStringList before = stockAndLines();
        const auto result = saveOpenedItem(db(), kCompany, item(invoiceId, 0, product, u"4"_s, m_warehouse, c.order, line), stamp());
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, invoicing::orderNotForInvoiceMessage(c.order));
        EXPECT_EQ(stockAndLines(), before);
    }
    // The invoice customer's own line is taken, as before.
    const auto taken = saveOpenedItem(db(), kCompany, item(invoiceId, 0, product, u"4"_s, m_warehouse, own, ownLine), stamp());
    EXPECT_TRUE(taken.ok) << taken.message.toStdString();
    EXPECT_EQ(stock(m_warehouse, product), invoice_money::dec("16"));
    EXPECT_EQ(delivered(ownLine), invoice_money::dec("4"));
}

// An order deleted after it was invoiced (its delete checks only planning, and marks its
// lines too): the item that keeps its order line is still edited — it leans only on that line —
// and deleted; taking another line of the dead order stays refused.
TEST_F(StaleWindows, LeanedOnOrderAnItemWhoseOrderWasDeletedAfterInvoicingIsEditedOnItsLineAndDeleted)
{
    const qint64 product = this->product();
    setStock(m_warehouse, product, "20");
    const qint64 order = this->order(m_customer);
    const qint64 line = orderLine(order, 1, "10");
    const qint64 otherLine = orderLine(order, 2, "10");
    const qint64 invoiceId = invoice(450, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
    const auto first = saveOpenedItem(db(), kCompany, item(invoiceId, 0, product, u"5"_s, m_warehouse, order, line), stamp());
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    ASSERT_EQ(delivered(line), invoice_money::dec("5"));
    // The order's delete, as it is written.
    db().execute(u"UPDATE PEDIDO_VENDA SET EXCLUIDO = ? WHERE ID_PEDIDO_VENDA = ?"_s, { true, order });
    db().execute(u"UPDATE PEDIDO_VENDA_ITENS SET EXCLUIDO = ? WHERE ID_PEDIDO_VENDA = ?"_s, { true, order });

    const auto edited
        = saveOpenedItem(db(), kCompany, item(invoiceId, first.idNotaFiscalSaidaItem, product, u"7"_s, m_warehouse, order, line), stamp());
    EXPECT_TRUE(edited.ok) << edited.message.toStdString();
    EXPECT_EQ(stock(m_warehouse, product), invoice_money::dec("13"));
    EXPECT_EQ(db().scalar(u"SELECT QUANTIDADE FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_NOTA_FISCAL_SAIDA_ITEM = ?"_s,
                  { first.idNotaFiscalSaidaItem })
                  .toString()
                  .toDouble(),
        7.0);

    const QStringList before = stockAndLines();
    const auto moved = saveOpenedItem(
        db(), kCompany, item(invoiceId, first.idNotaFiscalSaidaItem, product, u"7"_s, m_warehouse, order, otherLine), stamp());
    EXPECT_FALSE(moved.ok);
    EXPECT_EQ(moved.message, u"O Pedido de Venda foi excluído em outra estação."_s);
    EXPECT_EQ(stockAndLines(), before);

    const auto deleted = invoicing::deleteInvoiceItem(
        db(), kCompany, first.idNotaFiscalSaidaItem, stamp(), invoice_money::listedItem(db(), invoiceId, first.idNotaFiscalSaidaItem));
    EXPECT_TRUE(deleted.ok) << deleted.message.toStdString();
    EXPECT_EQ(stock(m_warehouse, product), invoice_money::dec("20"));
}

TEST_F(StaleWindows, LeanedOnWarehouseEveryPostingIntoAWarehouseDeletedMeanwhileIsRefused)
{
    const qint64 product = this->product();
    setStock(m_warehouse, product, "20");
    const qint64 invoiceId = invoice(500, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } });
    struct Write {
        const char* name;
        std::function<QString(qint64 deleted)> write;
    };
    const std::vector<Write> writes {
        { "invoice item posting",
            [&](qint64 deleted) {
                return saveOpenedItem(db(), kCompany, item(invoiceId, 0, product, u"3"_s, deleted), stamp()).message;
            } },
        { "stock posting",
            [&](qint64 deleted) {
                common::MOVIMENTA_ESTOQUE(db(), stockAuthor(), deleted, product, invoice_money::dec("3"), common::StockDirection::In);
                return QString();
            } },
        { "correction",
            [&](qint64 deleted) {
                const qint64 row = db().scalar(u"SELECT ID_ESTOQUE_DEPOSITO_PROD FROM ESTOQUE_DEPOSITOS_PROD WHERE ID_ESTOQUE_DEPOSITO = ?"_s,
                                           { deleted })
                                       .toLongLong();
                EXPECT_EQ(items::SALVA_MOVIMENTO_ESTOQUE(db(), stockAuthor(), row, invoice_money::dec("4")), items::CorrecaoEstoque::Gravada);
                return QString();
            } },
        { "transfer into the warehouse",
            [&](qint64 deleted) {
                items::MOVIMENTACAO_ESTOQUE(db(), { 1, u"estacao2"_s }, { product, deleted, m_warehouse, invoice_money::dec("3") });
                return QString();
            } },
    };
    int next = 0;
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        // A warehouse with a balance row of zero, which a delete takes.
        const qint64 deleted = warehouse(u"Depósito %1"_s.arg(++next));
        setStock(deleted, product, "0");
        const QStringList before = stockAndLines();
        const QString said = whileHeld(
            [&](platform::Database& other) {
                EXPECT_EQ(items::EXCLUIR_DEPOSITO(other, deleted, stamp()), items::DepositoExclusao::Excluido);
            },
            [&] { return w.write(deleted); });
        EXPECT_EQ(said, kWarehouseDeleted);
        EXPECT_EQ(stockAndLines(), before) << "nothing moved into the deleted warehouse or out of the other";
        EXPECT_EQ(stock(m_warehouse, product), invoice_money::dec("20"));
    }
}

TEST_F(StaleWindows, LeanedOnWarehouseADeleteAndAPostingStartedTogetherNeverLeaveUnitsInADeletedWarehouse)
{
    const qint64 product = this->product();
    const qint64 target = warehouse(u"Depósito B"_s);
    const auto live = [&] {
        return !db().scalar(u"SELECT EXCLUIDO FROM ESTOQUE_DEPOSITOS WHERE ID_ESTOQUE_DEPOSITO = ?"_s, { target }).toBool();
    };

    // The posting first, uncommitted: the delete waits for it, then sees its balance.
    items::DepositoExclusao outcome = items::DepositoExclusao::Excluido;
    const QString deleteSaid = whileHeld(
        [&](platform::Database& other) {
            common::MOVIMENTA_ESTOQUE(other, stockAuthor(), target, product, invoice_money::dec("5"), common::StockDirection::In);
        },
        [&] {
            outcome = items::EXCLUIR_DEPOSITO(db(), target, stamp());
            return QString();
        });
    EXPECT_EQ(deleteSaid, QString());
    EXPECT_EQ(outcome, items::DepositoExclusao::TemSaldo);
    EXPECT_TRUE(live());
    EXPECT_EQ(stock(target, product), invoice_money::dec("5"));

    // The delete first, uncommitted, once the balance is gone: the posting waits for it and is refused.
    common::MOVIMENTA_ESTOQUE(db(), stockAuthor(), target, product, invoice_money::dec("5"), common::StockDirection::Out);
    const QString postingSaid = whileHeld(
        [&](platform::Database& other) { EXPECT_EQ(items::EXCLUIR_DEPOSITO(other, target, stamp()), items::DepositoExclusao::Excluido); },
        [&] {
            common::MOVIMENTA_ESTOQUE(db(), stockAuthor(), target, product, invoice_money::dec("5"), common::StockDirection::In);
            return QString();
        });
    EXPECT_EQ(postingSaid, kWarehouseDeleted);
    EXPECT_FALSE(live());
    EXPECT_EQ(stock(target, product), invoice_money::dec("0"));
    EXPECT_EQ(movementCount(target, product), 2);
}

TEST_F(StaleWindows, LeanedOnCertificateALineUnderACertificateDeletedMeanwhileIsRefused)
{
    int next = 0;
    const auto certificate = [&] {
        return db().insert(u"CERTIFICADO_MATERIAL"_s, u"ID_Certificado"_s,
            { { u"ID_EMPRESA"_s, kCompany }, { u"Numero_Certificado"_s, QString::number(70 + ++next) }, { u"EXCLUIDO"_s, false } });
    };
    const auto lines = [&](qint64 id) {
        return count(u"CERTIFICADO_MATERIAL_ITENS"_s, u"ID_CERTIFICADO = ? AND EXCLUIDO = ?"_s, { id, false });
    };
    struct Write {
        const char* name;
        std::function<void(qint64 certificate, qint64 line)> write;
    };
    const std::vector<Write> writes {
        { "new line",
            [&](qint64 id, qint64) {
                (void)quality::saveCertificateLine(db(), stamp(), kCompany, id, 0, { { u"Item"_s, 2 }, { u"Encontrado"_s, u"wQz 4,1"_s } });
            } },
        { "line changed",
            [&](qint64 id, qint64 line) {
                (void)quality::saveCertificateLine(db(), stamp(), kCompany, id, line, { { u"Encontrado"_s, u"Hk7 pa"_s } });
            } },
        { "line deleted", [&](qint64 id, qint64 line) { quality::deleteCertificateLine(db(), stamp(), kCompany, id, line); } },
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        const qint64 id = certificate();
        const qint64 line = quality::saveCertificateLine(db(), stamp(), kCompany, id, 0, { { u"Item"_s, 1 }, { u"Encontrado"_s, u"Lp 3"_s } });
        const QString said = whileHeld(
            [&](platform::Database& other) { EXPECT_TRUE(quality::EXCLUIR_CERTIFICADO(other, stamp(), kCompany, id)); },
            [&] {
                w.write(id, line);
                return QString();
            });
        EXPECT_EQ(said, u"O Certificado foi excluído em outra estação."_s);
        EXPECT_EQ(lines(id), 1);
        EXPECT_EQ(db().scalar(u"SELECT Encontrado FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO_ITEM = ?"_s, { line }).toString(),
            u"Lp 3"_s);
    }
    // One workstation alone writes its lines as before.
    const qint64 id = certificate();
    const qint64 line = quality::saveCertificateLine(db(), stamp(), kCompany, id, 0, { { u"Item"_s, 1 } });
    const platform::ColumnValues found { { u"Encontrado"_s, u"ok"_s } };
    const auto stored = db().selectOne(u"SELECT * FROM CERTIFICADO_MATERIAL_ITENS WHERE ID_CERTIFICADO_ITEM = ?"_s, { line });
    EXPECT_EQ(quality::saveCertificateLine(db(), stamp(), kCompany, id, line, found, common::LoadedRecord::of(*stored, found)), line);
    quality::deleteCertificateLine(db(), stamp(), kCompany, id, line);
    EXPECT_EQ(lines(id), 0);
}

// Workstations invoicing one order's two lines at once, each on its own invoice: every one
// adds an item, edits it keeping its line, moves it to the other line, edits it there and
// deletes it, over and over (half of them starting on the other line). No attempt is refused,
// the server breaks no deadlock, each line's delivered quantity is the sum of its live items and
// the stock is the sum of its movements.
class OrderLineRace : public InvoiceMoneyTest {
protected:
    static constexpr int kSteps = 5; // add, keep the line, move to the other line, keep it, delete
    static constexpr int kRounds = 4 * kSteps + 3; // each invoicing workstation ends on the other line, its item of 3 live

    // `invoicing` workstations invoice; the others, from `invoicing` on, run `beside` (their
    // number among all, the round) on the same lines.
    void race(int workstations, int invoicing, const std::function<void(platform::Database& own, int w, int round)>& beside = {})
    {
        m_customer = customer();
        m_product = product();
        m_warehouse = warehouse();
        setStock(m_warehouse, m_product, "1000");
        m_order = order(m_customer);
        m_lines = { orderLine(m_order, 1, "1000"), orderLine(m_order, 2, "1000") };
        std::vector<qint64> invoices;
        for (int w = 0; w < invoicing; ++w)
            invoices.push_back(invoice(700 + w, { { u"ID_ENTIDADE_CLIENTE"_s, m_customer } }));
        std::mutex mutex;
        std::map<const platform::Database*, int> station;
        std::vector<int> rounds(size_t(workstations), 0);
        std::vector<qint64> items(size_t(invoicing), 0);
        std::vector<std::string> refusals;
        const int sessionsKept = database().sessionsOpen();
        const std::optional<qint64> deadlocksBefore = database().deadlocksBroken(sessionsKept);
        const auto failures = testing_support::runWorkstations(database(), workstations, kRounds, [&](platform::Database& own) {
            int w = 0;
            {
                const std::lock_guard lock(mutex);
                w = station.try_emplace(&own, int(station.size())).first->second;
            }
            const int round = rounds[size_t(w)]++;
            if (w >= invoicing) {
                beside(own, w, round);
                return;
            }
            const int step = round % kSteps;
            // Even workstations start on the first line, odd ones on the second.
            const qint64 line = m_lines[size_t((w + (step >= 2 && step <= 3 ? 1 : 0)) % 2)];
            invoicing::InvoiceItemWriteResult result;
            if (step == 4) {
                result = invoicing::deleteInvoiceItem(own, kCompany, items[size_t(w)], stamp(), listedItem(own, invoices[size_t(w)], items[size_t(w)]));
            } else {
                invoicing::InvoiceItemRecord r;
                r.ID_NF_Saida = invoices[size_t(w)];
                r.ID_NF_Saida_Item = step == 0 ? 0 : items[size_t(w)];
                r.ID_Item_Sel = m_product;
                r.cbo_Produtos = u"Produto"_s;
                r.txt_Qtde = step == 0 ? u"1"_s : step == 3 ? u"2"_s : u"3"_s;
                r.txt_ValorUnitario = u"10,00"_s;
                r.txt_ValorTotal = u"10,00"_s;
                r.ID_Deposito_Sel = m_warehouse;
                r.ID_Pedido_Venda_Sel = m_order;
                r.ID_Pedido_Venda_Item_Sel = line;
                r.cbo_Item_pedido = line == m_lines[0] ? u"1"_s : u"2"_s;
                result = saveOpenedItem(own, kCompany, r, stamp());
            }
            const std::lock_guard lock(mutex);
            if (!result.ok)
                refusals.push_back(result.message.toStdString());
            else if (step == 0)
                items[size_t(w)] = result.idNotaFiscalSaidaItem;
        });
        EXPECT_TRUE(failures.empty()) << failures.front();
        EXPECT_EQ(refusals, std::vector<std::string>()) << "no attempt refused, no database text shown";
        if (const std::optional<qint64> deadlocks = database().deadlocksBroken(sessionsKept)) {
            EXPECT_EQ(*deadlocks, *deadlocksBefore) << "the server broke no deadlock, retried or not";
        }

        // Each line delivered exactly what its live items hold: half the workstations ended on each.
        const QString each = platform::formatPlainNumber(invoice_money::dec("3") * platform::Decimal::fromInt(invoicing / 2));
        for (const qint64 line : m_lines) {
            SCOPED_TRACE(u"line %1"_s.arg(line).toStdString());
            platform::Decimal onItems;
            platform::Query live = db().select(
                u"SELECT QUANTIDADE FROM NOTA_FISCAL_SAIDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ? AND EXCLUIDO = ?"_s, { line, false });
            while (live.next())
                onItems += live.decimal(u"QUANTIDADE"_s);
            EXPECT_EQ(platform::formatPlainNumber(delivered(line)), platform::formatPlainNumber(onItems));
            EXPECT_EQ(platform::formatPlainNumber(delivered(line)), each);
        }
        platform::Decimal moved;
        platform::Query rows = db().select(u"SELECT QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA FROM ESTOQUE_MOVIMENTOS "
                                           u"WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
            { m_warehouse, m_product });
        while (rows.next())
            moved += rows.decimal(u"QUANTIDADE_ALTERADA"_s) - rows.decimal(u"QUANTIDADE_ORIGINAL"_s);
        EXPECT_EQ(platform::formatPlainNumber(stock(m_warehouse, m_product)), platform::formatPlainNumber(invoice_money::dec("1000") + moved));
        EXPECT_EQ(platform::formatPlainNumber(stock(m_warehouse, m_product)),
            platform::formatPlainNumber(invoice_money::dec("1000") - invoice_money::dec("3") * platform::Decimal::fromInt(invoicing)));
    }

    qint64 m_customer = 0;
    qint64 m_product = 0;
    qint64 m_warehouse = 0;
    qint64 m_order = 0;
    std::vector<qint64> m_lines;
};

// Eight workstations at once, each editing its own invoice item back and forth, or invoicing
// the lines of one sales order.
class EightWorkstations : public OrderLineRace {};

TEST_F(EightWorkstations, InvoiceItemsEditedBackAndForthBetweenTwoProductsNeverDeadlockAndKeepEveryBalanceEqualToItsMovements)
{
    constexpr int kWorkstations = 8;
    constexpr int kRounds = 10;
    const qint64 customerId = customer();
    const qint64 products[] = { product(u"A"_s), product(u"B"_s) };
    const qint64 warehouses[] = { warehouse(u"W1"_s), warehouse(u"W2"_s) };
    std::vector<qint64> invoices;
    std::vector<qint64> itemIds;
    for (int w = 0; w < kWorkstations; ++w) {
        invoices.push_back(invoice(600 + w, { { u"ID_ENTIDADE_CLIENTE"_s, customerId } }));
        invoicing::InvoiceItemRecord r;
        r.ID_NF_Saida = invoices.back();
        r.ID_Item_Sel = products[0];
        r.cbo_Produtos = u"Produto"_s;
        r.txt_Qtde = u"1"_s;
        r.txt_ValorUnitario = u"10,00"_s;
        r.txt_ValorTotal = u"10,00"_s;
        r.ID_Deposito_Sel = warehouses[0];
        const auto saved = saveOpenedItem(db(), kCompany, r, stamp());
        ASSERT_TRUE(saved.ok) << saved.message.toStdString();
        itemIds.push_back(saved.idNotaFiscalSaidaItem);
    }

    // Each workstation's own item, and how often it was edited: the first edit takes it to
    // product B in W2, the next back to A in W1; half the workstations edit the other way
    // round first, so that two edits lock the same balances in opposite orders of the edit.
    std::mutex mutex;
    std::map<const platform::Database*, int> station;
    std::vector<int> edits(kWorkstations, 0);
    std::vector<QString> refusals;
    const int sessionsKept = database().sessionsOpen();
    const auto failures = testing_support::runWorkstations(database(), kWorkstations, kRounds, [&](platform::Database& own) {
        int w = 0;
        {
            const std::lock_guard lock(mutex);
            w = station.try_emplace(&own, int(station.size())).first->second;
        }
        const int side = (++edits[w]) % 2; // 1: to B in W2, 0: back to A in W1
        invoicing::InvoiceItemRecord r;
        r.ID_NF_Saida = invoices[w];
        r.ID_NF_Saida_Item = itemIds[w];
        r.ID_Item_Sel = products[w % 2 == 0 ? side : 1 - side];
        r.cbo_Produtos = u"Produto"_s;
        r.txt_Qtde = u"1"_s;
        r.txt_ValorUnitario = u"10,00"_s;
        r.txt_ValorTotal = u"10,00"_s;
        r.ID_Deposito_Sel = warehouses[side];
        const auto result = saveOpenedItem(own, kCompany, r, stamp());
        if (!result.ok) {
            const std::lock_guard lock(mutex);
            refusals.push_back(result.message);
        }
    });
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(refusals, std::vector<QString>()) << "no deadlock reaches the user";
    // Nor does the server break one (a retried deadlock is still counted there).
    if (const std::optional<qint64> deadlocks = database().deadlocksBroken(sessionsKept)) {
        EXPECT_EQ(*deadlocks, 0);
    }

    // Every balance is the sum of its movements (each balance row was made by its first posting).
    for (const qint64 deposito : warehouses) {
        for (const qint64 productId : products) {
            SCOPED_TRACE(u"warehouse %1, product %2"_s.arg(deposito).arg(productId).toStdString());
            platform::Decimal moved;
            platform::Query rows = db().select(u"SELECT QUANTIDADE_ORIGINAL, QUANTIDADE_ALTERADA FROM ESTOQUE_MOVIMENTOS "
                                               u"WHERE ID_ESTOQUE_DEPOSITO = ? AND ID_ITEM = ?"_s,
                { deposito, productId });
            while (rows.next())
                moved += rows.decimal(u"QUANTIDADE_ALTERADA"_s) - rows.decimal(u"QUANTIDADE_ORIGINAL"_s);
            EXPECT_EQ(stock(deposito, productId), moved);
        }
    }
    // After an even number of edits each item is back where it started; the others' products
    // swapped each time, so half of them stand on B.
    EXPECT_EQ(stock(warehouses[0], products[0]), invoice_money::dec("-4"));
    EXPECT_EQ(stock(warehouses[0], products[1]), invoice_money::dec("-4"));
    EXPECT_EQ(stock(warehouses[1], products[0]), invoice_money::dec("0"));
    EXPECT_EQ(stock(warehouses[1], products[1]), invoice_money::dec("0"));
}

TEST_F(EightWorkstations, InvoicingOneOrderLineAddingEditingAndDeletingItemsNeverDeadlocksAndKeepsEveryBalance)
{
    race(8, 8);
}

// Two of the eight plan the lines and return them to the waiting list, round after round,
// while six invoice them: planning locks the order before the line as invoicing does.
TEST_F(EightWorkstations, PlanningTheLinesWhileInvoicingThemNeverDeadlocks)
{
    std::vector<qint64> planned(8, 0);
    race(8, 6, [&](platform::Database& own, int w, int round) {
        const qint64 line = m_lines[size_t(w % 2)];
        if (round % 2 == 0) {
            planned[size_t(w)] = production::planSalesOrderItem(own, stamp(), line);
            EXPECT_GT(planned[size_t(w)], 0);
        } else {
            EXPECT_EQ(production::returnPlanningLines(own, { planned[size_t(w)] }), 1);
        }
    });
    // An odd number of rounds: each line is planned once more than returned.
    for (const qint64 line : m_lines)
        EXPECT_TRUE(db().scalar(u"SELECT Adicionado_PCP FROM PEDIDO_VENDA_ITENS WHERE ID_PEDIDO_VENDA_ITEM = ?"_s, { line }).toBool());
}

} // namespace
