/*
 * Exercises the purchase order functions against a real test database: totals, line numbering,
 * saving, deleting, return to quotation, printing and listing. A test usually sets up an order
 * through the fixture or generatedOrder, calls a purchasing function, then reads the rows back
 * with SQL or a loader, so that both the returned value and the stored state are checked. Line
 * writes go through addLine or straight to SALVAR_PEDIDO_COMPRA_ITEM, and lineId turns a visible
 * line number into the key that edits and deletes need. Deletion is mostly a matter of the
 * EXCLUIDO flag, so counts and lookups have to say whether they want live or deleted rows.
 */
#include "PurchaseOrderFixture.h"

#include "common/DocumentGuard.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Transaction.h"
#include "purchasing/PurchaseOrderGeneration.h"
#include "purchasing/PurchaseOrderLines.h"
#include "purchasing/PurchasingRefusal.h"
#include "purchasing/PurchaseOrderTotals.h"
#include "purchasing/PurchaseOrders.h"

#include <functional>
#include <thread>

using namespace Qt::StringLiterals;
using platform::Decimal;
using purchasing::PurchaseOrderLine;
using purchasing::PurchaseOrderRefusal;
using purchasing::PurchaseOrderTotals;

namespace {

class PurchaseOrdersTest : public PurchaseOrderFixture {
protected:
    // Builds a line that passes the save checks, so a test changes just the field it is about.
    // With a quantity of 1 the unit price equals the subtotal. icms and ipi are percentages, while
    // freight is an amount: "100", "18", "10", "15" gives 18 of ICMS, 10 of IPI and 15 of freight.
    PurchaseOrderLine typedLine(const char* subTotal = "100", const char* icms = "0", const char* ipi = "0", const char* freight = "0")
    {
        PurchaseOrderLine line;
        line.ID_ITEM = m_item;
        line.ID_ENTIDADE = m_lowSupplier;
        line.Quantidade = dec("1");
        line.Valor_Unitario = dec(subTotal);
        line.SubTotal = dec(subTotal);
        line.ICMS = dec(icms);
        line.IPI = dec(ipi);
        line.Valor_Frete = dec(freight);
        line.Prazo_Entrega = QDate(2026, 3, 1);
        return line;
    }

    // Line id 0 asks for a new line; an edit passes the id of a stored line instead. The result
    // holds the order's totals after the save, not those of the line alone.
    PurchaseOrderTotals addLine(qint64 idPedido, const PurchaseOrderLine& line)
    {
        return purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, m_empresa, idPedido, 0, line);
    }

    // Numbers in the order the list function returns them. Deleted lines don't appear, which is
    // what lets the numbering tests see gaps and reused numbers.
    std::vector<qint64> lineNumbers(qint64 idPedido)
    {
        std::vector<qint64> numbers;
        for (const auto& record : purchasing::CARREGA_LISTVIEW_ITENS_PEDIDO_COMPRA(db(), m_empresa, idPedido))
            numbers.push_back(record.NUM_ITEM);
        return numbers;
    }

    // The number alone doesn't identify a row: once a deleted line's number has been given out
    // again, two rows share it. The EXCLUIDO condition picks the live one, so take the id before
    // deleting the line, not after.
    qint64 lineId(qint64 idPedido, qint64 number)
    {
        return scalarInt(
            u"SELECT ID_PEDIDO_COMPRA_ITEM FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? AND NUM_ITEM = ? AND EXCLUIDO = ?"_s,
            { idPedido, number, false });
    }

    // An order generated from two requisitions, each with one quotation.
    qint64 generatedOrder(qint64& q1, qint64& q2, qint64& r1, qint64& r2)
    {
        r1 = requisition();
        r2 = requisition();
        q1 = quotation(r1, m_lowSupplier, "10.00");
        q2 = quotation(r2, m_lowSupplier, "20.00");
        return purchasing::generatePurchaseOrders(db(), m_empresa, m_stamp, { r1, r2 }).orders.at(0);
    }

    // Reads one flag from the row with this key. Table, key and column names can't be bound as
    // parameters and are joined into the SQL, so pass literals only; the id is bound. The row must
    // exist, since the result is dereferenced without a check.
    bool flag(const QString& table, const QString& key, qint64 id, const QString& column)
    {
        return db().selectOne(u"SELECT "_s + column + u" FROM "_s + table + u" WHERE "_s + key + u" = ?"_s, { id })->flag(column);
    }
};

// Amounts are kept as text and turned into decimals in the loop, so no binary floating point
// enters the inputs or the expected sums.
struct TotalsCase {
    const char* name;
    std::vector<std::array<const char*, 4>> lines; // subtotal, ICMS, IPI, freight
    std::array<const char*, 5> expected; // products, freight, ICMS, IPI, order
};

TEST_F(PurchaseOrdersTest, TotalsAreExactSumsStoredAtCents)
{
    // ICMS is reported but not added to the order total, whereas IPI and freight are: 100 + 15 +
    // 10 = 125 in the first case. In the last one ICMS is 48.60 + 14.814 = 63.414, stored as
    // 63.41, and IPI is 27 + 6.1725 = 33.1725, stored as 33.17. The order then comes to 393.45 +
    // 15.00 + 33.17 = 441.62.
    const std::vector<TotalsCase> cases {
        { "one line", { { "100", "18", "10", "15" } }, { "100", "15", "18", "10", "125" } },
        { "each line at its own ICMS", { { "50", "12", "0", "0" }, { "200", "18", "0", "0" } }, { "250", "0", "42", "0", "250" } },
        { "rounded once", { { "270.00", "18", "10", "15.00" }, { "123.45", "12", "5", "0" } },
            { "393.45", "15.00", "63.41", "33.17", "441.62" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 pedido = order(m_lowSupplier);
        // Overwritten by each addLine, so after the loop it holds the totals that include the last
        // line.
        PurchaseOrderTotals totals;
        for (const auto& l : c.lines)
            totals = addLine(pedido, typedLine(l[0], l[1], l[2], l[3]));
        const PurchaseOrderTotals expected { dec(c.expected[0]), dec(c.expected[1]), dec(c.expected[2]), dec(c.expected[3]),
            dec(c.expected[4]) };
        // The same figures are compared twice: as returned by the last save and as read from the
        // order, so a total that is worked out correctly but not stored still fails.
        EXPECT_EQ(totals, expected);
        EXPECT_EQ(purchasing::readPurchaseOrderTotals(db(), m_empresa, pedido), expected);
    }
}

// Deleting the last line must write zeros over the old totals of 100, 15, 18, 10 and 125 rather
// than leave them standing. The second half checks that a recalculation stays within the company
// it is called for.
TEST_F(PurchaseOrdersTest, DeletingTheOnlyLineLeavesFiveZerosAndOrderZeroOrAnotherCompanysIsLeftAlone)
{
    const qint64 pedido = order(m_lowSupplier);
    addLine(pedido, typedLine("100", "18", "10", "15"));
    EXPECT_EQ(purchasing::EXCLUIR_PEDIDO_ITEM(db(), m_stamp, m_empresa, pedido, lineId(pedido, 1)), PurchaseOrderTotals {});
    EXPECT_EQ(purchasing::readPurchaseOrderTotals(db(), m_empresa, pedido), PurchaseOrderTotals {});

    // This order has a total but no lines, so a recalculation that reached it would turn 9.99 into
    // zero. That makes the unchanged 9.99 proof that the company condition held. The call with id
    // 0 only has to return without throwing.
    const qint64 foreign = db().insert(
        u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s, { { u"ID_EMPRESA"_s, m_otherEmpresa }, { u"Total_Pedido"_s, num("9.99") } });
    (void)purchasing::CALCULA_VALOR_PEDIDO_COMPRA(db(), m_empresa, foreign);
    (void)purchasing::CALCULA_VALOR_PEDIDO_COMPRA(db(), m_empresa, 0);
    EXPECT_EQ(purchasing::readPurchaseOrderTotals(db(), m_otherEmpresa, foreign).Total_Pedido, dec("9.99"));
}

TEST_F(PurchaseOrdersTest, SubtotalIsPriceTimesQuantityAtCents)
{
    // The product is rounded, not the price: 3 x 6.665 = 19.995 becomes 20.00, while a price first
    // rounded to 6.67 would give 20.01. The last case pins the tie rule, as 0.5 x 0.01 = 0.005
    // goes up to 0.01 and not down to the even cent.
    EXPECT_EQ(purchasing::CALCULA_VALOR_SUBTOTAL(dec("3"), dec("0.1")), dec("0.30"));
    EXPECT_EQ(purchasing::CALCULA_VALOR_SUBTOTAL(dec("3"), dec("6.665")), dec("20.00"));
    EXPECT_EQ(purchasing::CALCULA_VALOR_SUBTOTAL(dec("0.5"), dec("0.01")), dec("0.01"));
}

TEST_F(PurchaseOrdersTest, LineNumbersFollowTheHighestLiveLine)
{
    const qint64 pedido = order(m_lowSupplier);
    for (int i = 0; i < 3; ++i)
        addLine(pedido, typedLine());
    EXPECT_EQ(lineNumbers(pedido), std::vector<qint64>({ 1, 2, 3 }));
    (void)purchasing::EXCLUIR_PEDIDO_ITEM(db(), m_stamp, m_empresa, pedido, lineId(pedido, 3));
    addLine(pedido, typedLine());
    EXPECT_EQ(lineNumbers(pedido), std::vector<qint64>({ 1, 2, 3 }));
    (void)purchasing::EXCLUIR_PEDIDO_ITEM(db(), m_stamp, m_empresa, pedido, lineId(pedido, 2));
    addLine(pedido, typedLine());
    EXPECT_EQ(lineNumbers(pedido), std::vector<qint64>({ 1, 3, 4 }));
}

TEST_F(PurchaseOrdersTest, TwoWorkstationsAddingToOneOrderNeverShareANumber)
{
    const qint64 pedido = order(m_lowSupplier);
    // Keeps the first save uncommitted, and with it the lock on the order, until outer.commit().
    // Without the open transaction the first save would be finished before the thread starts and
    // nothing would compete.
    platform::Transaction outer(db());
    addLine(pedido, typedLine());
    QString failure;
    // The thread opens a connection of its own, because on the shared one its save would be part
    // of the outer transaction and would not wait. An exception leaving a thread ends the process,
    // so the text is caught in failure, which the test reads only after join.
    std::thread other([&] {
        try {
            auto connection = m_database.openAnother();
            (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(*connection, m_stamp, m_empresa, pedido, 0, typedLine("50"));
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    });
    // Waits until the second save is really blocked, so the commit can't come too early and hide a
    // race. This is EXPECT and not ASSERT on purpose: an early return would destroy a thread that
    // has not been joined, which terminates the program.
    EXPECT_TRUE(m_database.waitForLockWaiter()) << "the second workstation never reached the order";
    outer.commit();
    other.join();
    EXPECT_EQ(failure, QString());
    EXPECT_EQ(lineNumbers(pedido), std::vector<qint64>({ 1, 2 }));
    // 100 from the first save plus 50 from the second: the later total must count the line that
    // was committed while it waited.
    EXPECT_EQ(purchasing::readPurchaseOrderTotals(db(), m_empresa, pedido).Total_Produtos, dec("150"));
}

// Checks the texts the user sees as well as the order of the checks. noItem lacks both the item
// and the date and must be refused for the item, so the item is tested first.
TEST_F(PurchaseOrdersTest, LineSavesAreRefusedWithTheirMessagesAndWriteNothing)
{
    const qint64 pedido = order(m_lowSupplier);
    const qint64 deleted = order(m_lowSupplier, { { u"EXCLUIDO"_s, true } });
    PurchaseOrderLine noItem = typedLine();
    noItem.ID_ITEM = 0;
    noItem.Prazo_Entrega = {};
    PurchaseOrderLine noDate = typedLine();
    noDate.Prazo_Entrega = {};
    const struct {
        qint64 pedido;
        PurchaseOrderLine line;
        QString message;
    } cases[] {
        { pedido, noItem, u"Adicione um Item válido."_s },
        { pedido, noDate, u"Adicione uma data válida para o Prazo de Entrega."_s },
        { deleted, typedLine(), u"O Pedido de Compra foi excluído em outra estação."_s },
        { 0, typedLine(), u"Selecione um pedido de compra válido."_s },
    };
    for (const auto& c : cases) {
        // ADD_FAILURE records the failure without throwing, so an unexpected save doesn't land in
        // the handler below and the remaining cases still run.
        try {
            addLine(c.pedido, c.line);
            ADD_FAILURE() << "saved: " << c.message.toStdString();
        } catch (const std::runtime_error& refusal) {
            // A refusal of the line itself, or the document guard's.
            EXPECT_TRUE(dynamic_cast<const PurchaseOrderRefusal*>(&refusal) || dynamic_cast<const common::DocumentRefused*>(&refusal));
            EXPECT_EQ(QString::fromUtf8(refusal.what()), c.message);
        }
    }
    // Counts the whole table with no EXCLUIDO condition, so a row that was inserted and then
    // marked deleted would be noticed too.
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS"_s), 0);
}

// Follows a typed line through save, load and edit, then tries the same edit on a line that came
// from a quotation. What separates them is ID_COTACAO: 0 on the typed line, whereas the generated
// one is linked to its quotation.
TEST_F(PurchaseOrdersTest, TypedLinesRoundTripAndGeneratedLinesCannotBeEdited)
{
    const qint64 pedido = order(m_lowSupplier);
    PurchaseOrderLine line = typedLine("270.00");
    // Quotes, a semicolon and SQL text must come back unchanged as plain data, which holds when
    // the text is bound and not joined into the statement.
    line.OBS = u"D'Ávila'; DROP TABLE COMPRAS_PEDIDO; --"_s;
    line.ID_MOEDA = 1;
    addLine(pedido, line);
    const qint64 typed = lineId(pedido, 1);
    const auto stored = purchasing::loadPurchaseOrderLine(db(), m_empresa, typed);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->line.OBS, line.OBS);
    EXPECT_EQ(stored->line.SubTotal, dec("270.00"));
    EXPECT_EQ(stored->line.ID_MOEDA, 1);
    EXPECT_EQ(stored->DESCRI_EXT_ITEM, u"CHAPA ACO 2MM"_s);
    EXPECT_EQ(stored->Unidade, u"KG"_s);
    EXPECT_EQ(stored->ID_COTACAO, 0);
    // Loading asks for the company as well as the id, so a valid line id gives nothing under
    // another company.
    EXPECT_FALSE(purchasing::loadPurchaseOrderLine(db(), m_otherEmpresa, typed));

    // The edit passes the stored line's id together with the loaded value from the same read. An
    // emptied OBS has to be stored as NULL, not as an empty string, which is why the raw column is
    // read and not the loaded line.
    line.OBS.clear();
    (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, m_empresa, pedido, typed, line, stored->loaded);
    EXPECT_TRUE(db().selectOne(u"SELECT OBS FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s, { typed })->isNull(u"OBS"_s));
    EXPECT_FALSE(purchasing::CHECAR_REQUISICAO_PED_COMPRA_ITEM(db(), m_empresa, typed));

    qint64 q1, q2, r1, r2;
    const qint64 generated = generatedOrder(q1, q2, r1, r2);
    // Taken by number because generation returns order ids, not line ids.
    const qint64 generatedLine = lineId(generated, 1);
    EXPECT_TRUE(purchasing::CHECAR_REQUISICAO_PED_COMPRA_ITEM(db(), m_empresa, generatedLine));
    try {
        (void)purchasing::SALVAR_PEDIDO_COMPRA_ITEM(db(), m_stamp, m_empresa, generated, generatedLine, typedLine("1"),
            purchasing::loadPurchaseOrderLine(db(), m_empresa, generatedLine)->loaded);
        ADD_FAILURE() << "a generated line was changed";
    } catch (const PurchaseOrderRefusal& refusal) {
        EXPECT_EQ(refusal.message(), u"Ação bloqueada.\nItem Gerado Através de uma cotação."_s);
    }
    // The refused edit carried a subtotal of 1, so finding 10.00 shows that the refusal came
    // before any lasting write.
    EXPECT_EQ(purchasing::loadPurchaseOrderLine(db(), m_empresa, generatedLine)->line.SubTotal, dec("10.00"));
}

TEST_F(PurchaseOrdersTest, DeletingAGeneratedLineGivesItsQuotationAndRequisitionBack)
{
    qint64 q1, q2, r1, r2;
    const qint64 pedido = generatedOrder(q1, q2, r1, r2);
    const auto totals = purchasing::EXCLUIR_PEDIDO_ITEM(db(), m_stamp, m_empresa, pedido, lineId(pedido, 1));
    EXPECT_EQ(totals.Total_Produtos, dec("20.00"));
    EXPECT_FALSE(flag(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s, q1, u"Pedido_Gerado"_s));
    EXPECT_FALSE(flag(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s, q1, u"Gerar_Pedido"_s));
    EXPECT_FALSE(flag(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, r1, u"Pedido_Gerado"_s));
    EXPECT_TRUE(flag(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s, q2, u"Pedido_Gerado"_s));
    EXPECT_TRUE(flag(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, r2, u"Pedido_Gerado"_s));
}

TEST_F(PurchaseOrdersTest, ReturnToQuotationDeletesTheOrderAndReopensItsQuotationsOnce)
{
    qint64 q1, q2, r1, r2;
    const qint64 pedido = generatedOrder(q1, q2, r1, r2);
    // Adds a typed line with no quotation behind it, to show that the return copes with mixed
    // orders. It makes the third of the three deleted lines counted below.
    addLine(pedido, typedLine());
    // r2 also has a quotation in another live order: it keeps Pedido_Gerado.
    const qint64 otherOrder = order(m_highSupplier);
    quotation(r2, m_highSupplier, "5.00", true, { { u"Pedido_Gerado"_s, true }, { u"ID_PEDIDO_COMPRA"_s, otherOrder } });

    ASSERT_TRUE(purchasing::returnPurchaseOrderToQuotation(db(), m_stamp, m_empresa, pedido));

    EXPECT_TRUE(flag(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s, pedido, u"EXCLUIDO"_s));
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? AND EXCLUIDO = ?"_s, { pedido, true }), 3);
    // A quotation counts as released when both flags are off and its link to the order is gone; a
    // link left behind would still tie it to the cancelled order.
    for (const qint64 q : { q1, q2 }) {
        const auto row
            = db().selectOne(u"SELECT Pedido_Gerado, Gerar_Pedido, ID_PEDIDO_COMPRA FROM COMPRAS_COTACAO WHERE ID_COTACAO = ?"_s, { q });
        EXPECT_FALSE(row->flag(u"Pedido_Gerado"_s));
        EXPECT_FALSE(row->flag(u"Gerar_Pedido"_s));
        EXPECT_EQ(row->int64(u"ID_PEDIDO_COMPRA"_s), 0);
    }
    // r1 had just the one quotation in this order and is free again. r2 is still covered by
    // otherOrder, so clearing its flag would let the same need be ordered twice.
    EXPECT_FALSE(flag(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, r1, u"Pedido_Gerado"_s));
    EXPECT_TRUE(flag(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, r2, u"Pedido_Gerado"_s));
    EXPECT_EQ(purchasing::returnedNotice(pedido), u"Itens Estornados para Cotação. O Pedido de Compra Nº: %1 foi cancelado."_s.arg(pedido));

    // A second return does nothing, even to a quotation that was put into another order since.
    db().execute(u"UPDATE COMPRAS_COTACAO SET Pedido_Gerado = ?, Gerar_Pedido = ?, ID_PEDIDO_COMPRA = ? WHERE ID_COTACAO = ?"_s,
        { true, true, otherOrder, q1 });
    // The order is already deleted, so the call must stop before it touches quotations. If it ran
    // again it could take q1 away from otherOrder.
    EXPECT_FALSE(purchasing::returnPurchaseOrderToQuotation(db(), m_stamp, m_empresa, pedido));
    EXPECT_TRUE(flag(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s, q1, u"Pedido_Gerado"_s));
}

// Goods taken into a supplier invoice are never given back to quotation nor ordered again: the
// return and the line delete are refused and nothing changes.
TEST_F(PurchaseOrdersTest, AReceivedLineIsNeitherReturnedToQuotationNorDeleted)
{
    qint64 q1, q2, r1, r2;
    const qint64 pedido = generatedOrder(q1, q2, r1, r2);
    addLine(pedido, typedLine());
    // The two generated lines hold numbers 1 and 2, so the typed one is number 3. Both ids are
    // looked up before any delete is tried.
    const qint64 typed = lineId(pedido, 3);
    const qint64 received = lineId(pedido, 1);
    db().execute(u"UPDATE COMPRAS_PEDIDO_ITENS SET RECEBIDO = ? WHERE ID_PEDIDO_COMPRA_ITEM = ?"_s, { true, received });
    // Turns the four tables that a return or a delete could touch into text, column by column.
    // Sorting by key fixes the row order, so two snapshots are equal exactly when the rows read
    // the same. Comparing full rows also catches changes to totals or audit columns that a check
    // of single flags would miss.
    const auto snapshot = [&] {
        QStringList rows;
        for (const auto& [table, key] : { std::pair { u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s },
                 { u"COMPRAS_PEDIDO_ITENS"_s, u"ID_PEDIDO_COMPRA_ITEM"_s }, { u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s },
                 { u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s } }) {
            platform::Query q = db().select(u"SELECT * FROM %1 ORDER BY %2"_s.arg(table, key));
            while (q.next()) {
                QStringList values;
                for (int column = 0; column < q.columnCount(); ++column)
                    values << q.textAt(column);
                rows << table + u": "_s + values.join(u'|');
            }
        }
        return rows;
    };
    const QStringList before = snapshot();
    // Runs a write and gives back its refusal message, or "written" if it went through. Other
    // kinds of exception are not caught and fail the test.
    const auto refusal = [](const std::function<void()>& write) -> QString {
        try {
            write();
        } catch (const purchasing::PurchasingRefusal& refused) {
            return refused.message();
        }
        return u"written"_s;
    };
    // One received line out of three is enough to refuse the return of the whole order. The
    // unreceived lines are not returned in its place.
    EXPECT_EQ(refusal([&] { (void)purchasing::returnPurchaseOrderToQuotation(db(), m_stamp, m_empresa, pedido); }), u"Item já recebido."_s);
    EXPECT_EQ(refusal([&] { (void)purchasing::EXCLUIR_PEDIDO_ITEM(db(), m_stamp, m_empresa, pedido, received); }), u"Item já recebido."_s);
    EXPECT_EQ(snapshot(), before);

    // A line not received is still deleted.
    EXPECT_EQ(refusal([&] { (void)purchasing::EXCLUIR_PEDIDO_ITEM(db(), m_stamp, m_empresa, pedido, typed); }), u"written"_s);
}

// Unlike the return to quotation, this deletion marks the header alone. Both lines stay live and
// the quotations and requisitions remain flagged as ordered, so they don't become available again.
TEST_F(PurchaseOrdersTest, DefinitiveDeletionKeepsLinesAndFlagsAndEndsEveryAction)
{
    qint64 q1, q2, r1, r2;
    const qint64 pedido = generatedOrder(q1, q2, r1, r2);
    // A call under the wrong company reports false and changes nothing, which the successful
    // deletion right after confirms.
    EXPECT_FALSE(purchasing::deletePurchaseOrder(db(), m_stamp, m_otherEmpresa, pedido));
    ASSERT_TRUE(purchasing::deletePurchaseOrder(db(), m_stamp, m_empresa, pedido));
    EXPECT_EQ(scalarInt(u"SELECT COUNT(*) FROM COMPRAS_PEDIDO_ITENS WHERE ID_PEDIDO_COMPRA = ? AND EXCLUIDO = ?"_s, { pedido, false }), 2);
    EXPECT_TRUE(flag(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s, q1, u"Pedido_Gerado"_s));
    EXPECT_TRUE(flag(u"COMPRAS_REQUISICAO"_s, u"ID_REQUISICAO"_s, r1, u"Pedido_Gerado"_s));

    // From here on the order is closed to a second deletion, a return and printing. The return
    // matters most, because it would otherwise release the quotations that this deletion keeps;
    // the last check makes sure q1 is still flagged.
    EXPECT_FALSE(purchasing::deletePurchaseOrder(db(), m_stamp, m_empresa, pedido));
    EXPECT_FALSE(purchasing::returnPurchaseOrderToQuotation(db(), m_stamp, m_empresa, pedido));
    EXPECT_FALSE(purchasing::VERIFICAR_SE_JA_FOI_IMPRESSO(db(), m_empresa, pedido));
    EXPECT_FALSE(purchasing::MARCAR_COMO_IMPRESSO(db(), m_stamp, m_empresa, pedido));
    EXPECT_TRUE(flag(u"COMPRAS_COTACAO"_s, u"ID_COTACAO"_s, q1, u"Pedido_Gerado"_s));
}

// A new order reads as not printed, and marking it sets the flag, Data_Impressao and
// USUARIO_ULT_ALT in the header row. Asked for under another company, the printed order still
// doesn't read as printed.
TEST_F(PurchaseOrdersTest, PrintingSetsTheFlagAndTheDate)
{
    const qint64 pedido = order(m_lowSupplier);
    EXPECT_EQ(purchasing::VERIFICAR_SE_JA_FOI_IMPRESSO(db(), m_empresa, pedido), false);
    ASSERT_TRUE(purchasing::MARCAR_COMO_IMPRESSO(db(), m_stamp, m_empresa, pedido));
    EXPECT_EQ(purchasing::VERIFICAR_SE_JA_FOI_IMPRESSO(db(), m_empresa, pedido), true);
    const auto row = db().selectOne(u"SELECT Data_Impressao, USUARIO_ULT_ALT FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ?"_s, { pedido });
    EXPECT_EQ(row->date(u"Data_Impressao"_s), QDate(2026, 2, 15));
    EXPECT_EQ(row->text(u"USUARIO_ULT_ALT"_s), u"COMPRADOR"_s);
    EXPECT_FALSE(purchasing::VERIFICAR_SE_JA_FOI_IMPRESSO(db(), m_otherEmpresa, pedido));
}

TEST_F(PurchaseOrdersTest, HeaderSaveNeedsASupplierAndKeepsObservationsWhole)
{
    // The first 0 is the order id and asks for a new order; the second is the missing supplier
    // that causes the refusal.
    try {
        (void)purchasing::SALVAR_PEDIDO_COMPRA(db(), m_stamp, m_empresa, 0, 0, u"x"_s);
        ADD_FAILURE() << "saved without a supplier";
    } catch (const PurchaseOrderRefusal& refusal) {
        EXPECT_EQ(refusal.message(), u"Selecione um Fornecedor Válido."_s);
    }
    // Joins SQL text with 10,000 more characters, so one value checks both that the text is bound
    // and that a long observation is not cut off.
    const QString hostile = u"D'Ávila'; DROP TABLE COMPRAS_PEDIDO; --"_s + QString(10000, u'y');
    const qint64 pedido = purchasing::SALVAR_PEDIDO_COMPRA(db(), m_stamp, m_empresa, 0, m_lowSupplier, hostile);
    auto header = purchasing::loadPurchaseOrder(db(), m_empresa, pedido);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->OBS, hostile);
    EXPECT_EQ(header->RazaoSocial, u"Fornecedor Sete"_s);
    EXPECT_FALSE(header->Impresso);

    // Saving with an existing id updates that order and returns the same id. An empty observation
    // ends up as NULL.
    EXPECT_EQ(purchasing::SALVAR_PEDIDO_COMPRA(db(), m_stamp, m_empresa, pedido, m_lowSupplier, QString(), header->loaded), pedido);
    EXPECT_TRUE(db().selectOne(u"SELECT OBS FROM COMPRAS_PEDIDO WHERE ID_PEDIDO_COMPRA = ?"_s, { pedido })->isNull(u"OBS"_s));
    EXPECT_FALSE(purchasing::loadPurchaseOrder(db(), m_otherEmpresa, pedido));
    // Loading under another company just finds nothing, but saving must throw: a silent no-op
    // would let the user believe the change was kept.
    EXPECT_THROW(
        (void)purchasing::SALVAR_PEDIDO_COMPRA(db(), m_stamp, m_otherEmpresa, pedido, m_lowSupplier, QString(), header->loaded), common::DocumentRefused);
    // The separator is put in front even when there is no text before it.
    EXPECT_EQ(purchasing::appendFiscalTerm(QString(), u"Isento de IPI"_s), u" / Isento de IPI"_s);
}

TEST_F(PurchaseOrdersTest, TheListFiltersByCompanyPeriodPrintedFlagAndWholeNumber)
{
    // The dates sit on the edges of the period: 31 January is one day too early, while 28 February
    // equals the end date and must be included. The other orders each miss the plain February list
    // for one reason: printed, deleted, or owned by another company.
    const qint64 january = order(m_lowSupplier, { { u"DATA_CADASTRO"_s, QDate(2026, 1, 31) } });
    const qint64 endOfFebruary = db().insert(u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s,
        { { u"ID_EMPRESA"_s, m_empresa }, { u"ID_ENTIDADE"_s, m_highSupplier }, { u"DATA_CADASTRO"_s, QDate(2026, 2, 28) } });
    const qint64 printed = order(m_lowSupplier, { { u"Impresso"_s, true } });
    order(m_lowSupplier, { { u"EXCLUIDO"_s, true } });
    db().insert(
        u"COMPRAS_PEDIDO"_s, u"ID_PEDIDO_COMPRA"_s, { { u"ID_EMPRESA"_s, m_otherEmpresa }, { u"DATA_CADASTRO"_s, QDate(2026, 2, 1) } });

    // Gives the ids in list order, so the comparisons check the sorting too: the February order
    // comes before the January one.
    const auto ids = [&](const purchasing::PurchaseOrderFilter& filter) {
        std::vector<qint64> result;
        for (const auto& row : purchasing::CARREGA_LISTVIEW_PEDIDOS_COMPRA(db(), m_empresa, filter))
            result.push_back(row.ID_PEDIDO_COMPRA);
        return result;
    };
    const QDate from(2026, 2, 1);
    const QDate to(2026, 2, 28);
    // The filter fields are start date, end date, printed flag and order number. An empty date
    // leaves that side open, so dropping the start brings January in. The printed flag chooses one
    // group or the other: false hides printed orders and true shows nothing else.
    EXPECT_EQ(ids({ from, to, false, {} }), std::vector<qint64>({ endOfFebruary }));
    EXPECT_EQ(ids({ {}, to, false, {} }), std::vector<qint64>({ endOfFebruary, january }));
    EXPECT_EQ(ids({ from, to, true, {} }), std::vector<qint64>({ printed }));
    EXPECT_EQ(ids({ {}, {}, false, QString::number(january) }), std::vector<qint64>({ january }));
    // Text that isn't a whole number is ignored as a filter, so the result is the same as with no
    // number. Neither the SQL fragment nor "1,5" is cut down to order 1.
    EXPECT_EQ(ids({ {}, {}, false, u"1 OR 1=1"_s }), std::vector<qint64>({ endOfFebruary, january }));
    EXPECT_EQ(ids({ {}, {}, false, u"1,5"_s }), std::vector<qint64>({ endOfFebruary, january }));
    const auto rows = purchasing::CARREGA_LISTVIEW_PEDIDOS_COMPRA(db(), m_empresa, { from, to, false, {} });
    EXPECT_EQ(rows.at(0).RazaoSocial, u"Fornecedor Doze"_s);
    EXPECT_EQ(rows.at(0).ID_ENTIDADE, m_highSupplier);
}

} // namespace
